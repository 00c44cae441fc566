#include "automation/registry_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "automation/class_registry.h"
#include "automation/error.h"
#include "tests/support/scratch_root.h"

namespace vexil::automation {
namespace {

namespace fs = std::filesystem;

// Saves and restores the environment variables that place the registry file.
class RegistryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"VEXIL_REGISTRY", "XDG_CONFIG_HOME", "HOME"})
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
      else saved_.emplace_back(name, std::nullopt);
    folder_ = vexil::testing::ScratchFolderForTest("registry");
    path_ = (folder_ / "registry").string();
    setenv("VEXIL_REGISTRY", path_.c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_)
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    fs::remove_all(folder_);
  }

  void WriteFile(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string FileText() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  fs::path folder_;
  std::string path_;
};

TEST_F(RegistryFileTest, LocationFromTheEnvironment) {
  EXPECT_EQ(RegistryFilePath(), path_);
  setenv("VEXIL_REGISTRY", "", 1);
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(RegistryFilePath(), "/cfg/vexil/registry");
  unsetenv("VEXIL_REGISTRY");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/tmp/estimator", 1);
  EXPECT_EQ(RegistryFilePath(), "/tmp/estimator/.config/vexil/registry");
}

TEST_F(RegistryFileTest, WritesReplaceByKeyIgnoringCaseAndKeepOtherLines) {
  // The old entry is the fourth line, under another spelling of its key. The write replaces it in
  // place and takes over the new spelling, while the comment, the other entry and the blank line
  // keep their text; a key not yet present goes to the end.
  WriteFile("# registered by hand\nOther.Class\\CLSID\t{X}\n\nVexil.clsVexil\\CLSID\told\n");
  const RegistryEntry entries[] = {{"VEXIL.CLSVEXIL\\clsid", "new"}, {"Added\\Key", "/a path/with spaces"}};
  WriteRegistryEntries(entries);
  EXPECT_EQ(FileText(),
            "# registered by hand\nOther.Class\\CLSID\t{X}\n\nVEXIL.CLSVEXIL\\clsid\tnew\nAdded\\Key\t/a "
            "path/with spaces\n");
  EXPECT_EQ(ReadRegistryValue("vexil.clsvexil\\CLSID"), "new");
  EXPECT_EQ(ReadRegistryValue("added\\key"), "/a path/with spaces");
  EXPECT_EQ(ReadRegistryValue("Missing"), std::nullopt);

  // Removal ignores case as well, and a key that is not in the file is passed over without an
  // error.
  const std::string removed[] = {"vexil.clsVexil\\CLSID", "Added\\Key", "Never\\Written"};
  RemoveRegistryEntries(removed);
  EXPECT_EQ(FileText(), "# registered by hand\nOther.Class\\CLSID\t{X}\n\n");
  EXPECT_FALSE(fs::exists(path_ + ".tmp-" + std::to_string(::getpid())));
}

TEST_F(RegistryFileTest, MissingFileAndFolderAreCreatedOnWrite) {
  path_ = (folder_ / "nested" / "vexil" / "registry").string();
  setenv("VEXIL_REGISTRY", path_.c_str(), 1);
  EXPECT_EQ(ReadRegistryValue("A"), std::nullopt);
  const std::string keys[] = {"A"};
  // Removing from a file that does not exist must not create it; the write further down makes the
  // folders and the file.
  RemoveRegistryEntries(keys);
  EXPECT_FALSE(fs::exists(path_));
  const RegistryEntry entries[] = {{"A", "1"}};
  WriteRegistryEntries(entries);
  EXPECT_EQ(FileText(), "A\t1\n");
}

TEST_F(RegistryFileTest, FailedWriteLeavesTheFileAsItWas) {
  WriteFile("A\t1\n");
  const std::string temporary = path_ + ".tmp-" + std::to_string(::getpid());
  // A directory under this name stops the write even for root, whom permission bits would not hold
  // back.
  fs::create_directory(temporary);  // the temporary file cannot be created
  const RegistryEntry entries[] = {{"A", "2"}, {"B", "3"}};
  try {
    WriteRegistryEntries(entries);
    // FAIL also returns from the test, so a call that does not throw cannot slip past the checks
    // in the catch block.
    FAIL() << "write reported as done";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 75);
    EXPECT_EQ(e.Description(), temporary + ": cannot create: Is a directory");
  }
  // The write fails at the temporary file, before the registry itself is touched: A keeps 1 and B
  // does not appear.
  EXPECT_EQ(FileText(), "A\t1\n");
}

TEST_F(RegistryFileTest, MalformedLineNamesFileAndLine) {
  WriteFile("A\t1\nno tab here\n");
  try {
    // The key stands on the well-formed first line, yet the read must fail: a bad line anywhere
    // spoils the whole file, even after a match.
    ReadRegistryValue("A");
    FAIL() << "malformed file accepted";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 321);
    EXPECT_EQ(e.Description(), path_ + ":2: expected KEY<TAB>VALUE, found \"no tab here\"");
  }
  try {
    // CreateObject reports the same fault under its own number, with the class name and the file's
    // message appended to its text.
    CreateObject("A");
    FAIL() << "created from a malformed file";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 429);
    EXPECT_EQ(e.Description(), "ActiveX component can't create object: A: " + path_ +
                                   ":2: expected KEY<TAB>VALUE, found \"no tab here\"");
  }
}

TEST_F(RegistryFileTest, FieldsWithLineBreaksAreRefused) {
  // Written as it stands, this value would add a second line that reads as an entry of its own,
  // with key " B" and value 2. The refusal comes before the file is created.
  const RegistryEntry entries[] = {{"A", "1\n B\t2"}};
  try {
    WriteRegistryEntries(entries);
    FAIL() << "line break written";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 5);
  }
  EXPECT_FALSE(fs::exists(path_));
}

struct CreateCase {
  const char* name;
  const char* registry;  // $LIB stands for a library that does not exist
  const char* description;
  // Lets GoogleTest show the case's name in its messages instead of the bytes of the struct.
  friend void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }
};

class CreateRegisteredObjectTest : public RegistryFileTest,
                                   public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateRegisteredObjectTest, RaisesCannotCreate) {
  std::string registry = GetParam().registry;
  const std::string missing = (folder_ / "missing.so").string();
  // The scratch path differs from run to run, so the table holds marks that are filled in here.
  // One occurrence is replaced in each text; 4 and 5 are the lengths of $LIB and $FILE.
  if (auto at = registry.find("$LIB"); at != std::string::npos) registry.replace(at, 4, missing);
  WriteFile(registry);
  std::string expected = GetParam().description;
  if (auto at = expected.find("$LIB"); at != std::string::npos) expected.replace(at, 4, missing);
  if (auto at = expected.find("$FILE"); at != std::string::npos) expected.replace(at, 5, path_);
  try {
    CreateObject("My.Class");
    FAIL() << "created";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 429);
    EXPECT_EQ(e.Description(), expected);
  }
}

// The cases follow the lookup step by step: no identifier for My.Class, one that is not a GUID,
// one without an InprocServer32 entry, and one whose library cannot be loaded. A class that is
// simply not registered gives the bare message; the later steps append the class name and the
// cause.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateRegisteredObjectTest,
    ::testing::Values(
        CreateCase{"NotRegistered", "Other\\CLSID\t{506850B2-C06A-4C26-AF66-25C2D7F52B8D}\n",
                   "ActiveX component can't create object"},
        CreateCase{"MalformedClassId", "My.Class\\CLSID\tnot-a-guid\n",
                   "ActiveX component can't create object: My.Class: malformed class identifier not-a-guid "
                   "in $FILE"},
        CreateCase{"NoLibrary", "My.Class\\CLSID\t{506850B2-C06A-4C26-AF66-25C2D7F52B8D}\n",
                   "ActiveX component can't create object: My.Class: no library registered for "
                   "{506850B2-C06A-4C26-AF66-25C2D7F52B8D} in $FILE"},
        CreateCase{
            "LibraryMissing",
            "My.Class\\CLSID\t{506850B2-C06A-4C26-AF66-25C2D7F52B8D}\n"
            "CLSID\\{506850B2-C06A-4C26-AF66-25C2D7F52B8D}\\InprocServer32\t$LIB\n",
            "ActiveX component can't create object: My.Class: $LIB: cannot open shared object file: No "
            "such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil::automation
