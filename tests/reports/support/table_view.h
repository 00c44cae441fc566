// One table of a document read back through the engine's reader, as the report tests look at it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "docx/readback.h"

namespace vexil::testing {

// The cells of body-level table `table` (1-based). Rows and columns are Word's, cells counted
// per row as Table.Cell counts them.
class TableView {
 public:
  TableView(docx::DocumentView document, int32_t table) : document_(std::move(document)), table_(table) {}
  int32_t RowCount() const { return document_.RowCount(table_); }
  // The cell's paragraphs joined by "\r"; "" past the end, so a test can say what it expects of
  // a row that is not there.
  std::string Text(int32_t row, int32_t column) const { return document_.CellText(table_, row, column); }
  // The lower part of a vertical merge.
  bool Continues(int32_t row, int32_t column) const {
    return document_.Merge(table_, row, column) == docx::VerticalMerge::kContinue;
  }

 private:
  docx::DocumentView document_;
  int32_t table_;
};

// Table `table` (1-based) of the document; a table that is not there fails the test.
inline TableView Table(const docx::DocumentView& document, int32_t table) {
  EXPECT_LE(table, document.TableCount()) << "the document has no table " << table;
  return TableView(document, table);
}

// The body paragraphs outside tables, each followed by "\n".
inline std::string ParagraphText(const docx::DocumentView& document) {
  std::string out;
  for (const std::string& p : document.ParagraphTexts()) out += p + "\n";
  return out;
}

}  // namespace vexil::testing
