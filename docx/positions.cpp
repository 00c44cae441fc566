/*
 * Counts the characters of the body in one recursive walk, either recording what it passes in a
 * PositionIndex or just moving a counter on. A full build is a resume at block 0 of an empty
 * index: cut the lists back to the sizes saved with the stale block, then walk on and append. The
 * block, table, paragraph and inline steps share one running position, so the order in which each
 * records and advances decides what is stored. Lookups search the sorted lists by position or the
 * maps by node address.
 */
#include "docx/positions.h"

#include <algorithm>

#include "docx/finished_rows.h"
#include "docx/host_text.h"
#include "docx/row_children.h"
#include "docx/wml.h"

namespace vexil::docx::detail {

namespace {

int32_t RunContentLength(pugi::xml_node run) {
  int32_t length = 0;
  for (pugi::xml_node c : run.children()) length += RunChildLength(c);
  return length;
}

// Walks the body as Word counts it. kRecord: fills the index; else only counts, for a caller
// that wants one position and would throw the index away.
template <bool kRecord>
class Walker {
 public:
  explicit Walker(PositionIndex* index, const FinishedRows* finished = nullptr)
      : index_(index), finished_(finished) {}

  void Blocks(pugi::xml_node container, pugi::xml_node bodyTable) {
    BlocksFrom(container, container.first_child(), bodyTable);
  }

  // bodyTable is the body-level table the walk is inside. A table directly in the body is passed
  // as its own bodyTable; a nested one gets the outer table and one in a body-level content
  // control an empty node, so Table records no rows for either.
  void BlocksFrom(pugi::xml_node container, pugi::xml_node first, pugi::xml_node bodyTable) {
    for (pugi::xml_node child = first; child; child = child.next_sibling()) {
      if (container == body_ && child == stop_) return;
      // Saved before the child is walked, so the sizes cover just what comes earlier; a resume
      // cuts the lists back to them.
      if (kRecord && container == body_ && child.type() == pugi::node_element) {
        index_->blockByNode[child.internal_object()] = index_->blocks.size();
        index_->blocks.push_back(
            {child, position_, index_->paragraphs.size(), index_->rows.size(), index_->markerOrder.size()});
      }
      if (Is(child, "w:p")) Paragraph(child);
      else if (Is(child, "w:tbl"))
        Table(child, bodyTable ? bodyTable : (container == body_ ? child : pugi::xml_node()));
      else if (IsMarker(child)) Marker(child);
      else if (Is(child, "w:sdt")) Blocks(child.child("w:sdtContent"), bodyTable);
      else if (Is(child, "w:customXml")) Blocks(child, bodyTable);
    }
  }

  void Table(pugi::xml_node tbl, pugi::xml_node bodyTable) {
    for (pugi::xml_node child : tbl.children()) {
      if (IsMarker(child)) {
        Marker(child);
        continue;
      }
      // Without finished_ a placeholder falls through to the w:tr test and counts nothing.
      if (finished_ && IsRunPlaceholder(child)) {
        const int32_t length = finished_->Characters(child.attribute(FinishedRows::kRunAttribute).as_uint());
        if (kRecord) index_->finished.emplace_back(position_, position_ + length);
        position_ += length;
        continue;
      }
      if (!Is(child, "w:tr")) continue;
      int32_t start = position_;
      for (pugi::xml_node cell : child.children()) {
        if (Is(cell, "w:tc")) Blocks(cell, bodyTable);
        else if (IsMarker(cell)) Marker(cell);
      }
      // For a row starting at 10 with cells "ab" and "c", the paragraph marks fall at 12 and 14
      // and this mark at 15, so the row is stored with start 10 and end 16.
      ++position_;  // end-of-row mark
      if (kRecord && bodyTable == tbl) {
        index_->rowByNode[child.internal_object()] = index_->rows.size();
        index_->rows.push_back({start, position_, child, tbl});
      }
    }
  }

  void Marker(pugi::xml_node marker) {
    if (!kRecord) return;
    index_->markers[marker.internal_object()] = position_;
    index_->markerOrder.push_back(marker.internal_object());
  }

  void Paragraph(pugi::xml_node p) {
    int32_t start = position_;
    Inline(p);
    if (kRecord) {
      index_->paragraphByNode[p.internal_object()] = index_->paragraphs.size();
      index_->paragraphs.push_back({start, position_, p});
    }
    ++position_;  // paragraph mark
  }

  // Unknown wrappers are entered, so content outside the story must be turned away first, or
  // deleted runs would count.
  void Inline(pugi::xml_node container) {
    for (pugi::xml_node child : container.children()) {
      if (child.type() != pugi::node_element) continue;
      if (IsMarker(child)) Marker(child);
      else if (Is(child, "w:r")) position_ += RunContentLength(child);
      else if (OutsideTheStory(child)) continue;
      else if (Is(child, "w:sdt")) Inline(child.child("w:sdtContent"));
      else Inline(child);  // hyperlink, ins, smartTag, fldSimple, customXml
    }
  }

  // Starts from zero, so the result is a length and not a position. Markers between cells are
  // passed over because they have no width.
  int32_t Row(pugi::xml_node tr) {
    position_ = 0;
    for (pugi::xml_node cell : tr.children())
      if (Is(cell, "w:tc")) Blocks(cell, {});
    return position_ + 1;  // end-of-row mark
  }

  // The walk from first (a child of body) up to stop (another, after it; empty: to the end).
  int32_t Run(pugi::xml_node body, pugi::xml_node first, int32_t start, pugi::xml_node stop = {}) {
    // An empty stop_ equals no child the loop visits, so the walk then runs to the end of the
    // body.
    body_ = body;
    stop_ = stop;
    position_ = start;
    BlocksFrom(body, first, {});
    return position_;
  }

 private:
  PositionIndex* index_;
  const FinishedRows* finished_;
  pugi::xml_node body_;
  pugi::xml_node stop_;
  int32_t position_ = 0;
};

}  // namespace

int32_t RunChildLength(pugi::xml_node c) {
  if (c.type() != pugi::node_element) return 0;
  std::string_view name = c.name();
  if (name == "w:t" || name == "w:instrText") return Utf16Length(c.text().get());
  if (name == "w:rPr" || name == "w:lastRenderedPageBreak" || name == "w:delText" || name == "w:delInstrText")
    return 0;
  return 1;
}

bool OutsideTheStory(pugi::xml_node node) {
  return Is(node, "w:pPr") || Is(node, "w:del") || Is(node, "w:moveFrom");
}

// Must keep to the same rules as Walker::Inline, or lengths measured here would not add up to the
// indexed positions.
int32_t InlineLength(pugi::xml_node node) {
  if (node.type() != pugi::node_element) return 0;
  if (Is(node, "w:r")) return RunContentLength(node);
  if (IsMarker(node) || OutsideTheStory(node)) return 0;
  if (Is(node, "w:sdt")) return InlineLength(node.child("w:sdtContent"));
  int32_t length = 0;
  for (pugi::xml_node c : node.children()) length += InlineLength(c);
  return length;
}

PositionIndex BuildPositionIndex(pugi::xml_node body, const FinishedRows* finished) {
  PositionIndex index;
  ResumePositionIndex(index, body, 0, 0, finished);
  return index;
}

int32_t RowLength(pugi::xml_node tr) {
  Walker<false> walker(nullptr);
  return walker.Row(tr);
}

void ResumePositionIndex(PositionIndex& index, pugi::xml_node body, size_t firstStale, int32_t firstStart,
                         const FinishedRows* finished) {
  firstStale = std::min(firstStale, index.blocks.size());
  // The stale block itself may be gone from the tree: resume after the last block that holds.
  pugi::xml_node first =
      firstStale == 0 ? body.first_child() : index.blocks[firstStale - 1].node.next_sibling();
  int32_t start = firstStart;
  size_t paragraphs = 0, rows = 0, markers = 0;
  if (firstStale < index.blocks.size()) {
    const PositionIndex::Block& stale = index.blocks[firstStale];
    start = stale.start;
    paragraphs = stale.paragraphs;
    rows = stale.rows;
    markers = stale.markers;
  } else if (firstStale > 0) {
    // The recorded blocks all hold: keep their entries and count on from the old end, for blocks
    // added after them.
    start = index.storyEnd;
    paragraphs = index.paragraphs.size();
    rows = index.rows.size();
    markers = index.markerOrder.size();
  }
  // The keys come from the lists, so they are erased before the lists are cut. internal_object
  // gives the address without following it, which works for a node that has left the tree; a key
  // left behind could match a new node at the same address.
  for (size_t k = paragraphs; k < index.paragraphs.size(); ++k)
    index.paragraphByNode.erase(index.paragraphs[k].p.internal_object());
  for (size_t k = rows; k < index.rows.size(); ++k) index.rowByNode.erase(index.rows[k].tr.internal_object());
  for (size_t k = markers; k < index.markerOrder.size(); ++k) index.markers.erase(index.markerOrder[k]);
  for (size_t k = firstStale; k < index.blocks.size(); ++k)
    index.blockByNode.erase(index.blocks[k].node.internal_object());
  // Blocks save no size for finished, so the loop below drops its ranges by position; they are in
  // order, and it can stop at the first that begins before start.
  index.paragraphs.resize(paragraphs);
  index.rows.resize(rows);
  index.markerOrder.resize(markers);
  index.blocks.resize(firstStale);
  while (!index.finished.empty() && index.finished.back().first >= start) index.finished.pop_back();
  Walker<true> walker(&index, finished);
  index.storyEnd = walker.Run(body, first, start);
}

int32_t PositionOfBlock(pugi::xml_node body, pugi::xml_node block, int32_t start,
                        const FinishedRows* finished) {
  // The stop is tested among the body's own children, so a block nested deeper is not met and the
  // end of the story comes back.
  Walker<false> walker(nullptr, finished);
  return walker.Run(body, body.first_child(), start, block);
}

int32_t PositionIndex::MarkerPosition(pugi::xml_node marker) const {
  auto it = markers.find(marker.internal_object());
  return it == markers.end() ? -1 : it->second;
}

const PositionIndex::Paragraph* PositionIndex::ParagraphAt(int32_t position) const {
  // Paragraphs are in document order, and so are their starts.
  auto it = std::upper_bound(paragraphs.begin(), paragraphs.end(), position,
                             [](int32_t pos, const Paragraph& p) { return pos < p.start; });
  // Stepping back gives the last paragraph starting at or before position. If its mark lies
  // earlier, no paragraph holds position: after a last cell whose mark is at 14, the end-of-row
  // mark at 15 gives nullptr.
  while (it != paragraphs.begin()) {
    --it;
    if (position >= it->start && position <= it->mark) return &*it;
    if (it->mark < position) break;
  }
  return nullptr;
}

const PositionIndex::Row* PositionIndex::RowAt(int32_t position) const {
  auto it = std::upper_bound(rows.begin(), rows.end(), position,
                             [](int32_t pos, const Row& r) { return pos < r.start; });
  if (it == rows.begin()) return nullptr;
  --it;
  return position < it->end ? &*it : nullptr;
}

// The result points into paragraphs, so it must not be kept across a resume, which cuts the vector
// and may reallocate it.
const PositionIndex::Paragraph* PositionIndex::Of(pugi::xml_node p) const {
  auto it = paragraphByNode.find(p.internal_object());
  return it == paragraphByNode.end() ? nullptr : &paragraphs[it->second];
}

// The ranges are half-open but from and to are both included: with [10, 20), 5 to 10 reaches it
// and 20 to 25 does not.
bool PositionIndex::ReachesFinished(int32_t from, int32_t to) const {
  for (const auto& [first, after] : finished)
    if (from < after && to >= first) return true;
  return false;
}

const PositionIndex::Row* PositionIndex::RowOf(pugi::xml_node tr) const {
  auto it = rowByNode.find(tr.internal_object());
  return it == rowByNode.end() ? nullptr : &rows[it->second];
}

}  // namespace vexil::docx::detail
