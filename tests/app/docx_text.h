// Reads a saved .docx the way an independent reader would: the text of the main document's
// paragraphs, in document order (paragraphs inside table cells included), and its fields.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vexil::app::test {

// Throws std::runtime_error when the file is no .docx package with a word/document.xml.
std::vector<std::string> ParagraphTexts(const std::filesystem::path& docx);

// The instruction of each field in the main document (complex and simple), in document order.
std::vector<std::string> FieldInstructions(const std::filesystem::path& docx);

}  // namespace vexil::app::test
