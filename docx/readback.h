// Reading a document back: a saved .docx, or a snapshot of an open document. For tests and
// checks; tables are the body-level tables, rows and columns 1-based as Word counts them
// (a column is the n-th cell of its row).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "word/word.h"

namespace vexil::docx {

namespace detail {
class DocumentModel;
}

enum class VerticalMerge { kNone, kRestart, kContinue };

struct BookmarkInfo {
  std::string name;
  int32_t start, end;
};

struct FieldInfo {
  std::string instruction;  // as written, e.g. " =SUM(ABOVE) \# \"###0.00\" "
  std::string result;       // the shown result
};

class DocumentView {
 public:
  // Raise AutomationError: Open 5174 for a missing file; all three 5792 for a damaged package
  // (as DocumentModel refuses it); Of also what SerializeDocument raises. The accessors below
  // raise nothing: what does not exist gives 0, "" or an empty list.
  [[nodiscard]] static DocumentView Open(const std::filesystem::path& path);
  [[nodiscard]] static DocumentView Of(const automation::Ref<word::Document>& document);
  [[nodiscard]] static DocumentView FromBytes(const std::string& docx);

  int32_t TableCount() const;
  int32_t RowCount(int32_t table) const;
  int32_t CellCount(int32_t table, int32_t row) const;
  // The cell's paragraphs joined by "\r"; "" for a cell that does not exist.
  std::string CellText(int32_t table, int32_t row, int32_t column) const;
  int32_t GridSpan(int32_t table, int32_t row, int32_t column) const;
  VerticalMerge Merge(int32_t table, int32_t row, int32_t column) const;
  std::vector<BookmarkInfo> Bookmarks() const;  // by name, without regard to case
  std::vector<FieldInfo> Fields() const;
  std::vector<std::string> ParagraphTexts() const;  // body-level paragraphs
  int32_t SectionCount() const;                     // section breaks + 1
  std::vector<std::string> StyleIds() const;
  std::string BodyXml() const;
  std::vector<std::string> PartNames() const;
  std::string Part(const std::string& name) const;  // "" when absent

 private:
  explicit DocumentView(std::shared_ptr<detail::DocumentModel> model);
  std::shared_ptr<detail::DocumentModel> model_;
};

}  // namespace vexil::docx
