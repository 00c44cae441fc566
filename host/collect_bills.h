// The bill walk: gathers the bill items below one group of the bill tree, depth-first.
//
// clsVexil::CollectBills and `vexil list` share it. Each child is read in enumeration order:
// a group (kind 0) is walked at once, so its bill items come before the following siblings; a
// bill item (kind 1) is added to `bills` under its Key; every other kind is passed over.
#pragma once

#include <functional>

#include "automation/collection.h"
#include "automation/error.h"
#include "automation/object.h"
#include "host/project_model.h"

namespace vexil::host {

// Called with each automation error the walk traps, in the invocation where it happened. It
// must not raise (the component's trap writes the error log, which never does).
using BillWalkErrorTrap = std::function<void(const automation::AutomationError&)>;
// The same, also told the child being read when the error happened (nullptr for an error of
// the enumeration itself).
using BillWalkChildTrap =
    std::function<void(const automation::AutomationError&, const automation::Ref<TreeEntry>& child)>;

// Appends the bill items of `group` to `bills`. Automation errors never leave it:
// - an error reading a child's kind, taking it as its interface, reading a key or adding to
//   `bills` (a key already present, case ignored; `bills` empty, 91) passes over that child;
// - an error while starting or moving on the enumeration of a group ends the walk of that
//   group; the walk of its parent goes on with the parent's next child.
// Any other exception is a fault and propagates.
void CollectBills(const automation::Ref<BillGroup>& group,
                  const automation::Ref<automation::Collection>& bills, const BillWalkErrorTrap& trap);
void CollectBills(const automation::Ref<BillGroup>& group,
                  const automation::Ref<automation::Collection>& bills, const BillWalkChildTrap& trap);

}  // namespace vexil::host
