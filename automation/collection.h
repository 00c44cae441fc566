// Collection: the standard 1-based automation collection.
//
// Elements keep insertion order; each may carry a string key (the empty string is a key too).
// Keys are compared without regard to letter case, the same in every locale, by Unicode simple
// case folding (automation/case_folding.h): full-width Ａ and ａ are one key, CJK (no case) is
// compared as it stands, bytes that are not UTF-8 as they are. Errors: adding a key already
// present raises 457; an index outside 1..Count raises 9 (subscript out of range); an unknown key
// raises 5 (invalid procedure call).
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "automation/object.h"
#include "automation/variant.h"

namespace vexil::automation {

class Collection : public Object {
 public:
  std::string ClassName() const override { return "Collection"; }

  void Add(Variant item, std::optional<std::string_view> key = std::nullopt);
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }

  // The returned reference lasts until the collection next changes.
  const Variant& Item(int32_t index) const;
  const Variant& Item(std::string_view key) const;
  // A text is a key; a number is an index (rounded as a Long); an object raises 13. (Taking
  // exactly a Variant keeps a literal "key" from being ambiguous.)
  template <std::same_as<Variant> V>
  const Variant& Item(const V& indexOrKey) const {
    return ItemByVariant(indexOrKey);
  }
  bool Contains(std::string_view key) const;

  void Remove(int32_t index);
  void Remove(std::string_view key);
  template <std::same_as<Variant> V>
  void Remove(const V& indexOrKey) {
    RemoveByVariant(indexOrKey);
  }

  // Enumeration in insertion order.
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  static std::string FoldKey(std::string_view key);

 private:
  const Variant& ItemByVariant(const Variant& indexOrKey) const;
  void RemoveByVariant(const Variant& indexOrKey);
  size_t PositionOf(std::string_view key) const;  // raises 5 when absent
  void RemoveAt(size_t position);

  std::vector<Variant> items_;
  std::vector<std::optional<std::string>> keys_;  // folded key per element
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace vexil::automation
