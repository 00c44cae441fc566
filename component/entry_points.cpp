/*
 * Holds the C entry points through which a COM host registers the component, gets its class
 * factories and asks whether the library may be unloaded. DllGetClassObject hands out a factory
 * that creates the objects, and DllCanUnloadNow weighs the live objects against the locks taken
 * through those factories. Automation errors during registration come back as result codes.
 */
#include "component/entry_points.h"

#include <atomic>
#include <new>

#include "automation/registry_file.h"
#include "component/cls_vexil.h"
#include "component/cls_vexil_rcj.h"
#include "component/identifiers.h"
#include "component/registration.h"

namespace vexil::component {
namespace {

using namespace automation::hresult;
using automation::HRESULT;
using automation::Ref;

// Shared by the factories of both classes, and atomic because hosts may lock from different
// threads.
std::atomic<int> g_serverLocks{0};

template <class T>
class ComponentClassFactory : public automation::ClassFactory {
 public:
  std::string ClassName() const override { return "ClassFactory"; }
  Ref<automation::Object> CreateInstance() override { return automation::MakeRef<T>(); }
  void LockServer(bool lock) override { lock ? ++g_serverLocks : --g_serverLocks; }
};

automation::ClassFactory* NewFactory(const automation::Guid& classId) {
  if (classId == kClsVexilIdentity.classId) return new ComponentClassFactory<clsVexil>();
  if (classId == kClsVexilRCJIdentity.classId) return new ComponentClassFactory<clsVexilRCJ>();
  return nullptr;
}

}  // namespace
}  // namespace vexil::component

using namespace vexil::component;
using namespace vexil::automation::hresult;
using vexil::automation::AutomationError;
using vexil::automation::HRESULT;

extern "C" HRESULT DllRegisterServer() {
  try {
    const std::string library = LibraryFilePath();
    // Without a path there is nothing to point the registry entries at, so none are written.
    if (library.empty()) return SELFREG_E_CLASS;
    vexil::automation::WriteRegistryEntries(RegistrationEntries(library));
    return S_OK;
  } catch (const AutomationError&) {
    return SELFREG_E_CLASS;
  }
}

extern "C" HRESULT DllUnregisterServer() {
  try {
    vexil::automation::RemoveRegistryEntries(RegistrationKeys());
    return S_OK;
  } catch (const AutomationError&) {
    return SELFREG_E_CLASS;
  }
}

extern "C" HRESULT DllGetClassObject(const vexil::automation::Guid* classId,
                                     const vexil::automation::Guid* interfaceId, void** object) {
  // The result is cleared before the other checks, so every later failure leaves the caller with a
  // null pointer.
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!classId || !interfaceId) return E_POINTER;
  if (*interfaceId != vexil::automation::kUnknownInterfaceId &&
      *interfaceId != vexil::automation::kClassFactoryInterfaceId)
    return E_NOINTERFACE;
  vexil::automation::ClassFactory* factory = nullptr;
  try {
    factory = NewFactory(*classId);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
  // This reference passes to the caller, who must release it.
  factory->AddRef();
  *object = factory;
  return S_OK;
}

extern "C" HRESULT DllCanUnloadNow() {
  // One live object or one outstanding lock is enough for S_FALSE, which keeps the library loaded.
  return (vexil::automation::Object::LiveObjects() == 0 && g_serverLocks.load() == 0) ? S_OK : S_FALSE;
}
