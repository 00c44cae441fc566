#include "docx/block_pieces.h"

namespace vexil::docx::detail {

namespace {

constexpr std::string_view kBookmarkStart = "w:bookmarkStart";
constexpr std::string_view kBookmarkEnd = "w:bookmarkEnd";

// The end of the markup that starts at `at` (a '<'): after its '>' (quoted values stepped over),
// or after the end of a CDATA section, comment or processing instruction. npos when unfinished.
size_t MarkupEnd(std::string_view xml, size_t at) {
  auto after = [&](std::string_view close) {
    size_t end = xml.find(close, at);
    return end == std::string_view::npos ? end : end + close.size();
  };
  std::string_view rest = xml.substr(at);
  if (rest.starts_with("<![CDATA[")) return after("]]>");
  if (rest.starts_with("<!--")) return after("-->");
  if (rest.starts_with("<?")) return after("?>");
  for (size_t k = at + 1; k < xml.size(); ++k) {
    const char c = xml[k];
    if (c == '"' || c == '\'') {
      k = xml.find(c, k + 1);
      if (k == std::string_view::npos) return k;
    } else if (c == '>') {
      return k + 1;
    }
  }
  return std::string_view::npos;
}

bool NameIs(std::string_view tag, std::string_view name) {
  if (!tag.substr(1).starts_with(name)) return false;
  const char next = tag.size() > name.size() + 1 ? tag[name.size() + 1] : '>';
  return next == ' ' || next == '/' || next == '>' || next == '\t' || next == '\n' || next == '\r';
}

// The value of the w:id attribute in a marker's tag; empty when it has none.
std::string_view IdOf(std::string_view tag) {
  for (size_t at = tag.find(" w:id="); at != std::string_view::npos; at = tag.find(" w:id=", at + 1)) {
    const size_t open = at + 6;
    if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\'')) continue;
    const size_t close = tag.find(tag[open], open + 1);
    if (close == std::string_view::npos) return {};
    return tag.substr(open + 1, close - open - 1);
  }
  return {};
}

}  // namespace

void BlockCutter::Marker(std::string_view tag, bool start) {
  std::string id(IdOf(tag));
  if (id.empty()) {
    irregular_ = true;
  } else if (start) {
    if (!started_.insert(id).second) irregular_ = true;
    open_.insert(std::move(id));
  } else if (open_.erase(id) == 0) {
    irregular_ = true;
  }
}

size_t BlockCutter::NextCut(std::string_view text, size_t least) {
  while (!malformed_) {
    const size_t open = text.find('<', at_);
    if (open == std::string_view::npos) {
      at_ = text.size();
      return std::string_view::npos;
    }
    const size_t end = MarkupEnd(text, open);
    if (end == std::string_view::npos) {
      at_ = open;  // unfinished: scanned again when more text has come
      return std::string_view::npos;
    }
    std::string_view tag = text.substr(open, end - open);
    const bool markup = tag.size() > 1 && tag[1] != '!' && tag[1] != '?';
    if (markup && tag[1] == '/') {
      --depth_;
    } else if (markup) {
      if (NameIs(tag, kBookmarkStart)) {
        ++openBookmarks_;
        Marker(tag, true);
      } else if (NameIs(tag, kBookmarkEnd)) {
        if (openBookmarks_ > 0) --openBookmarks_;
        Marker(tag, false);
      }
      if (!tag.ends_with("/>")) ++depth_;
    }
    at_ = end;
    if (depth_ < 0) malformed_ = true;
    else if (depth_ == 0 && openBookmarks_ == 0 && at_ >= least) return at_;
  }
  return std::string_view::npos;
}

std::optional<LongTable> FindLongTable(std::string_view xml, size_t least) {
  // The pieces' bookmarks are registered piece by piece: only markers that pair up on their own
  // come out as the whole text's would.
  BlockCutter check;
  (void)check.NextCut(xml, std::string_view::npos);
  if (!check.Complete(xml) || !check.BookmarksPairUp()) return std::nullopt;
  long depth = 0, openBookmarks = 0;
  LongTable table;
  bool inTable = false;
  size_t lastCut = 0;
  for (size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at)) {
    const size_t end = MarkupEnd(xml, at);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view tag = xml.substr(at, end - at);
    const bool markup = tag.size() > 1 && tag[1] != '!' && tag[1] != '?';
    if (markup && tag[1] == '/') {
      --depth;
      if (inTable && depth == 0) {
        table.rowsEnd = at;
        table.end = end;
        // No bookmark reaches into the table from before it or out of it after.
        if (table.firstRow != 0 && table.end - table.begin > least && openBookmarks == 0) return table;
        inTable = false;
      }
    } else if (markup) {
      if (NameIs(tag, kBookmarkStart)) ++openBookmarks;
      else if (NameIs(tag, kBookmarkEnd) && openBookmarks > 0) --openBookmarks;
      if (depth == 0 && openBookmarks == 0 && NameIs(tag, "w:tbl") && !tag.ends_with("/>")) {
        table = LongTable{};
        table.begin = at;
        inTable = true;
      }
      if (inTable && depth == 1 && NameIs(tag, "w:tr")) {
        if (table.firstRow == 0) {
          table.firstRow = lastCut = at;
        } else if (at - lastCut >= least && openBookmarks == 0) {
          table.cuts.push_back(at);
          lastCut = at;
        }
      }
      if (!tag.ends_with("/>")) ++depth;
    }
    if (depth < 0) return std::nullopt;
    at = end;
  }
  return std::nullopt;
}

std::vector<std::string_view> SplitBlocks(std::string_view xml, size_t pieceBytes) {
  if (xml.size() <= pieceBytes) return {xml};  // no cut can leave a piece after it
  std::vector<std::string_view> pieces;
  BlockCutter cutter;
  std::string_view rest = xml;
  for (;;) {
    const size_t cut = cutter.NextCut(rest, pieceBytes);
    if (cut == std::string_view::npos || cut == rest.size()) break;
    pieces.push_back(rest.substr(0, cut));
    rest.remove_prefix(cut);
    cutter.Drop(cut);
  }
  // The whole text has been scanned: a marker anywhere that does not pair up undoes the cuts.
  if (!cutter.Complete(rest) || !cutter.BookmarksPairUp()) return {xml};
  pieces.push_back(rest);
  return pieces;
}

}  // namespace vexil::docx::detail
