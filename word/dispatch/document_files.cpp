#include <string>

#include "automation/error.h"
#include "word/dispatch/application_object.h"
#include "word/dispatch/server_objects.h"

namespace vexil::word::dispatch::detail {

namespace {

std::filesystem::path FileToWrite(const std::filesystem::path& given) {
  std::filesystem::path path = std::filesystem::absolute(given);
  // A bare "report" becomes "report.docx", while "report.v2" stays as it is because ".v2" counts
  // as an extension.
  if (!path.has_extension()) path += ".docx";
  return path;
}

}  // namespace

bool SavesChanges(std::span<Variant> arguments, size_t index) {
  return LongArgument(arguments, index, -2) != wdDoNotSaveChanges;
}

void RaiseNotAvailable(std::string_view detail) {
  throw automation::AutomationError(kCommandNotAvailable,
                                    "This command is not available. (" + std::string(detail) + ")");
}

void RaiseCommandFailed(std::string_view detail) {
  throw automation::AutomationError(kCommandFailed, "Command failed (" + std::string(detail) + ")");
}

// The result points into files_, so a later SaveAs or Close may leave it dangling; copy the path
// to keep it.
const std::filesystem::path* DocumentFiles::FileOf(const word::Document& document) const {
  for (const auto& [saved, path] : files_)
    if (saved.get() == &document) return &path;
  return nullptr;
}

void DocumentFiles::SaveAs(const Ref<word::Document>& document, const std::filesystem::path& path) {
  const std::filesystem::path file = FileToWrite(path);
  // Written before it is recorded, so a writer that throws leaves the earlier pairing in place.
  writer_->Write(document, file);
  for (auto& [saved, known] : files_) {
    if (saved == document) {
      known = file;
      return;
    }
  }
  files_.emplace_back(document, file);
}

void DocumentFiles::Close(const Ref<word::Document>& document, bool saveChanges) {
  if (saveChanges) {
    const std::filesystem::path* file = FileOf(*document);
    if (!file) RaiseCommandFailed("the document has never been saved: save it with SaveAs2 first");
    writer_->Write(document, *file);
  }
  document->Close(false);
  std::erase_if(files_, [&](const auto& entry) { return entry.first == document; });
}

}  // namespace vexil::word::dispatch::detail
