// Character positions of the main story, counted as Word counts them: each character of text
// (UTF-16 units), tab and break 1, each paragraph mark 1, each end-of-cell mark (the last
// paragraph mark of a cell) 1, each end-of-row mark 1, field characters 1 each and the field code
// text as characters. Built by one walk over the body; after a change the walk resumes at the
// first body-level block the change made stale, and what lies before it is kept.
//
// An index holds nodes of the tree it was built over: any change to that tree makes it stale
// from the changed block on, and parsing the tree anew makes all of it stale. DocumentModel keeps
// the one index of a document and says when it is stale; nothing here checks.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vexil::docx::detail {

class FinishedRows;

struct PositionIndex {
  struct Paragraph {
    int32_t start;  // first character
    int32_t mark;   // position of the paragraph mark
    pugi::xml_node p;
  };
  struct Row {
    int32_t start;
    int32_t end;  // just after the end-of-row mark
    pugi::xml_node tr;
    pugi::xml_node tbl;  // the body-level table that holds the row
  };
  std::vector<Paragraph> paragraphs;                        // document order, nested cells included
  std::vector<Row> rows;                                    // rows of body-level tables only
  std::unordered_map<const void*, int32_t> markers;         // bookmarkStart/End node -> position
  std::unordered_map<const void*, size_t> paragraphByNode;  // w:p -> index in paragraphs
  std::unordered_map<const void*, size_t> rowByNode;        // w:tr -> index in rows
  int32_t storyEnd = 0;                                     // after the final paragraph mark
  // Each element child of the body, in order, with where it starts in the lists above: the walk
  // can resume at any of them.
  struct Block {
    pugi::xml_node node;
    int32_t start;
    size_t paragraphs, rows, markers;  // entries of the lists above before the block
  };
  std::vector<Block> blocks;
  std::unordered_map<const void*, size_t> blockByNode;  // body child -> index in blocks
  std::vector<const void*> markerOrder;                 // the keys of `markers`, in document order
  // Where finished rows stand (finished_rows.h), in document order: their characters are
  // counted, but no paragraph, row or marker of theirs is in the lists above.
  std::vector<std::pair<int32_t, int32_t>> finished;  // [first character, after the last)

  // Lookups raise nothing: a node the index does not hold gives -1 or nullptr.
  [[nodiscard]] int32_t MarkerPosition(pugi::xml_node marker) const;
  [[nodiscard]] const Paragraph* ParagraphAt(int32_t position) const;  // the paragraph whose span holds it
  [[nodiscard]] const Row* RowAt(int32_t position) const;              // nullptr outside body-level tables
  [[nodiscard]] const Paragraph* Of(pugi::xml_node p) const;           // nullptr when unknown
  [[nodiscard]] const Row* RowOf(pugi::xml_node tr) const;
  // Whether a position from `from` to `to` (both included) falls in finished rows.
  [[nodiscard]] bool ReachesFinished(int32_t from, int32_t to) const;
};

// Finished rows' placeholders count what `finished` holds for them (none without it).
[[nodiscard]] PositionIndex BuildPositionIndex(pugi::xml_node body, const FinishedRows* finished = nullptr);
// Counts again from blocks[firstStale] on (from the end of the last block when firstStale is
// blocks.size()); the blocks before it must be unchanged and still in the body. Counting from the
// first block starts at `start`: the characters of blocks before the body's first child.
void ResumePositionIndex(PositionIndex& index, pugi::xml_node body, size_t firstStale, int32_t start = 0,
                         const FinishedRows* finished = nullptr);

// Characters one child of a run occupies: w:t and w:instrText their text's UTF-16 units; the
// run's properties (w:rPr), w:lastRenderedPageBreak (where Word's layout last broke a page, not
// a character) and deleted text (w:delText, w:delInstrText) none; every other child (tab, break,
// field character, symbol, drawing, ...) one. The one rule for both the count and the split of a
// run: nodes other than elements occupy none.
[[nodiscard]] int32_t RunChildLength(pugi::xml_node child);
// Inline children of a paragraph whose content is not in the story: the paragraph's properties,
// and text deleted or moved away (w:del, w:moveFrom). They occupy no position and give no text.
[[nodiscard]] bool OutsideTheStory(pugi::xml_node inlineNode);
// Characters an inline node (run, hyperlink, field, ...) occupies: its runs' children by the rule
// above, bookmark markers and what lies outside the story none, a w:sdt its content's.
// Where block (a child of body; empty: the end of the story) starts, the body's first child
// starting at `start`: what BuildPositionIndex would give, counted without building the index.
[[nodiscard]] int32_t PositionOfBlock(pugi::xml_node body, pugi::xml_node block, int32_t start = 0,
                                      const FinishedRows* finished = nullptr);
// Characters a row of a body-level table occupies, its end-of-row mark included.
[[nodiscard]] int32_t RowLength(pugi::xml_node tr);
[[nodiscard]] int32_t InlineLength(pugi::xml_node node);

}  // namespace vexil::docx::detail
