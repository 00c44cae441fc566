#include "documents/report_names.h"

#include "automation/error.h"
#include "component/catalog.h"

namespace vexil::documents {

namespace {

bool TrimmedAtEnds(char c) { return c == '.' || c == ' '; }

// The longest prefix of at most `bytes` bytes that does not split a UTF-8 sequence.
std::string_view Utf8Prefix(std::string_view text, size_t bytes) {
  if (text.size() <= bytes) return text;
  size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string_view ReportNameOf(std::string_view catalogKey) {
  for (const component::CatalogEntry& entry : component::kReportCatalog) {
    if (entry.key != catalogKey) continue;
    std::string_view title = entry.title;
    if (title.starts_with(kCatalogProjectName)) title.remove_prefix(kCatalogProjectName.size());
    return title;
  }
  return {};
}

std::string ProjectNameOf(host::ProjectDoc& doc) {
  try {
    automation::Ref<host::ProjectInfo> info = doc.Info();
    return info ? info->GetValue("工程名称") : std::string();
  } catch (const automation::AutomationError&) {
    return {};  // the documents are then named after their reports alone
  }
}

std::string SafeProjectName(std::string_view projectName) {
  while (!projectName.empty() && TrimmedAtEnds(projectName.front())) projectName.remove_prefix(1);
  std::string_view kept = Utf8Prefix(projectName, kMaxProjectNameBytes);
  while (!kept.empty() && TrimmedAtEnds(kept.back())) kept.remove_suffix(1);
  return std::string(kept);
}

std::string DocumentNameOf(std::string_view projectName, std::string_view reportName) {
  // "工程量" (quantities) is a word of its own: "建设工程工程量清单" keeps both, as the national
  // standard's title does.
  constexpr std::string_view kShared = "工程";
  const std::string project = SafeProjectName(projectName);
  if (project.ends_with(kShared) && reportName.starts_with(kShared) && !reportName.starts_with("工程量"))
    reportName.remove_prefix(kShared.size());
  return project + std::string(reportName);
}

}  // namespace vexil::documents
