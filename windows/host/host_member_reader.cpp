/*
 * Value does each read as a lookup of the name followed by a property get, and Object passes its
 * result on to ForeignObjectOf.
 */
#include "windows/host/host_member_reader.h"

#include <vector>

namespace vexil::host_adapters {

Variant HostMemberReader::Value(std::string_view member, std::initializer_list<Variant> arguments) const {
  std::vector<Variant> values(arguments);
  return object_->Invoke(object_->GetIDsOfNames(member), automation::InvokeKind::PropertyGet, values);
}

Ref<ForeignDispatch> HostMemberReader::Object(std::string_view member,
                                              std::initializer_list<Variant> arguments) const {
  return ForeignObjectOf(Value(member, arguments));
}

Ref<ForeignDispatch> ForeignObjectOf(const Variant& value) {
  const Ref<automation::Object> object = value.ToObject();
  // Tested before the cast: a null object would also fail the cast and be raised as a type
  // mismatch instead of returned as Nothing.
  if (!object) return nullptr;
  auto* foreign = dynamic_cast<ForeignDispatch*>(object.get());
  if (!foreign) automation::errors::Raise(automation::errors::kTypeMismatch);
  return Ref<ForeignDispatch>(foreign);
}

}  // namespace vexil::host_adapters
