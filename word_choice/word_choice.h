// Which Word the reports drive: an installed Word through automation, or Vexil's own engine.
// The choice's own parts, for word_choice/'s files; the reports call CreateApplication
// (word_choice/create_application.h).
//
// The user forces one with the environment variable VEXIL_WORD, or on Windows with the value
// "Word" (a string) under HKEY_CURRENT_USER\Software\Vexil; the variable wins. Either holds
// "engine", "word" or "auto" (letter case and blanks around it do not matter). Automatic, the
// default: "Word.Application" when that class can be created, else the engine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "word/word.h"

namespace vexil::word {

enum class WordChoice { kAutomatic, kEngine, kWord };

inline constexpr const char* kWordChoiceVariable = "VEXIL_WORD";

// Raises 5 "Invalid procedure call or argument" naming `source` and the accepted values for any
// other text.
WordChoice ParseWordChoice(std::string_view text, std::string_view source);
// The variable when it is set and not empty, else the setting when there is one, else automatic.
WordChoice ChooseWord(const std::optional<std::string>& variable, const std::optional<std::string>& setting);
// The user's setting (platform/user_settings.h: the registry value on Windows; none elsewhere).
std::optional<std::string> UserWordSetting();
// ChooseWord over VEXIL_WORD and UserWordSetting(), read at each call.
WordChoice CurrentWordChoice();

// True for Vexil's own engine in this process (its documents are the program's to save); false
// for a Word reached through automation, whose documents are the user's.
bool IsBuiltInEngine(const Application& application);

}  // namespace vexil::word
