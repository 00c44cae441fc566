// Every report on every awkward estimate runs to its end: no failure recorded, nothing escapes,
// and each document it leaves open saves as a package the engine opens again.
#include <gtest/gtest.h>

#include <ostream>

#include "docx/engine.h"
#include "docx/readback.h"
#include "estimate/estimate.h"
#include "reports/common/report_failure.h"
#include "tests/bad_input/awkward_estimates.h"
#include "tests/support/report_runner.h"

namespace vexil::testing {

void PrintTo(const AwkwardEstimate& e, std::ostream* os) { *os << e.name; }

namespace {

class AwkwardEstimateTest : public ::testing::TestWithParam<AwkwardEstimate> {};

TEST_P(AwkwardEstimateTest, EveryReportRunsToItsEnd) {
  const auto project = estimate::ParseEstimate(GetParam().json, "awkward.json");
  reports::TakeReportFailures();
  for (const NamedReport& report : AllReports()) {
    SCOPED_TRACE(report.name);
    std::vector<automation::Ref<word::Document>> left;
    ASSERT_NO_THROW(left = RunReport(report.generator, project, VEXIL_TEMPLATE_DIR));
    const auto failures = reports::TakeReportFailures();
    EXPECT_TRUE(failures.empty()) << failures.front().reason;
    for (const auto& document : left) {
      EXPECT_NO_THROW((void)docx::DocumentView::FromBytes(docx::SerializeDocument(document)));
      document->Close(false);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BadInput, AwkwardEstimateTest, ::testing::ValuesIn(AwkwardEstimates()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil::testing
