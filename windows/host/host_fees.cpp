#include "windows/host/host_fees.h"

#include "automation/collection.h"

namespace vexil::host_adapters {

Ref<host::Fees> FeesFromDictionary(const Ref<ForeignDispatch>& dictionary) {
  if (!dictionary) return nullptr;
  const HostMemberReader reader(dictionary);
  // Keys arrives as an array, which crosses as a Collection of its elements.
  const Variant keys = reader.Value("Keys");
  auto fees = automation::MakeRef<host::Fees>();
  if (keys.IsEmpty()) return fees;
  for (const Variant& key : *keys.ToObjectAs<automation::Collection>())
    fees->Set(key.ToString(), reader.Value("Item", {key}));
  return fees;
}

}  // namespace vexil::host_adapters
