/*
 * Checks how a document gets a file name nobody else holds. FreeStem is run against a scratch
 * folder where small files and dangling links occupy names, and FileNameOf is run on plain
 * strings.
 */
#include "documents/output_names.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scratch_root.h"

namespace vexil::documents {
namespace {

namespace fs = std::filesystem;

class FreeStemTest : public ::testing::Test {
 protected:
  void SetUp() override { folder = vexil::testing::ScratchFolderForTest("names"); }
  void TearDown() override { fs::remove_all(folder); }
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // next call looks.
  void Touch(const std::string& name) { std::ofstream(folder / name) << "x"; }

  fs::path folder;
};

TEST_F(FreeStemTest, TakesTheNameWhenFreeThenNumbersFromTwo) {
  EXPECT_EQ(FreeStem(folder, "合并打印", {".docx"}), "合并打印");
  Touch("合并打印.docx");
  EXPECT_EQ(FreeStem(folder, "合并打印", {".docx"}), "合并打印 (2)");
  Touch("合并打印 (2).docx");
  EXPECT_EQ(FreeStem(folder, "合并打印", {".docx"}), "合并打印 (3)");
}

// A stem is taken as soon as one of the listed extensions exists with it; extensions not listed do
// not count.
TEST_F(FreeStemTest, APdfBesideTakesTheNameToo) {
  Touch("报表.pdf");
  EXPECT_EQ(FreeStem(folder, "报表", {".docx"}), "报表");
  EXPECT_EQ(FreeStem(folder, "报表", {".docx", ".pdf"}), "报表 (2)");
}

TEST(FileNameOfTest, KeepsTitlesAndReplacesWhatAFileNameCannotHold) {
  const struct {
    const char* title;
    const char* name;
  } cases[] = {
      {"岚澄大厦综合单价分析表(装饰工程)", "岚澄大厦综合单价分析表(装饰工程)"},
      {"a/b", "a_b"},
      {"a\nb\tc\x7f", "a_b_c_"},  // a newline would split the printed path in two
      {"", "文档"},
      {"..", "文档"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNameOf(c.title), c.name) << c.title;
}

// A link to nowhere holds its name: saving there would fail, and taking the name again would
// try it forever.
TEST_F(FreeStemTest, ALinkToNothingTakesTheName) {
  fs::create_symlink(folder / "gone" / "报表.docx", folder / "报表.docx");
  EXPECT_EQ(FreeStem(folder, "报表", {".docx"}), "报表 (2)");
  // For "报表 (2)" the .docx name is free but the .pdf name is not, so the search goes on to 3.
  fs::create_symlink(folder / "gone" / "报表 (2).pdf", folder / "报表 (2).pdf");
  EXPECT_EQ(FreeStem(folder, "报表", {".docx", ".pdf"}), "报表 (3)");
}

}  // namespace
}  // namespace vexil::documents
