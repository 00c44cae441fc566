// The document engine behind the Word interface: installing it, finding the instances it
// started, saving documents, and reading documents back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "word/word.h"

namespace vexil::docx {

// Registers the engine's own class "Vexil.Word.Application" (word::kEngineProgId) with the
// automation runtime: CreateObject of it starts a new engine instance.
void InstallEngine();
// InstallEngine, and "Word.Application" for the engine too, where no other Word exists: from then
// on word::CreateApplication() starts a new engine instance. Uninstall revokes both.
void InstallWord();
void UninstallWord();

// Every instance started in this process, in creation order, with its open documents (in the
// order they were added). Instances are never quit, like Word processes left running.
struct LiveApplication {
  automation::Ref<word::Application> application;
  bool visible = false;
  std::vector<automation::Ref<word::Document>> documents;
};
[[nodiscard]] std::vector<LiveApplication> LiveApplications();

enum class Overwrite { kNever, kReplace };

// Writes the document as a .docx, atomically: a temporary file in the target folder, then a
// rename. With Overwrite::kNever an existing file is left alone. Raises AutomationError:
// 76 "Path not found" (missing folder), 58 "File already exists", 75 "Path/File access error"
// (folder not writable), 61 "Disk full"; the text names the path. The same operations on the same
// template give byte-identical files.
void SaveDocument(const automation::Ref<word::Document>& document, const std::filesystem::path& path,
                  Overwrite overwrite);

// What a save has reached, for a host that shows progress on a large document. The parts are
// printed straight into the deflater, so writing them out as XML and packing them into the zip
// are one step: kWritingParts and kPacking are reported back to back as it starts. kWritingFile
// follows when the bytes go to disk, kDone once the file is in place.
enum class SaveStage { kWritingParts, kPacking, kWritingFile, kDone };
enum class SavedFields { kKept, kAsResults };
struct SaveOptions {
  Overwrite overwrite = Overwrite::kNever;
  // kAsResults: every field replaced by the result it shows (PackageWithFieldsAsResults), for
  // readers that compute fields again on their own terms.
  SavedFields fields = SavedFields::kKept;
  std::function<void(SaveStage)> progress;  // called as each stage starts; may be empty
};
// SaveDocument with the options; the same errors.
void SaveDocument(const automation::Ref<word::Document>& document, const std::filesystem::path& path,
                  const SaveOptions& options);
// The bytes SaveDocument would write. Raises AutomationError 4198 when a part cannot be written.
[[nodiscard]] std::string SerializeDocument(const automation::Ref<word::Document>& document);

// A .docx whose body is bodyXml (children of w:body, "w:" and "r:" prefixes declared), on the
// engine's normal template: for fixtures. Raises nothing; malformed bodyXml gives a package that
// opening refuses.
[[nodiscard]] std::string PackageWithBody(std::string_view bodyXml);

}  // namespace vexil::docx
