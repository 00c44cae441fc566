// Dispatch: late-bound calls on an automation object, by member name or dispatch id.
//
// Names are looked up without regard to letter case. Arguments are passed in declaration order
// (first parameter first) and by reference: a member may assign to them, as a by-reference
// parameter does. Errors: 438 for a name or id the object does not have, 450 for a wrong
// argument count or a call kind the member does not take (assigning to a method).
#pragma once

#include <cstdint>
#include <span>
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

// One entry of a class's dispatch table. A property has one entry per kind under one id.
template <class T>
struct DispatchMember {
  std::string_view name;
  DispId id;
  InvokeKind kind;
  size_t argumentCount;
  Variant (*call)(T& self, std::span<Variant> arguments);
};

namespace detail {
bool SameName(std::string_view a, std::string_view b);
[[noreturn]] void RaiseUnknownMember();
[[noreturn]] void RaiseWrongArguments();
}  // namespace detail

// The two dispatch operations over a fixed table of members.
template <class T>
DispId FindDispId(std::span<const DispatchMember<T>> table, std::string_view name) {
  for (const auto& member : table)
    if (detail::SameName(member.name, name)) return member.id;
  detail::RaiseUnknownMember();
}

template <class T>
Variant InvokeMember(std::span<const DispatchMember<T>> table, T& self, DispId id, InvokeKind kind,
                     std::span<Variant> arguments) {
  const DispatchMember<T>* found = nullptr;
  bool known = false;
  for (const auto& member : table) {
    if (member.id != id) continue;
    known = true;
    const bool reads = kind != InvokeKind::PropertyPut && member.kind != InvokeKind::PropertyPut;
    if (member.kind == kind || reads) found = &member;
    if (member.kind == kind) break;
  }
  if (!known) detail::RaiseUnknownMember();
  if (!found || found->argumentCount != arguments.size()) detail::RaiseWrongArguments();
  return found->call(self, arguments);
}

}  // namespace vexil::automation
