// Inline content: text of paragraphs and cells, replacing a cell's or a bookmark's text,
// splitting paragraphs. Every change goes through DocumentModel's primitives. Only
// ReplaceBookmarkText raises (automation::AutomationError).
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

#include "docx/document_model.h"
#include "docx/selection_state.h"

namespace vexil::docx::detail {

[[nodiscard]] InlinePoint ParagraphStart(pugi::xml_node p);
// The first paragraph of a cell or block container, descending into a leading table; empty when none.
[[nodiscard]] pugi::xml_node FirstParagraphIn(pugi::xml_node container);
// Where a bookmark marker stands, as an inline point (body-level markers: the next paragraph);
// an empty point when no paragraph follows or precedes it.
[[nodiscard]] InlinePoint PointOfMarker(pugi::xml_node marker);

// Word's text: field results (not their codes), tab "\t", line break "\v".
[[nodiscard]] std::string ParagraphText(pugi::xml_node p);
[[nodiscard]] std::string InlineText(InlinePoint from, InlinePoint to);  // same paragraph
// Paragraphs joined by "\r", without the end-of-cell mark.
[[nodiscard]] std::string CellContentText(pugi::xml_node tc);
[[nodiscard]] bool CellHasText(pugi::xml_node tc);

// The first w:rPr of a run in scope, else the paragraph mark's w:rPr of its first paragraph;
// empty when neither has one.
[[nodiscard]] pugi::xml_node FirstRunProperties(pugi::xml_node scope);

// Replaces the cell's content by the text; w:tcPr, the first paragraph's properties and the first
// run's formatting stay. Bookmarks and fields in the old content go.
void SetCellText(DocumentModel& model, pugi::xml_node tc, std::string_view text);
// Inserts text at `at` (CR/LF start new paragraphs); returns the point just after it.
InlinePoint InsertText(DocumentModel& model, InlinePoint at, std::string_view text, pugi::xml_node rPr);
// Removes the inline content from `from` up to `to` (same paragraph).
void DeleteInline(DocumentModel& model, InlinePoint from, InlinePoint to);
// Moves the content before `at` into a new paragraph inserted before; the mark (and a section
// break on it) stays with the original paragraph, which is returned as the second half.
pugi::xml_node SplitParagraph(DocumentModel& model, InlinePoint at);
// Replaces the bookmark's text and deletes the bookmark, as Word does. Raises 5941 when the
// document has no bookmark of that name, 4605 when the bookmark spans more than one paragraph.
void ReplaceBookmarkText(DocumentModel& model, std::string_view name, std::string_view text);

}  // namespace vexil::docx::detail
