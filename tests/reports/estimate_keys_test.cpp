// The keys the program warns about are those the reports read: checked against the reports
// themselves, run on the sample estimate.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "reports/common/estimate_keys.h"
#include "reports/common/for_each_entry.h"
#include "tests/reports/support/report_run.h"
#include "tests/support/estimate_literal.h"

namespace vexil::testing {
namespace {

namespace lit = literal;
using automation::Ref;

std::string SampleEstimate() {
  std::ifstream in(VEXIL_SOURCE_DIR "/examples/sample-estimate.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every fee table of the tree: groups', quota items' and main-material entries'.
void GatherFees(const Ref<host::BillGroup>& group, std::vector<Ref<host::Fees>>& tables) {
  tables.push_back(group->Fees());
  for (int32_t i = 1; i <= group->Count(); ++i) {
    const Ref<host::TreeEntry> entry = group->Item(i);
    if (entry->Kind() == host::kGroup) {
      GatherFees(automation::As<host::BillGroup>(entry), tables);
    } else if (entry->Kind() == host::kBill) {
      reports::ForEachEntry<host::TreeEntry>(
          [&] { return automation::As<host::BillItem>(entry)->NewEnum(); },
          [&](const Ref<host::TreeEntry>& child) {
            if (child->Kind() == host::kQuota)
              tables.push_back(automation::As<host::QuotaItem>(child)->Fees());
            if (child->Kind() == host::kMaterial)
              tables.push_back(automation::As<host::MaterialEntry>(child)->Fees());
          });
    }
  }
}

// A fee table adds every code looked up in it that it lacks: on an estimate whose tables are
// all empty, the codes the tables hold after every report ran are those the reports read.
TEST(EstimateKeysTest, TheFeeCodesAreThoseTheReportsLookUp) {
  const std::string estimate =
      std::regex_replace(SampleEstimate(), std::regex(R"("fees"\s*:\s*\{[^}]*\})"), R"("fees": {})");
  ReportRun run(estimate);
  run.SelectAll();
  for (const char* key : {"QDFX", "QDFX1", "QDFX2", "QDFXBJHZ"}) run.Export(key);
  run.ExportWholeProject();
  std::vector<Ref<host::Fees>> tables;
  GatherFees(run.Doc()->RootGroup(), tables);
  std::set<std::string> looked;
  for (const Ref<host::Fees>& table : tables)
    for (const std::string& code : table->Keys()) looked.insert(code);
  const std::set<std::string> known(reports::kFeeCodesRead.begin(), reports::kFeeCodesRead.end());
  EXPECT_EQ(looked, known);
}

std::string QuotaBill(const std::string& feeName) {
  const std::string quota = lit::Fields()
                                .Text("kind", "quota")
                                .Text("code", "Q1")
                                .Text("name", "抹灰")
                                .Text("unit", "100m2")
                                .Number("quantity", 1)
                                .Raw("fees", R"({"RGF": 1, "ZCF": 2, "FCF": 3, "JXF": 4, "GLF": 5, "LRF": 6,
                                                 "QZF": 7, "SJF": 8})")
                                .Raw("feeLines", lit::Array({lit::FeeLine(feeName, "BASIS")}))
                                .Json();
  return lit::Bill("B1", "墙面", {quota});
}

// The decoration analysis's body, for an estimate whose one quota item has one fee line.
std::string DecorationBody(const std::string& feeName) {
  ReportRun run(lit::Estimate({lit::Group("分部", {QuotaBill(feeName)})}));
  run.Select({"B1"});
  run.Export("QDFX");
  return run.Document().BodyXml();
}

TEST(EstimateKeysTest, EachFeeLineNameReadWritesARowAndAnotherWritesNone) {
  const std::string unread = DecorationBody("其他费");
  for (std::string_view name : reports::kQuotaFeeNamesRead) {
    SCOPED_TRACE(std::string(name));
    EXPECT_NE(DecorationBody(std::string(name)), unread);
  }
  EXPECT_EQ(DecorationBody("利润"), unread);  // the name is matched whole
}

}  // namespace
}  // namespace vexil::testing
