/*
 * Gathers the open documents of all live Word instances into one list, and saves a document
 * through the docx engine with overwriting ruled out.
 */
#include "documents/open_documents.h"

namespace vexil::documents {

std::vector<word::Ref<word::Document>> OpenDocuments() {
  // Holds its own references, so a caller may close documents while walking the list.
  std::vector<word::Ref<word::Document>> open;
  for (const docx::LiveApplication& instance : docx::LiveApplications())
    open.insert(open.end(), instance.documents.begin(), instance.documents.end());
  return open;
}

void SaveDocument(word::Document& document, const std::filesystem::path& path, docx::SavedFields fields,
                  std::function<void(docx::SaveStage)> progress) {
  docx::SaveDocument(word::Ref<word::Document>(&document), path,
                     docx::SaveOptions{docx::Overwrite::kNever, fields, std::move(progress)});
}

}  // namespace vexil::documents
