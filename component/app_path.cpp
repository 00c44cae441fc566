#include "component/app_path.h"

#include "platform/module_path.h"

namespace vexil::component {

// The folder of the component's own library, wherever the host's executable lies.
std::string AppPath() { return platform::ModuleFolderOf(reinterpret_cast<const void*>(&AppPath)); }

}  // namespace vexil::component
