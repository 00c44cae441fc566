// Table geometry and the row and cell operations: Word's cell addressing, rows added above,
// rows deleted, cells merged. Only CellAt and MergeCells raise (automation::AutomationError).
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <vector>

#include "docx/document_model.h"

namespace vexil::docx::detail {

// Cell(row, column): the column-th w:tc of the row-th w:tr. Raises 5941 outside the table and on a
// vertically merged continuation cell.
[[nodiscard]] pugi::xml_node CellAt(DocumentModel& model, pugi::xml_node tbl, int32_t row, int32_t column);

[[nodiscard]] std::vector<pugi::xml_node> CellsOf(pugi::xml_node tr);
[[nodiscard]] int32_t GridColumnOf(pugi::xml_node tc);  // 0-based first grid column
[[nodiscard]] pugi::xml_node CellCoveringGrid(pugi::xml_node tr, int32_t gridColumn);  // empty when none
// The cell that shows at tc's place: tc itself, or the restart cell above a continuation cell.
[[nodiscard]] pugi::xml_node VisibleCell(DocumentModel& model, pugi::xml_node tc);

// A new empty row above tr with tr's structure and formatting (a continued vertical merge grows
// through it; a merge that starts at tr does not reach up into it). Returns the new row.
pugi::xml_node InsertEmptyRowAbove(DocumentModel& model, pugi::xml_node tr);
// Removes the row; a vertical merge that starts in it moves its start (and content) to the next
// row; bookmarks that only partly lie in the row move to the following position.
void DeleteRow(DocumentModel& model, pugi::xml_node tr);
// Merges the rectangle rows firstRow..lastRow x grid columns [gridLeft, gridRight]. The merged
// cell holds the paragraphs of the non-empty cells, top to bottom and left to right. Raises
// 4605 when the rectangle is a single cell. Returns the merged (top-left) cell.
pugi::xml_node MergeCells(DocumentModel& model, pugi::xml_node firstRow, pugi::xml_node lastRow,
                          int32_t gridLeft, int32_t gridRight);

}  // namespace vexil::docx::detail
