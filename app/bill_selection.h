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

// What the bill walk passed over: the error, and the entry it was reading (nullptr when the
// error was the walk's own).
struct LeftOutBill {
  const automation::AutomationError& error;
  const automation::Ref<host::TreeEntry>& entry;

  // The entry named as far as it can be read (its key, code and name) and why it was left out:
  // "bill item "B1" (code "011", name "墙面") left out: its key is already that of an earlier
  // bill item (keys are compared without regard to letter case); give each bill item a key of
  // its own". The error's description is given for other errors.
  std::string Text() const;
  // The bill item's key, code and name as the error log's argument text: "B1, 011, 墙面".
  std::string Identity() const;
};
using LeftOutTrap = std::function<void(const LeftOutBill&)>;

// Every bill item of the project in tree order (the bill walk over each top-level group);
// what the walk passes over goes to `trap`.
automation::Ref<automation::Collection> AllBills(host::ProjectDoc& project, const LeftOutTrap& trap);

// The bill items with the given keys, in the given order (keys compare as the collection's
// do, without regard to case). Raises std::invalid_argument naming a key that no bill item
// has or that is given twice.
automation::Ref<automation::Collection> ChosenBills(const automation::Collection& allBills,
                                                    const std::vector<std::string>& keys);

}  // namespace vexil::app
