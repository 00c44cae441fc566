// The host model over an estimate's records (records.h): the objects behind the host interfaces.
//
// An object is made for a record when it is asked for, and is the same object for as long as any
// reference to it lives (the record keeps a pointer to it, which the object clears as it goes), so
// that asking twice gives the same object, as a model made of objects would. Each object keeps
// the store, and with it every record, alive. Lists and fee tables are handed out as the same
// object on every call to the same object; a key added to a fee table by reading an absent code
// stays in that table for as long as the model lives (a reference Item returned lasts while the
// table's object does, which its entry's object keeps). Equal fee lines, and lists of equal fee
// lines, may be one shared object (nothing can change them). Index errors raise 9 (subscript out
// of range).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "estimate/records.h"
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

// The object made of a record's fee table. What it holds when it goes, if a read added a code
// (or anything else changed it), the store keeps for the next object made of the table.
class TableFees final : public host::Fees {
 public:
  TableFees(Ref<Store> store, const FeeTable& table);
  ~TableFees() override;

 private:
  Ref<Store> store_;
  const FeeTable& table_;
};

// The object of a record's fee table, the one that lives or a new one.
Ref<host::Fees> FeesOf(const Ref<Store>& store, const FeeTable& table);

// The object of an entry's record, the one that lives or a new one.
Ref<host::TreeEntry> EntryOf(const Ref<Store>& store, const EntryHeader& header);

// What every object made of a record holds: the store, and the record.
template <class Interface, class Record>
class RecordObject : public Interface {
 public:
  RecordObject(Ref<Store> store, const Record& record) : store_(std::move(store)), record_(record) {}

 protected:
  Ref<Store> store_;
  const Record& record_;
};

template <class Interface, class Record>
class EntryObject : public RecordObject<Interface, Record> {
 public:
  using RecordObject<Interface, Record>::RecordObject;
  ~EntryObject() override { this->record_.header.live = nullptr; }
  int32_t Kind() override { return this->record_.header.kind; }
  std::string Name() override { return this->record_.name.String(); }
};

class Resource final : public RecordObject<host::ResourceItem, ResourceRecord> {
 public:
  using RecordObject::RecordObject;
  ~Resource() override { record_.live = nullptr; }
  std::string ClassName() const override { return "ResourceItem"; }
  int32_t Kind() override { return record_.kind; }
  std::string Name() override { return record_.name.String(); }
  std::string Unit() override { return record_.unit.String(); }
  double Price() override { return record_.price; }
  double Amount() override { return record_.amount; }
  double Rate() override { return record_.rate; }
  double Sum() override { return record_.sum; }
};

// A quota item's resource lines.
class ResourceList final : public host::List<host::ResourceItem> {
 public:
  ResourceList(Ref<Store> store, Span<ResourceRecord> records)
      : store_(std::move(store)), records_(records) {}
  int32_t Count() override { return static_cast<int32_t>(records_.size); }
  Ref<host::ResourceItem> Item(int32_t index) override;
  Ref<host::Enumerator<host::ResourceItem>> NewEnum() override;

 private:
  Ref<Store> store_;
  Span<ResourceRecord> records_;
};

class Group final : public EntryObject<host::BillGroup, GroupRecord> {
 public:
  using EntryObject::EntryObject;
  std::string ClassName() const override { return "BillGroup"; }
  int32_t Count() override { return static_cast<int32_t>(record_.children.size); }
  Ref<host::TreeEntry> Item(int32_t index) override;
  Ref<host::Enumerator<host::TreeEntry>> NewEnum() override;
  std::string Remark() override { return record_.remark.String(); }
  double Total() override { return record_.total; }
  Ref<host::Fees> Fees() override;

 private:
  Ref<host::Fees> fees_;
};

class Bill final : public EntryObject<host::BillItem, BillRecord> {
 public:
  using EntryObject::EntryObject;
  std::string ClassName() const override { return "BillItem"; }
  Ref<host::Enumerator<host::TreeEntry>> NewEnum() override;
  std::string Key() override { return record_.key.String(); }
  std::string Code() override { return record_.code.String(); }
  std::string Unit() override { return record_.unit.String(); }
  double Quantity() override { return record_.quantity; }
  double UnitPrice() override { return record_.unitPrice; }
  double Amount() override { return record_.amount; }
  int32_t ChildCount() override { return record_.childCount; }
  Ref<host::DetailList> FeeLines() override;
};

class Quota final : public EntryObject<host::QuotaItem, QuotaRecord> {
 public:
  using EntryObject::EntryObject;
  std::string ClassName() const override { return "QuotaItem"; }
  std::string Code() override { return record_.code.String(); }
  std::string DisplayName() override { return record_.displayName.String(); }
  std::string Unit() override { return record_.unit.String(); }
  std::string ManagementFeeBasis() override { return record_.managementFeeBasis.String(); }
  double Quantity() override { return record_.quantity; }
  double UnitPrice() override { return record_.unitPrice; }
  double Amount() override { return record_.amount; }
  double LabourCost() override { return record_.labourCost; }
  double MaterialCost() override { return record_.materialCost; }
  double MachineCost() override { return record_.machineCost; }
  double ManagementFee() override { return record_.managementFee; }
  double Profit() override { return record_.profit; }
  Ref<host::Fees> Fees() override;
  Ref<host::DetailList> FeeLines() override;
  Ref<host::List<host::ResourceItem>> Resources() override;

 private:
  Ref<host::Fees> fees_;
  Ref<host::List<host::ResourceItem>> resources_;
};

class Material final : public EntryObject<host::MaterialEntry, MaterialRecord> {
 public:
  using EntryObject::EntryObject;
  std::string ClassName() const override { return "MaterialEntry"; }
  std::string Code() override { return record_.code.String(); }
  std::string Unit() override { return record_.unit.String(); }
  double Quantity() override { return record_.quantity; }
  double UnitPrice() override { return record_.unitPrice; }
  double Amount() override { return record_.amount; }
  double MaterialCost() override { return record_.materialCost; }
  double Rate() override { return record_.rate; }
  double Profit() override { return record_.profit; }
  Ref<host::Fees> Fees() override;
  // The values read from the file are current already: only counts the request.
  void Recalculate(const Ref<host::ProjectDoc>&) override { ++record_.recalculateCalls; }
  int RecalculateCalls() const { return record_.recalculateCalls; }

 private:
  Ref<host::Fees> fees_;
};

// An entry of a kind this model does not describe: only its kind and name.
class OtherEntry final : public EntryObject<host::TreeEntry, OtherRecord> {
 public:
  using EntryObject::EntryObject;
  std::string ClassName() const override { return "TreeEntry"; }
};

class Document final : public host::ProjectDoc {
 public:
  Document(Ref<Store> store, const GroupRecord& root);
  std::string ClassName() const override { return "ProjectDoc"; }
  Ref<host::BillGroup> RootGroup() override { return root; }
  Ref<host::ProjectInfo> Info() override { return info; }

  Ref<Store> store;
  Ref<Group> root;
  // The type needs its namespace here because inside this class the plain name Info means the
  // method above.
  Ref<estimate::Info> info{new estimate::Info};
};

}  // namespace vexil::estimate
