/*
 * Implements the fault switches and the longer members of the in-memory host model, and the
 * builders that assemble its trees. A test builds a tree, sets fields or faults on its entries and
 * passes it to the code under test. Members consult their entry's Faults before doing their work,
 * so a fault hides whatever the fields would have given.
 */
#include "tests/support/test_host.h"

namespace vexil::test_host {

// A second Fail for the same member replaces the first error.
void Faults::Fail(std::string member, int32_t number, std::string description) {
  members_.insert_or_assign(std::move(member), AutomationError(number, std::move(description)));
}

void Faults::Clear(std::string_view member) {
  if (auto it = members_.find(member); it != members_.end()) members_.erase(it);
}

// Holds one step at a time; a new call replaces the earlier one.
void Faults::FailEnumerationAt(int32_t step, int32_t number, std::string description) {
  enumeration_.emplace(step, AutomationError(number, std::move(description)));
}

// The fault stays set after it is thrown, so the member raises on each call until Clear.
void Faults::Check(std::string_view member) const {
  if (auto it = members_.find(member); it != members_.end()) throw it->second;
}

void Faults::CheckEnumerationStep(int32_t step) const {
  if (enumeration_ && enumeration_->first == step) throw enumeration_->second;
}

// Indexes count from 1: with two children, 1 and 2 are valid, while 0 and 3 raise
// kSubscriptOutOfRange.
Ref<host::TreeEntry> TestGroup::Item(int32_t index) {
  faults.Check("Item");
  if (index < 1 || static_cast<size_t>(index) > children.size())
    automation::errors::Raise(automation::errors::kSubscriptOutOfRange);
  return children[static_cast<size_t>(index - 1)];
}

Ref<host::Enumerator<host::TreeEntry>> TestGroup::NewEnum() {
  faults.Check("NewEnum");
  // The enumerator copies the children but refers to this group's faults, so it also gets a
  // reference that keeps the group alive.
  return MakeRef<VectorEnumerator<host::TreeEntry>>(children, faults, Ref<automation::Object>(this));
}

Ref<host::Enumerator<host::TreeEntry>> TestBill::NewEnum() {
  faults.Check("NewEnum");
  return MakeRef<VectorEnumerator<host::TreeEntry>>(children, faults, Ref<automation::Object>(this));
}

// A set childCount wins, even when it disagrees with the children. Otherwise a quota, a material
// and an entry of another kind count as 2. Asking a child for its kind can raise that child's own
// fault, which passes through.
int32_t TestBill::ChildCount() {
  faults.Check("ChildCount");
  if (childCount) return *childCount;
  int32_t count = 0;
  for (const auto& child : children) {
    const int32_t k = child->Kind();
    if (k == host::kQuota || k == host::kMaterial) ++count;
  }
  return count;
}

// An unknown caption gives an empty string, not an error.
std::string TestProjectInfo::GetValue(const std::string& caption) {
  faults.Check("GetValue");
  auto it = values.find(caption);
  return it == values.end() ? std::string() : it->second;
}

Ref<TestGroup> Group(std::string name, std::vector<Ref<host::TreeEntry>> children) {
  auto group = MakeRef<TestGroup>();
  group->name = std::move(name);
  group->children = std::move(children);
  return group;
}

// Sets the text fields and children; quantity and prices stay 0 until the test assigns them.
Ref<TestBill> Bill(std::string key, std::string code, std::string name, std::string unit,
                   std::vector<Ref<host::TreeEntry>> children) {
  auto bill = MakeRef<TestBill>();
  bill->key = std::move(key);
  bill->code = std::move(code);
  bill->name = std::move(name);
  bill->unit = std::move(unit);
  bill->children = std::move(children);
  return bill;
}

Ref<TestQuota> Quota(std::string code, std::string name) {
  auto quota = MakeRef<TestQuota>();
  quota->code = std::move(code);
  quota->name = std::move(name);
  return quota;
}

Ref<TestMaterial> Material(std::string code, std::string name) {
  auto material = MakeRef<TestMaterial>();
  material->code = std::move(code);
  material->name = std::move(name);
  return material;
}

Ref<TestEntry> Entry(int32_t kind, std::string name) {
  auto entry = MakeRef<TestEntry>();
  entry->kind = kind;
  entry->name = std::move(name);
  return entry;
}

Ref<TestProjectDoc> Project(Ref<TestGroup> root, std::map<std::string, std::string> info) {
  auto doc = MakeRef<TestProjectDoc>();
  doc->root = std::move(root);
  doc->info->values = std::move(info);
  return doc;
}

}  // namespace vexil::test_host
