/*
 * Walks a bill tree by mutual recursion: CollectBills enumerates one group and hands each child to
 * CollectChild, which adds a bill item or calls CollectBills again for a nested group. The
 * automation calls run inside Trapped, which turns an error into a call to the trap and a false
 * result. The caller then skips the child or ends that group.
 */
#include "host/collect_bills.h"

namespace vexil::host {

namespace {

using automation::AutomationError;
using automation::Collection;
using automation::Ref;

// Runs one statement of the walk; a trapped error is handed to the trap. Returns whether the
// statement completed.
template <class F>
bool Trapped(const BillWalkChildTrap& trap, const Ref<TreeEntry>& child, F&& statement) {
  try {
    statement();
    return true;
  } catch (const AutomationError& error) {
    trap(error, child);
    return false;
  }
}

void CollectChild(const Ref<TreeEntry>& child, const Ref<Collection>& bills, const BillWalkChildTrap& trap) {
  auto trapped = [&](auto&& statement) { return Trapped(trap, child, statement); };
  int32_t kind = 0;
  if (!trapped([&] { kind = child->Kind(); })) return;
  switch (kind) {
    case kGroup: {
      Ref<BillGroup> group;
      if (!trapped([&] { group = automation::As<BillGroup>(child); })) return;
      // Not wrapped in Trapped: the nested call traps its own errors, so each is reported once,
      // with the child it concerns.
      CollectBills(group, bills, trap);
      return;
    }
    case kBill:
      trapped([&] {
        Ref<BillItem> bill = automation::As<BillItem>(child);
        const std::string key = bill->Key();
        // If keys "A1" and "a1" both occur, the second Add raises and the first bill stays.
        bills->Add(automation::Variant(bill), key);
      });
      return;
    default: return;  // quota items, material entries and anything else stand outside the walk
  }
}

}  // namespace

void CollectBills(const Ref<BillGroup>& group, const Ref<Collection>& bills, const BillWalkErrorTrap& trap) {
  // The two-parameter lambda selects the other overload; capturing by reference is sound because
  // the walk finishes before this returns.
  CollectBills(group, bills, [&trap](const AutomationError& error, const Ref<TreeEntry>&) { trap(error); });
}

void CollectBills(const Ref<BillGroup>& group, const Ref<Collection>& bills, const BillWalkChildTrap& trap) {
  Ref<Enumerator<TreeEntry>> children;
  if (!Trapped(trap, nullptr, [&] { children = group->NewEnum(); })) return;
  for (;;) {
    Ref<TreeEntry> child;
    // Ends the loop on failure, since an enumerator that keeps failing would otherwise be asked
    // forever.
    if (!Trapped(trap, nullptr, [&] { child = children->Next(); })) return;
    if (!child) return;
    CollectChild(child, bills, trap);
  }
}

}  // namespace vexil::host
