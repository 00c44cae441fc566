/*
 * Keeps one wrapper for the whole module in a function-local static and sends report calls through
 * it, or runs them directly while it is empty.
 */
#include "windows/com/report_call_hook.h"

#include <utility>

namespace vexil::com {

namespace {

ReportCallWrapper& Wrapper() {
  static ReportCallWrapper wrapper;
  return wrapper;
}

}  // namespace

void SetReportCallWrapper(ReportCallWrapper wrapper) { Wrapper() = std::move(wrapper); }

void RunReportCall(std::string_view method, std::string_view exportKey, const std::function<void()>& call) {
  const ReportCallWrapper& wrapper = Wrapper();
  if (wrapper) {
    wrapper(method, exportKey, call);
  } else {
    call();
  }
}

}  // namespace vexil::com
