/*
 * Pins down how CollectBills walks a group tree: depth first in child order, adding bill items to
 * a collection under their keys and handing each failure to a callback before it goes on. The
 * trees are built from test_host nodes, whose faults make a chosen member or enumeration step
 * fail. CollectInto runs the walk and records the collection's keys and the reported errors in a
 * Walk, which the case table and the separate tests compare with what they expect. Keys and errors
 * are compared as two lists, so their order relative to each other is not checked.
 */
#include "host/collect_bills.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/test_host.h"

namespace vexil::host {
namespace {

using automation::Collection;
using automation::MakeRef;
using automation::Ref;
using test_host::Bill;
using test_host::Entry;
using test_host::Group;
using test_host::Material;
using test_host::Quota;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// An error as the callback saw it, copied so that it outlives the call. Equality lets the matchers
// compare it, and the stream operator makes a mismatch print as Err(5):host failed.
struct Trapped {
  int32_t number;
  std::string description;
  friend bool operator==(const Trapped&, const Trapped&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Trapped& t) {
    return os << "Err(" << t.number << "):" << t.description;
  }
};

struct Walk {
  std::vector<std::string> keys;
  std::vector<Trapped> trapped;
};

// Keys are read from the collection after the walk, not noted during it, so they include whatever
// the collection held before. A null collection is allowed: the keys then stay empty and only the
// errors count.
Walk CollectInto(const Ref<BillGroup>& group, const Ref<Collection>& bills) {
  Walk walk;
  CollectBills(group, bills, [&](const automation::AutomationError& e) {
    walk.trapped.push_back({e.Number(), e.Description()});
  });
  if (bills)
    for (const auto& item : *bills) walk.keys.push_back(item.ToObjectAs<BillItem>()->Key());
  return walk;
}

Walk Collect(const Ref<BillGroup>& group) { return CollectInto(group, MakeRef<Collection>()); }

// The fault injected by the helpers below; the next two arise in the walk itself, from a repeated
// key and from an entry of the wrong type.
const Trapped kHostFault{5, "host failed"};
const Trapped kDuplicate{457, "This key is already associated with an element of this collection"};
const Trapped kTypeMismatch{13, "Type mismatch"};

// A bill item that is normal except for the named member, which raises the host fault when read.
Ref<BillItem> FailingBill(std::string key, const char* member) {
  auto bill = Bill(std::move(key));
  bill->faults.Fail(member, kHostFault.number, kHostFault.description);
  return bill;
}

Ref<TreeEntry> KindFails() {
  // The key should not appear in any result: once Kind fails, the walk must not go on to treat the
  // entry as a bill item.
  auto entry = Bill("never");
  entry->faults.Fail("Kind", kHostFault.number, kHostFault.description);
  return entry;
}

// Steps count from 1, so failing at step 2 still delivers the first child and loses the second.
Ref<BillGroup> EnumerationFailsAt(int32_t step, std::vector<Ref<TreeEntry>> children) {
  auto group = Group("failing", std::move(children));
  group->faults.FailEnumerationAt(step, kHostFault.number, kHostFault.description);
  return group;
}

// The tree is a function, so each test builds its own nodes, faults included, when it runs.
struct WalkCase {
  const char* name;
  std::function<Ref<BillGroup>()> tree;
  std::vector<std::string> keys;
  std::vector<Trapped> trapped;
  friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
};

class CollectBillsTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(CollectBillsTest, YieldsBillItemsInTreeOrder) {
  const WalkCase& c = GetParam();
  const Walk walk = Collect(c.tree());
  EXPECT_THAT(walk.keys, ElementsAreArray(c.keys));
  EXPECT_THAT(walk.trapped, ElementsAreArray(c.trapped));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CollectBillsTest,
    ::testing::Values(
        WalkCase{"EmptyGroup", [] { return Group("g"); }, {}, {}},
        WalkCase{"OnlyQuotaAndMaterial",
                 [] {
                   return Group("g", {Quota("q"), Material("m")});
                 },
                 {},
                 {}},
        WalkCase{"SubGroupBetweenSiblings",
                 [] {
                   // C comes before B because a subgroup is walked to its end before its next
                   // sibling.
                   return Group("g", {Bill("A"), Group("sub", {Bill("C")}), Bill("B")});
                 },
                 {"A", "C", "B"},
                 {}},
        WalkCase{"NestedSubGroups",
                 [] {
                   return Group("g", {Group("s1", {Group("s2", {Bill("A")}), Bill("B")}), Bill("C")});
                 },
                 {"A", "B", "C"},
                 {}},
        WalkCase{"KeysDifferingOnlyInCaseKeepTheFirst",
                 [] {
                   // The second key equals the first when case is ignored; it is reported, and the
                   // first spelling stays.
                   return Group("g", {Bill("Ab1"), Bill("aB1"), Bill("C")});
                 },
                 {"Ab1", "C"},
                 {kDuplicate}},
        WalkCase{"EmptyKeyIsAKeyToo",
                 [] {
                   return Group("g", {Bill(""), Bill(""), Bill("A")});
                 },
                 {"", "A"},
                 {kDuplicate}},
        WalkCase{"OtherKindsPassedOverSilently",
                 [] {
                   // Kinds other than group and bill item, even unknown or negative ones, are no
                   // error.
                   return Group("g", {Entry(4), Bill("A"), Entry(-1), Entry(7), Quota(), Bill("B")});
                 },
                 {"A", "B"},
                 {}},
        WalkCase{"BillChildrenAreNotWalked",
                 [] { return Group("g", {Bill("A", "", "", "", {Bill("inner")})}); },
                 {"A"},
                 {}},
        WalkCase{"KindFailurePassesOverThatChild",
                 [] {
                   return Group("g", {Bill("A"), KindFails(), Bill("B")});
                 },
                 {"A", "B"},
                 {kHostFault}},
        WalkCase{"KeyFailurePassesOverThatChild",
                 [] {
                   return Group("g", {FailingBill("x", "Key"), Bill("B")});
                 },
                 {"B"},
                 {kHostFault}},
        WalkCase{"GroupKindThatIsNoGroup",
                 [] {
                   // The entry reports the kind of a group without being one, so the conversion
                   // fails; the next case does the same for a bill item.
                   return Group("g", {Entry(0), Bill("B")});
                 },
                 {"B"},
                 {kTypeMismatch}},
        WalkCase{"BillKindThatIsNoBill",
                 [] {
                   return Group("g", {Entry(1), Bill("B")});
                 },
                 {"B"},
                 {kTypeMismatch}},
        WalkCase{"EnumerationFailingMidWalkEndsThatGroupOnly",
                 [] {
                   // C is delivered at step 1 and stays collected, D is lost at step 2, and the
                   // outer group carries on with B.
                   return Group("g", {Bill("A"), EnumerationFailsAt(2, {Bill("C"), Bill("D")}), Bill("B")});
                 },
                 {"A", "C", "B"},
                 {kHostFault}},
        WalkCase{"EnumerationFailingAtTopEndsTheWalk",
                 [] {
                   return EnumerationFailsAt(2, {Bill("A"), Bill("B")});
                 },
                 {"A"},
                 {kHostFault}},
        WalkCase{"EnumerationThatCannotStart",
                 [] {
                   auto sub = Group("sub", {Bill("C")});
                   // Unlike a failure in mid-walk, this one comes before any child is delivered,
                   // so C is missing too.
                   sub->faults.Fail("NewEnum", kHostFault.number, kHostFault.description);
                   return Group("g", {Bill("A"), sub, Bill("B")});
                 },
                 {"A", "B"},
                 {kHostFault}}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys were folded for ASCII, Latin-1, Greek and Cyrillic only, so a full-width key typed in a
// Chinese input method (Ａ1, then ａ1) or a Latin Extended one counted as two keys and the bill
// item was collected twice.
TEST(CollectBillsDuplicateTest, KeysDifferingOnlyInCaseOutsideLatin1AreCollectedOnce) {
  const Walk walk = Collect(Group("g", {Bill("Ａ1"), Bill("ａ1"), Bill("Ǆ-Ā"), Bill("ǆ-ā"), Bill("B")}));
  EXPECT_THAT(walk.keys, ElementsAre("Ａ1", "Ǆ-Ā", "B"));
  EXPECT_THAT(walk.trapped, ElementsAre(kDuplicate, kDuplicate));
}

TEST(CollectBillsDuplicateTest, FirstItemWithTheKeyStays) {
  // Held here so that the collected object can be compared by identity, not just by key.
  auto first = Bill("K1");
  auto bills = MakeRef<Collection>();
  CollectInto(Group("g", {first, Bill("k1")}), bills);
  ASSERT_EQ(bills->Count(), 1);
  EXPECT_EQ(bills->Item(1).ToObject().get(), first.get());
  // Lookup ignores case as well: k1 finds the item stored as K1.
  EXPECT_EQ(bills->Item("k1").ToObject().get(), first.get());
}

TEST(CollectBillsMissingCollectionTest, EveryAddFailsAndIsTrapped) {
  // Three children but two errors, since the quota is passed over before anything is added.
  const Walk walk = CollectInto(Group("g", {Bill("A"), Quota(), Bill("B")}), nullptr);
  const Trapped notSet{91, "Object variable or With block variable not set"};
  EXPECT_THAT(walk.trapped, ElementsAre(notSet, notSet));
}

// Without a group there is nothing to enumerate, so the walk reports a single error and ends.
TEST(CollectBillsMissingGroupTest, TrappedOnce) {
  const Walk walk = Collect(nullptr);
  EXPECT_THAT(walk.keys, IsEmpty());
  EXPECT_THAT(walk.trapped, ElementsAre(Trapped{91, "Object variable or With block variable not set"}));
}

TEST(CollectBillsAppendTest, AddsBehindWhatTheCollectionHolds) {
  auto bills = MakeRef<Collection>();
  CollectInto(Group("g1", {Bill("A")}), bills);
  const Walk walk = CollectInto(Group("g2", {Bill("B"), Bill("a")}), bills);
  // A comes from the first walk; the lower-case a of the second clashes with it.
  EXPECT_THAT(walk.keys, ElementsAre("A", "B"));
  EXPECT_THAT(walk.trapped, ElementsAre(kDuplicate));
}

}  // namespace
}  // namespace vexil::host
