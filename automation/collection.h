// Collection: the standard 1-based automation collection.
//
// Elements keep insertion order; each may carry a string key. Keys are compared without regard to
// letter case: ASCII letters fold, and so do the Latin-1, Greek and Cyrillic letters that
// std::towlower folds in the C.UTF-8 locale; CJK has no case. Adding a key already present raises
// 457; Item with an index outside 1..Count or an unknown key raises 5 (invalid procedure call).
#pragma once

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
  const Variant& Item(int32_t index) const;
  const Variant& Item(std::string_view key) const;
  bool Contains(std::string_view key) const;
  void Remove(int32_t index);

  // Enumeration in insertion order.
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  static std::string FoldKey(std::string_view key);

 private:
  std::vector<Variant> items_;
  std::vector<std::string> keys_;  // folded key per element, "" when none
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace vexil::automation
