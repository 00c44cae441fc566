/*
 * Looks up project values by caption and gives 1-based and sequential access to the children of
 * groups and bills.
 */
#include "estimate/entries.h"

namespace vexil::estimate {

std::string Info::GetValue(const std::string& caption) {
  // Uses find, because operator[] would insert an empty value for an unknown caption.
  auto it = values.find(caption);
  return it == values.end() ? std::string() : it->second;
}

Ref<host::TreeEntry> Group::Item(int32_t index) {
  if (index < 1 || index > Count()) automation::errors::Raise(automation::errors::kSubscriptOutOfRange);
  return children[static_cast<size_t>(index - 1)];
}

Ref<host::Enumerator<host::TreeEntry>> Group::NewEnum() {
  return Ref<host::Enumerator<host::TreeEntry>>(
      new VectorEnumerator<host::TreeEntry>(Ref<automation::Object>(this), children));
}

Ref<host::Enumerator<host::TreeEntry>> Bill::NewEnum() {
  // Passing the bill as owner keeps children alive during the walk.
  return Ref<host::Enumerator<host::TreeEntry>>(
      new VectorEnumerator<host::TreeEntry>(Ref<automation::Object>(this), children));
}

}  // namespace vexil::estimate
