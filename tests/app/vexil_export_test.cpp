// vexil export through the real binary, on the bundled sample estimate.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "component/catalog.h"
#include "tests/app/docx_text.h"
#include "tests/app/run_program.h"

namespace vexil::app::test {
namespace {

namespace fs = std::filesystem;

const std::string kSample = VEXIL_SOURCE_DIR "/examples/sample-estimate.json";
// The minimal example with its bill item's "quantity" misspelt "quantitiy".
const std::string kMisspelt = VEXIL_SOURCE_DIR "/tests/app/fixtures/misspelt-quantity.json";
const std::string kMisspeltField =
    kMisspelt + ":34:13: unknown field \"quantitiy\" in bill item; did you mean \"quantity\"?";
const std::vector<std::string> kAllReports{"--report", "QDFX", "--report", "QDFX1", "--report", "QDFX2",
                                           "--report", "QDFXBJHZ"};

// The heading each template opens with.
const char* const kHeadings[] = {"综合单价分析表", "综合单价分析表(安装工程)", "综合单价计算表(安装工程)",
                                 "工程量清单报价汇总表(安装工程)"};

std::vector<std::string> Args(std::vector<std::string> first, const std::vector<std::string>& more = {}) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> ScratchFolderFiles(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Index of the first paragraph whose text is exactly `text` at or after `from`; -1 when none.
long Find(const std::vector<std::string>& paragraphs, const std::string& text, long from = 0) {
  const auto found = std::find(paragraphs.begin() + from, paragraphs.end(), text);
  return found == paragraphs.end() ? -1 : found - paragraphs.begin();
}

class VexilExportTest : public ::testing::Test {
 protected:
  ScratchFolder out{"export"};
  ProgramResult Export(const std::vector<std::string>& arguments, const std::string& estimate = kSample) {
    return RunVexil(Args({"export", estimate}, Args(arguments, {"--out", out.Path().string()})), out.Path());
  }
  std::string Saved(const std::string& name) const { return (out.Path() / name).string() + "\n"; }
};

TEST_F(VexilExportTest, EachReportAloneIsSavedUnderItsCatalogTitle) {
  for (size_t i = 0; i < component::kReportCatalog.size(); ++i) {
    const component::CatalogEntry& entry = component::kReportCatalog[i];
    const std::string file = std::string(entry.title) + ".docx";
    const ProgramResult result = Export({"--report", std::string(entry.key), "--select-all"});
    EXPECT_EQ(result.status, 0) << entry.key << ": " << result.err;
    EXPECT_EQ(result.out, Saved(file)) << entry.key;
    const std::vector<std::string> paragraphs = ParagraphTexts(out.Path() / file);
    EXPECT_NE(Find(paragraphs, kHeadings[i]), -1) << entry.key;
  }
  EXPECT_EQ(out.Files().size(), 4u);
}

TEST_F(VexilExportTest, TwoReportsOfOneRunEachKeepTheirOwnDocumentInCatalogOrder) {
  const ProgramResult result = Export({"--report", "QDFXBJHZ", "--report", "QDFX1"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, Saved("岚澄大厦综合单价分析表(安装工程).docx") + Saved("岚澄大厦工程量清单报价汇总表(安装工程).docx"));
  EXPECT_NE(Find(ParagraphTexts(out.Path() / "岚澄大厦工程量清单报价汇总表(安装工程).docx"), kHeadings[3]), -1);
}

TEST_F(VexilExportTest, MergedRunHoldsTheReportsInCatalogOrderInOneDocument) {
  const ProgramResult result =
      Export({"--report", "QDFXBJHZ", "--report", "QDFX2", "--report", "QDFX1", "--report", "QDFX", "--merge", "--select-all"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, Saved("合并打印.docx")) << "the reports' own documents were closed";
  EXPECT_EQ(out.Files(), std::vector<std::string>{"合并打印.docx"});
  const std::vector<std::string> paragraphs = ParagraphTexts(out.Path() / "合并打印.docx");
  long at = 0;
  for (const char* heading : kHeadings) {
    const long found = Find(paragraphs, heading, at);
    ASSERT_NE(found, -1) << heading << " missing or out of order";
    at = found + 1;
  }
}

TEST_F(VexilExportTest, WholeProjectAnalysisIsSavedUnderItsOwnName) {
  const ProgramResult result = Export({"--whole-project"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, Saved("工程综合单价分析表.docx"));
  const std::vector<std::string> paragraphs = ParagraphTexts(out.Path() / "工程综合单价分析表.docx");
  EXPECT_GE(std::count(paragraphs.begin(), paragraphs.end(), kHeadings[0]), 24) << "one analysis per bill item";
}

TEST_F(VexilExportTest, NoFileIsEverReplaced) {
  ASSERT_EQ(Export({"--report", "QDFX1"}).status, 0);
  const std::string first = ReadBytes(out.Path() / "岚澄大厦综合单价分析表(安装工程).docx");
  const ProgramResult again = Export({"--report", "QDFX1"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, Saved("岚澄大厦综合单价分析表(安装工程) (2).docx"));
  EXPECT_EQ(ReadBytes(out.Path() / "岚澄大厦综合单价分析表(安装工程).docx"), first);
}

TEST_F(VexilExportTest, TheCurrentFolderIsTheDefault) {
  const ProgramResult result = RunVexil({"export", kSample, "--report", "QDFXBJHZ"}, out.Path());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "岚澄大厦工程量清单报价汇总表(安装工程).docx\n");
  EXPECT_EQ(out.Files(), std::vector<std::string>{"岚澄大厦工程量清单报价汇总表(安装工程).docx"});
}

TEST_F(VexilExportTest, AnUnknownFieldIsAWarningAndTheReportsStillRun) {
  const ProgramResult result = Export({"--report", "QDFX1"}, kMisspelt);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(out.Files().size(), 1u);
  EXPECT_EQ(result.err, kMisspelt + ":34:13: warning: unknown field \"quantitiy\" in bill item; did you mean "
                                   "\"quantity\"?\n");
}

struct FailingRun {
  const char* name;
  std::vector<std::string> arguments;  // after "export"
  int status;
  std::string error;  // a part of standard error
};

void PrintTo(const FailingRun& run, std::ostream* os) { *os << run.name; }

class FailingExportTest : public ::testing::TestWithParam<FailingRun> {};

TEST_P(FailingExportTest, ExitsWithItsStatusAndWritesNothing) {
  const FailingRun& run = GetParam();
  ScratchFolder out("failing");
  const ProgramResult result = RunVexil(Args({"export"}, run.arguments), out.Path());
  EXPECT_EQ(result.status, run.status);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(run.error), std::string::npos) << result.err;
  EXPECT_TRUE(out.Files().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Export, FailingExportTest,
    ::testing::Values(
        FailingRun{"NoReport", {kSample}, 2, "give --report KEY"},
        FailingRun{"UnknownReport", {kSample, "--report", "qdfx"}, 2,
                   "unknown report qdfx; the catalog has QDFX, QDFX1, QDFX2, QDFXBJHZ"},
        FailingRun{"MergeWithOneReport", {kSample, "--report", "QDFX1", "--report", "QDFX1", "--merge"}, 2,
                   "--merge needs two or more reports"},
        FailingRun{"WholeProjectWithAReport", {kSample, "--whole-project", "--report", "QDFX"}, 2, "excludes"},
        FailingRun{"SelectAndSelectAll", {kSample, "--report", "QDFX", "--select", "QD001", "--select-all"}, 2,
                   "excludes"},
        FailingRun{"MissingEstimate", {"no-such-estimate.json", "--report", "QDFX1"}, 1, "no-such-estimate.json:1:1"},
        FailingRun{"UnknownBill", {kSample, "--report", "QDFX", "--select", "QD999"}, 1,
                   "the estimate has no bill item with key QD999"},
        FailingRun{"OutIsAFile", {kSample, "--report", "QDFX1", "--out", kSample}, 1,
                   "cannot use " + kSample + " as the output folder: Not a directory"},
        FailingRun{"EmptySelectionShowsTheReportsMessage", {kSample, "--report", "QDFX"}, 1,
                   "请在主界面的分部分项中选择要打印的清单!"},
        FailingRun{"StrictRefusesAnUnknownField", {kMisspelt, "--report", "QDFX1", "--strict"}, 1, kMisspeltField},
        FailingRun{"StrictRefusesItBeforeTheFolderIsMade", {kMisspelt, "--report", "QDFX1", "--strict", "--out", "docs"},
                   1, kMisspeltField}),
    [](const ::testing::TestParamInfo<FailingRun>& info) { return std::string(info.param.name); });

TEST(VexilPdfTest, PdfWithoutLibreOfficeIsAClearErrorBeforeAnyWork) {
  ScratchFolder out("no-office");
  const ProgramResult result =
      RunVexil({"export", kSample, "--report", "QDFX1", "--pdf"}, out.Path(), {out.Path().string(), {}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("--pdf needs LibreOffice"), std::string::npos) << result.err;
  EXPECT_TRUE(out.Files().empty());
}

// A LibreOffice that fails: the document is saved and listed, the missing PDF is the failure.
TEST(VexilPdfTest, AFailedConversionIsTheRunsFailureAndTheDocumentStays) {
  ScratchFolder out("broken-office");
  const fs::path bin = out.Path() / "bin";
  fs::create_directories(bin);
  std::ofstream(bin / "soffice") << "#!/bin/sh\necho 'cannot convert' >&2\nexit 3\n";
  fs::permissions(bin / "soffice", fs::perms::owner_all);
  const ProgramResult result = RunVexil({"export", kSample, "--report", "QDFX1", "--pdf", "--out", "docs"}, out.Path(),
                                        {bin.string() + ":/usr/bin:/bin", {}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "docs/岚澄大厦综合单价分析表(安装工程).docx\n");
  EXPECT_NE(result.err.find("LibreOffice made no PDF of docs/岚澄大厦综合单价分析表(安装工程).docx (exit status 3): "
                            "cannot convert"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(ScratchFolderFiles(out.Path() / "docs"), std::vector<std::string>{"岚澄大厦综合单价分析表(安装工程).docx"});
}

// The estimate is read before the window opens: --strict refuses it even without a display.
TEST(VexilRunTest, StrictRefusesAnUnknownFieldBeforeTheWindowOpens) {
  ScratchFolder out("strict-run");
  const ProgramResult result =
      RunVexil({"run", kMisspelt, "--strict"}, out.Path(), {{}, {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, kMisspeltField + "\n");
  EXPECT_TRUE(out.Files().empty());
}

TEST(VexilRunTest, WithoutADisplayTheWindowCannotOpenAndSaysWhy) {
  ScratchFolder out("no-display");
  const ProgramResult result =
      RunVexil({"run", kSample}, out.Path(), {{}, {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("cannot show the report dialog: no display"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace vexil::app::test
