/*
 * Holds items and their optional folded keys in two parallel vectors, plus a hash index from
 * folded key to position. Lookups by key go through the index, so whatever adds or removes an
 * element must keep all three in step.
 */
#include "automation/collection.h"

#include "automation/case_folding.h"

namespace vexil::automation {

std::string Collection::FoldKey(std::string_view key) { return FoldCase(key); }

void Collection::Add(Variant item, std::optional<std::string_view> key) {
  std::optional<std::string> folded;
  if (key) {
    folded = FoldKey(*key);
    // Checked before anything is changed, so a duplicate key leaves the collection as it was.
    if (index_.count(*folded)) errors::Raise(errors::kDuplicateKey);
    // The size before the push is the new element's zero-based position.
    index_.emplace(*folded, items_.size());
  }
  items_.push_back(std::move(item));
  keys_.push_back(std::move(folded));
}

const Variant& Collection::Item(int32_t index) const {
  if (index < 1 || index > Count()) errors::Raise(errors::kSubscriptOutOfRange);
  return items_[static_cast<size_t>(index - 1)];
}

const Variant& Collection::Item(std::string_view key) const { return items_[PositionOf(key)]; }

const Variant& Collection::ItemByVariant(const Variant& indexOrKey) const {
  // Text is tested first, so "2" is looked up as a key and not converted to index 2.
  if (indexOrKey.Type() == VariantType::String) return Item(std::string_view(indexOrKey.ToString()));
  if (indexOrKey.IsObject()) errors::Raise(errors::kTypeMismatch);
  return Item(indexOrKey.ToLong());
}

bool Collection::Contains(std::string_view key) const { return index_.count(FoldKey(key)) != 0; }

void Collection::Remove(int32_t index) {
  if (index < 1 || index > Count()) errors::Raise(errors::kSubscriptOutOfRange);
  RemoveAt(static_cast<size_t>(index - 1));
}

void Collection::Remove(std::string_view key) { RemoveAt(PositionOf(key)); }

void Collection::RemoveByVariant(const Variant& indexOrKey) {
  if (indexOrKey.Type() == VariantType::String) return Remove(std::string_view(indexOrKey.ToString()));
  if (indexOrKey.IsObject()) errors::Raise(errors::kTypeMismatch);
  Remove(indexOrKey.ToLong());
}

size_t Collection::PositionOf(std::string_view key) const {
  auto it = index_.find(FoldKey(key));
  if (it == index_.end()) errors::Raise(errors::kInvalidProcedureCall);
  return it->second;
}

void Collection::RemoveAt(size_t position) {
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(position));
  // Elements after the removed one move down by one, which makes their indexed positions stale.
  // With keys a, b, c, removing position 0 must leave b at 0 and c at 1.
  index_.clear();
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i]) index_.emplace(*keys_[i], i);
}

}  // namespace vexil::automation
