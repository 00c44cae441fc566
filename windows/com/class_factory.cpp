/*
 * Maps a class id to a creation function and wraps that function in a reference-counted factory,
 * handed out through the interface asked for. A later CreateInstance call runs the stored function
 * with the caller's interface id, so the class is looked up once per factory. An unknown class id
 * fails before a factory is allocated.
 */
#include "windows/com/class_factory.h"

#include <unknwn.h>

#include "windows/com/bridge/exception_barrier.h"
#include "windows/com/bridge/object_count.h"
#include "windows/com/com_identifiers.h"
#include "windows/com/server_classes.h"
#include "windows/com/word_application_class.h"

namespace vexil::com {

namespace {

using Creator = HRESULT (*)(REFIID, void**);

class ClassFactory final : public IClassFactory {
 public:
  explicit ClassFactory(Creator create) : create_(create) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (!IsEqualIID(id, IID_IUnknown) && !IsEqualIID(id, IID_IClassFactory)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // An exception must not cross the COM boundary, so creation runs behind the barrier, with
    // *object already null should it fail early.
    return Barrier("ClassFactory.CreateInstance", [&] { return create_(id, object); });
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    lock ? LockModule() : UnlockModule();
    return S_OK;
  }

 private:
  ~ClassFactory() = default;

  Creator create_;
  ULONG references_ = 1;
  ModuleObjectCount count_;
};

}  // namespace

HRESULT GetClassObject(REFCLSID classId, REFIID interfaceId, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  Creator create = nullptr;
  if (IsEqualCLSID(classId, kClsVexilClassId)) create = &CreateClsVexil;
  if (IsEqualCLSID(classId, kClsVexilRCJClassId)) create = &CreateClsVexilRCJ;
  if (IsEqualCLSID(classId, kWordApplicationClassId)) create = &CreateWordApplication;
  if (!create) return CLASS_E_CLASSNOTAVAILABLE;
  ClassFactory* factory = nullptr;
  try {
    factory = new ClassFactory(create);
  } catch (...) {
    return HresultOfCaughtException(nullptr, "DllGetClassObject");
  }
  const HRESULT result = factory->QueryInterface(interfaceId, object);
  // Drops the reference the factory was created with: after success the count has gone 1, 2, 1 and
  // the caller owns what is left; after E_NOINTERFACE it goes 1, 0 and the factory deletes itself.
  factory->Release();
  return result;
}

}  // namespace vexil::com
