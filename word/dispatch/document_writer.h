// Writing a document to a .docx file: the one operation of the automation server that the word
// interfaces lack. Whoever registers the server supplies it (the document engine's own save).
#pragma once

#include <filesystem>

#include "word/word.h"

namespace vexil::word::dispatch {

class DocumentWriter {
 public:
  virtual ~DocumentWriter() = default;
  // Writes the document as a .docx at path, replacing a file there, as Word's SaveAs does.
  // Raises AutomationError with the file system's number and text (76, 75, 61, ...).
  virtual void Write(const Ref<word::Document>& document, const std::filesystem::path& path) = 0;
};

}  // namespace vexil::word::dispatch
