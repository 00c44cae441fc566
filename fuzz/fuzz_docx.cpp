// Feeds arbitrary bytes to the .docx loader as a package, then reads what it opened: tables,
// rows, cells, merges, bookmarks, fields, paragraphs, sections and styles. A damaged package
// must be refused with an automation error; any other escape, crash or leak is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "automation/error.h"
#include "docx/readback.h"

namespace {

using vexil::docx::DocumentView;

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
  } catch (const vexil::automation::AutomationError&) {
  }
  return 0;
}
