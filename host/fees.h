// Fees: a fee table, a string-keyed dictionary from fee code ("RGF", "ZCF", ...) to an amount.
//
// Values are numbers or texts as the host holds them; reports read them as numbers by the
// leading-number rule. Reading a code the table lacks adds it with an empty value (the
// dictionary's own behaviour) and yields Empty. Codes are compared exactly.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "automation/object.h"
#include "automation/variant.h"

namespace vexil::host {

class Fees : public automation::Object {
 public:
  std::string ClassName() const override { return "Dictionary"; }

  const automation::Variant& Item(std::string_view code);  // adds an empty entry when absent
  bool Exists(std::string_view code) const;
  void Set(std::string code, automation::Variant value);
  int32_t Count() const { return static_cast<int32_t>(order_.size()); }
  const std::vector<std::string>& Keys() const { return order_; }

 private:
  std::map<std::string, automation::Variant, std::less<>> values_;
  std::vector<std::string> order_;  // insertion order, as the dictionary enumerates
};

}  // namespace vexil::host
