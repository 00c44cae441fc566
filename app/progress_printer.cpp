#include "app/progress_printer.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "component/catalog.h"
#include "reports/common/progress.h"

namespace vexil::app {

namespace {

// The reports name themselves by generator; a person knows them by their catalog titles.
std::string_view TitleOf(std::string_view report) {
  for (const component::CatalogEntry& entry : component::kReportCatalog)
    if (entry.generator == report || entry.key == report) return entry.title;
  if (report == "ExportQDFX") return "工程综合单价分析表";
  return report;
}

void PrintProgress(std::string_view report, int32_t bill, int32_t total) {
  const std::string_view title = TitleOf(report);
  std::fprintf(stderr, "\r\033[K%.*s: 清单 %d/%d", static_cast<int>(title.size()), title.data(), bill, total);
  if (bill >= total) std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

void InstallProgressPrinter() {
  if (isatty(STDERR_FILENO)) reports::SetProgressHook(PrintProgress);
}

}  // namespace vexil::app
