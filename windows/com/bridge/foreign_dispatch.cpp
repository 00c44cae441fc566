#include "windows/com/bridge/foreign_dispatch.h"

#include <dispex.h>

#include <vector>

#include "automation/collection.h"
#include "platform/windows/text_encoding.h"
#include "windows/com/bridge/com_error.h"
#include "windows/com/bridge/text_conversion.h"
#include "windows/com/bridge/variant_bridge.h"

namespace vexil::com {

namespace {

using automation::InvokeKind;
using automation::Ref;
using automation::Variant;
namespace errors = automation::errors;

// IID_IDispatchEx, which mingw-w64's uuid library lacks.
constexpr IID kDispatchExInterfaceId = {
    0xa6ef9860, 0xc720, 0x11d0, {0x93, 0x37, 0x00, 0xa0, 0xc9, 0x0d, 0xca, 0xa9}};

// VARIANTs that clear themselves, for the arguments of one call.
class VariantArray {
 public:
  // Initializing the slots up front lets the destructor clear them all, even if converting an
  // argument throws before the later ones are filled.
  explicit VariantArray(size_t size) : items_(size) {
    for (VARIANT& v : items_) VariantInit(&v);
  }
  // A copy would hold the same strings and interface pointers, and both destructors would then
  // release them.
  VariantArray(const VariantArray&) = delete;
  VariantArray& operator=(const VariantArray&) = delete;
  ~VariantArray() {
    for (VARIANT& v : items_) VariantClear(&v);
  }
  VARIANT* data() { return items_.data(); }
  VARIANT& operator[](size_t i) { return items_[i]; }

 private:
  std::vector<VARIANT> items_;
};

class ClearedVariant {
 public:
  ClearedVariant() { VariantInit(&value); }
  ClearedVariant(const ClearedVariant&) = delete;
  ClearedVariant& operator=(const ClearedVariant&) = delete;
  ~ClearedVariant() { VariantClear(&value); }
  VARIANT value;
};

// The failures that mean "this object has no enumerator" rather than "its enumerator failed".
bool MeansNoEnumerator(HRESULT result) {
  // The last comparison uses the 0x800A form, so an object that raises the runtime's own "does not
  // support" error is treated like one that reports a dispatch failure.
  return result == DISP_E_MEMBERNOTFOUND || result == DISP_E_UNKNOWNNAME || result == E_NOTIMPL ||
         result == DISP_E_BADPARAMCOUNT || result == (kRuntimeErrorFacility | errors::kObjectDoesNotSupport);
}

// A failure that shows the member ran and raised an error of its own (the host's Err.Raise or
// throw, with its number): the read is not to be made again in another way. Anything else (a
// JScript plain value refusing a method call with E_FAIL, a VBScript object-valued property
// refusing it with "Function expected" 5002, DISP_E_MEMBERNOTFOUND, ...) is a refusal of the
// kind of call, after which no member has run.
bool MemberRaised(HRESULT result) {
  if (result == DISP_E_EXCEPTION) return true;
  if (!IsRuntimeErrorCode(result)) return false;
  const int32_t number = result & 0xFFFF;
  return number != 5002 && number != errors::kObjectDoesNotSupport;
}

void ClearExcepInfo(EXCEPINFO& info) {
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  // The record is passed to a second call after this, so it must be zeroed as well as freed, or
  // old values could be taken for the new call's.
  info = EXCEPINFO{};
}

}  // namespace

ForeignEnumerator::ForeignEnumerator(IEnumVARIANT* enumerator) : enumerator_(enumerator) {
  enumerator_->AddRef();
}
ForeignEnumerator::~ForeignEnumerator() { enumerator_->Release(); }

std::optional<Variant> ForeignEnumerator::Next() {
  ClearedVariant element;
  ULONG fetched = 0;
  // Clears what an earlier call left on the thread, so that a failure here is not described with
  // someone else's text.
  SetErrorInfo(0, nullptr);
  const HRESULT result = enumerator_->Next(1, &element.value, &fetched);
  if (FAILED(result)) RaiseHresult(result);
  // S_FALSE means fewer elements than requested, which for a request of one means the end. As a
  // success code it passes the FAILED test above and needs its own.
  if (result == S_FALSE || fetched == 0) return std::nullopt;
  return VariantFromCom(element.value);
}

ForeignDispatch::ForeignDispatch(IDispatch* object) : object_(object) { object_->AddRef(); }
ForeignDispatch::~ForeignDispatch() { object_->Release(); }

std::string ForeignDispatch::ClassName() const {
  if (className_) return *className_;
  // The fallback is stored before asking, so an object without type information is also asked just
  // once.
  className_ = "Object";
  ITypeInfo* info = nullptr;
  if (SUCCEEDED(object_->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info)) && info) {
    BSTR name = nullptr;
    if (SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr)) && name)
      className_ = Utf8FromBstr(name);
    SysFreeString(name);
    info->Release();
  }
  return *className_;
}

automation::DispId ForeignDispatch::GetIDsOfNames(std::string_view name) {
  const std::string folded = automation::Collection::FoldKey(name);
  if (auto it = ids_.find(folded); it != ids_.end()) return it->second;
  std::wstring wide = platform::WideFromUtf8(name);
  LPOLESTR names[] = {wide.data()};
  DISPID id = DISPID_UNKNOWN;
  HRESULT result = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (result == E_NOTIMPL) {
    IDispatchEx* extended = nullptr;
    if (SUCCEEDED(object_->QueryInterface(kDispatchExInterfaceId, reinterpret_cast<void**>(&extended)))) {
      BSTR bstrName = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
      result = extended->GetDispID(bstrName, fdexNameCaseInsensitive, &id);
      SysFreeString(bstrName);
      extended->Release();
    }
  }
  if (FAILED(result)) RaiseHresult(result == E_NOTIMPL ? DISP_E_UNKNOWNNAME : result);
  ids_.emplace(folded, id);
  return id;
}

HRESULT ForeignDispatch::RawInvoke(DISPID id, WORD flags, std::span<Variant> arguments, VARIANT* result,
                                   EXCEPINFO& excepInfo) {
  // Arguments a, b, c land in slots 2, 1 and 0. The array has to outlive the Invoke below, since
  // the parameter block points into it.
  VariantArray reversed(arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i)
    VariantToCom(arguments[i], reversed[arguments.size() - 1 - i]);
  DISPPARAMS parameters{};
  parameters.rgvarg = arguments.empty() ? nullptr : reversed.data();
  parameters.cArgs = static_cast<UINT>(arguments.size());
  // COM requires the new value of an assignment to be a named argument with this id. Named
  // arguments come first in the block, and the reversal has put the value, passed last, in slot 0.
  DISPID putId = DISPID_PROPERTYPUT;
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    parameters.rgdispidNamedArgs = &putId;
    parameters.cNamedArgs = 1;
  }
  UINT badArgument = 0;
  SetErrorInfo(0, nullptr);  // a bare failure then carries only this call's error information
  return object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result, &excepInfo,
                         &badArgument);
}

Variant ForeignDispatch::Invoke(automation::DispId id, InvokeKind kind, std::span<Variant> arguments) {
  ClearedVariant result;
  EXCEPINFO excepInfo{};
  HRESULT outcome;
  if (kind == InvokeKind::PropertyPut) {
    if (arguments.empty()) errors::Raise(errors::kWrongArgumentCount);
    const bool object = arguments.back().IsObject();
    outcome =
        RawInvoke(id, object ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, arguments, nullptr, excepInfo);
    if (object && outcome == DISP_E_MEMBERNOTFOUND) {
      ClearExcepInfo(excepInfo);
      outcome = RawInvoke(id, DISPATCH_PROPERTYPUT, arguments, nullptr, excepInfo);
    }
  } else {
    // As Visual Basic reads a member: one call of both kinds. A refusal is tried as a property
    // alone, then as a method alone; the read fails with the first failure unless a later try
    // raised an error of the member's own.
    outcome = RawInvoke(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments, &result.value, excepInfo);
    for (const WORD other : {WORD{DISPATCH_PROPERTYGET}, WORD{DISPATCH_METHOD}}) {
      if (!FAILED(outcome) || MemberRaised(outcome)) break;
      EXCEPINFO otherInfo{};
      VariantClear(&result.value);
      const HRESULT otherOutcome = RawInvoke(id, other, arguments, &result.value, otherInfo);
      if (!FAILED(otherOutcome) || MemberRaised(otherOutcome)) {
        ClearExcepInfo(excepInfo);
        excepInfo = otherInfo;
        outcome = otherOutcome;
      } else {
        ClearExcepInfo(otherInfo);
      }
    }
  }
  if (FAILED(outcome)) RaiseHresult(outcome, &excepInfo);
  return VariantFromCom(result.value);
}

Variant ForeignDispatch::Get(std::string_view name, std::span<Variant> arguments) {
  return Invoke(GetIDsOfNames(name), InvokeKind::PropertyGet, arguments);
}

Ref<ForeignEnumerator> ForeignDispatch::NewEnum() {
  ClearedVariant result;
  EXCEPINFO excepInfo{};
  const HRESULT outcome =
      RawInvoke(DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &result.value, excepInfo);
  if (FAILED(outcome)) {
    if (MeansNoEnumerator(outcome)) {
      ClearExcepInfo(excepInfo);
      return nullptr;
    }
    RaiseHresult(outcome, &excepInfo);
  }
  IUnknown* unknown = nullptr;
  // Both types can be read through punkVal, because IDispatch derives from IUnknown and shares the
  // union's storage. The pointer is borrowed from result, which releases it on return.
  if (result.value.vt == VT_UNKNOWN || result.value.vt == VT_DISPATCH) unknown = result.value.punkVal;
  IEnumVARIANT* enumerator = nullptr;
  if (!unknown || FAILED(unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&enumerator))))
    return nullptr;
  Ref<ForeignEnumerator> wrapper = automation::MakeRef<ForeignEnumerator>(enumerator);
  // The wrapper took its own reference, so the one from QueryInterface is given back.
  enumerator->Release();
  return wrapper;
}

// Keeps the object alive so that ForeignInterface can hand back the same pointer later.
ForeignUnknown::ForeignUnknown(IUnknown* object) : object_(object) { object_->AddRef(); }
ForeignUnknown::~ForeignUnknown() { object_->Release(); }

}  // namespace vexil::com
