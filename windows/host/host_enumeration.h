// Walking a host collection: its own enumerator (_NewEnum, IEnumVARIANT) where it offers one,
// else Count and Item(1..Count), as script class instances must be walked (they cannot declare
// _NewEnum).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "host/enumeration.h"
#include "windows/host/host_member_reader.h"

namespace vexil::host_adapters {

// The elements of one walk, in the host's order.
class HostElements {
 public:
  // Starts the walk: asks for the enumerator, or reads Count. Raises the host's failure.
  explicit HostElements(Ref<ForeignDispatch> list);
  // The next element; nullopt after the last. Raises the host's failure.
  std::optional<Variant> Next();

 private:
  HostMemberReader list_;
  Ref<com::ForeignEnumerator> enumerator_;
  int32_t count_ = 0;
  int32_t next_ = 1;
};

// A host::Enumerator<T> whose elements are wrapped by `wrap` (a foreign object, or Nothing for
// an element that is Nothing: the walk then raises 91 there).
template <class T>
class HostEnumerator : public host::Enumerator<T> {
 public:
  using Wrap = std::function<Ref<T>(const Ref<ForeignDispatch>&)>;
  HostEnumerator(Ref<ForeignDispatch> list, Wrap wrap) : elements_(std::move(list)), wrap_(std::move(wrap)) {}

  Ref<T> Next() override {
    std::optional<Variant> element = elements_.Next();
    if (!element) return nullptr;
    Ref<ForeignDispatch> object = ForeignObjectOf(*element);
    if (!object) automation::errors::Raise(automation::errors::kObjectNotSet);
    return wrap_(object);
  }

 private:
  HostElements elements_;
  Wrap wrap_;
};

// A host::List<T> over a host collection with Count, Item(i) and an enumeration.
template <class T>
class HostList : public host::List<T> {
 public:
  using Wrap = typename HostEnumerator<T>::Wrap;
  HostList(Ref<ForeignDispatch> list, Wrap wrap) : list_(std::move(list)), wrap_(std::move(wrap)) {}

  int32_t Count() override { return list_.Long("Count"); }
  Ref<T> Item(int32_t index) override {
    Ref<ForeignDispatch> object = list_.Object("Item", {Variant(index)});
    if (!object) automation::errors::Raise(automation::errors::kObjectNotSet);
    return wrap_(object);
  }
  Ref<host::Enumerator<T>> NewEnum() override {
    return automation::MakeRef<HostEnumerator<T>>(list_.object(), wrap_);
  }

 private:
  HostMemberReader list_;
  Wrap wrap_;
};

}  // namespace vexil::host_adapters
