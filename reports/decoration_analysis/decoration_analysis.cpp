// ExportQDFX1: the decoration unit-price analysis, one copy of "report.rep" per bill item the
// user chose (mBillArr), all gathered in one collector document.
#include <cstdint>
#include <string>

#include "automation/platform.h"
#include "reports/common/analysis_bill.h"
#include "reports/common/document_steps.h"
#include "reports/common/failure_reason.h"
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

// BillSum is the bill item's unit price; the blocks are the decoration analysis's own.
const AnalysisBillRules kRules{
    kReport,
    [](const Ref<host::BillItem>& bill) { return bill->UnitPrice(); },
    [](const AnalysisTable& target, int32_t& rowBase, int32_t& serial, const Ref<host::QuotaItem>& item) {
      rowBase += decoration::FillQuotaBlock(target, rowBase, serial, item);
    },
    [](const AnalysisTable& target, int32_t& rowBase, int32_t& serial,
       const Ref<host::MaterialEntry>& entry) {
      rowBase += decoration::FillMaterialBlock(target, rowBase, serial, entry);
    },
};

// From the collector document to the merge append. A creating step that fails is reported and
// stops the report: nothing more is written, and nothing but its own documents is touched.
void PrintBills(ReportContext& context, const Ref<word::Application>& app) {
  reports::StepFailure failure;
  Ref<word::Document> collector = reports::CollectorDocument(app, failure);
  if (!collector) {
    ReportFailed(kReport, FailureReason(FailedStep::kNewDocument, failure));
    return;
  }

  int32_t billCount = 0;
  Statement([&] { billCount = context.mBills->Count(); });
  for (int32_t b = 1; b <= billCount; ++b) {
    ReportProgress(kReport, b, billCount);
    if (!PrintAnalysisBill(context, app, collector, b, kRules)) return;
  }
  reports::MergeAppend(app, collector, context.run.merge);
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

  reports::StepFailure failure;
  Ref<word::Application> app = reports::WordApplication(context.run.merge, failure);
  if (app) {
    PrintBills(context, app);
  } else {
    ReportFailed(kReport, FailureReason(FailedStep::kStartWord, failure));
  }
  reports::Release(app, context.mBills);
}

}  // namespace vexil::reports
