// The platform's part of the error log (component/error_log.h): the current date and time as the
// system shows them, and appending one record to the log file.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace vexil::platform {

// `now` in the system's short date format and in its time format (UTF-8); empty when the
// text cannot be formed.
std::string ShortDateText(std::time_t now);
std::string TimeText(std::time_t now);

// Appends `record` (UTF-8, line end included) to the file at `path` (UTF-8), creating it; the
// file is open for this call only. Linux writes the bytes unchanged; Windows writes them in the
// system's ANSI code page. Never raises: a record that cannot be written is lost.
void AppendRecord(const std::string& path, std::string_view record) noexcept;

}  // namespace vexil::platform
