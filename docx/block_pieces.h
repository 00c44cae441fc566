// A long run of printed blocks cut into pieces that can be parsed one after another.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vexil::docx::detail {

// Finds the places where a sequence of elements, as pugixml prints them, can be cut: between two
// top-level elements, and never inside a bookmark (between a w:bookmarkStart and the
// w:bookmarkEnd after it), so that each piece brings its bookmarks whole. The text may arrive
// in parts: each call scans on from where the last one stopped.
class BlockCutter {
 public:
  // The first cut at least `least` bytes into text, or npos when text ends first (or is not
  // such a sequence: Malformed). text is what the earlier calls saw, and maybe more, less what
  // Drop took from its start.
  [[nodiscard]] size_t NextCut(std::string_view text, size_t least);
  void Drop(size_t bytes) { at_ -= bytes; }             // the caller took text's first bytes, up to a cut
  [[nodiscard]] size_t Scanned() const { return at_; }  // how far into text the scan has come
  [[nodiscard]] bool Malformed() const { return malformed_; }
  // Whether the bookmark markers scanned so far pair up on their own: each w:bookmarkStart with
  // an id no other start has, each w:bookmarkEnd closing the one open start of its id. Only then
  // do the markers of pieces, registered piece after piece, come out as the whole text's would
  // (pairs are found by id over all the markers registered together).
  [[nodiscard]] bool BookmarksPairUp() const { return !irregular_ && open_.empty(); }
  // Whether text, as far as it was scanned, ends at the top level.
  [[nodiscard]] bool Complete(std::string_view text) const {
    return !malformed_ && depth_ == 0 && at_ == text.size();
  }

 private:
  void Marker(std::string_view tag, bool start);

  size_t at_ = 0;
  long depth_ = 0, openBookmarks_ = 0;
  bool malformed_ = false;
  bool irregular_ = false;
  std::unordered_set<std::string> open_, started_;  // bookmark ids
};

// The first top-level w:tbl of a run of printed blocks that is longer than `least` bytes, with
// its rows cut into pieces of at least `least` bytes each (never inside a bookmark): offsets
// into the text. A table this long goes into a document piece by piece. None when the text's
// bookmark markers do not pair up on their own, or one reaches into the table from outside.
struct LongTable {
  size_t begin = 0;          // the table's '<'
  size_t firstRow = 0;       // its first w:tr (what comes before it: the table's properties)
  std::vector<size_t> cuts;  // between rows, after firstRow and before rowsEnd
  size_t rowsEnd = 0;        // its closing tag's '<'
  size_t end = 0;            // after its closing tag
};
[[nodiscard]] std::optional<LongTable> FindLongTable(std::string_view xml, size_t least);

// xml cut into pieces of at least pieceBytes (the last may be shorter). Text that is not such a
// sequence, or whose bookmarks do not pair up on their own, comes back as one piece.
[[nodiscard]] std::vector<std::string_view> SplitBlocks(std::string_view xml, size_t pieceBytes);

}  // namespace vexil::docx::detail
