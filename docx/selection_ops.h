// The selection and range operations over a document model: where a range or selection lies
// (positions, text), turning positions and bookmarks into selections, and the Selection
// commands of the Word interface. What raises raises automation::AutomationError with Word's
// number (word_errors.h); the rest raises nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "docx/document_model.h"
#include "docx/fragment.h"
#include "docx/selection_state.h"

namespace vexil::docx::detail {

// Positions are 0-based; spans are half-open. A point in a paragraph the index does not know is 0.
[[nodiscard]] int32_t PositionOf(DocumentModel& model, InlinePoint point);
[[nodiscard]] std::pair<int32_t, int32_t> CellSpan(DocumentModel& model,
                                                   pugi::xml_node tc);  // end after the cell mark
[[nodiscard]] std::pair<int32_t, int32_t> SpanOf(DocumentModel& model, const SelectionState& state);
// Word's text of the selection: paragraphs end with "\r", cells with "\r\a", rows with "\r\a".
[[nodiscard]] std::string TextOf(DocumentModel& model, const SelectionState& state);

// A range from two positions: whole rows when it runs from one row of a table to a later row (or
// to the paragraph just after the table), a block of cells within one row, else inline content.
// Positions out of the story are clamped to it; a run is split where a position falls inside it.
// Raises 4605 when the range starts in a table and ends beyond the paragraph after it, or does
// not start in a paragraph.
[[nodiscard]] SelectionState StateForPositions(DocumentModel& model, int32_t start, int32_t end);
// Raises 4605 when a marker stands where no paragraph is (nothing before or after it).
[[nodiscard]] SelectionState StateForBookmark(DocumentModel& model, const BookmarkMarkers& markers);
[[nodiscard]] SelectionState StateForCell(pugi::xml_node tc);

// Raises 4605 for an insertion point ("nothing is selected").
[[nodiscard]] std::shared_ptr<Fragment> CopyState(DocumentModel& model, const SelectionState& state);
// Raises 4605 unless the state is an insertion point, a span within one paragraph or one cell.
void SetTextOf(DocumentModel& model, const SelectionState& state, std::string_view text);

// The rows a selection touches, top to bottom; empty handles outside tables.
[[nodiscard]] std::pair<pugi::xml_node, pugi::xml_node> RowsOf(DocumentModel& model,
                                                               const SelectionState& state);
[[nodiscard]] int32_t CellCountOf(DocumentModel& model, const SelectionState& state);

// The Selection commands, on the document's selection. Each returns how far it moved (cells for
// the moves, characters for EndKey). Raises 4605 for a unit other than wdLine (MoveVertical),
// wdCharacter (MoveRight) or wdStory (EndKey).
enum class Direction { kDown, kUp };
int32_t MoveVertical(DocumentModel& model, Direction direction, int32_t unit, int32_t count, int32_t extend);
int32_t MoveRight(DocumentModel& model, int32_t unit, int32_t count, int32_t extend);
int32_t EndKey(DocumentModel& model, int32_t unit, int32_t extend);
// These raise 4605 when the selection is not in a table; MergeSelectedCells also when it holds a
// single cell, InsertFormulaAtSelection when it is not in a table cell or the formula is not one
// the engine evaluates (formula.h).
void AddRowAboveSelection(DocumentModel& model);
void DeleteSelectedRows(DocumentModel& model);
void MergeSelectedCells(DocumentModel& model);
void InsertFormulaAtSelection(DocumentModel& model, std::string_view formula, std::string_view numberFormat);

}  // namespace vexil::docx::detail
