/*
 * Builds progress lines as plain text and shows them on one terminal line that is overwritten
 * until its step is complete. The report hook is installed process-wide, while the save and PDF
 * printers are handed back for the caller to pass on. All three test the terminal once, when they
 * are set up, and not for each line.
 */
#include "app/progress_printer.h"

#include <unistd.h>

#include <cstdio>

#include "component/catalog.h"
#include "documents/report_names.h"

namespace vexil::app {

namespace {

// The reports name themselves by generator; a person knows them by their catalog titles.
std::string_view TitleOf(std::string_view report) {
  // Either the generator or the key identifies an entry; a name found nowhere is shown as it came.
  for (const component::CatalogEntry& entry : component::kReportCatalog)
    if (entry.generator == report || entry.key == report) return entry.title;
  if (report == "ExportQDFX") return documents::kWholeProjectReportName;
  return report;
}

// Rewrites the terminal's current line; `last` ends it.
void Show(const std::string& line, bool last) {
  // Returns to the first column and clears to the line's end, so a shorter text leaves no remains
  // of a longer one.
  std::fprintf(stderr, "\r\033[K%s", line.c_str());
  if (last) std::fputc('\n', stderr);
  std::fflush(stderr);
}

bool ToTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace

std::string ReportProgressLine(std::string_view report, int32_t done, int32_t total,
                               reports::ProgressUnit unit) {
  const char* counted = unit == reports::ProgressUnit::kDivision ? "分部" : "清单";
  return std::string(TitleOf(report)) + ": " + counted + " " + std::to_string(done) + "/" +
         std::to_string(total);
}

std::string SaveProgressLine(std::string_view document, docx::SaveStage stage) {
  const char* what = "";
  switch (stage) {
    case docx::SaveStage::kWritingParts: what = "生成文档内容"; break;
    case docx::SaveStage::kPacking: what = "压缩"; break;
    case docx::SaveStage::kWritingFile: what = "写入文件"; break;
    case docx::SaveStage::kDone: what = "已保存"; break;
  }
  return "保存 " + std::string(document) + ": " + what;
}

std::string PdfProgressLine(const std::filesystem::path& document, size_t n, size_t m) {
  return "PDF " + std::to_string(n) + "/" + std::to_string(m) + ": " + document.filename().string();
}

void InstallProgressPrinter() {
  if (!ToTerminal()) return;
  reports::SetProgressHook(
      [](std::string_view report, int32_t done, int32_t total, reports::ProgressUnit unit) {
        // At 3/25 the line stays open for rewriting; 25/25, or a total of 0, ends it.
        Show(ReportProgressLine(report, done, total, unit), done >= total);
      });
}

std::function<void(const std::string&, docx::SaveStage)> SaveProgressPrinter() {
  if (!ToTerminal()) return {};
  return [](const std::string& document, docx::SaveStage stage) {
    Show(SaveProgressLine(document, stage), stage == docx::SaveStage::kDone);
  };
}

std::function<void(const std::filesystem::path&, size_t, size_t)> PdfProgressPrinter() {
  if (!ToTerminal()) return {};
  return [](const std::filesystem::path& document, size_t n, size_t m) {
    // n counts conversions started, so 3/3 ends the line when the last one begins, not when its
    // PDF is there.
    Show(PdfProgressLine(document, n, m), n >= m);
  };
}

}  // namespace vexil::app
