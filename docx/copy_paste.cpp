#include "docx/copy_paste.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "docx/block_pieces.h"
#include "docx/content_ops.h"
#include "docx/parallel_deflate.h"
#include "docx/string_writer.h"
#include "docx/wml.h"
#include "docx/word_errors.h"

namespace vexil::docx::detail {

namespace {

pugi::xml_node PreviousBlock(pugi::xml_node node) {
  pugi::xml_node prev = node.previous_sibling();
  while (prev && (prev.type() != pugi::node_element || IsMarker(prev))) prev = prev.previous_sibling();
  return prev;
}

pugi::xml_node NextElement(pugi::xml_node node) {
  pugi::xml_node next = node.next_sibling();
  while (next && next.type() != pugi::node_element) next = next.next_sibling();
  return next;
}

bool PointAtParagraphStart(InlinePoint point) {
  for (pugi::xml_node n = ParagraphStart(point.paragraph).before; n && n != point.before;
       n = n.next_sibling())
    if (!IsMarker(n)) return false;
  return true;
}

bool HasInlineContent(pugi::xml_node p) {
  for (pugi::xml_node c : p.children())
    if (c.type() == pugi::node_element && !Is(c, "w:pPr") && !IsMarker(c)) return true;
  return false;
}

// Places a w:sectPr copy into a paragraph's properties, where CT_PPr wants it.
void PutSectionBreak(DocumentModel& model, pugi::xml_node p, pugi::xml_node sectPr) {
  pugi::xml_node pPr = model.ChildOrNew(p, "w:pPr", DocumentModel::Place::kFirst);
  model.RemoveChild(pPr, "w:sectPr");
  model.InsertCopyBefore(pPr, pPr.child("w:pPrChange"), sectPr);
}

void StartOnNewPage(DocumentModel& model, pugi::xml_node sectPr) {
  pugi::xml_node type = sectPr.child("w:type");
  std::string_view val = type.attribute("w:val").value();
  if (type && (val == "continuous" || val == "nextColumn")) model.Remove(type);
}

// Brings into the target what pasted nodes refer to in their source package.
class ResourceImporter {
 public:
  ResourceImporter(DocumentModel& target, const SourceSnapshot& source) : target_(target), source_(source) {}

  // kAdoptWhole: the target (empty, taking a whole story) takes the source's style part as it is;
  // kMerge: the styles the pasted nodes use are added to the target's.
  enum class Styles { kMerge, kAdoptWhole };
  void ImportStyles(Styles how) {
    if (!source_.styles) return;
    if (how == Styles::kAdoptWhole) {
      target_.ReplaceStyles(source_.styles);
      return;
    }
    const std::shared_ptr<StyleSheet>& own = target_.Styles();
    std::vector<pugi::xml_node> missing;
    for (const auto& [id, style] : source_.styles->byId)
      if (!own || !own->byId.count(id)) missing.push_back(style);
    if (missing.empty()) return;
    StyleSheet* sheet = target_.MutableStyles();
    pugi::xml_node root = sheet->xml.child("w:styles");
    for (pugi::xml_node style : source_.styles->xml.child("w:styles").children("w:style"))
      if (!sheet->byId.count(style.attribute("w:styleId").value())) root.append_copy(style);
    sheet->Reindex();
  }

  // Declares on the target's root the namespaces the source declared and the target lacks, and
  // adds the source's ignorable prefixes, so that pasted markup stays well-formed and readable.
  void ImportNamespaces() {
    pugi::xml_node root = target_.Root();
    for (const auto& [name, uri] : source_.namespaces)
      if (!root.attribute(name.c_str())) target_.SetAttribute(root, name.c_str(), uri);
    if (source_.ignorable.empty()) return;
    pugi::xml_attribute ignorable = root.attribute("mc:Ignorable");
    std::string tokens = ignorable ? ignorable.value() : "";
    std::istringstream in(source_.ignorable);
    for (std::string prefix; in >> prefix;)
      if ((" " + tokens + " ").find(" " + prefix + " ") == std::string::npos)
        tokens += (tokens.empty() ? "" : " ") + prefix;
    target_.SetAttribute(root, "mc:Ignorable", tokens);
  }

  // Brings along the lists and the related parts the pasted nodes use, found in one walk over
  // them: lists first, then the relationship ids in document order. With `markers`, the same
  // walk lists the bookmark markers too, in document order.
  void ImportReferences(const std::vector<pugi::xml_node>& pasted,
                        std::vector<pugi::xml_node>* markers = nullptr) {
    std::vector<pugi::xml_node> numbering;  // w:numId elements
    std::vector<std::pair<pugi::xml_node, pugi::xml_attribute>> relationships;
    for (pugi::xml_node root : pasted)
      ForEachElement(root, [&](pugi::xml_node n) {
        if (markers && IsMarker(n)) markers->push_back(n);
        const char* name = n.name();
        if (std::strcmp(name, "w:numId") == 0 && Is(n.parent(), "w:numPr")) numbering.push_back(n);
        CollectRelationshipIds(n, relationships);
      });
    ImportNumbering(numbering);
    for (auto [owner, a] : relationships)
      target_.SetAttribute(owner, a.name(), ImportRelationship(a.value()));
  }

  // Rewrites relationship ids (r:id, r:embed, ...) in the subtree to ids of the target.
  void Remap(pugi::xml_node subtree) {
    std::vector<std::pair<pugi::xml_node, pugi::xml_attribute>> relationships;
    ForEachElement(subtree, [&](pugi::xml_node n) { CollectRelationshipIds(n, relationships); });
    for (auto [owner, a] : relationships)
      target_.SetAttribute(owner, a.name(), ImportRelationship(a.value()));
  }

 private:
  static void CollectRelationshipIds(pugi::xml_node n,
                                     std::vector<std::pair<pugi::xml_node, pugi::xml_attribute>>& out) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      const char* name = a.name();
      if (name[0] == 'r' && name[1] == ':') out.emplace_back(n, a);
    }
  }

  // Lists the pasted nodes use come along as new lists of the target (fresh w:abstractNumId and
  // w:numId), so that they neither merge with nor change the target's own lists.
  void ImportNumbering(const std::vector<pugi::xml_node>& uses) {
    if (uses.empty()) return;
    const Relationship* sourceRel = source_.relationships.FindByType("/numbering");
    const std::string* sourceXml =
        sourceRel ? source_.package.Find(ResolveTarget(source_.mainPart, sourceRel->target)) : nullptr;
    if (!sourceXml) return;
    pugi::xml_document sourceDoc;
    if (!sourceDoc.load_buffer(sourceXml->data(), sourceXml->size())) return;
    pugi::xml_node sourceRoot = sourceDoc.child("w:numbering");

    std::string targetPart = "word/numbering.xml";
    if (const Relationship* rel = target_.MainRelationships().FindByType("/numbering"))
      targetPart = ResolveTarget(target_.MainPartName(), rel->target);
    pugi::xml_document targetDoc;
    if (const std::string* xml = target_.RawPackage().Find(targetPart))
      targetDoc.load_buffer(xml->data(), xml->size());
    pugi::xml_node root = targetDoc.child("w:numbering");
    if (!root) {
      root = targetDoc.append_child("w:numbering");
      root.append_attribute("xmlns:w") = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
      target_.MainRelationships().Add(
          "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering",
          RelativeTarget(target_.MainPartName(), targetPart), Relationships::Target::kInternal);
      target_.Types().SetOverride(
          targetPart, "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml");
    }
    long long nextAbstract = 0, nextNum = 1;
    for (pugi::xml_node a : root.children("w:abstractNum"))
      nextAbstract = std::max(nextAbstract, a.attribute("w:abstractNumId").as_llong() + 1);
    for (pugi::xml_node n : root.children("w:num"))
      nextNum = std::max(nextNum, n.attribute("w:numId").as_llong() + 1);

    std::unordered_map<std::string, std::string>& numIds = numIds_;
    for (pugi::xml_node use : uses) {
      std::string old = use.attribute("w:val").value();
      if (!numIds.count(old)) {
        pugi::xml_node num = sourceRoot.find_child_by_attribute("w:num", "w:numId", old.c_str());
        if (!num) continue;
        std::string abstractId(ChildVal(num, "w:abstractNumId"));
        pugi::xml_node abstractNum =
            sourceRoot.find_child_by_attribute("w:abstractNum", "w:abstractNumId", abstractId.c_str());
        std::string newAbstract = std::to_string(nextAbstract++), newNum = std::to_string(nextNum++);
        if (abstractNum) {
          pugi::xml_node firstNum = root.child("w:num");
          pugi::xml_node copy =
              firstNum ? root.insert_copy_before(abstractNum, firstNum) : root.append_copy(abstractNum);
          copy.attribute("w:abstractNumId").set_value(newAbstract.c_str());
        }
        pugi::xml_node numCopy = root.append_copy(num);
        numCopy.attribute("w:numId").set_value(newNum.c_str());
        SetVal(numCopy.child("w:abstractNumId"), "w:val", newAbstract);
        numIds.emplace(old, newNum);
      }
      if (auto it = numIds.find(old); it != numIds.end()) target_.SetAttribute(use, "w:val", it->second);
    }
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                      "\n";
    StringWriter out(xml);
    root.print(out, "", pugi::format_raw);
    target_.MutablePackage().Put(targetPart, std::move(xml));
  }

  std::string ImportRelationship(const std::string& id) {
    if (auto it = ids_.find(id); it != ids_.end()) return it->second;
    const Relationship* rel = source_.relationships.Find(id);
    if (!rel) return id;
    std::string newId;
    if (rel->external) {
      newId = target_.MainRelationships().Add(rel->type, rel->target, Relationships::Target::kExternal);
    } else {
      std::string part = ImportPart(ResolveTarget(source_.mainPart, rel->target));
      newId = target_.MainRelationships().Add(rel->type, RelativeTarget(target_.MainPartName(), part),
                                              Relationships::Target::kInternal);
    }
    ids_.emplace(id, newId);
    return newId;
  }

  std::string FreeName(const std::string& name) {
    if (!target_.RawPackage().Has(name)) return name;
    auto dot = name.rfind('.');
    std::string stem = name.substr(0, dot), extension = dot == std::string::npos ? "" : name.substr(dot);
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.pop_back();
    auto numbered = [&](uint64_t k) { return stem + std::to_string(k) + extension; };
    auto taken = [&](uint64_t k) { return target_.RawPackage().Has(numbered(k)); };
    // Imported parts are numbered from 1 up, so a document gathered from many pages holds a run
    // of taken numbers: doubling past it and halving back finds a free one in log n probes.
    uint64_t unused = 1;
    while (taken(unused)) unused *= 2;
    uint64_t low = unused / 2;  // taken, or 0
    while (unused - low > 1) {
      const uint64_t middle = low + (unused - low) / 2;
      if (taken(middle)) low = middle;
      else unused = middle;
    }
    return numbered(unused);
  }

  std::string ImportPart(const std::string& sourcePart) {
    if (auto it = parts_.find(sourcePart); it != parts_.end()) return it->second;
    std::string name = FreeName(sourcePart);
    parts_.emplace(sourcePart, name);
    if (auto data = source_.package.Share(sourcePart)) target_.MutablePackage().Put(name, data);
    std::string type = source_.types.TypeOf(sourcePart);
    if (!type.empty() && target_.Types().TypeOf(name) != type) target_.Types().SetOverride(name, type);
    if (const std::string* rels = source_.package.Find(RelationshipsPartOf(sourcePart))) {
      Relationships own = Relationships::Parse(*rels);
      Relationships copied;
      for (const Relationship& rel : own.All()) {
        Relationship r = rel;
        if (!rel.external) r.target = RelativeTarget(name, ImportPart(ResolveTarget(sourcePart, rel.target)));
        copied.AddWithId(r);
      }
      target_.MutablePackage().Put(RelationshipsPartOf(name), copied.Serialize());
    }
    return name;
  }

  DocumentModel& target_;
  const SourceSnapshot& source_;
  std::unordered_map<std::string, std::string> ids_;
  std::unordered_map<std::string, std::string> parts_;
  std::unordered_map<std::string, std::string> numIds_;  // the source's list ids to the target's
};

// The body's own section properties, which follow its last block: looked for from the end, so
// that a paste at the end of a long document does not walk the whole body.
pugi::xml_node BodySectionProperties(pugi::xml_node body) {
  for (pugi::xml_node n = body.last_child(); n; n = n.previous_sibling()) {
    if (n.type() != pugi::node_element) continue;
    if (Is(n, "w:sectPr")) return n;
    if (Is(n, "w:p") || Is(n, "w:tbl") || Is(n, "w:sdt")) return {};
  }
  return {};
}

std::vector<pugi::xml_node> WithoutBlanks(std::vector<pugi::xml_node> nodes) {
  std::erase_if(nodes, [](pugi::xml_node n) { return !n; });
  return nodes;
}

// Where inline content of the selection starts and ends; empty points for the other kinds.
InlinePoint InlineStartOf(const SelectionState& sel) {
  if (const auto* point = std::get_if<InsertionPoint>(&sel)) return point->at;
  if (const auto* span = std::get_if<InlineSpan>(&sel)) return span->start;
  return {};
}
InlinePoint InlineEndOf(const SelectionState& sel) {
  if (const auto* span = std::get_if<InlineSpan>(&sel)) return span->end;
  return InlineStartOf(sel);
}

// Deletes the selected inline content; the selection's points follow the deletion.
void DeleteSelectedSpan(DocumentModel& target, std::string_view overSeveralParagraphs) {
  const auto* span = std::get_if<InlineSpan>(&target.Selection());
  if (!span) return;
  if (!overSeveralParagraphs.empty() && span->start.paragraph != span->end.paragraph)
    RaiseWord(kCommandNotAvailable, std::string(overSeveralParagraphs));
  DeleteInline(target, span->start, span->end);
}

void PasteRows(DocumentModel& target, const Fragment& fragment, bool foreign) {
  SelectionState& sel = target.Selection();
  std::vector<pugi::xml_node> rows;
  if (std::holds_alternative<CellBlock>(sel) || std::holds_alternative<RowSpan>(sel)) {
    const auto* range = std::get_if<RowSpan>(&sel);
    pugi::xml_node first = range ? range->first : std::get<CellBlock>(sel).anchor.parent();
    rows = target.InsertParsedBefore(first.parent(), first, fragment.contentXml);
  } else if (InlineStartOf(sel).paragraph) {
    DeleteSelectedSpan(target, {});
    InlinePoint point = InlineStartOf(sel);
    pugi::xml_node p = point.paragraph;
    pugi::xml_node tbl = PreviousBlock(p);
    if (!Is(tbl, "w:tbl")) {
      if (!PointAtParagraphStart(point)) p = SplitParagraph(target, point);
      tbl = target.InsertElementBefore(p.parent(), p, "w:tbl");
      for (pugi::xml_node c : fragment.TableProperties().children()) target.AppendCopy(tbl, c);
    }
    rows = target.InsertParsedBefore(tbl, {}, fragment.contentXml);
    sel = InsertionPoint{point.paragraph == p ? point : ParagraphStart(p)};
  } else {
    RaiseWord(kCommandNotAvailable, "rows cannot be pasted over the whole story");
  }
  if (!foreign) return;
  ResourceImporter importer(target, *fragment.source);
  importer.ImportNamespaces();
  importer.ImportStyles(ResourceImporter::Styles::kMerge);
  importer.ImportReferences(WithoutBlanks(rows));
}

void PasteText(DocumentModel& target, const Fragment& fragment, bool foreign) {
  SelectionState& sel = target.Selection();
  if (const auto* cells = std::get_if<CellBlock>(&sel)) {
    pugi::xml_node tc = cells->anchor;
    SetCellText(target, tc, "");
    sel = InsertionPoint{InlinePoint{tc.child("w:p"), {}}};
  } else if (!InlineStartOf(sel).paragraph) {
    RaiseWord(kCommandNotAvailable, "text cannot be pasted over whole rows or the whole story");
  }
  DeleteSelectedSpan(target, "text cannot replace a selection over several paragraphs");
  InlinePoint at = InlineEndOf(sel);
  auto nodes = WithoutBlanks(target.InsertParsedBefore(at.paragraph, at.before, fragment.contentXml));
  sel = InsertionPoint{at};
  if (!foreign) return;
  ResourceImporter importer(target, *fragment.source);
  importer.ImportNamespaces();
  importer.ImportStyles(ResourceImporter::Styles::kMerge);
  importer.ImportReferences(nodes);
}

// A story's text in pieces of at least pieceBytes, cut by SplitBlocks' rule: its sealed first
// blocks read back only as the pieces are needed, then its printed rest.
class StoryPieces {
 public:
  StoryPieces(const Fragment& fragment, size_t pieceBytes) : fragment_(fragment), pieceBytes_(pieceBytes) {
    if (!fragment.sealedContent) {
      whole_ = SplitBlocks(fragment.contentXml, pieceBytes);
      return;
    }
    if (pieceBytes == std::numeric_limits<size_t>::max() || !BookmarksPairUp()) {
      // Pasted whole: not in pieces, or its markers pair up only over the whole text.
      wholeText_ = ReadAll(*fragment.sealedContent, fragment.contentXml.size());
      wholeText_.erase(0, fragment.sealedSkip);
      wholeText_ += fragment.contentXml;
      whole_ = {wholeText_};
      return;
    }
    reader_.emplace(*fragment.sealedContent);
    SkipHead(*reader_, buffer_);
  }

  // The next piece, valid until the next call; empty at the end.
  std::string_view Next() {
    if (!reader_) return next_ < whole_.size() ? whole_[next_++] : std::string_view();
    buffer_.erase(0, handedOut_);
    cutter_.Drop(handedOut_);
    handedOut_ = 0;
    for (;;) {
      const size_t cut = cutter_.NextCut(buffer_, pieceBytes_);
      if (cut != std::string_view::npos) return HandOut(cut);
      if (cutter_.Malformed() || !Refill()) return HandOut(buffer_.size());
    }
  }

 private:
  void SkipHead(DeflatedTextReader& reader, std::string& buffer) const {
    while (buffer.size() < fragment_.sealedSkip &&
           reader.ReadSome(buffer, fragment_.sealedSkip - buffer.size()) > 0) {
    }
    buffer.clear();
  }

  // One pass over the whole text, read back chunk by chunk, for its bookmark markers.
  bool BookmarksPairUp() const {
    DeflatedTextReader reader(*fragment_.sealedContent);
    std::string buffer;
    SkipHead(reader, buffer);
    BlockCutter scan;
    auto scanned = [&] {
      (void)scan.NextCut(buffer, std::numeric_limits<size_t>::max());
      const size_t done = scan.Scanned();
      buffer.erase(0, done);
      scan.Drop(done);
    };
    while (reader.ReadSome(buffer, kDeflateChunkSize) > 0) scanned();
    buffer += fragment_.contentXml;
    scanned();
    return scan.Complete(buffer) && scan.BookmarksPairUp();
  }

  std::string_view HandOut(size_t bytes) {
    handedOut_ = bytes;
    return std::string_view(buffer_).substr(0, bytes);
  }
  bool Refill() {
    if (reader_->ReadSome(buffer_, kDeflateChunkSize) > 0) return true;
    if (restAdded_) return false;
    restAdded_ = true;
    buffer_ += fragment_.contentXml;
    return !fragment_.contentXml.empty();
  }

  const Fragment& fragment_;
  const size_t pieceBytes_;
  std::vector<std::string_view> whole_;  // a story without sealed blocks, cut at once
  std::string wholeText_;                // a story with sealed blocks read back whole
  size_t next_ = 0;
  std::optional<DeflatedTextReader> reader_;
  std::string buffer_;
  size_t handedOut_ = 0;
  bool restAdded_ = false;
  BlockCutter cutter_;
};

// The w:sectPr of the section a story pasted before p lands in: that of the first paragraph from
// p on that ends a section, else the body's own; empty when the body has none.
pugi::xml_node ReceivingSection(pugi::xml_node p, pugi::xml_node body) {
  for (pugi::xml_node n = p; n; n = NextElement(n))
    if (Is(n, "w:p"))
      if (pugi::xml_node sectPr = n.child("w:pPr").child("w:sectPr")) return sectPr;
  return BodySectionProperties(body);
}

// Inserts a pasted story's pieces before a paragraph: each piece's references made the
// target's, its bookmarks registered. In a whole story pasted at body level, a table longer than
// a piece goes in row piece after row piece, its rows finishing as they come, so that the whole
// table is never a tree at once.
class PieceInserter {
 public:
  PieceInserter(DocumentModel& target, ResourceImporter* importer, DocumentModel::Bookmarks bookmarks,
                bool sectioned)
      : target_(target), importer_(importer), bookmarks_(bookmarks), sectioned_(sectioned) {}

  std::vector<pugi::xml_node> Insert(pugi::xml_node parent, pugi::xml_node p, std::string_view blocks) {
    std::vector<pugi::xml_node> nodes;
    auto add = [&](std::vector<pugi::xml_node> more) { nodes.insert(nodes.end(), more.begin(), more.end()); };
    while (!blocks.empty()) {
      const size_t least = DocumentModel::SealBytes();
      std::optional<LongTable> table;
      if (sectioned_ && blocks.size() > least) table = FindLongTable(blocks, least);
      if (!table) {
        add(Imported(target_.InsertParsedBefore(parent, p, blocks, bookmarks_)));
        break;
      }
      if (table->begin > 0)
        add(Imported(target_.InsertParsedBefore(parent, p, blocks.substr(0, table->begin), bookmarks_)));
      nodes.push_back(InsertLongTable(parent, p, blocks, *table));
      blocks.remove_prefix(table->end);
    }
    return nodes;
  }

 private:
  std::vector<pugi::xml_node> Imported(std::vector<pugi::xml_node> nodes) {
    nodes = WithoutBlanks(std::move(nodes));
    if (!importer_) return nodes;
    std::vector<pugi::xml_node> markers;
    importer_->ImportReferences(nodes, &markers);
    target_.RegisterMarkers(markers, nodes);
    return WithoutBlanks(std::move(nodes));
  }

  // The table without its rows first, then its rows piece by piece.
  pugi::xml_node InsertLongTable(pugi::xml_node parent, pugi::xml_node p, std::string_view blocks,
                                 const LongTable& table) {
    const std::string frame = std::string(blocks.substr(table.begin, table.firstRow - table.begin)) +
                              std::string(blocks.substr(table.rowsEnd, table.end - table.rowsEnd));
    std::vector<pugi::xml_node> tbl = Imported(target_.InsertParsedBefore(parent, p, frame, bookmarks_));
    assert(tbl.size() == 1 && Is(tbl.front(), "w:tbl"));
    size_t from = table.firstRow;
    for (size_t i = 0; i <= table.cuts.size(); ++i) {
      const size_t cut = i < table.cuts.size() ? table.cuts[i] : table.rowsEnd;
      (void)Imported(target_.AppendRowsParsedApart(tbl.front(), blocks.substr(from, cut - from), bookmarks_));
      target_.MaybeFinishRows();
      from = cut;
    }
    return tbl.front();
  }

  DocumentModel& target_;
  ResourceImporter* importer_;
  const DocumentModel::Bookmarks bookmarks_;
  const bool sectioned_;
};

// A whole story pasted before p after other blocks: the block before it ends its section with
// the receiving section's properties (a body without any gets an empty one).
void CloseSectionBefore(DocumentModel& target, pugi::xml_node p, pugi::xml_node previous) {
  pugi::xml_node body = target.LiveBody();
  pugi::xml_node receiving = ReceivingSection(p, body);
  if (!receiving) receiving = target.InsertElementBefore(body, {}, "w:sectPr");
  if (!previous) return;
  if (Is(previous, "w:p") && !previous.child("w:pPr").child("w:sectPr")) {
    PutSectionBreak(target, previous, receiving);
  } else if (!Is(previous, "w:p")) {
    pugi::xml_node breakParagraph = target.InsertElementBefore(p.parent(), p, "w:p");
    PutSectionBreak(target, breakParagraph, receiving);
  }
}

// The pasted story's last section takes the story's own section properties; a story without
// any keeps the receiving section's page set-up. Returns the section's properties.
pugi::xml_node TakeStorySection(DocumentModel& target, const Fragment& fragment, pugi::xml_node p,
                                ResourceImporter* importer) {
  pugi::xml_node receiving = ReceivingSection(p, target.LiveBody());
  if (!fragment.Section()) return receiving;
  pugi::xml_node section =
      target.InsertCopyBefore(receiving.parent(), receiving.next_sibling(), fragment.Section());
  target.Remove(receiving);
  if (importer) importer->Remap(section);
  return section;
}

void PasteBlocks(DocumentModel& target, const Fragment& fragment, bool foreign) {
  SelectionState& sel = target.Selection();
  if (target.HasSealed()) {
    // Pasted at the first live block, the story closes a sealed block with a section break.
    pugi::xml_node top = InlineStartOf(sel).paragraph;
    while (top && top.parent() != target.LiveBody()) top = top.parent();
    if (top && !PreviousBlock(top)) target.Thaw();
  }
  if (!InlineStartOf(sel).paragraph)
    RaiseWord(kCommandNotAvailable, "a document's content can be pasted only at an insertion point");
  DeleteSelectedSpan(target, "content cannot replace a selection over several paragraphs");
  InlinePoint point = InlineStartOf(sel);
  pugi::xml_node p = point.paragraph;
  if (!PointAtParagraphStart(point)) p = SplitParagraph(target, point);
  pugi::xml_node parent = p.parent();
  const bool bodyLevel = parent == target.LiveBody();
  pugi::xml_node previous = PreviousBlock(p);
  const bool hadPrevious = static_cast<bool>(previous);
  const bool targetEmpty = bodyLevel && !hadPrevious && !HasInlineContent(p) && !Is(NextElement(p), "w:p") &&
                           !Is(NextElement(p), "w:tbl");
  const bool sectioned = fragment.wholeStory && bodyLevel;

  if (sectioned) CloseSectionBefore(target, p, previous);

  std::unique_ptr<ResourceImporter> importer;
  if (foreign) {
    importer = std::make_unique<ResourceImporter>(target, *fragment.source);
    importer->ImportNamespaces();
    importer->ImportStyles(targetEmpty && fragment.wholeStory ? ResourceImporter::Styles::kAdoptWhole
                                                              : ResourceImporter::Styles::kMerge);
  }
  // The selection waits before the pasted content: sealing between the pieces of a long story
  // keeps its block in the tree, and finds p again through it.
  sel = InsertionPoint{ParagraphStart(p)};
  // A foreign paste walks the new nodes for their references anyway: that walk finds the bookmarks.
  const auto bookmarks =
      foreign ? DocumentModel::Bookmarks::kLeftToCaller : DocumentModel::Bookmarks::kRegister;
  // A long story goes in piece by piece, and what is pasted is sealed as it goes.
  StoryPieces pieces(fragment, sectioned ? DocumentModel::SealBytes() : std::numeric_limits<size_t>::max());
  // The story's first section starts on a new page: the first pasted section break, or else the
  // receiving section's properties.
  bool newPageSet = !(sectioned && hadPrevious);
  PieceInserter inserter(target, importer.get(), bookmarks, sectioned);
  std::string_view piece = pieces.Next();
  while (!piece.empty()) {
    auto nodes = inserter.Insert(parent, p, piece);
    for (size_t n = 0; n < nodes.size() && !newPageSet; ++n)
      if (pugi::xml_node s = nodes[n].child("w:pPr").child("w:sectPr")) {
        StartOnNewPage(target, s);
        newPageSet = true;
      }
    piece = pieces.Next();
    if (!piece.empty()) {
      target.MaybeSeal();
      p = std::get<InsertionPoint>(sel).at.paragraph;
      parent = p.parent();
    }
  }
  if (sectioned) {
    pugi::xml_node section = TakeStorySection(target, fragment, p, importer.get());
    if (!newPageSet) StartOnNewPage(target, section);
  }
  sel = InsertionPoint{ParagraphStart(p)};
  target.MaybeSeal();
}

}  // namespace

std::shared_ptr<Fragment> CopyRows(DocumentModel& model, pugi::xml_node firstRow, pugi::xml_node lastRow) {
  auto fragment = NewFragment(Fragment::Kind::kRows, model);
  pugi::xml_node tbl = firstRow.parent();
  for (const char* name : {"w:tblPr", "w:tblGrid"})
    if (pugi::xml_node c = tbl.child(name)) fragment->TableProperties().append_copy(c);
  StringWriter content(fragment->contentXml);
  model.PrintRows(firstRow, lastRow, content);
  return fragment;
}

std::shared_ptr<Fragment> CopyStory(DocumentModel& model) {
  auto fragment = NewFragment(Fragment::Kind::kBlocks, model);
  fragment->wholeStory = true;
  std::string live;
  StringWriter content(live);
  for (pugi::xml_node c : model.LiveBody().children()) {
    if (c.type() != pugi::node_element) continue;
    if (Is(c, "w:sectPr")) fragment->xml.child("fragment").child("section").append_copy(c);
    else model.PrintBlock(c, content);
  }
  fragment->contentXml = std::move(live);
  if (model.HasSealed())
    fragment->sealedContent =
        std::make_shared<DeflatedText>(model.SealedBlocksDeflated(fragment->sealedSkip));
  return fragment;
}

std::shared_ptr<Fragment> CopyInline(DocumentModel& model, InlinePoint from, InlinePoint to) {
  auto fragment = NewFragment(Fragment::Kind::kText, model);
  StringWriter content(fragment->contentXml);
  for (pugi::xml_node n = from.before; n && n != to.before; n = n.next_sibling())
    if (n.type() == pugi::node_element) n.print(content, "", pugi::format_raw);
  return fragment;
}

std::shared_ptr<Fragment> CopyParagraphs(DocumentModel& model, pugi::xml_node first, pugi::xml_node last) {
  auto fragment = NewFragment(Fragment::Kind::kBlocks, model);
  StringWriter content(fragment->contentXml);
  for (pugi::xml_node n = first; n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element && !Is(n, "w:sectPr")) model.PrintBlock(n, content);
    if (n == last) break;
  }
  return fragment;
}

void Paste(DocumentModel& target, const Fragment& fragment) {
  const bool foreign = fragment.source->documentId != target.Id();
  switch (fragment.kind) {
    case Fragment::Kind::kRows: PasteRows(target, fragment, foreign); break;
    case Fragment::Kind::kText: PasteText(target, fragment, foreign); break;
    case Fragment::Kind::kBlocks: PasteBlocks(target, fragment, foreign); break;
  }
  target.MaybeFinishRows();
}

}  // namespace vexil::docx::detail
