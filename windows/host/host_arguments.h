// Init's two arguments, from what a COM caller passes to what clsVexil::Init takes.
//
// mcDoc: a foreign object becomes the ProjectDoc adapter (host_adapters.h); Empty, Nothing and
// runtime objects pass unchanged.
//
// mBillArr: a Collection of BillItem, copied once here (the bill items themselves stay live
// adapters). Read from what the caller has: a Scripting.Dictionary (it answers Exists) by its
// Items; any other foreign collection (a VBA Collection, a script's class) by its enumerator,
// else by Count and Item(1..Count); an array (which arrives as a Collection) by its elements.
// Elements that are foreign objects become BillItem adapters; others stay as they are, for the
// reports to reject. The copy has no keys: the reports address the selection by position.
// Empty and Nothing pass unchanged. Errors are the host's.
#pragma once

#include "automation/variant.h"

namespace vexil::host_adapters {

automation::Variant ProjectDocArgument(const automation::Variant& value);
automation::Variant BillCollectionArgument(const automation::Variant& value);

}  // namespace vexil::host_adapters
