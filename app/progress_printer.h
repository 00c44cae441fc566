// Progress on standard error, for a person watching a terminal: one line per report, rewritten
// as its bills (or the summary's divisions) go by ("岚澄大厦...: 清单 3/25"), then one per saved
// document and one per PDF conversion. Shown only when standard error is a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "docx/engine.h"
#include "reports/common/progress.h"

namespace vexil::app {

// Installs the reports' progress hook when standard error is a terminal; otherwise leaves it empty.
void InstallProgressPrinter();

// For a document being saved: prints each stage the save reaches; empty when standard error is
// not a terminal.
std::function<void(const std::string& document, docx::SaveStage stage)> SaveProgressPrinter();
// For the PDF conversions: "which document, n of m"; empty when standard error is not a terminal.
std::function<void(const std::filesystem::path& document, size_t n, size_t m)> PdfProgressPrinter();

// The lines shown, without the terminal's control characters.
std::string ReportProgressLine(std::string_view report, int32_t done, int32_t total,
                               reports::ProgressUnit unit);
std::string SaveProgressLine(std::string_view document, docx::SaveStage stage);
std::string PdfProgressLine(const std::filesystem::path& document, size_t n, size_t m);

}  // namespace vexil::app
