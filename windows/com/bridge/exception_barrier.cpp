/*
 * Turns the exception a catch block is handling into an AutomationError or an HRESULT without
 * letting a second one out. HresultOfCaughtException builds on ErrorOfCaughtException, which has
 * Classify sort the exception and then hands an unexpected one to the installed log. The log
 * pointer is the only shared state, and it is atomic because it can be set while other threads are
 * failing.
 */
#include "windows/com/bridge/exception_barrier.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <typeinfo>

#include "windows/com/bridge/com_error.h"

namespace vexil::com {

namespace {

using automation::AutomationError;

std::atomic<UnexpectedErrorLog> g_log{nullptr};

std::string TypeName(const std::type_info* type) {
  if (!type) return "an exception of unknown type";
  int status = 0;
  // The demangled name comes from malloc, hence the free below; when demangling fails, the raw
  // type name serves instead.
  char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type->name();
  std::free(readable);
  return name;
}

std::string Where(const automation::Object* source, std::string_view procedure) {
  std::string where = source ? source->ClassName() + "." : std::string();
  where += procedure;
  return where;
}

// The error of the exception in flight; `unexpected` unless it is an AutomationError.
AutomationError Classify(const automation::Object* source, std::string_view procedure, bool& unexpected) {
  unexpected = true;
  try {
    // Rethrowing lets the handlers sort by type; with no exception in flight it would end the
    // process. bad_alloc must come before std::exception, its base.
    throw;
  } catch (const AutomationError& error) {
    unexpected = false;
    return error;
  } catch (const std::bad_alloc&) {
    return AutomationError(7, "Out of memory");
  } catch (const std::exception& error) {
    return AutomationError(kUnexpectedFailure, "Unexpected error in Vexil (" + Where(source, procedure) +
                                                   "): " + TypeName(&typeid(error)) + ": " + error.what());
  } catch (...) {
    // A thrown int leaving Invoke of class Doc reads "Unexpected error in Vexil (Doc.Invoke): int
    // was thrown".
    return AutomationError(kUnexpectedFailure, "Unexpected error in Vexil (" + Where(source, procedure) +
                                                   "): " + TypeName(abi::__cxa_current_exception_type()) +
                                                   " was thrown");
  }
}

}  // namespace

void SetUnexpectedErrorLog(UnexpectedErrorLog log) noexcept { g_log = log; }

AutomationError ErrorOfCaughtException(const automation::Object* source, std::string_view procedure,
                                       std::string_view arguments) noexcept {
  try {
    bool unexpected = true;
    AutomationError error = Classify(source, procedure, unexpected);
    // Loaded once, so a log removed between the test and the call cannot become a null call.
    if (const UnexpectedErrorLog log = g_log; unexpected && log) log(source, procedure, arguments, error);
    return error;
  } catch (...) {
    // Not even the error could be made: the one that needs nothing more.
    return AutomationError(7, {});
  }
}

HRESULT HresultOfCaughtException(const automation::Object* source, std::string_view procedure) noexcept {
  try {
    return HresultFromError(ErrorOfCaughtException(source, procedure));
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace vexil::com
