// RuntimeDispatch: a runtime automation::Dispatch object as a COM IDispatch, for objects the
// component hands to COM clients (the document engine exposed as an application, say).
//
// Usage: IDispatch* d = RuntimeDispatch::Create(object); the caller owns the one reference.
// Any runtime Dispatch works: names and ids are the object's own (its GetIDsOfNames, compared
// as it compares them); there is no type library, so GetTypeInfoCount answers 0.
//
// Invoke: DISPATCH_METHOD (with or without PROPERTYGET) calls a member as InvokeKind::Method,
// PROPERTYGET alone as PropertyGet, PROPERTYPUT/PUTREF as PropertyPut with the value last.
// Arguments convert by variant_bridge.h; a VT_VARIANT|VT_BYREF argument receives what the member
// assigned to it. Named arguments other than the put value: DISP_E_NONAMEDARGS. An
// AutomationError leaves as DISP_E_EXCEPTION with EXCEPINFO (com_error.h); an unknown name as
// DISP_E_UNKNOWNNAME.
//
// With ObjectIdentity::kShared the object comes back unchanged when the client hands the
// IDispatch back (runtime_object.h); with kOpaque it and what its members return never do.
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oaidl.h>
#include <oleauto.h>

#include "automation/dispatch.h"
#include "windows/com/bridge/object_count.h"
#include "windows/com/bridge/runtime_object.h"

namespace vexil::com {

class RuntimeDispatch final : public IDispatch, public IRuntimeObject {
 public:
  static IDispatch* Create(automation::Ref<automation::Dispatch> object,
                           ObjectIdentity identity = ObjectIdentity::kShared);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* excepInfo, UINT* badArgument) override;
  // IRuntimeObject
  automation::Object* STDMETHODCALLTYPE RuntimeObject() override { return object_.get(); }

 private:
  RuntimeDispatch(automation::Ref<automation::Dispatch> object, ObjectIdentity identity)
      : object_(std::move(object)), identity_(identity) {}
  ~RuntimeDispatch() = default;

  ULONG references_ = 1;
  automation::Ref<automation::Dispatch> object_;
  ObjectIdentity identity_;
  ModuleObjectCount count_;
};

}  // namespace vexil::com
