// Where a document's selection is, as handles into its tree. The operations that change the tree
// keep it valid: a selection never points at a removed node.
#pragma once

#include <pugixml.hpp>

namespace vexil::docx::detail {

// A place between two inline children of a paragraph: before `before`, or at the paragraph's
// end (just before its mark) when `before` is empty.
struct InlinePoint {
  pugi::xml_node paragraph;
  pugi::xml_node before;
  bool operator==(const InlinePoint&) const = default;
};

struct SelectionState {
  enum class Kind {
    kPoint,  // an insertion point at `start`
    kSpan,   // inline content from `start` to `end` (same paragraph or later paragraph)
    kCells,  // a block of cells of one table, from `anchorCell` to `activeCell`
    kRows,   // whole rows `firstRow` .. `lastRow` of `table`
    kStory,  // the whole main story with its final paragraph mark
  };
  Kind kind = Kind::kPoint;
  InlinePoint start, end;
  pugi::xml_node table, anchorCell, activeCell, firstRow, lastRow;
};

}  // namespace vexil::docx::detail
