// What the analysis reports' tests expect of the blocks of one bill item's table: its row count,
// and the entry rows that begin a block with the serial number each shows.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/report_run.h"

namespace vexil::testing {

struct BlockCountCase {
  const char* name;
  std::vector<std::string> children;
  std::optional<int> childCount;
  int rows;
  std::vector<std::pair<int, std::string>> serials;  // entry row, serial text ("" for a template block)
};

// Each listed entry row begins a block: the template's "人工费" stands in column 8.
inline void ExpectBlockRows(const TableView& t, const BlockCountCase& c) {
  EXPECT_EQ(t.RowCount(), c.rows);
  for (const auto& [row, serial] : c.serials) {
    EXPECT_EQ(t.Text(row, 1), serial) << "row " << row;
    EXPECT_EQ(t.Text(row, 8), "人工费") << "row " << row << " begins a block";
  }
}

}  // namespace vexil::testing
