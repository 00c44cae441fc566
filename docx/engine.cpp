#include "docx/engine.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "automation/class_registry.h"
#include "docx/document_dates.h"
#include "docx/document_model.h"
#include "docx/field_results.h"
#include "docx/normal_template.h"
#include "docx/word_errors.h"
#include "docx/word_objects.h"

namespace vexil::docx {

namespace {

[[noreturn]] void RaiseFile(int32_t number, const std::string& text, const std::filesystem::path& path) {
  throw automation::AutomationError(number, text + ": " + path.string());
}

[[noreturn]] void RaiseErrno(int error, const std::filesystem::path& path) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: RaiseFile(76, "Path not found", path);
    case EEXIST: RaiseFile(58, "File already exists", path);
    case ENOSPC:
    case EFBIG:
    case EDQUOT: RaiseFile(61, "Disk full", path);
    default: RaiseFile(75, std::string("Path/File access error (") + std::strerror(error) + ")", path);
  }
}

detail::DocumentImpl& Impl(const automation::Ref<word::Document>& document) {
  auto* impl = dynamic_cast<detail::DocumentImpl*>(document.get());
  if (!impl) automation::errors::Raise(automation::errors::kTypeMismatch);
  return *impl;
}

void WriteAll(int fd, const std::string& bytes, const std::filesystem::path& path) {
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseErrno(errno, path);
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 && errno != EINVAL) RaiseErrno(errno, path);
}

// The parts as saved: the document's own, dated with the time of the save.
Package SavedPackage(const automation::Ref<word::Document>& document) {
  Package package = Impl(document).Model().Serialize();
  //STAMP StampDocumentDates(package, DocumentDate());
  return package;
}

}  // namespace

void InstallWord() {
  automation::RegisterClassObject("Word.Application", [] {
    return automation::Ref<automation::Object>(detail::StartApplication().get());
  });
}

void UninstallWord() { automation::RevokeClassObject("Word.Application"); }

std::vector<LiveApplication> LiveApplications() {
  std::vector<LiveApplication> result;
  for (const auto& application : detail::Applications()) {
    LiveApplication live{application, application->Visible(), {}};
    for (const auto& document : application->OpenDocuments()) live.documents.push_back(document);
    result.push_back(std::move(live));
  }
  return result;
}


std::string SerializeDocument(const automation::Ref<word::Document>& document) {
  try {
    return SavedPackage(document).ToZip();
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
  const Overwrite overwrite = options.overwrite;
  std::string bytes;
  try {
    reached(SaveStage::kWritingParts);
    const Package package = SavedPackage(document);
    reached(SaveStage::kPacking);
    bytes = package.ToZip();
    if (options.fields == SavedFields::kAsResults) bytes = PackageWithFieldsAsResults(bytes);
  } catch (const PackageError& e) {
    detail::RaiseWord(detail::kCommandFailed, e.what());
  }
  reached(SaveStage::kWritingFile);
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) RaiseFile(76, "Path not found", folder);
  if (overwrite == Overwrite::kNever && std::filesystem::exists(path, error)) RaiseFile(58, "File already exists", path);

  std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) RaiseErrno(errno, path);
  try {
    WriteAll(fd, bytes, path);
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  ::fchmod(fd, 0644);
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(temporary.c_str());
    RaiseErrno(e, path);
  }
  int renamed = overwrite == Overwrite::kReplace
                    ? ::rename(temporary.c_str(), path.c_str())
                    : ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
  if (renamed != 0 && overwrite == Overwrite::kNever && errno == EINVAL) {
    // The file system cannot rename without replacing: a hard link fails on an existing name.
    renamed = ::link(temporary.c_str(), path.c_str());
    if (renamed == 0) ::unlink(temporary.c_str());
  }
  if (renamed != 0) {
    int e = errno;
    ::unlink(temporary.c_str());
    RaiseErrno(e, path);
  }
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
