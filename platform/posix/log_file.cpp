#include "platform/log_file.h"

#include <cstdio>

namespace vexil::platform {

namespace {

// strftime in the user's locale (LC_TIME): %x is its short date, %X its time.
std::string LocalTimeText(const char* format, std::time_t now) {
  std::tm local{};
  if (!localtime_r(&now, &local)) return {};
  char text[128];
  const size_t length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

}  // namespace

std::string ShortDateText(std::time_t now) { return LocalTimeText("%x", now); }
std::string TimeText(std::time_t now) { return LocalTimeText("%X", now); }

void AppendRecord(const std::string& path, std::string_view record) noexcept {
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) return;
  std::fwrite(record.data(), 1, record.size(), file);
  std::fclose(file);
}

}  // namespace vexil::platform
