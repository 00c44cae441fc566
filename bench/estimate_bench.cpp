// Loading and writing synthetic estimates: `vexil sample` sizes up to 100,000 bill items.
#include <benchmark/benchmark.h>

#include <map>
#include <sstream>
#include <string>

#include "estimate/estimate.h"
#include "estimate/sample_estimate.h"

namespace {

const std::string& SampleText(int64_t bills) {
  static std::map<int64_t, std::string> cache;
  auto& text = cache[bills];
  if (text.empty()) {
    std::ostringstream out;
    vexil::estimate::WriteSampleEstimate(out, bills, 1);
    text = out.str();
  }
  return text;
}

void BM_ParseEstimate(benchmark::State& state) {
  const std::string& text = SampleText(state.range(0));
  for (auto _ : state) {
    auto doc = vexil::estimate::ParseEstimate(text, "sample.json");
    benchmark::DoNotOptimize(doc.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["bills/s"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseEstimate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteSampleEstimate(benchmark::State& state) {
  int64_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    vexil::estimate::WriteSampleEstimate(out, state.range(0), 1);
    bytes += static_cast<int64_t>(out.tellp());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WriteSampleEstimate)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
