// ExportQDFXHZ: the quotation summary from "分部分项工程量清单报价汇总表.rep": one row per
// sub-division of each top-level division (or one row for a division without any), the
// division's number and name merged down its rows, and a totals row of "=SUM(ABOVE)" fields.

#include <string>
#include <string_view>

#include "reports/common/cell_text.h"
#include "reports/common/document_steps.h"
#include "reports/common/for_each_entry.h"
#include "reports/common/number_text.h"
#include "reports/common/progress.h"
#include "reports/common/report_word.h"
#include "reports/common/skip_on_error.h"
#include "reports/generators.h"

namespace vexil::reports {

namespace {

using automation::Ref;

constexpr std::string_view kReport = "ExportQDFXHZ";
constexpr int32_t kFirstDataRow = 3;
constexpr std::string_view kTotalsFormula = "=SUM(ABOVE)";
constexpr std::string_view kTotalsFormat = "###0.00";

// The money text: the value's text read back by the leading-number rule, written rounded to
// two decimals. The text is the invariant form, so a locale with "," as decimal separator
// cannot cut the value at its separator.
std::string MoneyText(double value) { return Rounded2Text(LeadingNumber(InvariantText(value))); }
std::string MoneyText(const automation::Variant& feeValue) { return Rounded2Text(FeeNumber(feeValue)); }

class SummaryTable {
 public:
  SummaryTable(const Ref<word::Application>& app, const Ref<word::Table>& table) : app_(app), table_(table) {}

  // A row goes in only where its cell was selected, never where the selection happens to stand.
  void AddRowAbove(int32_t row) {
    if (!StatementRan([&] { table_->Cell(row, 3)->Select(); })) return;
    Statement([&] { app_->Selection()->Rows()->Add(); });
  }
  void WriteDivision(const Ref<host::BillGroup>& root, int32_t index);
  void WriteTotals();

 private:
  template <class Value>
  void Write(int32_t column, Value&& value) {
    WriteCell(table_, row_, column, value);
  }
  // Merges cell (row, column) with the `extra` cells above it. A merge runs only when its cell
  // was selected and the selection extended: otherwise it would take whatever the selection held.
  void MergeUp(int32_t row, int32_t column, int32_t extra) {
    if (!StatementRan([&] { table_->Cell(row, column)->Select(); })) return;
    if (!StatementRan([&] { app_->Selection()->MoveUp(word::wdLine, extra, word::wdExtend); })) return;
    Statement([&] { app_->Selection()->Cells()->Merge(); });
  }

  Ref<word::Application> app_;
  Ref<word::Table> table_;
  int32_t row_ = kFirstDataRow;
  int32_t sequence_ = 1;
};

void SummaryTable::WriteDivision(const Ref<host::BillGroup>& root, int32_t index) {
  Write(1, [&] { return SerialText(sequence_); });
  Write(2, [&] { return root->Item(index)->Name(); });
  sequence_ = sequence_ + 1;

  Ref<host::BillGroup> division;
  Statement([&] { division = automation::As<host::BillGroup>(root->Item(index)); });
  int32_t subDivisions = 0;

  ForEachEntry<host::TreeEntry>([&] { return division->NewEnum(); },
                                [&](const Ref<host::TreeEntry>& child) {
                                  int32_t kind = -1;
                                  Statement([&] { kind = child->Kind(); });
                                  if (kind != host::kGroup)
                                    return;  // bill items below a division are not listed

                                  Ref<host::BillGroup> sub;
                                  Statement([&] { sub = automation::As<host::BillGroup>(child); });
                                  subDivisions = subDivisions + 1;
                                  AddRowAbove(row_ + 1);
                                  Write(3, [&] { return sub->Name(); });
                                  Write(4, [&] { return MoneyText(sub->Total()); });
                                  Write(5, [&] { return MoneyText(sub->Fees()->Item("ZCF")); });
                                  Write(6, [&] { return MoneyText(sub->Fees()->Item("AZF")); });
                                  Write(7, [&] { return sub->Remark(); });
                                  row_ = row_ + 1;
                                });

  if (subDivisions >= 2) {
    MergeUp(row_ - 1, 1, subDivisions - 1);
    MergeUp(row_ - 1, 2, subDivisions - 1);
  }
  if (subDivisions == 0) {
    // The name spans columns 2 and 3; the division's own figures follow in cells 3 to 6, which
    // stand under columns 4 to 7. Should the merge not happen, the row keeps its seven cells
    // and the figures go to cells 4 to 7.
    const bool merged =
        StatementRan([&] { table_->Cell(row_, 2)->Select(); }) &&
        StatementRan([&] { app_->Selection()->MoveRight(word::wdCharacter, 1, word::wdExtend); }) &&
        StatementRan([&] { app_->Selection()->Cells()->Merge(); });
    const int32_t total = merged ? 3 : 4;
    Write(total, [&] { return MoneyText(division->Total()); });
    Write(total + 1, [&] { return MoneyText(division->Fees()->Item("ZCF")); });
    Write(total + 2, [&] { return MoneyText(division->Fees()->Item("AZF")); });
    Write(total + 3, [&] { return division->Remark(); });
    row_ = row_ + 1;
  }
}

void SummaryTable::WriteTotals() {
  // Cells 2 to 4 of the totals row stand under columns 4 to 6.
  for (int32_t cell = 2; cell <= 4; ++cell) {
    if (!StatementRan([&] { table_->Cell(table_->Rows()->Count(), cell)->Select(); })) continue;
    Statement([&] { app_->Selection()->InsertFormula(kTotalsFormula, kTotalsFormat); });
  }
}

}  // namespace

void ExportQDFXHZ(ReportContext& context) {
  const ReportRun& run = context.run;

  int32_t divisions = 0;
  Statement([&] { divisions = run.mcDoc->RootGroup()->Count(); });

  Ref<word::Application> app = StartReportWord(kReport, context);
  if (!app) return;
  Ref<word::Document> document =
      OpenReportTemplate(kReport, context, app, reports::kQuotationSummaryTemplate);
  if (!document) return;
  Ref<word::Table> table;
  Statement([&] { table = document->Tables()->Item(1); });
  Statement([&] { app->SetVisible(true); });
  reports::SetProjectName(document, run.mcDoc);

  SummaryTable summary(app, table);
  for (int32_t i = 1; i <= divisions; ++i) summary.AddRowAbove(kFirstDataRow);

  Ref<host::BillGroup> root;
  Statement([&] { root = run.mcDoc->RootGroup(); });
  for (int32_t i = 1; i <= divisions; ++i) {
    ReportProgress(kReport, i, divisions, ProgressUnit::kDivision);
    summary.WriteDivision(root, i);
  }
  summary.WriteTotals();

  reports::MergeAppend(app, document, run.merge);
  reports::Release(app, context.mBills);
}

}  // namespace vexil::reports
