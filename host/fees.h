// Fees: a fee table, a string-keyed dictionary from fee code ("RGF", "ZCF", ...) to an amount.
//
// Values are numbers or texts as the host holds them; reports read them as numbers by the
// leading-number rule. Reading a code the table lacks adds it with an empty value (the
// dictionary's own behaviour) and yields Empty. Codes are compared exactly. A table holds a
// dozen codes or so: they are kept in one vector, in insertion order, and found by a scan.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/object.h"
#include "automation/variant.h"

namespace vexil::host {

class Fees : public automation::Object {
 public:
  using Entry = std::pair<std::string, automation::Variant>;

  std::string ClassName() const override { return "Dictionary"; }

  // Adds an empty entry when absent. The reference lasts until the next call that adds a code.
  const automation::Variant& Item(std::string_view code);
  bool Exists(std::string_view code) const;
  void Set(std::string code, automation::Variant value);
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  std::vector<std::string> Keys() const;  // in insertion order, as the dictionary enumerates
  const std::vector<Entry>& Entries() const { return entries_; }

  // The whole table at once, replacing what it held: codes must be distinct (the estimate
  // reader has checked them).
  void Assign(std::vector<Entry> entries) { entries_ = std::move(entries); }

 private:
  static constexpr size_t kAbsent = static_cast<size_t>(-1);
  size_t IndexOf(std::string_view code) const;  // kAbsent when the table lacks the code

  std::vector<Entry> entries_;
};

}  // namespace vexil::host
