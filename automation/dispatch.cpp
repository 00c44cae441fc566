/*
 * Settles what a late-bound call does with its arguments. CallByName turns a name into an id and
 * invokes that id on the same object. InvokeMember in the header asks RouteOf about the argument
 * count before it runs a member, and hands the member's result to PassToDefaultMember when the
 * arguments belong there.
 */
#include "automation/dispatch.h"

#include "automation/error.h"

namespace vexil::automation {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

Variant CallByName(Dispatch& object, std::string_view name, InvokeKind kind, std::span<Variant> arguments) {
  return object.Invoke(object.GetIDsOfNames(name), kind, arguments);
}

namespace detail {

void RaiseUnknownMember() { errors::Raise(errors::kObjectDoesNotSupport); }
void RaiseWrongArguments() { errors::Raise(errors::kWrongArgumentCount); }

// With required 1 and optional 1, one or two arguments give kCall; under kLikeWord none raises 449
// and three raise 450. With both 0, a read given one argument reaches the last line.
Route RouteOf(ArgumentRule rule, Access access, size_t required, size_t optional, size_t given) {
  if (given >= required && given <= required + optional) return Route::kCall;
  if (rule == ArgumentRule::kStrict) RaiseWrongArguments();
  if (given < required) errors::Raise(kArgumentNotOptional, "Argument not optional");
  if (access == Access::kWrite || required + optional != 0) RaiseWrongArguments();
  return Route::kDefaultMemberOfResult;
}

Variant PassToDefaultMember(const Variant& value, InvokeKind kind, std::span<Variant> arguments) {
  if (!value.IsObject()) RaiseWrongArguments();
  Ref<Dispatch> object = value.ToObjectAs<Dispatch>();
  return object->Invoke(kDefaultMember, kind, arguments);
}

}  // namespace detail

bool Omitted(std::span<Variant> arguments, size_t index) {
  // The bounds test must come first, since indexing a span past its end is undefined.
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

}  // namespace vexil::automation
