// On Windows the per-user registry file is not used: CreateObject's second source is the system's
// class registry, through the creator the COM layer installs.
#include "automation/system_classes_win.h"

#include "automation/error.h"
#include "automation/registry_file.h"

namespace vexil::automation {

namespace {
SystemObjectCreator& Creator() {
  static SystemObjectCreator creator;
  return creator;
}
}  // namespace

void SetSystemObjectCreator(SystemObjectCreator creator) { Creator() = std::move(creator); }

Ref<Object> CreateRegisteredObject(std::string_view progid) {
  if (!Creator()) errors::Raise(errors::kCannotCreateObject);
  return Creator()(progid);
}

}  // namespace vexil::automation
