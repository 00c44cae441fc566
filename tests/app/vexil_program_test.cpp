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
  void TearDown() override { std::filesystem::remove_all(dir_); }

  Outcome RunVexil(const std::string& args) {
    const auto out = dir_ / "out", err = dir_ / "err";
    const std::string command =
        "'" VEXIL_PROGRAM "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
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
  EXPECT_GE(lines, 15);
  EXPECT_LE(lines, 30);
  std::istringstream first(outcome.out.substr(0, outcome.out.find('\n')));
  std::string key, code, name, unit;
  ASSERT_TRUE(std::getline(first, key, '\t') && std::getline(first, code, '\t') &&
              std::getline(first, name, '\t') && std::getline(first, unit));
  EXPECT_EQ(code.size(), 12u);
}

TEST_F(VexilProgramTest, ListsAnEstimateReadFromAPipe) {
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

  const Outcome usage = RunVexil("list");
  EXPECT_EQ(usage.code, 2);
  EXPECT_EQ(usage.out, "");
  EXPECT_NE(usage.err, "");

  const Outcome version = RunVexil("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "vexil 1.0.0\n");
}

}  // namespace
