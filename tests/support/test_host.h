// An in-memory host model built from literals, for tests of the bill walk and the reports.
//
//   auto root = Group("root", {Bill("A"), Group("sub", {Bill("C")}), Bill("B")});
//   root->faults.Fail("Kind", 5, "host failed");  // Kind() now raises 5
//   root->faults.FailEnumerationAt(2, 5, "");       // the 2nd step of the enumeration raises
//
// Every entry is a plain record with public fields; members return the fields. Any member can be
// told to raise an automation error, so the skip-on-error paths of the callers can be reached.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/error.h"
#include "automation/object.h"
#include "host/fees.h"
#include "host/project_model.h"

namespace vexil::test_host {

using automation::AutomationError;
using automation::MakeRef;
using automation::Ref;

// Errors an entry raises from the members named, and from one step of its enumeration.
class Faults {
 public:
  // The member is matched by the exact text its method passes to Check, such as "UnitPrice". A
  // misspelt name is accepted and simply has no effect.
  void Fail(std::string member, int32_t number, std::string description = {});
  // Removes a member's fault and does nothing when there is none; a fault set by FailEnumerationAt
  // stays.
  void Clear(std::string_view member);
  // The step-th call of the enumerator's Next (1-based) raises instead of moving on.
  void FailEnumerationAt(int32_t step, int32_t number, std::string description = {});

  // Raises the error stored for the member, or returns quietly. The model's methods call it first,
  // so a failing call changes and returns nothing.
  void Check(std::string_view member) const;
  // The step is the enumerator's own count, so each new enumeration meets the fault again at the
  // same step.
  void CheckEnumerationStep(int32_t step) const;

 private:
  // The transparent comparison lets find take a string_view without building a string.
  std::map<std::string, AutomationError, std::less<>> members_;
  // The step and the error it raises; empty when no step is to fail.
  std::optional<std::pair<int32_t, AutomationError>> enumeration_;
};

// Walks a snapshot of `items`; consults `faults` at every step.
template <class T>
class VectorEnumerator : public host::Enumerator<T> {
 public:
  // Items come by value, so later changes to the entry's children do not disturb a walk under way.
  // Faults come by reference, so one set during the walk still takes effect.
  VectorEnumerator(std::vector<Ref<T>> items, const Faults& faults, Ref<automation::Object> owner)
      : items_(std::move(items)), faults_(faults), owner_(std::move(owner)) {}
  // The step is counted before the check, so a failed step uses up its item. With three items and
  // a fault at step 2, the calls give item 1, an error, item 3 and then null.
  Ref<T> Next() override {
    faults_.CheckEnumerationStep(++step_);
    // Calls past the end go on giving null. A fault at step size + 1 raises where the first null
    // would have come.
    if (static_cast<size_t>(step_) > items_.size()) return nullptr;
    return items_[static_cast<size_t>(step_ - 1)];
  }

 private:
  std::vector<Ref<T>> items_;
  const Faults& faults_;
  Ref<automation::Object> owner_;  // keeps faults_ alive
  int32_t step_ = 0;
};

// A host list over a public vector, used for fee lines and resources. It has its own faults, apart
// from those of the entry that holds it.
template <class T>
class VectorList : public host::List<T> {
 public:
  std::vector<Ref<T>> items;
  Faults faults;

  int32_t Count() override {
    faults.Check("Count");
    return static_cast<int32_t>(items.size());
  }
  Ref<T> Item(int32_t index) override {
    faults.Check("Item");
    // The bound comes from Count(), so a fault on "Count" also raises from Item for an index of 1
    // or more. An index below 1 is refused before Count is asked.
    if (index < 1 || index > Count()) automation::errors::Raise(automation::errors::kSubscriptOutOfRange);
    return items[static_cast<size_t>(index - 1)];
  }
  Ref<host::Enumerator<T>> NewEnum() override {
    faults.Check("NewEnum");
    // The list passes itself as owner, because the enumerator refers to its faults.
    return MakeRef<VectorEnumerator<T>>(items, faults, Ref<automation::Object>(this));
  }
};

// A fee line whose fields the test sets; the basis is plain text here and is not evaluated.
class TestDetailLine : public host::DetailLine {
 public:
  std::string feeCode, feeName, feeBasis;
  double rate = 0;
  Faults faults;

  std::string FeeCode() override {
    faults.Check("FeeCode");
    return feeCode;
  }
  std::string FeeName() override {
    faults.Check("FeeName");
    return feeName;
  }
  std::string FeeBasis() override {
    faults.Check("FeeBasis");
    return feeBasis;
  }
  double Rate() override {
    faults.Check("Rate");
    return rate;
  }
};

// A resource line of a quota. Its numbers are independent: sum is not worked out from price and
// amount, so a test that needs them to agree must set them so.
class TestResource : public host::ResourceItem {
 public:
  // Starts as labour; change it to get another kind of resource from the same class.
  int32_t kind = host::kLabourResource;
  std::string name, unit;
  double price = 0, amount = 0, rate = 0, sum = 0;
  Faults faults;

  int32_t Kind() override {
    faults.Check("Kind");
    return kind;
  }
  std::string Name() override {
    faults.Check("Name");
    return name;
  }
  std::string Unit() override {
    faults.Check("Unit");
    return unit;
  }
  double Price() override {
    faults.Check("Price");
    return price;
  }
  double Amount() override {
    faults.Check("Amount");
    return amount;
  }
  double Rate() override {
    faults.Check("Rate");
    return rate;
  }
  double Sum() override {
    faults.Check("Sum");
    return sum;
  }
};

// An entry of a kind the component does not know, or a bare one of a known kind.
class TestEntry : public host::TreeEntry {
 public:
  // Kind and class are separate here: an entry given the kind of a group still has no group
  // members, so a cast to the group type does not fit it.
  int32_t kind = 0;
  std::string name;
  Faults faults;

  int32_t Kind() override {
    faults.Check("Kind");
    return kind;
  }
  std::string Name() override {
    faults.Check("Name");
    return name;
  }
};

// A group node of the tree. Callers can reach its children by Count and Item or through NewEnum,
// and the two ways have separate faults, so a test can break one and leave the other working.
class TestGroup : public host::BillGroup {
 public:
  // Public so that a test can make the entry report a kind that differs from its class.
  int32_t kind = host::kGroup;
  std::string name, remark;
  // Given by the test, not summed from the children.
  double total = 0;
  // Made with the group, so it is not null unless a test resets it. Fees() hands out this same
  // object, so changes made through it remain.
  Ref<host::Fees> fees = MakeRef<host::Fees>();
  std::vector<Ref<host::TreeEntry>> children;
  Faults faults;

  int32_t Kind() override {
    faults.Check("Kind");
    return kind;
  }
  std::string Name() override {
    faults.Check("Name");
    return name;
  }
  int32_t Count() override {
    faults.Check("Count");
    // Null children are counted too, since this is just the vector's size.
    return static_cast<int32_t>(children.size());
  }
  Ref<host::TreeEntry> Item(int32_t index) override;
  Ref<host::Enumerator<host::TreeEntry>> NewEnum() override;
  std::string Remark() override {
    faults.Check("Remark");
    return remark;
  }
  double Total() override {
    faults.Check("Total");
    return total;
  }
  Ref<host::Fees> Fees() override {
    faults.Check("Fees");
    return fees;
  }
};

// A bill item with two separate collections: the tree entries below it, walked by NewEnum, and its
// fee lines, given by FeeLines.
class TestBill : public host::BillItem {
 public:
  int32_t kind = host::kBill;
  std::string key, code, name, unit;
  // Independent fields: with quantity 2 and unitPrice 5, amount stays 0 until it is set.
  double quantity = 0, unitPrice = 0, amount = 0;
  std::optional<int32_t> childCount;  // when absent: the number of children of kinds 2 and 3
  // Kept as the concrete list type, so a test can fill feeLines->items and set feeLines->faults
  // directly.
  Ref<VectorList<host::DetailLine>> feeLines = MakeRef<VectorList<host::DetailLine>>();
  std::vector<Ref<host::TreeEntry>> children;
  Faults faults;

  int32_t Kind() override {
    faults.Check("Kind");
    return kind;
  }
  std::string Name() override {
    faults.Check("Name");
    return name;
  }
  Ref<host::Enumerator<host::TreeEntry>> NewEnum() override;
  std::string Key() override {
    faults.Check("Key");
    return key;
  }
  std::string Code() override {
    faults.Check("Code");
    return code;
  }
  std::string Unit() override {
    faults.Check("Unit");
    return unit;
  }
  double Quantity() override {
    faults.Check("Quantity");
    return quantity;
  }
  double UnitPrice() override {
    faults.Check("UnitPrice");
    return unitPrice;
  }
  double Amount() override {
    faults.Check("Amount");
    return amount;
  }
  int32_t ChildCount() override;
  // A fault on "FeeLines" here stops the caller before it has the list; a fault in
  // feeLines->faults raises later, when the list is used.
  Ref<host::DetailList> FeeLines() override {
    faults.Check("FeeLines");
    return feeLines;
  }
};

// A quota with its cost fields, its fees and two lists, one of fee lines and one of resources. It
// keeps no child entries.
class TestQuota : public host::QuotaItem {
 public:
  int32_t kind = host::kQuota;
  // displayName is separate from name; setting one leaves the other empty.
  std::string code, name, displayName, unit, managementFeeBasis;
  // No cost is derived from another: unitPrice is not the sum of the labour, material and machine
  // costs unless the test makes it so.
  double quantity = 0, unitPrice = 0, amount = 0, labourCost = 0, materialCost = 0, machineCost = 0,
         managementFee = 0, profit = 0;
  Ref<host::Fees> fees = MakeRef<host::Fees>();
  Ref<VectorList<host::DetailLine>> feeLines = MakeRef<VectorList<host::DetailLine>>();
  // Starts empty, not null, so callers can walk a quota without resources.
  Ref<VectorList<host::ResourceItem>> resources = MakeRef<VectorList<host::ResourceItem>>();
  Faults faults;

  int32_t Kind() override {
    faults.Check("Kind");
    return kind;
  }
  std::string Name() override {
    faults.Check("Name");
    return name;
  }
  std::string Code() override {
    faults.Check("Code");
    return code;
  }
  std::string DisplayName() override {
    faults.Check("DisplayName");
    return displayName;
  }
  std::string Unit() override {
    faults.Check("Unit");
    return unit;
  }
  std::string ManagementFeeBasis() override {
    faults.Check("ManagementFeeBasis");
    return managementFeeBasis;
  }
  double Quantity() override {
    faults.Check("Quantity");
    return quantity;
  }
  double UnitPrice() override {
    faults.Check("UnitPrice");
    return unitPrice;
  }
  double Amount() override {
    faults.Check("Amount");
    return amount;
  }
  double LabourCost() override {
    faults.Check("LabourCost");
    return labourCost;
  }
  double MaterialCost() override {
    faults.Check("MaterialCost");
    return materialCost;
  }
  double MachineCost() override {
    faults.Check("MachineCost");
    return machineCost;
  }
  double ManagementFee() override {
    faults.Check("ManagementFee");
    return managementFee;
  }
  double Profit() override {
    faults.Check("Profit");
    return profit;
  }
  Ref<host::Fees> Fees() override {
    faults.Check("Fees");
    return fees;
  }
  Ref<host::DetailList> FeeLines() override {
    faults.Check("FeeLines");
    return feeLines;
  }
  Ref<host::List<host::ResourceItem>> Resources() override {
    faults.Check("Resources");
    return resources;
  }
};

// A material that stands in the bill tree itself, unlike TestResource, which belongs to a quota's
// resource list.
class TestMaterial : public host::MaterialEntry {
 public:
  int32_t kind = host::kMaterial;
  std::string code, name, unit;
  double quantity = 0, unitPrice = 0, amount = 0, materialCost = 0, rate = 0, profit = 0;
  Ref<host::Fees> fees = MakeRef<host::Fees>();
  int32_t recalculations = 0;  // calls of Recalculate
  Faults faults;

  int32_t Kind() override {
    faults.Check("Kind");
    return kind;
  }
  std::string Name() override {
    faults.Check("Name");
    return name;
  }
  std::string Code() override {
    faults.Check("Code");
    return code;
  }
  std::string Unit() override {
    faults.Check("Unit");
    return unit;
  }
  double Quantity() override {
    faults.Check("Quantity");
    return quantity;
  }
  double UnitPrice() override {
    faults.Check("UnitPrice");
    return unitPrice;
  }
  double Amount() override {
    faults.Check("Amount");
    return amount;
  }
  double MaterialCost() override {
    faults.Check("MaterialCost");
    return materialCost;
  }
  double Rate() override {
    faults.Check("Rate");
    return rate;
  }
  double Profit() override {
    faults.Check("Profit");
    return profit;
  }
  Ref<host::Fees> Fees() override {
    faults.Check("Fees");
    return fees;
  }
  // Ignores the project and leaves the amounts as they are; it just counts. The fault check comes
  // first, so a call that raises is not counted.
  void Recalculate(const Ref<host::ProjectDoc>&) override {
    faults.Check("Recalculate");
    ++recalculations;
  }
};

class TestProjectInfo : public host::ProjectInfo {
 public:
  // Keyed by the caption exactly as the caller asks for it; absent captions read as empty text.
  std::map<std::string, std::string> values;
  Faults faults;

  std::string GetValue(const std::string& caption) override;
};

// The top of the model: it leads to the root group and to the project information, and either can
// be made to fail by itself.
class TestProjectDoc : public host::ProjectDoc {
 public:
  // Null until a test sets it or Project fills it in, and RootGroup returns it as it is.
  Ref<TestGroup> root;
  // Made together with the document, because Project writes the values straight into it.
  Ref<TestProjectInfo> info = MakeRef<TestProjectInfo>();
  Faults faults;

  Ref<host::BillGroup> RootGroup() override {
    faults.Check("RootGroup");
    return root;
  }
  Ref<host::ProjectInfo> Info() override {
    faults.Check("Info");
    return info;
  }
};

// Builders for literal trees.
Ref<TestGroup> Group(std::string name, std::vector<Ref<host::TreeEntry>> children = {});
// The key comes first because lookups go by it; the builder does not check that keys are unique.
Ref<TestBill> Bill(std::string key, std::string code = {}, std::string name = {}, std::string unit = {},
                   std::vector<Ref<host::TreeEntry>> children = {});
// Leaves the unit, the display name and all numbers at their defaults, to be set on the returned
// object.
Ref<TestQuota> Quota(std::string code = {}, std::string name = {});
Ref<TestMaterial> Material(std::string code = {}, std::string name = {});
// Takes any number as kind, which lets a test put an entry of an unknown kind into a tree.
Ref<TestEntry> Entry(int32_t kind, std::string name = {});
// Takes over the root given; the same tree can still be changed through another reference to it.
Ref<TestProjectDoc> Project(Ref<TestGroup> root, std::map<std::string, std::string> info = {});

}  // namespace vexil::test_host
