// VARIANT <-> automation::Variant, converted once where a value crosses the boundary.
//
// Arriving (VariantFromCom): Empty, Null, Error (a missing argument) -> Empty; I2 -> Integer;
// I1, UI1, UI2, I4, INT and the wider integers that fit -> Long, others -> Double; R4, R8,
// CY, DECIMAL, DATE (its serial number) -> Double; BSTR -> String (UTF-8); BOOL -> Boolean;
// DISPATCH / UNKNOWN -> the runtime object itself when it is one of this library's, else a
// ForeignDispatch (or a ForeignUnknown when it has no IDispatch); a null pointer -> Nothing; a
// one-dimensional SAFEARRAY -> a Collection of its elements in index order; by-reference forms
// read through. Anything else raises 13 (type mismatch).
//
// Leaving (VariantToCom): Empty, Integer (I2), Long (I4), Double (R8), String (BSTR), Boolean;
// an object that stands for a foreign one gives that interface back, another runtime Dispatch a
// RuntimeDispatch around it (of the identity given), Nothing a null VT_DISPATCH; any other
// object raises 13.
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oaidl.h>
#include <oleauto.h>

#include "automation/variant.h"
#include "windows/com/bridge/runtime_object.h"

namespace vexil::com {

automation::Variant VariantFromCom(const VARIANT& value);
// `out` is overwritten without being cleared: pass a VariantInit'ed or cleared VARIANT.
void VariantToCom(const automation::Variant& value, VARIANT& out,
                  ObjectIdentity identity = ObjectIdentity::kShared);

// An object pointer arriving by itself; a null pointer gives Nothing.
automation::Ref<automation::Object> ObjectFromCom(IUnknown* object);

}  // namespace vexil::com
