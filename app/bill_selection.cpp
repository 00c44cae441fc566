/*
 * Gathers bills into keyed collections: first all those under the project's top-level groups, then
 * the ones picked by key. ChosenBills looks its keys up in a collection such as AllBills returns,
 * so that one has to be built first.
 */
#include "app/bill_selection.h"

#include <stdexcept>

namespace vexil::app {

using automation::Ref;

Ref<automation::Collection> AllBills(host::ProjectDoc& project, const host::BillWalkErrorTrap& trap) {
  auto bills = automation::MakeRef<automation::Collection>();
  Ref<host::BillGroup> root = project.RootGroup();
  // Items count from 1. An entry directly under the root that is not a group is skipped without a
  // word to `trap`.
  for (int32_t i = 1; i <= root->Count(); ++i) {
    Ref<host::TreeEntry> entry = root->Item(i);
    if (entry->Kind() == host::kGroup)
      host::CollectBills(automation::As<host::BillGroup>(entry), bills, trap);
  }
  return bills;
}

Ref<automation::Collection> ChosenBills(const automation::Collection& allBills,
                                        const std::vector<std::string>& keys) {
  auto chosen = automation::MakeRef<automation::Collection>();
  for (const std::string& key : keys) {
    if (!allBills.Contains(key)) throw std::invalid_argument("the estimate has no bill item with key " + key);
    if (chosen->Contains(key)) throw std::invalid_argument("bill item " + key + " is selected twice");
    chosen->Add(allBills.Item(key), key);
  }
  return chosen;
}

}  // namespace vexil::app
