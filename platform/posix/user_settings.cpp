/*
 * Every name gives nullopt, since nothing is stored on this system.
 */
#include "platform/user_settings.h"

namespace vexil::platform {

std::optional<std::string> UserSetting(std::string_view) { return std::nullopt; }

}  // namespace vexil::platform
