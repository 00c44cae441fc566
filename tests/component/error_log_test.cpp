/*
 * Checks the exact bytes that the error log writer appends to Errlist.log, and that a record which
 * cannot be written is lost without an exception. The tests pass a fixed time and a scratch folder
 * to the writer, then compare the whole file with the expected text. Time zone and time locale
 * belong to the process and shape the printed date, so the fixture pins the zone before each test
 * and resets the locale after it.
 */
#include "component/error_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "component/cls_vexil.h"
#include "tests/support/scratch_root.h"

namespace vexil::component {
namespace {

namespace fs = std::filesystem;
using automation::AutomationError;

// With TZ set to UTC and the C time locale this prints as 12/22/26 02:57:03, the stamp in the
// expected lines outside the locale cases.
constexpr std::time_t kWhen = 1797908223;  // 2026-12-22 02:57:03 UTC

class ErrorLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    folder_ = vexil::testing::ScratchFolderForTest("errlog");
  }
  // The locale cases change LC_TIME for the whole process; without the reset, a later test would
  // find its dates in another format.
  void TearDown() override {
    std::setlocale(LC_TIME, "C");
    fs::permissions(folder_, fs::perms::owner_all);
    fs::remove_all(folder_);
  }

  // Fixes the folder and the time, so the text of a record depends on the arguments and the
  // current locale alone. A null source stands for an error with no object behind it.
  void Log(const automation::Object* source, std::string_view procedure, std::string_view arguments,
           const AutomationError& error) {
    detail::LogErrorIn(folder_.string(), kWhen, source, procedure, arguments, error);
  }

  // Binary mode keeps the \r\n at the end of each record visible to the comparison. A missing file
  // gives an empty string.
  std::string LogText() const {
    std::ifstream in(folder_ / "Errlist.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
};

TEST_F(ErrorLogTest, RecordOfTheBillWalkNamesClassAndProcedure) {
  auto source = automation::MakeRef<clsVexil>();
  Log(source.get(), "CollectBills", "",
      AutomationError(457, "This key is already associated with an element of this collection"));
  EXPECT_EQ(
      LogText(),
      "\"Vexil.Ver:1.0.0 12/22/26 02:57:03 clsVexil.CollectBills() Err(457):This key is already associated "
      "with an element of this collection\"\r\n");
}

// One record and the line it must give, without the closing \r\n that the test adds.
// `objectSource` decides whether the line carries the "clsVexil." prefix.
struct LineCase {
  const char* name;
  bool objectSource;
  const char* procedure;
  const char* arguments;
  int32_t number;
  const char* description;
  const char* line;
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

// Takes scratch folder, time zone and helpers from the fixture and adds the parameter.
class ErrorLogLineTest : public ErrorLogTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ErrorLogLineTest, ExactLine) {
  const LineCase& c = GetParam();
  auto source = automation::MakeRef<clsVexil>();
  Log(c.objectSource ? source.get() : nullptr, c.procedure, c.arguments,
      AutomationError(c.number, c.description));
  EXPECT_EQ(LogText(), std::string(c.line) + "\r\n");
}

// The number is printed as signed decimal, and arguments and description go in as they are: the
// quotes in `bad "key"` are neither doubled nor escaped inside the quoted record.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorLogLineTest,
    ::testing::Values(
        LineCase{"NoSourceObject", false, "CollectBills", "", 91,
                 "Object variable or With block variable not set",
                 "\"Vexil.Ver:1.0.0 12/22/26 02:57:03 CollectBills() Err(91):Object variable or With block "
                 "variable "
                 "not set\""},
        LineCase{"NegativeNumber", true, "CollectBills", "", -2147417848, "Automation error",
                 "\"Vexil.Ver:1.0.0 12/22/26 02:57:03 clsVexil.CollectBills() Err(-2147417848):Automation "
                 "error\""},
        LineCase{"ArgumentsAndQuotesUnchanged", true, "Export", "QDFX, 2", 5, "bad \"key\" 键",
                 "\"Vexil.Ver:1.0.0 12/22/26 02:57:03 clsVexil.Export(QDFX, 2) Err(5):bad \"key\" 键\""},
        LineCase{"EmptyDescription", false, "P", "", 0, "",
                 "\"Vexil.Ver:1.0.0 12/22/26 02:57:03 P() Err(0):\""}),
    [](const auto& info) { return std::string(info.param.name); });

// A null reference, a number and an empty variant each give a bare procedure name such as "A()";
// the variant that holds an object gives "clsVexil.D()".
TEST_F(ErrorLogTest, SourceThatHoldsNoObjectLeavesTheClassOut) {
  const AutomationError error(5, "x");
  const automation::Variant nothing{automation::Ref<automation::Object>()};
  detail::LogErrorIn(folder_.string(), kWhen, nothing, "A", "", error);
  detail::LogErrorIn(folder_.string(), kWhen, automation::Variant(7), "B", "", error);
  detail::LogErrorIn(folder_.string(), kWhen, automation::Variant(), "C", "", error);
  detail::LogErrorIn(folder_.string(), kWhen, automation::Variant(automation::MakeRef<clsVexil>()), "D", "",
                     error);
  EXPECT_EQ(LogText(),
            "\"Vexil.Ver:1.0.0 12/22/26 02:57:03 A() Err(5):x\"\r\n"
            "\"Vexil.Ver:1.0.0 12/22/26 02:57:03 B() Err(5):x\"\r\n"
            "\"Vexil.Ver:1.0.0 12/22/26 02:57:03 C() Err(5):x\"\r\n"
            "\"Vexil.Ver:1.0.0 12/22/26 02:57:03 clsVexil.D() Err(5):x\"\r\n");
}

TEST_F(ErrorLogTest, FirstRecordCreatesTheFileLaterOnesAppend) {
  ASSERT_FALSE(fs::exists(folder_ / "Errlist.log"));
  Log(nullptr, "One", "", AutomationError(1, "first"));
  Log(nullptr, "Two", "", AutomationError(2, "second"));
  EXPECT_EQ(LogText(),
            "\"Vexil.Ver:1.0.0 12/22/26 02:57:03 One() Err(1):first\"\r\n"
            "\"Vexil.Ver:1.0.0 12/22/26 02:57:03 Two() Err(2):second\"\r\n");
}

struct LocaleCase {
  const char* name;
  const char* locale;
  const char* dateAndTime;
  friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }
};

class ErrorLogLocaleTest : public ErrorLogTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(ErrorLogLocaleTest, DateAndTimeInTheLocaleShortFormats) {
  // setlocale returns null for a locale the machine lacks, and the case is then skipped rather
  // than failed.
  if (!std::setlocale(LC_TIME, GetParam().locale)) GTEST_SKIP() << GetParam().locale << " is not installed";
  Log(nullptr, "P", "", AutomationError(1, "d"));
  EXPECT_EQ(LogText(), std::string("\"Vexil.Ver:1.0.0 ") + GetParam().dateAndTime + " P() Err(1):d\"\r\n");
}

INSTANTIATE_TEST_SUITE_P(Locales, ErrorLogLocaleTest,
                         ::testing::Values(LocaleCase{"Chinese", "zh_CN.UTF-8",
                                                      "2026年12月22日 02时57分03秒"},
                                           LocaleCase{"German", "de_DE.UTF-8", "22.12.2026 02:57:03"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ErrorLogTest, UnwritableFolderLosesTheRecordSilently) {
  const AutomationError error(457, "dup");
  Log(nullptr, "Missing", "", error);  // must not raise
  detail::LogErrorIn((folder_ / "no" / "such" / "folder").string(), kWhen, nullptr, "P", "", error);
  EXPECT_FALSE(fs::exists(folder_ / "no"));

  // A log path that cannot be opened even by a privileged user: it is a folder.
  fs::remove(folder_ / "Errlist.log");
  // The first record above created Errlist.log as a file, so it has to be removed before a folder
  // can take its name.
  fs::create_directory(folder_ / "Errlist.log");
  Log(nullptr, "P", "", error);
  EXPECT_TRUE(fs::is_directory(folder_ / "Errlist.log"));

  // A read-only folder: the caller goes on whether or not the system lets the record through.
  const fs::path readOnly = folder_ / "ro";
  fs::create_directory(readOnly);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  detail::LogErrorIn(readOnly.string(), kWhen, nullptr, "P", "", error);
  // Root passes over permission bits and may create the log here, so its absence is checked for
  // other users alone.
  if (::geteuid() != 0) {
    EXPECT_FALSE(fs::exists(readOnly / "Errlist.log"));
  }
  fs::permissions(readOnly, fs::perms::owner_all);
}

}  // namespace
}  // namespace vexil::component
