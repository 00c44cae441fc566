// Broken and awkward estimate files given to the real program: each gets one clear error line
// (file:line:column: what is wrong), exit status 1 and nothing on standard output, or is read
// soundly.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace vexil::testing {
namespace {

// The members must begin with a comma, since they follow the kind field. The text before them is
// 25 characters long, so they start at column 26, which the expected error positions rely on.
std::string Root(const std::string& members) { return R"({"root": {"kind": "group")" + members + "}}"; }

// The name is a complete JSON value with its quotes, so callers can pass escapes or a very long
// text. The result is one group, ready to be an element of a children array.
std::string Bill(const std::string& name) {
  return R"({"kind": "group", "name": "d", "children": [{"kind": "bill", "key": "B1", "code": "C1", "name": )" +
         name + R"(, "unit": "m2"}]})";
}

std::string NestedGroups(int depth) {
  std::string json = R"({"root": )";
  // Each group adds 31 characters and two levels of nesting, its object and its array. With the
  // outer object, 127 groups make 255 levels; the brace of the next one is level 256 and its
  // bracket level 257. That bracket stands at column 9 + 127 * 31 + 31 = 3977, where the error is
  // expected.
  for (int i = 0; i < depth; ++i) json += R"({"kind": "group", "children": [)";
  for (int i = 0; i < depth; ++i) json += "]}";
  return json + "}";
}

// The error begins with line and column; the test adds the path and colon before it and the line
// end after it.
struct RejectedCase {
  const char* name;
  std::string json;
  std::string error;  // what follows the file name
};
void PrintTo(const RejectedCase& c, std::ostream* os) { *os << c.name; }

class RejectedEstimateTest : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedEstimateTest, ListGivesOneErrorLineAndExitStatus1) {
  ScratchFolder folder;
  const auto path = folder.Write("estimate.json", GetParam().json);
  const ProgramRun run = RunVexil({"list", path.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  // Comparing the whole of standard error also proves that no second line follows.
  EXPECT_EQ(run.err, path.string() + ":" + GetParam().error + "\n");
}

// Columns count from 1 and point at the offending value or byte, not at its field. In
// TextWhereNumber the comma is at column 26, "total" fills 28 to 34 and the value starts at 37.
// CountBeyondTwoToThe53 expects the digits as they were written; passed through a double they
// would end in 2 instead of 3.
INSTANTIATE_TEST_SUITE_P(
    BadInput, RejectedEstimateTest,
    ::testing::Values(
        RejectedCase{"MalformedJson", Root(","),
                     R"(1:27: expected a field name in double quotes, found '}')"},
        RejectedCase{"Truncated", R"({"root": {"kind": "group")",
                     "1:26: unexpected end of file: an object is not closed"},
        RejectedCase{"EmptyFile", "", "1:1: the file is empty"},
        RejectedCase{"NotAnObject", "[1]", "1:1: expected the estimate as an object, found an array"},
        RejectedCase{"TextWhereNumber", Root(R"(, "total": "12")"),
                     R"(1:37: expected a number for "total", found a text)"},
        RejectedCase{"NumberWhereText", Root(R"(, "name": 5)"),
                     R"(1:36: expected a text for "name", found a number)"},
        RejectedCase{
            "UnknownKind", R"({"root": {"kind": "grop"}})",
            R"(1:19: unknown kind "grop": expected "group", "bill", "quota", "material" or an integer)"},
        RejectedCase{"NestedFiveThousandGroupsDeep", NestedGroups(5000),
                     "1:3977: nesting deeper than 256 levels"},
        RejectedCase{"NumberBeyondDouble", Root(R"(, "total": 1E400)"),
                     "1:37: number out of range or malformed"},
        RejectedCase{
            "CountBeyondTwoToThe53",
            Root(R"(, "children": [{"kind": "bill", "childCount": 9007199254740993}])"),
            R"(1:72: expected an integer from -2147483648 to 2147483647 for "childCount", found 9007199254740993)"},
        RejectedCase{"InvalidUtf8", Root(", \"name\": \"a\xff\""),
                     "1:38: invalid UTF-8 (byte 0xFF) in a text"},
        RejectedCase{"RawControlCharacter", Root(", \"name\": \"a\x01\""),
                     "1:38: control character (byte 0x01) in a text; write it as an escape"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnreadableEstimateTest, MissingFileOrFolderGivesOneErrorLine) {
  ScratchFolder folder;
  const auto missing = folder.Path() / "missing.json";
  const ProgramRun run = RunVexil({"list", missing.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, missing.string() + ": cannot open the estimate: No such file or directory\n");

  const ProgramRun onFolder = RunVexil({"list", folder.Path().string()});
  EXPECT_EQ(onFolder.exitCode, 1);
  // A folder has no lines: the message says what it is, without a position.
  EXPECT_EQ(onFolder.err,
            folder.Path().string() + ": is a folder, not an estimate file (give the estimate's JSON file)\n");
}

// The listed text is the complete output: one line for each bill item with key, code, name and
// unit, separated by tabs.
struct ReadCase {
  const char* name;
  std::string json;
  std::string listed;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SoundEstimateTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SoundEstimateTest, ListReadsIt) {
  ScratchFolder folder;
  const auto path = folder.Write("estimate.json", GetParam().json);
  const ProgramRun run = RunVexil({"list", path.string()});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, GetParam().listed);
}

// Used for both the input and the expected line, so a name that is cut short shows up as a
// difference.
const std::string kLongName(100000, 'x');

// Groups give no line of their own, so an empty root lists nothing. A bill item without code, name
// and unit still gets its key and three tabs; its extreme numbers are not printed and need only be
// accepted. Escaped control characters come out as raw bytes. The expected text is split after
// \x01 because the b that follows is a hex digit and would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    BadInput, SoundEstimateTest,
    ::testing::Values(
        ReadCase{"EmptyEstimate", "{}", ""}, ReadCase{"EmptyRoot", Root(""), ""},
        ReadCase{
            "NumbersAtTheEdges",
            Root(
                R"(, "total": 1E308, "children": [{"kind": "group", "total": -0, "children": [{"kind": "bill",)"
                R"( "key": "B1", "quantity": 5E-324, "unitPrice": 9007199254740993, "amount": -1E308}]}])"),
            "B1\t\t\t\n"},
        ReadCase{"EscapedControlCharactersAndRightToLeftMarks",
                 Root(", \"children\": [" + Bill(R"("a\u0001b\u001f\u200f\u202eשלום")") + "]"),
                 "B1\tC1\ta\x01"
                 "b\x1f\u200f\u202e\u05e9\u05dc\u05d5\u05dd\tm2\n"},
        ReadCase{"HundredThousandCharacterName",
                 Root(", \"children\": [" + Bill('"' + kLongName + '"') + "]"),
                 "B1\tC1\t" + kLongName + "\tm2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil::testing
