/*
 * Turns a Word error number into its message and throws both as an automation::AutomationError,
 * falling back to the bare number where no text is listed.
 */
#include "docx/word_errors.h"

#include "automation/error.h"

namespace vexil::docx::detail {

std::string WordErrorText(int32_t number) {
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
  // For 5174 with the detail "a.dot" the text becomes "This file could not be found. (a.dot)".
  if (!detail.empty()) text += " (" + std::string(detail) + ")";
  throw automation::AutomationError(number, text);
}

}  // namespace vexil::docx::detail
