// Where the program saves a document: DIR/NAME.docx, or "NAME (2).docx", "NAME (3).docx", ...
// when that is taken, so that no file is ever replaced.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vexil::documents {

// The first "NAME", "NAME (2)", ... for which no file DIR/<stem><extension> exists for any of
// the extensions given (".docx", and ".pdf" when a PDF goes beside it). Returns the stem.
std::string FreeStem(const std::filesystem::path& directory, std::string_view name,
                     std::initializer_list<std::string_view> extensions);

// Characters a file name cannot hold ("/" and control characters; on Windows also
// \ : * ? " < > |) become "_"; an empty name becomes "文档". On Windows a device name (CON, NUL,
// COM1, ...) gets a leading "_", so that the name is a file's.
std::string FileNameOf(std::string_view title);

// The path of a UTF-8 file name. On Windows a std::string path would be read in the ANSI code
// page, which cannot hold the reports' titles.
std::filesystem::path Utf8Path(std::string_view name);

}  // namespace vexil::documents
