// Putting a saved document's bytes into its file, atomically: a temporary file in the target
// folder, written and flushed, then renamed into place, so a reader sees the old file or the
// whole new one. With FileReplacement::kNever an existing file is never replaced, not even one
// that appears between the check and the rename. Throws FileError, numbered as Visual Basic
// numbers file errors: 76 "Path not found" (missing folder), 58 "File already exists",
// 61 "Disk full", 75 "Path/File access error" (anything else, with the system's reason); the
// text names the path. docx::SaveDocument raises it as an AutomationError.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vexil::platform {

enum class FileReplacement { kNever, kReplace };

struct FileError {
  int32_t number;
  std::string text;  // "Path not found: /the/path"
};

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         FileReplacement replacement);

}  // namespace vexil::platform
