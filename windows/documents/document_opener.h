// Opening saved documents with the program Windows associates with .docx (ShellExecuteW
// "open"). The environment variable VEXIL_OPEN=0 leaves them unopened, for batch runs and for
// machines with no program for .docx.
#pragma once

#include <filesystem>
#include <vector>

namespace vexil::windows {

// False when VEXIL_OPEN is "0".
bool OpeningWanted();

// Opens each document. When one cannot be opened, one message box says the folder the
// documents are in (and the system's reason); the others are still tried.
void OpenSavedDocuments(const std::vector<std::filesystem::path>& documents);

}  // namespace vexil::windows
