/*
 * Checks how a document gets its name from a project name and a report. SafeProjectName makes the
 * project part fit for a file name, ReportNameOf looks up the report part by key, and
 * DocumentNameOf joins the two.
 */
#include "app/report_names.h"

#include <gtest/gtest.h>

#include <string>

#include "component/catalog.h"

namespace vexil::app {
namespace {

// The catalog titles are the client project's name followed by the report's own name.
TEST(ReportNamesTest, EachCatalogTitleIsTheClientsProjectAndTheReportsName) {
  for (const component::CatalogEntry& entry : component::kReportCatalog) {
    ASSERT_FALSE(ReportNameOf(entry.key).empty()) << entry.key;
    EXPECT_EQ(std::string(entry.title), "岚澄大厦" + std::string(ReportNameOf(entry.key))) << entry.key;
  }
  // Keys are matched with letter case, and an unknown one gives an empty name instead of an error.
  EXPECT_EQ(ReportNameOf("qdfx"), "");
}

TEST(ReportNamesTest, ProjectNamesBecomeSafeFileNames) {
  const struct {
    const char* name;
    std::string projectName;
    std::string safe;
  } cases[] = {
      {"plain", "测试小楼", "测试小楼"},
      {"empty", "", ""},
      {"separators", "a/b\\c", "a_b_c"},
      {"walks up", "../../etc", "_._etc"},
      {"only dots", "..", ""},
      {"dots at the ends", ".隐藏.", "隐藏"},
      {"blanks at the ends", "  楼 ", "楼"},
      {"runs of dots", "一期...二期", "一期.二期"},
      {"control characters", std::string("a\tb\nc\x7f") + '\0' + "d", "a_b_c__d"},
      {"kept out on Windows", "a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
  };
  // In "../../etc" each run of dots shrinks to one, each slash becomes an underscore and the
  // leading dot goes, which leaves "_._etc".
  for (const auto& c : cases) EXPECT_EQ(SafeProjectName(c.projectName), c.safe) << c.name;
}

TEST(ReportNamesTest, ALongProjectNameIsCutAtACharacterBoundary) {
  std::string longName;
  for (int i = 0; i < 100; ++i) longName += "楼";  // 3 bytes each
  const std::string safe = SafeProjectName(longName);
  EXPECT_EQ(safe.size(), kMaxProjectNameBytes);  // 120 is a multiple of 3
  // After the one-byte "a", 39 characters reach 1 + 117 = 118 bytes; a fortieth would end at 121,
  // past the limit of 120.
  EXPECT_EQ(SafeProjectName("a" + longName).size(), kMaxProjectNameBytes - 2) << "no half character at the end";
}

TEST(ReportNamesTest, DocumentNameIsTheProjectThenTheReport) {
  EXPECT_EQ(DocumentNameOf("测试小楼", ReportNameOf("QDFX")), "测试小楼综合单价分析表(装饰工程)");
  // An empty project leaves the report's name alone.
  EXPECT_EQ(DocumentNameOf("", kMergeReportName), "合并打印");
  EXPECT_EQ(DocumentNameOf("a/b", kWholeProjectReportName), "a_b工程综合单价分析表");
}

}  // namespace
}  // namespace vexil::app
