/*
 * Loads the style part lazily into a shared sheet, whose index maps style ids to nodes of its own
 * tree. Reads and changes both go through Get, so parsing happens at first use. A change first
 * detaches the sheet from other holders, then flags it so that Changed hands it out for saving.
 */
#include "docx/style_cache.h"

namespace vexil::docx::detail {

namespace {

// As the main part is parsed (DocumentModel::kParseOptions).
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

}  // namespace

std::shared_ptr<StyleSheet> StyleSheet::Parse(std::string_view xml) {
  auto sheet = std::make_shared<StyleSheet>();
  pugi::xml_parse_result result = sheet->xml.load_buffer(xml.data(), xml.size(), kParseOptions);
  if (!result) throw MalformedXml("word/styles.xml", result.description(), result.offset);
  if (!sheet->xml.child("w:styles")) throw PackageError("word/styles.xml: the root element is not w:styles");
  sheet->Reindex();
  return sheet;
}

std::shared_ptr<StyleSheet> StyleSheet::Clone() const {
  auto sheet = std::make_shared<StyleSheet>();
  sheet->xml.reset(xml);
  // The copied tree has new nodes; handles taken from the source's index would still point into
  // the source.
  sheet->Reindex();
  return sheet;
}

void StyleSheet::Reindex() {
  byId.clear();
  // emplace keeps the first style when an id repeats.
  for (pugi::xml_node style : xml.child("w:styles").children("w:style"))
    byId.emplace(style.attribute("w:styleId").value(), style);
}

std::string StyleCache::PartName(const std::string& mainPart, const Relationships& mainRels) {
  if (const Relationship* rel = mainRels.FindByType("/styles")) return ResolveTarget(mainPart, rel->target);
  return "word/styles.xml";
}

const std::shared_ptr<StyleSheet>& StyleCache::Get(const Package& package, const std::string& partName) {
  if (!loaded_) {
    // Set even when the part is absent, so a null sheet is not looked up again.
    loaded_ = true;
    if (const std::string* xml = package.Find(partName)) sheet_ = StyleSheet::Parse(*xml);
  }
  return sheet_;
}

// A use count above 1 means someone besides the cache holds the sheet, so it is cloned before
// being handed out.
StyleSheet* StyleCache::Mutable(const Package& package, const std::string& partName, bool& created) {
  Get(package, partName);
  created = !sheet_;
  if (created)
    sheet_ = StyleSheet::Parse(
        R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)");
  else if (sheet_.use_count() > 1) sheet_ = sheet_->Clone();
  changed_ = true;
  return sheet_.get();
}

void StyleCache::Replace(const Package& package, const std::string& partName,
                         std::shared_ptr<StyleSheet> sheet, bool& created) {
  // Run before the swap, so `created` reflects the earlier sheet.
  Mutable(package, partName, created);
  sheet_ = std::move(sheet);
}

}  // namespace vexil::docx::detail
