// The engine's Word objects as automation objects, one maker per class, and what the objects
// of one server share. Internal to word/dispatch.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/dispatch.h"
#include "automation/variant.h"
#include "word/dispatch/document_writer.h"
#include "word/word.h"

namespace vexil::word::dispatch {

using automation::Access;
using automation::BoolArgument;
using automation::DispatchMember;
using automation::kDefaultMember;
using automation::LongArgument;
using automation::Omitted;
using automation::TextArgument;
using automation::Variant;

// The base of each object: its table of members (T::Members()), called as Word calls them.
template <class T>
using WordObject = automation::TableDispatch<T, automation::ArgumentRule::kLikeWord>;

}  // namespace vexil::word::dispatch

namespace vexil::word::dispatch::detail {

// The file each document was saved to by SaveAs2 / SaveAs, and the writer that saves it.
class DocumentFiles {
 public:
  explicit DocumentFiles(std::shared_ptr<DocumentWriter> writer) : writer_(std::move(writer)) {}

  // Nullptr for a document never saved.
  const std::filesystem::path* FileOf(const word::Document& document) const;
  // Writes the document at path (made absolute, ".docx" added to a name without extension);
  // from then on it is the document's file.
  void SaveAs(const Ref<word::Document>& document, const std::filesystem::path& path);
  // Close(SaveChanges): saving writes the document to its own file first; 4198 when it has none
  // (the document stays open).
  void Close(const Ref<word::Document>& document, bool saveChanges);

 private:
  std::shared_ptr<DocumentWriter> writer_;
  std::vector<std::pair<Ref<word::Document>, std::filesystem::path>> files_;
};
using SharedFiles = std::shared_ptr<DocumentFiles>;

// SaveChanges as Word reads it: wdDoNotSaveChanges (0, False) discards; wdSaveChanges (-1, True)
// and wdPromptToSaveChanges (-2, also what an omitted argument means) save, since no user can be
// asked.
bool SavesChanges(std::span<Variant> arguments, size_t index);

Variant DocumentsObject(Ref<word::Documents> documents, SharedFiles files);
Variant DocumentObject(Ref<word::Document> document, SharedFiles files);
Variant BookmarksObject(Ref<word::Bookmarks> bookmarks);
Variant BookmarkObject(Ref<word::Bookmark> bookmark);
Variant RangeObject(Ref<word::Range> range);
Variant TablesObject(Ref<word::Tables> tables);
Variant TableObject(Ref<word::Table> table);
Variant RowsObject(Ref<word::Rows> rows);
Variant CellsObject(Ref<word::Cells> cells);
Variant CellObject(Ref<word::Cell> cell);
Variant SelectionObject(Ref<word::Selection> selection);

// Word's 4605 "This command is not available." and 4198 "Command failed", with " (detail)".
inline constexpr int32_t kCommandNotAvailable = 4605;
inline constexpr int32_t kCommandFailed = 4198;
[[noreturn]] void RaiseNotAvailable(std::string_view detail);
[[noreturn]] void RaiseCommandFailed(std::string_view detail);

}  // namespace vexil::word::dispatch::detail
