// The dispatch tables of the engine's Word objects: members with optional arguments, read the
// way Word reads them.
//
// An optional argument is omitted when it is absent or Empty (a COM client's missing argument
// arrives as Empty). Method and PropertyGet call the same reading entry, as a late-bound read
// does. A member that takes no arguments and is called with some passes them on to the default
// member (id 0) of what it returns, as Word does for `doc.Tables(1)` or `doc.Bookmarks("x")`.
// Errors: 438 for a name or id the object lacks, 449 "Argument not optional" for a missing
// required argument, 450 for too many arguments or an assignment to a read-only member.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "automation/dispatch.h"
#include "automation/error.h"

namespace vexil::word::dispatch {

using automation::DispId;
using automation::InvokeKind;
using automation::Ref;
using automation::Variant;

inline constexpr DispId kDefaultMember = 0;
inline constexpr int32_t kArgumentNotOptional = 449;

enum class Access { kRead, kWrite };

template <class T>
struct Member {
  std::string_view name;
  DispId id;
  Access access;
  size_t required;  // arguments that must be given (a write's value counts as one)
  size_t optional;  // further arguments that may follow
  Variant (*call)(T& self, std::span<Variant> arguments);
};

namespace detail {
[[noreturn]] void RaiseArgumentNotOptional();
Variant PassToDefaultMember(const Variant& value, InvokeKind kind, std::span<Variant> arguments);
}  // namespace detail

template <class T>
DispId FindMember(std::span<const Member<T>> table, std::string_view name) {
  for (const auto& member : table)
    if (automation::detail::SameName(member.name, name)) return member.id;
  automation::detail::RaiseUnknownMember();
}

template <class T>
Variant InvokeMember(std::span<const Member<T>> table, T& self, DispId id, InvokeKind kind,
                     std::span<Variant> arguments) {
  const Access access = kind == InvokeKind::PropertyPut ? Access::kWrite : Access::kRead;
  bool known = false;
  for (const auto& member : table) {
    if (member.id != id) continue;
    known = true;
    if (member.access != access) continue;
    if (arguments.size() < member.required) detail::RaiseArgumentNotOptional();
    if (arguments.size() > member.required + member.optional) {
      if (access == Access::kWrite || member.required + member.optional != 0)
        automation::detail::RaiseWrongArguments();
      return detail::PassToDefaultMember(member.call(self, {}), kind, arguments);
    }
    return member.call(self, arguments);
  }
  if (!known) automation::detail::RaiseUnknownMember();
  automation::detail::RaiseWrongArguments();
}

// An automation::Dispatch over the table T::Members().
template <class T>
class TableDispatch : public automation::Dispatch {
 public:
  DispId GetIDsOfNames(std::string_view name) override { return FindMember<T>(T::Members(), name); }
  Variant Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) override {
    return InvokeMember<T>(T::Members(), static_cast<T&>(*this), id, kind, arguments);
  }
};

// Reading arguments by position.
bool Omitted(std::span<Variant> arguments, size_t index);
int32_t LongArgument(std::span<Variant> arguments, size_t index, int32_t whenOmitted);
std::string TextArgument(std::span<Variant> arguments, size_t index);  // "" when omitted
bool BoolArgument(std::span<Variant> arguments, size_t index, bool whenOmitted);

}  // namespace vexil::word::dispatch
