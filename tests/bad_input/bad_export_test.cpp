// vexil export on bad input and in bad places: a rejected estimate writes nothing; an output
// folder that is missing is made, one that is read-only or full gets a clear error and keeps
// nothing of the run; an existing file is never replaced; a template that does not open stops
// its report with the reason; the component's error log records what the bill walk trapped
// while the report goes on, and a log that cannot be written (/dev/full) loses its line, not
// the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace vexil::testing {
namespace {

namespace fs = std::filesystem;

const std::string kInstallationDocument = "岚澄大厦综合单价分析表(安装工程).docx";

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class BadExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ProgramRun sample = RunVexil({"sample", "--bills", "12"});
    ASSERT_EQ(sample.exitCode, 0) << sample.err;
    estimate = work.Write("estimate.json", sample.out);
  }

  ProgramRun ExportInstallationAnalysis(const fs::path& out) {
    return RunVexil({"export", estimate.string(), "--report", "QDFX1", "--out", out.string()});
  }

  // Runs the export with its output folder on a file system of its own (a private mount that
  // vanishes with the child): `prepare` runs first in that folder ("$3").
  ProgramRun ExportOnOwnFileSystem(const std::string& mountOptions, const std::string& prepare) {
    const fs::path out = work.Path() / "mounted";
    fs::create_directory(out);
    const std::string script =
        "mount -t tmpfs -o " + mountOptions + " tmpfs \"$3\" || exit 99; " + prepare +
        "; \"$1\" export \"$2\" --report QDFX1 --out \"$3\"; echo \"exit=$?\"; ls -A \"$3\"";
    return RunCommand({"unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh",
                       ProgramPath().string(), estimate.string(), out.string()});
  }

  static bool CanMount() {
    return RunCommand({"unshare", "--mount", "--propagation", "private", "sh", "-c",
                       "mount -t tmpfs -o size=64k tmpfs /mnt"})
               .exitCode == 0;
  }

  ScratchFolder work;
  fs::path estimate;
};

TEST_F(BadExportTest, RejectedEstimateWritesNothing) {
  const struct {
    const char* name;
    std::string json;
    std::string error;
  } cases[] = {
      {"malformed", R"({"root": {"kind": "group",}})",
       R"(1:27: expected a field name in double quotes, found '}')"},
      {"wrong type", R"({"root": {"kind": "group", "name": 5}})",
       R"(1:36: expected a text for "name", found a number)"},
      {"unknown kind", R"({"root": {"kind": "grop"}})",
       R"(1:19: unknown kind "grop": expected "group", "bill", "quota", "material" or an integer)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder out;
    const auto path = work.Write("bad.json", c.json);
    const ProgramRun run =
        RunVexil({"export", path.string(), "--report", "QDFX1", "--out", out.Path().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, path.string() + ":" + c.error + "\n");
    EXPECT_TRUE(FolderEntries(out.Path()).empty());
  }
}

TEST_F(BadExportTest, MissingOutputFolderIsMade) {
  const fs::path out = work.Path() / "not" / "there";
  const ProgramRun run = ExportInstallationAnalysis(out);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, (out / kInstallationDocument).string() + "\n");
  EXPECT_EQ(FolderEntries(out), std::vector<std::string>{kInstallationDocument});
}

TEST_F(BadExportTest, ExistingFileIsNeverReplaced) {
  ScratchFolder out;
  out.Write(kInstallationDocument, "not a document, and it stays");
  const ProgramRun run = ExportInstallationAnalysis(out.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string second = "岚澄大厦综合单价分析表(安装工程) (2).docx";
  EXPECT_EQ(run.out, (out.Path() / second).string() + "\n");
  EXPECT_EQ(ReadBytes(out.Path() / kInstallationDocument), "not a document, and it stays");
  EXPECT_EQ(FolderEntries(out.Path()), (std::vector<std::string>{second, kInstallationDocument}));  // sorted
}

TEST_F(BadExportTest, ReadOnlyOutputFolderGetsAClearErrorAndKeepsNothing) {
  if (!CanMount())
    GTEST_SKIP() << "this machine lets no test mount a file system of its own (unshare, tmpfs)";
  const ProgramRun run = ExportOnOwnFileSystem("ro,size=1m", "true");
  EXPECT_EQ(run.out, "exit=1\n");  // and the folder is empty
  EXPECT_NE(
      run.err.find("Path/File access error (Read-only file system): " + (work.Path() / "mounted").string()),
      std::string::npos)
      << run.err;
}

TEST_F(BadExportTest, FullDiskGetsAClearErrorAndKeepsNothing) {
  if (!CanMount())
    GTEST_SKIP() << "this machine lets no test mount a file system of its own (unshare, tmpfs)";
  const ProgramRun run =
      ExportOnOwnFileSystem("size=256k", "head -c 10000000 /dev/zero > \"$3/fill\" 2>/dev/null");
  EXPECT_EQ(run.out, "exit=1\nfill\n");  // no document, no temporary file
  EXPECT_NE(run.err.find("Disk full: " + ((work.Path() / "mounted") / kInstallationDocument).string()),
            std::string::npos)
      << run.err;
}

// A copy of the program's folder: the program, the component and its templates, as installed.
// The libraries are taken from the copy (LD_LIBRARY_PATH comes before the build's run path),
// so the component finds its templates and writes its error log there.
class CopiedProgramTest : public BadExportTest {
 protected:
  void SetUp() override {
    BadExportTest::SetUp();
    for (const auto& entry : fs::directory_iterator(ProgramFolder())) {
      const auto name = entry.path().filename().string();
      if (name == "vexil" || entry.path().extension() == ".so" || entry.path().extension() == ".rep")
        fs::copy_file(entry.path(), installed.Path() / name);
    }
  }
  ProgramRun Export(const fs::path& estimateFile, const fs::path& out) {
    return RunCommand({"env", "LD_LIBRARY_PATH=" + installed.Path().string(),
                       (installed.Path() / "vexil").string(), "export", estimateFile.string(), "--report",
                       "QDFX1", "--out", out.string()});
  }
  ScratchFolder installed;
};

TEST_F(CopiedProgramTest, TemplateThatDoesNotOpenStopsItsReportWithTheReason) {
  const struct {
    const char* name;
    bool present;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"missing", false, "", "This file could not be found."},
      {"corrupt", true, "PK\x03\x04 not really a zip", "The file appears to be corrupted."},
  };
  const fs::path templateFile = installed.Path() / "report1.rep";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(templateFile);
    if (c.present) installed.Write("report1.rep", c.bytes);
    ScratchFolder out;
    const ProgramRun run = Export(estimate, out.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    const size_t named = run.err.find("无法打开模板 " + templateFile.string() + "：" + c.reason);
    EXPECT_NE(named, std::string::npos) << run.err;
    // The path once in the line: the engine's own mention of it is not repeated.
    const std::string line =
        named == std::string::npos ? "" : run.err.substr(named, run.err.find('\n', named) - named);
    EXPECT_EQ(line.find(templateFile.string(), line.find(templateFile.string()) + 1), std::string::npos)
        << line;
    EXPECT_TRUE(FolderEntries(out.Path()).empty());
  }
}

TEST_F(CopiedProgramTest, ErrorLogRecordsWhatTheBillWalkTrappedAndTheReportGoesOn) {
  // Two bill items under one key: the walk traps the second, logs it and goes on.
  const auto twice =
      work.Write("twice.json", R"({"info": {"工程名称": "岚澄大厦"}, "root": {"kind": "group", "children": [
    {"kind": "group", "name": "d", "children": [{"kind": "bill", "key": "B1", "name": "first"},
                                                {"kind": "bill", "key": "B1", "name": "second"},
                                                {"kind": "bill", "key": "B2", "name": "third"}]}]}})");
  ScratchFolder out;
  const ProgramRun run = Export(twice, out.Path());
  EXPECT_EQ(run.exitCode, 3) << run.err;  // the document lacks the bill item left out
  EXPECT_EQ(FolderEntries(out.Path()), std::vector<std::string>{kInstallationDocument});
  // The program's record, naming the bill item (key, code, name), then the walk's own.
  const std::string log = ReadBytes(installed.Path() / "Errlist.log");
  EXPECT_NE(log.find(" vexil(B1, , second) Err(457):"), std::string::npos) << log;
  EXPECT_NE(log.find("clsVexil.CollectBills() Err(457):"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

TEST_F(CopiedProgramTest, ErrorLogOnAFullDeviceLosesTheLineButNotTheReport) {
  // Every append to the log fails with "no space left on device".
  fs::create_symlink("/dev/full", installed.Path() / "Errlist.log");
  const auto twice =
      work.Write("twice.json", R"({"info": {"工程名称": "岚澄大厦"}, "root": {"kind": "group", "children": [
    {"kind": "group", "name": "d", "children": [{"kind": "bill", "key": "B1"}, {"kind": "bill", "key": "B1"}]}]}})");
  ScratchFolder out;
  const ProgramRun run = Export(twice, out.Path());
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_EQ(FolderEntries(out.Path()), std::vector<std::string>{kInstallationDocument});
}

}  // namespace
}  // namespace vexil::testing
