/*
 * Reads text out of WordprocessingML paragraphs and cells, and replaces it while keeping its
 * formatting. Reading runs through one collector that remembers open fields from run to run, so a
 * field's code stays out of the text. Writing splits the given string into paragraphs of pieces
 * and turns those into runs. An inline point is a paragraph plus the direct child it stands
 * before, with no child meaning the paragraph's end; walks between two points follow next
 * siblings. Formatting nodes live in the tree being edited, so they are copied to their new place
 * before the old content is removed.
 */
#include "docx/content_ops.h"

#include <vector>

#include "docx/host_text.h"
#include "docx/positions.h"
#include "docx/wml.h"
#include "docx/word_errors.h"

namespace vexil::docx::detail {

namespace {

// Empty when the paragraph holds nothing but its properties, which as the child of an inline point
// means the paragraph's end.
pugi::xml_node FirstContentChild(pugi::xml_node p) {
  pugi::xml_node child = p.first_child();
  while (child && (child.type() != pugi::node_element || Is(child, "w:pPr"))) child = child.next_sibling();
  return child;
}

// Text of inline content, following field state across runs.
class TextCollector {
 public:
  // Wrappers such as hyperlinks are walked through to the runs inside them. One collector must see
  // all the siblings in order, because a field's begin, separate and end marks usually sit in
  // different runs.
  void Inline(pugi::xml_node node) {
    if (node.type() != pugi::node_element) return;
    if (Is(node, "w:r")) {
      Run(node);
    } else if (OutsideTheStory(node) || IsMarker(node)) {
      return;
    } else if (Is(node, "w:sdt")) {
      Inline(node.child("w:sdtContent"));
    } else {
      for (pugi::xml_node child : node.children()) Inline(child);
    }
  }
  std::string text;

 private:
  void Run(pugi::xml_node run) {
    for (pugi::xml_node c : run.children()) {
      if (c.type() != pugi::node_element) continue;
      std::string_view name = c.name();
      if (name == "w:fldChar") {
        std::string_view type = c.attribute("w:fldCharType").value();
        // Fields nest, so each begin pushes an entry and each end pops one. For begin, "PAGE",
        // separate, "3", end, the entry is true at "PAGE" and false at "3", so only "3" is
        // collected. Stray separate or end marks without a begin are ignored.
        if (type == "begin") inCode_.push_back(true);
        else if (type == "separate" && !inCode_.empty()) inCode_.back() = false;
        else if (type == "end" && !inCode_.empty()) inCode_.pop_back();
        continue;
      }
      if (!inCode_.empty() && inCode_.back()) continue;
      if (name == "w:t") text += c.text().get();
      else if (name == "w:tab") text += '\t';
      else if (name == "w:br" || name == "w:cr")
        text += std::string_view(c.attribute("w:type").value()) == "page" ? '\f' : '\v';
      else if (name == "w:noBreakHyphen") text += '-';
    }
  }
  // One entry per open field, the innermost last: true while its code is being read, false once
  // its result has begun.
  std::vector<bool> inCode_;
};

void AppendPieces(DocumentModel& model, pugi::xml_node run, const std::vector<TextPiece>& pieces) {
  for (const TextPiece& piece : pieces) {
    switch (piece.kind) {
      case PieceKind::kText: {
        pugi::xml_node t = model.AppendElement(run, "w:t");
        // Without this attribute Word drops blanks at the ends of a w:t.
        if (!piece.text.empty() && (piece.text.front() == ' ' || piece.text.back() == ' '))
          model.SetAttribute(t, "xml:space", "preserve");
        model.SetText(t, piece.text);
        break;
      }
      case PieceKind::kTab: model.AppendElement(run, "w:tab"); break;
      case PieceKind::kLineBreak: model.AppendElement(run, "w:br"); break;
      case PieceKind::kPageBreak:
        model.SetAttribute(model.AppendElement(run, "w:br"), "w:type", "page");
        break;
    }
  }
}

}  // namespace

InlinePoint ParagraphStart(pugi::xml_node p) { return {p, FirstContentChild(p)}; }

pugi::xml_node FirstParagraphIn(pugi::xml_node container) {
  for (pugi::xml_node child : container.children()) {
    if (Is(child, "w:p")) return child;
    if (Is(child, "w:tbl")) {
      pugi::xml_node cell = child.child("w:tr").child("w:tc");
      if (pugi::xml_node p = FirstParagraphIn(cell)) return p;
    }
  }
  return {};
}

// Tries three places in turn: the paragraph around the marker, the first paragraph found in the
// siblings after it, and the end of the nearest paragraph before it.
InlinePoint PointOfMarker(pugi::xml_node marker) {
  pugi::xml_node parent = marker.parent();
  if (Is(parent, "w:p")) return {parent, marker};
  if (pugi::xml_node p = Enclosing(parent, "w:p")) {
    // A marker inside a hyperlink, say, is no direct child of the paragraph, so the point climbs
    // to the wrapper that is, and stands before all of it.
    pugi::xml_node top = marker;
    while (top.parent() != p) top = top.parent();
    return {p, top};
  }
  for (pugi::xml_node next = marker.next_sibling(); next; next = next.next_sibling()) {
    if (Is(next, "w:p")) return ParagraphStart(next);
    if (Is(next, "w:tbl") || Is(next, "w:tr") || Is(next, "w:tc"))
      if (pugi::xml_node p = FirstParagraphIn(Is(next, "w:tc")   ? next
                                              : Is(next, "w:tr") ? next.child("w:tc")
                                                                 : next))
        return ParagraphStart(p);
  }
  for (pugi::xml_node prev = marker.previous_sibling(); prev; prev = prev.previous_sibling())
    if (Is(prev, "w:p")) return {prev, {}};
  return {};
}

std::string ParagraphText(pugi::xml_node p) {
  TextCollector collector;
  for (pugi::xml_node child : p.children()) collector.Inline(child);
  return collector.text;
}

// With no node in `to` the text runs to the paragraph's end; with none in `from` it is empty.
std::string InlineText(InlinePoint from, InlinePoint to) {
  TextCollector collector;
  for (pugi::xml_node n = from.before; n && n != to.before; n = n.next_sibling()) collector.Inline(n);
  return collector.text;
}

std::string CellContentText(pugi::xml_node tc) {
  std::string text;
  bool first = true;
  for (pugi::xml_node child : tc.children()) {
    if (!Is(child, "w:p")) continue;
    // The flag, rather than a test for empty text, keeps a blank first paragraph: "" and "a" give
    // "\ra". Tables nested in the cell add nothing.
    if (!first) text += '\r';
    text += ParagraphText(child);
    first = false;
  }
  return text;
}

// A nested table counts as text even when its own cells are blank.
bool CellHasText(pugi::xml_node tc) {
  for (pugi::xml_node child : tc.children())
    if (Is(child, "w:p") && !ParagraphText(child).empty()) return true;
    else if (Is(child, "w:tbl")) return true;
  return false;
}

pugi::xml_node FirstRunProperties(pugi::xml_node scope) {
  // Below scope in document order, as pugixml's find_node walks, stopping at the first hit.
  for (pugi::xml_node node = scope.first_child(); node;) {
    if (Is(node, "w:r"))
      if (pugi::xml_node rPr = node.child("w:rPr")) return rPr;
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      continue;
    }
    pugi::xml_node next = node.next_sibling();
    while (!next) {
      node = node.parent();
      // Back at scope, `next` is still empty, which ends the outer loop too; the walk never leaves
      // the subtree.
      if (node == scope) break;
      next = node.next_sibling();
    }
    node = next;
  }
  pugi::xml_node p = Is(scope, "w:p") ? scope : scope.child("w:p");
  return p.child("w:pPr").child("w:rPr");
}

namespace {

// A paragraph whose last run goes keeps that run's formatting on its mark, unless the mark has
// its own.
void KeepMarkFormatting(DocumentModel& model, pugi::xml_node p, pugi::xml_node runPr) {
  // The mark's own formatting wins over the run's.
  if (!runPr || p.child("w:pPr").child("w:rPr")) return;
  model.AppendCopy(model.ChildOrNew(p, "w:pPr", DocumentModel::Place::kFirst), runPr);
}

bool NeedsPreserve(std::string_view text) {
  return !text.empty() && (text.front() == ' ' || text.back() == ' ');
}

// The common case: a cell of one paragraph with at most one plain run gets one line of text.
// Changing the text in place keeps the tree's memory from churning.
// Printable ASCII is its own single text piece: no need to split it.
bool IsPlainAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The element child of parent other than its properties element `properties`, when it is the
// only one and is named `name` (empty when there is none); false when there is another.
bool OnlyContentChild(pugi::xml_node parent, const char* properties, const char* name, pugi::xml_node& only) {
  // True with `only` empty means there is no content at all, so callers check for that separately.
  // After false, `only` may hold the first child found and must not be used.
  only = {};
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || Is(c, properties)) continue;
    if (only || !Is(c, name)) return false;
    only = c;
  }
  return true;
}

// Each return of false comes before the first change to the tree, so SetCellText can still rebuild
// the cell from its untouched content.
bool SetCellTextInPlace(DocumentModel& model, pugi::xml_node tc, std::string_view text) {
  std::string split;
  if (!IsPlainAscii(text)) {
    auto paragraphs = SplitHostText(text);
    if (paragraphs.size() != 1 || paragraphs[0].size() > 1) return false;
    if (paragraphs[0].size() == 1 && paragraphs[0][0].kind != PieceKind::kText) return false;
    // The text is moved into `split` because `paragraphs` ends with this block, while the view
    // taken below has to outlive it.
    if (!paragraphs[0].empty()) split = std::move(paragraphs[0][0].text);
    text = split;
  }
  pugi::xml_node p, run, t;
  if (!OnlyContentChild(tc, "w:tcPr", "w:p", p) || !p) return false;
  if (!OnlyContentChild(p, "w:pPr", "w:r", run)) return false;
  if (run && !OnlyContentChild(run, "w:rPr", "w:t", t)) return false;
  if (run && !t) return false;
  const std::string_view value = text;
  if (value.empty()) {
    if (run) {
      KeepMarkFormatting(model, p, run.child("w:rPr"));
      model.Remove(run);
    }
    return true;
  }
  if (!run) {
    run = model.AppendElement(p, "w:r");
    // The reverse of KeepMarkFormatting: a cell that was emptied and is filled again gets its old
    // formatting back from the mark.
    if (pugi::xml_node markPr = p.child("w:pPr").child("w:rPr")) model.AppendCopy(run, markPr);
    t = model.AppendElement(run, "w:t");
  }
  if (NeedsPreserve(value) && !t.attribute("xml:space")) model.SetAttribute(t, "xml:space", "preserve");
  model.SetText(t, value);
  return true;
}

}  // namespace

void SetCellText(DocumentModel& model, pugi::xml_node tc, std::string_view text) {
  if (SetCellTextInPlace(model, tc, text)) return;
  pugi::xml_node firstP = tc.child("w:p");
  pugi::xml_node pPr = firstP.child("w:pPr");
  pugi::xml_node rPr = FirstRunProperties(tc);
  pugi::xml_node firstContent = tc.first_child();
  while (firstContent && Is(firstContent, "w:tcPr")) firstContent = firstContent.next_sibling();

  // The new paragraph goes in ahead of the old content, so that the old properties are still in
  // the tree when they are copied.
  pugi::xml_node p = model.InsertElementBefore(tc, firstContent, "w:p");
  // A section break copied along with the properties would add a section to the document.
  if (pPr) model.RemoveChild(model.AppendCopy(p, pPr), "w:sectPr");
  pugi::xml_node run = model.AppendElement(p, "w:r");
  if (rPr) model.AppendCopy(run, rPr);
  for (pugi::xml_node old = p.next_sibling(); old;) {
    // Read before the removal, since a removed node no longer leads to its sibling.
    pugi::xml_node next = old.next_sibling();
    model.Remove(old, InlinePoint{p, run});
    old = next;
  }
  auto paragraphs = SplitHostText(text);
  // Needs at least one paragraph from SplitHostText, even for empty text.
  AppendPieces(model, run, paragraphs.front());
  for (size_t k = 1; k < paragraphs.size(); ++k) {
    pugi::xml_node more = model.AppendElement(tc, "w:p");
    // Taken from the new first paragraph, as the handle read at the start pointed into content
    // that is gone by now.
    if (pPr = p.child("w:pPr"); pPr) model.AppendCopy(more, pPr);
    pugi::xml_node moreRun = model.AppendElement(more, "w:r");
    if (pugi::xml_node runPr = run.child("w:rPr")) model.AppendCopy(moreRun, runPr);
    AppendPieces(model, moreRun, paragraphs[k]);
    if (!moreRun.child("w:t") && !moreRun.child("w:tab") && !moreRun.child("w:br")) model.Remove(moreRun);
  }
  // Tested only after the loop, because the later paragraphs copy their formatting from this run.
  if (!run.child("w:t") && !run.child("w:tab") && !run.child("w:br")) {
    // An empty cell keeps only its mark, formatted like the text it held.
    KeepMarkFormatting(model, p, run.child("w:rPr"));
    model.Remove(run);
  }
}

pugi::xml_node SplitParagraph(DocumentModel& model, InlinePoint at) {
  pugi::xml_node p = at.paragraph;
  pugi::xml_node first = model.InsertElementBefore(p.parent(), p, "w:p");
  if (pugi::xml_node pPr = p.child("w:pPr")) model.RemoveChild(model.AppendCopy(first, pPr), "w:sectPr");
  // Collected first, since moving a node changes the sibling links the walk follows.
  std::vector<pugi::xml_node> moved;
  for (pugi::xml_node n = FirstContentChild(p); n && n != at.before; n = n.next_sibling()) moved.push_back(n);
  for (pugi::xml_node n : moved) model.MoveInlineToEnd(first, n);
  return p;
}

// `to` must lie at or after `from` among the same siblings; otherwise the walk goes on to the
// paragraph's end.
void DeleteInline(DocumentModel& model, InlinePoint from, InlinePoint to) {
  std::vector<pugi::xml_node> doomed;
  for (pugi::xml_node n = from.before; n && n != to.before; n = n.next_sibling()) doomed.push_back(n);
  for (pugi::xml_node n : doomed) model.Remove(n, to);
}

// Inserting "a\rb" between X and Y first gives "XaY"; the split moves "Xa" into a new paragraph
// before, and "b" then goes before Y, leaving "Xa" and "bY". The node after the point never moves,
// so the same point serves throughout.
InlinePoint InsertText(DocumentModel& model, InlinePoint at, std::string_view text, pugi::xml_node rPr) {
  auto paragraphs = SplitHostText(text);
  for (size_t k = 0; k < paragraphs.size(); ++k) {
    if (k > 0) at.paragraph = SplitParagraph(model, at);
    // The split has already been made, so a blank line still yields a paragraph, just without a
    // run.
    if (paragraphs[k].empty()) continue;
    pugi::xml_node run = model.InsertElementBefore(at.paragraph, at.before, "w:r");
    if (rPr) model.AppendCopy(run, rPr);
    AppendPieces(model, run, paragraphs[k]);
  }
  return at;
}

void ReplaceBookmarkText(DocumentModel& model, std::string_view name, std::string_view text) {
  const BookmarkMarkers* markers = model.FindBookmark(name);
  if (!markers) RaiseWord(kMemberDoesNotExist);
  // Copied, because the name is needed again after the edits, when the model's record may have
  // changed.
  std::string realName = markers->name;
  pugi::xml_node startMarker = markers->start, endMarker = markers->end;
  InlinePoint from = PointOfMarker(startMarker);
  InlinePoint to = PointOfMarker(endMarker);
  if (!from.paragraph || from.paragraph != to.paragraph)
    RaiseWord(kCommandNotAvailable, "the bookmark \"" + realName + "\" spans more than one paragraph");
  pugi::xml_node p = from.paragraph;
  pugi::xml_node rPr;
  // The first formatted run inside the bookmark sets the look of the new text; failing that, the
  // nearest formatted run before the start marker does.
  for (pugi::xml_node n = from.before == startMarker ? startMarker.next_sibling() : from.before;
       n && n != to.before && !rPr; n = n.next_sibling()) {
    if (Is(n, "w:r")) rPr = n.child("w:rPr");
    else if (n.type() == pugi::node_element)
      rPr = n.find_node([](pugi::xml_node r) { return Is(r, "w:r") && r.child("w:rPr"); }).child("w:rPr");
  }
  if (!rPr)
    for (pugi::xml_node n = startMarker.previous_sibling(); n && !rPr; n = n.previous_sibling())
      if (Is(n, "w:r")) rPr = n.child("w:rPr");
  // Keep the formatting in a holder run while the old text goes.
  pugi::xml_node holder = model.InsertElementBefore(p, to.before, "w:r");
  // The holder is also the fixed point of the replacement: deletion stops at it and the new runs
  // go in before it.
  if (rPr) model.AppendCopy(holder, rPr);
  // Steps past the start marker, which DeleteBookmark handles at the end. This must follow the
  // holder's insertion: in an empty bookmark the next sibling is then the holder, and nothing is
  // deleted. Read earlier, it would be the end marker, which lies behind the holder, and the
  // deletion would run on to the paragraph's end.
  if (from.before == startMarker) from.before = startMarker.next_sibling();
  DeleteInline(model, from, InlinePoint{p, holder});
  InsertText(model, InlinePoint{p, holder}, text, holder.child("w:rPr"));
  model.Remove(holder);
  model.DeleteBookmark(realName);
}

}  // namespace vexil::docx::detail
