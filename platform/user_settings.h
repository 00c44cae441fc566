// The settings a user keeps for Vexil outside the environment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexil::platform {

// The setting `name` as UTF-8: on Windows the string value `name` under
// HKEY_CURRENT_USER\Software\Vexil (nullopt when the key or the value is missing or is not a
// string); Linux keeps none, so always nullopt.
std::optional<std::string> UserSetting(std::string_view name);

}  // namespace vexil::platform
