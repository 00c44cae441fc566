/*
 * Holds at most one exception per thread until RethrowKeptException takes it.
 */
#include "windows/dialog/kept_exception.h"

#include <exception>

namespace vexil::windows {

namespace {
thread_local std::exception_ptr g_kept;
}

void KeepCurrentException() {
  if (!g_kept) g_kept = std::current_exception();
}

void RethrowKeptException() {
  if (!g_kept) return;
  std::exception_ptr kept = g_kept;
  // Cleared first, because rethrow_exception does not return.
  g_kept = nullptr;
  std::rethrow_exception(kept);
}

}  // namespace vexil::windows
