/*
 * Maps an error number to its message and throws both as an AutomationError. RaiseWord takes the
 * sentence from WordErrorText, which picks Chinese or English by the message language, and then
 * adds the detail in brackets that suit the same language.
 */
#include "docx/word_errors.h"

#include "automation/error.h"
#include "automation/message_language.h"

namespace vexil::docx::detail {

namespace {

// The texts of a Chinese Word.
std::string ChineseWordErrorText(int32_t number) {
  switch (number) {
    case kMemberDoesNotExist: return "集合所要求的成员不存在。";
    case kNoDocumentOpen: return "此命令无效，因为没有打开的文档。";
    case kCommandNotAvailable: return "此命令无效。";
    case kObjectDeleted: return "对象已被删除。";
    case kFileNotFound: return "找不到此文件。";
    case kFileCorrupt: return "文件似乎已损坏。";
    case kCommandFailed: return "命令失败";
    // Unlisted numbers keep their digits, so 1234 reads "Word 错误 1234".
    default: return "Word 错误 " + std::to_string(number);
  }
}

}  // namespace

std::string WordErrorText(int32_t number) {
  if (automation::MessagesInChinese(false)) return ChineseWordErrorText(number);
  switch (number) {
    case kMemberDoesNotExist: return "The requested member of the collection does not exist.";
    case kNoDocumentOpen: return "This command is not available because no document is open.";
    case kCommandNotAvailable: return "This command is not available.";
    case kObjectDeleted: return "Object has been deleted.";
    case kFileNotFound: return "This file could not be found.";
    case kFileCorrupt: return "The file appears to be corrupted.";
    case kCommandFailed: return "Command failed";
    default: return "Word error " + std::to_string(number);
  }
}

void RaiseWord(int32_t number, std::string_view detail) {
  std::string text = WordErrorText(number);
  // The detail is appended as given, untranslated: 4605 with "the clipboard is empty" reads "This
  // command is not available. (the clipboard is empty)" in English. An empty detail adds no
  // brackets.
  if (!detail.empty())
    text += automation::MessagesInChinese(false) ? "（" + std::string(detail) + "）"
                                                 : " (" + std::string(detail) + ")";
  throw automation::AutomationError(number, text);
}

}  // namespace vexil::docx::detail
