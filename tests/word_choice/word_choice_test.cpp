// Which Word the reports drive: the user's forcing value read as Word's choice, and
// word::CreateApplication's choice between a creatable Word.Application and the engine.
#include "word_choice/word_choice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "docx/engine.h"
#include "tests/support/expect_error.h"
#include "tests/word/dispatch/engine_server.h"
#include "word_choice/create_application.h"

namespace vexil::testing {
namespace {

using word::WordChoice;

struct ParseCase {
  const char* text;
  WordChoice choice;
};

// Trimming and case folding apply together: " Word\t" loses a space in front and a tab behind, and
// then matches word.
TEST(WordChoiceTest, ValuesAreReadWithoutRegardToCaseOrBlanks) {
  const ParseCase cases[] = {{"auto", WordChoice::kAutomatic}, {"engine", WordChoice::kEngine},
                             {"word", WordChoice::kWord},      {" Word\t", WordChoice::kWord},
                             {"ENGINE", WordChoice::kEngine},  {"Auto ", WordChoice::kAutomatic}};
  for (const ParseCase& c : cases) EXPECT_EQ(word::ParseWordChoice(c.text, "VEXIL_WORD"), c.choice) << c.text;
}

TEST(WordChoiceTest, AnotherValueNamesItsSourceAndTheValuesAccepted) {
  // The second argument is the name of the value's source, and it is quoted at the start of the
  // error text.
  ExpectError([] { word::ParseWordChoice("excel", "VEXIL_WORD"); }, 5,
              "VEXIL_WORD is \"excel\": it must be engine, word or auto");
  ExpectError([] { word::ChooseWord(std::nullopt, std::string("")); }, 5,
              "HKEY_CURRENT_USER\\Software\\Vexil\\Word is \"\": it must be engine, word or auto");
}

// ChooseWord takes the variable first and the stored setting second; with neither present the
// choice is kAutomatic.
TEST(WordChoiceTest, TheVariableWinsOverTheSettingAndAnEmptyOneIsUnset) {
  EXPECT_EQ(word::ChooseWord(std::string("engine"), std::string("word")), WordChoice::kEngine);
  EXPECT_EQ(word::ChooseWord(std::string(""), std::string("word")), WordChoice::kWord);
  EXPECT_EQ(word::ChooseWord(std::nullopt, std::string("engine")), WordChoice::kEngine);
  EXPECT_EQ(word::ChooseWord(std::nullopt, std::nullopt), WordChoice::kAutomatic);
}

// CreateApplication with VEXIL_WORD set to the value given (unset for nullptr), the engine's own
// class installed and, when wanted, the engine's server registered as Word.Application.
class CreateApplicationTest : public ::testing::Test {
 public:
  void SetUp() override {
    const char* earlier = std::getenv(word::kWordChoiceVariable);
    // The value is copied because the pointer getenv returned may not survive the setenv or
    // unsetenv in Choose.
    if (earlier) earlier_ = earlier;
    // Starts without an installed Word, so each test sets up just the classes it wants to choose
    // between.
    docx::UninstallWord();
  }
  // The variable belongs to the whole process, so it is put back as it was, or removed if it
  // wasn't set, before other tests run.
  void TearDown() override {
    if (earlier_) {
      setenv(word::kWordChoiceVariable, earlier_->c_str(), 1);
    } else {
      unsetenv(word::kWordChoiceVariable);
    }
    docx::UninstallWord();
  }
  static void Choose(const char* value) {
    if (value) {
      setenv(word::kWordChoiceVariable, value, 1);
    } else {
      unsetenv(word::kWordChoiceVariable);
    }
  }

 private:
  std::optional<std::string> earlier_;
};

TEST_F(CreateApplicationTest, AutomaticTakesACreatableWordApplicationThroughAutomation) {
  Choose(nullptr);
  // This installs the engine's own class too, so both candidates exist and the test shows which
  // one automatic prefers.
  EngineServerAsWord server;
  const auto application = word::CreateApplication();
  EXPECT_FALSE(word::IsBuiltInEngine(*application));
  // Exactly one instance may be made: a trial creation followed by a second one for use would
  // count 2.
  EXPECT_EQ(server.Applications(), 1);
}

TEST_F(CreateApplicationTest, AutomaticTakesTheEngineWhenNoWordCanBeCreated) {
  Choose("auto");
  docx::InstallEngine();
  EXPECT_TRUE(word::IsBuiltInEngine(*word::CreateApplication()));
}

TEST_F(CreateApplicationTest, ForcedEngineLeavesAnInstalledWordAlone) {
  Choose("engine");
  EngineServerAsWord server;
  EXPECT_TRUE(word::IsBuiltInEngine(*word::CreateApplication()));
  // The count of 0 shows that the registered server wasn't created even as a probe.
  EXPECT_EQ(server.Applications(), 0);
}

TEST_F(CreateApplicationTest, ForcedWordFailsWithoutWordRatherThanTakingTheEngine) {
  // The engine is installed below and could serve, yet forcing word must end in 429 and not fall
  // back to it.
  Choose("word");
  docx::InstallEngine();
  ExpectError([] { word::CreateApplication(); }, 429, "ActiveX component can't create object");
}

TEST_F(CreateApplicationTest, ABadValueFailsTheWordStep) {
  Choose("excel");
  // With the engine available, the failure can only come from the value itself.
  docx::InstallEngine();
  ExpectError([] { word::CreateApplication(); }, 5,
              "VEXIL_WORD is \"excel\": it must be engine, word or auto");
}

}  // namespace
}  // namespace vexil::testing
