// Where the Windows component saves the documents the reports leave open: the folder named by
// the environment variable VEXIL_OUT, or else the "Vexil" folder in the user's Documents folder.
#pragma once

#include <filesystem>

namespace vexil::windows {

// The folder, created when missing (with its parents). Throws std::runtime_error naming the
// folder when it cannot be made or is no folder.
std::filesystem::path ReportOutputFolder();

}  // namespace vexil::windows
