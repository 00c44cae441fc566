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

}  // namespace

std::vector<std::string_view> SplitBlocks(std::string_view xml, size_t pieceBytes) {
  std::vector<std::string_view> pieces;
  size_t pieceStart = 0, at = 0;
  long depth = 0, openBookmarks = 0;
  while (true) {
    at = xml.find('<', at);
    if (at == std::string_view::npos) break;
    const size_t end = MarkupEnd(xml, at);
    if (end == std::string_view::npos) return {xml};  // unfinished markup
    std::string_view tag = xml.substr(at, end - at);
    const bool markup = tag.size() > 1 && tag[1] != '!' && tag[1] != '?';
    if (markup && tag[1] == '/') {
      --depth;
    } else if (markup) {
      if (NameIs(tag, kBookmarkStart)) ++openBookmarks;
      else if (NameIs(tag, kBookmarkEnd) && openBookmarks > 0) --openBookmarks;
      if (!tag.ends_with("/>")) ++depth;
    }
    at = end;
    if (depth < 0) return {xml};  // not a sequence of elements
    if (depth == 0 && openBookmarks == 0 && at - pieceStart >= pieceBytes && at < xml.size()) {
      pieces.push_back(xml.substr(pieceStart, at - pieceStart));
      pieceStart = at;
    }
  }
  if (depth != 0) return {xml};
  pieces.push_back(xml.substr(pieceStart));
  return pieces;
}

}  // namespace vexil::docx::detail
