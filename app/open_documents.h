// The documents left open in the process's Word instances, and saving one of them.
#pragma once

#include <filesystem>
#include <vector>

#include "word/word.h"

namespace vexil::app {

// Every document open in any live Word instance, instance by instance, in each instance's
// document order.
std::vector<word::Ref<word::Document>> OpenDocuments();

// Saves the document as .docx at path; fails (std::runtime_error naming the path) rather than
// replace an existing file.
void SaveDocument(word::Document& document, const std::filesystem::path& path);

}  // namespace vexil::app
