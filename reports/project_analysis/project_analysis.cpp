// ExportQDFX: the unit-price analysis of the whole project. Every bill item of the project,
// top-level group by top-level group, gets its own copy of "report.rep", gathered in one new
// document of a Word instance of its own; the merge choice has no effect here.
#include <cstdint>
#include <optional>
#include <string>

#include "automation/collection.h"
#include "reports/common/analysis_blocks.h"
#include "reports/common/for_each_entry.h"
#include "reports/common/number_text.h"
#include "reports/common/progress.h"
#include "reports/common/report_failure.h"
#include "reports/common/skip_on_error.h"
#include "reports/generators.h"
#include "reports/project_analysis/blocks.h"
#include "word/document_steps.h"

namespace vexil::reports {

using automation::Ref;

namespace {

constexpr std::string_view kReport = "ExportQDFX";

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
      project::FillQuotaBlock(target, rowBase, serial, item);
    } else if (kind == host::kMaterial) {
      PasteBlockIfEntryBelowTable(target, doc, blockCopied, rowBase);
      Ref<host::MaterialEntry> entry;
      Statement([&] { entry = automation::As<host::MaterialEntry>(child); });
      project::FillMaterialBlock(target, rowBase, serial, entry);
    }
  });
}

// One bill item's document, appended to the collector. False when the template did not open
// (reported; the report stops).
bool PrintBill(ReportContext& context, const Ref<word::Application>& app, const Ref<word::Document>& collector,
               int32_t b) {
  const std::string templatePath = word::TemplatePath(context.appPath, word::kAnalysisTemplate);
  word::StepFailure failure;
  Ref<word::Document> doc = word::TemplateDocument(app, templatePath, failure);
  if (!doc) {
    ReportFailed(kReport, "无法打开模板 " + templatePath + "：" + failure.description);
    return false;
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
  word::SetBookmarkText(doc, "BillSum", [&] { return GeneralText(bill->Amount()); });

  FillBillTable(target, doc, blockCopied, bill);
  word::CollectorAppend(app, doc, collector);
  return true;
}

// Top-level group by top-level group: mBills is a new collection for each, filled by the bill
// walk, so a key repeated in another group is printed again.
void PrintProject(ReportContext& context, const Ref<word::Application>& app) {
  word::StepFailure failure;
  const Ref<word::Document> collector = word::CollectorDocument(app, failure);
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
  word::StepFailure failure;
  Ref<word::Application> app = word::NewWordApplication(failure);
  if (!app) {
    ReportFailed(kReport, "无法启动 Word：" + failure.description);
    context.mBills = nullptr;
    return;
  }
  PrintProject(context, app);
  context.mBills = nullptr;
  Statement([&] { app->SetVisible(true); });
  word::Release(app, context.mBills);
}

}  // namespace vexil::reports
