// Where a document's selection is, as handles into its tree. The operations that change the tree
// keep it valid: a selection never points at a removed node.
#pragma once

#include <pugixml.hpp>

#include <variant>

namespace vexil::docx::detail {

// A place between two inline children of a paragraph: before `before`, or at the paragraph's
// end (just before its mark) when `before` is empty.
struct InlinePoint {
  pugi::xml_node paragraph;
  pugi::xml_node before;
  bool operator==(const InlinePoint&) const = default;
};

// An insertion point.
struct InsertionPoint {
  InlinePoint at;
};
// Inline content from `start` to `end`: in one paragraph, or from one paragraph to a later one.
struct InlineSpan {
  InlinePoint start, end;
};
// A block of cells of one table, from the cell the selection started in to the one it reached.
struct CellBlock {
  pugi::xml_node anchor, active;
};
// Whole rows `first` .. `last` of one table.
struct RowSpan {
  pugi::xml_node first, last;
};
// The whole main story with its final paragraph mark.
struct WholeStory {};

using SelectionState = std::variant<InsertionPoint, InlineSpan, CellBlock, RowSpan, WholeStory>;

// One callable per kind, for std::visit.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;  // for compilers without deduction from aggregates

}  // namespace vexil::docx::detail
