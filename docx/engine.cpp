/*
 * Registers the engine with the automation runtime, lists its running instances and turns open
 * documents into .docx bytes or files. Saving and serializing both go through SavedZip, which
 * reaches the engine's own document through Impl, stamps the dates and prints the package to a zip
 * in memory. Saving can then flatten the fields in those bytes before it writes them to disk.
 * Package failures leave as Word errors and file failures as automation errors, so callers need
 * not know the lower layers' exceptions.
 */
#include "docx/engine.h"

#include "automation/class_registry.h"
#include "automation/error.h"
#include "docx/document_dates.h"
#include "docx/document_model.h"
#include "docx/field_results.h"
#include "docx/normal_template.h"
#include "docx/parallel_deflate.h"
#include "docx/word_errors.h"
#include "docx/word_objects.h"
#include "platform/file_writer.h"
#include "word/word.h"

namespace vexil::docx {

namespace {

// A null reference and a document of another implementation both make the cast give null, so both
// end in a type mismatch error rather than a null dereference.
detail::DocumentImpl& Impl(const automation::Ref<word::Document>& document) {
  auto* impl = dynamic_cast<detail::DocumentImpl*>(document.get());
  if (!impl) automation::errors::Raise(automation::errors::kTypeMismatch);
  return *impl;
}

}  // namespace

namespace {
automation::Ref<automation::Object> NewEngineInstance() {
  return automation::Ref<automation::Object>(detail::StartApplication().get());
}
}  // namespace

void InstallEngine() { automation::RegisterClassObject(word::kEngineProgId, NewEngineInstance); }

void InstallWord() {
  InstallEngine();
  automation::RegisterClassObject(word::kWordProgId, NewEngineInstance);
}

void UninstallWord() {
  automation::RevokeClassObject(word::kWordProgId);
  automation::RevokeClassObject(word::kEngineProgId);
}

// Builds a snapshot: visibility is read once per instance, and the returned lists do not follow
// documents opened or closed later.
std::vector<LiveApplication> LiveApplications() {
  std::vector<LiveApplication> result;
  for (const auto& application : detail::Applications()) {
    LiveApplication live{application, application->Visible(), {}};
    for (const auto& document : application->OpenDocuments()) live.documents.push_back(document);
    result.push_back(std::move(live));
  }
  return result;
}

namespace {

// The saved bytes: the document dated with the time of the save, its parts printed straight into
// the deflater.
std::string SavedZip(const automation::Ref<word::Document>& document) {
  detail::DocumentModel& model = Impl(document).Model();
  // Stamping changes the open document's model, and it has to come before ToZip for the dates to
  // reach the printed parts.
  StampDocumentDates(model.MutablePackage(), DocumentDate());
  detail::DeflatePool pool(detail::DeflateThreads());
  return model.ToZip(&pool);
}

}  // namespace

std::string SerializeDocument(const automation::Ref<word::Document>& document) {
  try {
    return SavedZip(document);
  } catch (const PackageError& e) {
    detail::RaiseWord(detail::kCommandFailed, e.what());
  }
}

void SaveDocument(const automation::Ref<word::Document>& document, const std::filesystem::path& path,
                  Overwrite overwrite) {
  SaveDocument(document, path, SaveOptions{overwrite, SavedFields::kKept, {}});
}

void SaveDocument(const automation::Ref<word::Document>& document, const std::filesystem::path& path,
                  const SaveOptions& options) {
  const auto reached = [&options](SaveStage stage) {
    if (options.progress) options.progress(stage);
  };
  // The whole package is built in memory first, so a part that cannot be written raises before the
  // path is touched.
  std::string bytes;
  try {
    reached(SaveStage::kWritingParts);
    // Parts are printed and deflated together; the long stage is the packing.
    reached(SaveStage::kPacking);
    bytes = SavedZip(document);
    // Flattening unpacks and repacks the finished zip, so the open document keeps its fields.
    if (options.fields == SavedFields::kAsResults) bytes = PackageWithFieldsAsResults(bytes);
  } catch (const PackageError& e) {
    detail::RaiseWord(detail::kCommandFailed, e.what());
  }
  reached(SaveStage::kWritingFile);
  try {
    platform::WriteFileAtomically(path, bytes,
                                  options.overwrite == Overwrite::kReplace
                                      ? platform::FileReplacement::kReplace
                                      : platform::FileReplacement::kNever);
  } catch (const platform::FileError& e) {
    // The number and text pass through unchanged, while package failures above all become
    // kCommandFailed.
    throw automation::AutomationError(e.number, e.text);
  }
  // Not reached when the write throws, so a host must not wait for kDone after an error.
  reached(SaveStage::kDone);
}

std::string PackageWithBody(std::string_view bodyXml) {
  Package package = detail::NormalTemplatePackage();
  std::string document =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><w:body>)" +
      std::string(bodyXml) + "</w:body></w:document>";
  package.Put("word/document.xml", document);
  return package.ToZip();
}

}  // namespace vexil::docx
