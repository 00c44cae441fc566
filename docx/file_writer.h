// Putting a saved document's bytes into its file (docx::SaveDocument), atomically: a temporary
// file in the target folder, written and flushed, then renamed into place, so a reader sees the
// old file or the whole new one. With Overwrite::kNever an existing file is never replaced, not
// even one that appears between the check and the rename. Raises AutomationError: 76 "Path not
// found" (missing folder), 58 "File already exists", 61 "Disk full", 75 "Path/File access error"
// (anything else, with the system's reason); the text names the path.
#pragma once

#include <filesystem>
#include <string_view>

#include "docx/engine.h"

namespace vexil::docx::detail {

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, Overwrite overwrite);

}  // namespace vexil::docx::detail
