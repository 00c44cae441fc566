// The system's rules for paths and file names.
#pragma once

#include <string_view>

namespace vexil::platform {

// The separator the system puts between a folder and a name: '/' on Linux, '\' on Windows.
char PathSeparator();

// True for a character the system refuses in a file name besides '/' and the control characters
// (which no system takes well): Windows' \ : * ? " < > |; none on Linux.
bool IsReservedInFileName(char c);

// True for a name the system opens as a device instead of a file: on Windows CON, PRN, AUX, NUL,
// COM1-COM9 and LPT1-LPT9 in any letter case, also followed by blanks or an extension ("nul.docx",
// "COM1 .txt"); none on Linux.
bool IsDeviceName(std::string_view name);

}  // namespace vexil::platform
