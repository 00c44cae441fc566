// Where the program saves a document: DIR/NAME.docx, or "NAME (2).docx", "NAME (3).docx", ...
// when that is taken, so that no file is ever replaced.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vexil::app {

// The first "NAME", "NAME (2)", ... for which no file DIR/<stem><extension> exists for any of
// the extensions given (".docx", and ".pdf" when a PDF goes beside it). Returns the stem.
std::string FreeStem(const std::filesystem::path& directory, std::string_view name,
                     std::initializer_list<std::string_view> extensions);

// Characters a file name cannot hold ("/" and NUL) become "_"; an empty name becomes "文档".
std::string FileNameOf(std::string_view title);

}  // namespace vexil::app
