// The installation analysis, the installation calculation and the quotation summary on
// synthetic estimates (`vexil sample --bills N`, seed 1), with the document engine as Word and
// the built templates. The calculation prints every bill item of the estimate, as if all were
// chosen. Each run leaves its document open in its own Word instance, as the reports do.
#include <benchmark/benchmark.h>

#include <map>
#include <sstream>
#include <string>

#include "automation/collection.h"
#include "component/run_state.h"
#include "docx/engine.h"
#include "estimate/estimate.h"
#include "estimate/sample_estimate.h"
#include "host/collect_bills.h"
#include "reports/common/report_context.h"
#include "reports/generators.h"

namespace {

using vexil::automation::Collection;
using vexil::automation::MakeRef;
using vexil::automation::Ref;

const vexil::automation::Ref<vexil::host::ProjectDoc>& SampleProject(int64_t bills) {
  static std::map<int64_t, Ref<vexil::host::ProjectDoc>> cache;
  auto& doc = cache[bills];
  if (!doc) {
    std::ostringstream out;
    vexil::estimate::WriteSampleEstimate(out, bills, 1);
    doc = vexil::estimate::ParseEstimate(out.str(), "sample.json");
  }
  return doc;
}

void CollectInto(const Ref<vexil::host::BillGroup>& group, Ref<Collection>& bills) {
  vexil::host::CollectBills(group, bills, [](const vexil::automation::AutomationError&) {});
}

void RunReport(benchmark::State& state, void (*generator)(vexil::reports::ReportContext&)) {
  vexil::docx::InstallWord();
  auto& run = vexil::component::CurrentRunState();
  run = {};
  run.mcDoc = SampleProject(state.range(0));
  // Every bill item of the project, as the selection of the calculation report.
  run.mBillArr = MakeRef<Collection>();
  auto root = run.mcDoc->RootGroup();
  for (int32_t i = 1; i <= root->Count(); ++i)
    CollectInto(vexil::automation::As<vexil::host::BillGroup>(root->Item(i)), run.mBillArr);

  Ref<Collection> mBills;
  vexil::reports::ReportContext context{
      vexil::component::ReportRunOf(run), mBills,
      [&](const Ref<vexil::host::BillGroup>& group) { CollectInto(group, mBills); }, VEXIL_TEMPLATE_DIR};
  for (auto _ : state) generator(context);
  state.counters["bills/s"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                 benchmark::Counter::kIsRate);
  run = {};
}

void BM_InstallationAnalysis(benchmark::State& state) { RunReport(state, vexil::reports::ExportQDFX2); }
void BM_InstallationCalculation(benchmark::State& state) { RunReport(state, vexil::reports::ExportQDFX3); }
void BM_QuotationSummary(benchmark::State& state) { RunReport(state, vexil::reports::ExportQDFXHZ); }

// Few iterations: every run's document stays open, as in Word.
BENCHMARK(BM_InstallationAnalysis)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstallationAnalysis)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstallationCalculation)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuotationSummary)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
