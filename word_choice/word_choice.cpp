/*
 * Settles which Word to use from two optional texts, an environment variable and a user setting.
 * They are read afresh, one is picked by precedence, and that one is parsed into a choice or
 * raises.
 */
#include "word_choice/word_choice.h"

#include <cstdlib>

#include "automation/dispatch.h"
#include "platform/user_settings.h"
#include "word/dispatch/late_bound_word.h"

namespace vexil::word {

namespace {

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // For " auto " first is 1 and the last non-blank 4, so 4 - 1 + 1 = 4 characters stay.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

WordChoice ParseWordChoice(std::string_view text, std::string_view source) {
  const std::string_view value = Trimmed(text);
  if (automation::SameName(value, "auto")) return WordChoice::kAutomatic;
  if (automation::SameName(value, "engine")) return WordChoice::kEngine;
  if (automation::SameName(value, "word")) return WordChoice::kWord;
  automation::errors::Raise(
      automation::errors::kInvalidProcedureCall,
      std::string(source) + " is \"" + std::string(text) + "\": it must be engine, word or auto");
}

WordChoice ChooseWord(const std::optional<std::string>& variable, const std::optional<std::string>& setting) {
  if (variable && !variable->empty()) return ParseWordChoice(*variable, kWordChoiceVariable);
  // Reached with an empty variable too, but an empty setting is still parsed. A bad setting goes
  // unnoticed while the variable decides.
  if (setting) return ParseWordChoice(*setting, "HKEY_CURRENT_USER\\Software\\Vexil\\Word");
  return WordChoice::kAutomatic;
}

std::optional<std::string> UserWordSetting() { return platform::UserSetting("Word"); }

WordChoice CurrentWordChoice() {
  const char* variable = std::getenv(kWordChoiceVariable);
  // A null from getenv becomes nullopt, as std::string can't be built from it.
  return ChooseWord(variable ? std::optional<std::string>(variable) : std::nullopt, UserWordSetting());
}

bool IsBuiltInEngine(const Application& application) { return !dispatch::IsLateBound(application); }

}  // namespace vexil::word
