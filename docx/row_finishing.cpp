// Finishing a table's rows in place, and bringing them back (document_model.h says when).
//
// A run of finished rows is printed text (finished_rows.h) behind one placeholder element among
// the table's rows; the save prints that text where the placeholder stands, so the saved bytes
// are those of the rows never finished. Rows finish only at the end of an operation, when no
// caller holds a node but through a hold, and never the rows a hold, the selection or the
// table's last use reaches, nor the rows near them: a report writing a table top to bottom
// keeps a few dozen rows around its cursor in the tree and the rest as text.
#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "docx/document_model.h"
#include "docx/positions.h"
#include "docx/row_children.h"
#include "docx/string_writer.h"
#include "docx/wml.h"

namespace vexil::docx::detail {

namespace {

std::atomic<uint64_t> rowsFinished{0};
std::atomic<uint64_t> rowsRevived{0};
std::atomic<int> modeSet{static_cast<int>(DocumentModel::RowFinishing::kDefault)};

// The default policy: try once this many rows were added or brought back since the last try,
// keep this many rows on each side of a row in use, finish no stretch shorter than this, and
// bring back this many rows when one is reached (a few before it, the rest after: a cursor
// moving down finds its next rows live).
constexpr size_t kTryEvery = 512;
constexpr int32_t kMargin = 16;
constexpr int32_t kShortestStretch = 64;
constexpr int32_t kReviveBefore = 8;
constexpr int32_t kReviveAfter = 64;

// Text parsed into a document of its own, to be copied: text parsed into a document's tree
// stays in its buffers until the document closes.
void ParseApart(pugi::xml_document& scratch, std::string_view xml) {
  pugi::xml_parse_result parsed =
      scratch.load_buffer(xml.data(), xml.size(), DocumentModel::kParseOptions | pugi::parse_fragment);
  assert(parsed);
  (void)parsed;
}

// The row of tbl that holds node (node itself when it is one); empty when node is outside tbl.
pugi::xml_node RowWithin(pugi::xml_node tbl, pugi::xml_node node) {
  for (; node; node = node.parent())
    if (node.parent() == tbl) return Is(node, "w:tr") ? node : pugi::xml_node();
  return {};
}

}  // namespace

void DocumentModel::SetRowFinishing(RowFinishing mode) { modeSet = static_cast<int>(mode); }

DocumentModel::RowFinishing DocumentModel::FinishingMode() {
  if (const auto set = static_cast<RowFinishing>(modeSet.load()); set != RowFinishing::kDefault) return set;
  static const RowFinishing fromEnvironment = [] {
    const char* text = std::getenv("VEXIL_FINISH_ROWS");
    if (text && std::strcmp(text, "every") == 0) return RowFinishing::kEvery;
    if (text && std::strcmp(text, "off") == 0) return RowFinishing::kOff;
    return RowFinishing::kDefault;
  }();
  return fromEnvironment;
}

uint64_t DocumentModel::RowsFinished() { return rowsFinished; }

uint64_t DocumentModel::RowsRevived() { return rowsRevived; }

uint32_t DocumentModel::RunOf(pugi::xml_node placeholder) const {
  return placeholder.attribute(FinishedRows::kRunAttribute).as_uint();
}

int32_t DocumentModel::RowsIn(pugi::xml_node child) const {
  if (Is(child, "w:tr")) return 1;
  return IsRunPlaceholder(child) ? finished_.Rows(RunOf(child)) : 0;
}

pugi::xml_node DocumentModel::InsertPlaceholder(pugi::xml_node tbl, pugi::xml_node before, uint32_t run) {
  pugi::xml_node placeholder = before ? tbl.insert_child_before(FinishedRows::kPlaceholder, before)
                                      : tbl.append_child(FinishedRows::kPlaceholder);
  placeholder.append_attribute(FinishedRows::kRunAttribute).set_value(run);
  return placeholder;
}

void DocumentModel::RemovePlaceholder(pugi::xml_node placeholder) {
  const uint32_t run = RunOf(placeholder);
  finished_.Drop(run);
  runMarkers_.erase(run);
  placeholder.parent().remove_child(placeholder);
}

BookmarkMarkers* DocumentModel::BookmarkOfMarker(pugi::xml_node marker) {
  auto key = bookmarkIdToKey_.find(marker.attribute("w:id").value());
  if (key == bookmarkIdToKey_.end()) return nullptr;
  auto bookmark = bookmarks_.find(key->second);
  return bookmark == bookmarks_.end() ? nullptr : &bookmark->second;
}

bool DocumentModel::TableHasRuns(pugi::xml_node tbl) const {
  if (finished_.Empty()) return false;
  for (pugi::xml_node child = tbl.first_child(); child; child = child.next_sibling())
    if (IsRunPlaceholder(child)) return true;
  return false;
}

bool DocumentModel::TableRunsHoldMarkers(pugi::xml_node tbl) const {
  if (finished_.Empty()) return false;
  for (pugi::xml_node child = tbl.first_child(); child; child = child.next_sibling())
    if (IsRunPlaceholder(child))
      if (auto it = runMarkers_.find(RunOf(child)); it != runMarkers_.end() && it->second) return true;
  return false;
}

void DocumentModel::DropRuns(pugi::xml_node tbl) {
  if (finished_.Empty()) return;
  for (pugi::xml_node child = tbl.first_child(); child; child = child.next_sibling())
    if (IsRunPlaceholder(child)) {
      finished_.Drop(RunOf(child));
      runMarkers_.erase(RunOf(child));
    }
}

pugi::xml_node DocumentModel::NextRow(pugi::xml_node tr) {
  pugi::xml_node next = NextRowChild(tr);
  if (!IsRunPlaceholder(next)) return next;
  const int32_t chunk = FinishingMode() == RowFinishing::kEvery ? 1 : kReviveAfter;
  return ReviveFrom(next, 0, std::min(chunk, RowsIn(next)));
}

pugi::xml_node DocumentModel::PreviousRow(pugi::xml_node tr) {
  pugi::xml_node previous = PreviousRowChild(tr);
  if (!IsRunPlaceholder(previous)) return previous;
  const int32_t rows = RowsIn(previous);
  const int32_t count = std::min(rows, FinishingMode() == RowFinishing::kEvery ? 1 : kReviveAfter);
  (void)ReviveFrom(previous, rows - count, count);
  return tr.previous_sibling("w:tr");
}

pugi::xml_node DocumentModel::ReviveFrom(pugi::xml_node placeholder, int32_t offset, int32_t count) {
  uint32_t run = RunOf(placeholder);
  const int32_t rows = finished_.Rows(run);
  assert(offset >= 0 && count > 0 && offset + count <= rows);
  pugi::xml_node tbl = placeholder.parent();
  const bool markers = runMarkers_[run];
  // Rows from the middle: the shorter side goes to a run of its own, so that the rows come
  // from an end of one of them (a walk through a long run costs what it brings back).
  if (offset > 0 && offset + count < rows) {
    if (offset <= rows - offset - count) {
      const uint32_t front = finished_.SplitFront(run, offset);
      runMarkers_[front] = markers;
      (void)InsertPlaceholder(tbl, placeholder, front);
      offset = 0;
    } else {
      const uint32_t tail = finished_.Split(run, offset + count);
      runMarkers_[tail] = markers;
      (void)InsertPlaceholder(tbl, placeholder.next_sibling(), tail);
    }
  }
  std::vector<pugi::xml_node> revived =
      offset == 0 ? InsertRevived(tbl, placeholder, finished_.TakeFront(run, count), markers)
                  : InsertRevived(tbl, placeholder.next_sibling(), finished_.TakeBack(run, count), markers);
  if (finished_.Rows(run) == 0) {
    RemovePlaceholder(placeholder);
    lastTouched_ = pugi::xml_node();
  }
  assert(!revived.empty());
  return revived.front();
}

pugi::xml_node DocumentModel::ReviveAround(pugi::xml_node placeholder, int32_t offset) {
  const bool every = FinishingMode() == RowFinishing::kEvery;
  const int32_t rows = RowsIn(placeholder);
  const int32_t from = std::max(0, offset - (every ? 0 : kReviveBefore));
  const int32_t count = std::min(rows - from, every ? 1 : kReviveBefore + kReviveAfter);
  pugi::xml_node row = ReviveFrom(placeholder, from, count);
  for (int32_t at = from; at < offset; ++at) row = row.next_sibling("w:tr");
  return row;
}

std::vector<pugi::xml_node> DocumentModel::InsertRevived(pugi::xml_node tbl, pugi::xml_node before,
                                                         const std::string& xml, bool markers) {
  pugi::xml_document scratch;
  ParseApart(scratch, xml);
  std::vector<pugi::xml_node> rows;
  for (pugi::xml_node row = scratch.first_child(); row; row = row.next_sibling())
    rows.push_back(before ? tbl.insert_copy_before(row, before) : tbl.append_copy(row));
  if (markers)
    for (pugi::xml_node row : rows)
      ForEachElement(row, [&](pugi::xml_node n) {
        if (!IsMarker(n)) return;
        if (BookmarkMarkers* bookmark = BookmarkOfMarker(n))
          (Is(n, "w:bookmarkStart") ? bookmark->start : bookmark->end) = n;
      });
  Touch(tbl);
  rowsRevived += rows.size();
  rowsSinceFinish_ += rows.size();
  return rows;
}

std::vector<pugi::xml_node> DocumentModel::AppendRowsParsedApart(pugi::xml_node tbl, std::string_view xml,
                                                                 Bookmarks bookmarks) {
  pugi::xml_document scratch;
  ParseApart(scratch, xml);
  std::vector<pugi::xml_node> nodes;
  int32_t rows = 0;
  for (pugi::xml_node child = scratch.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    nodes.push_back(tbl.append_copy(child));
    rows += Is(child, "w:tr") ? 1 : 0;
  }
  Touch(tbl);
  if (bookmarks == Bookmarks::kRegister) RegisterBookmarks(nodes);
  TableLocator& loc = Locator(tbl);
  if (loc.count >= 0) loc.count += rows;
  grownTable_ = tbl;
  rowsSinceFinish_ += static_cast<size_t>(rows);
  return nodes;
}

void DocumentModel::ReviveRows(pugi::xml_node tbl) {
  if (finished_.Empty()) return;
  for (pugi::xml_node child = tbl.first_child(); child;) {
    pugi::xml_node next = child.next_sibling();
    if (IsRunPlaceholder(child)) (void)ReviveFrom(child, 0, RowsIn(child));
    child = next;
  }
}

void DocumentModel::ReviveAllRows() {
  if (finished_.Empty()) return;
  for (pugi::xml_node child : body_.children("w:tbl")) ReviveRows(child);
  assert(finished_.Empty());
}

void DocumentModel::PrintRows(pugi::xml_node first, pugi::xml_node last, pugi::xml_writer& out) const {
  for (pugi::xml_node node = first; node; node = NextRowChild(node)) {
    if (IsRunPlaceholder(node))
      finished_.Print(RunOf(node), [&](const std::string& text) { out.write(text.data(), text.size()); });
    else node.print(out, "", pugi::format_raw);
    if (node == last) break;
  }
}

void DocumentModel::PrintBlock(pugi::xml_node block, pugi::xml_writer& out) const {
  if (!Is(block, "w:tbl") || !TableHasRuns(block)) return block.print(out, "", pugi::format_raw);
  // The table's own tags, as pugixml prints them around a stand-in child.
  pugi::xml_document frame;
  pugi::xml_node copy = frame.append_child(block.name());
  for (pugi::xml_attribute a : block.attributes()) copy.append_copy(a);
  copy.append_child("vexil-cut");
  std::string tags;
  StringWriter tagsOut(tags);
  copy.print(tagsOut, "", pugi::format_raw);
  const size_t cut = tags.find("<vexil-cut/>");
  assert(cut != std::string::npos);
  out.write(tags.data(), cut);
  for (pugi::xml_node child : block.children()) {
    if (IsRunPlaceholder(child))
      finished_.Print(RunOf(child), [&](const std::string& text) { out.write(text.data(), text.size()); });
    else child.print(out, "", pugi::format_raw);
  }
  const size_t rest = cut + std::strlen("<vexil-cut/>");
  out.write(tags.data() + rest, tags.size() - rest);
}

void DocumentModel::MaybeFinishRows() {
  const RowFinishing mode = FinishingMode();
  if (mode == RowFinishing::kOff || !grownTable_) return;
  if (mode != RowFinishing::kEvery && rowsSinceFinish_ < kTryEvery) return;
  rowsSinceFinish_ = 0;
  // The table last grown, if it is still a table of the body (its node may have gone since: it
  // is only compared, never followed, until found among the body's children).
  pugi::xml_node tbl;
  for (pugi::xml_node child : body_.children("w:tbl"))
    if (child == grownTable_) tbl = child;
  grownTable_ = pugi::xml_node();
  if (tbl) FinishRows(tbl);
}

void DocumentModel::FinishRows(pugi::xml_node tbl) {
  const bool every = FinishingMode() == RowFinishing::kEvery;
  const int32_t margin = every ? 0 : kMargin;
  const int32_t shortest = every ? 1 : kShortestStretch;
  // The table's children that stand for rows or stop a stretch (markers, anything else).
  std::vector<pugi::xml_node> children;
  std::unordered_map<const void*, size_t> ordinal;
  for (pugi::xml_node child = tbl.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element || Is(child, "w:tblPr") || Is(child, "w:tblGrid")) continue;
    if (Is(child, "w:tr")) ordinal.emplace(child.internal_object(), children.size());
    children.push_back(child);
  }
  if (children.empty()) return;
  std::vector<char> keep(children.size(), 0);
  for (size_t i = 0; i < children.size(); ++i)
    if (!IsRowChild(children[i])) keep[i] = 1;
  auto keepRow = [&](pugi::xml_node node) {
    pugi::xml_node tr = RowWithin(tbl, node);
    if (auto it = ordinal.find(tr.internal_object()); tr && it != ordinal.end()) keep[it->second] = 1;
  };
  // The first and last rows, the selection's rows (and all between), held nodes, the last row used.
  for (size_t i = 0; i < children.size(); ++i)
    if (Is(children[i], "w:tr")) {
      keep[i] = 1;
      break;
    }
  for (size_t i = children.size(); i-- > 0;)
    if (Is(children[i], "w:tr")) {
      keep[i] = 1;
      break;
    }
  auto keepSpan = [&](pugi::xml_node a, pugi::xml_node b) {
    auto ia = ordinal.find(RowWithin(tbl, a).internal_object()),
         ib = ordinal.find(RowWithin(tbl, b).internal_object());
    if (!RowWithin(tbl, a) || !RowWithin(tbl, b) || ia == ordinal.end() || ib == ordinal.end()) {
      keepRow(a);
      keepRow(b);
      return;
    }
    for (size_t i = std::min(ia->second, ib->second); i <= std::max(ia->second, ib->second); ++i) keep[i] = 1;
  };
  std::visit(Overloaded{[&](const InsertionPoint& s) { keepRow(s.at.paragraph); },
                        [&](const InlineSpan& s) { keepSpan(s.start.paragraph, s.end.paragraph); },
                        [&](const CellBlock& s) { keepSpan(s.anchor, s.active); },
                        [&](const RowSpan& s) { keepSpan(s.first, s.last); }, [](const WholeStory&) {}},
             selection_);
  held_.ForEachNode([&](pugi::xml_node node) { keepRow(node); });
  if (auto it = locators_.find(tbl.internal_object()); it != locators_.end() && it->second.index > 0)
    keepRow(it->second.row);
  if (margin > 0) {
    std::vector<char> wide = keep;
    const auto reach = static_cast<size_t>(margin);
    for (size_t i = 0; i < children.size(); ++i) {
      if (!keep[i] || !IsRowChild(children[i])) continue;
      const size_t from = i >= reach ? i - reach : 0;
      const size_t to = std::min(children.size() - 1, i + reach);
      for (size_t j = from; j <= to; ++j) wide[j] = 1;
    }
    keep = std::move(wide);
  }

  std::string printed;
  StringWriter printedOut(printed);
  TableLocator* loc = nullptr;
  if (auto it = locators_.find(tbl.internal_object()); it != locators_.end()) loc = &it->second;
  uint64_t finished = 0;
  for (size_t begin = 0; begin < children.size();) {
    if (keep[begin]) {
      ++begin;
      continue;
    }
    size_t end = begin;
    while (end < children.size() && !keep[end]) ++end;
    int32_t rows = 0;
    for (size_t i = begin; i < end; ++i) rows += Is(children[i], "w:tr") ? 1 : 0;
    if (rows < shortest) {
      begin = end;
      continue;
    }
    // The run of the stretch's longest placeholder takes the rest, rows before it in front.
    size_t base = end;
    for (size_t i = begin; i < end; ++i)
      if (IsRunPlaceholder(children[i]) && (base == end || RowsIn(children[i]) > RowsIn(children[base])))
        base = i;
    uint32_t run;
    pugi::xml_node placeholder;
    size_t forwardFrom = base + 1;
    if (base == end) {
      run = finished_.NewRun();
      placeholder = InsertPlaceholder(tbl, children[begin], run);
      base = forwardFrom = begin;
    } else {
      placeholder = children[base];
      run = RunOf(placeholder);
    }
    bool markers = runMarkers_[run];
    bool stopped = false;
    // Returns false when the row must stay: a marker in it whose bookmark reaches out of it.
    auto take = [&](pugi::xml_node tr, bool front) {
      printed.clear();
      tr.print(printedOut, "", pugi::format_raw);
      if (printed.find("<w:bookmark") != std::string::npos) {
        bool alone = true;
        std::vector<std::pair<BookmarkMarkers*, bool>> mine;
        ForEachElement(tr, [&](pugi::xml_node n) {
          if (!IsMarker(n)) return;
          BookmarkMarkers* bookmark = BookmarkOfMarker(n);
          if (!bookmark) return;
          BookmarkMarkers& m = *bookmark;
          if (m.start != n && m.end != n) return;
          if (!IsAncestorOrSelf(tr, m.start) || !IsAncestorOrSelf(tr, m.end)) alone = false;
          mine.emplace_back(&m, true);
        });
        if (!alone) return false;
        for (auto& [m, unused] : mine) m->start = m->end = pugi::xml_node();
        markers = markers || !mine.empty();
      }
      const int32_t characters = RowLength(tr);
      front ? finished_.Prepend(run, printed, characters) : finished_.Append(run, printed, characters);
      if (loc && loc->row == tr) loc->index = 0;
      tbl.remove_child(tr);
      ++finished;
      return true;
    };
    // Another placeholder's run joins this one, behind it or in front.
    auto absorb = [&](pugi::xml_node other, bool front) {
      front ? finished_.JoinFront(run, RunOf(other)) : finished_.Join(run, RunOf(other));
      markers = markers || runMarkers_[RunOf(other)];
      runMarkers_.erase(RunOf(other));
      tbl.remove_child(other);
    };
    for (size_t i = forwardFrom; i < end && !stopped; ++i) {
      pugi::xml_node child = children[i];
      if (IsRunPlaceholder(child)) {
        absorb(child, false);
      } else if (!take(child, false)) {
        stopped = true;  // what follows stays live: the run must not pass over this row
      }
    }
    for (size_t i = base; i-- > begin;) {
      pugi::xml_node child = children[i];
      if (IsRunPlaceholder(child)) {
        absorb(child, true);
      } else if (!take(child, true)) {
        break;  // this row and those before it stay; the run begins after it
      }
    }
    runMarkers_[run] = markers;
    if (finished_.Rows(run) == 0) RemovePlaceholder(placeholder);
    begin = end;
  }
  if (finished > 0) {
    Touch(tbl);
    lastTouched_ = pugi::xml_node();
    rowsFinished += finished;
  }
}

}  // namespace vexil::docx::detail
