// A long run of printed blocks cut into pieces that can be parsed one after another.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vexil::docx::detail {

// Cuts xml (a sequence of elements, as pugixml prints them) between two top-level elements,
// each piece at least pieceBytes long, except the last; never inside a bookmark (between a
// w:bookmarkStart and the w:bookmarkEnd after it), so that each piece brings its bookmarks whole.
// Text that is not such a sequence comes back as one piece.
[[nodiscard]] std::vector<std::string_view> SplitBlocks(std::string_view xml, size_t pieceBytes);

}  // namespace vexil::docx::detail
