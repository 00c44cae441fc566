// Reports whose template is missing, empty, truncated, corrupt, or lacks its bookmarks or its
// table. A template that does not open stops its report with one recorded failure that names
// the template, and nothing escapes; a template that opens but lacks what a report writes into
// lets the report run to its end (every failing statement passed over), leaving a document that
// opens again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "docx/engine.h"
#include "docx/package.h"
#include "docx/readback.h"
#include "reports/common/report_failure.h"
#include "tests/support/program_run.h"
#include "tests/support/report_runner.h"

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

// Every piece of the text from `open` to the end of the next `close`, taken out.
std::string WithoutPieces(std::string xml, const std::string& open, const std::string& close) {
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
    const size_t end = xml.find(close, at);
    xml.erase(at, end == std::string::npos ? std::string::npos : end + close.size() - at);
  }
  return xml;
}

// The template with pieces of its main part taken out.
std::string EditedTemplate(const std::string& bytes, const std::string& open, const std::string& close) {
  docx::Package package = docx::Package::FromZip(bytes);
  const std::string& xml = *package.Find("word/document.xml");
  std::string edited = WithoutPieces(xml, open, close);
  EXPECT_NE(edited, xml) << "the template has no " << open;
  package.Put("word/document.xml", std::move(edited));
  return package.ToZip();
}

enum class Expect { kFailsNamingTheTemplate, kRunsToTheEnd };

struct TemplateCase {
  const char* name;
  std::string (*breakIt)(const std::string& good);  // nullptr: no template file at all
  Expect expect;
};
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class BadTemplateTest : public ::testing::TestWithParam<TemplateCase> {
 protected:
  void SetUp() override { reports::TakeReportFailures(); }
};

TEST_P(BadTemplateTest, EveryReport) {
  for (const NamedReport& report : AllReports()) {
    SCOPED_TRACE(report.name);
    ScratchFolder folder;
    const fs::path path = folder.Path() / report.templateFile;
    if (GetParam().breakIt) {
      folder.Write(report.templateFile,
                   GetParam().breakIt(ReadBytes(fs::path(VEXIL_TEMPLATE_DIR) / report.templateFile)));
    }
    std::vector<Ref<word::Document>> left;
    ASSERT_NO_THROW(left = RunReport(report.generator, SampleProject(6, 3), folder.Path()));
    const auto failures = reports::TakeReportFailures();

    if (GetParam().expect == Expect::kFailsNamingTheTemplate) {
      ASSERT_EQ(failures.size(), 1u);
      EXPECT_EQ(failures[0].report, report.name);
      EXPECT_NE(failures[0].reason.find("无法打开模板 " + path.string()), std::string::npos)
          << failures[0].reason;
    } else {
      EXPECT_TRUE(failures.empty()) << failures[0].reason;
      ASSERT_FALSE(left.empty());
      for (const auto& document : left)
        EXPECT_NO_THROW((void)docx::DocumentView::FromBytes(docx::SerializeDocument(document)));
    }
    for (const auto& document : left) document->Close(false);
  }
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, BadTemplateTest,
    ::testing::Values(
        TemplateCase{"Missing", nullptr, Expect::kFailsNamingTheTemplate},
        TemplateCase{"Empty", [](const std::string&) { return std::string(); },
                     Expect::kFailsNamingTheTemplate},
        TemplateCase{"Truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); },
                     Expect::kFailsNamingTheTemplate},
        TemplateCase{"Corrupt",
                     [](const std::string& good) {
                       std::string bad = good;
                       for (size_t i = bad.size() / 3; i < bad.size() * 2 / 3; ++i)
                         bad[i] = static_cast<char>(bad[i] ^ 0x5A);
                       return bad;
                     },
                     Expect::kFailsNamingTheTemplate},
        TemplateCase{"WithoutBookmarks",
                     [](const std::string& good) {
                       return EditedTemplate(EditedTemplate(good, "<w:bookmarkStart", "/>"), "<w:bookmarkEnd",
                                             "/>");
                     },
                     Expect::kRunsToTheEnd},
        TemplateCase{"WithoutTable",
                     [](const std::string& good) { return EditedTemplate(good, "<w:tbl>", "</w:tbl>"); },
                     Expect::kRunsToTheEnd}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil::testing
