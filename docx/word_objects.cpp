/*
 * Implements the automation objects, from the application down to cells and ranges, as thin
 * handles over one DocumentModel per document. A call goes through DocumentImpl::Model, which
 * raises 5825 once the document is closed, then finds its place anew from a held node, a bookmark
 * name, anchored positions or the current selection, and hands the work to the model or to the
 * operations of the other docx headers. Holds are counted, and a closed document keeps its model
 * until the last one is released. The active document decides which document a new Selection
 * object works on.
 */
#include "docx/word_objects.h"

#include <sstream>

#include "docx/content_ops.h"
#include "docx/copy_paste.h"
#include "docx/host_text.h"
#include "docx/normal_template.h"
#include "docx/selection_ops.h"
#include "docx/table_ops.h"
#include "docx/template_cache.h"
#include "docx/wml.h"
#include "docx/word_errors.h"

namespace vexil::docx::detail {

namespace {

using automation::MakeRef;

// A handle that holds a node of an open document: while it lives, removed nodes are kept aside
// so that it can tell (5825) that its node was deleted.
class NodeHandle {
 protected:
  // The hold is acquired through document_, not the moved-from parameter, so document_ must stay
  // declared before hold_.
  NodeHandle(Ref<DocumentImpl> document, pugi::xml_node node)
      : document_(std::move(document)), hold_(document_->AcquireHandle(node)) {}
  // Runs while document_ still keeps the document alive. For a closed document, releasing the last
  // hold also frees its model.
  ~NodeHandle() { document_->ReleaseHandle(hold_); }
  // A copy would release the same hold a second time, so handles are not copyable.
  NodeHandle(const NodeHandle&) = delete;
  NodeHandle& operator=(const NodeHandle&) = delete;

  DocumentModel& Model() const { return document_->Model(); }
  // Raises 5825 when the node was removed (or the document closed).
  pugi::xml_node Node() const {
    pugi::xml_node node = Model().HeldNode(hold_);
    if (!node) RaiseWord(kObjectDeleted);
    return node;
  }

  Ref<DocumentImpl> document_;
  DocumentModel::Hold hold_;
};

// Characters text occupies once inserted (host_text.h): its pieces, and a paragraph mark
// between two paragraphs.
int32_t InsertedLength(std::string_view text) {
  auto paragraphs = SplitHostText(text);
  // One paragraph mark fewer than there are paragraphs: "ab" and "c" as two paragraphs give 1 + 2
  // + 1 = 4. A piece that is not text counts as one character.
  int32_t length = static_cast<int32_t>(paragraphs.size()) - 1;
  for (const auto& pieces : paragraphs)
    for (const TextPiece& piece : pieces)
      length += piece.kind == PieceKind::kText ? Utf16Length(piece.text) : 1;
  return length;
}

// A character position that follows the text before it: the paragraph (or, for an end-of-row
// mark, the body-level row) that holds it, held, and the offset into it. The paragraph's place
// may change as text before it comes and goes; a change of the paragraph's own length (other
// than through the range that anchors there, which anchors anew), or its removal, leaves the
// offset unknown, and the position raises 5825 rather than give a number that may be wrong.
// A position outside the story is not anchored and stands as it was given.
class Anchor {
 public:
  Anchor(Ref<DocumentImpl> document, int32_t position) : document_(std::move(document)), position_(position) {
    DocumentModel& model = document_->Model();
    const PositionIndex& index = model.PositionsFrom(position);  // may bring sealed blocks back: first
    // storyEnd itself is accepted, since a range may end there. Leaving here keeps anchored_
    // false, so no hold is taken and none is released later.
    if (position < 0 || position > index.storyEnd) return;
    pugi::xml_node node;
    // A row is held only for its end-of-row mark, the last character of the row. With start 10 and
    // end 20 that is position 19, stored as offset 9 and length 10.
    if (const PositionIndex::Row* row = index.RowAt(position); row && position == row->end - 1) {
      node = row->tr;
      offset_ = position - row->start;
      length_ = row->end - row->start;
    } else if (const PositionIndex::Paragraph* p =
                   index.ParagraphAt(position == index.storyEnd ? position - 1 : position)) {
      // At storyEnd the paragraph is looked up one character earlier, but the offset still counts
      // from the position asked for. With storyEnd 50 and a last paragraph starting at 40 with its
      // mark at 49, the offset is 10 and the length 9.
      node = p->p;
      offset_ = position - p->start;
      length_ = p->mark - p->start;
    } else {
      return;
    }
    hold_ = document_->AcquireHandle(node);
    anchored_ = true;
  }
  // At `offset` into paragraph p, counted without the position index (which a change just made
  // stale): what p holds is walked instead.
  Anchor(Ref<DocumentImpl> document, pugi::xml_node p, int32_t offset)
      : document_(std::move(document)), position_(0), anchored_(true), offset_(offset) {
    // This sum must agree with mark - start in the position index, because Position() compares the
    // two and raises 5825 when they differ.
    for (pugi::xml_node child : p.children()) length_ += InlineLength(child);
    hold_ = document_->AcquireHandle(p);
  }
  ~Anchor() {
    if (anchored_) document_->ReleaseHandle(hold_);
  }
  Anchor(const Anchor&) = delete;
  Anchor& operator=(const Anchor&) = delete;

  // Adds the stored offset to the place where the held node starts now. For offset 3 in a
  // paragraph of length 8 that started at 100, 20 characters inserted before the paragraph give
  // 123 instead of 103; a paragraph grown to 9 characters raises 5825.
  int32_t Position() const {
    if (!anchored_) return position_;
    DocumentModel& model = document_->Model();
    pugi::xml_node node = model.HeldNode(hold_);
    if (!node) RaiseWord(kObjectDeleted);
    const PositionIndex& index = model.Positions();
    if (Is(node, "w:tr")) {
      const PositionIndex::Row* row = index.RowOf(node);
      // The length of the whole row is compared, so a change of length in one of its cells is
      // enough to invalidate the position.
      if (!row || row->end - row->start != length_) RaiseWord(kObjectDeleted);
      return row->start + offset_;
    }
    const PositionIndex::Paragraph* p = index.Of(node);
    if (!p || p->mark - p->start != length_) RaiseWord(kObjectDeleted);
    return p->start + offset_;
  }

 private:
  Ref<DocumentImpl> document_;
  int32_t position_;
  bool anchored_ = false;
  DocumentModel::Hold hold_;
  int32_t offset_ = 0, length_ = 0;
};

// A stretch of text known by its cell, its bookmark name or two anchored positions. Start, End,
// Text and Copy work the place out again on each call. Only cell ranges pass a real node to
// NodeHandle; the other two sources pass an empty one and must not call Node().
class RangeImpl : public word::Range, NodeHandle {
 public:
  enum class Source { kCell, kBookmark, kPositions };

  static Ref<word::Range> OfCell(Ref<DocumentImpl> document, pugi::xml_node tc) {
    return Ref<word::Range>(new RangeImpl(std::move(document), Source::kCell, tc, {}));
  }
  static Ref<word::Range> OfBookmark(Ref<DocumentImpl> document, std::string name) {
    return Ref<word::Range>(new RangeImpl(std::move(document), Source::kBookmark, {}, std::move(name)));
  }
  static Ref<word::Range> OfPositions(Ref<DocumentImpl> document, int32_t start, int32_t end) {
    // The Ref owns the range before anchoring starts, so an error raised in AnchorAt still
    // destroys it.
    auto range = Ref<RangeImpl>(new RangeImpl(std::move(document), Source::kPositions, {}, {}));
    range->AnchorAt(start, end);
    return range;
  }

  std::string ClassName() const override { return "Range"; }
  int32_t Start() override { return Span().first; }
  int32_t End() override { return Span().second; }
  std::string Text() override { return TextOf(Model(), State()); }

  // A cell range goes on standing for its cell, while a bookmark range turns into a positions
  // range, since its bookmark is gone. In that case source_ changes only after the replacement has
  // succeeded.
  void SetText(std::string_view text) override {
    DocumentModel& model = Model();
    switch (source_) {
      case Source::kCell: return SetCellText(model, Node(), text);
      case Source::kBookmark: {
        // The range now stands for the text that replaces the bookmark, which goes. Text of one
        // paragraph is anchored where the bookmark starts in its paragraph, without counting
        // positions (the reports set thousands of bookmarks' texts); text that ends paragraphs
        // splits that paragraph, and is anchored by its positions.
        const BookmarkMarkers* markers = model.FindBookmark(name_);  // may bring blocks back: first
        if (!markers) RaiseWord(kObjectDeleted);
        const InlinePoint at = PointOfMarker(markers->start);
        if (SplitHostText(text).size() > 1 || !at.paragraph) {
          // Read before the replacement, because the name can no longer be looked up once the
          // bookmark is gone.
          auto positions = model.BookmarkPositions(name_);
          ReplaceBookmarkText(model, name_, text);
          source_ = Source::kPositions;
          AnchorAt(positions->first, positions->first + InsertedLength(text));
          return;
        }
        int32_t before = 0;  // characters of the paragraph before the bookmark
        // Counts the siblings ahead of the marker while they are still in place. If at.before is
        // empty the loop runs to the end and counts the whole paragraph.
        for (pugi::xml_node n = at.paragraph.first_child(); n && n != at.before; n = n.next_sibling())
          before += InlineLength(n);
        ReplaceBookmarkText(model, name_, text);
        source_ = Source::kPositions;
        // Both anchors are made after the replacement, so they record the paragraph's new length.
        // With 5 characters before the bookmark and the text "abc", they stand at offsets 5 and 8.
        start_ = std::make_unique<Anchor>(document_, at.paragraph, before);
        end_ = std::make_unique<Anchor>(document_, at.paragraph, before + InsertedLength(text));
        return;
      }
      case Source::kPositions: {
        // Read first: the new text may change the paragraph's length, and the old anchor would
        // then raise 5825. The end needs no reading, as it follows from the length of the inserted
        // text.
        const int32_t start = start_->Position();
        SetTextOf(model, State(), text);
        AnchorAt(start, start + InsertedLength(text));
        return;
      }
    }
  }

  // Copies straight from this range's own state and leaves the document's selection as it is.
  void Copy() override { SetClipboard(CopyState(Model(), State())); }

 private:
  RangeImpl(Ref<DocumentImpl> document, Source source, pugi::xml_node node, std::string name)
      : NodeHandle(std::move(document), node), source_(source), name_(std::move(name)) {}

  // Takes plain numbers because the old anchors are dropped first; a caller that needs their
  // positions must read them before calling. If anchoring raises, the range is left without a full
  // pair of anchors.
  void AnchorAt(int32_t start, int32_t end) {
    start_.reset();
    end_.reset();
    start_ = std::make_unique<Anchor>(document_, start);
    end_ = std::make_unique<Anchor>(document_, end);
  }

  SelectionState State() {
    DocumentModel& model = Model();
    switch (source_) {
      case Source::kCell: return StateForCell(Node());
      case Source::kBookmark: {
        const BookmarkMarkers* markers = model.FindBookmark(name_);
        if (!markers) RaiseWord(kObjectDeleted);
        return StateForBookmark(model, *markers);
      }
      case Source::kPositions: {
        // Either anchor can raise 5825 on its own, for example when only the paragraph that holds
        // the end was removed.
        const int32_t start = start_->Position(), end = end_->Position();
        return StateForPositions(model, start, end);
      }
    }
    // The three sources have all returned by now. RaiseWord does not return, so no dummy state is
    // needed here.
    RaiseWord(kObjectDeleted);
  }

  std::pair<int32_t, int32_t> Span() {
    DocumentModel& model = Model();
    switch (source_) {
      case Source::kCell: return CellSpan(model, Node());
      case Source::kBookmark: {
        // Asks for the positions alone rather than the markers, so Start and End do not bring
        // sealed blocks back as FindBookmark may.
        auto positions = model.BookmarkPositions(name_);
        if (!positions) RaiseWord(kObjectDeleted);
        return *positions;
      }
      case Source::kPositions: {
        const int32_t start = start_->Position();
        return {start, end_->Position()};
      }
    }
    return {0, 0};
  }

  Source source_;
  std::string name_;
  // Null for cell and bookmark ranges; SetText fills them when a bookmark range becomes a
  // positions range.
  std::unique_ptr<Anchor> start_, end_;  // kPositions
};

// Keeps the name and no node, so it takes no hold on the document's model. Each call looks the
// name up again and sees the bookmark where it now stands.
class BookmarkImpl : public word::Bookmark {
 public:
  BookmarkImpl(Ref<DocumentImpl> document, std::string name)
      : document_(std::move(document)), name_(std::move(name)) {}
  std::string ClassName() const override { return "Bookmark"; }
  std::string Name() override { return WrittenName(); }
  Ref<word::Range> Range() override { return RangeImpl::OfBookmark(document_, WrittenName()); }
  int32_t Start() override { return Positions().first; }
  int32_t End() override { return Positions().second; }
  void Select() override {
    DocumentModel& model = document_->Model();
    const BookmarkMarkers& markers = Markers();  // may bring sealed blocks back: before the state
    model.Select(StateForBookmark(model, markers));
  }

 private:
  // Each raises 5825 once the bookmark is gone; none brings sealed blocks back but Markers.
  std::string WrittenName() {
    // The lookup gives the name as the model has it, which is returned in place of the stored
    // copy. A null pointer means that no such bookmark is left.
    const std::string* name = document_->Model().BookmarkName(name_);
    if (!name) RaiseWord(kObjectDeleted);
    return *name;
  }
  std::pair<int32_t, int32_t> Positions() {
    auto positions = document_->Model().BookmarkPositions(name_);
    if (!positions) RaiseWord(kObjectDeleted);
    return *positions;
  }
  const BookmarkMarkers& Markers() {
    const BookmarkMarkers* markers = document_->Model().FindBookmark(name_);
    if (!markers) RaiseWord(kObjectDeleted);
    return *markers;
  }
  Ref<DocumentImpl> document_;
  std::string name_;
};

class BookmarksImpl : public word::Bookmarks {
 public:
  explicit BookmarksImpl(Ref<DocumentImpl> document) : document_(std::move(document)) {}
  std::string ClassName() const override { return "Bookmarks"; }
  int32_t Count() override { return document_->Model().BookmarkCount(); }
  Ref<word::Bookmark> Item(std::string_view name) override {
    const std::string* written = document_->Model().BookmarkName(name);
    // A name not found in the collection is 5941, whereas a Bookmark object whose bookmark has
    // since gone raises 5825.
    if (!written) RaiseWord(kMemberDoesNotExist);
    return MakeRef<BookmarkImpl>(document_, *written);
  }
  bool Exists(std::string_view name) override { return document_->Model().BookmarkName(name) != nullptr; }

 private:
  Ref<DocumentImpl> document_;
};

class CellImpl : public word::Cell, NodeHandle {
 public:
  CellImpl(Ref<DocumentImpl> document, pugi::xml_node tc) : NodeHandle(std::move(document), tc) {}
  std::string ClassName() const override { return "Cell"; }
  // The range takes its own hold on the cell, so it stays usable after this Cell object is
  // released.
  Ref<word::Range> Range() override { return RangeImpl::OfCell(document_, Node()); }
  void Select() override { Model().Select(StateForCell(Node())); }
};

// Table.Rows: Add appends a row like the last one; Delete deletes the table's rows.
class TableRowsImpl : public word::Rows, NodeHandle {
 public:
  TableRowsImpl(Ref<DocumentImpl> document, pugi::xml_node tbl) : NodeHandle(std::move(document), tbl) {}
  std::string ClassName() const override { return "Rows"; }
  int32_t Count() override { return Model().RowCount(Node()); }
  void Add() override {
    DocumentModel& model = Model();
    pugi::xml_node tbl = Node();
    pugi::xml_node last = model.RowAt(tbl, model.RowCount(tbl));
    if (!last) RaiseWord(kCommandNotAvailable, "the table has no row to copy");
    // A new row above the last one, then the two swap places: the copy ends up last.
    pugi::xml_node row = InsertEmptyRowAbove(model, last);
    // The empty node in the place of the "before" argument means the end of the table. The move is
    // needed because InsertEmptyRowAbove can only add above an existing row.
    model.InsertMoveBefore(tbl, {}, row);
    // Called last, when the new row already stands in its final place.
    model.MaybeFinishRows();
  }
  void Delete() override {
    DocumentModel& model = Model();
    pugi::xml_node tbl = Node();
    // Must come before the walk below, which follows the tree's sibling links and so finds only
    // the rows that stand there.
    model.ReviveRows(tbl);
    // The rows are collected first because DeleteRow removes the very node the walk would step on
    // from.
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node tr = tbl.child("w:tr"); tr; tr = tr.next_sibling("w:tr")) rows.push_back(tr);
    // Going through DeleteRow instead of removing the table at once lets bookmarks that lie only
    // partly in a row move to the following position.
    for (pugi::xml_node tr : rows) DeleteRow(model, tr);
    // Takes away what is left of the table element. From then on Node() raises 5825 for handles
    // that hold this table.
    model.Remove(tbl);
  }
};

class TableImpl : public word::Table, NodeHandle {
 public:
  TableImpl(Ref<DocumentImpl> document, pugi::xml_node tbl) : NodeHandle(std::move(document), tbl) {}
  std::string ClassName() const override { return "Table"; }
  Ref<word::Cell> Cell(int32_t row, int32_t column) override {
    return MakeRef<CellImpl>(document_, CellAt(Model(), Node(), row, column));
  }
  Ref<word::Rows> Rows() override { return MakeRef<TableRowsImpl>(document_, Node()); }
  // Cell(row, column).Range.Text without the cell and range handles: the cell just found cannot
  // have been deleted, which is all they would check.
  void SetCellText(int32_t row, int32_t column, word::TextSource text) override {
    pugi::xml_node tc = CellAt(Model(), Node(), row, column);
    // The text is asked for only after the cell was found, so a wrong address raises 5941 before
    // the source is run.
    const std::string value = text();
    // The qualifier is needed: inside the class, the plain name finds this member and not the free
    // function.
    detail::SetCellText(Model(), tc, value);
  }
};

// Body-level tables in document order; tables written back to back count as one, as Word shows them.
std::vector<pugi::xml_node> BodyTables(pugi::xml_node body, int32_t upTo) {
  // Holds the first w:tbl of each run of adjacent tables. For the children table, bookmarkEnd,
  // table, paragraph, table, the result is the first and the third table.
  std::vector<pugi::xml_node> tables;
  pugi::xml_node previous;
  for (pugi::xml_node child : body.children()) {
    // Bookmark markers and non-element nodes are skipped without touching previous, so they do not
    // separate two adjacent tables.
    if (child.type() != pugi::node_element || Is(child, "w:bookmarkStart") || Is(child, "w:bookmarkEnd"))
      continue;
    if (Is(child, "w:tbl") && !Is(previous, "w:tbl")) {
      tables.push_back(child);
      // Ends the walk as soon as the wanted table is found. A negative upTo never equals the size,
      // so the whole body is walked.
      if (static_cast<int32_t>(tables.size()) == upTo) break;
    }
    previous = child;
  }
  return tables;
}

class TablesImpl : public word::Tables {
 public:
  explicit TablesImpl(Ref<DocumentImpl> document) : document_(std::move(document)) {}
  std::string ClassName() const override { return "Tables"; }
  int32_t Count() override {
    return static_cast<int32_t>(BodyTables(document_->Model().BodyBlocks(), -1).size());
  }
  Ref<word::Table> Item(int32_t index) override {
    // This check must come first: an upTo of 0 never stops the walk, and back() would then return
    // the last table for index 0.
    if (index < 1) RaiseWord(kMemberDoesNotExist);
    auto tables = BodyTables(document_->Model().BodyBlocks(), index);
    // The walk stops at the index-th table, so back() is that table exactly when the size has
    // reached index.
    if (static_cast<int32_t>(tables.size()) < index) RaiseWord(kMemberDoesNotExist);
    return MakeRef<TableImpl>(document_, tables.back());
  }

 private:
  Ref<DocumentImpl> document_;
};

// Stores no rows, only the document: each call works on the selection as it is at that moment, not
// as it was when this object was handed out.
class SelectionRowsImpl : public word::Rows {
 public:
  explicit SelectionRowsImpl(Ref<DocumentImpl> document) : document_(std::move(document)) {}
  std::string ClassName() const override { return "Rows"; }
  int32_t Count() override {
    DocumentModel& model = document_->Model();
    auto [first, last] = RowsOf(model, model.Selection());
    // An empty first row means that the selection covers no table row, which counts as 0 and not
    // as an error.
    if (!first) return 0;
    // Both ends are included: a selection from row 3 to row 5 gives 5 - 3 + 1 = 3.
    return model.IndexOfRow(last) - model.IndexOfRow(first) + 1;
  }
  void Add() override {
    AddRowAboveSelection(document_->Model());
    document_->Model().MaybeFinishRows();
  }
  void Delete() override { DeleteSelectedRows(document_->Model()); }

 private:
  Ref<DocumentImpl> document_;
};

class SelectionCellsImpl : public word::Cells {
 public:
  explicit SelectionCellsImpl(Ref<DocumentImpl> document) : document_(std::move(document)) {}
  std::string ClassName() const override { return "Cells"; }
  int32_t Count() override {
    DocumentModel& model = document_->Model();
    return CellCountOf(model, model.Selection());
  }
  void Merge() override { MergeSelectedCells(document_->Model()); }

 private:
  Ref<DocumentImpl> document_;
};

// Bound to the document that was active when it was handed out. Activating another document later
// does not redirect it, but its calls follow each change of its own document's selection.
class SelectionImpl : public word::Selection {
 public:
  explicit SelectionImpl(Ref<DocumentImpl> document) : document_(std::move(document)) {}
  std::string ClassName() const override { return "Selection"; }
  int32_t Start() override { return SpanOf(Model(), Model().Selection()).first; }
  int32_t End() override { return SpanOf(Model(), Model().Selection()).second; }
  std::string Text() override { return TextOf(Model(), Model().Selection()); }
  Ref<word::Cells> Cells() override { return MakeRef<SelectionCellsImpl>(document_); }
  Ref<word::Rows> Rows() override { return MakeRef<SelectionRowsImpl>(document_); }
  int32_t MoveDown(int32_t unit, int32_t count, int32_t extend) override {
    return MoveVertical(Model(), Direction::kDown, unit, count, extend);
  }
  int32_t MoveUp(int32_t unit, int32_t count, int32_t extend) override {
    return MoveVertical(Model(), Direction::kUp, unit, count, extend);
  }
  int32_t MoveRight(int32_t unit, int32_t count, int32_t extend) override {
    // Qualified because the member functions of the same name hide the free ones; EndKey,
    // WholeStory and Paste need it for the same reason.
    return detail::MoveRight(Model(), unit, count, extend);
  }
  int32_t EndKey(int32_t unit, int32_t extend) override { return detail::EndKey(Model(), unit, extend); }
  void WholeStory() override { Model().Select(detail::WholeStory{}); }
  void Copy() override { SetClipboard(CopyState(Model(), Model().Selection())); }
  void Paste() override {
    // The shared pointer keeps the fragment alive for the whole paste, even if the clipboard is
    // given new content meanwhile.
    std::shared_ptr<const Fragment> clip = Clipboard();
    if (!clip) RaiseWord(kCommandNotAvailable, "the clipboard is empty");
    detail::Paste(Model(), *clip);
  }
  void InsertFormula(std::string_view formula, std::string_view numberFormat) override {
    InsertFormulaAtSelection(Model(), formula, numberFormat);
  }

 private:
  DocumentModel& Model() { return document_->Model(); }
  Ref<DocumentImpl> document_;
};

class DocumentsImpl : public word::Documents {
 public:
  explicit DocumentsImpl(Ref<ApplicationImpl> application) : application_(std::move(application)) {}
  std::string ClassName() const override { return "Documents"; }
  int32_t Count() override { return static_cast<int32_t>(application_->OpenDocuments().size()); }
  Ref<word::Document> Item(int32_t index) override {
    const auto& documents = application_->OpenDocuments();
    // Indexes start at 1 and follow the order in which the documents were added. Closing one moves
    // the later ones down, so Item(3) becomes Item(2) after the first is closed.
    if (index < 1 || index > static_cast<int32_t>(documents.size())) RaiseWord(kMemberDoesNotExist);
    return documents[static_cast<size_t>(index - 1)];
  }
  Ref<word::Document> Add() override {
    return application_->AddDocument(std::make_unique<DocumentModel>(NormalTemplatePackage()));
  }
  Ref<word::Document> Add(std::string_view templatePath) override {
    // The template is loaded before AddDocument runs, so a failed load leaves the document list,
    // the active document and the name counter unchanged.
    return application_->AddDocument(LoadTemplate(templatePath));
  }

 private:
  static std::unique_ptr<DocumentModel> LoadTemplate(std::string_view path) {
    std::string where(path);
    // Stays outside the try block because it raises Word errors itself; only a PackageError from
    // building the model has to be turned into 5792.
    Package package = TemplatePackage(where);
    try {
      return std::make_unique<DocumentModel>(std::move(package));
    } catch (const PackageError& e) {
      RaiseWord(kFileCorrupt, where + ": " + e.what());
    }
  }
  Ref<ApplicationImpl> application_;
};

// The instances of the process, with their open documents, kept to its end and not destroyed
// at it: a document that has sealed shares a pool of threads, and a DLL whose host unloads it at
// exit would join those threads there, where joining hangs.
std::vector<Ref<ApplicationImpl>>& ApplicationList() {
  static auto* list = new std::vector<Ref<ApplicationImpl>>;
  return *list;
}

}  // namespace

DocumentImpl::DocumentImpl(ApplicationImpl* application, std::string name,
                           std::unique_ptr<DocumentModel> model)
    : application_(application), name_(std::move(name)), model_(std::move(model)) {}

DocumentImpl::~DocumentImpl() = default;

std::string DocumentImpl::Name() {
  // Called only for its check, so that a closed document raises 5825. The other members that
  // ignore the result of Model() do it for the same reason.
  Model();
  return name_;
}

DocumentModel& DocumentImpl::Model() {
  // Both tests count: after Close the model may live on for its remaining holds, yet the document
  // must already act as deleted.
  if (!open_ || !model_) RaiseWord(kObjectDeleted);
  return *model_;
}

void DocumentImpl::ReleaseHandle(DocumentModel::Hold held) {
  // Uses model_ directly, since handles are also released after Close, when Model() would raise,
  // and that from within a destructor.
  if (!model_) return;
  model_->ReleaseNode(held);
  // A document closed with two live holds keeps its model through the first release and frees it
  // at the second, when the count reaches 0.
  if (!open_ && model_->HandleCount() == 0) model_.reset();
}

Ref<word::Bookmarks> DocumentImpl::Bookmarks() {
  Model();
  return MakeRef<BookmarksImpl>(Ref<DocumentImpl>(this));
}

Ref<word::Tables> DocumentImpl::Tables() {
  Model();
  return MakeRef<TablesImpl>(Ref<DocumentImpl>(this));
}

Ref<word::Range> DocumentImpl::Range(int32_t start, int32_t end) {
  Model();
  return RangeImpl::OfPositions(Ref<DocumentImpl>(this), start, end);
}

void DocumentImpl::Activate() {
  Model();
  application_->Activate(this);
}

void DocumentImpl::Close(bool saveChanges) {
  Model();
  // Raised before anything has changed, so the document stays open and usable after this error.
  if (saveChanges)
    RaiseWord(kCommandFailed, "the document has never been saved; save it with docx::SaveDocument");
  open_ = false;
  // Forget drops the application's references, which may be the last ones; without this one the
  // object could be destroyed before the next line reads model_.
  Ref<DocumentImpl> keep(this);
  application_->Forget(this);
  // With holds still out, the model stays so that they can be given back, and ReleaseHandle frees
  // it later.
  if (model_->HandleCount() == 0) model_.reset();
}

Ref<word::Documents> ApplicationImpl::Documents() {
  return MakeRef<DocumentsImpl>(Ref<ApplicationImpl>(this));
}

Ref<word::Document> ApplicationImpl::ActiveDocument() {
  if (!active_) RaiseWord(kNoDocumentOpen);
  return active_;
}

Ref<word::Selection> ApplicationImpl::Selection() {
  if (!active_) RaiseWord(kNoDocumentOpen);
  return MakeRef<SelectionImpl>(active_);
}

Ref<DocumentImpl> ApplicationImpl::AddDocument(std::unique_ptr<DocumentModel> model) {
  // The counter only goes up, so names are not reused within an instance: after 文档1 is closed, the
  // next document is still 文档2.
  auto document = MakeRef<DocumentImpl>(this, "文档" + std::to_string(++namesGiven_), std::move(model));
  documents_.push_back(document);
  active_ = document;
  return document;
}

void ApplicationImpl::Activate(DocumentImpl* document) { active_ = Ref<DocumentImpl>(document); }

void ApplicationImpl::Forget(DocumentImpl* document) {
  std::erase_if(documents_, [&](const Ref<DocumentImpl>& d) { return d.get() == document; });
  // The successor is the last document in the list, not the one that was active before. With A, B
  // and C open and B active, closing B activates C, while closing A leaves B active.
  if (active_.get() == document) active_ = documents_.empty() ? Ref<DocumentImpl>() : documents_.back();
}

Ref<ApplicationImpl> StartApplication() {
  auto application = MakeRef<ApplicationImpl>();
  // The list keeps its own reference, so the instance and its open documents stay even when the
  // caller lets go of the returned one.
  ApplicationList().push_back(application);
  return application;
}

const std::vector<Ref<ApplicationImpl>>& Applications() { return ApplicationList(); }

}  // namespace vexil::docx::detail
