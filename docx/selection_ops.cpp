/*
 * Turns character positions, bookmarks and cells into selection states that hold tree nodes, turns
 * such states back into positions and text, and moves or edits through them. Inline places are an
 * InlinePoint: a paragraph and the child the point stands before, where a null child means the
 * paragraph's end. Making a state from positions may split runs, so it can change the tree though
 * not its text. Table work asks RowsOf for the first and last row and walks NextRow between them.
 * The functions that act on the document's own selection take it by reference, so assigning to it
 * moves the selection.
 */
#include "docx/selection_ops.h"

#include <algorithm>

#include "automation/number_conversion.h"
#include "docx/content_ops.h"
#include "docx/copy_paste.h"
#include "docx/formula.h"
#include "docx/host_text.h"
#include "docx/positions.h"
#include "docx/table_ops.h"
#include "docx/wml.h"
#include "docx/word_errors.h"
#include "word/word.h"

namespace vexil::docx::detail {

namespace {

// Markers and nodes that are not elements are passed over, so a bookmark marker between a table
// and the paragraph after it does not hide the table. The result is null when no block comes
// before.
pugi::xml_node PreviousBlock(pugi::xml_node node) {
  pugi::xml_node prev = node.previous_sibling();
  while (prev && (prev.type() != pugi::node_element || IsMarker(prev))) prev = prev.previous_sibling();
  return prev;
}

// The walk is from the end because the last child need not be a row. A table without rows gives a
// null node.
pugi::xml_node LastRowOf(pugi::xml_node tbl) {
  pugi::xml_node last = tbl.last_child();
  while (last && !Is(last, "w:tr")) last = last.previous_sibling();
  return last;
}

// Splits the run so that `offset` characters stay in it; returns the run holding the rest.
pugi::xml_node SplitRun(DocumentModel& model, pugi::xml_node run, int32_t offset) {
  // The new run goes directly after the old one, and the front part stays in the original node.
  // Points that stand before that node therefore stay valid after a split.
  pugi::xml_node rest = model.InsertElementBefore(run.parent(), run.next_sibling(), "w:r");
  if (pugi::xml_node rPr = run.child("w:rPr")) model.AppendCopy(rest, rPr);
  // Children are collected here and moved after the loop, since moving one while walking would
  // lead the iteration into the other run.
  std::vector<pugi::xml_node> move;
  for (pugi::xml_node c : run.children()) {
    if (c.type() != pugi::node_element || Is(c, "w:rPr")) continue;
    // Once the offset is used up, each remaining child goes over whole, including one of zero
    // length that stands exactly at the split.
    if (offset <= 0) {
      move.push_back(c);
      continue;
    }
    const int32_t length = RunChildLength(c);
    // Only a w:t can be cut inside. Another child longer than the offset stays whole in the first
    // run, and the split falls after it.
    if (length > offset && Is(c, "w:t")) {
      std::string text = c.text().get();
      // offset counts UTF-16 units, as Utf16Length counts them; find the byte where they end.
      // A character is its lead byte and the continuation bytes that follow it, so text that is
      // not well-formed UTF-8 cannot move the split past its end.
      size_t byte = 0;
      // With "a", a four-byte character and "b", an offset of 3 counts 1, then 3 units and stops
      // at byte 5, leaving "b". An offset of 2 stops there too: a surrogate pair is not cut, and
      // the whole character stays in front.
      for (int32_t units = 0; byte < text.size() && units < offset;) {
        units += static_cast<unsigned char>(text[byte]) >= 0xF0 ? 2 : 1;
        ++byte;
        while (byte < text.size() && (static_cast<unsigned char>(text[byte]) & 0xC0) == 0x80) ++byte;
      }
      // The text was copied into a string first, because this call replaces the text that was read
      // from the node.
      model.SetText(c, std::string_view(text).substr(0, byte));
      // The cut-off text is appended before the collected children are moved, so it stays ahead of
      // them in the new run.
      pugi::xml_node t = model.AppendElement(rest, "w:t");
      model.SetAttribute(t, "xml:space", "preserve");
      model.SetText(t, std::string_view(text).substr(byte));
      // Cutting "one two" after four characters leaves "one " with a space at its edge, which
      // needs this attribute to count as text.
      if (!c.attribute("xml:space")) model.SetAttribute(c, "xml:space", "preserve");
    }
    // After a cut this goes below zero, which sends all later children down the moving branch
    // above.
    offset -= length;
  }
  for (pugi::xml_node c : move) model.InsertMoveBefore(rest, {}, c);
  return rest;
}

// Walks the paragraph's children, using up the offset, and splits the run in which it ends. With
// runs of 3 and 4 characters and a position 5 past the start, the second run is split after 2 and
// the point stands before its rest. A position at or past the end gives a null child.
InlinePoint PointAt(DocumentModel& model, const PositionIndex::Paragraph& para, int32_t position) {
  int32_t offset = position - para.start;
  pugi::xml_node p = para.p;
  for (pugi::xml_node child = ParagraphStart(p).before; child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    // Tested before the length is taken, so the point stands before any zero-length element at the
    // position.
    if (offset == 0) return {p, child};
    int32_t length = InlineLength(child);
    if (offset < length) {
      if (Is(child, "w:r")) return {p, SplitRun(model, child, offset)};
      return {p, child};  // inside a hyperlink or field: the whole of it
    }
    offset -= length;
  }
  return {p, {}};
}

SelectionState Point(InlinePoint p) { return InsertionPoint{p}; }

// Equal ends become an insertion point. The comparison is by node, so two points with just a
// zero-length element between them still make a span.
SelectionState Span(InlinePoint a, InlinePoint b) {
  if (a == b) return Point(a);
  return InlineSpan{a, b};
}

SelectionState Rows(pugi::xml_node first, pugi::xml_node last) { return RowSpan{first, last}; }

SelectionState Cells(pugi::xml_node anchor, pugi::xml_node active) { return CellBlock{anchor, active}; }

// Where inline content starts: an insertion point or the start of a span; nullptr for the others.
const InlinePoint* InlineStart(const SelectionState& s) {
  // The pointer leads into the state passed in, so it must not be used after that state is
  // assigned anew.
  if (const auto* point = std::get_if<InsertionPoint>(&s)) return &point->at;
  if (const auto* span = std::get_if<InlineSpan>(&s)) return &span->start;
  return nullptr;
}

// For a block this is the active cell, the end that moves when a selection is extended; callers
// that need the fixed end read the anchor themselves. Row spans and the whole story give a null
// node.
pugi::xml_node CellOfState(const SelectionState& s) {
  if (const auto* cells = std::get_if<CellBlock>(&s)) return cells->active;
  if (const InlinePoint* start = InlineStart(s)) return Enclosing(start->paragraph, "w:tc");
  return {};
}

// The grid columns a block of cells covers, first and last.
std::pair<int32_t, int32_t> GridColumnsOf(const CellBlock& cells) {
  // The anchor can lie on either side of the active cell. An anchor at column 2 with span 1 and an
  // active cell at column 0 with span 2 give 0 and max(3, 2) - 1 = 2.
  return {std::min(GridColumnOf(cells.anchor), GridColumnOf(cells.active)),
          std::max(GridColumnOf(cells.anchor) + GridSpan(cells.anchor),
                   GridColumnOf(cells.active) + GridSpan(cells.active)) -
              1};
}

// The table in which the block holding `node` sits at body level.
pugi::xml_node BodyTableOf(DocumentModel& model, pugi::xml_node node) {
  pugi::xml_node tbl;
  // The climb goes on after a table is found, so with nested tables the outermost one remains.
  for (pugi::xml_node n = node; n && n != model.LiveBody(); n = n.parent())
    if (Is(n, "w:tbl")) tbl = n;
  return tbl;
}

}  // namespace

// Adds up the lengths of the elements before the point. In a paragraph starting at 10 with runs of
// 4 and 3 characters, a point before the second run is at 14, and one with a null child is at the
// paragraph mark. A paragraph the index does not know gives 0.
int32_t PositionOf(DocumentModel& model, InlinePoint point) {
  const PositionIndex& index = model.Positions();
  const PositionIndex::Paragraph* para = index.Of(point.paragraph);
  if (!para) return 0;
  if (!point.before) return para->mark;
  int32_t position = para->start;
  for (pugi::xml_node child = point.paragraph.first_child(); child && child != point.before;
       child = child.next_sibling())
    if (child.type() == pugi::node_element) position += InlineLength(child);
  return position;
}

// The end is exclusive and lies past the mark of the cell's last paragraph: a start of 20 and a
// mark at 25 give 20 and 26. A paragraph missing from the index gives an empty span at 0.
std::pair<int32_t, int32_t> CellSpan(DocumentModel& model, pugi::xml_node tc) {
  const PositionIndex& index = model.Positions();
  pugi::xml_node first = FirstParagraphIn(tc);
  pugi::xml_node last;
  for (pugi::xml_node c : tc.children())
    if (Is(c, "w:p")) last = c;
  const PositionIndex::Paragraph* a = index.Of(first);
  const PositionIndex::Paragraph* b = index.Of(last);
  if (!a || !b) return {0, 0};
  return {a->start, b->mark + 1};
}

std::pair<int32_t, int32_t> SpanOf(DocumentModel& model, const SelectionState& state) {
  return std::visit(
      Overloaded{[&](const InsertionPoint& s) {
                   int32_t p = PositionOf(model, s.at);
                   return std::make_pair(p, p);
                 },
                 [&](const InlineSpan& s) {
                   return std::make_pair(PositionOf(model, s.start), PositionOf(model, s.end));
                 },
                 [&](const CellBlock& s) {
                   // The active cell can come before the anchor, so the outer bounds of both cells
                   // are taken.
                   auto a = CellSpan(model, s.anchor), b = CellSpan(model, s.active);
                   return std::make_pair(std::min(a.first, b.first), std::max(a.second, b.second));
                 },
                 [&](const RowSpan& s) {
                   const PositionIndex& index = model.Positions();
                   const PositionIndex::Row* a = index.RowOf(s.first);
                   const PositionIndex::Row* b = index.RowOf(s.last);
                   if (a && b) return std::make_pair(a->start, b->end);
                   // When the index lacks one of the rows, the span is built from the cells
                   // instead. The last cell's end does not include the end-of-row mark, hence the
                   // 1 added below.
                   auto cells = CellsOf(s.last);
                   if (cells.empty()) return std::make_pair(0, 0);
                   auto first = CellSpan(model, s.first.child("w:tc"));
                   auto last = CellSpan(model, cells.back());
                   return std::make_pair(first.first, last.second + 1);
                 },
                 [&](const WholeStory&) { return std::make_pair(0, model.Positions().storyEnd); }},
      state);
}

std::string TextOf(DocumentModel& model, const SelectionState& state) {
  auto cellText = [](pugi::xml_node tc) { return CellContentText(tc) + "\r\a"; };
  return std::visit(
      Overloaded{[](const InsertionPoint&) { return std::string(); },
                 [](const InlineSpan& s) {
                   if (s.start.paragraph == s.end.paragraph) return InlineText(s.start, s.end);
                   // The first paragraph gives its text from the start point on, and those between
                   // are taken whole. The last adds no "\r", because the span stops before its
                   // mark.
                   std::string text = InlineText(s.start, InlinePoint{s.start.paragraph, {}}) + "\r";
                   for (pugi::xml_node p = s.start.paragraph.next_sibling(); p && p != s.end.paragraph;
                        p = p.next_sibling())
                     if (Is(p, "w:p")) text += ParagraphText(p) + "\r";
                   return text + InlineText(ParagraphStart(s.end.paragraph), s.end);
                 },
                 [&](const CellBlock& s) {
                   if (s.anchor == s.active) return cellText(s.anchor);
                   auto [first, last] = RowsOf(model, s);
                   auto [left, right] = GridColumnsOf(s);
                   std::string text;
                   for (pugi::xml_node tr = first; tr; tr = model.NextRow(tr)) {
                     for (pugi::xml_node tc : CellsOf(tr)) {
                       // A cell belongs to the block if its columns overlap the block's at all.
                       // For columns 1 to 2, a cell at column 0 with span 2 covers 0 to 1 and is
                       // included.
                       int32_t l = GridColumnOf(tc), r = l + GridSpan(tc) - 1;
                       if (r >= left && l <= right) text += cellText(tc);
                     }
                     if (tr == last) break;
                   }
                   return text;
                 },
                 [&](const RowSpan& s) {
                   std::string text;
                   for (pugi::xml_node tr = s.first; tr; tr = model.NextRow(tr)) {
                     for (pugi::xml_node tc : CellsOf(tr)) text += cellText(tc);
                     // A whole row ends with a mark of its own after the last cell's; a block of
                     // cells has none.
                     text += "\r\a";
                     if (tr == s.last) break;
                   }
                   return text;
                 },
                 [&](const WholeStory&) {
                   std::string text;
                   ForEachElement(model.Body(), [&](pugi::xml_node n) {
                     if (Is(n, "w:p")) text += ParagraphText(n) + "\r";
                   });
                   return text;
                 }},
      state);
}

// Tries the largest unit first: rows, then cells, then text. Later tests rely on the earlier ones
// having returned or raised, so their order matters. Reversed bounds are swapped and bounds
// outside the story are drawn into it.
SelectionState StateForPositions(DocumentModel& model, int32_t start, int32_t end) {
  const PositionIndex& index = model.PositionsFrom(start, end);
  if (start > end) std::swap(start, end);
  // The start must lie on a character, while the end is exclusive and may be the story's end. With
  // storyEnd at 50, bounds of 70 and 80 become 49 and 50.
  start = std::clamp(start, 0, index.storyEnd - 1);
  end = std::clamp(end, 0, index.storyEnd);
  const PositionIndex::Row* rowA = index.RowAt(start);
  const PositionIndex::Row* rowB = index.RowAt(end);
  // A range that ends at the start of a row ends with the end-of-row mark before it: it holds
  // the rows up to that mark, even when that is the row it starts in.
  const bool endsAfterRowMark = rowB && end > start && rowB->start == end && rowB != rowA;
  // With rows at 10 to 20 and 20 to 30, the range 10 to 20 finds the second row at its end.
  // Looking at 19 instead gives the first row, which is then selected as a row, not as its cells.
  if (endsAfterRowMark) rowB = index.RowAt(end - 1);
  if (rowA && rowB && rowA->tbl == rowB->tbl && (rowA->tr != rowB->tr || endsAfterRowMark))
    return Rows(rowA->tr, rowB->tr);
  if (rowA && !rowB) {
    // A range leaving the table is accepted just when it ends in the body paragraph directly after
    // it. It then selects the rows down to the table's last, without any of that paragraph.
    const PositionIndex::Paragraph* after = index.ParagraphAt(end);
    if (after && Is(after->p.parent(), "w:body") && PreviousBlock(after->p) == rowA->tbl)
      return Rows(rowA->tr, LastRowOf(rowA->tbl));
    RaiseWord(kCommandNotAvailable, "the range starts in a table and ends beyond the paragraph after it");
  }
  const PositionIndex::Paragraph* paraA = index.ParagraphAt(start);
  // An end at storyEnd lies past the last character, so the paragraph is looked up one position
  // earlier.
  const PositionIndex::Paragraph* paraB = index.ParagraphAt(std::min(end, index.storyEnd - 1));
  if (!paraA || !paraB) RaiseWord(kCommandNotAvailable, "the range does not start in a paragraph");
  pugi::xml_node cellA = Enclosing(paraA->p, "w:tc"), cellB = Enclosing(paraB->p, "w:tc");
  // Different rows of one table have been handled above, so two cells of the same row become a
  // block here.
  if (rowA && rowB && cellA != cellB) return Cells(cellA, cellB);
  if (cellA && cellA == cellB) {
    auto span = CellSpan(model, cellA);
    // The range selects the cell with or without its end mark: for a span of 20 to 26, both 20 to
    // 25 and 20 to 26 do. An empty range stays an insertion point even in an empty cell.
    if (start <= span.first && end >= span.second - 1 && end > start) return Cells(cellA, cellA);
  }
  // Copy the paragraph entries: splitting runs rebuilds the index.
  PositionIndex::Paragraph a = *paraA, b = *paraB;
  InlinePoint to = end > b.mark ? InlinePoint{b.p, {}} : PointAt(model, b, end);
  // Both points may fall in one run. For "abcdef" and offsets 2 and 4, the end splits off "ef",
  // then the start splits "abcd" into "ab" and "cd". The end point still stands before "ef", as
  // splitting leaves that node alone.
  InlinePoint from = PointAt(model, a, start);
  return Span(from, to);
}

SelectionState StateForBookmark(DocumentModel& model, const BookmarkMarkers& markers) {
  InlinePoint from = PointOfMarker(markers.start);
  InlinePoint to = PointOfMarker(markers.end);
  if (!from.paragraph || !to.paragraph)
    RaiseWord(kCommandNotAvailable, "the bookmark has no place in the text");
  pugi::xml_node cellA = Enclosing(from.paragraph, "w:tc"), cellB = Enclosing(to.paragraph, "w:tc");
  // A null cell has a null parent in pugixml, so this needs no check for markers outside tables.
  pugi::xml_node rowA = cellA.parent(), rowB = cellB.parent();
  // Markers in different rows of one table select those rows whole, and markers in different cells
  // of one row select a block.
  if (cellA && cellB && rowA != rowB && rowA.parent() == rowB.parent()) return Rows(rowA, rowB);
  if (cellA && cellB && rowA == rowB && cellA != cellB) return Cells(cellA, cellB);
  if (cellA && !cellB) {
    pugi::xml_node tbl = BodyTableOf(model, cellA);
    if (tbl && PreviousBlock(to.paragraph) == tbl) {
      // The start may be in a nested table. Climbing row by row finds the row of the outermost
      // table that contains it.
      pugi::xml_node top = rowA;
      while (top.parent() != tbl) top = Enclosing(top.parent(), "w:tr");
      return Rows(top, LastRowOf(tbl));
    }
  }
  // The start moves behind its own marker, so that the marker is not part of the span. If nothing
  // follows it, the null sibling means the paragraph's end.
  if (from.before == markers.start) from.before = markers.start.next_sibling();
  if (from.paragraph == to.paragraph && to.before == markers.end) {
    // A collapsed bookmark: the insertion point stands at it.
    bool collapsed = true;
    for (pugi::xml_node n = from.before; n && n != to.before; n = n.next_sibling())
      if (!IsMarker(n)) collapsed = false;
    // The point goes before the start marker, not between the two markers.
    if (collapsed) return Point({from.paragraph, markers.start});
  }
  return Span(from, to);
}

// Equal anchor and active cell are how the other functions recognise a single whole cell.
SelectionState StateForCell(pugi::xml_node tc) { return Cells(tc, tc); }

std::shared_ptr<Fragment> CopyState(DocumentModel& model, const SelectionState& state) {
  return std::visit(Overloaded{[](const InsertionPoint&) -> std::shared_ptr<Fragment> {
                                 RaiseWord(kCommandNotAvailable, "nothing is selected");
                               },
                               [&](const InlineSpan& s) {
                                 if (s.start.paragraph == s.end.paragraph)
                                   return CopyInline(model, s.start, s.end);
                                 // Only the paragraphs are passed on: a span over several
                                 // paragraphs is copied as whole paragraphs, wherever in them it
                                 // starts and ends.
                                 return CopyParagraphs(model, s.start.paragraph, s.end.paragraph);
                               },
                               [&](const CellBlock& s) {
                                 if (s.anchor != s.active) {
                                   auto [first, last] = RowsOf(model, s);
                                   // A block of more than one cell is copied as the full rows it
                                   // touches, whatever columns it covers.
                                   return CopyRows(model, first, last);
                                 }
                                 pugi::xml_node p = s.anchor.child("w:p");
                                 pugi::xml_node lastP;
                                 for (pugi::xml_node c : s.anchor.children())
                                   if (Is(c, "w:p")) lastP = c;
                                 // A cell with one paragraph is copied as inline content without
                                 // its mark; with more, the paragraphs are copied.
                                 if (p == lastP)
                                   return CopyInline(model, ParagraphStart(p), InlinePoint{p, {}});
                                 return CopyParagraphs(model, p, lastP);
                               },
                               [&](const RowSpan& s) { return CopyRows(model, s.first, s.last); },
                               [&](const WholeStory&) { return CopyStory(model); }},
                    state);
}

void SetTextOf(DocumentModel& model, const SelectionState& selection, std::string_view text) {
  // A copy: the changes below may move the document's own selection, which `selection` can be.
  const SelectionState state = selection;
  if (const auto* cells = std::get_if<CellBlock>(&state); cells && cells->anchor == cells->active)
    return SetCellText(model, cells->anchor, text);
  if (const auto* point = std::get_if<InsertionPoint>(&state)) {
    InsertText(model, point->at, text, FirstRunProperties(point->at.paragraph));
    return;
  }
  if (const auto* s = std::get_if<InlineSpan>(&state); s && s->start.paragraph == s->end.paragraph) {
    pugi::xml_node rPr;
    // The new text takes the formatting of the first run in the span that has any.
    for (pugi::xml_node n = s->start.before; n && n != s->end.before && !rPr; n = n.next_sibling())
      if (Is(n, "w:r")) rPr = n.child("w:rPr");
    const pugi::xml_node paragraph = s->end.paragraph;
    // This empty run keeps a copy of the formatting, since the run it came from may be deleted
    // with the span. It also marks the place for the new text, so it is removed only after the
    // insertion.
    pugi::xml_node holder = model.InsertElementBefore(paragraph, s->end.before, "w:r");
    if (rPr) model.AppendCopy(holder, rPr);
    DeleteInline(model, s->start, InlinePoint{paragraph, holder});
    InsertText(model, InlinePoint{paragraph, holder}, text, holder.child("w:rPr"));
    model.Remove(holder);
    return;
  }
  RaiseWord(kCommandNotAvailable, "text can replace only text within one paragraph or one cell");
}

// Gives the rows in document order for a block, whichever end its anchor is at. A row span is
// returned as stored, so whoever makes one must put the first row first. States outside tables
// give null rows, which callers test for.
std::pair<pugi::xml_node, pugi::xml_node> RowsOf(DocumentModel& model, const SelectionState& state) {
  if (const auto* rows = std::get_if<RowSpan>(&state)) return {rows->first, rows->last};
  if (const auto* cells = std::get_if<CellBlock>(&state)) {
    pugi::xml_node a = cells->anchor.parent(), b = cells->active.parent();
    if (a == b) return {a, a};
    return model.IndexOfRow(a) <= model.IndexOfRow(b) ? std::make_pair(a, b) : std::make_pair(b, a);
  }
  if (const InlinePoint* start = InlineStart(state)) {
    pugi::xml_node tr = Enclosing(start->paragraph, "w:tr");
    return {tr, tr};
  }
  return {};
}

int32_t CellCountOf(DocumentModel& model, const SelectionState& state) {
  auto [first, last] = RowsOf(model, state);
  if (!first) return 0;
  if (InlineStart(state)) return 1;
  // Without a block the bounds are wide enough to take in each column of the rows.
  int32_t left = 0, right = 1 << 30;
  if (const auto* cells = std::get_if<CellBlock>(&state)) std::tie(left, right) = GridColumnsOf(*cells);
  int32_t count = 0;
  for (pugi::xml_node tr = first; tr; tr = model.NextRow(tr)) {
    for (pugi::xml_node tc : CellsOf(tr)) {
      int32_t l = GridColumnOf(tc), r = l + GridSpan(tc) - 1;
      // A cell that continues a vertical merge is counted with the cell above that starts it. Two
      // rows of three cells with the first column merged give 5.
      if (r >= left && l <= right && VMergeOf(tc) != VMerge::kContinue) ++count;
    }
    if (tr == last) break;
  }
  return count;
}

// Returns the steps made, which is fewer than asked when the table's edge is reached. The
// selection is set even after no step: without extending, a block collapses to the start of its
// cell.
int32_t MoveVertical(DocumentModel& model, Direction direction, int32_t unit, int32_t count, int32_t extend) {
  if (unit != word::wdLine) RaiseWord(kCommandNotAvailable, "only moves by lines are supported");
  SelectionState& s = model.Selection();
  pugi::xml_node cell = CellOfState(s);
  if (!cell) return 0;  // outside tables a line is the layout's; not modelled
  const auto* cells = std::get_if<CellBlock>(&s);
  pugi::xml_node anchor = cells ? cells->anchor : cell;
  // The column is taken once from the starting cell. A move from column 2 through a cell spanning
  // 0 to 3 thus comes back to column 2 in the row below.
  const int32_t grid = GridColumnOf(cell);
  int32_t moved = 0;
  for (; moved < count; ++moved) {
    pugi::xml_node next;
    if (direction == Direction::kDown) {
      pugi::xml_node row = model.NextRow(cell.parent());
      // Rows in which this column continues a merge are skipped on the way down, so that a merged
      // cell takes one step.
      while (row && CellCoveringGrid(row, grid) && VMergeOf(CellCoveringGrid(row, grid)) == VMerge::kContinue)
        row = model.NextRow(row);
      if (row) next = CellCoveringGrid(row, grid);
    } else {
      // The way up starts from the row where the current merge begins, and a merged cell reached
      // there is replaced by its visible one.
      pugi::xml_node row = model.PreviousRow(VisibleCell(model, cell).parent());
      if (row) next = CellCoveringGrid(row, grid);
      if (next) next = VisibleCell(model, next);
    }
    if (!next) break;
    cell = next;
  }
  if (extend == word::wdExtend) s = Cells(anchor, cell);
  else s = Point(ParagraphStart(FirstParagraphIn(cell)));
  return moved;
}

int32_t MoveRight(DocumentModel& model, int32_t unit, int32_t count, int32_t extend) {
  if (unit != word::wdCharacter) RaiseWord(kCommandNotAvailable, "only moves by characters are supported");
  SelectionState& s = model.Selection();
  const auto* cells = std::get_if<CellBlock>(&s);
  if (!cells) return 0;  // character moves inside text are not modelled
  // Copied before the selection is assigned below, because the block it is read from lives in that
  // same selection.
  const pugi::xml_node anchor = cells->anchor;
  pugi::xml_node cell = cells->active;
  int32_t moved = 0;
  for (; moved < count; ++moved) {
    // The move stays within the row: at its last cell it stops and returns the steps made so far.
    pugi::xml_node next = cell.next_sibling("w:tc");
    if (!next) break;
    cell = next;
  }
  if (extend == word::wdExtend) s = Cells(anchor, cell);
  else s = Point(ParagraphStart(FirstParagraphIn(cell)));
  return moved;
}

int32_t EndKey(DocumentModel& model, int32_t unit, int32_t extend) {
  if (unit != word::wdStory) RaiseWord(kCommandNotAvailable, "only the end of the story is supported");
  SelectionState& s = model.Selection();
  // Taken before the selection changes, as the return value is the distance its end moves.
  int32_t before = SpanOf(model, s).second;
  pugi::xml_node last = model.LiveBody().last_child();
  while (last && !Is(last, "w:p")) last = last.previous_sibling();
  InlinePoint end{last, {}};
  if (const auto* point = std::get_if<InsertionPoint>(&s); point && extend == word::wdExtend)
    s = Span(point->at, end);
  else s = Point(end);
  // From an end at 30 to a last mark at 80 this gives 50. A selection that already reaches past
  // the mark gives 0, not a negative number.
  return std::max(0, PositionOf(model, end) - before);
}

void AddRowAboveSelection(DocumentModel& model) {
  auto [first, last] = RowsOf(model, model.Selection());
  if (!first) RaiseWord(kCommandNotAvailable, "the selection is not in a table");
  // RowsOf puts the upper row first, so the new row goes above the whole selection even if its
  // anchor is at the bottom.
  InsertEmptyRowAbove(model, first);
}

void DeleteSelectedRows(DocumentModel& model) {
  SelectionState& s = model.Selection();
  auto [first, last] = RowsOf(model, s);
  if (!first) RaiseWord(kCommandNotAvailable, "the selection is not in a table");
  pugi::xml_node tbl = first.parent();
  // The rows are listed before any is deleted, because the walk to the next row needs the current
  // one in the tree.
  std::vector<pugi::xml_node> rows;
  for (pugi::xml_node tr = first; tr; tr = model.NextRow(tr)) {
    rows.push_back(tr);
    if (tr == last) break;
  }
  // The selection moves to the row below (same cell number), or after the table.
  size_t column = 0;
  if (pugi::xml_node cell = CellOfState(s))
    for (pugi::xml_node c = cell.previous_sibling("w:tc"); c; c = c.previous_sibling("w:tc")) ++column;
  pugi::xml_node below = model.NextRow(last);
  pugi::xml_node afterTable;
  for (pugi::xml_node n = tbl.next_sibling(); n && !afterTable; n = n.next_sibling())
    if (Is(n, "w:p")) afterTable = n;
  std::vector<pugi::xml_node> cellsBelow = below ? CellsOf(below) : std::vector<pugi::xml_node>();
  if (!cellsBelow.empty()) {
    // A row below with fewer cells gives its last one: cell number 4 in a row of three becomes
    // index 2. The selection is moved before the rows are deleted, so that it does not keep nodes
    // that go with them.
    pugi::xml_node cell = cellsBelow[std::min(column, cellsBelow.size() - 1)];
    s = Cells(cell, cell);
  } else if (afterTable) {
    s = Point(ParagraphStart(afterTable));
  }
  for (pugi::xml_node tr : rows) DeleteRow(model, tr);
  // A table that has lost all its rows is removed as well.
  if (model.RowCount(tbl) == 0) model.Remove(tbl);
  // The cell below may continue a merge that started above: the selection goes to the merge's cell.
  if (const auto* cells = std::get_if<CellBlock>(&s); cells && VMergeOf(cells->anchor) == VMerge::kContinue) {
    pugi::xml_node visible = VisibleCell(model, cells->anchor);
    s = Cells(visible, visible);
  }
}

void MergeSelectedCells(DocumentModel& model) {
  SelectionState& s = model.Selection();
  auto [first, last] = RowsOf(model, s);
  if (!first) RaiseWord(kCommandNotAvailable, "the selection is not in a table");
  // For a row span these bounds take in all columns; a block narrows them to its own.
  int32_t left = 0, right = 1 << 30;
  if (const auto* cells = std::get_if<CellBlock>(&s)) std::tie(left, right) = GridColumnsOf(*cells);
  else if (!std::holds_alternative<RowSpan>(s))
    RaiseWord(kCommandNotAvailable, "a single cell cannot be merged");
  pugi::xml_node merged = MergeCells(model, first, last, left, right);
  // The selection is set to the resulting cell, since cells of the former block may not have
  // survived the merge.
  s = Cells(merged, merged);
}

void InsertFormulaAtSelection(DocumentModel& model, std::string_view formula, std::string_view numberFormat) {
  SelectionState& s = model.Selection();
  pugi::xml_node tc = CellOfState(s);
  if (!tc) RaiseWord(kCommandNotAvailable, "a table formula needs a table cell");
  const auto* cells = std::get_if<CellBlock>(&s);
  const bool wholeCell = cells != nullptr;
  if (cells) tc = cells->anchor;
  // Evaluated before anything is changed, so a formula that is not supported leaves the document
  // as it was.
  std::optional<double> value = EvaluateTableFormula(model, tc, formula);
  if (!value) RaiseWord(kCommandNotAvailable, "formula not supported: " + std::string(formula));
  std::string result =
      numberFormat.empty() ? automation::CStr(*value) : FormatNumericPicture(*value, numberFormat);
  // The formula =SUM(ABOVE) with the format 0.00 becomes =SUM(ABOVE) \# "0.00" with a space at
  // each end.
  std::string instruction = " " + std::string(formula);
  if (!numberFormat.empty()) instruction += " \\# \"" + std::string(numberFormat) + "\"";
  instruction += " ";

  pugi::xml_node rPr = FirstRunProperties(tc);
  pugi::xml_node holder;
  if (wholeCell) {
    SetCellText(model, tc, "");
    pugi::xml_node p = tc.child("w:p");
    holder = model.InsertElementBefore(p, {}, "w:r");
    // The formatting found earlier may have belonged to a run that clearing the cell removed, so
    // it is read again from the paragraph's own properties.
    rPr = p.child("w:pPr").child("w:rPr");
  } else {
    const InlinePoint at = *InlineStart(s);
    holder = model.InsertElementBefore(at.paragraph, at.before, "w:r");
  }
  pugi::xml_node p = holder.parent();
  // Each piece of the field is a run of its own before the holder, formatted like the cell's text.
  auto piece = [&](const char* name) {
    // Inserting before the same holder keeps the pieces in the order of the calls below.
    pugi::xml_node r = model.InsertElementBefore(p, holder, "w:r");
    if (rPr) model.AppendCopy(r, rPr);
    return model.AppendElement(r, name);
  };
  auto fieldCharacter = [&](const char* type) {
    model.SetAttribute(piece("w:fldChar"), "w:fldCharType", type);
  };
  auto text = [&](const char* name, std::string_view content) {
    pugi::xml_node t = piece(name);
    model.SetAttribute(t, "xml:space", "preserve");
    model.SetText(t, content);
  };
  // A complex field needs this order: begin, instruction, separate, result, end. The result is the
  // stored text shown until the field is updated.
  fieldCharacter("begin");
  text("w:instrText", instruction);
  fieldCharacter("separate");
  text("w:t", result);
  fieldCharacter("end");
  model.Remove(holder);
  // A block of several cells shrinks to its anchor, the cell that received the formula.
  if (wholeCell) s = Cells(tc, tc);
}

}  // namespace vexil::docx::detail
