// One open document: its package, the main part as an XML tree, and the indexes that keep the
// Word operations local (bookmark names, a row locator per table, character positions on demand).
//
// Every change to the main part's tree goes through the primitives here (Insert*, Append*, Move*,
// Remove*, Set*, ChildOrNew), which keep the bookmark table, the row locators, the character
// positions and the selection consistent with the tree. The operations above only read the tree.
//
// A long body can be sealed: its first blocks, which nothing holds any more, are printed into
// the main part's deflate stream and leave the tree, which is parsed anew from the blocks that
// stay (so the memory of the text parsed in goes too). A document gathered from thousands of
// pages keeps its finished pages at about the size they are saved at. Body() and every lookup
// that can reach a sealed block (a position before the live blocks, a sealed bookmark's
// markers) bring the sealed blocks back into the tree first; code that works at the live end
// uses LiveBody().
//
// What the members invalidate. Sealing (MaybeSeal) and bringing sealed blocks back (Thaw, and
// the members that say they may call it: Body, BodyXml, FindBookmark, DeleteBookmark,
// PositionsFrom, Selection) parse the tree anew: every pugi::xml_node a caller holds, every
// PositionIndex reference and entry, and every SelectionState reference's nodes are stale after
// them. Only what the model itself keeps is carried over: bookmark markers (through
// FindBookmark), the selection (through Selection), and the nodes of holds (HoldNode). So a
// caller asks for what may bring blocks back first and for nodes and positions after it, never
// the other way round within one expression. The tree primitives make the PositionIndex a
// caller has stale (Positions() counts again) and free what they remove; nodes outside what
// they remove stay valid. BookmarkMarkers pointers stay valid until that bookmark is deleted. Nothing else
// invalidates anything.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "docx/deflated_text.h"
#include "docx/finished_rows.h"
#include "docx/held_nodes.h"
#include "docx/node_path.h"
#include "docx/package.h"
#include "docx/positions.h"
#include "docx/selection_state.h"
#include "docx/style_cache.h"

namespace vexil::docx::detail {

class DeflatePool;
class DeflateStream;

struct BookmarkMarkers {
  std::string name;  // as written
  pugi::xml_node start, end;
};

class DocumentModel {
 public:
  // Takes the package of a document or template; throws PackageError (naming the part) when it
  // has no readable main document part, or a style part, numbering part or relationships part
  // that is not well-formed. Nothing else here throws, but for what bringing sealed blocks back
  // raises when memory does not hold them (std::bad_alloc, std::length_error): a node of another
  // tree, or one removed, passed to a primitive is a bug (asserted), not an error.
  explicit DocumentModel(Package package);
  DocumentModel(const DocumentModel&) = delete;
  DocumentModel& operator=(const DocumentModel&) = delete;
  ~DocumentModel();

  static constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

  [[nodiscard]] uint64_t Id() const { return id_; }
  // The whole body, sealed blocks brought back first.
  [[nodiscard]] pugi::xml_node Body() {
    Thaw();
    ReviveAllRows();
    return body_;
  }
  // The body's blocks still in the tree: all of them when nothing is sealed, else those after
  // the sealed ones. Only for code that works at the end of the story.
  [[nodiscard]] pugi::xml_node LiveBody() const { return body_; }
  [[nodiscard]] pugi::xml_node Root() const { return body_.parent(); }  // w:document
  [[nodiscard]] const std::string& MainPartName() const { return mainPart_; }
  [[nodiscard]] const Package& RawPackage() const { return package_; }
  Package& MutablePackage() { return package_; }
  ContentTypes& Types() { return types_; }
  Relationships& MainRelationships() { return mainRels_; }
  // The style part (style_cache.h): may be null (no style part); loaded on first use.
  const std::shared_ptr<StyleSheet>& Styles();
  StyleSheet* MutableStyles();  // copy-on-write; creates the part if needed
  void ReplaceStyles(std::shared_ptr<StyleSheet> styles);
  // The saved .docx: the package with the document's XML trees printed straight into the
  // deflater, never whole in memory. pool may be null (one thread); the bytes do not depend on it.
  [[nodiscard]] std::string ToZip(DeflatePool* pool) const;
  [[nodiscard]] std::string BodyXml();  // the body, raw, for tests and diagnostics

  // Seals the body's first blocks when at least SealBytes() of XML has been parsed into the tree
  // since the last seal and nothing holds a node there: the selection's block, the block before
  // it and everything after stay, as do the first block with a held node (HoldNode) and
  // everything after it, and the blocks of a bookmark that reaches into them. Nothing visible
  // changes: positions, bookmarks, the selection and the saved bytes are what they were.
  void MaybeSeal();
  // Brings the sealed blocks back into the tree (nothing when none are sealed).
  void Thaw();
  [[nodiscard]] bool HasSealed() const { return sealed_ != nullptr; }
  // The sealed blocks' XML, as printed (empty when none are sealed).
  [[nodiscard]] std::string SealedBlocksXml() const;
  // The same kept deflated: the text from `skip` on (what comes before is the part's start).
  [[nodiscard]] DeflatedText SealedBlocksDeflated(size_t& skip) const;
  // VEXIL_SEAL_BYTES when set to a positive number, else 8 MiB; or what SetSealBytes set.
  [[nodiscard]] static size_t SealBytes();
  static void SetSealBytes(size_t bytes);     // 0: back to the variable or the default
  [[nodiscard]] static uint64_t SealsMade();  // in this process, for tests and diagnostics
  // Thaw() calls that brought sealed blocks back, in this process: each re-parses all of them.
  [[nodiscard]] static uint64_t ThawsMade();

  // Tree surgery. Inserted copies have their bookmarks registered; a bookmark whose name the
  // document already has is dropped, ids are renumbered.
  // Parses xml (elements without namespace declarations) into this document before `before`:
  // the parsed text stays in a buffer the document owns, so the new nodes' strings cost nothing
  // beyond it. Rows inserted into a table keep its row locator. Bookmarks are registered unless
  // the caller, walking the new nodes anyway, collects the markers and calls RegisterMarkers.
  enum class Bookmarks { kRegister, kLeftToCaller };
  std::vector<pugi::xml_node> InsertParsedBefore(pugi::xml_node parent, pugi::xml_node before,
                                                 std::string_view xml,
                                                 Bookmarks bookmarks = Bookmarks::kRegister);
  // Rows parsed from xml (a run of w:tr) appended to tbl, the text parsed into a document of its
  // own and copied, so that it is not kept: for the rows of a long table pasted piece by piece,
  // which finish as they come. Bookmarks as InsertParsedBefore.
  std::vector<pugi::xml_node> AppendRowsParsedApart(pugi::xml_node tbl, std::string_view xml,
                                                    Bookmarks bookmarks = Bookmarks::kRegister);
  // Registers the bookmark markers found in new subtrees, in document order; markers the document
  // cannot keep are removed, and those that are roots themselves are blanked out in `subtrees`.
  void RegisterMarkers(const std::vector<pugi::xml_node>& markers, std::vector<pugi::xml_node>& subtrees);
  pugi::xml_node InsertMoveBefore(pugi::xml_node parent, pugi::xml_node before, pugi::xml_node node);
  // A new empty element. Common WordprocessingML names are copied from prototypes parsed into this
  // document, so that the new node shares its name string instead of allocating one.
  pugi::xml_node InsertElementBefore(pugi::xml_node parent, pugi::xml_node before, const char* name);
  pugi::xml_node AppendElement(pugi::xml_node parent, const char* name) {
    return InsertElementBefore(parent, {}, name);
  }
  // A deep copy of proto (from this tree or another) before `before` (empty: at the end). Its
  // bookmarks are registered as InsertParsedBefore registers them; a copy that is a bare marker
  // the document cannot keep comes back as an empty handle.
  pugi::xml_node InsertCopyBefore(pugi::xml_node parent, pugi::xml_node before, pugi::xml_node proto);
  pugi::xml_node AppendCopy(pugi::xml_node parent, pugi::xml_node proto) {
    return InsertCopyBefore(parent, {}, proto);
  }
  // The first child of that name, created when absent: first among the children (property
  // elements such as w:pPr lead their parent) or last.
  enum class Place { kFirst, kLast };
  pugi::xml_node ChildOrNew(pugi::xml_node parent, const char* name, Place place);
  // Moves an inline node to the end of paragraph p; an insertion point just before it moves along.
  void MoveInlineToEnd(pugi::xml_node p, pugi::xml_node node);
  // Sets (or adds) an attribute. Not for bookmark markers, whose ids and names the bookmark table
  // keeps: their attributes change only here.
  void SetAttribute(pugi::xml_node element, const char* name, std::string_view value);
  // Replaces an element's character data (w:t, w:instrText).
  void SetText(pugi::xml_node element, std::string_view text);
  // Removes the first child of that name, if there is one, as Remove does.
  void RemoveChild(pugi::xml_node parent, const char* name);
  // Removes node and its subtree. A bookmark with both markers inside is deleted; a marker whose
  // partner lies outside moves to `relocate` (before its node, or at the end of its paragraph) when given,
  // else the bookmark is deleted. The selection leaves the subtree first.
  void Remove(pugi::xml_node node, std::optional<InlinePoint> relocate = {});
  // For a change the primitives did not make: every character position is counted again.
  void Changed() { staleBlock_ = 0; }

  // Finished rows (finished_rows.h, row_finishing.cpp). The rows of a long body-level table
  // that no operation can reach any more (no selection, handle or recent use near them, the
  // table's first and last rows never) leave the tree for their printed text, in runs that
  // stand among the rows as one placeholder element each. Whatever reaches a finished row
  // brings it back first: RowAt, NextRow and PreviousRow bring a few rows around it; Body,
  // PositionsFrom, FindBookmark, BookmarkPositions and DeleteBookmark bring all of
  // them, as do removing, moving or copying a table that has some. Positions count finished
  // rows without bringing them back; PositionsFrom brings back those a position falls in. Bringing rows back
  // adds nodes and removes a placeholder: no node a caller holds goes stale, but a PositionIndex does. Row
  // walks over a table go through NextRow and PreviousRow, never the tree's siblings; a table's first and
  // last w:tr children are always its first and last rows. The row after (before) tr, finished rows there
  // brought back first; empty at the end.
  [[nodiscard]] pugi::xml_node NextRow(pugi::xml_node tr);
  [[nodiscard]] pugi::xml_node PreviousRow(pugi::xml_node tr);
  void ReviveRows(pugi::xml_node tbl);  // every finished row of the table back in the tree
  void ReviveAllRows();
  [[nodiscard]] bool HasFinishedRows() const { return !finished_.Empty(); }
  // A body child as a save prints it: finished rows printed from their text.
  void PrintBlock(pugi::xml_node block, pugi::xml_writer& out) const;
  // Prints the rows from first to last (first's table), finished ones included.
  void PrintRows(pugi::xml_node first, pugi::xml_node last, pugi::xml_writer& out) const;
  // The body with sealed blocks brought back but finished rows left finished: for code that
  // walks the body's blocks without entering its tables' rows.
  [[nodiscard]] pugi::xml_node BodyBlocks() {
    Thaw();
    return body_;
  }
  // When rows finish: VEXIL_FINISH_ROWS=every finishes every row it may after each change of a
  // table's rows (for tests: every path over finished rows is taken), =off never; else rows
  // finish in batches once a table has more live rows than kept for work near its cursor.
  enum class RowFinishing { kDefault, kEvery, kOff };
  // Called when an operation that added rows ends: finishes what it may of the rows of the
  // table last grown. Frees rows no hold and no selection reaches: a caller keeps no node
  // across it but through a hold.
  void MaybeFinishRows();
  static void SetRowFinishing(RowFinishing mode);  // kDefault: back to the variable
  [[nodiscard]] static uint64_t RowsFinished();    // in this process, for tests and diagnostics
  [[nodiscard]] static uint64_t RowsRevived();

  // Rows of a table, located near the last row used: cost grows with the distance walked.
  [[nodiscard]] pugi::xml_node RowAt(pugi::xml_node tbl, int32_t index);  // 1-based; empty when out of range
  [[nodiscard]] int32_t IndexOfRow(pugi::xml_node tr);                    // 1-based
  [[nodiscard]] int32_t RowCount(pugi::xml_node tbl);
  // Rows inserted before beforeRow (empty: at the end), copies of protos (an empty proto gives an
  // empty w:tr); bookmarks are registered over all of them together. Copies that were bare
  // bookmark markers and got dropped come back as empty handles.
  std::vector<pugi::xml_node> InsertRowCopiesBefore(pugi::xml_node tbl, pugi::xml_node beforeRow,
                                                    const std::vector<pugi::xml_node>& protos);
  void RemoveRow(pugi::xml_node tr, std::optional<InlinePoint> relocate);

  // Bookmarks by name, without regard to letter case. A sealed bookmark's blocks are brought back.
  [[nodiscard]] const BookmarkMarkers* FindBookmark(std::string_view name);  // nullptr when none
  // The bookmark's name as written; nullptr when none. Brings nothing back.
  [[nodiscard]] const std::string* BookmarkName(std::string_view name) const;
  // Where the bookmark starts and ends; nullopt when there is none. Brings nothing back: a
  // sealed bookmark's positions were taken when it was sealed, and the sealed blocks before the
  // live ones cannot change.
  [[nodiscard]] std::optional<std::pair<int32_t, int32_t>> BookmarkPositions(std::string_view name);
  [[nodiscard]] int32_t BookmarkCount() const { return static_cast<int32_t>(bookmarks_.size()); }
  void DeleteBookmark(std::string_view name);  // nothing when there is no such bookmark
  [[nodiscard]] std::vector<std::string> BookmarkNames() const;

  // Character positions. Kept from one call to the next: a change makes stale only the positions
  // from its body-level block on, and only those are counted again.
  [[nodiscard]] const PositionIndex& Positions();
  // The index as Positions() gives it, with the blocks and rows that hold `position` (every
  // position from `from` to `to`) in the tree: sealed blocks and finished rows come back.
  [[nodiscard]] const PositionIndex& PositionsFrom(int32_t position);
  [[nodiscard]] const PositionIndex& PositionsFrom(int32_t from, int32_t to);

  SelectionState& Selection() {
    if (selectionAtStart_) SelectStoryStart();
    return selection_;
  }
  // Sets the selection to a state computed beforehand (Selection() could bring sealed blocks
  // back and leave that state's nodes behind).
  void Select(SelectionState state) {
    selectionAtStart_ = false;
    selection_ = std::move(state);
  }

  // Holds on nodes for the handles of the Word objects (cells, tables, rows): held_nodes.h. The
  // model keeps each held node right when the tree is parsed anew (sealing, bringing sealed
  // blocks back), and a held node that is removed (with its subtree, or merged away) reads as
  // empty from then on, never as another node.
  using Hold = HeldNodes::Hold;
  [[nodiscard]] Hold HoldNode(pugi::xml_node node) { return held_.Take(node); }
  void ReleaseNode(Hold hold) { held_.Release(hold); }
  [[nodiscard]] pugi::xml_node HeldNode(Hold hold) const { return held_.Node(hold); }
  [[nodiscard]] int64_t HandleCount() const { return held_.Count(); }

 private:
  struct TableLocator {
    pugi::xml_node row;
    int32_t index = 0;   // 0: no row remembered
    int32_t count = -1;  // -1: not counted yet
  };
  TableLocator& Locator(pugi::xml_node tbl);
  // Dropped markers that are roots themselves are blanked out in `subtrees`.
  void RegisterBookmarks(std::vector<pugi::xml_node>& subtrees);
  // kKeptByCaller: the caller puts the table's row locator right itself (RemoveRow).
  enum class Locators { kReset, kKeptByCaller };
  void RemoveImpl(pugi::xml_node node, std::optional<InlinePoint> relocate, Locators locators);
  void ResetSelection(pugi::xml_node avoid);
  std::string StylesPartName() const;
  void AddStylesPart();  // the relationship and content type of a style part made anew
  void SelectionLeaves(pugi::xml_node subtree);
  void BuildBookmarkTable();
  // The positions from node's body-level block on are stale (nothing when node is outside the body).
  // A node that has just been moved is known to the index by its old place, not by this one.
  enum class Arrival { kInPlace, kMoved };
  void Touch(pugi::xml_node node, Arrival arrival = Arrival::kInPlace);
  // Unlinks node from its parent and frees it, positions made stale first.
  void Unlink(pugi::xml_node node);

  // Row finishing (row_finishing.cpp).
  static RowFinishing FinishingMode();
  void FinishRows(pugi::xml_node tbl);
  [[nodiscard]] uint32_t RunOf(pugi::xml_node placeholder) const;
  // Brings back `count` rows of the placeholder's run from `offset` on: returns the first of
  // them. What stays finished before and after them stays in runs of their own.
  pugi::xml_node ReviveFrom(pugi::xml_node placeholder, int32_t offset, int32_t count);
  // Brings back the run's row at `offset`, with a few rows before it and more after it (a cursor
  // moving down finds its next rows live): returns that row.
  pugi::xml_node ReviveAround(pugi::xml_node placeholder, int32_t offset);
  // Parses rows' text and inserts them before `before` in tbl; markers finished with them are
  // the bookmarks' again.
  std::vector<pugi::xml_node> InsertRevived(pugi::xml_node tbl, pugi::xml_node before, const std::string& xml,
                                            bool markers);
  // A placeholder for run, before `before` among tbl's children (empty: at the end); and its
  // removal with its run.
  pugi::xml_node InsertPlaceholder(pugi::xml_node tbl, pugi::xml_node before, uint32_t run);
  void RemovePlaceholder(pugi::xml_node placeholder);
  // The registered bookmark whose id the marker carries; nullptr when there is none.
  BookmarkMarkers* BookmarkOfMarker(pugi::xml_node marker);
  [[nodiscard]] bool TableHasRuns(pugi::xml_node tbl) const;
  [[nodiscard]] bool TableRunsHoldMarkers(pugi::xml_node tbl) const;
  void DropRuns(pugi::xml_node tbl);  // forgets the table's runs (printed elsewhere)
  // How many rows a child of a table stands for: a row one, a placeholder its run's, else none.
  [[nodiscard]] int32_t RowsIn(pugi::xml_node child) const;

  // Sealing (sealing.cpp).
  struct SelectionPaths;
  // Seals the first `count` body children, boundary being the first that stays; indexOf gives
  // each child before MaybeSeal's stopping point its place.
  void Seal(pugi::xml_node boundary, size_t count, const std::unordered_map<const void*, size_t>& indexOf);
  // The main part's text before the first block and after the last one.
  std::pair<std::string, std::string> Frame() const;
  // Parses the main part anew from xml; the paths lead to the live bookmarks' markers (by key)
  // and the selection's nodes in the new tree.
  void Reload(const std::string& xml,
              const std::unordered_map<std::string, std::pair<NodePath, NodePath>>& marks,
              const SelectionPaths& selection, const HeldNodes::Places& held);
  SelectionPaths PathsOfSelection(int64_t shift) const;
  // The tree parsed once from xml when the last text InsertParsedBefore was given is xml too
  // (and short); else empty, and xml is remembered.
  pugi::xml_node RepeatedText(std::string_view xml);
  void AdoptTree();         // body_, prototypes_ of a freshly parsed xml_
  void SelectStoryStart();  // the selection put off by ResetSelection while blocks were sealed
  uint64_t id_;
  Package package_;
  std::string mainPart_;
  ContentTypes types_;
  Relationships mainRels_;
  StyleCache styles_;
  pugi::xml_document xml_;
  pugi::xml_node body_;
  pugi::xml_node prototypes_;
  std::string repeatedXml_;      // the last short text InsertParsedBefore was given
  pugi::xml_node repeatedTree_;  // that text parsed, when it came twice in a row
  std::unordered_map<std::string, BookmarkMarkers> bookmarks_;    // key: folded name
  std::unordered_map<std::string, std::string> bookmarkIdToKey_;  // w:id -> folded name
  int64_t nextBookmarkId_ = 0;
  std::unordered_map<const void*, TableLocator> locators_;
  SelectionState selection_;
  PositionIndex positions_;
  size_t staleBlock_ = 0;       // positions_ holds from its blocks before this one; kPositionsHold: all
  pugi::xml_node lastTouched_;  // body-level block last made stale: touching it again costs nothing
  static constexpr size_t kPositionsHold = static_cast<size_t>(-1);
  HeldNodes held_;
  FinishedRows finished_;
  std::unordered_map<uint32_t, bool> runMarkers_;  // runs whose rows hold bookmark markers
  size_t rowsSinceFinish_ = 0;                     // rows added to tables since the last try
  pugi::xml_node grownTable_;  // the table rows were last added to; only compared until found again

  // The threads that deflate sealed blocks: one pool for all open documents that have sealed,
  // owned by them, so that it ends with the last of them, on the thread that closes it. (A pool
  // of the process would still wait when a script host unloads the DLL at its exit, and joining
  // its threads there hangs.)
  std::shared_ptr<DeflatePool> sealPool_;
  std::unique_ptr<DeflateStream> sealed_;  // the main part as printed up to the live blocks
  std::string sealedHead_;                 // what the stream starts with, before the first block
  size_t sealedChildren_ = 0;              // body children sealed
  int32_t sealedCharacters_ = 0;           // character positions they hold
  // Sealed bookmarks (their markers are empty in bookmarks_): where the markers are among all the
  // body's children.
  std::unordered_map<std::string, std::pair<NodePath, NodePath>> sealedMarks_;
  std::unordered_map<std::string, std::pair<int32_t, int32_t>> sealedPositions_;  // their positions
  size_t parsedSinceSeal_ = 0;  // bytes of XML parsed into the tree since the last seal
  // The selection lost its node while the story's start was sealed: it goes to the start of the
  // story when next asked for (the sealed blocks brought back then, between two operations).
  bool selectionAtStart_ = false;
};

[[nodiscard]] std::string FoldBookmarkName(std::string_view name);

}  // namespace vexil::docx::detail
