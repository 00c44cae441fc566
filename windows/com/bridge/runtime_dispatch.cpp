/*
 * Presents a runtime object to COM clients as a reference-counted IDispatch. A client turns a name
 * into an id with GetIDsOfNames and passes it to Invoke, which converts the arguments, runs the
 * member on the held object, and converts by-reference arguments and the result back. Failures
 * become HRESULTs or EXCEPINFO before they reach the caller. The identity chosen at creation
 * governs whether QueryInterface reveals the runtime object, and it is passed on with every value
 * converted for the client.
 */
#include "windows/com/bridge/runtime_dispatch.h"

#include <string>
#include <vector>

#include "platform/windows/text_encoding.h"
#include "windows/com/bridge/com_error.h"
#include "windows/com/bridge/exception_barrier.h"
#include "windows/com/bridge/variant_bridge.h"

namespace vexil::com {

namespace {

using automation::AutomationError;
using automation::InvokeKind;
using automation::Variant;

// Writes what the member left in a by-reference argument back into the caller's variable.
void WriteBack(const Variant& value, VARIANT& argument, ObjectIdentity identity) {
  if (argument.vt != (VT_VARIANT | VT_BYREF) || !argument.pvarVal) return;
  VARIANT converted;
  // Converted before the old value is cleared, so a conversion that throws leaves the caller's
  // variable intact.
  VariantToCom(value, converted, identity);
  VariantClear(argument.pvarVal);
  *argument.pvarVal = converted;
}

HRESULT Failure(const AutomationError& error, EXCEPINFO* excepInfo) {
  // With nowhere to put the text, the HRESULT itself carries the number: error 7 returns
  // 0x800A0007.
  if (!excepInfo) return HresultFromError(error);
  *excepInfo = EXCEPINFO{};
  FillExcepInfo(error, *excepInfo);
  return DISP_E_EXCEPTION;
}

}  // namespace

IDispatch* RuntimeDispatch::Create(automation::Ref<automation::Dispatch> object, ObjectIdentity identity) {
  return static_cast<IDispatch*>(new RuntimeDispatch(std::move(object), identity));
}

HRESULT RuntimeDispatch::QueryInterface(REFIID id, void** object) {
  if (!object) return E_POINTER;
  // Both bases derive from IUnknown, so IUnknown is answered through the IDispatch one: COM
  // identity needs the same pointer each time.
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch)) {
    *object = static_cast<IDispatch*>(this);
  } else if (IsEqualIID(id, kRuntimeObjectInterfaceId) && identity_ == ObjectIdentity::kShared) {
    *object = static_cast<IRuntimeObject*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG RuntimeDispatch::AddRef() { return ++references_; }

ULONG RuntimeDispatch::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT RuntimeDispatch::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT RuntimeDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT RuntimeDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  if (count == 0) return S_OK;
  HRESULT outcome = S_OK;
  for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;  // parameter names are not known
  // The member's id is still looked up below, but the call as a whole reports the unresolved
  // parameter names.
  if (count > 1) outcome = DISP_E_UNKNOWNNAME;
  try {
    ids[0] = object_->GetIDsOfNames(platform::Utf8FromWide(names[0] ? names[0] : L""));
  } catch (const AutomationError&) {
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  } catch (...) {
    ids[0] = DISPID_UNKNOWN;
    return HresultOfCaughtException(object_.get(), "GetIDsOfNames");
  }
  return outcome;
}

HRESULT RuntimeDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                EXCEPINFO* excepInfo, UINT* badArgument) {
  if (!parameters) return E_POINTER;
  const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
  const UINT named = parameters->cNamedArgs;
  // A put must name exactly one argument, its value, as DISPID_PROPERTYPUT; any other call must
  // name none.
  if (named > 1 || (named == 1 && !(put && parameters->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT)) ||
      (put && named != 1))
    return DISP_E_NONAMEDARGS;
  InvokeKind kind = InvokeKind::Method;
  if (put) kind = InvokeKind::PropertyPut;
  else if (!(flags & DISPATCH_METHOD) && (flags & DISPATCH_PROPERTYGET)) kind = InvokeKind::PropertyGet;
  try {
    // rgvarg holds the arguments last first; a put value is rgvarg[0], which goes last.
    const UINT total = parameters->cArgs;
    std::vector<Variant> arguments;
    arguments.reserve(total);
    std::vector<VARIANT*> sources;
    // For Item(1, 2) = 9, rgvarg is {9, 2, 1} with one named argument: the loop takes positions 2
    // and 1, then the put value follows, giving 1, 2, 9.
    for (UINT position = total; position-- > named;) sources.push_back(&parameters->rgvarg[position]);
    if (put) sources.push_back(&parameters->rgvarg[0]);
    for (size_t i = 0; i < sources.size(); ++i) {
      // Caught apart from the member's own errors: a failed conversion is a type mismatch, and the
      // member has not run.
      try {
        arguments.push_back(VariantFromCom(*sources[i]));
      } catch (const AutomationError&) {
        // The index counts in rgvarg's reversed order, as COM expects, not in the order of
        // arguments.
        if (badArgument) *badArgument = static_cast<UINT>(&*sources[i] - parameters->rgvarg);
        return DISP_E_TYPEMISMATCH;
      }
    }
    Variant value = object_->Invoke(id, kind, arguments);
    // Reached only when the member returned normally; after an error the caller's variables stay
    // as they were.
    for (size_t i = 0; i < sources.size(); ++i) WriteBack(arguments[i], *sources[i], identity_);
    if (result) {
      // The result is initialised, not cleared, so whatever it held before is ignored and not
      // freed.
      VariantInit(result);
      VariantToCom(value, *result, identity_);
    }
    return S_OK;
  } catch (...) {
    // The exception barrier: the runtime's own errors as they are, anything else unexpected.
    try {
      // Building the error text or the EXCEPINFO can itself throw, which the inner handler turns
      // into a plain HRESULT.
      return Failure(ErrorOfCaughtException(object_.get(), "Invoke", std::to_string(id)), excepInfo);
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }
}

}  // namespace vexil::com
