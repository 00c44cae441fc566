/*
 * Checks how the name of a saved document is put together from the project's name and the
 * report's. ReportNameOf looks a key up, SafeProjectName trims and shortens the project's name,
 * and DocumentNameOf joins the two, writing a shared 工程 once.
 */
#include "documents/report_names.h"

#include <gtest/gtest.h>

#include <string>

#include "component/catalog.h"

namespace vexil::documents {
namespace {

// The catalog titles are the client project's name followed by the report's own name.
TEST(ReportNamesTest, EachCatalogTitleIsTheClientsProjectAndTheReportsName) {
  for (const component::CatalogEntry& entry : component::kReportCatalog) {
    ASSERT_FALSE(ReportNameOf(entry.key).empty()) << entry.key;
    EXPECT_EQ(std::string(entry.title), "岚澄大厦" + std::string(ReportNameOf(entry.key))) << entry.key;
  }
  EXPECT_EQ(ReportNameOf("QDFX"), "综合单价分析表(装饰工程)");
  // Keys are matched by case, and an unknown key gives an empty name rather than an error.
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
      {"only dots", "..", ""},
      {"walks up", "../上级", "/上级"},  // FileNameOf then replaces the separator
      {"dots at the ends", ".隐藏.", "隐藏"},
      {"blanks at the ends", "  楼 ", "楼"},
      {"dots inside stay", "一期.二期", "一期.二期"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeProjectName(c.projectName), c.safe) << c.name;
}

TEST(ReportNamesTest, ALongProjectNameIsCutAtACharacterBoundary) {
  std::string longName;
  for (int i = 0; i < 100; ++i) longName += "楼";  // 3 bytes each
  const std::string safe = SafeProjectName(longName);
  EXPECT_EQ(safe.size(), kMaxProjectNameBytes);  // 120 is a multiple of 3
  // One byte for "a" leaves 119, which hold 39 characters of 3 bytes; 1 + 117 = 118, two short of
  // the limit.
  EXPECT_EQ(SafeProjectName("a" + longName).size(), kMaxProjectNameBytes - 2)
      << "no half character at the end";
}

TEST(ReportNamesTest, DocumentNameIsTheProjectThenTheReport) {
  EXPECT_EQ(DocumentNameOf("测试小楼", ReportNameOf("QDFX")), "测试小楼综合单价分析表(装饰工程)");
  EXPECT_EQ(DocumentNameOf("", kMergeReportName), "合并打印");
  // Trimming blanks and dots leaves nothing, so the name is the same as for an empty project.
  EXPECT_EQ(DocumentNameOf(" .. ", kMergeReportName), "合并打印");
}

// A project name ending in 工程 and a report name starting with it share the word. 工程量 is the
// exception: there 工程 is part of a longer word, and both are kept.
TEST(ReportNamesTest, AShared工程IsWrittenOnce) {
  const struct {
    std::string_view report;
    std::string name;
  } cases[] = {
      {ReportNameOf("QDFX"), "办公楼装修工程综合单价分析表(装饰工程)"},
      {ReportNameOf("QDFX1"), "办公楼装修工程综合单价分析表(安装工程)"},
      {ReportNameOf("QDFX2"), "办公楼装修工程综合单价计算表(安装工程)"},
      {ReportNameOf("QDFXBJHZ"), "办公楼装修工程工程量清单报价汇总表(安装工程)"},  // 工程量: quantities
      {kMergeReportName, "办公楼装修工程合并打印"},
      {kWholeProjectReportName, "办公楼装修工程综合单价分析表"},
  };
  for (const auto& c : cases) EXPECT_EQ(DocumentNameOf("办公楼装修工程", c.report), c.name) << c.report;
  EXPECT_EQ(DocumentNameOf("测试小楼", kWholeProjectReportName), "测试小楼工程综合单价分析表");
  // The project name is used up completely by the shared word, which gives the same result as no
  // project at all.
  EXPECT_EQ(DocumentNameOf("工程", kWholeProjectReportName), "工程综合单价分析表");
  EXPECT_EQ(DocumentNameOf("", kWholeProjectReportName), "工程综合单价分析表");
}

}  // namespace
}  // namespace vexil::documents
