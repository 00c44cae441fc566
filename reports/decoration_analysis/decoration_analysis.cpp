// ExportQDFX1: the decoration unit-price analysis, one copy of "report.rep" per bill item the
// user chose (mBillArr), all gathered in one collector document.
#include <cstdint>
#include <optional>
#include <string>

#include "automation/platform.h"
#include "component/run_state.h"
#include "reports/common/analysis_document.h"
#include "reports/common/for_each_entry.h"
#include "reports/common/number_text.h"
#include "reports/common/progress.h"
#include "reports/common/report_failure.h"
#include "reports/common/skip_on_error.h"
#include "reports/decoration_analysis/blocks.h"
#include "reports/generators.h"

namespace vexil::reports {

using automation::Ref;

namespace {

constexpr std::string_view kReport = "ExportQDFX1";
constexpr std::string_view kNoBillsMessage = "请在主界面的分部分项中选择要打印的清单!";

bool MergeRun() { return component::UnionCheckValue() == 1; }

// The bill item's children, each in the block its kind names; other kinds take no block.
void FillBillTable(const AnalysisTable& target, const Ref<word::Document>& doc, const Ref<host::BillItem>& bill) {
  int32_t rowBase = 2;
  int32_t serial = 1;
  ForEachEntry<host::TreeEntry>([&] { return bill->NewEnum(); }, [&](const Ref<host::TreeEntry>& child) {
    std::optional<int32_t> kind;
    Statement([&] { kind = child->Kind(); });
    if (kind == host::kQuota) {
      PasteBlockIfEntryBelowTable(target, doc, rowBase);
      Ref<host::QuotaItem> item;
      Statement([&] { item = automation::As<host::QuotaItem>(child); });
      rowBase += decoration::FillQuotaBlock(target, rowBase, serial, item);
    } else if (kind == host::kMaterial) {
      PasteBlockIfEntryBelowTable(target, doc, rowBase);
      Ref<host::MaterialEntry> entry;
      Statement([&] { entry = automation::As<host::MaterialEntry>(child); });
      rowBase += decoration::FillMaterialBlock(target, rowBase, serial, entry);
    }
  });
}

// Everything between obtaining Word and releasing it. A document step that fails stops the
// report once the failure is reported: nothing more is written, nothing of others is closed.
void PrintBills(ReportContext& context, const Ref<word::Application>& app) {
  StepFailure failure;
  const Ref<word::Document> collector = AddCollectorDocument(app, failure);
  if (!collector) {
    ReportFailed(kReport, "无法在 Word 中新建文档：" + failure.description);
    return;
  }

  int32_t billCount = 0;
  Statement([&] { billCount = context.mBills->Count(); });
  const std::string templatePath = context.TemplatePath(kAnalysisTemplate);
  for (int32_t b = 1; b <= billCount; ++b) {
    ReportProgress(kReport, b, billCount);
    Ref<word::Document> doc = AddTemplateDocument(app, templatePath, failure);
    if (!doc) {
      ReportFailed(kReport, "无法打开模板 " + templatePath + "：" + failure.description);
      return;
    }
    CopyBlock(doc);
    AnalysisTable target{app, nullptr};
    Statement([&] { target.table = doc->Tables()->Item(1); });
    Ref<host::BillItem> bill;
    Statement([&] { bill = context.mBills->Item(b).ToObjectAs<host::BillItem>(); });
    int32_t blockCount = 0;
    Statement([&] { blockCount = bill->ChildCount(); });
    PasteBlocks(target, doc, blockCount);

    SetHeaderBookmark(doc, "PrjName", [&] { return context.run.mcDoc->Info()->GetValue("工程名称"); });
    SetHeaderBookmark(doc, "BillName", [&] { return bill->Name(); });
    SetHeaderBookmark(doc, "BillCode", [&] { return bill->Code(); });
    SetHeaderBookmark(doc, "BillUnit", [&] { return bill->Unit(); });
    SetHeaderBookmark(doc, "BillSum", [&] { return GeneralText(bill->UnitPrice()); });

    FillBillTable(target, doc, bill);
    AppendToCollector(app, doc, collector);
  }

  if (!MergeRun()) return;
  Statement([&] { collector->Activate(); });
  Statement([&] { app->Selection()->WholeStory(); });
  Statement([&] { app->Selection()->Copy(); });
  Statement([&] { context.run.mUnionDoc->Activate(); });
  Statement([&] { app->Selection()->EndKey(word::wdStory); });
  Statement([&] { app->Selection()->Paste(); });
  Statement([&] { collector->Close(false); });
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

  Ref<word::Application> app;
  std::string reason = "没有可用的 Word";
  if (MergeRun()) {
    app = context.run.mWordApp;
  } else {
    try {
      app = word::CreateApplication();
    } catch (const automation::AutomationError& error) {
      reason = error.Description();
    }
  }
  if (!app) {
    ReportFailed(kReport, "无法启动 Word：" + reason);
  } else {
    PrintBills(context, app);
  }
  app.reset();
  context.mBills = nullptr;
}

}  // namespace vexil::reports
