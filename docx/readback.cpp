/*
 * Loads a .docx into a document model of its own and answers questions about its content. Open and
 * Of both end in FromBytes, which unpacks the bytes and builds the model; Of serializes the open
 * document first, so later edits to it do not show in the view. The table accessors find their
 * table among the body's children by 1-based number and check the range before indexing. Copies of
 * a view share one model.
 */
#include "docx/readback.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "docx/content_ops.h"
#include "docx/document_model.h"
#include "docx/engine.h"
#include "docx/table_ops.h"
#include "docx/wml.h"
#include "docx/word_errors.h"

namespace vexil::docx {

namespace {

// Takes direct children of the body, so nested tables and those inside content controls are not
// numbered.
std::vector<pugi::xml_node> Tables(pugi::xml_node body) {
  std::vector<pugi::xml_node> tables;
  for (pugi::xml_node child : body.children("w:tbl")) tables.push_back(child);
  return tables;
}

}  // namespace

DocumentView::DocumentView(std::shared_ptr<detail::DocumentModel> model) : model_(std::move(model)) {}

DocumentView DocumentView::Open(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) detail::RaiseWord(detail::kFileNotFound, path.string());
  std::ostringstream bytes;
  // An empty file inserts nothing here and leaves an empty string, which goes on to FromBytes like
  // other content.
  bytes << in.rdbuf();
  // FromBytes does not know the path, so its error is raised again with the path in front;
  // whatever number it carried becomes kFileCorrupt.
  try {
    return FromBytes(bytes.str());
  } catch (const automation::AutomationError& e) {
    detail::RaiseWord(detail::kFileCorrupt, path.string() + ": " + e.Description());
  }
}

DocumentView DocumentView::FromBytes(const std::string& docx) {
  // Covers both the unpacking and the model's constructor; errors other than PackageError pass
  // through unchanged.
  try {
    return DocumentView(std::make_shared<detail::DocumentModel>(Package::FromZip(docx)));
  } catch (const PackageError& e) {
    detail::RaiseWord(detail::kFileCorrupt, e.what());
  }
}

DocumentView DocumentView::Of(const automation::Ref<word::Document>& document) {
  return FromBytes(SerializeDocument(document));
}

int32_t DocumentView::TableCount() const { return static_cast<int32_t>(Tables(model_->Body()).size()); }

int32_t DocumentView::RowCount(int32_t table) const {
  auto tables = Tables(model_->Body());
  if (table < 1 || table > static_cast<int32_t>(tables.size())) return 0;
  return model_->RowCount(tables[static_cast<size_t>(table - 1)]);
}

namespace {
// Gives an empty node when the table, row or column does not exist, which the callers turn into
// their own default. column counts cells and not grid columns: after a first cell spanning two
// grid columns, the next cell is still column 2.
pugi::xml_node CellOf(detail::DocumentModel& model, int32_t table, int32_t row, int32_t column) {
  auto tables = Tables(model.Body());
  if (table < 1 || table > static_cast<int32_t>(tables.size())) return {};
  pugi::xml_node tr = model.RowAt(tables[static_cast<size_t>(table - 1)], row);
  if (!tr || column < 1) return {};
  auto cells = detail::CellsOf(tr);
  if (column > static_cast<int32_t>(cells.size())) return {};
  return cells[static_cast<size_t>(column - 1)];
}
}  // namespace

int32_t DocumentView::CellCount(int32_t table, int32_t row) const {
  auto tables = Tables(model_->Body());
  if (table < 1 || table > static_cast<int32_t>(tables.size())) return 0;
  pugi::xml_node tr = model_->RowAt(tables[static_cast<size_t>(table - 1)], row);
  return static_cast<int32_t>(detail::CellsOf(tr).size());
}

std::string DocumentView::CellText(int32_t table, int32_t row, int32_t column) const {
  pugi::xml_node tc = CellOf(*model_, table, row, column);
  return tc ? detail::CellContentText(tc) : std::string();
}

int32_t DocumentView::GridSpan(int32_t table, int32_t row, int32_t column) const {
  pugi::xml_node tc = CellOf(*model_, table, row, column);
  return tc ? detail::GridSpan(tc) : 0;
}

VerticalMerge DocumentView::Merge(int32_t table, int32_t row, int32_t column) const {
  pugi::xml_node tc = CellOf(*model_, table, row, column);
  // There is no default case, so a compiler that warns about unhandled enumerators points here
  // when VMerge grows.
  switch (detail::VMergeOf(tc)) {
    case detail::VMerge::kRestart: return VerticalMerge::kRestart;
    case detail::VMerge::kContinue: return VerticalMerge::kContinue;
    case detail::VMerge::kNone: return VerticalMerge::kNone;
  }
  return VerticalMerge::kNone;
}

std::vector<BookmarkInfo> DocumentView::Bookmarks() const {
  std::vector<BookmarkInfo> result;
  for (const std::string& name : model_->BookmarkNames()) {
    // Dereferenced without a test: this relies on the model having positions for each name it
    // lists.
    auto [start, end] = *model_->BookmarkPositions(name);
    result.push_back({name, start, end});
  }
  return result;
}

std::vector<FieldInfo> DocumentView::Fields() const {
  std::vector<FieldInfo> fields;
  struct Open {
    FieldInfo info;
    bool inResult = false;
  };
  // A stack, because fields nest: text goes to the innermost open field alone, and an inner field
  // is listed before the one around it. Begin, " PAGE ", separate, "3", end gives instruction "
  // PAGE " and result "3". A separate or end without a begin is ignored, and a field that never
  // ends is left out.
  std::vector<Open> open;
  detail::ForEachElement(model_->Body(), [&](pugi::xml_node n) {
    if (detail::Is(n, "w:fldSimple")) {
      fields.push_back({n.attribute("w:instr").value(), detail::ParagraphText(n)});
    } else if (detail::Is(n, "w:fldChar")) {
      std::string_view type = n.attribute("w:fldCharType").value();
      if (type == "begin") open.push_back({});
      else if (type == "separate" && !open.empty()) open.back().inResult = true;
      else if (type == "end" && !open.empty()) {
        fields.push_back(open.back().info);
        open.pop_back();
      }
    } else if (detail::Is(n, "w:instrText") && !open.empty()) {
      open.back().info.instruction += n.text().get();
    } else if (detail::Is(n, "w:t") && !open.empty() && open.back().inResult) {
      open.back().info.result += n.text().get();
    }
  });
  return fields;
}

std::vector<std::string> DocumentView::ParagraphTexts() const {
  std::vector<std::string> texts;
  for (pugi::xml_node p : model_->Body().children("w:p")) texts.push_back(detail::ParagraphText(p));
  return texts;
}

int32_t DocumentView::SectionCount() const {
  // The last section's properties stand in the body itself and not in a paragraph, hence the 1:
  // two paragraphs with w:sectPr make three sections.
  int32_t count = 1;
  for (pugi::xml_node p : model_->Body().children("w:p"))
    if (p.child("w:pPr").child("w:sectPr")) ++count;
  return count;
}

std::vector<std::string> DocumentView::StyleIds() const {
  std::vector<std::string> ids;
  // A document without styles gives an empty list; a style without an id adds "".
  if (const auto& styles = model_->Styles())
    for (pugi::xml_node style : styles->xml.child("w:styles").children("w:style"))
      ids.push_back(style.attribute("w:styleId").value());
  return ids;
}

std::string DocumentView::BodyXml() const { return model_->BodyXml(); }

std::vector<std::string> DocumentView::PartNames() const { return model_->RawPackage().Names(); }

std::string DocumentView::Part(const std::string& name) const {
  const std::string* data = model_->RawPackage().Find(name);
  // An empty part also gives ""; PartNames tells it from an absent one.
  return data ? *data : std::string();
}

}  // namespace vexil::docx
