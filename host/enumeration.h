// Enumeration and 1-based lists of the host's object library.
#pragma once

#include <cstdint>

#include "automation/object.h"

namespace vexil::host {

using automation::Object;
using automation::Ref;

// A forward walk over a host collection. Next() returns Nothing after the last element; it may
// raise an automation error (the host failed while moving on).
template <class T>
class Enumerator : public Object {
 public:
  virtual Ref<T> Next() = 0;
};

// A 1-based list: Item(i) for 1 <= i <= Count(), raising an automation error otherwise.
template <class T>
class List : public Object {
 public:
  virtual int32_t Count() = 0;
  virtual Ref<T> Item(int32_t index) = 0;
  virtual Ref<Enumerator<T>> NewEnum() = 0;
};

}  // namespace vexil::host
