/*
 * Presents the host's COM objects as the host interfaces the reports read. An adapter holds its
 * object through a HostMemberReader and fetches members by name when they are asked for; only an
 * entry's kind and its fee table are kept. WrapTreeEntry chooses the adapter from the entry's
 * Kind, and groups and bills pass it to their enumerators, so the tree is wrapped as it is walked.
 * Errors from a read pass through to the caller, except that a failed Kind in WrapTreeEntry is
 * stored in the entry.
 */
#include "windows/host/host_adapters.h"

#include <optional>

#include "windows/host/host_enumeration.h"
#include "windows/host/host_fees.h"

namespace vexil::host_adapters {

namespace {

using automation::AutomationError;

// The host object behind an adapter, and what crosses back to COM for it.
class HostObject : public com::ForeignObject {
 public:
  // Hands out the host's own interface rather than one of the adapter, so the host can get back
  // the object it supplied.
  IUnknown* ForeignInterface() const override { return reader_.object()->Interface(); }

 protected:
  explicit HostObject(Ref<ForeignDispatch> object) : reader_(std::move(object)) {}
  std::string HostClassName() const { return reader_.object()->ClassName(); }

  HostMemberReader reader_;
};

// A fee table read once and kept until Forget().
class CachedFees {
 public:
  // Callers share one table between calls to Forget(). If the read throws or gives nullptr,
  // nothing is kept and the next call reads again.
  Ref<host::Fees> Get(const HostMemberReader& reader) {
    if (!fees_) fees_ = FeesFromDictionary(reader.Object("Fees"));
    return fees_;
  }
  // Drops only this reference: a caller still holding the old table keeps the old values.
  void Forget() { fees_.reset(); }

 private:
  Ref<host::Fees> fees_;
};

// The part common to all tree entries. The kind is given when WrapTreeEntry has already read it;
// with nullopt, the first Kind() reads and keeps it, and a read that throws is tried again at the
// next call.
template <class Interface>
class EntryAdapter : public Interface, public HostObject {
 public:
  EntryAdapter(Ref<ForeignDispatch> object, std::optional<int32_t> kind)
      : HostObject(std::move(object)), kind_(kind) {}

  std::string ClassName() const override { return HostClassName(); }
  int32_t Kind() override {
    if (!kind_) kind_ = reader_.Long("Kind");
    return *kind_;
  }
  std::string Name() override { return reader_.Text("Name"); }

 private:
  std::optional<int32_t> kind_;
};

// A child whose Kind could not be read: its Kind() raises that same error.
class UnreadableEntry final : public EntryAdapter<host::TreeEntry> {
 public:
  UnreadableEntry(Ref<ForeignDispatch> object, AutomationError error)
      : EntryAdapter(std::move(object), std::nullopt), error_(std::move(error)) {}
  // Throws a copy of the stored error without asking the host again. Name() and ClassName() still
  // go to the host.
  int32_t Kind() override { throw error_; }

 private:
  AutomationError error_;
};

// Keeps no values: two calls of Rate() are two reads and may differ if the host changed the line
// in between.
class DetailLineAdapter final : public host::DetailLine, public HostObject {
 public:
  explicit DetailLineAdapter(Ref<ForeignDispatch> object) : HostObject(std::move(object)) {}
  std::string ClassName() const override { return HostClassName(); }
  std::string FeeCode() override { return reader_.Text("FeeCode"); }
  std::string FeeName() override { return reader_.Text("FeeName"); }
  std::string FeeBasis() override { return reader_.Text("FeeBasis"); }
  double Rate() override { return reader_.Number("Rate"); }
};

// Not a tree entry, so its Kind() is read from the host at each call instead of being kept as in
// EntryAdapter.
class ResourceItemAdapter final : public host::ResourceItem, public HostObject {
 public:
  explicit ResourceItemAdapter(Ref<ForeignDispatch> object) : HostObject(std::move(object)) {}
  std::string ClassName() const override { return HostClassName(); }
  int32_t Kind() override { return reader_.Long("Kind"); }
  std::string Name() override { return reader_.Text("Name"); }
  std::string Unit() override { return reader_.Text("Unit"); }
  double Price() override { return reader_.Number("Price"); }
  double Amount() override { return reader_.Number("Amount"); }
  double Rate() override { return reader_.Number("Rate"); }
  double Sum() override { return reader_.Number("Sum"); }
};

Ref<host::DetailLine> WrapDetailLine(const Ref<ForeignDispatch>& line) {
  return automation::MakeRef<DetailLineAdapter>(line);
}
Ref<host::ResourceItem> WrapResourceItem(const Ref<ForeignDispatch>& resource) {
  return automation::MakeRef<ResourceItemAdapter>(resource);
}

// A missing list stays nullptr, so a caller can tell it from an empty one and must check before
// using it.
Ref<host::DetailList> DetailListOf(const Ref<ForeignDispatch>& list) {
  if (!list) return nullptr;
  return automation::MakeRef<HostList<host::DetailLine>>(list, &WrapDetailLine);
}

class BillGroupAdapter final : public EntryAdapter<host::BillGroup> {
 public:
  using EntryAdapter::EntryAdapter;
  int32_t Count() override { return reader_.Long("Count"); }
  // The index goes to the host unchanged, with no range check here. An answer of no object becomes
  // the object-not-set error, so callers never receive nullptr.
  Ref<host::TreeEntry> Item(int32_t index) override {
    Ref<ForeignDispatch> child = reader_.Object("Item", {Variant(index)});
    if (!child) automation::errors::Raise(automation::errors::kObjectNotSet);
    return WrapTreeEntry(child);
  }
  Ref<host::Enumerator<host::TreeEntry>> NewEnum() override {
    // Enumerates the host's group itself, not Count and Item, and each call starts a new
    // enumerator.
    return automation::MakeRef<HostEnumerator<host::TreeEntry>>(reader_.object(), &WrapTreeEntry);
  }
  std::string Remark() override { return reader_.Text("Remark"); }
  double Total() override { return reader_.Number("Total"); }
  Ref<host::Fees> Fees() override { return fees_.Get(reader_); }

 private:
  // Nothing in this class calls Forget(), so the table first read serves for the adapter's whole
  // life; a new adapter of the same group reads its own.
  CachedFees fees_;
};

class BillItemAdapter final : public EntryAdapter<host::BillItem> {
 public:
  using EntryAdapter::EntryAdapter;
  Ref<host::Enumerator<host::TreeEntry>> NewEnum() override {
    return automation::MakeRef<HostEnumerator<host::TreeEntry>>(reader_.object(), &WrapTreeEntry);
  }
  std::string Key() override { return reader_.Text("Key"); }
  std::string Code() override { return reader_.Text("Code"); }
  std::string Unit() override { return reader_.Text("Unit"); }
  double Quantity() override { return reader_.Number("Quantity"); }
  double UnitPrice() override { return reader_.Number("UnitPrice"); }
  double Amount() override { return reader_.Number("Amount"); }
  int32_t ChildCount() override { return reader_.Long("ChildCount"); }
  // Fetched at each call, so two calls give two separate list adapters; a caller that loops should
  // hold on to one.
  Ref<host::DetailList> FeeLines() override { return DetailListOf(reader_.Object("FeeLines")); }
};

// Mixes both ways of reading: Fees() is kept after the first call, while the costs, FeeLines() and
// Resources() go to the host each time.
class QuotaItemAdapter final : public EntryAdapter<host::QuotaItem> {
 public:
  using EntryAdapter::EntryAdapter;
  std::string Code() override { return reader_.Text("Code"); }
  std::string DisplayName() override { return reader_.Text("DisplayName"); }
  std::string Unit() override { return reader_.Text("Unit"); }
  std::string ManagementFeeBasis() override { return reader_.Text("ManagementFeeBasis"); }
  double Quantity() override { return reader_.Number("Quantity"); }
  double UnitPrice() override { return reader_.Number("UnitPrice"); }
  double Amount() override { return reader_.Number("Amount"); }
  double LabourCost() override { return reader_.Number("LabourCost"); }
  double MaterialCost() override { return reader_.Number("MaterialCost"); }
  double MachineCost() override { return reader_.Number("MachineCost"); }
  double ManagementFee() override { return reader_.Number("ManagementFee"); }
  double Profit() override { return reader_.Number("Profit"); }
  Ref<host::Fees> Fees() override { return fees_.Get(reader_); }
  Ref<host::DetailList> FeeLines() override { return DetailListOf(reader_.Object("FeeLines")); }
  // Returns nullptr when the host has no list, as DetailListOf does.
  Ref<host::List<host::ResourceItem>> Resources() override {
    Ref<ForeignDispatch> list = reader_.Object("Resources");
    if (!list) return nullptr;
    return automation::MakeRef<HostList<host::ResourceItem>>(list, &WrapResourceItem);
  }

 private:
  CachedFees fees_;
};

// The one adapter here whose method changes the host's object, and so the one that has to drop its
// fee table.
class MaterialEntryAdapter final : public EntryAdapter<host::MaterialEntry> {
 public:
  using EntryAdapter::EntryAdapter;
  std::string Code() override { return reader_.Text("Code"); }
  std::string Unit() override { return reader_.Text("Unit"); }
  double Quantity() override { return reader_.Number("Quantity"); }
  double UnitPrice() override { return reader_.Number("UnitPrice"); }
  double Amount() override { return reader_.Number("Amount"); }
  double MaterialCost() override { return reader_.Number("MaterialCost"); }
  double Rate() override { return reader_.Number("Rate"); }
  double Profit() override { return reader_.Number("Profit"); }
  Ref<host::Fees> Fees() override { return fees_.Get(reader_); }
  void Recalculate(const Ref<host::ProjectDoc>& doc) override {
    // Done before the host's call, so that the table is read again even if Recalculate throws
    // partway.
    fees_.Forget();  // the entry's values change: read the table afresh
    // Called for its effect; the returned value is ignored.
    reader_.Value("Recalculate", {Variant(doc)});
  }

 private:
  CachedFees fees_;
};

class ProjectInfoAdapter final : public host::ProjectInfo, public HostObject {
 public:
  explicit ProjectInfoAdapter(Ref<ForeignDispatch> object) : HostObject(std::move(object)) {}
  std::string ClassName() const override { return HostClassName(); }
  std::string GetValue(const std::string& caption) override {
    // A value of another type is turned into text here, so callers always get a string.
    return reader_.Value("GetValue", {Variant(caption)}).ToString();
  }
};

class ProjectDocAdapter final : public host::ProjectDoc, public HostObject {
 public:
  explicit ProjectDocAdapter(Ref<ForeignDispatch> object) : HostObject(std::move(object)) {}
  std::string ClassName() const override { return HostClassName(); }
  // Each call makes a new adapter with an empty fee cache, so hold on to the result to benefit
  // from the cache. Unlike BillGroupAdapter::Item, a missing object gives nullptr, not an error.
  Ref<host::BillGroup> RootGroup() override {
    Ref<ForeignDispatch> root = reader_.Object("RootGroup");
    if (!root) return nullptr;
    // Taken as a group because of the member it came from; its kind is read only if Kind() is
    // called.
    return automation::MakeRef<BillGroupAdapter>(root, std::nullopt);
  }
  Ref<host::ProjectInfo> Info() override {
    Ref<ForeignDispatch> info = reader_.Object("Info");
    if (!info) return nullptr;
    return automation::MakeRef<ProjectInfoAdapter>(info);
  }
};

}  // namespace

Ref<host::ProjectDoc> WrapProjectDoc(const Ref<ForeignDispatch>& doc) {
  return automation::MakeRef<ProjectDocAdapter>(doc);
}

// The kind read here is passed on, so Kind() does not ask the host a second time. It also fixes
// the class: an entry made here with kGroup is a host::BillGroup, one with kBill a host::BillItem,
// and so on. A new kind with members of its own needs an adapter and a case below.
Ref<host::TreeEntry> WrapTreeEntry(const Ref<ForeignDispatch>& entry) {
  int32_t kind = 0;
  try {
    kind = HostMemberReader(entry).Long("Kind");
  } catch (const AutomationError& error) {
    // The error is not raised here, so a walk over the children can pass this entry and fails only
    // where its Kind() is called.
    return automation::MakeRef<UnreadableEntry>(entry, error);
  }
  switch (kind) {
    case host::kGroup: return automation::MakeRef<BillGroupAdapter>(entry, kind);
    case host::kBill: return automation::MakeRef<BillItemAdapter>(entry, kind);
    case host::kQuota: return automation::MakeRef<QuotaItemAdapter>(entry, kind);
    case host::kMaterial: return automation::MakeRef<MaterialEntryAdapter>(entry, kind);
    // An unlisted kind is no error: the entry still gives its class name, kind and name.
    default: return automation::MakeRef<EntryAdapter<host::TreeEntry>>(entry, kind);
  }
}

// For a caller that already knows the object is a bill: the kind is not checked, and the first
// Kind() reads it.
Ref<host::BillItem> WrapBillItem(const Ref<ForeignDispatch>& bill) {
  return automation::MakeRef<BillItemAdapter>(bill, std::nullopt);
}

}  // namespace vexil::host_adapters
