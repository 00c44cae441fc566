// For Each over a host enumeration under skip-on-error handling: a failing NewEnum walks
// nothing, and a failing Next ends the walk (the host cannot say where it stands).
#pragma once

#include "host/enumeration.h"
#include "reports/common/skip_on_error.h"

namespace vexil::reports {

// open() returns the Ref<Enumerator<T>>; visit(Ref<T>) is called for each element in order.
template <class T, class Open, class Visit>
void ForEachEntry(Open&& open, Visit&& visit) {
  automation::Ref<host::Enumerator<T>> walk;
  Statement([&] { walk = open(); });
  if (!walk) return;
  for (;;) {
    automation::Ref<T> next;
    Statement([&] { next = walk->Next(); });
    if (!next) return;
    visit(next);
  }
}

}  // namespace vexil::reports
