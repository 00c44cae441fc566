// What Copy puts on the clipboard: a piece of a document, deep-copied, with a snapshot of the
// source document's resources (styles, relationships, parts) so that it can be pasted into
// another document after the source has changed or closed. One clipboard per process.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "docx/deflated_text.h"
#include "docx/document_model.h"
#include "docx/package.h"

namespace vexil::docx::detail {

struct SourceSnapshot {
  uint64_t documentId = 0;
  Package package;  // parts shared, not copied
  std::string mainPart;
  Relationships relationships;
  ContentTypes types;
  std::shared_ptr<StyleSheet> styles;  // read-only here; may be null
  // The main part's namespace declarations (xmlns:*) and mc:Ignorable: pasted content may use them.
  std::vector<std::pair<std::string, std::string>> namespaces;
  std::string ignorable;
};

struct Fragment {
  enum class Kind {
    kText,    // inline nodes of one paragraph
    kRows,    // w:tr elements, with the table's w:tblPr and w:tblGrid under <table>
    kBlocks,  // paragraphs and tables
  };
  Kind kind = Kind::kText;
  bool wholeStory = false;  // kBlocks of a whole story: its last section's w:sectPr under <section>
  // The copied nodes as text: a paste parses them straight into the target, so the clipboard
  // holds one copy of the XML and no tree.
  std::string contentXml;
  // A whole story copied from a document with sealed blocks: they come first, kept deflated
  // (their text from `sealedSkip` on), and contentXml holds the rest.
  std::shared_ptr<const DeflatedText> sealedContent;
  size_t sealedSkip = 0;
  pugi::xml_document xml;  // root <fragment> with <table> and <section>
  std::shared_ptr<const SourceSnapshot> source;

  pugi::xml_node TableProperties() const { return xml.child("fragment").child("table"); }
  pugi::xml_node Section() const { return xml.child("fragment").child("section").child("w:sectPr"); }
};

// None of these raise.
[[nodiscard]] std::shared_ptr<Fragment> NewFragment(Fragment::Kind kind, DocumentModel& source);

// The process's clipboard, shared by every Word instance; null before the first copy.
void SetClipboard(std::shared_ptr<const Fragment> fragment);
[[nodiscard]] std::shared_ptr<const Fragment> Clipboard();

}  // namespace vexil::docx::detail
