// The barrier at every place where the system or a client calls into the server (COM methods
// and properties, class factories, the Dll* entry points, window and dialog procedures, thread
// entry points): no C++ exception unwinds through the caller's frames. Inside the catch-all
// handler of such a place, the exception in flight becomes an automation error:
//   an AutomationError              itself
//   std::bad_alloc                  7 "Out of memory"
//   any other exception (a standard  E_UNEXPECTED (0x8000FFFF) as its number, the description
//   one or anything thrown)          naming the boundary and what was thrown
// Every one but an AutomationError (the runtime's own errors, which the caller is given as
// they are) also goes to the unexpected-error log under the boundary's name: the component's
// Errlist.log, which the server installs (windows/com/unexpected_error_log.cpp).
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oaidl.h>

#include <string_view>

#include "automation/error.h"
#include "automation/object.h"

namespace vexil::com {

inline constexpr int32_t kUnexpectedFailure = static_cast<int32_t>(0x8000FFFFu);  // E_UNEXPECTED

// Records `error`, made of an exception other than an AutomationError, at the boundary
// `procedure` (with its `arguments`) of `source` (may be null). Must not raise.
using UnexpectedErrorLog = void (*)(const automation::Object* source, std::string_view procedure,
                                    std::string_view arguments,
                                    const automation::AutomationError& error) noexcept;
// The log in use; nullptr, the default, records nothing.
void SetUnexpectedErrorLog(UnexpectedErrorLog log) noexcept;

// Only inside a catch block. `source` (may be null) and `procedure` name the boundary as the
// log names a procedure: "<class>.<procedure>(<arguments>)".
automation::AutomationError ErrorOfCaughtException(const automation::Object* source,
                                                   std::string_view procedure,
                                                   std::string_view arguments = {}) noexcept;

// Only inside a catch block: the HRESULT of ErrorOfCaughtException (E_UNEXPECTED should even
// that fail).
HRESULT HresultOfCaughtException(const automation::Object* source, std::string_view procedure) noexcept;

// Runs body (which returns an HRESULT) behind the barrier.
template <class Body>
HRESULT Barrier(std::string_view procedure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return HresultOfCaughtException(nullptr, procedure);
  }
}

}  // namespace vexil::com
