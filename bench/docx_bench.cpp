// Cost of the engine under the reports' access patterns: the installation analysis (one table of
// every bill: block pasted at the end of the table, then a row inserted per line and one deleted
// per bill, with cell writes around a moving row), gathering pages in a collector, appending whole
// reports to a merge document, and saving.
//
//   ./build/bin/docx_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "docx/engine.h"
#include "docx/readback.h"
#include "word/word.h"
#include "word_choice/create_application.h"

namespace {

using vexil::automation::Ref;
namespace word = vexil::word;
namespace docx = vexil::docx;

std::string CellXml(const std::string& text) {
  return "<w:tc><w:tcPr><w:tcW w:w=\"700\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:jc "
         "w:val=\"center\"/></w:pPr>"
         "<w:r><w:rPr><w:sz w:val=\"18\"/></w:rPr><w:t>" +
         text + "</w:t></w:r></w:p></w:tc>";
}

std::string RowXml(const std::string& prefix, const std::string& first = {}, const std::string& last = {}) {
  std::string row = "<w:tr>";
  for (int c = 1; c <= 21; ++c) {
    std::string cell = CellXml(prefix.empty() ? "" : prefix + std::to_string(c));
    if (c == 1 && !first.empty()) cell.insert(cell.find("<w:r>"), first);
    if (c == 21 && !last.empty()) cell.insert(cell.find("</w:p>"), last);
    row += cell;
  }
  return row + "</w:tr>";
}

// The installation analysis template's shape: four heading rows, a line row and a totals row
// spanned by "XM", "end" in the paragraph after the table.
std::string InstallationTemplate() {
  static const std::string path = [] {
    std::string body = "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>";
    for (int c = 0; c < 21; ++c) body += "<w:gridCol w:w=\"700\"/>";
    body += "</w:tblGrid>";
    for (int r = 1; r <= 4; ++r) body += RowXml("标题");
    body += RowXml("", "<w:bookmarkStart w:id=\"1\" w:name=\"XM\"/>");
    body += RowXml("", "", "<w:bookmarkEnd w:id=\"1\"/>");
    body += "</w:tbl><w:p><w:bookmarkStart w:id=\"2\" w:name=\"end\"/><w:bookmarkEnd w:id=\"2\"/></w:p>";
    std::string file =
        (std::filesystem::temp_directory_path() / ("vexil-bench-" + std::to_string(::getpid()) + ".rep"))
            .string();
    std::ofstream(file, std::ios::binary) << docx::PackageWithBody(body);
    return file;
  }();
  return path;
}

constexpr int kLinesPerBill = 2;  // a bill occupies lines + 1 rows once its block is closed

Ref<word::Document> BuildInstallationTable(const Ref<word::Application>& app, int rows) {
  const int bills = rows / (kLinesPerBill + 1);
  auto doc = app->Documents()->Add(InstallationTemplate());
  doc->Bookmarks()->Item("XM")->Select();
  app->Selection()->Copy();
  doc->Bookmarks()->Item("end")->Select();
  for (int b = 1; b < bills; ++b) app->Selection()->Paste();
  auto table = doc->Tables()->Item(1);
  int r = 5;
  for (int b = 0; b < bills; ++b) {
    for (int c = 1; c <= 6; ++c) table->Cell(r, c)->Range()->SetText("12.50");
    for (int line = 0; line < kLinesPerBill; ++line) {
      table->Cell(r + 1, 7)->Select();
      app->Selection()->Rows()->Add();
      for (int c = 7; c <= 21; ++c) table->Cell(r, c)->Range()->SetText("3.25");
      ++r;
    }
    table->Cell(r, 7)->Select();
    app->Selection()->Rows()->Delete();
    for (int c = 11; c <= 21; ++c) table->Cell(r, c)->Range()->SetText("6.50");
    ++r;
  }
  return doc;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void InstallationAnalysis(benchmark::State& state) {
  docx::InstallWord();
  const int rows = static_cast<int>(state.range(0));
  size_t heap = 0, xml = 0;
  for (auto _ : state) {
    auto app = word::CreateApplication();
    size_t before = HeapInUse();
    auto doc = BuildInstallationTable(app, rows);
    state.PauseTiming();
    heap = HeapInUse() - before;
    xml = docx::DocumentView::Of(doc).Part("word/document.xml").size();
    doc->Close(false);
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
  state.counters["xml_MB"] = static_cast<double>(xml) / 1e6;
  state.counters["heap_MB"] = static_cast<double>(heap) / 1e6;
  state.counters["us_per_row"] = benchmark::Counter(
      static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(InstallationAnalysis)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Saving, deflated on range(1) threads (0: every hardware thread); the file is the same on any.
void SaveInstallationTable(benchmark::State& state) {
  docx::InstallWord();
  auto app = word::CreateApplication();
  auto doc = BuildInstallationTable(app, static_cast<int>(state.range(0)));
  const int64_t threads = state.range(1);
  if (threads > 0) ::setenv("VEXIL_DEFLATE_THREADS", std::to_string(threads).c_str(), 1);
  else ::unsetenv("VEXIL_DEFLATE_THREADS");
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("vexil-bench-" + std::to_string(::getpid()) + ".docx");
  for (auto _ : state) docx::SaveDocument(doc, path, docx::Overwrite::kReplace);
  ::unsetenv("VEXIL_DEFLATE_THREADS");
  const auto xml = static_cast<double>(docx::DocumentView::Of(doc).Part("word/document.xml").size());
  state.counters["xml_MB"] = xml / 1e6;
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  state.counters["xml_MB_per_s"] =
      benchmark::Counter(xml / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  std::filesystem::remove(path);
  doc->Close(false);
}
BENCHMARK(SaveInstallationTable)
    ->ArgNames({"rows", "threads"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 1})
    ->Args({100000, 4})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Pages gathered in a collector: each page is a fresh template copy pasted at the collector's end;
// the cost per page must not grow with the collector.
void CollectorPages(benchmark::State& state) {
  docx::InstallWord();
  const int pages = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto app = word::CreateApplication();
    auto collector = app->Documents()->Add();
    for (int p = 0; p < pages; ++p) {
      auto page = app->Documents()->Add(InstallationTemplate());
      page->Tables()->Item(1)->Cell(5, 1)->Range()->SetText(std::to_string(p));
      app->Selection()->WholeStory();
      app->Selection()->Copy();
      collector->Activate();
      app->Selection()->Paste();
      page->Close(false);
    }
    collector->Close(false);
  }
  state.counters["us_per_page"] =
      benchmark::Counter(static_cast<double>(pages),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(CollectorPages)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A merge run: each report's whole story appended at the end of one merge document, the end found
// with EndKey first. The reports are as large as the installation table of `rows` rows; the cost
// per report must not grow with the merge document.
void MergeAppends(benchmark::State& state) {
  docx::InstallWord();
  const int reports = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    auto app = word::CreateApplication();
    auto report = BuildInstallationTable(app, rows);
    auto merge = app->Documents()->Add();
    state.ResumeTiming();
    for (int r = 0; r < reports; ++r) {
      report->Activate();
      app->Selection()->WholeStory();
      app->Selection()->Copy();
      merge->Activate();
      app->Selection()->EndKey(word::wdStory);
      app->Selection()->Paste();
    }
    state.PauseTiming();
    merge->Close(false);
    report->Close(false);
    state.ResumeTiming();
  }
  state.counters["us_per_report"] =
      benchmark::Counter(static_cast<double>(reports),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(MergeAppends)->Args({100, 300})->Args({400, 300})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
