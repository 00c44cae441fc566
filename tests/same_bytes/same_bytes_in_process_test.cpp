// The same estimate gives the same .docx bytes: every report runs twice on one estimate with the
// document engine as Word, and the documents it leaves open are saved with SaveDocument into two
// folders, the second time a few seconds later; the files are compared byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "automation/collection.h"
#include "component/run_state.h"
#include "docx/engine.h"
#include "estimate/estimate.h"
#include "estimate/sample_estimate.h"
#include "host/collect_bills.h"
#include "reports/generators.h"
#include "tests/support/program_run.h"

namespace vexil::testing {
namespace {

using automation::Ref;

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

Ref<automation::Collection> AllBills(const Ref<host::ProjectDoc>& doc) {
  auto bills = automation::MakeRef<automation::Collection>();
  const Ref<host::BillGroup> root = doc->RootGroup();
  for (int32_t g = 1; g <= root->Count(); ++g) {
    if (root->Item(g)->Kind() != host::kGroup) continue;
    host::CollectBills(automation::As<host::BillGroup>(root->Item(g)), bills, [](const automation::AutomationError&) {});
  }
  return bills;
}

// Runs the generator with every bill item chosen and saves the documents it left open, in the
// order the engine holds them, as 1.docx, 2.docx, ... in folder.
void RunAndSave(void (*generator)(reports::ReportContext&), const std::filesystem::path& folder) {
  std::ostringstream json;
  estimate::WriteSampleEstimate(json, 30, 7);
  component::RunState& run = component::CurrentRunState();
  run = {};
  run.mcDoc = estimate::ParseEstimate(json.str(), "sample.json");
  run.mBillArr = AllBills(run.mcDoc);
  size_t before = 0;
  for (const auto& app : docx::LiveApplications()) before += app.documents.size();

  Ref<automation::Collection> bills;
  reports::ReportContext context{run, bills,
                                 [&bills](const Ref<host::BillGroup>& group) {
                                   host::CollectBills(group, bills, [](const automation::AutomationError&) {});
                                 },
                                 VEXIL_TEMPLATE_DIR};
  generator(context);
  run = {};

  size_t index = 0, saved = 0;
  for (const auto& app : docx::LiveApplications()) {
    for (const auto& document : app.documents) {
      if (index++ < before) continue;
      docx::SaveDocument(document, folder / (std::to_string(++saved) + ".docx"), docx::Overwrite::kNever);
      document->Close(false);
    }
  }
}

struct ReportCase {
  const char* name;
  void (*generator)(reports::ReportContext&);
};
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class SameBytesInProcessTest : public ::testing::TestWithParam<ReportCase> {
 protected:
  void SetUp() override { docx::InstallWord(); }
};

TEST_P(SameBytesInProcessTest, TwoRunsSaveTheSameBytes) {
  ScratchFolder first, second;
  RunAndSave(GetParam().generator, first.Path());
  // A zip entry's time has a resolution of two seconds: let the clock move past it.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  RunAndSave(GetParam().generator, second.Path());

  const auto names = FolderEntries(first.Path());
  ASSERT_FALSE(names.empty());
  ASSERT_EQ(names, FolderEntries(second.Path()));
  for (const auto& name : names) {
    EXPECT_TRUE(ReadBytes(first.Path() / name) == ReadBytes(second.Path() / name)) << name << " differs";
  }
}

INSTANTIATE_TEST_SUITE_P(Reports, SameBytesInProcessTest,
                         ::testing::Values(ReportCase{"DecorationAnalysis", &reports::ExportQDFX1},
                                           ReportCase{"InstallationAnalysis", &reports::ExportQDFX2},
                                           ReportCase{"InstallationCalculation", &reports::ExportQDFX3},
                                           ReportCase{"QuotationSummary", &reports::ExportQDFXHZ},
                                           ReportCase{"WholeProject", &reports::ExportQDFX}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil::testing
