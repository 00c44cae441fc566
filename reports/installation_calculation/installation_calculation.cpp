// ExportQDFX3: the installation unit-price calculation, one page from "report2.rep" per bill
// item the user chose, gathered in a collector document. Lines are numbered per page and show
// the host's fee amounts unscaled; the totals row ends with the bill item's unit price.

#include <array>
#include <string>
#include <string_view>

#include "automation/platform.h"
#include "reports/common/bill_lines.h"
#include "reports/common/document_steps.h"
#include "reports/common/failure_reason.h"
#include "reports/common/format_quantity.h"
#include "reports/common/installation_fee_codes.h"
#include "reports/common/line_rows.h"
#include "reports/common/number_text.h"
#include "reports/common/progress.h"
#include "reports/common/rate_bookmarks.h"
#include "reports/common/report_failure.h"
#include "reports/common/report_word.h"
#include "reports/common/skip_on_error.h"
#include "reports/common/user_templates.h"
#include "reports/generators.h"

namespace vexil::reports {

namespace {

using automation::Ref;

constexpr std::string_view kReport = "ExportQDFX3";
constexpr std::string_view kEmptySelection = "请在主界面分部分项中选择要打印的清单!";
// The first line goes into row 5; the rows above belong to the template's heading.
constexpr int32_t kFirstLineRow = 5;
constexpr int32_t kRowSelectColumn = 1;  // the cell selected to insert or delete a line row

// Columns 6 to 15 show kInstallationFeeCodes, in this order; column 16 holds "SUM".
constexpr auto& kFeeCodes = kInstallationFeeCodes;
constexpr int32_t kFirstFeeColumn = 6;
constexpr int32_t kLastColumn = 16;
constexpr std::string_view kLineSumCode = "SUM";

// Writes the table of one page. Row, serial number and sums all start afresh with the object, so
// each bill needs its own. WriteLines has to run before WriteTotals, as it both gathers the sums
// and leaves the current row at the totals row.
class CalculationPage {
 public:
  CalculationPage(const Ref<word::Application>& app, const Ref<word::Table>& table)
      : rows_(app, table, kFirstLineRow, kRowSelectColumn) {}

  void WriteLines(const Ref<host::BillItem>& bill);
  void WriteTotals(const Ref<host::BillItem>& bill);

 private:
  // Passes on a callable, so the host value is read inside LineRows::Write.
  template <class Value>
  void Write(int32_t column, Value&& value) {
    rows_.Write(column, value);
  }
  void AddLineRow();
  void WriteQuotaLine(const Ref<host::QuotaItem>& quota);
  void WriteMaterialLine(const Ref<host::MaterialEntry>& material);

  LineRows rows_;  // the first line goes into the template's own line row
  int32_t serial_ = 1;
  // Column totals, indexed like kFeeCodes; the size has to match the number of codes. Column 16
  // has no entry here, because its total comes from the bill item.
  std::array<double, 10> sums_{};
};

void CalculationPage::WriteLines(const Ref<host::BillItem>& bill) {
  ForEachBillLine(
      bill, [&](const Ref<host::QuotaItem>& quota) { WriteQuotaLine(quota); },
      [&](const Ref<host::MaterialEntry>& material) { WriteMaterialLine(material); });
  // With no lines the spare row is the template's own line row.
  rows_.RemoveSpareRow();
}

// Common start of both line writers: the row has to be there before its number is written into it.
// Quota and main-material lines share one count, so a quota line, a material line and another
// quota line are numbered 1, 2 and 3.
void CalculationPage::AddLineRow() {
  rows_.AddLineRow();
  Write(1, [&] { return SerialText(serial_); });
  serial_ = serial_ + 1;
}

// Writes one quota line and adds its fees to sums_. The row advances only at the end, since every
// Write goes to the current row.
void CalculationPage::WriteQuotaLine(const Ref<host::QuotaItem>& quota) {
  AddLineRow();
  Write(2, [&] { return quota->Code(); });
  Write(3, [&] { return quota->DisplayName(); });
  Write(4, [&] { return quota->Unit(); });
  Write(5, [&] { return FormatQuantity(quota->Quantity(), quota->Unit()); });
  for (size_t k = 0; k < kFeeCodes.size(); ++k)
    Write(kFirstFeeColumn + static_cast<int32_t>(k),
          [&] { return FixedText(FeeNumber(quota->Fees()->Item(kFeeCodes[k])), 2); });
  // The line's sum is the host's own "SUM" fee, not an addition of the columns shown, so it can
  // differ from them by rounding.
  Write(kLastColumn, [&] { return FixedText(FeeNumber(quota->Fees()->Item(kLineSumCode)), 2); });

  // Each fee is rounded before it is added, so the total follows the two-decimal figures: 1.234 on
  // two lines gives 2.46, not 2.47.
  for (size_t k = 0; k < kFeeCodes.size(); ++k)
    Statement([&] { sums_[k] += RoundHalfEven(FeeNumber(quota->Fees()->Item(kFeeCodes[k])), 2); });
  rows_.NextRow();
}

// Same layout as a quota line, except that the labour column is fixed at 0.00 and labour is left
// out of the sums.
void CalculationPage::WriteMaterialLine(const Ref<host::MaterialEntry>& material) {
  AddLineRow();
  Write(2, [&] { return material->Code(); });
  Write(3, [&] { return material->Name(); });
  Write(4, [&] { return material->Unit(); });
  Write(5, [&] { return FormatQuantity(material->Quantity(), material->Unit()); });
  Write(kFirstFeeColumn, [] { return std::string("0.00"); });  // no labour on a main-material line
  // Starts at index 1, which is column 7; index 0 is the labour column written just above.
  for (size_t k = 1; k < kFeeCodes.size(); ++k)
    Write(kFirstFeeColumn + static_cast<int32_t>(k),
          [&] { return FixedText(FeeNumber(material->Fees()->Item(kFeeCodes[k])), 2); });
  Write(kLastColumn, [&] { return FixedText(FeeNumber(material->Fees()->Item(kLineSumCode)), 2); });

  // Has to skip the same index as the loop above: adding the labour fee here would put an amount
  // in the total that no line shows.
  for (size_t k = 1; k < kFeeCodes.size(); ++k)
    Statement([&] { sums_[k] += RoundHalfEven(FeeNumber(material->Fees()->Item(kFeeCodes[k])), 2); });
  rows_.NextRow();
}

// Fee totals come from sums_, but the last column takes the bill item's unit price instead of
// adding up column 16. That is the same figure WriteHeader puts at "BillPrice", so the two places
// on the page agree.
void CalculationPage::WriteTotals(const Ref<host::BillItem>& bill) {
  for (size_t k = 0; k < kFeeCodes.size(); ++k)
    Write(kFirstFeeColumn + static_cast<int32_t>(k), [&] { return FixedText(sums_[k], 2); });
  Write(kLastColumn, [&] { return FixedText(bill->UnitPrice(), 2); });
}

// Fills the page's bookmarks outside the line table. The project name comes from the run's
// document, everything else from the bill item.
void WriteHeader(const Ref<word::Document>& page, const Ref<host::BillItem>& bill, const ReportRun& run) {
  reports::SetProjectName(page, run.mcDoc);
  reports::SetBookmarkText(page, "BillName", [&] { return bill->Name(); });
  reports::SetBookmarkText(page, "BillCode", [&] { return bill->Code(); });
  reports::SetBookmarkText(page, "BillUnit", [&] { return bill->Unit(); });
  reports::SetBookmarkText(page, "BillPrice", [&] { return FixedText(bill->UnitPrice(), 2); });
  reports::SetBookmarkText(page, "BillGCL", [&] { return FormatQuantity(bill->Quantity(), bill->Unit()); });
}

}  // namespace

// Each chosen bill gets a page of its own, which is filled completely and then appended to the
// collector; the collector is merged once, after the last page.
void ExportQDFX3(ReportContext& context) {
  const ReportRun& run = context.run;

  context.mBills = run.mBillArr;
  int32_t billCount = 0;
  Statement([&] { billCount = context.mBills->Count(); });
  // Checked before Word is started, so there is no application to release here. The count also
  // stays 0 when it could not be read, which leads to the same message.
  if (billCount < 1) {
    automation::MsgBox(kEmptySelection, automation::vbInformation | automation::vbOKOnly);
    context.mBills.reset();
    return;
  }

  Ref<word::Application> app = StartReportWord(kReport, context);
  if (!app) return;
  reports::StepFailure failure;
  Ref<word::Document> collector = reports::CollectorDocument(app, failure);
  // Word is already running at this point, so this exit has to release it, unlike the one for an
  // empty selection.
  if (!collector) {
    ReportFailed(kReport, FailureReason(FailedStep::kNewDocument, failure));
    reports::Release(app, context.mBills);
    return;
  }

  // Receives the template's path from ReportTemplateDocument, so that a failure message can name
  // the file.
  std::string templatePath;
  for (int32_t i = 1; i <= billCount; ++i) {
    ReportProgress(kReport, i, billCount);
    // A new document from the template for every bill: the rows, bookmarks and totals of the page
    // before must not be there.
    Ref<word::Document> page =
        reports::ReportTemplateDocument(app, context.appPath, reports::kInstallationCalculationTemplate,
                                        failure, templatePath, reports::TemplateTaken::kActivated);
    // One failed page ends the whole report. If the third of five fails, the two finished pages
    // are discarded with the collector and nothing is merged.
    if (!page) {
      ReportFailed(kReport, FailureReason(FailedStep::kOpenTemplate, failure, templatePath));
      // The report stops: its unfinished collector is its own and is discarded.
      Statement([&] { collector->Close(false); });
      reports::Release(app, context.mBills);
      return;
    }
    Ref<word::Table> table;
    Statement([&] { table = page->Tables()->Item(1); });

    // Null at the start of each pass, so a page cannot pick up the bill of the page before.
    Ref<host::BillItem> bill;
    Statement([&] { bill = context.mBills->Item(i).ToObjectAs<host::BillItem>(); });
    WriteHeader(page, bill, run);

    // Constructed per page, which restarts the line numbers at 1 and the sums at zero.
    CalculationPage calculation(app, table);
    calculation.WriteLines(bill);
    // Every page has its own rate bookmarks, filled from its own bill.
    WriteRateBookmarks(page, bill);
    calculation.WriteTotals(bill);
    // Comes after the totals, because the page has to be complete when it is added to the
    // collector.
    reports::CollectorAppend(app, page, collector);
  }

  reports::MergeAppend(app, collector, run.merge);
  reports::Release(app, context.mBills);
}

}  // namespace vexil::reports
