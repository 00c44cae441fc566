/*
 * Wraps the foreign objects among Init's arguments in adapters and lets other values through. A
 * bill selection may come as a Collection, a dictionary or another foreign collection; these are
 * tried in that order, and each fills one new Collection through BillElement. An error raised
 * during the walk is not caught here, so no partly filled copy is returned.
 */
#include "windows/host/host_arguments.h"

#include "automation/collection.h"
#include "windows/host/host_adapters.h"
#include "windows/host/host_enumeration.h"

namespace vexil::host_adapters {

namespace {

using automation::Collection;

Variant BillElement(const Variant& element) {
  if (!element.IsObject()) return element;
  auto* foreign = dynamic_cast<ForeignDispatch*>(element.ToObject().get());
  if (!foreign) return element;
  return Variant(WrapBillItem(Ref<ForeignDispatch>(foreign)));
}

// Only looks the name up, without calling it. Any AutomationError from the lookup counts as "no
// dictionary".
bool IsDictionary(ForeignDispatch& object) {
  try {
    object.GetIDsOfNames("Exists");
    return true;
  } catch (const automation::AutomationError&) {
    return false;
  }
}

}  // namespace

Variant ProjectDocArgument(const Variant& value) {
  if (!value.IsObject()) return value;
  auto* foreign = dynamic_cast<ForeignDispatch*>(value.ToObject().get());
  if (!foreign) return value;
  return Variant(WrapProjectDoc(Ref<ForeignDispatch>(foreign)));
}

Variant BillCollectionArgument(const Variant& value) {
  if (!value.IsObject()) return value;
  const Ref<automation::Object> object = value.ToObject();
  if (!object) return value;
  auto bills = automation::MakeRef<Collection>();
  if (auto* array = dynamic_cast<Collection*>(object.get())) {
    for (const Variant& element : *array) bills->Add(BillElement(element));
    return Variant(bills);
  }
  auto* foreign = dynamic_cast<ForeignDispatch*>(object.get());
  if (!foreign) return value;
  // Asked before enumerating, because a Scripting.Dictionary's enumerator yields its keys, not the
  // bill items.
  if (IsDictionary(*foreign)) {
    const Variant items = HostMemberReader(Ref<ForeignDispatch>(foreign)).Value("Items");
    if (!items.IsEmpty())
      for (const Variant& element : *items.ToObjectAs<Collection>()) bills->Add(BillElement(element));
    return Variant(bills);
  }
  HostElements elements{Ref<ForeignDispatch>(foreign)};
  while (std::optional<Variant> element = elements.Next()) bills->Add(BillElement(*element));
  return Variant(bills);
}

}  // namespace vexil::host_adapters
