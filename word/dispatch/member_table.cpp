/*
 * Raises the argument errors, forwards surplus arguments to a default member, and reads optional
 * arguments by position, with Omitted as the one test of whether an argument was given.
 */
#include "word/dispatch/member_table.h"

namespace vexil::word::dispatch {

namespace detail {

void RaiseArgumentNotOptional() { automation::errors::Raise(kArgumentNotOptional, "Argument not optional"); }

// In doc.Tables(1), value is what Tables returned when called bare, and its id 0 member now gets
// the 1. In doc.Name(1) value is text, not an object, so the call raises 450.
Variant PassToDefaultMember(const Variant& value, InvokeKind kind, std::span<Variant> arguments) {
  if (!value.IsObject()) automation::detail::RaiseWrongArguments();
  Ref<automation::Dispatch> object = value.ToObjectAs<automation::Dispatch>();
  return object->Invoke(kDefaultMember, kind, arguments);
}

}  // namespace detail

bool Omitted(std::span<Variant> arguments, size_t index) {
  return index >= arguments.size() || arguments[index].IsEmpty();
}

int32_t LongArgument(std::span<Variant> arguments, size_t index, int32_t whenOmitted) {
  return Omitted(arguments, index) ? whenOmitted : arguments[index].ToLong();
}

std::string TextArgument(std::span<Variant> arguments, size_t index) {
  return Omitted(arguments, index) ? std::string() : arguments[index].ToString();
}

bool BoolArgument(std::span<Variant> arguments, size_t index, bool whenOmitted) {
  return Omitted(arguments, index) ? whenOmitted : arguments[index].ToBool();
}

}  // namespace vexil::word::dispatch
