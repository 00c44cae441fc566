// The error log: one line per error trapped by error-handling code, appended to Errlist.log in
// the component's folder (AppPath()). Logging never raises; a record that cannot be written is
// lost without a word.
//
// Line: "Vexil.Ver:1.0.0 <date> <time> <class>.<procedure>(<arguments>) Err(<number>):<description>"
// in double quotes, ended by CR LF; date and time in the short formats of the user's locale
// (Linux: LC_TIME, strftime %x and %X; Windows: the user's short date and time formats);
// "<class>." only when the source is an object. Texts are written unchanged: UTF-8 on Linux, in
// the system's ANSI code page on Windows (platform/log_file.h).
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "automation/error.h"
#include "automation/object.h"
#include "automation/variant.h"

namespace vexil::component {

inline constexpr std::string_view kErrorLogFileName = "Errlist.log";

// `error` is the error the caller has just trapped. `source` may be null.
void LogError(const automation::Object* source, std::string_view procedureName, std::string_view argumentText,
              const automation::AutomationError& error) noexcept;
// A source that holds no object (Empty, Nothing, a number, a text) leaves the class out.
void LogError(const automation::Variant& source, std::string_view procedureName,
              std::string_view argumentText, const automation::AutomationError& error) noexcept;

namespace detail {
// The same, into `folder` and with `now` as the current time.
void LogErrorIn(const std::string& folder, std::time_t now, const automation::Object* source,
                std::string_view procedureName, std::string_view argumentText,
                const automation::AutomationError& error) noexcept;
void LogErrorIn(const std::string& folder, std::time_t now, const automation::Variant& source,
                std::string_view procedureName, std::string_view argumentText,
                const automation::AutomationError& error) noexcept;
}  // namespace detail

}  // namespace vexil::component
