// DualObject<Interface>: the IUnknown, IDispatch and ISupportErrorInfo halves of a class whose
// default interface is a dual interface of the server's type library.
//
// Names and dispatch ids come from the type library (DispGetIDsOfNames); Invoke goes through
// ITypeInfo::Invoke to the vtable method. A vtable method runs its body through Guarded, the
// exception barrier (bridge/exception_barrier.h): whatever it throws becomes its failure HRESULT
// and the thread's IErrorInfo, and Invoke turns it into DISP_E_EXCEPTION with the error's
// number and description in EXCEPINFO (whatever the platform's ITypeInfo::Invoke makes of a
// failing method).
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oaidl.h>
#include <oleauto.h>

#include <optional>
#include <string_view>
#include <utility>

#include "automation/error.h"
#include "windows/com/bridge/com_error.h"
#include "windows/com/bridge/exception_barrier.h"
#include "windows/com/bridge/object_count.h"
#include "windows/com/bridge/runtime_object.h"
#include "windows/com/type_library.h"

namespace vexil::com {

template <class Interface>
class DualObject : public Interface, public ISupportErrorInfo, public IRuntimeObject {
 public:
  explicit DualObject(const IID& interfaceId) : interfaceId_(interfaceId) {}
  DualObject(const DualObject&) = delete;
  DualObject& operator=(const DualObject&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, interfaceId_)) {
      *object = static_cast<Interface*>(this);
    } else if (IsEqualIID(id, IID_ISupportErrorInfo)) {
      *object = static_cast<ISupportErrorInfo*>(this);
    } else if (IsEqualIID(id, kRuntimeObjectInterfaceId)) {
      *object = static_cast<IRuntimeObject*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    ITypeLib* library = nullptr;
    HRESULT result = LoadServerTypeLibrary(&library);
    if (FAILED(result)) return result;
    result = library->GetTypeInfoOfGuid(interfaceId_, info);
    library->Release();
    return result;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    ITypeInfo* info = nullptr;
    const HRESULT result = VtableInfo(&info);
    if (FAILED(result)) return result;
    return DispGetIDsOfNames(info, names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* excepInfo, UINT* badArgument) override {
    ITypeInfo* info = nullptr;
    HRESULT outcome = VtableInfo(&info);
    if (FAILED(outcome)) return outcome;
    std::optional<automation::AutomationError> failure;
    auto* outer = std::exchange(failure_, &failure);  // calls may nest on one object
    outcome =
        info->Invoke(static_cast<Interface*>(this), id, flags, parameters, result, excepInfo, badArgument);
    failure_ = outer;
    if (!failure) return outcome;
    if (!excepInfo) return HresultFromError(*failure);
    if (outcome == DISP_E_EXCEPTION) {  // filled by the platform: ours is the authoritative text
      SysFreeString(excepInfo->bstrSource);
      SysFreeString(excepInfo->bstrDescription);
      SysFreeString(excepInfo->bstrHelpFile);
    }
    *excepInfo = EXCEPINFO{};
    try {
      FillExcepInfo(*failure, *excepInfo);
    } catch (...) {
      return HresultOfCaughtException(RuntimeObject(), "Invoke");
    }
    return DISP_E_EXCEPTION;
  }

  // ISupportErrorInfo
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID id) override {
    return IsEqualIID(id, interfaceId_) ? S_OK : S_FALSE;
  }

 protected:
  virtual ~DualObject() {
    if (vtableInfo_) vtableInfo_->Release();
  }

  // Runs a vtable method's body, named `method` in the log; see the header comment.
  template <class Body>
  HRESULT Guarded(std::string_view method, Body&& body) noexcept {
    try {
      body();
      return S_OK;
    } catch (...) {
      try {
        const automation::AutomationError error = ErrorOfCaughtException(RuntimeObject(), method);
        if (failure_) failure_->emplace(error);
        SetThreadErrorInfo(error, interfaceId_);
        return HresultFromError(error);
      } catch (...) {
        return E_OUTOFMEMORY;  // not even the error could be kept
      }
    }
  }

 private:
  HRESULT VtableInfo(ITypeInfo** info) {
    if (!vtableInfo_) {
      const HRESULT result = InterfaceTypeInfo(interfaceId_, &vtableInfo_);
      if (FAILED(result)) return result;
    }
    *info = vtableInfo_;
    return S_OK;
  }

  const IID& interfaceId_;
  ULONG references_ = 1;
  ITypeInfo* vtableInfo_ = nullptr;
  std::optional<automation::AutomationError>* failure_ = nullptr;
  ModuleObjectCount count_;
};

}  // namespace vexil::com
