/*
 * Checks a package, turns its main part into an XML tree, edits that tree and prints it back into
 * a zip. Construction refuses damaged parts, then sets up prototypes, the bookmark table and the
 * selection, in that order. Removals and moves first take the selection off the nodes concerned
 * and mark the positions stale through Touch, then change the tree and repair the bookmarks and
 * row locators. Positions are recounted lazily: Touch lowers staleBlock_ and Positions() resumes
 * from there. Lookups that meet an empty bookmark marker or a run placeholder bring finished rows
 * or sealed blocks back before they answer.
 */
#include "docx/document_model.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <sstream>

#include "docx/deflate_writer.h"
#include "docx/parallel_deflate.h"
#include "docx/row_children.h"
#include "docx/string_writer.h"
#include "docx/wml.h"
#include "docx/zip_archive.h"

namespace vexil::docx::detail {

namespace {

// Both template types are turned into the plain document type when the package is opened, so what
// is saved from a template is a document.
constexpr std::string_view kTemplateMain = "application/vnd.ms-word.template.macroEnabledTemplate.main+xml";
constexpr std::string_view kTemplateMainPlain =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
constexpr std::string_view kDocumentMain =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";

// Atomic, so that models made on different threads get different ids; the first id given is 1.
std::atomic<uint64_t> nextDocumentId{1};

// Throws PackageError naming the part when it is not well-formed XML with that root element.
void RequireWellFormed(std::string_view partName, const std::string& xml, const char* root) {
  // The tree built here serves the check alone and is dropped on return; parse_minimal leaves out
  // the conversions that reading the content would need.
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_minimal);
  if (!parsed) throw MalformedXml(partName, parsed.description(), parsed.offset);
  if (!doc.child(root)) throw PackageError(std::string(partName) + ": the root element is not " + root);
}

}  // namespace

// Folds ASCII letters alone. The bytes of a multi-byte UTF-8 character lie outside A to Z, so they
// pass unchanged: "Été_A" becomes "Été_a". Lookups and table keys must both go through this
// function to meet.
std::string FoldBookmarkName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

DocumentModel::DocumentModel(Package package) : id_(nextDocumentId++), package_(std::move(package)) {
  const std::string* types = package_.Find("[Content_Types].xml");
  if (!types) throw PackageError("[Content_Types].xml is missing");
  types_ = ContentTypes::Parse(*types);
  // Relationships and lists are read again by every paste: a damaged part refuses the package
  // now, as a damaged style part does, rather than being passed over or replaced later.
  for (const std::string& name : package_.Names())
    if (name.ends_with(".rels")) RequireWellFormed(name, *package_.Find(name), "Relationships");

  // This name stands when the package has no root relationships or none of the office document
  // type; otherwise the relationship's target decides.
  mainPart_ = "word/document.xml";
  if (const std::string* rootRels = package_.Find("_rels/.rels")) {
    Relationships rels = Relationships::Parse(*rootRels);
    if (const Relationship* office = rels.FindByType("/officeDocument"))
      mainPart_ = ResolveTarget("", office->target);
  }
  const std::string* main = package_.Find(mainPart_);
  if (!main) throw PackageError(mainPart_ + " (the main document part) is missing");
  // The type is changed in types_, not in the package's own part; ToZip writes types_ and skips
  // the stored content types.
  std::string mainType = types_.TypeOf(mainPart_);
  if (mainType == kTemplateMainPlain || mainType == kTemplateMain)
    types_.SetOverride(mainPart_, kDocumentMain);

  if (const std::string* rels = package_.Find(RelationshipsPartOf(mainPart_)))
    mainRels_ = Relationships::Parse(*rels);
  // An external numbering relationship points outside the package, so there is no part to check.
  if (const Relationship* numbering = mainRels_.FindByType("/numbering"); numbering && !numbering->external) {
    const std::string numberingPart = ResolveTarget(mainPart_, numbering->target);
    if (const std::string* xml = package_.Find(numberingPart))
      RequireWellFormed(numberingPart, *xml, "w:numbering");
  }

  // load_buffer copies the text, so the tree does not depend on the package's string staying in
  // place.
  pugi::xml_parse_result parsed = xml_.load_buffer(main->data(), main->size(), kParseOptions);
  if (!parsed) throw MalformedXml(mainPart_, parsed.description(), parsed.offset);
  pugi::xml_node root = xml_.document_element();
  if (!Is(root, "w:document")) throw PackageError(mainPart_ + ": the root element is not w:document");
  body_ = root.child("w:body");
  if (!body_) throw PackageError(mainPart_ + ": no w:body");

  // Word's story always ends with a paragraph, which carries the last section.
  pugi::xml_node last = body_.last_child();
  // Passes over text nodes, section properties and bookmark markers to find the last real block.
  // With the children w:p, w:tbl, w:bookmarkEnd, w:sectPr it stops at the w:tbl, and a w:p is then
  // put just before the w:sectPr.
  while (last && (last.type() != pugi::node_element || Is(last, "w:sectPr") || IsMarker(last)))
    last = last.previous_sibling();
  if (!Is(last, "w:p")) {
    pugi::xml_node sectPr = body_.child("w:sectPr");
    sectPr ? body_.insert_child_before("w:p", sectPr) : body_.append_child("w:p");
  }
  AdoptTree();
  BuildBookmarkTable();
  // Relies on the paragraph ensured above: the search for a w:p to stand in has one to find, even
  // in a body that came with none.
  ResetSelection({});
  // A damaged style part refuses the package now, while the caller expects a PackageError,
  // rather than in the middle of a later copy or paste.
  Styles();
}

DocumentModel::~DocumentModel() = default;

// Must follow each parse of xml_, whose old nodes are gone by then. The prototypes are added after
// w:document, so document_element(), which takes the first element, still finds the document, and
// a save that prints from there leaves them out.
void DocumentModel::AdoptTree() {
  body_ = xml_.document_element().child("w:body");
  prototypes_ = xml_.append_child("prototypes");
  static constexpr char kPrototypes[] =
      "<w:p/><w:r/><w:t/><w:tc/><w:tr/><w:pPr/><w:rPr/><w:tab/><w:br/><w:fldChar/><w:instrText/><w:tcPr/>";
  // The size leaves off the array's closing NUL, which is not part of the XML.
  prototypes_.append_buffer(kPrototypes, sizeof kPrototypes - 1);
  // The remembered tree hung in the document that was just replaced, so the text and its handle
  // are forgotten together.
  repeatedXml_.clear();
  repeatedTree_ = pugi::xml_node();
}

const std::shared_ptr<StyleSheet>& DocumentModel::Styles() { return styles_.Get(package_, StylesPartName()); }

// A style part made anew is not yet reachable from the main part: AddStylesPart gives it the
// relationship and content type a reader needs to find it.
StyleSheet* DocumentModel::MutableStyles() {
  bool created = false;
  StyleSheet* sheet = styles_.Mutable(package_, StylesPartName(), created);
  if (created) AddStylesPart();
  return sheet;
}

void DocumentModel::ReplaceStyles(std::shared_ptr<StyleSheet> styles) {
  bool created = false;
  styles_.Replace(package_, StylesPartName(), std::move(styles), created);
  if (created) AddStylesPart();
}

// An existing styles relationship is kept, so the main part does not get a second one; the content
// type is set in either case.
void DocumentModel::AddStylesPart() {
  if (!mainRels_.FindByType("/styles"))
    mainRels_.Add("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles",
                  RelativeTarget(mainPart_, StylesPartName()), Relationships::Target::kInternal);
  types_.SetOverride(StylesPartName(),
                     "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml");
}

std::string DocumentModel::StylesPartName() const { return StyleCache::PartName(mainPart_, mainRels_); }

// Works out the list of parts, then gives each one either its stored bytes, a serialized table or
// a callback that prints XML into the deflater. Parts the document has not changed, an untouched
// style part among them, go out as the package holds them.
std::string DocumentModel::ToZip(DeflatePool* pool) const {
  // The returned callback holds the element handle by value, because it runs after this lambda has
  // returned; the tree must live until then.
  auto printed = [](pugi::xml_node element) {
    return [element](DeflateStream& stream) {
      // The declaration is written by hand, since printing from the root element does not produce
      // one.
      stream.Write(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                   "\n");
      DeflateWriter writer(stream);
      element.print(writer, "", pugi::format_raw);
    };
  };
  // The main part block by block: a sealed one goes on from the stream its sealed blocks are
  // in, and finished rows are printed from their text.
  auto blockByBlock = [this](DeflateStream& stream) {
    auto [head, foot] = Frame();
    if (sealed_) sealed_->Settle();
    // The sealed stream already begins with the head it was sealed with. It can be continued only
    // while the head is still the same; after a change to it, the new head is written and the
    // sealed blocks' text follows it.
    if (sealed_ && head == sealedHead_) {
      stream.ContinueFrom(*sealed_);
    } else {
      stream.Write(head);
      if (sealed_) stream.Write(SealedBlocksXml());
    }
    DeflateWriter writer(stream);
    for (pugi::xml_node n = body_.first_child(); n; n = n.next_sibling()) PrintBlock(n, writer);
    stream.Write(foot);
  };
  // The content types first, then the package's parts in their order, then those the document
  // added (main part, its relationships, the style part).
  const std::string relsPart = RelationshipsPartOf(mainPart_);
  // Null when the style sheet has no change to save; the style part then falls to the last branch
  // of the loop and is copied from the package.
  const StyleSheet* changedStyles = styles_.Changed();
  const bool stylesOut = changedStyles != nullptr;
  const std::string stylesPart = stylesOut ? StylesPartName() : std::string();
  std::vector<std::string> names = package_.Names();
  // A part the package already has keeps its place in the order, so only missing ones are
  // appended. The empty name stands for "no style part to write".
  for (const std::string& added : {mainPart_, relsPart, stylesPart})
    if (!added.empty() && !package_.Has(added)) names.push_back(added);

  ZipWriter zip(pool);
  zip.Add("[Content_Types].xml", types_.Serialize());
  for (const std::string& name : names) {
    if (name == "[Content_Types].xml") continue;
    if (name == mainPart_) {
      // Printing the whole tree at once works only when it holds every block and row; with sealed
      // blocks or finished rows the text has to be put together block by block.
      if (sealed_ || !finished_.Empty()) zip.Add(name, blockByBlock);
      else zip.Add(name, printed(xml_.document_element()));
    } else if (name == relsPart) zip.Add(name, mainRels_.Serialize());
    else if (stylesOut && name == stylesPart) zip.Add(name, printed(changedStyles->xml.document_element()));
    else zip.Add(name, *package_.Find(name));
  }
  return zip.Finish();
}

// Sealed blocks must be back in the tree for this walk, but finished rows need not be: PrintBlock
// prints them from their text.
std::string DocumentModel::BodyXml() {
  Thaw();
  std::string xml;
  StringWriter out(xml);
  for (pugi::xml_node child : body_.children()) PrintBlock(child, out);
  return xml;
}

void DocumentModel::BuildBookmarkTable() {
  // Markers pair up by id; of several bookmarks with one name, the one that starts first is the
  // bookmark (the others stay in the text, unnamed for the document).
  struct Pair {
    size_t order;
    pugi::xml_node start, end;
  };
  std::unordered_map<std::string, std::pair<size_t, pugi::xml_node>> openById;
  std::vector<Pair> pairs;
  size_t starts = 0;
  ForEachElement(body_, [&](pugi::xml_node node) {
    if (Is(node, "w:bookmarkStart")) {
      // The number records where the start stands among all starts, for the sort below. Of two
      // starts with one id still open, the later replaces the earlier.
      openById[node.attribute("w:id").value()] = {starts++, node};
    } else if (Is(node, "w:bookmarkEnd")) {
      auto it = openById.find(node.attribute("w:id").value());
      if (it == openById.end()) return;
      pairs.push_back({it->second.first, it->second.second, node});
      // A matched start is taken out, so a second end with the same id finds nothing to pair with.
      openById.erase(it);
    }
    // Keeps the next id above those seen here: markers with ids 0, 4 and 7 leave it at 8.
    if (IsMarker(node))
      nextBookmarkId_ = std::max<int64_t>(nextBookmarkId_, node.attribute("w:id").as_llong() + 1);
  });
  // Pairs were collected in the order of their ends. For A start, B start, B end, A end the list
  // is B, A; sorting by start gives A, B, so if both have one name, A is the one kept.
  std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.order < b.order; });
  for (const Pair& pair : pairs) {
    std::string name = pair.start.attribute("w:name").value();
    std::string key = FoldBookmarkName(name);
    if (name.empty() || bookmarks_.count(key)) continue;
    bookmarks_.emplace(key, BookmarkMarkers{name, pair.start, pair.end});
    bookmarkIdToKey_[pair.start.attribute("w:id").value()] = key;
  }
}

// Collects the markers of all subtrees before registering them, so that a bookmark starting in one
// new row and ending in another is still seen as a pair.
void DocumentModel::RegisterBookmarks(std::vector<pugi::xml_node>& subtrees) {
  std::vector<pugi::xml_node> markers;
  for (pugi::xml_node subtree : subtrees)
    ForEachElement(subtree, [&](pugi::xml_node node) {
      if (IsMarker(node)) markers.push_back(node);
    });
  RegisterMarkers(markers, subtrees);
}

// Pairs the new markers by the ids they came with, then gives each kept pair a fresh id from the
// document's counter. Ends without a start, starts without an end, and pairs with an empty or
// taken name are removed. Removal waits until the pairing is done, because the loop still reads
// the handles in `markers`.
void DocumentModel::RegisterMarkers(const std::vector<pugi::xml_node>& markers,
                                    std::vector<pugi::xml_node>& subtrees) {
  if (markers.empty()) return;
  std::unordered_map<std::string, pugi::xml_node> starts;
  std::vector<pugi::xml_node> drop;
  for (pugi::xml_node m : markers)
    if (Is(m, "w:bookmarkStart")) starts[m.attribute("w:id").value()] = m;
  for (pugi::xml_node m : markers) {
    if (!Is(m, "w:bookmarkEnd")) continue;
    auto it = starts.find(m.attribute("w:id").value());
    if (it == starts.end()) {
      drop.push_back(m);
      continue;
    }
    pugi::xml_node start = it->second;
    // Matched starts leave the map, so what remains after the loop are the starts that found no
    // end.
    starts.erase(it);
    std::string name = start.attribute("w:name").value();
    std::string key = FoldBookmarkName(name);
    if (name.empty() || bookmarks_.count(key)) {  // the document keeps its own bookmark
      drop.push_back(start);
      drop.push_back(m);
      continue;
    }
    // Incoming ids may equal ids already in the document. With the counter at 8, a pair that came
    // with id 0 gets 8 on both markers and the counter goes to 9.
    std::string id = std::to_string(nextBookmarkId_++);
    start.attribute("w:id").set_value(id.c_str());
    m.attribute("w:id").set_value(id.c_str());
    bookmarks_.emplace(key, BookmarkMarkers{name, start, m});
    bookmarkIdToKey_[id] = key;
  }
  for (auto& [id, start] : starts) drop.push_back(start);
  for (pugi::xml_node m : drop) {
    // The handle is blanked before the node is freed, so the caller's list does not keep a pointer
    // to freed memory.
    for (pugi::xml_node& root : subtrees)
      if (root == m) root = pugi::xml_node();
    Unlink(m);
  }
}

// Takes one of three ways: copies from a tree of the same text parsed earlier, parsing into a
// scratch element and moving the nodes over, or, for rows at the end of a table, parsing straight
// into the table. Afterwards all three share the same steps for positions, bookmarks and row
// locator.
std::vector<pugi::xml_node> DocumentModel::InsertParsedBefore(pugi::xml_node parent, pugi::xml_node before,
                                                              std::string_view xml, Bookmarks bookmarks) {
  const bool rows = Is(parent, "w:tbl");
  // Taken before the insertion, this is the index the first new row will have: two rows put before
  // row 5 become 5 and 6, and the old row 5 becomes 7.
  int32_t beforeIndex = rows && before && Is(before, "w:tr") ? IndexOfRow(before) : 0;
  parsedSinceSeal_ += xml.size();
  std::vector<pugi::xml_node> nodes;
  if (pugi::xml_node proto = RepeatedText(xml)) {
    // Copies of a tree parsed once in this document share its strings: the text stays once.
    for (pugi::xml_node child = proto.first_child(); child; child = child.next_sibling())
      nodes.push_back(before ? parent.insert_copy_before(child, before) : parent.append_copy(child));
  } else if (!rows || before) {
    // append_buffer can add only at the end of a node, so nodes meant for a place before another
    // are parsed aside first.
    pugi::xml_node scratch = xml_.append_child("scratch");
    pugi::xml_parse_result parsed = scratch.append_buffer(xml.data(), xml.size(), kParseOptions);
    assert(parsed);
    (void)parsed;
    while (pugi::xml_node child = scratch.first_child())
      nodes.push_back(before ? parent.insert_move_before(child, before) : parent.append_move(child));
    // Only the emptied element goes. The parsed text belongs to the document, so the strings of
    // the moved nodes stay valid.
    xml_.remove_child(scratch);
  } else {
    // Marks where the new nodes will begin; in a table without children they begin at its first
    // child.
    pugi::xml_node last = parent.last_child();
    pugi::xml_parse_result parsed = parent.append_buffer(xml.data(), xml.size(), kParseOptions);
    assert(parsed);
    (void)parsed;
    for (pugi::xml_node n = last ? last.next_sibling() : parent.first_child(); n; n = n.next_sibling())
      nodes.push_back(n);
  }
  std::erase_if(nodes, [](pugi::xml_node n) { return n.type() != pugi::node_element; });
  // Has to come before the registration, which may free the first node when it is a marker the
  // document cannot keep.
  Touch(nodes.empty() ? parent : nodes.front());
  if (bookmarks == Bookmarks::kRegister) RegisterBookmarks(nodes);
  if (rows) {
    int32_t added = 0;
    for (pugi::xml_node n : nodes) added += Is(n, "w:tr") ? 1 : 0;
    TableLocator& loc = Locator(parent);
    // The locator moves to the front of the new nodes, because rows after them have shifted. Rows
    // appended at the end shift nothing, so beforeIndex is 0 and the locator stays as it is.
    if (beforeIndex > 0 && !nodes.empty() && nodes.front()) {
      loc.row = nodes.front();
      loc.index = beforeIndex;
    }
    // A count of -1 means not counted yet and must stay so; adding to it would make it look like a
    // real count.
    if (loc.count >= 0) loc.count += added;
    grownTable_ = parent;
    rowsSinceFinish_ += static_cast<size_t>(added);
  }
  return nodes;
}

pugi::xml_node DocumentModel::RepeatedText(std::string_view xml) {
  // A report pastes one copied row or block thousands of times: the second time the same text
  // comes, it is parsed once more, into a tree of its own that the copies are made from. Only
  // the last short text is remembered, so a long paste (in pieces of megabytes) costs nothing here.
  static constexpr size_t kRepeatedTextBytes = size_t{64} << 10;
  // A text over 65536 bytes leaves before the comparison, so a short text remembered earlier and
  // its tree survive it.
  if (xml.size() > kRepeatedTextBytes) return {};
  // A different text frees the old tree and is only remembered. The next call with the same text
  // builds the tree, and calls after that get it ready made.
  if (xml != repeatedXml_) {
    if (repeatedTree_) xml_.remove_child(repeatedTree_);
    repeatedTree_ = pugi::xml_node();
    repeatedXml_.assign(xml);
    return {};
  }
  if (!repeatedTree_) {
    repeatedTree_ = xml_.append_child("repeated");
    pugi::xml_parse_result parsed = repeatedTree_.append_buffer(xml.data(), xml.size(), kParseOptions);
    assert(parsed);
    (void)parsed;
  }
  return repeatedTree_;
}

pugi::xml_node DocumentModel::InsertMoveBefore(pugi::xml_node parent, pugi::xml_node before,
                                               pugi::xml_node node) {
  if (Is(node, "w:tbl")) ReviveRows(node);  // finished rows stand only in tables of the body
  SelectionLeaves(node);
  // Both places go stale: this call marks the block the node leaves, the one after the move marks
  // where it arrives.
  Touch(node);
  pugi::xml_node moved = before ? parent.insert_move_before(node, before) : parent.append_move(node);
  assert(moved);
  Touch(moved, Arrival::kMoved);
  // The move changes row indexes in the table left as well as in the one entered, so the
  // remembered rows are all forgotten.
  if (Is(moved, "w:tr") || Is(moved, "w:tbl")) locators_.clear();
  return moved;
}

void DocumentModel::MoveInlineToEnd(pugi::xml_node p, pugi::xml_node node) {
  assert(Is(p, "w:p") && node.parent() != p);
  Touch(node);
  // Read before the move, after which parent() would already give p.
  pugi::xml_node from = node.parent();
  pugi::xml_node moved = p.append_move(node);
  assert(moved);
  (void)moved;
  Touch(p);
  auto follow = [&](InlinePoint& point) {
    // A point is followed only if it stood directly before the node in the old paragraph. Its
    // `before` needs no change: a move within one document keeps the node itself.
    if (point.paragraph == from && point.before == node) point.paragraph = p;
  };
  if (auto* point = std::get_if<InsertionPoint>(&selection_)) follow(point->at);
  if (auto* span = std::get_if<InlineSpan>(&selection_)) {
    follow(span->start);
    follow(span->end);
  }
}

// The two cases are needed throughout because pugixml inserts nothing when the node to insert
// before is empty; an empty `before` therefore means appending.
pugi::xml_node DocumentModel::InsertElementBefore(pugi::xml_node parent, pugi::xml_node before,
                                                  const char* name) {
  pugi::xml_node node;
  if (pugi::xml_node proto = prototypes_.child(name))
    node = before ? parent.insert_copy_before(proto, before) : parent.append_copy(proto);
  else node = before ? parent.insert_child_before(name, before) : parent.append_child(name);
  assert(node);
  Touch(node);
  return node;
}

// Finished rows are brought back only when proto is a table of this document, since a tree from
// elsewhere has no runs kept here.
pugi::xml_node DocumentModel::InsertCopyBefore(pugi::xml_node parent, pugi::xml_node before,
                                               pugi::xml_node proto) {
  assert(proto);
  // A copy would share the runs of finished rows: they come back first.
  if (Is(proto, "w:tbl") && proto.root() == xml_.root()) ReviveRows(proto);
  pugi::xml_node node = before ? parent.insert_copy_before(proto, before) : parent.append_copy(proto);
  assert(node);
  Touch(node);
  if (Is(node, "w:tr") || Is(node, "w:tbl")) locators_.clear();
  std::vector<pugi::xml_node> copies{node};
  RegisterBookmarks(copies);
  // Read from the vector, not from `node`: registration empties the entry when the copy was itself
  // a marker that had to be dropped.
  return copies.front();
}

pugi::xml_node DocumentModel::ChildOrNew(pugi::xml_node parent, const char* name, Place place) {
  if (pugi::xml_node child = parent.child(name)) return child;
  // In a parent without children first_child() is empty, so kFirst appends, which is then the same
  // place.
  return InsertElementBefore(parent, place == Place::kFirst ? parent.first_child() : pugi::xml_node(), name);
}

void DocumentModel::SetAttribute(pugi::xml_node element, const char* name, std::string_view value) {
  // Character positions count no attribute, so nothing is made stale.
  assert(element.type() == pugi::node_element && !IsMarker(element));
  pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) attribute = element.append_attribute(name);
  // The length is passed along because a string_view need not end in a NUL.
  attribute.set_value(value.data(), value.size());
}

void DocumentModel::SetText(pugi::xml_node element, std::string_view text) {
  assert(element.type() == pugi::node_element);
  // New text may have another length, which shifts the positions after it.
  Touch(element);
  element.text().set(text.data(), text.size());
}

void DocumentModel::RemoveChild(pugi::xml_node parent, const char* name) {
  if (pugi::xml_node child = parent.child(name)) Remove(child);
}

// The blocks before staleBlock_ are unchanged and in their places at the start of the body; every
// other body child stands after them. Each primitive keeps that so: a node the index does not
// know, or one just moved, stands after the nearest block before it that the index knows.
void DocumentModel::Touch(pugi::xml_node node, Arrival arrival) {
  // Nothing can be staler than 0, so the climb is saved. Otherwise the node's body-level block is
  // found and staleBlock_ lowered, never raised: with 10 blocks valid, a change inside block 4
  // leaves 4. A new block standing after block 4 is unknown to the index, so block 4 is found
  // before it and 5 stay valid.
  if (staleBlock_ == 0) return;
  pugi::xml_node top = node;
  while (top && top.parent() != body_) top = top.parent();
  if (!top) {
    // Climbing from the body itself also ends with no block; a change to the body as a whole makes
    // every position stale.
    if (node == body_) staleBlock_ = 0;
    return;  // outside the body: scratch nodes, prototypes, what is kept aside
  }
  const bool movedHere = arrival == Arrival::kMoved && top == node;
  // This block has already been made stale since the last count. A block that has just moved is
  // let through, because its new place may lie further forward.
  if (top == lastTouched_ && !movedHere) return;
  lastTouched_ = top;
  // A moved block is still listed under its old number, so the search starts at the block before
  // it.
  for (pugi::xml_node n = movedHere ? top.previous_sibling() : top; n; n = n.previous_sibling()) {
    auto it = positions_.blockByNode.find(n.internal_object());
    if (it == positions_.blockByNode.end()) continue;
    if (it->second < staleBlock_) staleBlock_ = n == top ? it->second : it->second + 1;
    return;
  }
  // No block known to the index stands before this one, so counting starts again from the front.
  staleBlock_ = 0;
}

void DocumentModel::Unlink(pugi::xml_node node) {
  // Must come before the removal: once unlinked, the node has no parent to climb from.
  Touch(node);
  node.parent().remove_child(node);
  // The removed node's memory may come back as a new node: it must not pass for the block last
  // touched.
  lastTouched_ = pugi::xml_node();
}

void DocumentModel::Remove(pugi::xml_node node, std::optional<InlinePoint> relocate) {
  RemoveImpl(node, relocate, Locators::kReset);
}

// Works in a fixed order: finished rows come back, the selection steps out, holds are told,
// bookmarks are settled, and the node is freed last. When `relocate` is given it must lie outside
// the node, or the markers moved there are deleted along with it.
void DocumentModel::RemoveImpl(pugi::xml_node node, std::optional<InlinePoint> relocate, Locators locators) {
  assert(node && node.parent());
  if (Is(node, "w:tbl")) ReviveRows(node);  // its finished rows' bookmarks go or move as the others
  SelectionLeaves(node);
  // Markers are gathered first because the loop below moves and frees some of them, which would
  // disturb a walk in progress.
  std::vector<pugi::xml_node> markers;
  bool holdsRows = false;
  // The holds on removed nodes tell from now on that their node was deleted.
  ForEachElement(node, [&](pugi::xml_node n) {
    if (IsMarker(n)) markers.push_back(n);
    else if (Is(n, "w:tr") || Is(n, "w:tbl")) holdsRows = true;
    held_.Removed(n);
  });
  for (pugi::xml_node marker : markers) {
    auto key = bookmarkIdToKey_.find(marker.attribute("w:id").value());
    if (key == bookmarkIdToKey_.end()) continue;
    auto bookmark = bookmarks_.find(key->second);
    // An id alone does not prove that this is the registered marker: another node may carry the
    // same id. Such a marker simply goes with the subtree.
    if (bookmark == bookmarks_.end() || (bookmark->second.start != marker && bookmark->second.end != marker))
      continue;
    pugi::xml_node partner = bookmark->second.start == marker ? bookmark->second.end : bookmark->second.start;
    // With both markers inside, the first one reached deletes the bookmark; the second then finds
    // no entry for its id and is passed over.
    if (IsAncestorOrSelf(node, partner)) {
      bookmarkIdToKey_.erase(key);
      bookmarks_.erase(bookmark);
    } else if (relocate) {
      // Several markers moved to one point keep their order, as each is put directly before the
      // same node or at the end of the paragraph.
      Touch(marker);
      relocate->before ? relocate->paragraph.insert_move_before(marker, relocate->before)
                       : relocate->paragraph.append_move(marker);
      Touch(marker, Arrival::kMoved);
    } else {
      // The partner stands outside the subtree, so the selection has to step off it separately.
      SelectionLeaves(partner);
      Unlink(partner);
      bookmarkIdToKey_.erase(key);
      bookmarks_.erase(bookmark);
    }
  }
  // Locators are keyed by node address and hold row handles. After rows or tables are freed, an
  // address may come back as another node, so none is kept.
  if (holdsRows && locators == Locators::kReset) locators_.clear();
  Unlink(node);
}

void DocumentModel::SelectionLeaves(pugi::xml_node subtree) {
  auto inside = [&](pugi::xml_node n) { return n && IsAncestorOrSelf(subtree, n); };
  // A point whose paragraph stays but whose next node goes moves on to what follows that node.
  auto keeps = [&](InlinePoint& point) {
    if (inside(point.paragraph)) return false;
    if (!inside(point.before)) return true;
    // Climbs to the paragraph's own child that holds the node. With runs r1 and r2 and the point
    // before r1, removing r1 puts the point before r2; removing a last child leaves it empty,
    // meaning the paragraph's end.
    pugi::xml_node top = point.before;
    while (top.parent() != point.paragraph) top = top.parent();
    point.before = top.next_sibling();
    return true;
  };
  const bool kept =
      std::visit(Overloaded{[&](InsertionPoint& s) { return keeps(s.at); },
                            [&](InlineSpan& s) {
                              if (inside(s.start.paragraph) || inside(s.end.paragraph)) return false;
                              return keeps(s.start) && keeps(s.end);
                            },
                            [&](CellBlock& s) { return !inside(s.anchor) && !inside(s.active); },
                            [&](RowSpan& s) { return !inside(s.first) && !inside(s.last); },
                            [](WholeStory&) { return true; }},
                 selection_);
  // The subtree is still in the tree at this moment, so the reset is told to avoid its paragraphs.
  if (!kept) ResetSelection(subtree);
}

void DocumentModel::ResetSelection(pugi::xml_node avoid) {
  // Bringing sealed blocks back here would pull the tree from under the operation that removes
  // `avoid`: the selection waits at the first live paragraph, and moves when next asked for.
  selectionAtStart_ = sealed_ != nullptr;
  pugi::xml_node first = body_.find_node(
      [&](pugi::xml_node n) { return Is(n, "w:p") && !(avoid && IsAncestorOrSelf(avoid, n)); });
  // The insertion point goes after the paragraph properties. In a paragraph without content
  // `before` ends up empty, which means its end.
  pugi::xml_node before = first.first_child();
  while (before && Is(before, "w:pPr")) before = before.next_sibling();
  selection_ = InsertionPoint{InlinePoint{first, before}};
}

void DocumentModel::SelectStoryStart() {
  selectionAtStart_ = false;
  // With the sealed blocks back, the reset finds the story's real first paragraph and does not put
  // the selection off again.
  Thaw();
  ResetSelection({});
}

DocumentModel::TableLocator& DocumentModel::Locator(pugi::xml_node tbl) {
  // A table asked for the first time gets a fresh locator here, with no row remembered and no
  // count.
  return locators_[tbl.internal_object()];
}

// With 100 rows counted, row 40 remembered and row 90 wanted, the distances are 89 from the first
// row, 50 from the remembered one and 10 from the last, so the walk goes back from the last. An
// uncounted table cannot start from its end.
pugi::xml_node DocumentModel::RowAt(pugi::xml_node tbl, int32_t index) {
  if (index < 1) return {};
  TableLocator& loc = Locator(tbl);
  if (loc.count >= 0 && index > loc.count) return {};
  // Walks from the nearest of the first row, the last one used and the last row; `first` is the
  // index of the first row the child at hand stands for.
  pugi::xml_node node = FirstRowChild(tbl);
  int32_t first = 1;
  if (loc.index > 0 && std::abs(index - loc.index) < index - 1) {
    node = loc.row;
    first = loc.index;
  }
  if (loc.count >= 0 && loc.count - index < std::abs(index - first)) {
    node = LastRowChild(tbl);
    first = loc.count - RowsIn(node) + 1;
  }
  while (node) {
    // A placeholder covers as many indexes as its run has rows: starting at 11 with 20 rows, it
    // stands for 11 to 30.
    const int32_t size = RowsIn(node);
    if (index >= first && index < first + size) break;
    if (index >= first + size) {
      pugi::xml_node next = NextRowChild(node);
      if (!next) {
        // Running off the end gives the total for free: a last child that starts at 12 and is one
        // row makes the count 12, so later calls past the end return at once.
        loc.count = first + size - 1;
        return {};
      }
      first += size;
      node = next;
    } else {
      node = PreviousRowChild(node);
      // The index drops by the size of the child now reached, not of the one just left, since
      // `first` names the reached child's first row.
      if (node) first -= RowsIn(node);
    }
  }
  if (!node) return {};
  // The wanted row lies in a finished run and has to become a node again. In a run starting at 11,
  // row 15 is at offset 4.
  if (!Is(node, "w:tr")) node = ReviveAround(node, index - first);
  loc.row = node;
  loc.index = index;
  return node;
}

// Searches outwards from the remembered row in both directions at once, so a row three places away
// is found in about three steps whichever side it is on. Without a remembered row, or if both
// directions run out, it counts from the first row.
int32_t DocumentModel::IndexOfRow(pugi::xml_node tr) {
  pugi::xml_node tbl = tr.parent();
  TableLocator& loc = Locator(tbl);
  if (loc.index > 0) {
    pugi::xml_node up = loc.row, down = loc.row;
    int32_t upFirst = loc.index, downFirst = loc.index;
    while (up || down) {
      if (down == tr || up == tr) {
        loc.row = tr;
        loc.index = down == tr ? downFirst : upFirst;
        return loc.index;
      }
      if (down) {
        const int32_t size = RowsIn(down);
        down = NextRowChild(down);
        downFirst += size;
      }
      if (up) {
        // Steps back before subtracting, because the size that counts is that of the child arrived
        // at; going down, the size of the child left is added.
        up = PreviousRowChild(up);
        if (up) upFirst -= RowsIn(up);
      }
    }
  }
  int32_t index = 1;
  for (pugi::xml_node node = FirstRowChild(tbl); node && node != tr; node = NextRowChild(node))
    index += RowsIn(node);
  loc.row = tr;
  loc.index = index;
  return index;
}

int32_t DocumentModel::RowCount(pugi::xml_node tbl) {
  TableLocator& loc = Locator(tbl);
  // Counted once by a full walk in which placeholders add their runs' rows; insertions and
  // RemoveRow then keep the number up to date.
  if (loc.count < 0) {
    loc.count = 0;
    for (pugi::xml_node node = FirstRowChild(tbl); node; node = NextRowChild(node)) loc.count += RowsIn(node);
  }
  return loc.count;
}

std::vector<pugi::xml_node> DocumentModel::InsertRowCopiesBefore(pugi::xml_node tbl, pugi::xml_node beforeRow,
                                                                 const std::vector<pugi::xml_node>& protos) {
  // Found before inserting, while it is still the index the first new row is going to take.
  int32_t beforeIndex = beforeRow ? IndexOfRow(beforeRow) : 0;
  std::vector<pugi::xml_node> rows;
  for (pugi::xml_node proto : protos) {
    pugi::xml_node row;
    if (proto) row = beforeRow ? tbl.insert_copy_before(proto, beforeRow) : tbl.append_copy(proto);
    else row = beforeRow ? tbl.insert_child_before("w:tr", beforeRow) : tbl.append_child("w:tr");
    assert(row);
    rows.push_back(row);
  }
  Touch(tbl);
  // All copies are registered in one call, so a bookmark reaching from one copied row into another
  // keeps both its markers.
  RegisterBookmarks(rows);
  grownTable_ = tbl;
  rowsSinceFinish_ += rows.size();
  TableLocator& loc = Locator(tbl);
  if (beforeRow && !rows.empty()) {
    loc.row = rows.front();
    loc.index = beforeIndex;
  }
  if (loc.count >= 0) loc.count += static_cast<int32_t>(rows.size());
  return rows;
}

void DocumentModel::RemoveRow(pugi::xml_node tr, std::optional<InlinePoint> relocate) {
  pugi::xml_node tbl = tr.parent();
  int32_t index = IndexOfRow(tr);
  // A copy, worked out while the row's neighbours can still be reached from it, and stored once
  // the row is gone.
  TableLocator saved = Locator(tbl);
  // The next row inherits the index: after removing row 5, the old row 6 is 5. At the end of the
  // table the previous row is remembered with its own index, one less. If neither neighbour is a
  // live row, none is remembered.
  if (pugi::xml_node next = NextRowChild(tr); Is(next, "w:tr")) {
    saved.row = next;
    saved.index = index;
  } else if (pugi::xml_node previous = PreviousRowChild(tr); Is(previous, "w:tr")) {
    saved.row = previous;
    saved.index = index - 1;
  } else {
    saved.index = 0;
  }
  if (saved.count >= 0) --saved.count;
  RemoveImpl(tr, relocate, Locators::kKeptByCaller);
  locators_[tbl.internal_object()] = saved;
  // A table's first and last rows are never finished ones: a run left at either end gives its
  // row at that end back.
  if (pugi::xml_node front = FirstRowChild(tbl); IsRunPlaceholder(front)) (void)ReviveFrom(front, 0, 1);
  // Offsets count from 0, so in a run of 20 rows the last one is at 19.
  if (pugi::xml_node back = LastRowChild(tbl); IsRunPlaceholder(back))
    (void)ReviveFrom(back, RowsIn(back) - 1, 1);
}

const std::string* DocumentModel::BookmarkName(std::string_view name) const {
  auto it = bookmarks_.find(FoldBookmarkName(name));
  return it == bookmarks_.end() ? nullptr : &it->second.name;
}

std::optional<std::pair<int32_t, int32_t>> DocumentModel::BookmarkPositions(std::string_view name) {
  const std::string key = FoldBookmarkName(name);
  auto it = bookmarks_.find(key);
  if (it == bookmarks_.end()) return std::nullopt;
  // An empty start marker means the bookmark is out of the tree, in finished rows or in sealed
  // blocks. If it is still empty after the rows are back, it is sealed, and the positions noted
  // under its key answer without any parsing.
  if (!it->second.start) ReviveAllRows();  // it may stand in finished rows: then it comes back
  if (!it->second.start) return sealedPositions_.at(key);
  const PositionIndex& index = Positions();
  const int32_t start = index.MarkerPosition(it->second.start), end = index.MarkerPosition(it->second.end);
  assert(start >= 0 && end >= 0);
  return std::make_pair(start, end);
}

const BookmarkMarkers* DocumentModel::FindBookmark(std::string_view name) {
  auto it = bookmarks_.find(FoldBookmarkName(name));
  if (it == bookmarks_.end()) return nullptr;
  // Rows are tried first because bringing sealed blocks back parses the tree anew; that is done
  // only if the marker is still empty.
  if (!it->second.start) ReviveAllRows();  // values change, the table's keys do not
  if (!it->second.start) Thaw();
  return &it->second;
}

void DocumentModel::DeleteBookmark(std::string_view name) {
  auto it = bookmarks_.find(FoldBookmarkName(name));
  if (it == bookmarks_.end()) return;
  if (!it->second.start) ReviveAllRows();
  if (!it->second.start) Thaw();
  bookmarkIdToKey_.erase(it->second.start.attribute("w:id").value());
  // The handles are copied out first, since erasing the entry destroys the struct that holds them.
  pugi::xml_node start = it->second.start, end = it->second.end;
  bookmarks_.erase(it);
  // Both calls are needed even for neighbouring markers: a point before the start first moves on
  // to the end marker, and the second call takes it past that one too.
  SelectionLeaves(start);
  SelectionLeaves(end);
  Unlink(start);
  Unlink(end);
}

std::vector<std::string> DocumentModel::BookmarkNames() const {
  std::vector<std::string> names;
  for (const auto& [key, markers] : bookmarks_) names.push_back(markers.name);
  // The table has no order of its own, so names are sorted by their folded form but returned as
  // written: "alpha" comes before "Beta".
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return FoldBookmarkName(a) < FoldBookmarkName(b);
  });
  return names;
}

const PositionIndex& DocumentModel::Positions() {
  if (staleBlock_ != kPositionsHold) {
    ResumePositionIndex(positions_, body_, staleBlock_, sealedCharacters_, &finished_);
    staleBlock_ = kPositionsHold;
    // The block last touched counts as valid again. If it were still remembered, Touch would skip
    // the next change in it and the index would stay out of date.
    lastTouched_ = pugi::xml_node();
  }
  return positions_;
}

const PositionIndex& DocumentModel::PositionsFrom(int32_t position) {
  return PositionsFrom(position, position);
}

const PositionIndex& DocumentModel::PositionsFrom(int32_t from, int32_t to) {
  // With 5000 sealed characters, position 4999 brings the blocks back and 5000 does not. The two
  // ends may come in either order.
  if (sealed_ && std::min(from, to) < sealedCharacters_) Thaw();
  // Checked after the sealed blocks are back, as their positions belong to the range too. Bringing
  // rows back makes the index stale, so it is asked for again on return.
  if (Positions().ReachesFinished(std::min(from, to), std::max(from, to))) ReviveAllRows();
  return Positions();
}

}  // namespace vexil::docx::detail
