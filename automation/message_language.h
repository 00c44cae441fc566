// The language of the component's own texts (error descriptions, the reports' failure lines).
//
// On Windows the user's display language (GetUserDefaultUILanguage): Chinese for any Chinese
// user interface, English for every other. On Linux the texts keep the languages they have
// always had there: the runtime's and the engine's error descriptions in English, the reports'
// failure lines in Chinese.
#pragma once

namespace vexil::automation {

enum class MessageLanguage {
  kUnspecified,  // Linux: each text in its own language
  kChinese,
  kEnglish,
};

MessageLanguage UserMessageLanguage();

// Whether texts of a catalog whose own language is `native` come in Chinese.
inline bool MessagesInChinese(bool nativeChinese) {
  const MessageLanguage language = UserMessageLanguage();
  return language == MessageLanguage::kChinese ||
         (language == MessageLanguage::kUnspecified && nativeChinese);
}

}  // namespace vexil::automation
