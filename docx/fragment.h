// What Copy puts on the clipboard: a piece of a document, deep-copied, with a snapshot of the
// source document's resources (styles, relationships, parts) so that it can be pasted into
// another document after the source has changed or closed. One clipboard per process.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>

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
};

struct Fragment {
  enum class Kind {
    kText,    // inline nodes of one paragraph, under <content>
    kRows,    // w:tr elements under <content>, with the table's w:tblPr and w:tblGrid under <table>
    kBlocks,  // paragraphs and tables under <content>
  };
  Kind kind = Kind::kText;
  bool wholeStory = false;  // kBlocks of a whole story: its last section's w:sectPr under <section>
  pugi::xml_document xml;   // root <fragment> with <content>, <table>, <section>
  std::shared_ptr<const SourceSnapshot> source;

  std::string contentXml;  // the content's children as text, for pasting by parsing

  pugi::xml_node Content() const { return xml.child("fragment").child("content"); }
  pugi::xml_node TableProperties() const { return xml.child("fragment").child("table"); }
  pugi::xml_node Section() const { return xml.child("fragment").child("section").child("w:sectPr"); }
};

std::shared_ptr<Fragment> NewFragment(Fragment::Kind kind, DocumentModel& source);
// Fills contentXml from the content; call once the content is complete.
void SealFragment(Fragment& fragment);

// The process's clipboard, shared by every Word instance.
void SetClipboard(std::shared_ptr<const Fragment> fragment);
std::shared_ptr<const Fragment> Clipboard();

}  // namespace vexil::docx::detail
