// Reading one host object's members by name, late-bound, as the host adapters do.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "automation/variant.h"
#include "windows/com/bridge/foreign_dispatch.h"

namespace vexil::host_adapters {

using automation::Ref;
using automation::Variant;
using com::ForeignDispatch;

// Every read raises what the host raised, with its number and text (com_error.h); a value that
// does not convert raises 13.
class HostMemberReader {
 public:
  explicit HostMemberReader(Ref<ForeignDispatch> object) : object_(std::move(object)) {}

  Variant Value(std::string_view member, std::initializer_list<Variant> arguments = {}) const;
  std::string Text(std::string_view member) const { return Value(member).ToString(); }
  double Number(std::string_view member) const { return Value(member).ToDouble(); }
  int32_t Long(std::string_view member) const { return Value(member).ToLong(); }
  // An object member; Nothing when the host gives Nothing.
  Ref<ForeignDispatch> Object(std::string_view member, std::initializer_list<Variant> arguments = {}) const;

  const Ref<ForeignDispatch>& object() const { return object_; }

 private:
  Ref<ForeignDispatch> object_;
};

// A value that must be a foreign object (an element of a host collection): Nothing for
// Empty/Nothing, 13 for anything else.
Ref<ForeignDispatch> ForeignObjectOf(const Variant& value);

}  // namespace vexil::host_adapters
