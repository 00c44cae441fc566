#include "automation/message_language.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace vexil::automation {

MessageLanguage UserMessageLanguage() {
#if defined(_WIN32)
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? MessageLanguage::kChinese
                                                                   : MessageLanguage::kEnglish;
#else
  return MessageLanguage::kUnspecified;
#endif
}

}  // namespace vexil::automation
