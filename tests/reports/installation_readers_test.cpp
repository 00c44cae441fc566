// The three reports of the bundled sample estimate open in python-docx and in LibreOffice, and
// LibreOffice shows the summary's formula totals as the report computed them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/collect_bills.h"
#include "reports/generators.h"
#include "tests/reports/support/report_harness.h"
#include "tests/support/scratch_root.h"

namespace vexil::report_tests {
namespace {

class InstallationReadersTest : public ReportHarness {
 protected:
  // The report's document saved where the readers can open it.
  std::string Saved(const std::string& name) {
    const std::string path = (vexil::testing::ScratchRoot() / name).string();
    docx::SaveDocument(NewApplications().back().documents.back(), path, docx::Overwrite::kReplace);
    return path;
  }
};

TEST_F(InstallationReadersTest, SampleReportsOpenInOtherReaders) {
  std::ifstream file(std::string(VEXIL_SOURCE_DIR) + "/examples/sample-estimate.json");
  ASSERT_TRUE(file) << "examples/sample-estimate.json";
  std::stringstream json;
  json << file.rdbuf();
  LoadEstimate(json.str());
  run().mBillArr = automation::MakeRef<automation::Collection>();
  auto root = run().mcDoc->RootGroup();
  for (int32_t i = 1; i <= root->Count(); ++i)
    host::CollectBills(automation::As<host::BillGroup>(root->Item(i)), run().mBillArr,
                       [](const automation::AutomationError& e) { ADD_FAILURE() << e.Description(); });

  Run(reports::ExportQDFX2);
  const std::string analysis = Saved("installation_analysis.docx");
  Run(reports::ExportQDFX3);
  const std::string calculation = Saved("installation_calculation.docx");
  Run(reports::ExportQDFXHZ);
  const std::string summary = Saved("quotation_summary.docx");

  const std::string command = std::string("/usr/bin/python3 ") + VEXIL_READERS_SCRIPT + " '" + analysis +
                              "|块料楼地面' '" + calculation + "|综合单价计算表(安装工程)' '" + summary +
                              "|772566.14|1'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
}  // namespace vexil::report_tests
