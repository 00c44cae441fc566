// The decoration and the whole-project analysis on a synthetic estimate of 1000 bill items (the
// estimate `vexil sample --bills 1000` writes), each run from its Word instance to its finished
// collector document. Every bill item is selected for the decoration analysis.
#include <benchmark/benchmark.h>

#include <sstream>

#include "automation/collection.h"
#include "component/app_path.h"
#include "component/run_state.h"
#include "docx/engine.h"
#include "estimate/estimate.h"
#include "estimate/sample_estimate.h"
#include "host/collect_bills.h"
#include "reports/generators.h"

namespace {

using namespace vexil;
using automation::Ref;

constexpr int64_t kBills = 1000;

Ref<host::ProjectDoc> SampleEstimate() {
  std::ostringstream json;
  // The sample goes through JSON text in memory, so it is read by the estimate parser without a
  // file being written.
  estimate::WriteSampleEstimate(json, kBills, 1);
  return estimate::ParseEstimate(json.str(), "sample.json");
}

Ref<automation::Collection> AllBills(const Ref<host::ProjectDoc>& doc) {
  auto bills = automation::MakeRef<automation::Collection>();
  const Ref<host::BillGroup> root = doc->RootGroup();
  // Items are numbered from 1. Entries directly under the root that are not groups are passed
  // over.
  for (int32_t g = 1; g <= root->Count(); ++g) {
    Ref<host::TreeEntry> entry = root->Item(g);
    if (entry->Kind() == host::kGroup)
      host::CollectBills(automation::As<host::BillGroup>(entry), bills,
                         [](const automation::AutomationError&) {});
  }
  return bills;
}

// Runs one report generator under the timer. Only the loop over state is measured: installing
// Word, parsing the sample and selecting the bills happen before it, the clean-up after it.
void RunReport(benchmark::State& state, void (*generator)(reports::ReportContext&)) {
  docx::InstallWord();
  component::RunState& run = component::CurrentRunState();
  run.mcDoc = SampleEstimate();
  run.mBillArr = AllBills(run.mcDoc);
  for (auto _ : state) {
    // Fresh for each iteration. The callback captures it by reference, so it must be declared
    // before the context and outlive the generator call.
    Ref<automation::Collection> bills;
    reports::ReportContext context{component::ReportRunOf(run), bills,
                                   [&bills](const Ref<host::BillGroup>& group) {
                                     host::CollectBills(group, bills,
                                                        [](const automation::AutomationError&) {});
                                   },
                                   component::AppPath()};
    generator(context);
  }
  // Counts the bills actually selected, not kBills, and must come before the reset: an empty Ref
  // raises error 91 when used.
  state.counters["bills"] = static_cast<double>(run.mBillArr->Count());
  // run refers to state that outlives this function, so the references are dropped here and do not
  // keep the sample alive into the next benchmark.
  run.mBillArr.reset();
  run.mcDoc.reset();
  docx::UninstallWord();
}

void BM_DecorationAnalysis(benchmark::State& state) { RunReport(state, &reports::ExportQDFX1); }
void BM_WholeProjectAnalysis(benchmark::State& state) { RunReport(state, &reports::ExportQDFX); }

// Iterations(1) fixes a single pass over the report, so the time shown is that of one run and no
// average.
BENCHMARK(BM_DecorationAnalysis)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WholeProjectAnalysis)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
