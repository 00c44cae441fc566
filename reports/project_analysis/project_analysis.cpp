// ExportQDFX: the unit-price analysis of the whole project. Every bill item of the project,
// top-level group by top-level group, gets its own copy of "report.rep", gathered in one new
// document of a Word instance of its own; the merge choice has no effect here.
#include <cstdint>
#include <optional>
#include <string>

#include "automation/collection.h"
#include "reports/common/analysis_document.h"
#include "reports/common/for_each_entry.h"
#include "reports/common/number_text.h"
#include "reports/common/progress.h"
#include "reports/common/report_failure.h"
#include "reports/common/skip_on_error.h"
#include "reports/generators.h"
#include "reports/project_analysis/blocks.h"

namespace vexil::reports {

using automation::Ref;

namespace {

constexpr std::string_view kReport = "ExportQDFX";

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
      project::FillQuotaBlock(target, rowBase, serial, item);
    } else if (kind == host::kMaterial) {
      PasteBlockIfEntryBelowTable(target, doc, rowBase);
      Ref<host::MaterialEntry> entry;
      Statement([&] { entry = automation::As<host::MaterialEntry>(child); });
      project::FillMaterialBlock(target, rowBase, serial, entry);
    }
  });
}

// One bill item's document, appended to the collector. False when the template did not open.
bool PrintBill(ReportContext& context, const Ref<word::Application>& app, const Ref<word::Document>& collector,
               int32_t b) {
  const std::string templatePath = context.TemplatePath(kAnalysisTemplate);
  StepFailure failure;
  Ref<word::Document> doc = AddTemplateDocument(app, templatePath, failure);
  if (!doc) {
    ReportFailed(kReport, "无法打开模板 " + templatePath + "：" + failure.description);
    return false;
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
  SetHeaderBookmark(doc, "BillSum", [&] { return GeneralText(bill->Amount()); });

  FillBillTable(target, doc, bill);
  AppendToCollector(app, doc, collector);
  return true;
}

void PrintProject(ReportContext& context, const Ref<word::Application>& app) {
  StepFailure failure;
  const Ref<word::Document> collector = AddCollectorDocument(app, failure);
  if (!collector) {
    ReportFailed(kReport, "无法在 Word 中新建文档：" + failure.description);
    return;
  }

  int32_t groupCount = 0;
  Statement([&] { groupCount = context.run.mcDoc->RootGroup()->Count(); });
  int32_t printed = 0;
  for (int32_t g = 1; g <= groupCount; ++g) {
    context.mBills = automation::MakeRef<automation::Collection>();
    Ref<host::BillGroup> group;
    Statement([&] { group = automation::As<host::BillGroup>(context.run.mcDoc->RootGroup()->Item(g)); });
    if (group) Statement([&] { context.collectBills(group); });

    int32_t billCount = 0;
    Statement([&] { billCount = context.mBills->Count(); });
    for (int32_t b = 1; b <= billCount; ++b) {
      ++printed;  // the total grows group by group: the bills collected so far
      ReportProgress(kReport, printed, printed + billCount - b);
      if (!PrintBill(context, app, collector, b)) return;
    }
  }
}

}  // namespace

void ExportQDFX(ReportContext& context) {
  Ref<word::Application> app;
  try {
    app = word::CreateApplication();
  } catch (const automation::AutomationError& error) {
    ReportFailed(kReport, "无法启动 Word：" + error.Description());
  }
  if (app) {
    PrintProject(context, app);
    Statement([&] { app->SetVisible(true); });
  }
  app.reset();
  context.mBills = nullptr;
}

}  // namespace vexil::reports
