// Reports whose template is missing, empty, truncated, corrupt, or lacks its bookmarks or its
// table. A template that does not open stops its report with one recorded failure that names
// the template, and nothing escapes; a template that opens but lacks what a report writes into
// lets the report run to its end (every failing statement passed over), leaving a document that
// opens again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "automation/collection.h"
#include "component/run_state.h"
#include "docx/engine.h"
#include "docx/package.h"
#include "docx/readback.h"
#include "estimate/estimate.h"
#include "estimate/sample_estimate.h"
#include "host/collect_bills.h"
#include "reports/common/report_failure.h"
#include "reports/generators.h"
#include "tests/support/program_run.h"

namespace vexil::testing {
namespace {

using automation::Ref;
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The template with its main part changed by pattern -> replacement.
std::string EditedTemplate(const std::string& bytes, const std::string& pattern) {
  docx::Package package = docx::Package::FromZip(bytes);
  const std::string xml = *package.Find("word/document.xml");
  package.Put("word/document.xml", std::regex_replace(xml, std::regex(pattern), ""));
  return package.ToZip();
}

enum class Expect { kFailsNamingTheTemplate, kRunsToTheEnd };

struct TemplateCase {
  const char* name;
  std::string (*breakIt)(const std::string& good);  // nullptr: no template file at all
  Expect expect;
};
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

struct ReportCase {
  const char* name;
  const char* templateFile;
  void (*generator)(reports::ReportContext&);
};

const ReportCase kReports[] = {
    {"ExportQDFX1", "report.rep", &reports::ExportQDFX1},
    {"ExportQDFX2", "report1.rep", &reports::ExportQDFX2},
    {"ExportQDFX3", "report2.rep", &reports::ExportQDFX3},
    {"ExportQDFXHZ", "分部分项工程量清单报价汇总表.rep", &reports::ExportQDFXHZ},
    {"ExportQDFX", "report.rep", &reports::ExportQDFX},
};

Ref<automation::Collection> AllBills(const Ref<host::ProjectDoc>& doc) {
  auto bills = automation::MakeRef<automation::Collection>();
  const Ref<host::BillGroup> root = doc->RootGroup();
  for (int32_t g = 1; g <= root->Count(); ++g) {
    if (root->Item(g)->Kind() != host::kGroup) continue;
    host::CollectBills(automation::As<host::BillGroup>(root->Item(g)), bills, [](const automation::AutomationError&) {});
  }
  return bills;
}

// Runs the report with its templates taken from folder; the documents it left open.
std::vector<Ref<word::Document>> RunReport(const ReportCase& report, const fs::path& folder) {
  std::ostringstream json;
  estimate::WriteSampleEstimate(json, 6, 3);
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
                                 folder.string()};
  report.generator(context);
  run = {};

  std::vector<Ref<word::Document>> left;
  size_t index = 0;
  for (const auto& app : docx::LiveApplications())
    for (const auto& document : app.documents)
      if (index++ >= before) left.push_back(document);
  return left;
}

class BadTemplateTest : public ::testing::TestWithParam<TemplateCase> {
 protected:
  void SetUp() override {
    docx::InstallWord();
    reports::TakeReportFailures();
  }
};

TEST_P(BadTemplateTest, EveryReport) {
  for (const ReportCase& report : kReports) {
    SCOPED_TRACE(report.name);
    ScratchFolder folder;
    const fs::path path = folder.Path() / report.templateFile;
    if (GetParam().breakIt) {
      folder.Write(report.templateFile, GetParam().breakIt(ReadBytes(fs::path(VEXIL_TEMPLATE_DIR) / report.templateFile)));
    }
    std::vector<Ref<word::Document>> left;
    ASSERT_NO_THROW(left = RunReport(report, folder.Path()));
    const auto failures = reports::TakeReportFailures();

    if (GetParam().expect == Expect::kFailsNamingTheTemplate) {
      ASSERT_EQ(failures.size(), 1u);
      EXPECT_EQ(failures[0].report, report.name);
      EXPECT_NE(failures[0].reason.find("无法打开模板 " + path.string()), std::string::npos) << failures[0].reason;
    } else {
      EXPECT_TRUE(failures.empty()) << failures[0].reason;
      ASSERT_FALSE(left.empty());
      for (const auto& document : left) EXPECT_NO_THROW(docx::DocumentView::FromBytes(docx::SerializeDocument(document)));
    }
    for (const auto& document : left) document->Close(false);
  }
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, BadTemplateTest,
    ::testing::Values(
        TemplateCase{"Missing", nullptr, Expect::kFailsNamingTheTemplate},
        TemplateCase{"Empty", [](const std::string&) { return std::string(); }, Expect::kFailsNamingTheTemplate},
        TemplateCase{"Truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); },
                     Expect::kFailsNamingTheTemplate},
        TemplateCase{"Corrupt",
                     [](const std::string& good) {
                       std::string bad = good;
                       for (size_t i = bad.size() / 3; i < bad.size() * 2 / 3; ++i) bad[i] = static_cast<char>(bad[i] ^ 0x5A);
                       return bad;
                     },
                     Expect::kFailsNamingTheTemplate},
        TemplateCase{"WithoutBookmarks",
                     [](const std::string& good) { return EditedTemplate(good, "<w:bookmark(Start|End)[^>]*/>"); },
                     Expect::kRunsToTheEnd},
        TemplateCase{"WithoutTable",
                     [](const std::string& good) { return EditedTemplate(good, "<w:tbl>[\\s\\S]*?</w:tbl>"); },
                     Expect::kRunsToTheEnd}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil::testing
