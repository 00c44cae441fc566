/*
 * Supplies the name comparison and the error raising that the table templates share, and resolves
 * a call by name to an id before invoking it.
 */
#include "automation/dispatch.h"

#include "automation/error.h"

namespace vexil::automation {

namespace detail {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters only, 'A' (65) to 'a' (97); other bytes must match exactly.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

void RaiseUnknownMember() { errors::Raise(errors::kObjectDoesNotSupport); }
void RaiseWrongArguments() { errors::Raise(errors::kWrongArgumentCount); }

}  // namespace detail

Variant CallByName(Dispatch& object, std::string_view name, InvokeKind kind, std::span<Variant> arguments) {
  return object.Invoke(object.GetIDsOfNames(name), kind, arguments);
}

}  // namespace vexil::automation
