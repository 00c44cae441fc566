#include "docx/table_ops.h"

#include <initializer_list>
#include <string>

#include "docx/content_ops.h"
#include "docx/wml.h"
#include "docx/word_errors.h"

namespace vexil::docx::detail {

namespace {

void RemoveVMerge(DocumentModel& model, pugi::xml_node tc) {
  if (pugi::xml_node tcPr = tc.child("w:tcPr")) model.RemoveChild(tcPr, "w:vMerge");
}

// A new property element of tcPr, placed after the last of `predecessors` present (CT_TcPr's order).
pugi::xml_node InsertCellProperty(DocumentModel& model, pugi::xml_node tcPr, const char* name,
                                  std::initializer_list<const char*> predecessors) {
  pugi::xml_node after;
  for (const char* predecessor : predecessors)
    if (pugi::xml_node n = tcPr.child(predecessor)) after = n;
  return model.InsertElementBefore(tcPr, after ? after.next_sibling() : tcPr.first_child(), name);
}

void SetVMerge(DocumentModel& model, pugi::xml_node tc, VMerge merge) {
  RemoveVMerge(model, tc);
  if (merge == VMerge::kNone) return;
  pugi::xml_node tcPr = model.ChildOrNew(tc, "w:tcPr", DocumentModel::Place::kFirst);
  pugi::xml_node v =
      InsertCellProperty(model, tcPr, "w:vMerge", {"w:cnfStyle", "w:tcW", "w:gridSpan", "w:hMerge"});
  if (merge == VMerge::kRestart) model.SetAttribute(v, "w:val", "restart");
}

void SetGridSpan(DocumentModel& model, pugi::xml_node tc, int32_t span) {
  pugi::xml_node tcPr = model.ChildOrNew(tc, "w:tcPr", DocumentModel::Place::kFirst);
  model.RemoveChild(tcPr, "w:gridSpan");
  if (span <= 1) return;
  pugi::xml_node g = InsertCellProperty(model, tcPr, "w:gridSpan", {"w:cnfStyle", "w:tcW"});
  model.SetAttribute(g, "w:val", std::to_string(span));
}

// Moves the paragraphs (and nested tables) of `from` to the end of `to`, leaving `from` with one
// empty paragraph carrying its first paragraph's properties.
void MoveContent(DocumentModel& model, pugi::xml_node from, pugi::xml_node to) {
  std::vector<pugi::xml_node> blocks;
  for (pugi::xml_node c : from.children())
    if (c.type() == pugi::node_element && !Is(c, "w:tcPr")) blocks.push_back(c);
  pugi::xml_node keep = model.InsertElementBefore(from, {}, "w:p");
  if (pugi::xml_node pPr = from.child("w:p").child("w:pPr"))
    model.RemoveChild(model.AppendCopy(keep, pPr), "w:sectPr");
  for (pugi::xml_node b : blocks) model.InsertMoveBefore(to, {}, b);
}

// Adds tc's content to the holder when tc has text; an empty holder gives its empty paragraph up.
void GatherInto(DocumentModel& model, pugi::xml_node holder, pugi::xml_node tc, bool& holderHasText) {
  if (!CellHasText(tc)) return;
  std::vector<pugi::xml_node> old;
  if (!holderHasText)
    for (pugi::xml_node c : holder.children())
      if (c.type() == pugi::node_element && !Is(c, "w:tcPr")) old.push_back(c);
  MoveContent(model, tc, holder);
  for (pugi::xml_node o : old) model.Remove(o);
  holderHasText = true;
}

}  // namespace

std::vector<pugi::xml_node> CellsOf(pugi::xml_node tr) {
  std::vector<pugi::xml_node> cells;
  for (pugi::xml_node tc = tr.child("w:tc"); tc; tc = tc.next_sibling("w:tc")) cells.push_back(tc);
  return cells;
}

pugi::xml_node CellAt(DocumentModel& model, pugi::xml_node tbl, int32_t row, int32_t column) {
  pugi::xml_node tr = model.RowAt(tbl, row);
  if (!tr || column < 1) RaiseWord(kMemberDoesNotExist);
  pugi::xml_node tc = tr.child("w:tc");
  for (int32_t c = 1; tc && c < column; ++c) tc = tc.next_sibling("w:tc");
  if (!tc || VMergeOf(tc) == VMerge::kContinue) RaiseWord(kMemberDoesNotExist);
  return tc;
}

int32_t GridColumnOf(pugi::xml_node tc) {
  int32_t grid = GridBefore(tc.parent());
  for (pugi::xml_node c = tc.previous_sibling("w:tc"); c; c = c.previous_sibling("w:tc")) grid += GridSpan(c);
  return grid;
}

pugi::xml_node CellCoveringGrid(pugi::xml_node tr, int32_t gridColumn) {
  int32_t grid = GridBefore(tr);
  for (pugi::xml_node tc = tr.child("w:tc"); tc; tc = tc.next_sibling("w:tc")) {
    int32_t span = GridSpan(tc);
    if (gridColumn >= grid && gridColumn < grid + span) return tc;
    grid += span;
  }
  return {};
}

pugi::xml_node VisibleCell(DocumentModel& model, pugi::xml_node tc) {
  int32_t grid = GridColumnOf(tc);
  while (tc && VMergeOf(tc) == VMerge::kContinue) {
    pugi::xml_node above = model.PreviousRow(tc.parent());
    if (!above) break;
    pugi::xml_node cell = CellCoveringGrid(above, grid);
    if (!cell) break;
    tc = cell;
  }
  return tc;
}

namespace {

// No bookmark marker and no run anywhere in the subtree (an empty handle has none).
bool HoldsNoMarkerOrRun(pugi::xml_node subtree) {
  bool found = false;
  ForEachElement(subtree, [&](pugi::xml_node n) { found = found || IsMarker(n) || Is(n, "w:r"); });
  return !found;
}

// A cell that is already what the empty row's cell is built from it: a plain w:tc of (w:tcPr and)
// one plain w:p holding (w:pPr and) nothing else, no run or marker in those properties. Its copy
// is the cell built element by element, before the vertical merge and section fixes: the mark
// takes no run's formatting, the paragraph's properties being the only place one could be found.
bool IsBareCell(pugi::xml_node tc) {
  if (tc.first_attribute()) return false;
  pugi::xml_node child = tc.first_child();
  pugi::xml_node tcPr;
  if (Is(child, "w:tcPr")) {
    tcPr = child;
    child = child.next_sibling();
  }
  if (!Is(child, "w:p") || child.next_sibling() || child.first_attribute()) return false;
  pugi::xml_node pPr = child.first_child();
  if (pPr && (!Is(pPr, "w:pPr") || pPr.next_sibling())) return false;
  return HoldsNoMarkerOrRun(tcPr) && HoldsNoMarkerOrRun(pPr);
}

}  // namespace

pugi::xml_node InsertEmptyRowAbove(DocumentModel& model, pugi::xml_node tr) {
  pugi::xml_node tbl = tr.parent();
  pugi::xml_node row = model.InsertRowCopiesBefore(tbl, tr, {pugi::xml_node()}).front();
  for (pugi::xml_attribute a : tr.attributes()) model.SetAttribute(row, a.name(), a.value());
  for (pugi::xml_node child : tr.children()) {
    if (Is(child, "w:tblPrEx") || Is(child, "w:trPr")) {
      model.AppendCopy(row, child);
      continue;
    }
    if (!Is(child, "w:tc")) continue;
    if (IsBareCell(child)) {
      // One copy instead of two new elements and two copies of properties.
      pugi::xml_node copy = model.AppendCopy(row, child);
      if (VMergeOf(copy) == VMerge::kRestart) RemoveVMerge(model, copy);
      if (pugi::xml_node pPr = copy.child("w:p").child("w:pPr")) model.RemoveChild(pPr, "w:sectPr");
      continue;
    }
    pugi::xml_node tc = model.AppendElement(row, "w:tc");
    if (pugi::xml_node tcPr = child.child("w:tcPr")) {
      model.AppendCopy(tc, tcPr);
      if (VMergeOf(child) == VMerge::kRestart) RemoveVMerge(model, tc);
    }
    pugi::xml_node p = model.AppendElement(tc, "w:p");
    pugi::xml_node sourceP = child.child("w:p");
    if (pugi::xml_node pPr = sourceP.child("w:pPr")) model.RemoveChild(model.AppendCopy(p, pPr), "w:sectPr");
    // The new cell's mark takes the look of the text it sits beside.
    if (pugi::xml_node rPr = FirstRunProperties(child); rPr && !p.child("w:pPr").child("w:rPr"))
      model.AppendCopy(model.ChildOrNew(p, "w:pPr", DocumentModel::Place::kFirst), rPr);
  }
  return row;
}

void DeleteRow(DocumentModel& model, pugi::xml_node tr) {
  pugi::xml_node next = model.NextRow(tr);
  if (next) {
    for (pugi::xml_node tc : CellsOf(tr)) {
      if (VMergeOf(tc) != VMerge::kRestart) continue;
      pugi::xml_node below = CellCoveringGrid(next, GridColumnOf(tc));
      if (!below || VMergeOf(below) != VMerge::kContinue) continue;
      SetVMerge(model, below, VMerge::kRestart);
      // The merged content moves down with the merge's start.
      std::vector<pugi::xml_node> old;
      for (pugi::xml_node c : below.children())
        if (c.type() == pugi::node_element && !Is(c, "w:tcPr")) old.push_back(c);
      std::vector<pugi::xml_node> blocks;
      for (pugi::xml_node c : tc.children())
        if (c.type() == pugi::node_element && !Is(c, "w:tcPr")) blocks.push_back(c);
      for (pugi::xml_node b : blocks) model.InsertMoveBefore(below, {}, b);
      for (pugi::xml_node o : old) model.Remove(o);
    }
  }
  std::optional<InlinePoint> relocate;
  pugi::xml_node target = next ? FirstParagraphIn(next.child("w:tc")) : pugi::xml_node();
  if (!target)
    for (pugi::xml_node after = tr.parent().next_sibling(); after && !target; after = after.next_sibling())
      if (Is(after, "w:p")) target = after;
  if (target) {
    InlinePoint start = ParagraphStart(target);
    relocate = start;
  }
  model.RemoveRow(tr, relocate);
}

pugi::xml_node MergeCells(DocumentModel& model, pugi::xml_node firstRow, pugi::xml_node lastRow,
                          int32_t gridLeft, int32_t gridRight) {
  std::vector<pugi::xml_node> rows;
  for (pugi::xml_node tr = firstRow; tr; tr = model.NextRow(tr)) {
    rows.push_back(tr);
    if (tr == lastRow) break;
  }
  // Per row, the cells inside the rectangle; widen to whole cells.
  std::vector<std::vector<pugi::xml_node>> cells(rows.size());
  size_t cellCount = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Grid columns counted along the row: asking each cell for its own would walk the row again.
    int32_t left = GridBefore(rows[i]);
    for (pugi::xml_node tc = rows[i].child("w:tc"); tc && left <= gridRight; tc = tc.next_sibling("w:tc")) {
      int32_t right = left + GridSpan(tc) - 1;
      if (right >= gridLeft) cells[i].push_back(tc);
      left = right + 1;
    }
    cellCount += cells[i].size();
  }
  if (cellCount <= 1) RaiseWord(kCommandNotAvailable, "a single cell cannot be merged");

  // Horizontal: one cell per row spanning the rectangle's columns.
  std::vector<pugi::xml_node> merged;
  for (auto& rowCells : cells) {
    if (rowCells.empty()) continue;
    pugi::xml_node first = rowCells.front();
    int32_t span = 0;
    int64_t width = 0;
    bool widthsKnown = true;
    for (pugi::xml_node tc : rowCells) {
      span += GridSpan(tc);
      pugi::xml_node w = tc.child("w:tcPr").child("w:tcW");
      if (w && std::string_view(w.attribute("w:type").value()) == "dxa")
        width += w.attribute("w:w").as_llong();
      else widthsKnown = false;
    }
    bool firstHasText = CellHasText(first);
    for (size_t k = 1; k < rowCells.size(); ++k) GatherInto(model, first, rowCells[k], firstHasText);
    for (size_t k = 1; k < rowCells.size(); ++k) model.Remove(rowCells[k]);
    SetGridSpan(model, first, span);
    if (widthsKnown && rowCells.size() > 1)
      model.SetAttribute(first.child("w:tcPr").child("w:tcW"), "w:w", std::to_string(width));
    merged.push_back(first);
  }
  if (merged.size() == 1) return merged.front();

  // Vertical: the top cell restarts the merge (or continues one from above) and gathers the text.
  pugi::xml_node top = merged.front();
  pugi::xml_node holder = VMergeOf(top) == VMerge::kContinue ? VisibleCell(model, top) : top;
  if (holder == top) SetVMerge(model, top, VMerge::kRestart);
  bool holderHasText = CellHasText(holder);
  for (size_t i = 1; i < merged.size(); ++i) {
    GatherInto(model, holder, merged[i], holderHasText);
    SetVMerge(model, merged[i], VMerge::kContinue);
  }
  return top;
}

}  // namespace vexil::docx::detail
