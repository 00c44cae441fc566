// A cell write of the installation reports' tables under skip-on-error handling.
#pragma once

#include <cstdint>
#include <string>

#include "reports/common/skip_on_error.h"
#include "word/word.h"

namespace vexil::reports {

// Table.Cell(row, column).Range.Text = value(), one statement. The value is read inside it, so a
// failing host read leaves the cell as a failing write does.
template <class Value>
void WriteCell(const automation::Ref<word::Table>& table, int32_t row, int32_t column, Value&& value) {
  Statement([&] {
    auto text = [&] { return std::string(value()); };
    table->SetCellText(row, column, text);
  });
}

}  // namespace vexil::reports
