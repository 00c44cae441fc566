// The bill items a host has chosen in its main window, as the collection Init takes: BillItem
// objects keyed by their Key.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "automation/collection.h"
#include "host/collect_bills.h"
#include "host/project_model.h"

namespace vexil::app {

// Every bill item of the project in tree order (the bill walk over each top-level group);
// what the walk passes over goes to `trap`.
automation::Ref<automation::Collection> AllBills(host::ProjectDoc& project,
                                                 const host::BillWalkErrorTrap& trap);

// The bill items with the given keys, in the given order (keys compare as the collection's
// do, without regard to case). Raises std::invalid_argument naming a key that no bill item
// has or that is given twice.
automation::Ref<automation::Collection> ChosenBills(const automation::Collection& allBills,
                                                    const std::vector<std::string>& keys);

}  // namespace vexil::app
