#include "host/fees.h"

namespace vexil::host {

const automation::Variant& Fees::Item(std::string_view code) {
  auto it = values_.find(code);
  if (it == values_.end()) {
    order_.emplace_back(code);
    it = values_.emplace(std::string(code), automation::Variant()).first;
  }
  return it->second;
}

bool Fees::Exists(std::string_view code) const { return values_.find(code) != values_.end(); }

void Fees::Set(std::string code, automation::Variant value) {
  auto it = values_.find(code);
  if (it == values_.end()) {
    order_.push_back(code);
    values_.emplace(std::move(code), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

}  // namespace vexil::host
