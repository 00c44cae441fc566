/*
 * Turns a project's tree into a keyed collection of bill items, picks some of them by key, and
 * words the notice for an entry that was passed over. AllBills builds the collection in which
 * ChosenBills later looks keys up. What the walk leaves out reaches the caller's trap as a
 * LeftOutBill, whose two texts both read the entry through IdentityOf, so that an unreadable
 * member does not raise a second automation error while the first is being told.
 */
#include "app/bill_selection.h"

#include <stdexcept>
#include <string>

#include "automation/error.h"

namespace vexil::app {

using automation::Ref;

namespace {

struct BillIdentity {
  std::string key, code, name;
  bool isBill = false;
};

// What can be read of the entry; a member that cannot be read stays empty.
BillIdentity IdentityOf(const Ref<host::TreeEntry>& entry) {
  BillIdentity identity;
  if (!entry) return identity;
  // Only automation errors become an empty string; another kind of exception still leaves
  // IdentityOf.
  const auto read = [](auto&& member) {
    try {
      return member();
    } catch (const automation::AutomationError&) {
      return std::string();
    }
  };
  // Stays null when Kind() raises, so such an entry is described by its name alone.
  Ref<host::BillItem> bill;
  try {
    if (entry->Kind() == host::kBill) bill = automation::As<host::BillItem>(entry);
  } catch (const automation::AutomationError&) {
  }
  if (!bill) {
    identity.name = read([&] { return entry->Name(); });
    return identity;
  }
  identity.isBill = true;
  identity.key = read([&] { return bill->Key(); });
  identity.code = read([&] { return bill->Code(); });
  identity.name = read([&] { return bill->Name(); });
  return identity;
}

}  // namespace

std::string LeftOutBill::Text() const {
  const BillIdentity identity = IdentityOf(entry);
  std::string text;
  if (identity.isBill) {
    text = "bill item \"" + identity.key + "\" (code \"" + identity.code + "\", name \"" + identity.name +
           "\") left out: ";
  } else if (entry) {
    text = "an entry \"" + identity.name + "\" of the bill tree left out: ";
  } else {
    text = "a bill item left out: ";
  }
  if (identity.isBill && error.Number() == automation::errors::kDuplicateKey)
    return text +
           "its key is already that of an earlier bill item (keys are compared without regard to letter "
           "case); "
           "give each bill item a key of its own";
  return text + error.Description();
}

std::string LeftOutBill::Identity() const {
  const BillIdentity identity = IdentityOf(entry);
  if (!identity.isBill) return identity.name;
  return identity.key + ", " + identity.code + ", " + identity.name;
}

Ref<automation::Collection> AllBills(host::ProjectDoc& project, const LeftOutTrap& trap) {
  auto bills = automation::MakeRef<automation::Collection>();
  Ref<host::BillGroup> root = project.RootGroup();
  // LeftOutBill holds both arguments by reference, so a trap must copy whatever it wants to keep
  // before it returns.
  const host::BillWalkChildTrap childTrap = [&trap](const automation::AutomationError& error,
                                                    const Ref<host::TreeEntry>& child) {
    trap(LeftOutBill{error, child});
  };
  // Items count from 1. An entry directly under the root that is not a group is passed by without
  // a call to trap.
  for (int32_t i = 1; i <= root->Count(); ++i) {
    Ref<host::TreeEntry> entry = root->Item(i);
    if (entry->Kind() == host::kGroup)
      host::CollectBills(automation::As<host::BillGroup>(entry), bills, childTrap);
  }
  return bills;
}

Ref<automation::Collection> ChosenBills(const automation::Collection& allBills,
                                        const std::vector<std::string>& keys) {
  auto chosen = automation::MakeRef<automation::Collection>();
  for (const std::string& key : keys) {
    if (!allBills.Contains(key)) throw std::invalid_argument("the estimate has no bill item with key " + key);
    // The lookup ignores letter case, so B1 followed by b1 is refused as a repeat.
    if (chosen->Contains(key)) throw std::invalid_argument("bill item " + key + " is selected twice");
    chosen->Add(allBills.Item(key), key);
  }
  return chosen;
}

}  // namespace vexil::app
