// Skip-on-error in the analysis blocks of both reports: one host member that fails leaves
// exactly the cells of its own statements as the template has them (or, for a record field, the
// record's zero), and every other cell is written as without the failure.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "component/app_path.h"
#include "reports/common/document_steps.h"
#include "reports/decoration_analysis/blocks.h"
#include "reports/project_analysis/blocks.h"
#include "tests/reports/support/engine_word.h"
#include "tests/reports/support/report_run.h"
#include "tests/support/test_host.h"

namespace vexil::testing {
namespace {

using automation::MakeRef;
using automation::Ref;
using test_host::TestDetailLine;
using test_host::TestQuota;
using test_host::TestResource;

constexpr int32_t kHostFailure = 440;

// A quota with its resource and fee lines, filled so that a block has text to lose when a member
// fails. The vectors hold the same objects as the quota, so a fault set through lines or fees is
// met by the report code that reads the quota.
struct QuotaFixture {
  Ref<TestQuota> quota = MakeRef<TestQuota>();
  std::vector<Ref<TestResource>> lines;  // labour, material, material, machine
  std::vector<Ref<TestDetailLine>> fees;  // 人工费 材料费 机械费 管理费 利润费 强制性费用 堤防费及税金

  QuotaFixture() {
    TestQuota& q = *quota;
    q.name = "Q";
    q.unit = "m3";
    q.quantity = 2;
    // Agrees with the neighbouring figures: 2 × 3.5 = 7.
    q.unitPrice = 3.5;
    q.amount = 7;
    // The five costs run from 1 to 5, so a cost written to the wrong row shows up as a wrong
    // digit.
    q.labourCost = 1;
    q.materialCost = 2;
    q.machineCost = 3;
    q.managementFee = 4;
    q.profit = 5;
    q.managementFeeBasis = "MB";
    for (const char* code : {"RGF", "ZCF", "FCF", "JXF", "GLF", "LRF", "QZF", "SJF", "GDF"})
      q.fees->Set(code, automation::Variant(1.5));
    // One labour line, two lines with different material kinds and one machine line. They fill
    // rows 3 to 6 of the block in this order.
    const std::pair<int32_t, const char*> resources[] = {
        {host::kLabourResource, "L"}, {2, "M1"}, {3, "M2"}, {host::kMachineResource, "K"}};
    for (const auto& [kind, name] : resources) {
      auto line = MakeRef<TestResource>();
      line->kind = kind;
      line->name = name;
      line->unit = "u";
      line->price = 4;
      line->amount = 0.5;
      line->rate = 2;
      line->sum = 2.25;
      lines.push_back(line);
      q.resources->items.push_back(line);
    }
    int basis = 0;
    for (const char* name :
         {"人工费", "材料费", "机械费", "管理费", "利润费", "强制性费用", "堤防费及税金"}) {
      auto line = MakeRef<TestDetailLine>();
      line->feeName = name;
      // Gives B1 to B7, so a basis read from the wrong fee line can be told from the right one.
      line->feeBasis = "B" + std::to_string(++basis);
      fees.push_back(line);
      q.feeLines->items.push_back(line);
    }
  }
};

using Cells = std::map<std::pair<int32_t, int32_t>, std::string>;

// The block filled below row 2 of a fresh copy of the template, read back cell by cell.
Cells FillAndRead(const std::function<void(const reports::AnalysisTable&)>& fill) {
  // A new application and document for each call, so nothing written in one run can show up in the
  // next.
  Ref<word::Application> app = CreateEngineApplication();
  reports::StepFailure failure;
  Ref<word::Document> doc = reports::TemplateDocument(
      app, reports::TemplatePath(component::AppPath(), reports::kAnalysisTemplate), failure);
  EXPECT_TRUE(doc) << failure.description;
  // ASSERT cannot be used in a function that returns a value. The empty map makes the size check
  // in ExpectOnlyChanged stop the test instead.
  if (!doc) return {};
  const reports::AnalysisTable target{app, doc->Tables()->Item(1)};
  fill(target);
  const TableView table = Table(ReadBack(doc), 1);
  Cells cells;
  for (int32_t row = 1; row <= table.RowCount(); ++row)
    for (int32_t column = 1; column <= 16; ++column) cells[{row, column}] = table.Text(row, column);
  return cells;
}

// One injected failure and its full effect on the table. A cell that is not listed in changed is
// required to equal the reference run, so an unexpected side effect fails as surely as a missing
// one.
struct FaultCase {
  const char* name;
  std::function<void(QuotaFixture&)> fail;
  Cells changed;  // the cells that differ from the run without the failure, with their texts
};

// Fills the block once without a fault for reference, then once per case, and compares cell by
// cell. The expected texts thus come from the code under test itself, and the cases state
// differences alone.
void ExpectOnlyChanged(const std::function<void(const reports::AnalysisTable&, const Ref<TestQuota>&)>& fill,
                       const std::vector<FaultCase>& cases) {
  QuotaFixture reference;
  const Cells expected = FillAndRead([&](const reports::AnalysisTable& t) { fill(t, reference.quota); });
  // Ten rows of 16 columns, 160 cells. This also catches a document that did not open, which reads
  // back as no cells.
  ASSERT_EQ(expected.size(), 10u * 16u) << "2 heading rows and an 8-row block";
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, because a fault stays set on the object that carries it.
    QuotaFixture fixture;
    c.fail(fixture);
    const Cells cells = FillAndRead([&](const reports::AnalysisTable& t) { fill(t, fixture.quota); });
    // Both maps cover complete rows of 16 columns from row 1, so equal sizes mean equal keys and
    // the lookup with at() below cannot throw.
    ASSERT_EQ(cells.size(), expected.size());
    for (const auto& [cell, text] : cells) {
      const auto changed = c.changed.find(cell);
      EXPECT_EQ(text, changed == c.changed.end() ? expected.at(cell) : changed->second)
          << "row " << cell.first << " column " << cell.second;
    }
  }
}

// Block rows from row 3: labour 3, material 4 and 5, machine 6, fee rows 7 to 10.
TEST(AnalysisBlockFaultsTest, DecorationQuotaBlockSkipsOnlyTheFailingStatement) {
  auto fill = [](const reports::AnalysisTable& t, const Ref<TestQuota>& q) {
    // The 2 is the last row above the block, so the block takes rows 3 to 10. This function
    // returns the number of rows, 8, while the project variant moves its row argument.
    int32_t serial = 1;
    EXPECT_EQ(reports::decoration::FillQuotaBlock(t, 2, serial, q), 8);
  };
  // Cells are {row, column}. A failing FeeBasis empties column 9 of its row, but a failing FeeName
  // empties columns 9 and 10, since basis and amount both go with the name. When Fees fails,
  // column 10 is emptied in seven rows, one for each fee line; row 5, the second material line,
  // has no fee and is not listed. Sum ends as "0" and not empty because it goes through a record
  // that starts at zero.
  ExpectOnlyChanged(fill, {
                              {"Quantity",
                               [](QuotaFixture& f) { f.quota->faults.Fail("Quantity", kHostFailure); },
                               {{{3, 4}, ""}}},
                              {"a resource line's Name",
                               [](QuotaFixture& f) { f.lines[1]->faults.Fail("Name", kHostFailure); },
                               {{{4, 11}, ""}}},
                              {"a resource line's Sum stays 0",
                               [](QuotaFixture& f) { f.lines[3]->faults.Fail("Sum", kHostFailure); },
                               {{{6, 16}, "0"}}},
                              {"the FeeBasis of 人工费",
                               [](QuotaFixture& f) { f.fees[0]->faults.Fail("FeeBasis", kHostFailure); },
                               {{{3, 9}, ""}}},
                              {"the FeeName of 管理费",
                               [](QuotaFixture& f) { f.fees[3]->faults.Fail("FeeName", kHostFailure); },
                               {{{7, 9}, ""}, {{7, 10}, ""}}},
                              {"Fees: every amount, not the bases",
                               [](QuotaFixture& f) { f.quota->faults.Fail("Fees", kHostFailure); },
                               {{{3, 10}, ""},
                                {{4, 10}, ""},
                                {{6, 10}, ""},
                                {{7, 10}, ""},
                                {{8, 10}, ""},
                                {{9, 10}, ""},
                                {{10, 10}, ""}}},
                          });
}

TEST(AnalysisBlockFaultsTest, ProjectQuotaBlockSkipsOnlyTheFailingStatement) {
  auto fill = [](const reports::AnalysisTable& t, const Ref<TestQuota>& q) {
    // The row argument is passed by reference and ends on the last row of the block: 2 + 8 = 10.
    int32_t rowBase = 2, serial = 1;
    reports::project::FillQuotaBlock(t, rowBase, serial, q);
    EXPECT_EQ(rowBase, 10);
  };
  // Here the fees come from several members, so the faults spread differently from the decoration
  // block. FeeLines supplies the bases of rows 3, 4, 6 and 8, while row 7 takes its basis from
  // ManagementFeeBasis. Row 10 is computed from LabourCost and Fees among others, so either
  // failure empties its amount as well as the amount in the member's own row.
  ExpectOnlyChanged(fill,
                    {
                        {"UnitPrice",
                         [](QuotaFixture& f) { f.quota->faults.Fail("UnitPrice", kHostFailure); },
                         {{{3, 5}, ""}}},
                        {"FeeLines: the bases by position",
                         [](QuotaFixture& f) { f.quota->faults.Fail("FeeLines", kHostFailure); },
                         {{{3, 9}, ""}, {{4, 9}, ""}, {{6, 9}, ""}, {{8, 9}, ""}}},
                        {"fee line 2's FeeBasis",
                         [](QuotaFixture& f) { f.fees[1]->faults.Fail("FeeBasis", kHostFailure); },
                         {{{4, 9}, ""}}},
                        {"LabourCost: its amount and the computed row",
                         [](QuotaFixture& f) { f.quota->faults.Fail("LabourCost", kHostFailure); },
                         {{{3, 10}, ""}, {{10, 10}, ""}}},
                        {"Fees: GDF and the computed row",
                         [](QuotaFixture& f) { f.quota->faults.Fail("Fees", kHostFailure); },
                         {{{9, 10}, ""}, {{10, 10}, ""}}},
                        {"ManagementFeeBasis",
                         [](QuotaFixture& f) { f.quota->faults.Fail("ManagementFeeBasis", kHostFailure); },
                         {{{7, 9}, ""}}},
                        {"a line's Rate stays 0",
                         [](QuotaFixture& f) { f.lines[0]->faults.Fail("Rate", kHostFailure); },
                         {{{3, 15}, "0"}}},
                    });
}

// A line whose Kind cannot be read gets no record and no row: its section keeps one empty row.
TEST(AnalysisBlockFaultsTest, ALineWhoseKindFailsGetsNoRow) {
  // Columns 11 to 16 of row 6, the cells of the machine line. The fee cells in columns 9 and 10 of
  // that row are not listed and must stay filled. Both reports are held to this same map.
  const Cells machineRowEmpty = {{{6, 11}, ""}, {{6, 12}, ""}, {{6, 13}, ""},
                                 {{6, 14}, ""}, {{6, 15}, ""}, {{6, 16}, ""}};
  // The row count matters too: the size check in ExpectOnlyChanged requires the block to keep its
  // 8 rows although one line has dropped out.
  ExpectOnlyChanged(
      [](const reports::AnalysisTable& t, const Ref<TestQuota>& q) {
        int32_t serial = 1;
        reports::decoration::FillQuotaBlock(t, 2, serial, q);
      },
      {{"decoration", [](QuotaFixture& f) { f.lines[3]->faults.Fail("Kind", kHostFailure); },
        machineRowEmpty}});
  ExpectOnlyChanged(
      [](const reports::AnalysisTable& t, const Ref<TestQuota>& q) {
        int32_t rowBase = 2, serial = 1;
        reports::project::FillQuotaBlock(t, rowBase, serial, q);
      },
      {{"project", [](QuotaFixture& f) { f.lines[3]->faults.Fail("Kind", kHostFailure); }, machineRowEmpty}});
}

}  // namespace
}  // namespace vexil::testing
