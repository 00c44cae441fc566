/*
 * Composes document names from a cleaned project name and a fixed report name. SafeProjectName()
 * replaces characters first, then trims the front, cuts to the byte limit and trims the back; only
 * the project part is cleaned or shortened.
 */
#include "app/report_names.h"

#include <array>
#include <utility>

namespace vexil::app {

namespace {

// Each catalog report's own name: its catalog title without the client project's name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kReportNames{{
    {"QDFX", "综合单价分析表(装饰工程)"},
    {"QDFX1", "综合单价分析表(安装工程)"},
    {"QDFX2", "综合单价计算表(安装工程)"},
    {"QDFXBJHZ", "工程量清单报价汇总表(安装工程)"},
}};

bool KeptOutOfFileNames(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|': return true;
    default: return false;
  }
}

bool TrimmedAtEnds(char c) { return c == '.' || c == ' '; }

// The longest prefix of at most `bytes` bytes that does not split a UTF-8 sequence.
std::string_view Utf8Prefix(std::string_view text, size_t bytes) {
  if (text.size() <= bytes) return text;
  // text[end] is the first byte dropped; while it continues a character, the cut moves back. One
  // ASCII letter and 40 three-byte characters make 121 bytes: a limit of 120 steps back to 118,
  // dropping the last character whole.
  size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string_view ReportNameOf(std::string_view catalogKey) {
  for (const auto& [key, name] : kReportNames)
    if (key == catalogKey) return name;
  return {};
}

std::string SafeProjectName(std::string_view projectName) {
  std::string safe;
  for (char c : projectName) {
    // Compares with the output so far, so "a...b" becomes "a.b".
    if (c == '.' && !safe.empty() && safe.back() == '.') continue;
    safe += KeptOutOfFileNames(static_cast<unsigned char>(c)) ? '_' : c;
  }
  size_t first = 0;
  while (first < safe.size() && TrimmedAtEnds(safe[first])) ++first;
  // Leading dots and blanks are gone before the cut and use up none of the limit; the cut can
  // expose new ones at the back, hence the trim after it.
  std::string_view kept = Utf8Prefix(std::string_view(safe).substr(first), kMaxProjectNameBytes);
  while (!kept.empty() && TrimmedAtEnds(kept.back())) kept.remove_suffix(1);
  return std::string(kept);
}

std::string DocumentNameOf(std::string_view projectName, std::string_view reportName) {
  return SafeProjectName(projectName) + std::string(reportName);
}

}  // namespace vexil::app
