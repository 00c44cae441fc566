// The real vexil binary: exit codes and what reaches which stream.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scratch_root.h"

namespace {

// The exit code with both streams in full; the code is -1 when the command did not exit normally.
struct Outcome {
  int code;
  std::string out, err;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class VexilProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = vexil::testing::ScratchFolderForTest("program"); }
  // Each test has its own folder, removed with all its contents, so captured output and estimates
  // written by one test do not reach the next.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // `args` is shell text, not a list: callers quote their own paths and may add a pipe. The
  // redirections come at the end, so in a pipeline they apply to the last command, and its status
  // is the one returned. Each call overwrites the out and err files of the one before.
  Outcome RunVexil(const std::string& args) {
    const auto out = dir_ / "out", err = dir_ / "err";
    const std::string command =
        "'" VEXIL_PROGRAM "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    // system returns a wait status, not the exit code, so the code has to be taken out with the
    // macros.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
  }

  std::filesystem::path dir_;
};

TEST_F(VexilProgramTest, ListsTheBundledSample) {
  const Outcome outcome = RunVexil("list '" VEXIL_SOURCE_DIR "/examples/sample-estimate.json'");
  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(outcome.err, "");
  const auto lines = std::count(outcome.out.begin(), outcome.out.end(), '\n');
  // A range, not an exact count, so that the sample can gain or lose a few bill items without a
  // change here.
  EXPECT_GE(lines, 15);
  EXPECT_LE(lines, 30);
  std::istringstream first(outcome.out.substr(0, outcome.out.find('\n')));
  std::string key, code, name, unit;
  // The first three fields end at a tab and the last takes the rest of the line. The bill code has
  // 12 characters, as in "030411001001".
  ASSERT_TRUE(std::getline(first, key, '\t') && std::getline(first, code, '\t') &&
              std::getline(first, name, '\t') && std::getline(first, unit));
  EXPECT_EQ(code.size(), 12u);
}

TEST_F(VexilProgramTest, ListsAnEstimateReadFromAPipe) {
  // The first vexil writes a generated estimate of 12 bills to the pipe and the second lists it,
  // one line per bill. The captured code and streams are those of the second. A pipe cannot be
  // rewound, so the estimate has to be readable in one pass.
  const Outcome outcome = RunVexil("sample --bills 12 --seed 4 | '" VEXIL_PROGRAM "' list /dev/stdin");
  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 12);
}

TEST_F(VexilProgramTest, BadInputAndBadUsage) {
  const auto broken = dir_ / "broken.json";
  std::ofstream(broken) << "{\"root\": {\"kind\": \"group\", \"children\": [\n{\"kind\": \"bil\"}]}}";
  const Outcome bad = RunVexil("list '" + broken.string() + "'");
  EXPECT_EQ(bad.code, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, broken.string() +
                         ":2:10: unknown kind \"bil\": expected \"group\", \"bill\", \"quota\", \"material\" "
                         "or an integer\n");

  // A missing argument is a usage error with status 2, apart from the status 1 of an estimate that
  // cannot be read. The wording is left open; it only has to go to standard error.
  const Outcome usage = RunVexil("list");
  EXPECT_EQ(usage.code, 2);
  EXPECT_EQ(usage.out, "");
  EXPECT_NE(usage.err, "");

  const Outcome version = RunVexil("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "vexil 1.0.0\n");
}

// The typos that were silently zero: a fee code, a quota item's fee-line name, the project's caption.
TEST_F(VexilProgramTest, CheckPrintsEveryWarningAndWritesNothing) {
  const std::string misspelt = VEXIL_SOURCE_DIR "/tests/app/fixtures/misspelt-keys.json";
  // The warnings are what check is run for, so they go to standard output, in the order of their
  // lines, and give status 1. An estimate without warnings prints nothing and gives 0.
  const struct {
    const char* name;
    std::string args;
    int code;
    std::string out;
  } cases[] = {
      {"three typos", "check '" + misspelt + "'", 1,
       misspelt + ":2:12: warning: unknown caption \"工程名\" in info; did you mean \"工程名称\"?\n" +
           misspelt +
           ":62:19: warning: unknown fee code \"RFG\" in the fees of quota item; did you mean \"RGF\"?\n" +
           misspelt +
           ":82:49: warning: unknown fee line name \"利润\" in quota item; did you mean \"利润费\"?\n"},
      {"the sample is clean", "check '" VEXIL_SOURCE_DIR "/examples/sample-estimate.json'", 0, ""},
      {"the minimal example is clean", "check '" VEXIL_SOURCE_DIR "/examples/minimal-estimate.json'", 0, ""},
      {"no estimate", "check", 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = RunVexil(c.args);
    EXPECT_EQ(outcome.code, c.code) << outcome.err;
    EXPECT_EQ(outcome.out, c.out);
    // With status 2 the usage message is on standard error, so that stream must be empty only in
    // the other cases.
    if (c.code != 2) {
      EXPECT_EQ(outcome.err, "");
    }
  }
  // RunVexil itself creates out and err here; a third entry would be something check wrote.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2) << "only out and err";

  // The same estimate under --strict: the first of its three warnings becomes the error, without
  // the word "warning", and ends the run before the output folder is made.
  const Outcome strict =
      RunVexil("export '" + misspelt + "' --report QDFX1 --strict --out '" + dir_.string() + "/docs'");
  EXPECT_EQ(strict.code, 1);
  EXPECT_EQ(strict.err, misspelt + ":2:12: unknown caption \"工程名\" in info; did you mean \"工程名称\"?\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "docs"));
}

// A bill key given twice: the later bill item is left out, named, and the status says so.
TEST_F(VexilProgramTest, ABillItemLeftOutIsNamedAndTheStatusSaysSo) {
  const auto estimate = dir_ / "twice.json";
  // The keys differ only in case, "QD1" and "qd1", and still count as the same key. The codes and
  // names differ, so the messages can show which of the two was left out.
  std::ofstream(estimate) << R"({"info": {"工程名称": "楼"}, "root": {"kind": "group", "children": [
      {"kind": "group", "name": "安装工程", "children": [
        {"kind": "bill", "key": "QD1", "code": "030411001001", "name": "配管", "unit": "m"},
        {"kind": "bill", "key": "qd1", "code": "030411004001", "name": "配线", "unit": "m"}]}]}})";
  const std::string leftOut =
      "vexil: " + estimate.string() +
      ": bill item \"qd1\" (code \"030411004001\", name \"配线\") left out: its key is "
      "already that of an earlier bill item";
  const Outcome check = RunVexil("check '" + estimate.string() + "'");
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.out.find(estimate.string() + ": warning: bill item \"qd1\""), std::string::npos)
      << check.out;

  const Outcome run =
      RunVexil("export '" + estimate.string() + "' --report QDFX1 --out '" + dir_.string() + "/docs'");
  // Status 3 stands between success and failure: the document was written and is listed, but it
  // lacks a bill item.
  EXPECT_EQ(run.code, 3) << run.err;
  EXPECT_EQ(run.out, dir_.string() + "/docs/楼综合单价分析表(安装工程).docx\n");
  EXPECT_NE(run.err.find(leftOut), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("the documents lack 1 bill item left out"), std::string::npos) << run.err;
  // The error log beside the component has the program's record of it, after the walk's own.
  const std::string log = ReadFile(std::filesystem::path(VEXIL_PROGRAM).parent_path() / "Errlist.log");
  EXPECT_NE(log.find(" vexil(qd1, 030411004001, 配线) Err(457):This key is already associated"),
            std::string::npos);
}

}  // namespace
