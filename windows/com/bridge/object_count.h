// What keeps the server loaded.
//
// Every COM object this library hands out (class objects, instances, IDispatch wrappers) counts
// itself while it lives; LockServer adds locks. DllCanUnloadNow answers S_OK only when both
// are zero.
#pragma once

namespace vexil::com {

void ObjectCreated();
void ObjectDestroyed();
void LockModule();
void UnlockModule();
// True when no object of this library lives and no lock is held.
bool ModuleIsIdle();

// Counts one COM object for its lifetime; a member of each COM class.
class ModuleObjectCount {
 public:
  ModuleObjectCount() { ObjectCreated(); }
  ModuleObjectCount(const ModuleObjectCount&) = delete;
  ModuleObjectCount& operator=(const ModuleObjectCount&) = delete;
  ~ModuleObjectCount() { ObjectDestroyed(); }
};

}  // namespace vexil::com
