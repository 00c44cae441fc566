// A synthetic estimate of any size, for benchmarks and tests: `vexil sample`.
//
// Shaped like examples/sample-estimate.json: several divisions, most with sub-divisions, the
// last one holding its bill items directly; each bill item with one to three quota items of 3 to
// 12 resource lines and, now and then, a main-material entry; fee tables and fee lines on every
// level. Figures are consistent as an estimating application computes them (each amount is the
// rounded product of quantity and unit price; fee sums match). The same bills and seed give the
// same bytes on every platform: the generator has its own random numbers and its own number
// formatting, and it streams, so size is not limited by memory.
#pragma once

#include <cstdint>
#include <ostream>

namespace vexil::estimate {

// Compact: the whole estimate on one line. Indented: a member a line, indented by two spaces, with
// fee lines and resource lines each on one line.
enum class SampleLayout { Compact, Indented };

// Writes an estimate of `bills` bill items (0 or more) to `out`, ending in a line break.
void WriteSampleEstimate(std::ostream& out, int64_t bills, uint64_t seed,
                         SampleLayout layout = SampleLayout::Compact);

}  // namespace vexil::estimate
