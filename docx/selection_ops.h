// The selection and range operations over a document model: where a range or selection lies
// (positions, text), turning positions and bookmarks into selections, and the Selection
// commands of the Word interface.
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

int32_t PositionOf(DocumentModel& model, InlinePoint point);
std::pair<int32_t, int32_t> CellSpan(DocumentModel& model, pugi::xml_node tc);  // end after the cell mark
std::pair<int32_t, int32_t> SpanOf(DocumentModel& model, const SelectionState& state);
std::string TextOf(DocumentModel& model, const SelectionState& state);

// A range from two positions: whole rows when it runs from one row of a table to a later row (or
// to the paragraph just after the table), a block of cells within one row, else inline content.
SelectionState StateForPositions(DocumentModel& model, int32_t start, int32_t end);
SelectionState StateForBookmark(DocumentModel& model, const BookmarkMarkers& markers);
SelectionState StateForCell(pugi::xml_node tc);

std::shared_ptr<Fragment> CopyState(DocumentModel& model, const SelectionState& state);
void SetTextOf(DocumentModel& model, const SelectionState& state, std::string_view text);

// The rows a selection touches, top to bottom; empty handles outside tables.
std::pair<pugi::xml_node, pugi::xml_node> RowsOf(DocumentModel& model, const SelectionState& state);
int32_t CellCountOf(DocumentModel& model, const SelectionState& state);

enum class Direction { kDown, kUp };
int32_t MoveVertical(DocumentModel& model, Direction direction, int32_t unit, int32_t count, int32_t extend);
int32_t MoveRight(DocumentModel& model, int32_t unit, int32_t count, int32_t extend);
int32_t EndKey(DocumentModel& model, int32_t unit, int32_t extend);
void AddRowAboveSelection(DocumentModel& model);
void DeleteSelectedRows(DocumentModel& model);
void MergeSelectedCells(DocumentModel& model);
void InsertFormulaAtSelection(DocumentModel& model, std::string_view formula, std::string_view numberFormat);

}  // namespace vexil::docx::detail
