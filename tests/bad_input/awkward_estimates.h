// Estimates that are valid but awkward for the reports: empty, texts XML cannot carry or a
// reader may trip over, numbers at the edges of a double, a bill item of 100,000 resource lines.
#pragma once

#include <string>
#include <vector>

namespace vexil::testing {

struct AwkwardEstimate {
  const char* name;
  std::string json;
};

// The quick ones.
const std::vector<AwkwardEstimate>& AwkwardEstimates();
// A bill item of 100,000 resource lines: half a minute of reports, run with the integration tests.
const AwkwardEstimate& BillOfHundredThousandLines();

}  // namespace vexil::testing
