// The reports give the same .docx bytes whether they drive the engine directly or through Word's
// object model: word::CreateApplication() finds the engine's automation server registered as
// "Word.Application" and calls it late-bound, member by member.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx/engine.h"
#include "reports/generators.h"
#include "tests/support/fixed_document_date.h"
#include "tests/support/report_runner.h"
#include "tests/word/dispatch/engine_server.h"

namespace vexil::testing {
namespace {

using automation::Ref;

struct RunCase {
  const char* name;
  std::vector<Generator> generators;
  bool merge;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// The documents the run left open, as the bytes SaveDocument writes; they are closed afterwards.
std::vector<std::string> RunAndSerialize(const RunCase& run) {
  const auto project = SampleProject(30, 7);
  std::vector<Ref<word::Document>> left =
      run.merge ? RunMergeOnInstalledWord(run.generators, project, VEXIL_TEMPLATE_DIR)
                : RunReportOnInstalledWord(run.generators.front(), project, VEXIL_TEMPLATE_DIR);
  std::vector<std::string> bytes;
  for (const auto& document : left) {
    bytes.push_back(docx::SerializeDocument(document));
    document->Close(false);
  }
  return bytes;
}

class SameBytesThroughAutomationTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(SameBytesThroughAutomationTest, LateBoundServerGivesTheEnginesBytes) {
  const testing::FixedDocumentDate date;  // otherwise the documents carry the time of their save
  docx::InstallWord();
  const std::vector<std::string> direct = RunAndSerialize(GetParam());
  docx::UninstallWord();

  std::vector<std::string> throughAutomation;
  {
    EngineServerAsWord server;
    throughAutomation = RunAndSerialize(GetParam());
    EXPECT_GE(server.Applications(), 1) << "the run did not go through the automation server";
  }

  ASSERT_FALSE(direct.empty());
  ASSERT_EQ(direct.size(), throughAutomation.size());
  for (size_t i = 0; i < direct.size(); ++i)
    EXPECT_TRUE(direct[i] == throughAutomation[i]) << "document " << i + 1 << " differs";
}

INSTANTIATE_TEST_SUITE_P(Runs, SameBytesThroughAutomationTest,
                         ::testing::Values(RunCase{"DecorationAnalysis", {&reports::ExportQDFX1}, false},
                                           RunCase{"InstallationAnalysis", {&reports::ExportQDFX2}, false},
                                           RunCase{"InstallationCalculation", {&reports::ExportQDFX3}, false},
                                           RunCase{"QuotationSummary", {&reports::ExportQDFXHZ}, false},
                                           RunCase{"MergeOfAllFour",
                                                   {&reports::ExportQDFX1, &reports::ExportQDFX2,
                                                    &reports::ExportQDFX3, &reports::ExportQDFXHZ},
                                                   true},
                                           RunCase{"WholeProject", {&reports::ExportQDFX}, false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vexil::testing
