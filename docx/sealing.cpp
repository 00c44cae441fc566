// Sealing a document's first blocks into the main part's deflate stream, and bringing them back.
//
// The sealed blocks are exactly the text a save would print for them, deflated in the chunks a
// save would cut: saving a sealed document continues that stream, and its bytes are those of
// the same document never sealed. What stays in the tree is printed and parsed anew, so that
// the buffers the sealed blocks were parsed from are freed with them. Nodes into the tree do not
// survive that: what the model keeps (bookmark markers, the selection, the holds of handles) is
// found again by its path, and what a handle holds is never sealed.
#include <atomic>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "docx/deflate_writer.h"
#include "docx/document_model.h"
#include "docx/parallel_deflate.h"
#include "docx/string_writer.h"
#include "docx/wml.h"

namespace vexil::docx::detail {

namespace {

constexpr size_t kDefaultSealBytes = size_t{8} << 20;

pugi::xml_node TopOf(pugi::xml_node node, pugi::xml_node body) {
  while (node && node.parent() != body) node = node.parent();
  return node;
}

// The pool of DocumentModel::sealPool_: made when a document first seals, while none has one.
std::shared_ptr<DeflatePool> SealPool() {
  static std::mutex mutex;
  static std::weak_ptr<DeflatePool> shared;
  std::lock_guard<std::mutex> lock(mutex);
  if (std::shared_ptr<DeflatePool> pool = shared.lock()) return pool;
  auto pool = std::make_shared<DeflatePool>(DeflateThreads());
  shared = pool;
  return pool;
}

std::atomic<size_t> sealBytesSet{0};
std::atomic<uint64_t> sealsMade{0};
std::atomic<uint64_t> thawsMade{0};
std::atomic<uint64_t> thawedBytes{0};

// With VEXIL_ENGINE_STATS naming a file, the process's seals and thaws are added to it as one
// line of JSON when it exits, for benchmarks to read: a thaw re-parses every sealed block, so a
// count that grows with the input shows a regression no figure of the output does.
struct StatsAtExit {
  StatsAtExit(const StatsAtExit&) = delete;
  StatsAtExit& operator=(const StatsAtExit&) = delete;
  StatsAtExit() = default;
  ~StatsAtExit() {
    const char* path = std::getenv("VEXIL_ENGINE_STATS");
    if (!path || !*path) return;
    if (std::FILE* out = std::fopen(path, "a")) {
      std::fprintf(out,
                   "{\"seals\": %llu, \"thaws\": %llu, \"thawed_bytes\": %llu, \"rows_finished\": %llu, "
                   "\"rows_revived\": %llu}\n",
                   static_cast<unsigned long long>(sealsMade.load()),
                   static_cast<unsigned long long>(thawsMade.load()),
                   static_cast<unsigned long long>(thawedBytes.load()),
                   static_cast<unsigned long long>(DocumentModel::RowsFinished()),
                   static_cast<unsigned long long>(DocumentModel::RowsRevived()));
      std::fclose(out);
    }
  }
};
StatsAtExit statsAtExit;

}  // namespace

struct DocumentModel::SelectionPaths {
  size_t kind = 0;  // the alternative of SelectionState
  NodePath a, b, c, d;
};

void DocumentModel::SetSealBytes(size_t bytes) { sealBytesSet = bytes; }

uint64_t DocumentModel::SealsMade() { return sealsMade; }

uint64_t DocumentModel::ThawsMade() { return thawsMade; }

size_t DocumentModel::SealBytes() {
  if (const size_t set = sealBytesSet) return set;
  static const size_t bytes = [] {
    if (const char* text = std::getenv("VEXIL_SEAL_BYTES")) {
      const long long value = std::atoll(text);
      if (value > 0) return static_cast<size_t>(value);
    }
    return kDefaultSealBytes;
  }();
  return bytes;
}

std::pair<std::string, std::string> DocumentModel::Frame() const {
  // The root printed with a stand-in for the body's children, cut where the stand-in stands.
  pugi::xml_document frame;
  pugi::xml_node root = Root();
  pugi::xml_node copy = frame.append_child(root.name());
  for (pugi::xml_attribute a : root.attributes()) copy.append_copy(a);
  pugi::xml_node cut;
  for (pugi::xml_node child : root.children()) {
    if (child != body_) {
      copy.append_copy(child);
      continue;
    }
    pugi::xml_node body = copy.append_child(body_.name());
    for (pugi::xml_attribute a : body_.attributes()) body.append_copy(a);
    cut = body.append_child("vexil-cut");
  }
  std::string printed = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                        "\n";
  StringWriter out(printed);
  copy.print(out, "", pugi::format_raw);
  std::string stand;
  StringWriter standOut(stand);
  cut.print(standOut, "", pugi::format_raw);
  const size_t at = printed.rfind(stand);
  assert(at != std::string::npos);
  return {printed.substr(0, at), printed.substr(at + stand.size())};
}

DocumentModel::SelectionPaths DocumentModel::PathsOfSelection(int64_t shift) const {
  SelectionPaths paths;
  paths.kind = selection_.index();
  auto of = [&](pugi::xml_node n) { return PathOf(n, body_, shift); };
  std::visit(Overloaded{[&](const InsertionPoint& s) {
                          paths.a = of(s.at.paragraph);
                          paths.b = of(s.at.before);
                        },
                        [&](const InlineSpan& s) {
                          paths.a = of(s.start.paragraph);
                          paths.b = of(s.start.before);
                          paths.c = of(s.end.paragraph);
                          paths.d = of(s.end.before);
                        },
                        [&](const CellBlock& s) {
                          paths.a = of(s.anchor);
                          paths.b = of(s.active);
                        },
                        [&](const RowSpan& s) {
                          paths.a = of(s.first);
                          paths.b = of(s.last);
                        },
                        [](const WholeStory&) {}},
             selection_);
  return paths;
}

void DocumentModel::MaybeSeal() {
  if (parsedSinceSeal_ < SealBytes() || selectionAtStart_) return;
  pugi::xml_node at = std::visit(
      Overloaded{[](const InsertionPoint& s) { return s.at.paragraph; },
                 [](const InlineSpan& s) { return s.start.paragraph; },
                 [](const CellBlock& s) { return s.anchor; }, [](const RowSpan& s) { return s.first; },
                 [](const WholeStory&) { return pugi::xml_node(); }},
      selection_);
  // Where nothing can be sealed now, the next try waits for as much XML again: the walk below
  // is over every live block.
  at = TopOf(at, body_);
  if (!at) {
    parsedSinceSeal_ = 0;
    return;
  }
  // The block before the selection's stays too: a paste there closes it with a section break.
  pugi::xml_node boundary = at;
  for (pugi::xml_node n = at.previous_sibling(); n; n = n.previous_sibling())
    if (n.type() == pugi::node_element && !IsMarker(n)) {
      boundary = n;
      break;
    }
  std::unordered_map<const void*, size_t> indexOf;
  std::vector<pugi::xml_node> children;
  for (pugi::xml_node n = body_.first_child(); n != boundary; n = n.next_sibling()) {
    indexOf.emplace(n.internal_object(), children.size());
    children.push_back(n);
  }
  size_t count = children.size();
  auto indexOfTop = [&](pugi::xml_node node) {
    auto it = indexOf.find(TopOf(node, body_).internal_object());
    return it == indexOf.end() ? children.size() : it->second;
  };
  // A held node's block stays, and all after it: the holds are carried over by their paths.
  held_.ForEachNode([&](pugi::xml_node node) { count = std::min(count, indexOfTop(node)); });
  // A bookmark is sealed whole or not at all.
  for (bool moved = true; moved;) {
    moved = false;
    for (const auto& [key, markers] : bookmarks_) {
      if (!markers.start) continue;
      const size_t first = std::min(indexOfTop(markers.start), indexOfTop(markers.end));
      const size_t last = std::max(indexOfTop(markers.start), indexOfTop(markers.end));
      if (first < count && last >= count) {
        count = first;
        moved = true;
      }
    }
  }
  if (count == 0) {
    parsedSinceSeal_ = 0;
    return;
  }
  // A sealed table's finished rows are printed from their text; rows holding a bookmark's
  // markers come back first, so that the bookmark is sealed with its path as any other.
  for (size_t i = 0; i < count; ++i)
    if (Is(children[i], "w:tbl") && TableRunsHoldMarkers(children[i])) ReviveRows(children[i]);
  Seal(count < children.size() ? children[count] : boundary, count, indexOf);
}

void DocumentModel::Seal(pugi::xml_node boundary, size_t count,
                         const std::unordered_map<const void*, size_t>& indexOf) {
  auto [head, foot] = Frame();
  if (sealed_ && head != sealedHead_) {
    // The root changed since the first seal (a paste declared a namespace): the stream no
    // longer starts as the part does, so it is made again from the whole body.
    Thaw();
    parsedSinceSeal_ = SealBytes();
    return MaybeSeal();
  }
  pugi::xml_node firstBlock = boundary;
  while (firstBlock && firstBlock.type() != pugi::node_element) firstBlock = firstBlock.next_sibling();
  assert(firstBlock);
  // The index is made again after the reload anyway: where it does not hold, the sealed blocks'
  // characters are counted without making it.
  const int32_t characters =
      staleBlock_ == kPositionsHold
          ? positions_.blocks[positions_.blockByNode.at(firstBlock.internal_object())].start
          : PositionOfBlock(body_, firstBlock, sealedCharacters_, &finished_);

  const int64_t liveShift = -static_cast<int64_t>(count);
  std::unordered_map<std::string, std::pair<NodePath, NodePath>> live;
  std::vector<std::string> sealedKeys;
  for (const auto& [key, markers] : bookmarks_) {
    if (!markers.start) continue;
    // MaybeSeal keeps a bookmark's blocks together: its start tells where it goes.
    auto top = indexOf.find(TopOf(markers.start, body_).internal_object());
    if (top != indexOf.end() && top->second < count) {
      sealedMarks_[key] = {PathOf(markers.start, body_, static_cast<int64_t>(sealedChildren_)),
                           PathOf(markers.end, body_, static_cast<int64_t>(sealedChildren_))};
      // The positions a sealed bookmark answers with: the index is made for them alone.
      const PositionIndex& index = Positions();
      sealedPositions_[key] = {index.MarkerPosition(markers.start), index.MarkerPosition(markers.end)};
      sealedKeys.push_back(key);
    } else {
      live[key] = {PathOf(markers.start, body_, liveShift), PathOf(markers.end, body_, liveShift)};
    }
  }
  const SelectionPaths selection = PathsOfSelection(liveShift);
  const HeldNodes::Places held = held_.Paths(body_, liveShift);

  if (!sealed_) {
    if (!sealPool_) sealPool_ = SealPool();
    sealed_ = std::make_unique<DeflateStream>(sealPool_.get());
    sealed_->Write(head);
    sealedHead_ = head;
  }
  DeflateWriter sealedOut(*sealed_);
  std::string xml = std::move(head);
  StringWriter liveOut(xml);
  bool reached = false;
  for (pugi::xml_node n = body_.first_child(); n; n = n.next_sibling()) {
    reached = reached || n == boundary;
    if (reached) {
      n.print(liveOut, "", pugi::format_raw);
    } else {
      PrintBlock(n, sealedOut);
      if (Is(n, "w:tbl")) DropRuns(n);  // printed: the table leaves the tree with its runs
    }
  }
  xml += foot;

  sealedChildren_ += count;
  sealedCharacters_ = characters;
  ++sealsMade;
  for (const std::string& key : sealedKeys) bookmarks_.at(key).start = bookmarks_.at(key).end = {};
  Reload(xml, live, selection, held);
}

void DocumentModel::Thaw() {
  if (!sealed_) return;
  auto [head, foot] = Frame();
  std::string live;
  StringWriter liveOut(live);
  for (pugi::xml_node n = body_.first_child(); n; n = n.next_sibling())
    n.print(liveOut, "", pugi::format_raw);
  std::string xml = ReadAll(sealed_->Snapshot(), head.size() + live.size() + foot.size());
  xml.replace(0, sealedHead_.size(), head);
  xml += live;
  xml += foot;
  ++thawsMade;
  thawedBytes += xml.size();
  const int64_t shift = static_cast<int64_t>(sealedChildren_);
  std::unordered_map<std::string, std::pair<NodePath, NodePath>> marks = std::move(sealedMarks_);
  for (const auto& [key, markers] : bookmarks_)
    if (markers.start) marks[key] = {PathOf(markers.start, body_, shift), PathOf(markers.end, body_, shift)};
  const SelectionPaths selection = PathsOfSelection(shift);
  const HeldNodes::Places held = held_.Paths(body_, shift);
  sealed_.reset();
  sealedHead_.clear();
  sealedMarks_.clear();
  sealedPositions_.clear();
  sealedChildren_ = 0;
  sealedCharacters_ = 0;
  Reload(xml, marks, selection, held);
}

std::string DocumentModel::SealedBlocksXml() const {
  if (!sealed_) return {};
  std::string xml = ReadAll(sealed_->Snapshot());
  xml.erase(0, sealedHead_.size());
  return xml;
}

DeflatedText DocumentModel::SealedBlocksDeflated(size_t& skip) const {
  skip = sealedHead_.size();
  return sealed_ ? sealed_->Snapshot() : DeflatedText{};
}

void DocumentModel::Reload(const std::string& xml,
                           const std::unordered_map<std::string, std::pair<NodePath, NodePath>>& marks,
                           const SelectionPaths& selection, const HeldNodes::Places& held) {
  xml_.reset();
  pugi::xml_parse_result parsed = xml_.load_buffer(xml.data(), xml.size(), kParseOptions);
  assert(parsed);
  (void)parsed;
  AdoptTree();
  for (const auto& [key, paths] : marks) {
    BookmarkMarkers& markers = bookmarks_.at(key);
    markers.start = NodeAt(body_, paths.first);
    markers.end = NodeAt(body_, paths.second);
    assert(markers.start && markers.end);
  }
  auto at = [&](const NodePath& path) { return NodeAt(body_, path); };
  switch (selection.kind) {
    case 0: selection_ = InsertionPoint{{at(selection.a), at(selection.b)}}; break;
    case 1:
      selection_ = InlineSpan{{at(selection.a), at(selection.b)}, {at(selection.c), at(selection.d)}};
      break;
    case 2: selection_ = CellBlock{at(selection.a), at(selection.b)}; break;
    case 3: selection_ = RowSpan{at(selection.a), at(selection.b)}; break;
    default: selection_ = WholeStory{}; break;
  }
  held_.Restore(body_, held);
  positions_ = PositionIndex();
  staleBlock_ = 0;
  lastTouched_ = pugi::xml_node();
  locators_.clear();
  parsedSinceSeal_ = 0;
}

}  // namespace vexil::docx::detail
