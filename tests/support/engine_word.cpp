/*
 * Makes engine-backed Word instances and turns a live document into plain rows, cells and
 * paragraphs by way of a saved .docx. Tests therefore see what reached the file, not the engine's
 * state in memory.
 */
#include "tests/support/engine_word.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "docx/engine.h"
#include "docx/readback.h"

namespace vexil::testing {

automation::Ref<word::Application> CreateEngineApplication() {
  // Registration brackets this one creation, so a later CreateApplication does not find the engine
  // by accident.
  docx::InstallWord();
  automation::Ref<word::Application> app = word::CreateApplication();
  docx::UninstallWord();
  return app;
}

void SaveDocx(const automation::Ref<word::Document>& document, const std::string& path) {
  docx::SaveDocument(document, path, docx::Overwrite::kReplace);
}

DocumentView ReadBack(const automation::Ref<word::Document>& document) {
  static std::atomic<int> saved{0};
  // The process id keeps test processes running side by side apart; the counter does so for files
  // within one process.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vexil-report-tests-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / ("document-" + std::to_string(++saved) + ".docx");
  docx::SaveDocument(document, path, docx::Overwrite::kReplace);
  const docx::DocumentView saved_view = docx::DocumentView::Open(path);
  // The loops below run after the file is gone, so they rely on saved_view alone.
  std::filesystem::remove(path);

  DocumentView view;
  for (int32_t t = 1; t <= saved_view.TableCount(); ++t) {
    TableView table;
    for (int32_t r = 1; r <= saved_view.RowCount(t); ++r) {
      std::vector<TableView::CellView> cells;
      // Cells are counted per row, since rows of one table may differ in length.
      for (int32_t c = 1; c <= saved_view.CellCount(t, r); ++c)
        cells.push_back({saved_view.CellText(t, r, c), saved_view.Merge(t, r, c) == docx::VerticalMerge::kContinue});
      table.rows.push_back(std::move(cells));
    }
    view.tables.push_back(std::move(table));
  }
  view.paragraphs = saved_view.ParagraphTexts();
  return view;
}

}  // namespace vexil::testing
