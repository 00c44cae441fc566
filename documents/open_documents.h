// The documents left open in the process's Word instances, and saving one of them.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "docx/engine.h"
#include "word/word.h"

namespace vexil::documents {

// Every document open in any live Word instance, instance by instance, in each instance's
// document order.
std::vector<word::Ref<word::Document>> OpenDocuments();

// Saves the document as .docx at path, its fields kept or turned into their results; progress
// (may be empty) is told each stage. Fails (AutomationError 58 naming the path) rather than
// replace an existing file.
void SaveDocument(word::Document& document, const std::filesystem::path& path, docx::SavedFields fields,
                  std::function<void(docx::SaveStage)> progress);

}  // namespace vexil::documents
