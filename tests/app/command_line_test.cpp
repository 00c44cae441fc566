/*
 * Drives the list, sample and check subcommands in process, with string streams in place of the
 * terminal, and compares exit code, output and error text. RunVexil builds a new CommandLine for
 * each call, so nothing in that object carries over from one run to the next. The fixture gives
 * each test a folder for its estimates, and the paths of those files come back in the expected
 * messages. Some tests chain runs through that folder: what sample prints is saved as a file,
 * which list or check then reads.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_root.h"

namespace vexil::app {
namespace {

struct Outcome {
  int code;
  std::string out, err;
};

Outcome RunVexil(std::vector<std::string> args) {
  std::ostringstream out, err;
  CommandLine commandLine(out, err);
  // The message expected for an unknown subcommand names exactly these three commands in this
  // order, so registering another one here changes that text.
  AddListCommand(commandLine);
  AddSampleCommand(commandLine);
  AddCheckCommand(commandLine);
  // Callers pass the arguments without the program name. It must go in before the pointers are
  // taken: the insert moves the strings, and argv points into them.
  args.insert(args.begin(), "vexil");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  const int code = commandLine.Run(static_cast<int>(argv.size()), argv.data());
  return {code, out.str(), err.str()};
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = vexil::testing::ScratchFolderForTest("cli"); }
  // Removes the folder with everything the test wrote, also after a failed expectation.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    // Binary mode keeps the bytes as given, so the lines and columns in the expected messages can
    // be counted from the literals. The temporary stream is closed at the end of this statement,
    // so the file is complete before its path is handed out.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::filesystem::path dir_;
};

TEST_F(CommandLineTest, ListPrintsEveryBillInTreeOrder) {
  // A, then the sub-group's C, then B; the bill directly under the root is not walked, and a key
  // given twice keeps its first bill item.
  const std::string path = Write("tree.json", R"({"root": {"kind": "group", "children": [
      {"kind": "group", "name": "装饰工程", "children": [
        {"kind": "bill", "key": "A", "code": "011102003001", "name": "块料楼地面", "unit": "m2"},
        {"kind": "group", "children": [{"kind": "bill", "key": "C", "code": "011302001001", "name": "吊顶天棚", "unit": "m2"}]},
        {"kind": "bill", "key": "B", "code": "011105003001", "name": "块料踢脚线", "unit": "m"},
        {"kind": "bill", "key": "a", "code": "x", "name": "again", "unit": "m"}]},
      {"kind": "bill", "key": "TOP", "name": "outside every group"},
      {"kind": "group", "name": "安装工程", "children": [{"kind": "bill", "key": "D"}]}]}})");
  const Outcome outcome = RunVexil({"list", path});
  EXPECT_EQ(outcome.code, kExitDone);
  // Bill D has neither code, name nor unit, and its line still carries all three tabs: a missing
  // field is printed as an empty column, not skipped.
  EXPECT_EQ(outcome.out,
            "A\t011102003001\t块料楼地面\tm2\n"
            "C\t011302001001\t吊顶天棚\tm2\n"
            "B\t011105003001\t块料踢脚线\tm\n"
            "D\t\t\t\n");
  // Key "a" collides with the earlier "A" because letter case is ignored. Leaving the bill out is
  // reported on the error stream but does not fail the run, which still ends with kExitDone.
  EXPECT_EQ(
      outcome.err,
      "vexil: " + path +
          ": bill item \"a\" (code \"x\", name \"again\") left out: its key is already that of an earlier "
          "bill "
          "item (keys are compared without regard to letter case); give each bill item a key of its own\n");
}

TEST_F(CommandLineTest, ExitCodesAndMessages) {
  // The fault is expected at 2:12, the opening quote of the value. On the second line two blanks,
  // the seven characters of "total" with its quotes, the colon and a blank fill columns 1 to 11.
  const std::string broken = Write("broken.json", "{\"root\": {\"kind\": \"group\",\n  \"total\": \"12\"}}");
  // This file is never written; only its path is passed on.
  const std::string missing = (dir_ / "missing.json").string();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::string out;  // exactly, unless marked as a part
    std::string err;
    bool partial = false;
  };
  const Case cases[] = {
      {"version", {"--version"}, kExitDone, "vexil 1.0.0\n", ""},
      {"help", {"--help"}, kExitDone, "Subcommands:", "", true},
      {"broken estimate",
       {"list", broken},
       kExitBadInput,
       "",
       broken + ":2:12: expected a number for \"total\", found a text\n"},
      {"missing estimate",
       {"list", missing},
       kExitBadInput,
       "",
       missing + ": cannot open the estimate: No such file or directory\n"},
      {"no subcommand", {}, kExitBadUsage, "", "A subcommand is required", true},
      {"unknown subcommand",
       {"lst", broken},
       kExitBadUsage,
       "",
       "vexil: unknown command lst; the commands are list, sample, check (vexil --help says more)\n"},
      {"list without a file", {"list"}, kExitBadUsage, "", "ESTIMATE is required", true},
      {"sample without a count", {"sample"}, kExitBadUsage, "", "--bills is required", true},
      {"negative count", {"sample", "--bills", "-3"}, kExitBadUsage, "", "--bills", true},
      {"count not a number", {"sample", "--bills", "many"}, kExitBadUsage, "", "--bills", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = RunVexil(c.args);
    EXPECT_EQ(outcome.code, c.code);
    // A partial case searches one stream only: the output when the case expects some, otherwise
    // the error text. For example, help looks for "Subcommands:" in the output, and its error text
    // is not compared.
    if (c.partial) {
      EXPECT_NE((c.out.empty() ? outcome.err : outcome.out).find(c.out.empty() ? c.err : c.out),
                std::string::npos)
          << outcome.out << outcome.err;
      // A refused run must leave standard output empty, even where only a part of its message is
      // compared.
      if (c.code != kExitDone) {
        EXPECT_EQ(outcome.out, "");
      }
    } else {
      EXPECT_EQ(outcome.out, c.out);
      EXPECT_EQ(outcome.err, c.err);
    }
  }
}

// The keys of the closed sets are the reports' own: the sample's are all known, misspelt ones are
// warned with the nearest, and nothing but the warnings is written.
TEST_F(CommandLineTest, CheckPrintsTheWarningsOfARun) {
  const std::string sample = Write("sample.json", RunVexil({"sample", "--bills", "30", "--seed", "3"}).out);
  // Columns count characters, not bytes: the second caption of info starts at 1:24, although each
  // Chinese character before it takes three bytes in UTF-8. A misspelt fee code, field or caption
  // is located at its key, but a wrong feeName at its value (4:50). Fee codes are matched with
  // letter case, so "SJf" is warned about, while bill keys "B" and "b" count as the same. That
  // last warning gives the file without a line or column.
  const std::string misspelt = Write("misspelt.json", R"({"info": {"工程名称": "楼", "工程名称 ": "x"},
  "root": {"kind": "group", "fees": {"SUM": 1, "AZF": 2, "SJf": 3}, "children": [{"kind": "group",
    "children": [{"kind": "bill", "key": "B", "feeLines": [{"feeName": "利润"}], "children": [
      {"kind": "quota", "feeLines": [{"feeName": "管理"}], "fees": {"QZF3": 1}},
      {"kind": "material", "fees": {"ZFC": 1}, "quantitiy": 2}]},
      {"kind": "bill", "key": "b"}]}]}})");
  const struct {
    const char* name;
    std::string path;
    int code;
    std::string out;
  } cases[] = {
      {"a generated sample", sample, kExitDone, ""},
      {"every kind of warning", misspelt, kExitBadInput,
       misspelt + ":1:24: warning: unknown caption \"工程名称 \" in info; did you mean \"工程名称\"?\n" +
           misspelt +
           ":2:58: warning: unknown fee code \"SJf\" in the fees of group; did you mean \"SJF\"?\n" +
           misspelt +
           ":4:50: warning: unknown fee line name \"管理\" in quota item; did you mean \"管理费\"?\n" +
           misspelt +
           ":4:67: warning: unknown fee code \"QZF3\" in the fees of quota item; did you mean \"QZF\"?\n" +
           misspelt +
           ":5:37: warning: unknown fee code \"ZFC\" in the fees of material entry; did you mean \"ZCF\"?\n" +
           misspelt +
           ":5:48: warning: unknown field \"quantitiy\" in material entry; did you mean \"quantity\"?\n" +
           misspelt +
           ": warning: bill item \"b\" (code \"\", name \"\") left out: its key is already that of an "
           "earlier bill item "
           "(keys are compared without regard to letter case); give each bill item a key of its own\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Unlike list, check writes its warnings to standard output and leaves the error stream empty,
    // and a left-out bill is enough to end it with kExitBadInput.
    const Outcome outcome = RunVexil({"check", c.path});
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, "");
  }
}

TEST_F(CommandLineTest, SampleWritesAnEstimateThatListsItsBills) {
  const Outcome sample = RunVexil({"sample", "--bills", "25", "--seed", "9"});
  ASSERT_EQ(sample.code, kExitDone);
  EXPECT_EQ(sample.err, "");
  // The same count and seed must give the same text byte for byte, while another seed must change
  // it. Without the second comparison a sample that ignored its seed would pass.
  EXPECT_EQ(RunVexil({"sample", "--bills", "25", "--seed", "9"}).out, sample.out);
  EXPECT_NE(RunVexil({"sample", "--bills", "25", "--seed", "10"}).out, sample.out);
  // Indented unless asked for one line.
  EXPECT_GT(std::count(sample.out.begin(), sample.out.end(), '\n'), 1000);
  const Outcome compact = RunVexil({"sample", "--bills", "25", "--seed", "9", "--compact"});
  ASSERT_EQ(compact.code, kExitDone);
  EXPECT_EQ(std::count(compact.out.begin(), compact.out.end(), '\n'), 1);
  EXPECT_LT(compact.out.size(), sample.out.size());

  // One line per bill, so 25 newlines also show that list left out none of the generated bills as
  // a duplicate.
  const Outcome list = RunVexil({"list", Write("sample.json", sample.out)});
  EXPECT_EQ(list.code, kExitDone);
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 25);
  // Nine characters are the eight of the first key and the tab after it, which pins the key's full
  // length.
  EXPECT_EQ(list.out.substr(0, 9), "QD000001\t");
}

}  // namespace
}  // namespace vexil::app
