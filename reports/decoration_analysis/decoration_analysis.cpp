// ExportQDFX1: the decoration unit-price analysis, one copy of "report.rep" per bill item the
// user chose (mBillArr), all gathered in one collector document.
#include <cstdint>
#include <optional>
#include <string>

#include "automation/platform.h"
#include "reports/common/analysis_blocks.h"
#include "reports/common/for_each_entry.h"
#include "reports/common/number_text.h"
#include "reports/common/progress.h"
#include "reports/common/report_failure.h"
#include "reports/common/skip_on_error.h"
#include "reports/decoration_analysis/blocks.h"
#include "reports/generators.h"
#include "word/document_steps.h"

namespace vexil::reports {

using automation::Ref;

namespace {

constexpr std::string_view kReport = "ExportQDFX1";
constexpr std::string_view kNoBillsMessage = "请在主界面的分部分项中选择要打印的清单!";

// The bill item's children, each in the block its kind names; other kinds take no block.
void FillBillTable(const AnalysisTable& target, const Ref<word::Document>& doc, bool blockCopied,
                   const Ref<host::BillItem>& bill) {
  int32_t rowBase = 2;
  int32_t serial = 1;
  ForEachEntry<host::TreeEntry>([&] { return bill->NewEnum(); }, [&](const Ref<host::TreeEntry>& child) {
    std::optional<int32_t> kind;
    Statement([&] { kind = child->Kind(); });
    if (kind == host::kQuota) {
      PasteBlockIfEntryBelowTable(target, doc, blockCopied, rowBase);
      Ref<host::QuotaItem> item;
      Statement([&] { item = automation::As<host::QuotaItem>(child); });
      rowBase += decoration::FillQuotaBlock(target, rowBase, serial, item);
    } else if (kind == host::kMaterial) {
      PasteBlockIfEntryBelowTable(target, doc, blockCopied, rowBase);
      Ref<host::MaterialEntry> entry;
      Statement([&] { entry = automation::As<host::MaterialEntry>(child); });
      rowBase += decoration::FillMaterialBlock(target, rowBase, serial, entry);
    }
  });
}

// From the collector document to the merge append. A creating step that fails is reported and
// stops the report: nothing more is written, and nothing but its own documents is touched.
void PrintBills(ReportContext& context, const Ref<word::Application>& app) {
  word::StepFailure failure;
  Ref<word::Document> collector = word::CollectorDocument(app, failure);
  if (!collector) {
    ReportFailed(kReport, "无法在 Word 中新建文档：" + failure.description);
    return;
  }

  int32_t billCount = 0;
  Statement([&] { billCount = context.mBills->Count(); });
  const std::string templatePath = word::TemplatePath(context.appPath, word::kAnalysisTemplate);
  for (int32_t b = 1; b <= billCount; ++b) {
    ReportProgress(kReport, b, billCount);
    Ref<word::Document> doc = word::TemplateDocument(app, templatePath, failure);
    if (!doc) {
      ReportFailed(kReport, "无法打开模板 " + templatePath + "：" + failure.description);
      return;
    }
    const bool blockCopied = word::CopyBlock(doc);
    AnalysisTable target{app, nullptr};
    Statement([&] { target.table = doc->Tables()->Item(1); });
    Ref<host::BillItem> bill;
    Statement([&] { bill = context.mBills->Item(b).ToObjectAs<host::BillItem>(); });
    int32_t blockCount = 0;
    Statement([&] { blockCount = bill->ChildCount(); });
    if (blockCopied) word::PasteBlocks(app, doc, "end1", blockCount);

    word::SetProjectName(doc, context.run);
    word::SetBookmarkText(doc, "BillName", [&] { return bill->Name(); });
    word::SetBookmarkText(doc, "BillCode", [&] { return bill->Code(); });
    word::SetBookmarkText(doc, "BillUnit", [&] { return bill->Unit(); });
    word::SetBookmarkText(doc, "BillSum", [&] { return GeneralText(bill->UnitPrice()); });

    FillBillTable(target, doc, blockCopied, bill);
    word::CollectorAppend(app, doc, collector);
  }
  word::MergeAppend(app, collector, context.run);
}

}  // namespace

void ExportQDFX1(ReportContext& context) {
  context.mBills = context.run.mBillArr;
  int32_t billCount = 0;
  Statement([&] { billCount = context.mBills->Count(); });
  if (billCount < 1) {
    automation::MsgBox(kNoBillsMessage, automation::vbInformation | automation::vbOKOnly);
    context.mBills = nullptr;
    return;
  }

  word::StepFailure failure;
  Ref<word::Application> app = word::WordApplication(context.run, failure);
  if (app) {
    PrintBills(context, app);
  } else {
    ReportFailed(kReport, "无法启动 Word：" + failure.description);
  }
  word::Release(app, context.mBills);
}

}  // namespace vexil::reports
