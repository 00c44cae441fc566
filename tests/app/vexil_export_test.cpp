// vexil export through the real binary, on the bundled sample estimate.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "component/catalog.h"
#include "tests/app/docx_text.h"
#include "tests/app/run_program.h"

namespace vexil::app::test {
namespace {

namespace fs = std::filesystem;

const std::string kSample = VEXIL_SOURCE_DIR "/examples/sample-estimate.json";
// The minimal example with its bill item's "quantity" misspelt "quantitiy".
const std::string kMisspelt = VEXIL_SOURCE_DIR "/tests/app/fixtures/misspelt-quantity.json";
// The message as --strict gives it, where the unknown field is an error. Without --strict the same
// position and text carry "warning: " after the column.
const std::string kMisspeltField =
    kMisspelt + ":34:13: unknown field \"quantitiy\" in bill item; did you mean \"quantity\"?";
const std::vector<std::string> kAllReports{"--report", "QDFX",  "--report", "QDFX1",
                                           "--report", "QDFX2", "--report", "QDFXBJHZ"};

// The heading each template opens with.
const char* const kHeadings[] = {"综合单价分析表", "综合单价分析表(安装工程)", "综合单价计算表(安装工程)",
                                 "工程量清单报价汇总表(安装工程)"};

// Takes `first` by value and appends `more` to that copy, so calls can be nested and shared
// constants such as kExport stay unchanged.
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

// Sorted because directory_iterator gives no fixed order. Names starting with a dot are included,
// so a hidden folder left behind shows up in a comparison.
std::vector<std::string> ScratchFolderFiles(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Index of the first paragraph whose text is exactly `text` at or after `from`; -1 when none.
long Find(const std::vector<std::string>& paragraphs, const std::string& text, long from = 0) {
  // `from` may equal the size, which searches nothing and gives -1, but must not exceed it. The
  // match is on the whole paragraph: "综合单价分析表" does not match "综合单价分析表(安装工程)", which keeps the
  // headings apart.
  const auto found = std::find(paragraphs.begin() + from, paragraphs.end(), text);
  return found == paragraphs.end() ? -1 : found - paragraphs.begin();
}

// Runs export with one scratch folder as both the working folder and --out. Several Export calls
// in a test share that folder, so a repeated report finds the earlier document there and is saved
// under a "(2)" name.
class VexilExportTest : public ::testing::Test {
 protected:
  ScratchFolder out{"export"};
  ProgramResult Export(const std::vector<std::string>& arguments, const std::string& estimate = kSample) {
    return RunVexil(Args({"export", estimate}, Args(arguments, {"--out", out.Path().string()})), out.Path());
  }
  // The line vexil prints for a saved document. Export passes the scratch folder's own path to
  // --out, and the printed path starts with the folder as it was given.
  std::string Saved(const std::string& name) const { return (out.Path() / name).string() + "\n"; }
};

// The sample with another project name, or none.
std::string SampleOfProject(const fs::path& folder, const std::string& projectName) {
  std::string text = ReadBytes(kSample);
  // The match takes in the trailing comma, so replacing it with nothing removes the whole member
  // and the JSON stays valid. The throw keeps a changed sample from passing as an edited one.
  const std::string line = R"("工程名称": "岚澄大厦",)";
  const size_t at = text.find(line);
  if (at == std::string::npos) throw std::runtime_error("the sample names no project");
  text.replace(at, line.size(), projectName.empty() ? "" : R"("工程名称": ")" + projectName + R"(",)");
  const fs::path path = folder / "estimate.json";
  // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
  // closed before vexil is started on it.
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// The documents were named after the catalog titles, which carry one client's project name:
// an estimate of another project saved "岚澄大厦综合单价分析表(装饰工程).docx".
TEST(VexilExportNamesTest, DocumentsAreNamedAfterTheEstimatesProject) {
  // The expected name is the project name followed by the report's title. Characters that would
  // make it a path are changed: "../上级/楼" loses its leading dots and each slash becomes "_",
  // giving "_上级_楼". A name with nothing left, such as " .. ", gives the bare title, just as a
  // missing name does.
  const struct {
    const char* name;
    std::string projectName;
    std::vector<std::string> arguments;
    std::string saved;
  } cases[] = {
      {"catalog report",
       "测试小楼",
       {"--report", "QDFX", "--select-all"},
       "测试小楼综合单价分析表(装饰工程).docx"},
      {"merge",
       "测试小楼",
       {"--report", "QDFX1", "--report", "QDFXBJHZ", "--merge"},
       "测试小楼合并打印.docx"},
      {"whole project", "测试小楼", {"--whole-project"}, "测试小楼工程综合单价分析表.docx"},
      {"a shared 工程 once", "测试装修工程", {"--whole-project"}, "测试装修工程综合单价分析表.docx"},
      {"no project name", "", {"--report", "QDFX2", "--select-all"}, "综合单价计算表(安装工程).docx"},
      {"a name that is a path", "../上级/楼", {"--report", "QDFX1"}, "_上级_楼综合单价分析表(安装工程).docx"},
      {"only dots and blanks", " .. ", {"--report", "QDFX1"}, "综合单价分析表(安装工程).docx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder work("names");
    const std::string estimate = SampleOfProject(work.Path(), c.projectName);
    const ProgramResult result =
        RunVexil(Args({"export", estimate, "--out", "docs"}, c.arguments), work.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "docs/" + c.saved + "\n");
    EXPECT_EQ(ScratchFolderFiles(work.Path() / "docs"), std::vector<std::string>{c.saved});
  }
}

TEST(VexilReportsTest, ListsEachCatalogKeyWithItsReport) {
  ScratchFolder work("reports");
  // The titles here still carry the sample's project name: the catalog is listed without an
  // estimate, so nothing replaces it.
  const std::string table =
      "QDFX\t岚澄大厦综合单价分析表(装饰工程)\n"
      "QDFX1\t岚澄大厦综合单价分析表(安装工程)\n"
      "QDFX2\t岚澄大厦综合单价计算表(安装工程)\n"
      "QDFXBJHZ\t岚澄大厦工程量清单报价汇总表(安装工程)\n";
  const ProgramResult reports = RunVexil({"reports"}, work.Path());
  EXPECT_EQ(reports.status, 0);
  EXPECT_EQ(reports.out, table);
  EXPECT_EQ(reports.err, "");

  const ProgramResult help = RunVexil({"export", "--help"}, work.Path());
  EXPECT_EQ(help.status, 0);
  std::string indented;
  // Builds the help text's form of the same table, each line indented by two spaces, so that the
  // help and the reports command cannot drift apart. The loop relies on the table ending in a line
  // break; otherwise the last find would fail and `end` would wrap to 0.
  for (size_t start = 0; start < table.size();) {
    const size_t end = table.find('\n', start) + 1;
    indented += "  " + table.substr(start, end - start);
    start = end;
  }
  EXPECT_NE(help.out.find("Reports (--report KEY):\n" + indented), std::string::npos) << help.out;
}

// LibreOffice computes "=SUM(ABOVE)" again when it opens the document, by a cell's ordinal in its
// row: the frozen document holds the sums as text, with no field left to compute.
TEST_F(VexilExportTest, FreezeFieldsSavesTheTotalsAsTheirResults) {
  const ProgramResult result = Export({"--report", "QDFXBJHZ", "--freeze-fields"});
  ASSERT_EQ(result.status, 0) << result.err;
  const fs::path document = out.Path() / "岚澄大厦工程量清单报价汇总表(安装工程).docx";
  EXPECT_EQ(FieldInstructions(document), std::vector<std::string>{});
  const std::vector<std::string> paragraphs = ParagraphTexts(document);
  const long totals = Find(paragraphs, "合计");
  ASSERT_NE(totals, -1);
  // The three cells after the label hold the sums, each as its own paragraph. The figures agree
  // with each other: 386716.39 + 385849.75 = 772566.14.
  EXPECT_EQ(std::vector<std::string>(paragraphs.begin() + totals + 1, paragraphs.begin() + totals + 4),
            (std::vector<std::string>{"772566.14", "386716.39", "385849.75"}));

  // The control run: without the option the three fields must still be there, which shows that the
  // empty list above comes from --freeze-fields. The first document keeps its name, so this one is
  // the "(2)" file.
  ASSERT_EQ(Export({"--report", "QDFXBJHZ"}).status, 0);
  EXPECT_EQ(FieldInstructions(out.Path() / "岚澄大厦工程量清单报价汇总表(安装工程) (2).docx").size(), 3u)
      << "without the option the fields stay";
}

TEST_F(VexilExportTest, EachReportAloneIsSavedUnderItsCatalogTitle) {
  // The index pairs each catalog entry with kHeadings, so both must keep the same order. A report
  // added to the catalog needs a heading there and a higher file count below.
  for (size_t i = 0; i < component::kReportCatalog.size(); ++i) {
    const component::CatalogEntry& entry = component::kReportCatalog[i];
    const std::string file = std::string(entry.title) + ".docx";
    // --select-all is passed for each key because some reports, QDFX and QDFX2 among them, refuse
    // to run with no bill item chosen.
    const ProgramResult result = Export({"--report", std::string(entry.key), "--select-all"});
    EXPECT_EQ(result.status, 0) << entry.key << ": " << result.err;
    EXPECT_EQ(result.out, Saved(file)) << entry.key;
    const std::vector<std::string> paragraphs = ParagraphTexts(out.Path() / file);
    EXPECT_NE(Find(paragraphs, kHeadings[i]), -1) << entry.key;
  }
  // Four runs into one folder leave four files, so no two reports share a name and no run leaves
  // anything else behind.
  EXPECT_EQ(out.Files().size(), 4u);
}

TEST_F(VexilExportTest, TwoReportsOfOneRunEachKeepTheirOwnDocumentInCatalogOrder) {
  // The keys are given in reverse, so the order of the printed lines can only come from the
  // catalog.
  const ProgramResult result = Export({"--report", "QDFXBJHZ", "--report", "QDFX1"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, Saved("岚澄大厦综合单价分析表(安装工程).docx") +
                            Saved("岚澄大厦工程量清单报价汇总表(安装工程).docx"));
  // kHeadings[3] belongs to QDFXBJHZ. Finding it in the file named after that report shows that
  // the two documents were not swapped.
  EXPECT_NE(Find(ParagraphTexts(out.Path() / "岚澄大厦工程量清单报价汇总表(安装工程).docx"), kHeadings[3]),
            -1);
}

TEST_F(VexilExportTest, MergedRunHoldsTheReportsInCatalogOrderInOneDocument) {
  const ProgramResult result = Export({"--report", "QDFXBJHZ", "--report", "QDFX2", "--report", "QDFX1",
                                       "--report", "QDFX", "--merge", "--select-all"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, Saved("岚澄大厦合并打印.docx")) << "the reports' own documents were closed";
  EXPECT_EQ(out.Files(), std::vector<std::string>{"岚澄大厦合并打印.docx"});
  const std::vector<std::string> paragraphs = ParagraphTexts(out.Path() / "岚澄大厦合并打印.docx");
  // Each search starts just after the previous heading, so a heading that occurs only earlier in
  // the document counts as missing. ASSERT stops at the first gap, since -1 would otherwise
  // restart the search from the top.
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
  EXPECT_EQ(result.out, Saved("岚澄大厦工程综合单价分析表.docx"));
  const std::vector<std::string> paragraphs = ParagraphTexts(out.Path() / "岚澄大厦工程综合单价分析表.docx");
  // The sample has 24 bill items. The bound is a minimum, so a heading that occurs more often does
  // not fail the test.
  EXPECT_GE(std::count(paragraphs.begin(), paragraphs.end(), kHeadings[0]), 24)
      << "one analysis per bill item";
}

TEST_F(VexilExportTest, NoFileIsEverReplaced) {
  ASSERT_EQ(Export({"--report", "QDFX1"}).status, 0);
  // The bytes are kept from before the second run, since a rewritten document could have the same
  // name and text and still be a replacement.
  const std::string first = ReadBytes(out.Path() / "岚澄大厦综合单价分析表(安装工程).docx");
  const ProgramResult again = Export({"--report", "QDFX1"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, Saved("岚澄大厦综合单价分析表(安装工程) (2).docx"));
  EXPECT_EQ(ReadBytes(out.Path() / "岚澄大厦综合单价分析表(安装工程).docx"), first);
}

TEST_F(VexilExportTest, TheCurrentFolderIsTheDefault) {
  // Calls RunVexil directly because Export would add --out. With no folder given, the printed name
  // has no folder in front of it.
  const ProgramResult result = RunVexil({"export", kSample, "--report", "QDFXBJHZ"}, out.Path());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "岚澄大厦工程量清单报价汇总表(安装工程).docx\n");
  EXPECT_EQ(out.Files(), std::vector<std::string>{"岚澄大厦工程量清单报价汇总表(安装工程).docx"});
}

TEST_F(VexilExportTest, AnUnknownFieldIsAWarningAndTheReportsStillRun) {
  const ProgramResult result = Export({"--report", "QDFX1"}, kMisspelt);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(out.Files().size(), 1u);
  // The whole of standard error is compared, so a second warning or any other message fails the
  // test too.
  EXPECT_EQ(result.err, kMisspelt +
                            ":34:13: warning: unknown field \"quantitiy\" in bill item; did you mean "
                            "\"quantity\"?\n");
}

// One command line that must fail. `name` also becomes the last part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct FailingRun {
  const char* name;
  std::vector<std::string> arguments;  // after "export"
  int status;
  std::string error;  // a part of standard error
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name with a failure;
// without it the struct would be shown as raw bytes.
void PrintTo(const FailingRun& run, std::ostream* os) { *os << run.name; }

class FailingExportTest : public ::testing::TestWithParam<FailingRun> {};

TEST_P(FailingExportTest, ExitsWithItsStatusAndWritesNothing) {
  const FailingRun& run = GetParam();
  // The program runs inside this empty folder, so a relative --out such as "docs" or "never-made"
  // would appear in it if it were created before the failure.
  ScratchFolder out("failing");
  const ProgramResult result = RunVexil(Args({"export"}, run.arguments), out.Path());
  EXPECT_EQ(result.status, run.status);
  EXPECT_EQ(result.out, "");
  const size_t at = result.err.find(run.error);
  EXPECT_NE(at, std::string::npos) << result.err;
  if (at != std::string::npos) {
    // Searching again from one character further on finds a repeat. It is guarded because with
    // `at` equal to npos the start would wrap to 0 and only repeat the failed search.
    EXPECT_EQ(result.err.find(run.error, at + 1), std::string::npos) << "said twice";
  }
  EXPECT_TRUE(out.Files().empty()) << "nothing written, and --out not made";
}

// Status 2 is for a command line that is wrong in itself, status 1 for a well-formed one that
// fails on the estimate, the selection or the output folder. A key given twice counts once, so
// --merge with QDFX1 twice has one report and is refused. A near miss such as "qdfx" gets a
// suggestion; "SUMMARY" gets only the list of keys. Cases that leave out the --select options may
// rely on the report's own message about an empty selection.
INSTANTIATE_TEST_SUITE_P(
    Export, FailingExportTest,
    ::testing::Values(
        FailingRun{"NoReport", {kSample}, 2, "give --report KEY"},
        FailingRun{"UnknownReport",
                   {kSample, "--report", "qdfx"},
                   2,
                   "unknown report qdfx; did you mean QDFX? The catalog has QDFX, QDFX1, QDFX2, QDFXBJHZ"},
        FailingRun{"UnknownReportFarFromEveryKey",
                   {kSample, "--report", "SUMMARY"},
                   2,
                   "unknown report SUMMARY; the catalog has QDFX, QDFX1, QDFX2, QDFXBJHZ"},
        FailingRun{"SelectWithTheWholeProject",
                   {kSample, "--whole-project", "--select", "QD001"},
                   2,
                   "--whole-project takes every bill item of the project (leave --select out)"},
        FailingRun{"MergeWithOneReport",
                   {kSample, "--report", "QDFX1", "--report", "QDFX1", "--merge"},
                   2,
                   "--merge needs two or more reports"},
        FailingRun{
            "WholeProjectWithAReport", {kSample, "--whole-project", "--report", "QDFX"}, 2, "excludes"},
        FailingRun{"SelectAndSelectAll",
                   {kSample, "--report", "QDFX", "--select", "QD001", "--select-all"},
                   2,
                   "excludes"},
        FailingRun{"MissingEstimate",
                   {"no-such-estimate.json", "--report", "QDFX1"},
                   1,
                   "no-such-estimate.json: cannot open the estimate: No such file or directory\n"},
        FailingRun{"UnknownBill",
                   {kSample, "--report", "QDFX", "--select", "QD999"},
                   1,
                   "the estimate has no bill item with key QD999"},
        FailingRun{"BillSelectedTwice",
                   {kSample, "--report", "QDFX", "--select", "QD001", "--select", "QD001"},
                   1,
                   "bill item QD001 is selected twice"},
        FailingRun{"OutIsAFile",
                   {kSample, "--report", "QDFX1", "--out", kSample},
                   1,
                   "cannot use " + kSample + " as the output folder: Not a directory"},
        FailingRun{"OutInsideAFile",
                   {kSample, "--report", "QDFX1", "--out", kSample + "/docs"},
                   1,
                   "cannot use " + kSample + "/docs as the output folder: Not a directory"},
        // A folder even root cannot write in: the failed save was said twice, by the headless
        // message box and again at the end.
        FailingRun{"OutCannotBeWrittenIn",
                   {kSample, "--report", "QDFX1", "--out", "/proc"},
                   1,
                   "Path not found: /proc/岚澄大厦综合单价分析表(安装工程).docx"},
        FailingRun{"EstimateIsAFolder",
                   {VEXIL_SOURCE_DIR "/examples", "--report", "QDFX1"},
                   1,
                   VEXIL_SOURCE_DIR "/examples: is a folder, not an estimate file"},
        FailingRun{"EmptySelectionShowsTheReportsMessage",
                   {kSample, "--report", "QDFX", "--out", "never-made"},
                   1,
                   "请在主界面的分部分项中选择要打印的清单!"},
        FailingRun{
            "EmptySelectionSaysWhatToDo",
            {kSample, "--report", "QDFX2"},
            1,
            "the report showed a message instead of producing its document; no bill item is chosen: give "
            "the bill items with --select KEY ... (in the order wanted; vexil list shows the keys) or "
            "--select-all\n"},
        FailingRun{
            "StrictRefusesAnUnknownField", {kMisspelt, "--report", "QDFX1", "--strict"}, 1, kMisspeltField},
        FailingRun{"StrictRefusesItBeforeTheFolderIsMade",
                   {kMisspelt, "--report", "QDFX1", "--strict", "--out", "docs"},
                   1,
                   kMisspeltField}),
    [](const ::testing::TestParamInfo<FailingRun>& info) { return std::string(info.param.name); });

TEST(VexilPdfTest, PdfWithoutLibreOfficeIsAClearErrorBeforeAnyWork) {
  ScratchFolder out("no-office");
  // PATH is just the empty scratch folder, so no LibreOffice can be found even on a machine that
  // has one. The empty folder afterwards shows that the check comes before the document is saved.
  const ProgramResult result =
      RunVexil({"export", kSample, "--report", "QDFX1", "--pdf"}, out.Path(), {out.Path().string(), {}, {}});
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
  const ProgramResult result = RunVexil({"export", kSample, "--report", "QDFX1", "--pdf", "--out", "docs"},
                                        out.Path(), {bin.string() + ":/usr/bin:/bin", {}, {}});
  EXPECT_EQ(result.status, 1);
  // Only the document is listed: standard output names files that exist, and the PDF does not.
  EXPECT_EQ(result.out, "docs/岚澄大厦综合单价分析表(安装工程).docx\n");
  EXPECT_NE(result.err.find(
                "LibreOffice made no PDF of docs/岚澄大厦综合单价分析表(安装工程).docx (exit status 3): "
                "cannot convert"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(ScratchFolderFiles(out.Path() / "docs"),
            std::vector<std::string>{"岚澄大厦综合单价分析表(安装工程).docx"});
}

// A LibreOffice that starts and never makes a PDF: it notes its process id, then sleeps.
class HangingOfficeTest : public ::testing::Test {
 protected:
  HangingOfficeTest() : work("hanging-office") {
    fs::create_directories(work.Path() / "bin");
    fs::create_directories(work.Path() / "tmp");
    const fs::path office = work.Path() / "bin" / "soffice";
    // $$ is the shell's process id, and exec turns that same process into sleep. The noted id is
    // therefore the one vexil has to stop; without exec, sleep would be a child with another id.
    std::ofstream(office) << "#!/bin/sh\necho $$ > '" << PidFile().string() << "'\nexec sleep 60\n";
    fs::permissions(office, fs::perms::owner_all);
  }

  fs::path PidFile() const { return work.Path() / "office.pid"; }
  // The office on PATH, and the temporary folder (where the profile is made) one of the test's own.
  Environment WithOffice() const {
    return {
        (work.Path() / "bin").string() + ":/usr/bin:/bin", {}, {"TMPDIR=" + (work.Path() / "tmp").string()}};
  }
  // The office's process id once it has started; 0 when it did not within 30 s.
  pid_t StartedOffice() const {
    for (int i = 0; i < 300; ++i) {
      pid_t pid = 0;
      // The read fails while the file is missing and also while it is still empty, as the shell
      // creates it before echo writes to it. Either way the loop tries again.
      if (std::ifstream(PidFile()) >> pid) return pid;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
  }
  // Signal 0 sends nothing and only tests whether the process exists. An error other than ESRCH,
  // such as EPERM, means that it does. The test for pid > 0 matters because kill with 0 addresses
  // the caller's own process group.
  static bool Running(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH); }

  // LibreOffice is gone and so are its profile and the hidden folder the PDFs are made in; the
  // document stays.
  void ExpectCleanedUp(pid_t office) const {
    EXPECT_FALSE(Running(office)) << "LibreOffice was left running";
    // The tmp folder belongs to this test alone and is handed over as TMPDIR, so anything found in
    // it was left by the run.
    EXPECT_EQ(ScratchFolderFiles(work.Path() / "tmp"), std::vector<std::string>{}) << "the profile stays";
    EXPECT_EQ(ScratchFolderFiles(work.Path() / "docs"),
              std::vector<std::string>{"岚澄大厦综合单价分析表(安装工程).docx"});
  }

  const std::vector<std::string> kExport{"export", kSample, "--report", "QDFX1", "--pdf", "--out", "docs"};
  ScratchFolder work;
};

// Ctrl-C or a SIGTERM during --pdf ended vexil and left LibreOffice running, with its profile in
// the temporary folder and a hidden conversion folder among the documents.
TEST_F(HangingOfficeTest, AStopSignalStopsLibreOfficeAndRemovesItsFolders) {
  for (const int stop : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(stop);
    // Both rounds share the work folder. An old pid file would make StartedOffice return the
    // previous round's process at once, and an old document would push the new one to a "(2)"
    // name.
    fs::remove(PidFile());
    fs::remove_all(work.Path() / "docs");
    RunningVexil vexil(kExport, work.Path(), WithOffice());
    // The signal is sent only once the office is known to run; sent earlier, it could end vexil
    // before there was anything to clean up.
    const pid_t office = StartedOffice();
    ASSERT_NE(office, 0) << "LibreOffice did not start";
    ::kill(vexil.Pid(), stop);
    const ProgramResult result = vexil.Wait();
    // vexil must end by the signal itself, not by an ordinary exit, so that a calling shell can
    // tell it was interrupted.
    EXPECT_EQ(result.signal, stop) << "status " << result.status << ": " << result.err;
    EXPECT_EQ(result.out, "docs/岚澄大厦综合单价分析表(安装工程).docx\n");
    ExpectCleanedUp(office);
  }
}

TEST_F(HangingOfficeTest, AConversionThatMakesNothingInTimeIsAnErrorNamingTheDocument) {
  // The office sleeps for 60 s against a limit of 1 s, so the timeout is what ends the conversion.
  // The pid file outlives the process, which lets ExpectCleanedUp ask about it after vexil has
  // returned.
  const ProgramResult result = RunVexil(Args(kExport, {"--pdf-timeout", "1"}), work.Path(), WithOffice());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "vexil: LibreOffice made no PDF of docs/岚澄大厦综合单价分析表(安装工程).docx within 1 s; "
            "it was stopped\n");
  ExpectCleanedUp(StartedOffice());
}

// The estimate is read before the window opens: --strict refuses it even without a display.
TEST(VexilRunTest, StrictRefusesAnUnknownFieldBeforeTheWindowOpens) {
  ScratchFolder out("strict-run");
  // The three variables are removed so that Qt has no platform or display to use. Standard error
  // must be exactly the field's message: a window opened first would have failed with the display
  // error instead.
  const ProgramResult result = RunVexil({"run", kMisspelt, "--strict"}, out.Path(),
                                        {{}, {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}, {}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, kMisspeltField + "\n");
  EXPECT_TRUE(out.Files().empty());
}

TEST(VexilRunTest, WithoutADisplayTheWindowCannotOpenAndSaysWhy) {
  ScratchFolder out("no-display");
  // The same environment with a valid estimate: reading succeeds, so the run gets as far as the
  // window and fails there.
  const ProgramResult result =
      RunVexil({"run", kSample}, out.Path(), {{}, {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}, {}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("cannot show the report dialog: no display"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace vexil::app::test
