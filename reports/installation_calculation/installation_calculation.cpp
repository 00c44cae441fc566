// ExportQDFX3: the installation unit-price calculation, one page from "report2.rep" per bill
// item the user chose, gathered in a collector document. Lines are numbered per page and show
// the host's fee amounts unscaled; the totals row ends with the bill item's unit price.

#include <array>
#include <string>
#include <string_view>

#include "automation/platform.h"
#include "reports/common/failure_reason.h"
#include "reports/common/for_each_entry.h"
#include "reports/common/format_quantity.h"
#include "reports/common/number_text.h"
#include "reports/common/progress.h"
#include "reports/common/rate_bookmarks.h"
#include "reports/common/report_failure.h"
#include "reports/common/skip_on_error.h"
#include "reports/generators.h"
#include "word/document_steps.h"

namespace vexil::reports {

namespace {

using automation::Ref;

constexpr std::string_view kReport = "ExportQDFX3";
constexpr std::string_view kEmptySelection = "请在主界面分部分项中选择要打印的清单!";
constexpr int32_t kFirstLineRow = 5;

// Columns 6 to 15, in this order; column 16 holds "SUM".
constexpr std::array<std::string_view, 10> kFeeCodes{"RGF", "ZCF", "FCF", "JXF", "GLF",
                                                     "LRF", "QZF1", "QZF2", "FXF", "SJF"};
constexpr int32_t kFirstFeeColumn = 6;
constexpr int32_t kLastColumn = 16;
constexpr std::string_view kLineSumCode = "SUM";

class CalculationPage {
 public:
  CalculationPage(const Ref<word::Application>& app, const Ref<word::Table>& table) : app_(app), table_(table) {}

  void WriteLines(const Ref<host::BillItem>& bill);
  void WriteTotals(const Ref<host::BillItem>& bill);

 private:
  template <class Value>
  void Write(int32_t column, Value&& value) {
    Statement([&] { table_->Cell(row_, column)->Range()->SetText(value()); });
  }
  void AddLineRow();
  void WriteQuotaLine(const Ref<host::QuotaItem>& quota);
  void WriteMaterialLine(const Ref<host::MaterialEntry>& material);

  Ref<word::Application> app_;
  Ref<word::Table> table_;
  int32_t row_ = kFirstLineRow;
  // Row r is free for the next line: the template's line row, or the spare the last insertion
  // left. After a failed insertion row r is the totals row itself.
  bool freeRow_ = true;
  int32_t serial_ = 1;
  std::array<double, 10> sums_{};
};

void CalculationPage::WriteLines(const Ref<host::BillItem>& bill) {
  ForEachEntry<host::TreeEntry>([&] { return bill->NewEnum(); }, [&](const Ref<host::TreeEntry>& child) {
    int32_t kind = -1;
    Statement([&] { kind = child->Kind(); });
    if (kind == host::kQuota) {
      Ref<host::QuotaItem> quota;
      Statement([&] { quota = automation::As<host::QuotaItem>(child); });
      WriteQuotaLine(quota);
    } else if (kind == host::kMaterial) {
      Ref<host::MaterialEntry> material;
      Statement([&] { material = automation::As<host::MaterialEntry>(child); });
      WriteMaterialLine(material);
    }
    automation::DoEvents();
  });

  // The last row insertion left a spare row above the totals row (with no lines, the template's
  // own line row): removing it makes row r the totals row. A failed last insertion left none.
  // Should the row stay, it stays empty and the totals row is the one below it.
  if (!freeRow_) return;
  const bool deleted = StatementRan([&] { table_->Cell(row_, 1)->Select(); }) &&
                       StatementRan([&] { app_->Selection()->Rows()->Delete(); });
  if (!deleted) row_ = row_ + 1;
}

void CalculationPage::AddLineRow() {
  // Normally the new row goes above the totals row at r + 1 and becomes the next free row; with
  // none free, it goes above the totals row at r and takes this line. Without its cell selected
  // the row would go wherever the selection stands, so none is added.
  const int32_t above = freeRow_ ? row_ + 1 : row_;
  const bool added = StatementRan([&] { table_->Cell(above, 1)->Select(); }) &&
                     StatementRan([&] { app_->Selection()->Rows()->Add(); });
  freeRow_ = freeRow_ && added;
  Write(1, [&] { return SerialText(serial_); });
  serial_ = serial_ + 1;
}

void CalculationPage::WriteQuotaLine(const Ref<host::QuotaItem>& quota) {
  AddLineRow();
  Write(2, [&] { return quota->Code(); });
  Write(3, [&] { return quota->DisplayName(); });
  Write(4, [&] { return quota->Unit(); });
  Write(5, [&] { return FormatQuantity(quota->Quantity(), quota->Unit()); });
  for (size_t k = 0; k < kFeeCodes.size(); ++k)
    Write(kFirstFeeColumn + static_cast<int32_t>(k),
          [&] { return FixedText(FeeNumber(quota->Fees()->Item(kFeeCodes[k])), 2); });
  Write(kLastColumn, [&] { return FixedText(FeeNumber(quota->Fees()->Item(kLineSumCode)), 2); });

  for (size_t k = 0; k < kFeeCodes.size(); ++k)
    Statement([&] { sums_[k] += RoundHalfEven(FeeNumber(quota->Fees()->Item(kFeeCodes[k])), 2); });
  row_ = row_ + 1;
}

void CalculationPage::WriteMaterialLine(const Ref<host::MaterialEntry>& material) {
  AddLineRow();
  Write(2, [&] { return material->Code(); });
  Write(3, [&] { return material->Name(); });
  Write(4, [&] { return material->Unit(); });
  Write(5, [&] { return FormatQuantity(material->Quantity(), material->Unit()); });
  Write(kFirstFeeColumn, [] { return std::string("0.00"); });  // no labour on a main-material line
  for (size_t k = 1; k < kFeeCodes.size(); ++k)
    Write(kFirstFeeColumn + static_cast<int32_t>(k),
          [&] { return FixedText(FeeNumber(material->Fees()->Item(kFeeCodes[k])), 2); });
  Write(kLastColumn, [&] { return FixedText(FeeNumber(material->Fees()->Item(kLineSumCode)), 2); });

  for (size_t k = 1; k < kFeeCodes.size(); ++k)
    Statement([&] { sums_[k] += RoundHalfEven(FeeNumber(material->Fees()->Item(kFeeCodes[k])), 2); });
  row_ = row_ + 1;
}

void CalculationPage::WriteTotals(const Ref<host::BillItem>& bill) {
  for (size_t k = 0; k < kFeeCodes.size(); ++k)
    Write(kFirstFeeColumn + static_cast<int32_t>(k), [&] { return FixedText(sums_[k], 2); });
  Write(kLastColumn, [&] { return FixedText(bill->UnitPrice(), 2); });
}

void WriteHeader(const Ref<word::Document>& page, const Ref<host::BillItem>& bill,
                 const component::RunState& run) {
  word::SetProjectName(page, run);
  word::SetBookmarkText(page, "BillName", [&] { return bill->Name(); });
  word::SetBookmarkText(page, "BillCode", [&] { return bill->Code(); });
  word::SetBookmarkText(page, "BillUnit", [&] { return bill->Unit(); });
  word::SetBookmarkText(page, "BillPrice", [&] { return FixedText(bill->UnitPrice(), 2); });
  word::SetBookmarkText(page, "BillGCL", [&] { return FormatQuantity(bill->Quantity(), bill->Unit()); });
}

}  // namespace

void ExportQDFX3(ReportContext& context) {
  const component::RunState& run = context.run;

  context.mBills = run.mBillArr;
  int32_t billCount = 0;
  Statement([&] { billCount = context.mBills->Count(); });
  if (billCount < 1) {
    automation::MsgBox(kEmptySelection, automation::vbInformation | automation::vbOKOnly);
    context.mBills.reset();
    return;
  }

  word::StepFailure failure;
  Ref<word::Application> app = word::WordApplication(run, failure);
  if (!app) {
    ReportFailed(kReport, FailureReason("无法启动 Word", failure));
    word::Release(app, context.mBills);
    return;
  }
  Ref<word::Document> collector = word::CollectorDocument(app, failure);
  if (!collector) {
    ReportFailed(kReport, FailureReason("无法在 Word 中新建文档", failure));
    word::Release(app, context.mBills);
    return;
  }

  const std::string templatePath = word::TemplatePath(context.appPath, word::kInstallationCalculationTemplate);
  for (int32_t i = 1; i <= billCount; ++i) {
    ReportProgress(kReport, i, billCount);
    Ref<word::Document> page = word::TemplateDocument(app, templatePath, failure, word::TemplateTaken::kActivated);
    if (!page) {
      ReportFailed(kReport, FailureReason("无法打开模板 " + templatePath, failure));
      // The report stops: its unfinished collector is its own and is discarded.
      Statement([&] { collector->Close(false); });
      word::Release(app, context.mBills);
      return;
    }
    Ref<word::Table> table;
    Statement([&] { table = page->Tables()->Item(1); });

    Ref<host::BillItem> bill;
    Statement([&] { bill = context.mBills->Item(i).ToObjectAs<host::BillItem>(); });
    WriteHeader(page, bill, run);

    CalculationPage calculation(app, table);
    calculation.WriteLines(bill);
    WriteRateBookmarks(page, bill);
    calculation.WriteTotals(bill);
    word::CollectorAppend(app, page, collector);
  }

  word::MergeAppend(app, collector, run);
  word::Release(app, context.mBills);
}

}  // namespace vexil::reports
