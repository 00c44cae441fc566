// The rows of the installation analysis and calculation tables: lines are written one row after
// the other above a totals row, and each line gets a row inserted through the selection. Every
// Word call is its own skip-on-error statement; rows and columns are 1-based.
#pragma once

#include <cstdint>

#include "reports/common/cell_text.h"
#include "word/word.h"

namespace vexil::reports {

class LineRows {
 public:
  // firstRow: the row of the first line. selectColumn: the cell selected to insert or delete rows.
  LineRows(const automation::Ref<word::Application>& app, const automation::Ref<word::Table>& table,
           int32_t firstRow, int32_t selectColumn)
      : app_(app), table_(table), row_(firstRow), selectColumn_(selectColumn) {}

  // Row r, the one being written.
  int32_t Row() const { return row_; }
  void NextRow() { row_ = row_ + 1; }
  // Cell (r, column) = value(), see WriteCell.
  template <class Value>
  void Write(int32_t column, Value&& value) {
    WriteCell(table_, row_, column, value);
  }

  // Row r, where a new block starts, takes that block's first line.
  void StartBlock() { freeRow_ = true; }
  // Before a line: a row goes in above the totals row, so that one stays free below row r for the
  // line after this one.
  void AddLineRow();
  // After the last line: the spare row the last insertion left is removed, making row r the
  // totals row. A failed last insertion left none; should the row stay, it stays empty and the
  // totals row is the one below it.
  void RemoveSpareRow();

 private:
  automation::Ref<word::Application> app_;
  automation::Ref<word::Table> table_;
  int32_t row_;
  int32_t selectColumn_;
  // Row r is free for the next line: the block's first row, or the spare the last insertion
  // left. After a failed insertion row r is the totals row itself.
  bool freeRow_ = true;
};

}  // namespace vexil::reports
