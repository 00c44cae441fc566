/*
 * Fills table sections by inserting rows through the application's selection and passing each row
 * number to a RecordWriter. A section starts with one existing row, so both fill functions insert
 * count - 1 rows and return how many rows the section occupies. Insertions push down whatever lies
 * below, so row numbers computed earlier for later sections no longer hold; the returned count
 * gives the new offset. MergeSideColumns works on rows that already exist and therefore follows
 * the filling.
 */
#include "reports/common/analysis_table.h"

#include "reports/common/number_text.h"
#include "reports/common/skip_on_error.h"

namespace vexil::reports {

namespace {
// MergeSideColumns joins only columns 7 to 10, so column 11 keeps a separate cell in each row and
// can be selected to address exactly one row.
constexpr int32_t kResourceNameColumn = 11;

// Select cell (row, 11) and add a row with Selection.Rows.Add: the new empty row stands at
// `row`, the selected one moves down.
void AddRowAt(const AnalysisTable& target, int32_t row) {
  Statement([&] { target.table->Cell(row, kResourceNameColumn)->Select(); });
  Statement([&] { target.app->Selection()->Rows()->Add(); });
}
}  // namespace

void SetCellText(const AnalysisTable& target, int32_t row, int32_t column, std::string_view text) {
  target.table->Cell(row, column)->Range()->SetText(text);
}

RecordWriter ResourceRowWriter(const AnalysisTable& target, RateColumn rate) {
  return [&target, rate](int32_t row, const ResourceRecord& record) {
    Statement([&] { SetCellText(target, row, 11, record.Name); });
    Statement([&] { SetCellText(target, row, 12, record.Unit); });
    Statement([&] { SetCellText(target, row, 13, GeneralText(record.Price)); });
    Statement([&] { SetCellText(target, row, 14, GeneralText(record.Amount)); });
    Statement(
        [&] { SetCellText(target, row, 15, rate == RateColumn::Shown ? GeneralText(record.Rate) : ""); });
    Statement([&] { SetCellText(target, row, 16, GeneralText(record.Sum)); });
  };
}

void WriteSerial(const AnalysisTable& target, int32_t row, int32_t& serial) {
  Statement([&] { SetCellText(target, row, 1, SerialText(serial)); });
  ++serial;
}

int32_t FillLastFirstSection(const AnalysisTable& target, int32_t firstRow, const ResourceList& lines,
                             const RecordWriter& write) {
  const auto count = static_cast<int32_t>(lines.size());
  // An empty section still occupies its existing row, hence 1 and not 0.
  if (count == 0) return 1;
  for (int32_t m = 0; m + 1 < count; ++m) {
    // The row below firstRow is the one selected and pushed down, so firstRow itself never moves.
    // Lines A, B, C from row 5 end up as C in row 5, A in 6 and B in 7, and 3 is returned.
    AddRowAt(target, firstRow + 1 + m);
    write(firstRow + 1 + m, lines[static_cast<size_t>(m)]);
  }
  write(firstRow, lines.back());
  return count;
}

int32_t FillInOrderSection(const AnalysisTable& target, int32_t firstRow, const ResourceList& lines,
                           const RecordWriter& write) {
  const auto count = static_cast<int32_t>(lines.size());
  if (count == 0) return 1;
  for (int32_t m = 0; m + 1 < count; ++m) {
    // Here the section's original row is the one pushed down, by one for each insertion. With A,
    // B, C from row 5, A goes into row 5 and B into 6, and the original row, now row 7, takes C
    // below.
    AddRowAt(target, firstRow + m);
    write(firstRow + m, lines[static_cast<size_t>(m)]);
  }
  write(firstRow + count - 1, lines.back());
  return count;
}

void MergeSideColumns(const AnalysisTable& target, int32_t firstRow, int32_t rows) {
  for (int32_t column = 7; column <= 10; ++column) {
    Statement([&] { target.table->Cell(firstRow, column)->Select(); });
    // The selection already covers the top cell, so four rows from row 5 need an extension of 3 to
    // reach row 8.
    Statement([&] { target.app->Selection()->MoveDown(word::wdLine, rows - 1, word::wdExtend); });
    Statement([&] { target.app->Selection()->Cells()->Merge(); });
  }
}

}  // namespace vexil::reports
