// Loading and writing synthetic estimates: `vexil sample` sizes up to 100,000 bill items.
//
// BM_LoadEstimateFile reads the file `vexil sample --bills N` writes, as `vexil run` and `vexil
// export` do; its bytes_per_second is the reading speed of the estimate file. Releasing the model
// afterwards is timed apart (BM_ReleaseEstimate), as the program pays it only at its end. The
// reader uses every hardware thread on these sizes; VEXIL_READ_THREADS=1 measures it on one.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "estimate/estimate.h"
#include "estimate/sample_estimate.h"
#include "reports/common/estimate_keys.h"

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

// The sample written once into the temporary folder, as `vexil sample --bills N > file` writes it.
const std::filesystem::path& SampleFile(int64_t bills) {
  static std::map<int64_t, std::filesystem::path> cache;
  auto& path = cache[bills];
  if (path.empty()) {
    path = std::filesystem::temp_directory_path() / ("vexil-bench-sample-" + std::to_string(bills) + ".json");
    std::ofstream(path, std::ios::binary) << SampleText(bills);
  }
  return path;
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

// As vexil run and vexil check read: warnings kept, and the keys of the closed sets checked (range
// 1) or not (0), for what the checks cost.
void BM_ParseEstimateWarned(benchmark::State& state) {
  const std::string& text = SampleText(state.range(0));
  static const vexil::estimate::ClosedKeys keys{
      vexil::reports::kFeeCodesRead, vexil::reports::kQuotaFeeNamesRead, vexil::reports::kCaptionsRead};
  for (auto _ : state) {
    std::vector<vexil::estimate::EstimateWarning> warnings;
    auto doc = vexil::estimate::ParseEstimate(
        text, "sample.json",
        {vexil::estimate::UnknownFields::kWarn, &warnings, 0, state.range(1) != 0 ? &keys : nullptr});
    benchmark::DoNotOptimize(doc.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseEstimateWarned)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

void BM_LoadEstimateFile(benchmark::State& state) {
  const std::filesystem::path& path = SampleFile(state.range(0));
  for (auto _ : state) {
    auto doc = vexil::estimate::LoadEstimate(path);
    benchmark::DoNotOptimize(doc.get());
    state.PauseTiming();
    doc = nullptr;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_LoadEstimateFile)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReleaseEstimate(benchmark::State& state) {
  const std::filesystem::path& path = SampleFile(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = vexil::estimate::LoadEstimate(path);
    state.ResumeTiming();
    doc = nullptr;
  }
}
BENCHMARK(BM_ReleaseEstimate)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident memory of the process, with freed memory given back to the system first.
double ResidentMiB() {
  malloc_trim(0);
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// What the model of a loaded estimate holds: the process's resident memory with the model, less
// that without it (the file's text is gone by then). Its counters: model_MiB, and per_JSON_byte,
// the model's bytes for each byte of the file.
void BM_EstimateModelMemory(benchmark::State& state) {
  const std::filesystem::path& path = SampleFile(state.range(0));
  double model = 0;
  for (auto _ : state) {
    const double before = ResidentMiB();
    auto doc = vexil::estimate::LoadEstimate(path);
    model = ResidentMiB() - before;
    benchmark::DoNotOptimize(doc.get());
    state.PauseTiming();
    doc = nullptr;
    state.ResumeTiming();
  }
  state.counters["model_MiB"] = model;
  state.counters["per_JSON_byte"] = model * (1 << 20) / static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_EstimateModelMemory)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
