/*
 * Maps the platform's display language to a message language; an unknown one becomes kUnspecified,
 * which leaves each catalog in its own language.
 */
#include "automation/message_language.h"

#include "platform/locale.h"

namespace vexil::automation {

MessageLanguage UserMessageLanguage() {
  switch (platform::UserDisplayLanguage()) {
    case platform::DisplayLanguage::kChinese: return MessageLanguage::kChinese;
    case platform::DisplayLanguage::kOther: return MessageLanguage::kEnglish;
    case platform::DisplayLanguage::kUnknown: break;
  }
  return MessageLanguage::kUnspecified;
}

}  // namespace vexil::automation
