// ExportQDFX: the unit-price analysis of the whole project. Every bill item of the project,
// top-level group by top-level group, gets its own copy of "report.rep", gathered in one new
// document of a Word instance of its own; the merge choice has no effect here.
#include <cstdint>
#include <string>

#include "automation/collection.h"
#include "reports/common/analysis_bill.h"
#include "reports/common/document_steps.h"
#include "reports/common/failure_reason.h"
#include "reports/common/progress.h"
#include "reports/common/report_failure.h"
#include "reports/common/skip_on_error.h"
#include "reports/generators.h"
#include "reports/project_analysis/blocks.h"

namespace vexil::reports {

using automation::Ref;

namespace {

constexpr std::string_view kReport = "ExportQDFX";

// BillSum is the bill item's amount; the blocks are the whole-project analysis's own.
const AnalysisBillRules kRules{
    kReport,
    [](const Ref<host::BillItem>& bill) { return bill->Amount(); },
    project::FillQuotaBlock,
    project::FillMaterialBlock,
};

// Top-level group by top-level group: mBills is a new collection for each, filled by the bill
// walk, so a key repeated in another group is printed again.
void PrintProject(ReportContext& context, const Ref<word::Application>& app) {
  reports::StepFailure failure;
  const Ref<word::Document> collector = reports::CollectorDocument(app, failure);
  if (!collector) {
    ReportFailed(kReport, FailureReason(FailedStep::kNewDocument, failure));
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
      if (!PrintAnalysisBill(context, app, collector, b, kRules)) return;
    }
  }
}

}  // namespace

void ExportQDFX(ReportContext& context) {
  reports::StepFailure failure;
  Ref<word::Application> app = reports::NewWordApplication(failure);
  if (!app) {
    ReportFailed(kReport, FailureReason(FailedStep::kStartWord, failure));
    context.mBills = nullptr;
    return;
  }
  PrintProject(context, app);
  context.mBills = nullptr;
  Statement([&] { app->SetVisible(true); });
  reports::Release(app, context.mBills);
}

}  // namespace vexil::reports
