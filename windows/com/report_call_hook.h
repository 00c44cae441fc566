// What happens around a report method a host calls on clsVexil through COM (Export, ExportQDFX,
// ExportQDFX1, ...). vexil.dll saves and opens what the call left open (windows/documents/
// installs that); with nothing installed the call simply runs.
#pragma once

#include <functional>
#include <string_view>

namespace vexil::com {

// Runs `call`, the host's call of `method` (`exportKey` is Export's argument, else empty), and
// does what the server needs around it. Whatever `call` raises leaves the wrapper unchanged.
using ReportCallWrapper = std::function<void(std::string_view method, std::string_view exportKey,
                                             const std::function<void()>& call)>;

// Installs the wrapper of this server (none, the default, to remove it).
void SetReportCallWrapper(ReportCallWrapper wrapper);
// Runs `call` through the installed wrapper, or on its own when there is none.
void RunReportCall(std::string_view method, std::string_view exportKey, const std::function<void()>& call);

}  // namespace vexil::com
