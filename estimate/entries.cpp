/*
 * Turns an estimate's records into host objects on demand and hands out the same object while one
 * is alive. EntryOf, ResourceOf and FeesOf first look at the record's live pointer and construct
 * an object only when it is null; the destructors clear that pointer. It holds no reference, so an
 * object lasts only while callers, or another object's cached member, refer to it. Fee tables
 * alone carry state past their object's end, through the store's changedFees, keyed by the table's
 * address.
 */
#include "estimate/entries.h"

#include <algorithm>

namespace vexil::estimate {

namespace {

// The entries a fee table holds as read.
std::vector<host::Fees::Entry> EntriesOf(const FeeTable& table) {
  std::vector<host::Fees::Entry> entries;
  entries.reserve(table.values.size);
  for (const FeeValue& value : table.values) {
    switch (value.ValueType()) {
      case FeeValue::Type::kEmpty: entries.emplace_back(value.Code().String(), automation::Variant()); break;
      case FeeValue::Type::kNumber:
        entries.emplace_back(value.Code().String(), automation::Variant(value.Number()));
        break;
      case FeeValue::Type::kText:
        entries.emplace_back(value.Code().String(), automation::Variant(value.Text().View()));
        break;
    }
  }
  return entries;
}

// Compares by position, so the same codes in another order count as changed. The type is tested
// before the value, which keeps a held text "5" from passing for the number 5.
bool HoldsAsRead(const std::vector<host::Fees::Entry>& entries, const FeeTable& table) {
  if (entries.size() != table.values.size) return false;
  for (size_t i = 0; i < entries.size(); ++i) {
    const FeeValue& value = table.values[i];
    const auto& [code, held] = entries[i];
    if (code != value.Code().View()) return false;
    switch (value.ValueType()) {
      case FeeValue::Type::kEmpty:
        if (!held.IsEmpty()) return false;
        break;
      case FeeValue::Type::kNumber:
        if (held.Type() != automation::VariantType::Double || held.ToDouble() != value.Number()) return false;
        break;
      case FeeValue::Type::kText:
        if (held.Type() != automation::VariantType::String || held.ToString() != value.Text().View())
          return false;
        break;
    }
  }
  return true;
}

// A child array holds pointers where a resource array holds the records themselves; this adapter
// gives both the call shape RecordEnumerator expects.
Ref<host::TreeEntry> ChildOf(const Ref<Store>& store, const EntryHeader* header) {
  return EntryOf(store, *header);
}

Ref<host::ResourceItem> ResourceOf(const Ref<Store>& store, const ResourceRecord& record) {
  if (record.live) return Ref<host::ResourceItem>(record.live);
  auto* made = new Resource(store, record);
  record.live = made;
  return Ref<host::ResourceItem>(made);
}

// Walks the objects of records in an array (made by kOf), keeping `owner` (which keeps the
// array) alive.
template <class Item, class Element, auto kOf>
class RecordEnumerator final : public host::Enumerator<Item> {
 public:
  RecordEnumerator(Ref<automation::Object> owner, Ref<Store> store, Span<Element> elements)
      : owner_(std::move(owner)), store_(std::move(store)), elements_(elements) {}
  // At the end next_ stays put, so further calls keep returning an empty reference.
  Ref<Item> Next() override { return next_ < elements_.size ? kOf(store_, elements_[next_++]) : Ref<Item>(); }

 private:
  Ref<automation::Object> owner_;
  Ref<Store> store_;
  Span<Element> elements_;
  size_t next_ = 0;
};

using ChildEnumerator = RecordEnumerator<host::TreeEntry, const EntryHeader*, ChildOf>;
using ResourceEnumerator = RecordEnumerator<host::ResourceItem, ResourceRecord, ResourceOf>;

template <class Made, class Record>
Ref<host::TreeEntry> Make(const Ref<Store>& store, const EntryHeader& header) {
  // The header is the record's first member.
  auto* made = new Made(store, *reinterpret_cast<const Record*>(&header));
  header.live = made;
  return Ref<host::TreeEntry>(made);
}

// A null pointer in the record means the shared noFeeLines list is returned in its place.
Ref<host::DetailList> FeeLinesOf(const Store& store, host::DetailList* lines) {
  return lines ? Ref<host::DetailList>(lines) : store.noFeeLines;
}

Ref<host::Enumerator<host::TreeEntry>> ChildrenOf(automation::Object* owner, const Ref<Store>& store,
                                                  Span<const EntryHeader*> children) {
  return Ref<host::Enumerator<host::TreeEntry>>(
      new ChildEnumerator(Ref<automation::Object>(owner), store, children));
}

}  // namespace

std::string Info::GetValue(const std::string& caption) {
  auto it = values.find(caption);
  return it == values.end() ? std::string() : it->second;
}

TableFees::TableFees(Ref<Store> store, const FeeTable& table) : store_(std::move(store)), table_(table) {
  // Uses the member store_, since the parameter has been moved from by now.
  const auto changed = store_->changedFees.find(&table);
  Assign(changed != store_->changedFees.end() ? changed->second : EntriesOf(table));
}

TableFees::~TableFees() {
  table_.live = nullptr;
  // Members are still intact in the destructor body, so the entries can be copied out here. If a
  // table read with 2 codes now holds 3, the sizes differ and all 3 are saved for the next
  // TableFees to start from.
  if (!HoldsAsRead(Entries(), table_)) store_->changedFees[&table_] = Entries();
}

Ref<host::Fees> FeesOf(const Ref<Store>& store, const FeeTable& table) {
  if (table.live) return Ref<host::Fees>(table.live);
  auto* made = new TableFees(store, table);
  table.live = made;
  return Ref<host::Fees>(made);
}

Ref<host::TreeEntry> EntryOf(const Ref<Store>& store, const EntryHeader& header) {
  if (header.live) return Ref<host::TreeEntry>(header.live);
  switch (header.kind) {
    case host::kGroup: return Make<Group, GroupRecord>(store, header);
    case host::kBill: return Make<Bill, BillRecord>(store, header);
    case host::kQuota: return Make<Quota, QuotaRecord>(store, header);
    case host::kMaterial: return Make<Material, MaterialRecord>(store, header);
    default: return Make<OtherEntry, OtherRecord>(store, header);
  }
}

Ref<host::ResourceItem> ResourceList::Item(int32_t index) {
  // Indexes are 1-based: with 3 records, 1 to 3 pass and 3 reads records_[2], while 0 and 4 raise.
  // The check must precede the cast, which would turn a negative index into a huge one.
  if (index < 1 || index > Count()) automation::errors::Raise(automation::errors::kSubscriptOutOfRange);
  return ResourceOf(store_, records_[static_cast<size_t>(index - 1)]);
}

Ref<host::Enumerator<host::ResourceItem>> ResourceList::NewEnum() {
  return Ref<host::Enumerator<host::ResourceItem>>(
      new ResourceEnumerator(Ref<automation::Object>(this), store_, records_));
}

Ref<host::TreeEntry> Group::Item(int32_t index) {
  if (index < 1 || index > Count()) automation::errors::Raise(automation::errors::kSubscriptOutOfRange);
  return EntryOf(store_, *record_.children[static_cast<size_t>(index - 1)]);
}

Ref<host::Enumerator<host::TreeEntry>> Group::NewEnum() { return ChildrenOf(this, store_, record_.children); }

Ref<host::Fees> Group::Fees() {
  // Keeping the reference makes the table's object last as long as the group, even when callers
  // drop theirs. TableFees refers to the store and not back to the group, so no cycle forms.
  // record_.fees must not be null here.
  if (!fees_) fees_ = FeesOf(store_, *record_.fees);
  return fees_;
}

Ref<host::Enumerator<host::TreeEntry>> Bill::NewEnum() { return ChildrenOf(this, store_, record_.children); }

Ref<host::DetailList> Bill::FeeLines() { return FeeLinesOf(*store_, record_.feeLines); }

Ref<host::Fees> Quota::Fees() {
  if (!fees_) fees_ = FeesOf(store_, *record_.fees);
  return fees_;
}

Ref<host::DetailList> Quota::FeeLines() { return FeeLinesOf(*store_, record_.feeLines); }

Ref<host::List<host::ResourceItem>> Quota::Resources() {
  // The list is made once per Quota, but the Resource objects it returns are not cached and go
  // when their last reference does.
  if (!resources_)
    resources_ = Ref<host::List<host::ResourceItem>>(new ResourceList(store_, record_.resources));
  return resources_;
}

Ref<host::Fees> Material::Fees() {
  if (!fees_) fees_ = FeesOf(store_, *record_.fees);
  return fees_;
}

// The member store must be initialised before root, which reads it. The downcast needs a root
// header of kind kGroup, because EntryOf chooses the class by kind.
Document::Document(Ref<Store> store_, const GroupRecord& rootRecord)
    : store(std::move(store_)), root(static_cast<Group*>(EntryOf(store, rootRecord.header).get())) {}

}  // namespace vexil::estimate
