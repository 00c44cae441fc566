// The host's project model (host/project_model.h) over the host's own objects, late-bound.
//
// Each adapter holds one host object (a ForeignDispatch, which caches its dispatch ids) and
// reads the member of the same name on every call: RootGroup, Info, GetValue, Kind, Name,
// Count, Item, Remark, Total, Fees, Key, Code, Unit, Quantity, UnitPrice, Amount, ChildCount,
// FeeLines, DisplayName, ManagementFeeBasis, LabourCost, MaterialCost, MachineCost,
// ManagementFee, Profit, Resources, Rate, Price, Sum, Recalculate, FeeCode, FeeName, FeeBasis.
// Children are enumerated as host_enumeration.h says. Errors are the host's (number and text).
//
// A tree entry is taken as the interface its Kind names: a child's Kind is read once, when the
// walk reaches it; when that read fails the child is a plain TreeEntry whose Kind() raises the
// same error, so the walk meets the failure where it reads the kind. Fees are copied from the
// host's dictionary on first read and kept until Recalculate (host_fees.h).
//
// Every adapter hands the host's own object back when it crosses to COM again (Recalculate's
// document, for one).
#pragma once

#include "host/project_model.h"
#include "windows/host/host_member_reader.h"

namespace vexil::host_adapters {

Ref<host::ProjectDoc> WrapProjectDoc(const Ref<ForeignDispatch>& doc);
// The entry as the interface its Kind names (see above).
Ref<host::TreeEntry> WrapTreeEntry(const Ref<ForeignDispatch>& entry);
// An object the host gave as a bill item, taken as one without reading its Kind first.
Ref<host::BillItem> WrapBillItem(const Ref<ForeignDispatch>& bill);

}  // namespace vexil::host_adapters
