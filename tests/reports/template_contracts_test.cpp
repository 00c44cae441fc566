// The template contracts the program checks customised templates against are what the reports
// reach: the bookmarks they ask for and the cells of table 1 they address, logged while every
// report runs on the sample estimate.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "reports/common/template_contracts.h"
#include "tests/reports/support/report_run.h"

namespace vexil::testing {
namespace {

std::string SampleEstimate() {
  std::ifstream in(VEXIL_SOURCE_DIR "/examples/sample-estimate.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Reached {
  std::set<std::string> bookmarks;
  int32_t column = 0;  // the highest column of any Table.Cell(row, column)
};

// The reports run one by one on every bill item, each on a Word that logs its calls.
Reached ReachedBy(const std::vector<std::string>& keys) {
  Reached reached;
  for (const std::string& key : keys) {
    ReportRun run(SampleEstimate());
    run.SelectAll();
    run.FailWordCall(0);  // no call fails; every one is logged
    if (key.empty()) {
      run.ExportWholeProject();
    } else {
      run.Export(key);
    }
    const std::regex bookmark(R"(Bookmarks\.Item\((.*)\))"), cell(R"(Table\.Cell\((\d+),(\d+)\))");
    for (const std::string& call : run.CallLog().calls) {
      std::smatch match;
      if (std::regex_match(call, match, bookmark)) reached.bookmarks.insert(match[1]);
      if (std::regex_match(call, match, cell)) reached.column = std::max(reached.column, std::stoi(match[2]));
    }
  }
  return reached;
}

TEST(TemplateContractsTest, EachContractIsWhatItsReportsReach) {
  const std::map<std::string_view, std::vector<std::string>> reportsOf = {
      {"report.rep", {"QDFX", ""}},  // "": the whole-project analysis
      {"report1.rep", {"QDFX1"}},
      {"report2.rep", {"QDFX2"}},
      {"分部分项工程量清单报价汇总表.rep", {"QDFXBJHZ"}},
  };
  for (const reports::TemplateContract& contract : reports::kTemplateContracts) {
    SCOPED_TRACE(std::string(contract.file));
    const Reached reached = ReachedBy(reportsOf.at(contract.file));
    std::set<std::string> named;
    for (const reports::BookmarkNeed& need : contract.bookmarks) named.insert(std::string(need.name));
    EXPECT_EQ(reached.bookmarks, named);
    EXPECT_EQ(reached.column, *std::max_element(contract.cellsOfRow.begin(), contract.cellsOfRow.end()));
    EXPECT_EQ(static_cast<int32_t>(contract.cellsOfRow.size()), contract.rows - contract.headingRows);
  }
}

}  // namespace
}  // namespace vexil::testing
