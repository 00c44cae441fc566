// Dispatch: late-bound calls on an automation object, by member name or dispatch id, and the
// table of members every class of Vexil answers them from.
//
// Names are looked up without regard to letter case. Arguments are passed in declaration order
// (first parameter first) and by reference: a member may assign to them, as a by-reference
// parameter does. Errors: 438 for a name or id the object does not have, 450 for a wrong
// argument count or a call kind the member does not take (assigning to a method); 449 for a
// missing argument of an object that answers as Word does (ArgumentRule::kLikeWord).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "automation/object.h"
#include "automation/variant.h"

namespace vexil::automation {

using DispId = int32_t;

// How a member is called; a property is read by either Method or PropertyGet.
enum class InvokeKind { Method, PropertyGet, PropertyPut };

class Dispatch : public Object {
 public:
  virtual DispId GetIDsOfNames(std::string_view name) = 0;
  virtual Variant Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) = 0;
};

// GetIDsOfNames, then Invoke.
Variant CallByName(Dispatch& object, std::string_view name, InvokeKind kind,
                   std::span<Variant> arguments = {});

// Whether two names are the same member's: byte for byte, A-Z matching a-z.
bool SameName(std::string_view a, std::string_view b);

// The id of an object's default member: what calling the object itself calls (`Tables(1)` is
// `Tables.Item(1)`).
inline constexpr DispId kDefaultMember = 0;
// "Argument not optional", in that text whatever the language of the runtime's own messages.
inline constexpr int32_t kArgumentNotOptional = 449;

// A class's members as a table: TableDispatch<T, rule> (or FindMember and InvokeMember over a
// table of one's own) answers GetIDsOfNames and Invoke from it.
//
// A method and a property's get are reads: Method and PropertyGet call the same entry, as a
// late-bound read does. A property's put is a write; a property has one entry per access under
// one id. Ids are the class's published ones: type libraries, tests and scripts use them.
enum class Access { kRead, kWrite };

template <class T>
struct DispatchMember {
  std::string_view name;
  DispId id;
  Access access;
  size_t required;  // arguments that must be given (a write's value counts as one)
  size_t optional;  // further arguments that may follow; one that is absent or Empty is omitted
  Variant (*call)(T& self, std::span<Variant> arguments);
};

// What a call gets whose number of arguments is below `required` or above `required + optional`.
enum class ArgumentRule {
  // 450, either way, as a type library's Invoke answers (the component's classes).
  kStrict,
  // As Word answers: too few, 449 "Argument not optional"; too many for a read of a member that
  // takes none, the member is read and the arguments go to the default member of what it
  // returns (`doc.Bookmarks("x")` is `doc.Bookmarks.Item("x")`; 450 when that is no object);
  // too many otherwise, 450.
  kLikeWord,
};

namespace detail {
[[noreturn]] void RaiseUnknownMember();
[[noreturn]] void RaiseWrongArguments();
// Whether a call of a member taking `required` + `optional` arguments goes to the member
// itself (kCall) or on to the default member of what it returns; raises for the other counts.
enum class Route { kCall, kDefaultMemberOfResult };
Route RouteOf(ArgumentRule rule, Access access, size_t required, size_t optional, size_t given);
Variant PassToDefaultMember(const Variant& value, InvokeKind kind, std::span<Variant> arguments);
}  // namespace detail

template <class T>
DispId FindMember(std::span<const DispatchMember<T>> table, std::string_view name) {
  for (const auto& member : table)
    if (SameName(member.name, name)) return member.id;
  detail::RaiseUnknownMember();
}

template <class T>
Variant InvokeMember(std::span<const DispatchMember<T>> table, ArgumentRule rule, T& self, DispId id,
                     InvokeKind kind, std::span<Variant> arguments) {
  const Access access = kind == InvokeKind::PropertyPut ? Access::kWrite : Access::kRead;
  bool known = false;
  for (const auto& member : table) {
    if (member.id != id) continue;
    known = true;
    if (member.access != access) continue;
    if (detail::RouteOf(rule, access, member.required, member.optional, arguments.size()) ==
        detail::Route::kCall)
      return member.call(self, arguments);
    return detail::PassToDefaultMember(member.call(self, {}), kind, arguments);
  }
  if (!known) detail::RaiseUnknownMember();
  detail::RaiseWrongArguments();
}

// A Dispatch over the table T::Members(), a span of DispatchMember<T>.
template <class T, ArgumentRule rule>
class TableDispatch : public Dispatch {
 public:
  DispId GetIDsOfNames(std::string_view name) override { return FindMember<T>(T::Members(), name); }
  Variant Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) override {
    return InvokeMember<T>(T::Members(), rule, static_cast<T&>(*this), id, kind, arguments);
  }
};

// A member's arguments by position; an optional one that is absent or Empty is omitted.
bool Omitted(std::span<Variant> arguments, size_t index);
int32_t LongArgument(std::span<Variant> arguments, size_t index, int32_t whenOmitted);
std::string TextArgument(std::span<Variant> arguments, size_t index);  // "" when omitted
bool BoolArgument(std::span<Variant> arguments, size_t index, bool whenOmitted);

}  // namespace vexil::automation
