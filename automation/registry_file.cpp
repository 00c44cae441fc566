#include "automation/registry_file.h"

namespace vexil::automation {

// Until the registry file exists, only in-process classes can be created.
Ref<Object> CreateRegisteredObject(std::string_view) { errors::Raise(errors::kCannotCreateObject); }

}  // namespace vexil::automation
