// The parts of filling an analysis table (table 1 of "report.rep") that the decoration and the
// whole-project analysis share word for word: cell writes, the rows of one section and the
// merge of a section's side columns, the resource rows and the serial number. Each Word call is one statement
// under skip-on-error handling; rows and columns are 1-based.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "reports/common/resource_record.h"
#include "word/word.h"

namespace vexil::reports {

// The table a block is written into and the application whose selection adds and merges rows
// (the table's document must be the active one).
struct AnalysisTable {
  automation::Ref<word::Application> app;
  automation::Ref<word::Table> table;  // Nothing makes every write fail and be passed over
};

// Table.Cell(row, column).Range.Text = text, raising what Word raises.
void SetCellText(const AnalysisTable& target, int32_t row, int32_t column, std::string_view text);

using RecordWriter = std::function<void(int32_t row, const ResourceRecord& record)>;

// Whether a resource row shows the record's rate in column 15 or writes that cell empty.
enum class RateColumn { Empty, Shown };

// Writes a record into columns 11 to 16 of its row: name, unit, price, amount, rate (or "") and
// sum, the numbers in general text, each cell its own statement. The writer refers to `target`,
// which must outlive it.
RecordWriter ResourceRowWriter(const AnalysisTable& target, RateColumn rate);

// The entry's serial number into column 1 of `row`; serial advances by one, also when the write
// fails.
void WriteSerial(const AnalysisTable& target, int32_t row, int32_t& serial);

// The labour section from firstRow: one row is added below firstRow for every line but the last,
// the last line is written into firstRow, the others follow in list order. Returns the section's
// row count (at least 1; an empty list writes nothing).
int32_t FillLastFirstSection(const AnalysisTable& target, int32_t firstRow, const ResourceList& lines,
                             const RecordWriter& write);

// A material or machine section from firstRow: the lines in list order, one row added for every
// line but the last. Returns the section's row count (at least 1).
int32_t FillInOrderSection(const AnalysisTable& target, int32_t firstRow, const ResourceList& lines,
                           const RecordWriter& write);

// Merges columns 7, 8, 9 and 10 over `rows` rows from firstRow: select the top cell, extend
// down rows - 1 lines, merge. With one row Word refuses the merge, which is passed over.
void MergeSideColumns(const AnalysisTable& target, int32_t firstRow, int32_t rows);

}  // namespace vexil::reports
