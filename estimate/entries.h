// The host model as read from an estimate file: plain values behind the host interfaces.
//
// The reader fills the public data members once; afterwards the objects only answer. Lists and
// fee tables are created by the reader and handed out as the same object on every call, so a
// key added by reading an absent fee code stays in that table. Equal fee lines may be one shared
// object (nothing can change them). Index errors raise 9 (subscript out of range).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/project_model.h"

namespace vexil::estimate {

using automation::Ref;

// A 1-based list over a vector the list owns.
template <class T>
class VectorList final : public host::List<T> {
 public:
  int32_t Count() override { return static_cast<int32_t>(items.size()); }
  Ref<T> Item(int32_t index) override {
    // Checked before the shift to a 0-based position: with 3 items, index 3 reads items[2], while
    // 0 and 4 raise.
    if (index < 1 || index > Count()) automation::errors::Raise(automation::errors::kSubscriptOutOfRange);
    return items[static_cast<size_t>(index - 1)];
  }
  Ref<host::Enumerator<T>> NewEnum() override;

  // Public so that the code building the model can append to it directly; Count, Item and NewEnum
  // read it afresh on each call.
  std::vector<Ref<T>> items;
};

// Walks a vector owned by `owner`, which it keeps alive.
template <class T>
class VectorEnumerator final : public host::Enumerator<T> {
 public:
  // `items` must be a member of `owner`: only a reference to the vector is kept, and the Ref to
  // the owner is what stops it from dangling.
  VectorEnumerator(Ref<automation::Object> owner, const std::vector<Ref<T>>& items)
      : owner_(std::move(owner)), items_(items) {}
  // An empty Ref marks the end, and further calls keep returning it. With two items the calls give
  // the first, the second, then empty. An empty Ref stored in the vector could not be told from
  // the end, so lists must not contain one.
  Ref<T> Next() override { return next_ < items_.size() ? items_[next_++] : Ref<T>(); }

 private:
  Ref<automation::Object> owner_;
  const std::vector<Ref<T>>& items_;
  size_t next_ = 0;
};

// Defined here and not in the class because it needs VectorEnumerator to be complete.
template <class T>
Ref<host::Enumerator<T>> VectorList<T>::NewEnum() {
  // The enumerator holds a Ref to this list, so a caller may drop its own Ref to the list and go
  // on walking.
  return Ref<host::Enumerator<T>>(new VectorEnumerator<T>(Ref<automation::Object>(this), items));
}

// Captions are matched exactly, including case and spaces; an unknown one gives an empty string,
// the same answer as a caption stored with an empty value.
class Info final : public host::ProjectInfo {
 public:
  std::string ClassName() const override { return "ProjectInfo"; }
  std::string GetValue(const std::string& caption) override;

  std::unordered_map<std::string, std::string> values;
};

// Since one object may stand in several lists, changing a field after reading would show in each
// of them.
class FeeLine final : public host::DetailLine {
 public:
  std::string ClassName() const override { return "DetailLine"; }
  std::string FeeCode() override { return fee_code; }
  std::string FeeName() override { return fee_name; }
  std::string FeeBasis() override { return fee_basis; }
  double Rate() override { return rate; }

  std::string fee_code, fee_name, fee_basis;
  double rate = 0;
};

// Kept in a quota's `resources`, not among tree children. `sum` is stored as given and not worked
// out from price, amount or rate, so whoever fills the object must set it too.
class Resource final : public host::ResourceItem {
 public:
  std::string ClassName() const override { return "ResourceItem"; }
  int32_t Kind() override { return kind; }
  std::string Name() override { return name; }
  std::string Unit() override { return unit; }
  double Price() override { return price; }
  double Amount() override { return amount; }
  double Rate() override { return rate; }
  double Sum() override { return sum; }

  int32_t kind = 0;
  std::string name, unit;
  double price = 0, amount = 0, rate = 0, sum = 0;
};

// `children` holds entries through their common interface, so kinds can be mixed and callers tell
// them apart by Kind(). `total` is a stored value: adding or removing children does not change it.
class Group final : public host::BillGroup {
 public:
  std::string ClassName() const override { return "BillGroup"; }
  int32_t Kind() override { return host::kGroup; }
  std::string Name() override { return name; }
  int32_t Count() override { return static_cast<int32_t>(children.size()); }
  Ref<host::TreeEntry> Item(int32_t index) override;
  Ref<host::Enumerator<host::TreeEntry>> NewEnum() override;
  std::string Remark() override { return remark; }
  double Total() override { return total; }
  Ref<host::Fees> Fees() override { return fees; }

  std::string name, remark;
  double total = 0;
  // Created along with the group, so Fees() has a table to return even when no fee was read.
  Ref<host::Fees> fees{new host::Fees};
  std::vector<Ref<host::TreeEntry>> children;
};

class Bill final : public host::BillItem {
 public:
  std::string ClassName() const override { return "BillItem"; }
  int32_t Kind() override { return host::kBill; }
  std::string Name() override { return name; }
  Ref<host::Enumerator<host::TreeEntry>> NewEnum() override;
  std::string Key() override { return key; }
  std::string Code() override { return code; }
  std::string Unit() override { return unit; }
  double Quantity() override { return quantity; }
  double UnitPrice() override { return unit_price; }
  double Amount() override { return amount; }
  // Answers the stored number, which can differ from what NewEnum() walks: with children of kinds
  // 2, 3 and some other kind, the usual count is 2 while the enumerator yields three entries.
  int32_t ChildCount() override { return child_count; }
  Ref<host::DetailList> FeeLines() override { return fee_lines; }

  std::string key, code, name, unit;
  double quantity = 0, unit_price = 0, amount = 0;
  int32_t child_count = 0;  // the children of kinds 2 and 3 unless the file says otherwise
  // Held by its concrete type so that filling code can reach `items`; FeeLines() hands out the
  // same object as the read-only interface.
  Ref<VectorList<host::DetailLine>> fee_lines{new VectorList<host::DetailLine>};
  std::vector<Ref<host::TreeEntry>> children;
};

// Has no tree children of its own: what it consists of is reached through Resources(), and its fee
// lines through FeeLines(). The cost parts, the amount and the unit price are independent stored
// values, and nothing here checks that they add up.
class Quota final : public host::QuotaItem {
 public:
  std::string ClassName() const override { return "QuotaItem"; }
  int32_t Kind() override { return host::kQuota; }
  std::string Name() override { return name; }
  std::string Code() override { return code; }
  std::string DisplayName() override { return display_name; }
  std::string Unit() override { return unit; }
  std::string ManagementFeeBasis() override { return management_fee_basis; }
  double Quantity() override { return quantity; }
  double UnitPrice() override { return unit_price; }
  double Amount() override { return amount; }
  double LabourCost() override { return labour_cost; }
  double MaterialCost() override { return material_cost; }
  double MachineCost() override { return machine_cost; }
  double ManagementFee() override { return management_fee; }
  double Profit() override { return profit; }
  Ref<host::Fees> Fees() override { return fees; }
  Ref<host::DetailList> FeeLines() override { return fee_lines; }
  Ref<host::List<host::ResourceItem>> Resources() override { return resources; }

  std::string code, name, display_name, unit, management_fee_basis;
  double quantity = 0, unit_price = 0, amount = 0, labour_cost = 0, material_cost = 0, machine_cost = 0,
         management_fee = 0, profit = 0;
  Ref<host::Fees> fees{new host::Fees};
  Ref<VectorList<host::DetailLine>> fee_lines{new VectorList<host::DetailLine>};
  Ref<VectorList<host::ResourceItem>> resources{new VectorList<host::ResourceItem>};
};

class Material final : public host::MaterialEntry {
 public:
  std::string ClassName() const override { return "MaterialEntry"; }
  int32_t Kind() override { return host::kMaterial; }
  std::string Name() override { return name; }
  std::string Code() override { return code; }
  std::string Unit() override { return unit; }
  double Quantity() override { return quantity; }
  double UnitPrice() override { return unit_price; }
  double Amount() override { return amount; }
  double MaterialCost() override { return material_cost; }
  double Rate() override { return rate; }
  double Profit() override { return profit; }
  Ref<host::Fees> Fees() override { return fees; }
  // The values read from the file are current already: only counts the request.
  void Recalculate(const Ref<host::ProjectDoc>&) override { ++recalculate_calls_; }
  // Not part of the host interface, so it can be read only through a Material, not through a
  // host::MaterialEntry.
  int RecalculateCalls() const { return recalculate_calls_; }

  std::string code, name, unit;
  double quantity = 0, unit_price = 0, amount = 0, material_cost = 0, rate = 0, profit = 0;
  Ref<host::Fees> fees{new host::Fees};

 private:
  int recalculate_calls_ = 0;
};

// An entry of a kind this model does not describe: only its kind and name.
class OtherEntry final : public host::TreeEntry {
 public:
  std::string ClassName() const override { return "TreeEntry"; }
  // Returns a stored number, unlike the classes above with a fixed kind, so it must be set for
  // each entry; until then it is 0.
  int32_t Kind() override { return kind; }
  std::string Name() override { return name; }

  int32_t kind = 0;
  std::string name;
};

class Document final : public host::ProjectDoc {
 public:
  std::string ClassName() const override { return "ProjectDoc"; }
  Ref<host::BillGroup> RootGroup() override { return root; }
  Ref<host::ProjectInfo> Info() override { return info; }

  // Exists from the start, so a document into which nothing was read still has a root: an empty
  // group whose Count() is 0 and whose Item() raises for any index.
  Ref<Group> root{new Group};
  // The type needs its namespace here because inside this class the plain name Info means the
  // method above.
  Ref<estimate::Info> info{new estimate::Info};
};

}  // namespace vexil::estimate
