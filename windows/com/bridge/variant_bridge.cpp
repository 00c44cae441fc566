/*
 * Converts values both ways between COM's VARIANT and the runtime's Variant. VariantFromCom calls
 * itself to read through references and, by way of FromArray, for array elements; object pointers
 * go to ObjectFromCom, which unwraps the library's own objects and wraps others. VariantToCom goes
 * the other way, and the caller owns the string or reference it leaves in out. A value with no
 * counterpart raises a type mismatch, so callers must be ready for an exception from either
 * direction.
 */
#include "windows/com/bridge/variant_bridge.h"

#include <cmath>
#include <limits>

#include "automation/collection.h"
#include "automation/dispatch.h"
#include "windows/com/bridge/foreign_dispatch.h"
#include "windows/com/bridge/runtime_dispatch.h"
#include "windows/com/bridge/runtime_object.h"
#include "windows/com/bridge/text_conversion.h"

namespace vexil::com {

namespace {

using automation::Ref;
using automation::Variant;
namespace errors = automation::errors;

// Keeps a whole number as a 32-bit integer when it fits and falls back to Double: 5 stays an
// integer, while 3000000000 is above 2147483647 and becomes a Double.
Variant WholeNumber(double value) {
  if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
    return Variant(static_cast<int32_t>(value));
  return Variant(value);
}

Variant FromArray(SAFEARRAY* array, VARTYPE elementType) {
  if (!array) return Variant(Ref<automation::Object>());
  if (SafeArrayGetDim(array) != 1) errors::Raise(errors::kTypeMismatch);
  // These starting bounds describe an empty range, so the loop adds nothing unless the array
  // reports elements. The lower bound need not be 0: bounds 5 to 7 are read at 5, 6 and 7.
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(array, 1, &lower);
  SafeArrayGetUBound(array, 1, &upper);
  auto items = automation::MakeRef<automation::Collection>();
  for (LONG i = lower; i <= upper; ++i) {
    VARIANT element;
    VariantInit(&element);
    HRESULT result;
    if (elementType == VT_VARIANT) {
      result = SafeArrayGetElement(array, &i, &element);
    } else {
      // The type is set before the value is read so that VariantFromCom and VariantClear know how
      // to treat the raw contents.
      element.vt = elementType;
      result = SafeArrayGetElement(array, &i, &element.lVal);  // the union starts there
    }
    if (FAILED(result)) errors::Raise(errors::kTypeMismatch);
    try {
      items->Add(VariantFromCom(element));
    } catch (...) {
      VariantClear(&element);
      throw;
    }
    // SafeArrayGetElement made a copy of the string or took a reference to the object, so each
    // element is released once converted.
    VariantClear(&element);
  }
  return Variant(items);
}

}  // namespace

Ref<automation::Object> ObjectFromCom(IUnknown* object) {
  if (!object) return nullptr;
  // The private interface is asked for first, because a shared RuntimeDispatch also answers
  // IDispatch and would otherwise be wrapped a second time.
  IRuntimeObject* runtime = nullptr;
  if (SUCCEEDED(object->QueryInterface(kRuntimeObjectInterfaceId, reinterpret_cast<void**>(&runtime)))) {
    // RuntimeObject adds no reference and its pointer is valid only while the interface is held,
    // so the Ref is built before Release.
    Ref<automation::Object> inner(runtime->RuntimeObject());
    runtime->Release();
    return inner;
  }
  IDispatch* dispatch = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    Ref<automation::Object> wrapper = automation::MakeRef<ForeignDispatch>(dispatch);
    dispatch->Release();
    return wrapper;
  }
  return automation::MakeRef<ForeignUnknown>(object);
}

Variant VariantFromCom(const VARIANT& value) {
  const VARTYPE type = value.vt;
  // Arrays are handled before the by-reference cases because an array passed by reference has both
  // bits set. The mask leaves the element type: VT_ARRAY | VT_BSTR gives VT_BSTR.
  if (type & VT_ARRAY) {
    SAFEARRAY* array = (type & VT_BYREF) ? (value.pparray ? *value.pparray : nullptr) : value.parray;
    return FromArray(array, type & VT_TYPEMASK);
  }
  if (type == (VT_VARIANT | VT_BYREF)) {
    if (!value.pvarVal) return {};
    return VariantFromCom(*value.pvarVal);
  }
  if (type & VT_BYREF) {
    // Read through the reference: the same value as a by-value VARIANT of the base type.
    VARIANT copy;
    VariantInit(&copy);
    if (FAILED(VariantCopyInd(&copy, const_cast<VARIANT*>(&value)))) errors::Raise(errors::kTypeMismatch);
    Variant result;
    try {
      result = VariantFromCom(copy);
    } catch (...) {
      VariantClear(&copy);
      throw;
    }
    // VariantCopyInd may have allocated a string or added a reference, so the copy is cleared here
    // and also on the exception path.
    VariantClear(&copy);
    return result;
  }
  switch (type) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_ERROR: return {};
    case VT_I2: return Variant::Integer(value.iVal);
    case VT_I1: return Variant(static_cast<int32_t>(value.cVal));
    case VT_UI1: return Variant(static_cast<int32_t>(value.bVal));
    case VT_UI2: return Variant(static_cast<int32_t>(value.uiVal));
    case VT_I4: return Variant(static_cast<int32_t>(value.lVal));
    case VT_INT: return Variant(static_cast<int32_t>(value.intVal));
    case VT_UI4: return WholeNumber(static_cast<double>(value.ulVal));
    case VT_UINT: return WholeNumber(static_cast<double>(value.uintVal));
    case VT_I8: return WholeNumber(static_cast<double>(value.llVal));
    case VT_UI8: return WholeNumber(static_cast<double>(value.ullVal));
    case VT_R4: return Variant(static_cast<double>(value.fltVal));
    case VT_R8: return Variant(value.dblVal);
    case VT_DATE: return Variant(value.date);
    // Currency is an integer scaled by 10000: a stored 125000 becomes 12.5.
    case VT_CY: return Variant(static_cast<double>(value.cyVal.int64) / 10000.0);
    case VT_DECIMAL: {
      double number = 0;
      if (FAILED(VarR8FromDec(const_cast<DECIMAL*>(&value.decVal), &number)))
        errors::Raise(errors::kTypeMismatch);
      return Variant(number);
    }
    case VT_BSTR: return Variant(Utf8FromBstr(value.bstrVal));
    case VT_BOOL: return Variant(value.boolVal != VARIANT_FALSE);
    case VT_DISPATCH: return Variant(ObjectFromCom(value.pdispVal));
    case VT_UNKNOWN: return Variant(ObjectFromCom(value.punkVal));
    default: errors::Raise(errors::kTypeMismatch);
  }
}

void VariantToCom(const Variant& value, VARIANT& out, ObjectIdentity identity) {
  VariantInit(&out);
  switch (value.Type()) {
    case automation::VariantType::Empty: return;
    case automation::VariantType::Integer:
      out.vt = VT_I2;
      out.iVal = static_cast<SHORT>(value.ToLong());
      return;
    case automation::VariantType::Long:
      out.vt = VT_I4;
      out.lVal = value.ToLong();
      return;
    case automation::VariantType::Double:
      out.vt = VT_R8;
      out.dblVal = value.ToDouble();
      return;
    case automation::VariantType::Boolean:
      out.vt = VT_BOOL;
      // VARIANT_TRUE is -1, so a C++ true, which is 1, can't be stored directly.
      out.boolVal = value.ToBool() ? VARIANT_TRUE : VARIANT_FALSE;
      return;
    case automation::VariantType::String:
      // The type is set only after the allocation succeeds; if BstrFromUtf8 throws, out is still a
      // valid VT_EMPTY.
      out.bstrVal = BstrFromUtf8(value.ToString());
      out.vt = VT_BSTR;
      return;
    case automation::VariantType::Object: break;
  }
  const Ref<automation::Object> object = value.ToObject();
  if (!object) {
    out.vt = VT_DISPATCH;
    out.pdispVal = nullptr;
    return;
  }
  // Tested before Dispatch, so an object that is both goes out as the other party's interface
  // rather than inside a RuntimeDispatch.
  if (auto* foreign = dynamic_cast<const ForeignObject*>(object.get())) {
    IUnknown* unknown = foreign->ForeignInterface();
    IDispatch* dispatch = nullptr;
    if (SUCCEEDED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
      out.vt = VT_DISPATCH;
      out.pdispVal = dispatch;
    } else {
      // ForeignInterface adds no reference, so one is taken for out here; in the branch above,
      // QueryInterface has already added it.
      unknown->AddRef();
      out.vt = VT_UNKNOWN;
      out.punkVal = unknown;
    }
    return;
  }
  if (auto dispatch = Ref<automation::Dispatch>(dynamic_cast<automation::Dispatch*>(object.get()))) {
    out.pdispVal = RuntimeDispatch::Create(dispatch, identity);
    out.vt = VT_DISPATCH;
    return;
  }
  errors::Raise(errors::kTypeMismatch);
}

}  // namespace vexil::com
