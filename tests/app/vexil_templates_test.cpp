// The round trip of a customised template through the real program: export, edit, check, run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/app/docx_text.h"
#include "tests/app/run_program.h"
#include "tests/app/template_edit.h"

namespace vexil::app::test {
namespace {

namespace fs = std::filesystem;

const std::string kSample = VEXIL_SOURCE_DIR "/examples/sample-estimate.json";

std::string Replaced(std::string xml, const std::string& from, const std::string& to) {
  const size_t at = xml.find(from);
  if (at == std::string::npos) throw std::runtime_error("no " + from);
  return xml.replace(at, from.size(), to);
}

TEST(VexilTemplatesTest, ExportEditCheckAndRun) {
  ScratchFolder work("templates");
  const ProgramResult exported = RunVexil({"templates", "export", "custom"}, work.Path());
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(
      exported.out,
      "custom/report.rep\ncustom/report1.rep\ncustom/report2.rep\ncustom/分部分项工程量清单报价汇总表.rep\n");

  // An edit an estimator might make: the form's title.
  const fs::path report1 = work.Path() / "custom" / "report1.rep";
  EditDocumentXml(report1, work.Path() / "edited.rep", [](std::string xml) {
    return Replaced(xml, "综合单价分析表(安装工程)", "办公楼综合单价分析表(安装工程)");
  });
  fs::rename(work.Path() / "edited.rep", report1);

  const ProgramResult again = RunVexil({"templates", "export", "custom"}, work.Path());
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("custom/report.rep: exists; no template is replaced"), std::string::npos)
      << again.err;
  EXPECT_EQ(again.out, "");

  const ProgramResult checked =
      RunVexil({"templates", "check", "custom/report1.rep", "custom/report.rep"}, work.Path());
  EXPECT_EQ(checked.status, 0) << checked.out;
  EXPECT_EQ(checked.out, "");

  const ProgramResult run = RunVexil(
      {"export", kSample, "--report", "QDFX1", "--templates", "custom", "--out", "docs"}, work.Path());
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.out, "docs/岚澄大厦综合单价分析表(安装工程).docx\n");
  const std::vector<std::string> paragraphs =
      ParagraphTexts(work.Path() / "docs" / "岚澄大厦综合单价分析表(安装工程).docx");
  ASSERT_FALSE(paragraphs.empty());
  EXPECT_EQ(paragraphs.front(), "办公楼综合单价分析表(安装工程)");
}

TEST(VexilTemplatesTest, ADamagedOrIncompleteTemplateIsRefusedBeforeTheRun) {
  ScratchFolder work("templates-refused");
  ASSERT_EQ(RunVexil({"templates", "export", "custom"}, work.Path()).status, 0);
  const fs::path report = work.Path() / "custom" / "report.rep";
  EditDocumentXml(report, work.Path() / "edited.rep", [](std::string xml) {
    return WithoutElement(xml, "<w:bookmarkStart w:id=\"6\" w:name=\"BillSum\"", "");
  });
  fs::rename(work.Path() / "edited.rep", report);
  const std::string missing =
      "custom/report.rep: bookmark \"BillSum\" is missing: the report needs it for the bill item's unit "
      "price";

  const ProgramResult checked = RunVexil({"templates", "check", "custom/report.rep"}, work.Path());
  EXPECT_EQ(checked.status, 1);
  EXPECT_NE(checked.out.find(missing), std::string::npos) << checked.out;

  const ProgramResult run = RunVexil(
      {"export", kSample, "--report", "QDFX1", "--templates", "custom", "--out", "docs"}, work.Path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("vexil: " + missing), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(work.Path() / "docs"));

  std::ofstream(work.Path() / "custom" / "report2.rep", std::ios::binary) << "not a package";
  const ProgramResult damaged =
      RunVexil({"templates", "check", "custom/report2.rep", "custom/other.rep"}, work.Path());
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.out.find("custom/report2.rep: cannot be opened as a Word document"), std::string::npos)
      << damaged.out;
  EXPECT_NE(damaged.out.find("custom/other.rep: no report opens a template of this name"), std::string::npos)
      << damaged.out;
  EXPECT_EQ(RunVexil({"templates"}, work.Path()).status, 2);
  EXPECT_EQ(RunVexil({"templates", "check"}, work.Path()).status, 2);
}

}  // namespace
}  // namespace vexil::app::test
