/*
 * Keeps a fee table in a vector where reading, testing and setting share one linear scan, so
 * neither Item nor Set adds a code twice.
 */
#include "host/fees.h"

namespace vexil::host {

size_t Fees::IndexOf(std::string_view code) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].first == code) return i;
  return kAbsent;
}

const automation::Variant& Fees::Item(std::string_view code) {
  if (const size_t i = IndexOf(code); i != kAbsent) return entries_[i].second;
  // A miss grows the table, so Count and Keys include the code from then on; Exists probes without
  // adding.
  entries_.emplace_back(std::string(code), automation::Variant());
  return entries_.back().second;
}

bool Fees::Exists(std::string_view code) const { return IndexOf(code) != kAbsent; }

void Fees::Set(std::string code, automation::Variant value) {
  if (const size_t i = IndexOf(code); i != kAbsent) {
    // Replacing in place keeps the code's position in Keys.
    entries_[i].second = std::move(value);
    return;
  }
  entries_.emplace_back(std::move(code), std::move(value));
}

std::vector<std::string> Fees::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const Entry& entry : entries_) keys.push_back(entry.first);
  return keys;
}

}  // namespace vexil::host
