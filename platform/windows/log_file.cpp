/*
 * Forms the date and time texts of a log record and appends records to the file. Both texts go
 * through FormattedTime, which turns the time into local time and lets the caller's function
 * format it for the user's locale.
 */
#include <windows.h>

#include "platform/log_file.h"
#include "platform/windows/text_encoding.h"

namespace vexil::platform {

namespace {

// time_t counts seconds since 1970 in UTC; FILETIME counts 100 ns since 1601.
bool LocalSystemTime(std::time_t now, SYSTEMTIME& local) {
  // 11644473600 is the number of seconds between the two starting points, so a time of 0 gives
  // 116444736000000000 ticks. FILETIME holds them as a low and a high half of 32 bits.
  const ULONGLONG ticks = (static_cast<ULONGLONG>(now) + 11644473600ULL) * 10000000ULL;
  FILETIME file{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME universal;
  return FileTimeToSystemTime(&file, &universal) &&
         SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local);
}

// The format function returns the number of characters including the closing zero, or 0 on
// failure; a length of 1 or less therefore means no text.
template <class Format>
std::string FormattedTime(std::time_t now, Format format) {
  SYSTEMTIME local;
  if (!LocalSystemTime(now, local)) return {};
  wchar_t text[128];
  const int length = format(local, text, static_cast<int>(std::size(text)));
  if (length <= 1) return {};
  return Utf8FromWide(std::wstring_view(text, static_cast<size_t>(length - 1)));
}

}  // namespace

std::string ShortDateText(std::time_t now) {
  return FormattedTime(now, [](const SYSTEMTIME& time, wchar_t* text, int size) {
    return GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, size, nullptr);
  });
}

std::string TimeText(std::time_t now) {
  return FormattedTime(now, [](const SYSTEMTIME& time, wchar_t* text, int size) {
    return GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, text, size);
  });
}

void AppendRecord(const std::string& path, std::string_view record) noexcept {
  try {
    // Both conversions that can throw, of the record and of the path, finish before the file is
    // open, so no handle is left behind.
    const std::string bytes = AnsiFromUtf8(record);
    // FILE_APPEND_DATA alone: every write goes to the end, even with another appender.
    HANDLE file =
        CreateFileW(WideFromUtf8(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  } catch (...) {
    // Converting the record ran out of memory: the record is lost.
  }
}

}  // namespace vexil::platform
