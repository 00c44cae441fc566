/*
 * Creates Word applications backed by the docx engine and turns their documents into views that
 * tests can inspect. A document is read back by way of a real file, so checks see what was saved
 * rather than the live object's state.
 */
#include "tests/reports/support/engine_word.h"

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <string>

#include "docx/engine.h"
#include "docx/readback.h"
#include "tests/support/scratch_root.h"
#include "word_choice/create_application.h"

namespace vexil::testing {

automation::Ref<word::Application> CreateEngineApplication() {
  // The engine is installed only around this one creation and uninstalled before the application
  // is returned.
  docx::InstallWord();
  automation::Ref<word::Application> app = word::CreateApplication();
  docx::UninstallWord();
  return app;
}

void SaveDocx(const automation::Ref<word::Document>& document, const std::string& path) {
  docx::SaveDocument(document, path, docx::Overwrite::kReplace);
}

docx::DocumentView ReadBack(const automation::Ref<word::Document>& document) {
  static std::atomic<int> saved{0};
  const std::filesystem::path folder = ScratchRoot() / "read-back";
  std::filesystem::create_directories(folder);
  // The counter gives each read-back in the process its own file name.
  const std::filesystem::path path = folder / ("document-" + std::to_string(++saved) + ".docx");
  docx::SaveDocument(document, path, docx::Overwrite::kReplace);
  docx::DocumentView view = docx::DocumentView::Open(path);
  std::filesystem::remove(path);
  return view;
}

}  // namespace vexil::testing
