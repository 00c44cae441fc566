// The Word run-time errors the engine raises, with Word's numbers and texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexil::docx::detail {

inline constexpr int32_t kMemberDoesNotExist =
    5941;  // "The requested member of the collection does not exist."
inline constexpr int32_t kNoDocumentOpen =
    4248;  // "This command is not available because no document is open."
inline constexpr int32_t kCommandNotAvailable = 4605;  // "This command is not available."
inline constexpr int32_t kObjectDeleted = 5825;        // "Object has been deleted."
inline constexpr int32_t kFileNotFound = 5174;         // "This file could not be found."
inline constexpr int32_t kFileCorrupt = 5792;          // "The file appears to be corrupted."
inline constexpr int32_t kCommandFailed = 4198;        // "Command failed"

[[nodiscard]] std::string WordErrorText(int32_t number);  // "Word error N" for a number not listed here
// Raises the error with Word's text, followed by " (detail)" when a detail is given.
[[noreturn]] void RaiseWord(int32_t number, std::string_view detail = {});

}  // namespace vexil::docx::detail
