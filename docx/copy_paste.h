// Copy to and paste from the clipboard, with the formatting and resources a piece needs in its
// new document: styles the target lacks, parts the content refers to (headers, footers, images),
// section properties. Bookmarks whose names the target already has are dropped.
#pragma once

#include <memory>

#include <pugixml.hpp>

#include "docx/document_model.h"
#include "docx/fragment.h"

namespace vexil::docx::detail {

// The copies raise nothing; the source document is not changed.
[[nodiscard]] std::shared_ptr<Fragment> CopyRows(DocumentModel& model, pugi::xml_node firstRow,
                                                 pugi::xml_node lastRow);
[[nodiscard]] std::shared_ptr<Fragment> CopyStory(DocumentModel& model);
[[nodiscard]] std::shared_ptr<Fragment> CopyInline(DocumentModel& model, InlinePoint from, InlinePoint to);
[[nodiscard]] std::shared_ptr<Fragment> CopyParagraphs(DocumentModel& model, pugi::xml_node first,
                                                       pugi::xml_node last);

// Pastes at the document's selection and leaves the insertion point just after the pasted piece.
//  - rows after a table (the insertion point in the paragraph that directly follows it) join
//    that table at its end; elsewhere they form a table of their own; with table cells selected
//    they go in above the first selected row;
//  - a whole story begins a new page with its own page set-up: the content before the insertion
//    point is closed by a section break, and the section that receives the story takes the
//    story's section properties.
// Raises 4605 (automation::AutomationError), leaving the target as it was, for rows over the
// whole story, for text or a story over a selection of several paragraphs, and for text over
// whole rows or a story over cells or rows.
void Paste(DocumentModel& target, const Fragment& fragment);

}  // namespace vexil::docx::detail
