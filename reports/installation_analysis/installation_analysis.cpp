// ExportQDFX2: the installation unit-price analysis, every bill item of the project in one
// table from "report1.rep". A block per bill item: its own figures with its first line, one row
// per further quota or main-material line (fees scaled by the line factor), a totals row.

#include <array>
#include <string>
#include <string_view>

#include "reports/common/bill_lines.h"
#include "reports/common/document_steps.h"
#include "reports/common/format_quantity.h"
#include "reports/common/installation_fee_codes.h"
#include "reports/common/line_rows.h"
#include "reports/common/number_text.h"
#include "reports/common/progress.h"
#include "reports/common/rate_bookmarks.h"
#include "reports/common/report_word.h"
#include "reports/common/skip_on_error.h"
#include "reports/generators.h"

namespace vexil::reports {

namespace {

using automation::Ref;

constexpr std::string_view kReport = "ExportQDFX2";
// Rows 1 to 4 of the table stay as the template has them; the first bill's block starts at row 5.
constexpr int32_t kFirstBlockRow = 5;
constexpr int32_t kRowSelectColumn = 7;  // the cell selected to insert or delete a line row

// Columns 11 to 20 show kInstallationFeeCodes, in this order.
constexpr auto& kFeeCodes = kInstallationFeeCodes;
constexpr int32_t kFirstFeeColumn = 11;
constexpr int32_t kAmountColumn = 21;

// Running totals of one bill's block. fees is indexed like kFeeCodes, so its size has to match the
// number of codes. Figures are added after rounding to two decimals: two fees of 0.333 add up to
// 0.66, not 0.67.
struct BlockSums {
  std::array<double, 10> fees{};
  double amount = 0;
};

// One object serves the whole document: rows_ carries the current row from one bill to the next,
// so the bills have to be written in table order. factor_ belongs to the line being written and
// sums_ to the current bill. run_ is a reference, so the ReportRun must outlive the object.
class AnalysisTable {
 public:
  AnalysisTable(const Ref<word::Application>& app, const Ref<word::Table>& table, const ReportRun& run)
      : rows_(app, table, kFirstBlockRow, kRowSelectColumn), run_(run) {}

  void WriteBill(const Ref<host::BillItem>& bill, int32_t serial);

 private:
  // Takes a callable instead of a finished value, so the host is read when LineRows::Write calls
  // it and not at the call site.
  template <class Value>
  void Write(int32_t column, Value&& value) {
    rows_.Write(column, value);
  }
  void WriteQuotaLine(const Ref<host::QuotaItem>& quota, const Ref<host::BillItem>& bill);
  void WriteMaterialLine(const Ref<host::MaterialEntry>& material, const Ref<host::BillItem>& bill);
  void WriteTotals();

  LineRows rows_;  // a block's first row is its bill row
  const ReportRun& run_;
  // Bill quantity divided by line quantity; each line writer sets it before it touches the fee
  // columns.
  double factor_ = 0;
  BlockSums sums_;
};

// Fills columns 1 to 6 of the current row, lets the line writers fill columns 7 to 21 from that
// same row downwards, then adds the totals row. On return the current row is the one below the
// totals, where the next bill begins.
void AnalysisTable::WriteBill(const Ref<host::BillItem>& bill, int32_t serial) {
  // Kept to tell later whether a line was written: both line writers end with NextRow, so an
  // unchanged row means there was none.
  const int32_t blockRow = rows_.Row();
  Write(1, [&] { return SerialText(serial); });
  Write(2, [&] { return bill->Code(); });
  Write(3, [&] { return bill->Name(); });
  Write(4, [&] { return bill->Unit(); });
  Write(5, [&] { return FormatQuantity(bill->Quantity(), bill->Unit()); });
  Write(6, [&] { return FixedText(bill->UnitPrice(), 2); });
  // The object is shared by all bills; without this reset the totals would include the bills
  // before.
  sums_ = {};
  rows_.StartBlock();

  ForEachBillLine(
      bill, [&](const Ref<host::QuotaItem>& quota) { WriteQuotaLine(quota, bill); },
      [&](const Ref<host::MaterialEntry>& material) { WriteMaterialLine(material, bill); });

  // For a bill without lines that starts at row 5, the totals go to row 6 and the next bill starts
  // at row 7.
  if (rows_.Row() == blockRow) {
    // No line: the bill row keeps its figures and the totals row follows it.
    rows_.NextRow();
  } else {
    // Must come before WriteTotals, so that no leftover line row stands between the last line and
    // the totals.
    rows_.RemoveSpareRow();
  }
  WriteTotals();
  rows_.NextRow();
}

// Writes one quota line and adds its figures to sums_. Fees are multiplied by factor_, while the
// unit price and the amount are shown as the host gives them.
void AnalysisTable::WriteQuotaLine(const Ref<host::QuotaItem>& quota, const Ref<host::BillItem>& bill) {
  Statement([&] {
    const double lineQuantity = quota->Quantity();
    // With a bill quantity of 10 and a line quantity of 4 the factor is 2.5, so a fee of 12.30 is
    // shown as 30.75. A line quantity of 0 is replaced by 1 to avoid dividing by zero, which makes
    // the factor the bill quantity itself.
    factor_ = bill->Quantity() / (lineQuantity == 0 ? 1 : lineQuantity);
  });
  rows_.AddLineRow();
  Write(7, [&] { return quota->Name(); });
  Write(8, [&] { return quota->Unit(); });
  Write(9, [&] { return FormatQuantity(quota->Quantity(), quota->Unit()); });
  Write(10, [&] { return FixedText(quota->UnitPrice(), 2); });
  // The code at index k goes to column 11 + k, so the order of kFeeCodes has to match the
  // template's columns.
  for (size_t k = 0; k < kFeeCodes.size(); ++k)
    Write(kFirstFeeColumn + static_cast<int32_t>(k),
          [&] { return FixedText(FeeNumber(quota->Fees()->Item(kFeeCodes[k])) * factor_, 2); });
  Write(kAmountColumn, [&] { return FixedText(quota->Amount(), 2); });

  Statement([&] { sums_.amount += RoundHalfEven(quota->Amount(), 2); });
  for (size_t k = 0; k < kFeeCodes.size(); ++k)
    Statement(
        [&] { sums_.fees[k] += RoundHalfEven(FeeNumber(quota->Fees()->Item(kFeeCodes[k])) * factor_, 2); });
  // Comes last, because every Write above goes to the current row; WriteBill also relies on this
  // step to see that a line exists.
  rows_.NextRow();
}

void AnalysisTable::WriteMaterialLine(const Ref<host::MaterialEntry>& material,
                                      const Ref<host::BillItem>& bill) {
  // Recalculated before anything is read, so that the factor, the shown figures and the sums all
  // come from the entry's state after this call.
  Statement([&] { material->Recalculate(run_.mcDoc); });
  Statement([&] {
    const double lineQuantity = material->Quantity();
    factor_ = bill->Quantity() / (lineQuantity == 0 ? 1 : lineQuantity);
  });
  rows_.AddLineRow();
  Write(7, [&] { return material->Name(); });
  Write(8, [&] { return material->Unit(); });
  Write(9, [&] { return FormatQuantity(material->Quantity(), material->Unit()); });
  Write(10, [&] { return FixedText(material->UnitPrice(), 2); });
  Write(11, [] { return std::string("0.00"); });
  Write(12, [&] { return FixedText(material->MaterialCost(), 2); });
  Write(13, [] { return std::string("0.00"); });
  Write(14, [] { return std::string("0.00"); });
  // Index 4 is column 15; columns 11 to 14 were filled above without the factor.
  for (size_t k = 4; k < kFeeCodes.size(); ++k)  // "GLF" to "SJF"
    Write(kFirstFeeColumn + static_cast<int32_t>(k),
          [&] { return FixedText(FeeNumber(material->Fees()->Item(kFeeCodes[k])) * factor_, 2); });
  Write(kAmountColumn, [&] { return FixedText(material->Amount(), 2); });

  Statement([&] { sums_.amount += RoundHalfEven(material->Amount(), 2); });
  // No labour sum from a main-material line; its "ZCF" sum takes the scaled fee, while
  // column 12 shows the material cost.
  for (size_t k = kLabourFee + 1; k < kFeeCodes.size(); ++k)
    Statement([&] {
      sums_.fees[k] += RoundHalfEven(FeeNumber(material->Fees()->Item(kFeeCodes[k])) * factor_, 2);
    });
  rows_.NextRow();
}

// Writes into the current row, which WriteBill has already moved below the last line. For a bill
// without lines the sums are still zero from the reset.
void AnalysisTable::WriteTotals() {
  for (size_t k = 0; k < kFeeCodes.size(); ++k)
    Write(kFirstFeeColumn + static_cast<int32_t>(k), [&] { return FixedText(sums_.fees[k], 2); });
  Write(kAmountColumn, [&] { return FixedText(sums_.amount, 2); });
}

}  // namespace

void ExportQDFX2(ReportContext& context) {
  const ReportRun& run = context.run;

  // A fresh collection, filled from every top-level group before Word is started, because the bill
  // count is needed to lay out the table.
  context.mBills = automation::MakeRef<automation::Collection>();
  int32_t groups = 0;
  Statement([&] { groups = run.mcDoc->RootGroup()->Count(); });
  for (int32_t i = 1; i <= groups; ++i)
    Statement(
        [&] { context.collectBills(automation::As<host::BillGroup>(run.mcDoc->RootGroup()->Item(i))); });

  Ref<word::Application> app = StartReportWord(kReport, context);
  if (!app) return;
  Ref<word::Document> document =
      OpenReportTemplate(kReport, context, app, reports::kInstallationAnalysisTemplate);
  if (!document) return;

  int32_t billCount = 0;
  Statement([&] { billCount = context.mBills->Count(); });
  // The blocks are pasted before any figure is written, as the copied block must still be the
  // blank template. If the copy fails nothing is pasted, since the paste could otherwise bring in
  // something copied earlier.
  if (reports::CopyBookmarkThroughSelection(app, document, "XM"))
    reports::PasteBlocks(app, document, "end", billCount);

  Ref<word::Table> table;
  Statement([&] { table = document->Tables()->Item(1); });
  Statement([&] { app->SetVisible(true); });

  AnalysisTable analysis(app, table, run);
  int32_t serial = 1;
  int32_t index = 0;
  for (const automation::Variant& entry : *context.mBills) {
    ReportProgress(kReport, ++index, billCount);
    // Declared inside the loop, so it starts out null on each pass and cannot still hold the
    // previous bill.
    Ref<host::BillItem> bill;
    Statement([&] { bill = entry.ToObjectAs<host::BillItem>(); });
    analysis.WriteBill(bill, serial);
    serial = serial + 1;
  }

  // All bills share one document, so its rate bookmarks are filled once, from the first bill. An
  // empty project has no item 1 and skips this.
  if (context.mBills->Count() > 0) {
    Ref<host::BillItem> first;
    Statement([&] { first = context.mBills->Item(1).ToObjectAs<host::BillItem>(); });
    if (first) WriteRateBookmarks(document, first);
  }

  // The merge still needs the Word application, so Release comes last.
  reports::MergeAppend(app, document, run.merge);
  reports::Release(app, context.mBills);
}

}  // namespace vexil::reports
