// Exceptions must not unwind through the system's window procedures. A callback catches what
// its handler throws and keeps it here; the message loop that dispatched the message rethrows
// it once the dispatch has returned.
#pragma once

namespace vexil::windows {

// Inside a catch block: keeps the exception being handled (the first one, if several).
void KeepCurrentException();
// Rethrows and forgets the kept exception, if any.
void RethrowKeptException();

}  // namespace vexil::windows
