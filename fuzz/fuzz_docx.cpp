// Feeds arbitrary bytes to the .docx loader as a package, then reads what it opened: tables,
// rows, cells, merges, bookmarks, fields, paragraphs, sections and styles. A package that opens
// is then used as a template the way the reports use one: opened in Word, a cell and a bookmark
// block copied and pasted, the whole story pasted into a blank document, which is serialized.
// A damaged package must be refused with an automation error, and a failing Word call must fail
// with one; any other escape, crash or leak is a finding.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "automation/error.h"
#include "docx/document_model.h"
#include "docx/engine.h"
#include "docx/readback.h"
#include "word/word.h"
#include "word_choice/create_application.h"

namespace {

using namespace vexil;
using automation::Ref;
using docx::DocumentView;

// Reads of tables stop at a bound, so that a big but valid input costs no more than a small one.
constexpr int32_t kMaxReads = 64;

void ReadTables(const DocumentView& view) {
  const int32_t tables = std::min(view.TableCount(), kMaxReads);
  for (int32_t t = 1; t <= tables; ++t) {
    const int32_t rows = std::min(view.RowCount(t), kMaxReads);
    for (int32_t r = 1; r <= rows + 1; ++r) {
      const int32_t cells = std::min(view.CellCount(t, r), kMaxReads);
      for (int32_t c = 0; c <= cells + 1; ++c) {
        view.CellText(t, r, c);
        view.GridSpan(t, r, c);
        view.Merge(t, r, c);
      }
    }
  }
}

// One statement under the reports' skip-on-error handling.
template <class F>
void Statement(F&& statement) {
  try {
    statement();
  } catch (const automation::AutomationError&) {
  }
}

void UseAsTemplate(const std::string& bytes) {
  // Documents.Add opens a file: one per process, removed when the fuzzer exits.
  struct TemplateFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fuzz_docx-" + std::to_string(getpid()) + ".docx");
    ~TemplateFile() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  };
  static const TemplateFile file;
  const std::filesystem::path& path = file.path;
  static Ref<word::Application> app = [] {
    setenv("SOURCE_DATE_EPOCH", "1767225600", 1);  // the two saves compared carry the same dates
    docx::InstallWord();
    return word::CreateApplication();
  }();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

  Ref<word::Document> blank = app->Documents()->Add();
  Ref<word::Document> doc;
  Statement([&] { doc = app->Documents()->Add(path.string()); });
  if (!doc) {
    blank->Close(false);
    return;
  }
  (void)docx::SerializeDocument(doc);  // what opened saves again, before any change
  Statement([&] { doc->Range(0, 1)->Text(); });
  Statement([&] {
    auto marks = doc->Bookmarks();
    if (marks->Exists("start") && marks->Exists("end")) {
      doc->Range(marks->Item("start")->Start(), marks->Item("end")->End())->Copy();
      marks->Item("end1")->Select();
      app->Selection()->Paste();
    }
  });
  Statement([&] {
    auto table = doc->Tables()->Item(1);
    table->Cell(2, 1)->Select();
    app->Selection()->Rows()->Add();
    app->Selection()->MoveRight(word::wdCharacter, 2, word::wdExtend);
    app->Selection()->Cells()->Merge();
    table->Cell(1, 1)->Range()->SetText("\x01x");
  });
  // The whole story pasted three times into two blank documents, one sealing its first blocks at every
  // chance and one never: both must save the same bytes, also after a read that reaches the
  // sealed blocks and one more paste.
  Statement([&] {
    app->Selection()->WholeStory();
    app->Selection()->Copy();
  });
  Ref<word::Document> sealedBlank = app->Documents()->Add();
  std::string saved[2];
  for (int sealed = 0; sealed < 2; ++sealed) {
    const Ref<word::Document>& target = sealed ? sealedBlank : blank;
    docx::detail::DocumentModel::SetSealBytes(sealed ? 1 : SIZE_MAX);
    for (int k = 0; k < 3; ++k) {
      Statement([&] {
        target->Activate();
        app->Selection()->Paste();
      });
      if (k == 1) Statement([&] { target->Range(0, 1)->Text(); });
    }
    saved[sealed] = docx::SerializeDocument(target);
  }
  docx::detail::DocumentModel::SetSealBytes(0);
  if (saved[0] != saved[1]) std::abort();  // sealing changed the document
  doc->Close(false);
  blank->Close(false);
  sealedBlank->Close(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const DocumentView view = DocumentView::FromBytes(bytes);
    ReadTables(view);
    view.Bookmarks();
    view.Fields();
    view.ParagraphTexts();
    view.SectionCount();
    view.StyleIds();
    for (const auto& name : view.PartNames()) view.Part(name);
  } catch (const automation::AutomationError&) {
    return 0;
  }
  UseAsTemplate(bytes);
  return 0;
}
