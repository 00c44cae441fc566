/*
 * The constructor settles how the list is walked and Next keeps to it; by index, a Count of 0 ends
 * at once because next_ starts at 1.
 */
#include "windows/host/host_enumeration.h"

namespace vexil::host_adapters {

HostElements::HostElements(Ref<ForeignDispatch> list) : list_(list) {
  enumerator_ = list->NewEnum();
  if (!enumerator_) count_ = list_.Long("Count");
}

std::optional<Variant> HostElements::Next() {
  if (enumerator_) return enumerator_->Next();
  if (next_ > count_) return std::nullopt;
  return list_.Value("Item", {Variant(next_++)});
}

}  // namespace vexil::host_adapters
