/*
 * Turns byte offsets into line and column by scanning for newlines and character starts; the
 * counter resumes from its last offset, so rising lookups read the text once.
 */
#include "estimate/text_position.h"

#include <algorithm>

namespace vexil::estimate {

namespace {

// Moves position over text[from, to).
void Advance(std::string_view text, size_t from, size_t to, TextPosition& position) {
  for (size_t i = from; i < to; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      ++position.line;
      position.column = 1;
    } else if ((byte & 0xC0) != 0x80) {  // continuation bytes belong to the character before
      ++position.column;
    }
  }
}

}  // namespace

TextPosition PositionOf(std::string_view text, size_t offset) {
  TextPosition position;
  Advance(text, 0, std::min(offset, text.size()), position);
  return position;
}

TextPosition PositionCounter::At(size_t offset) {
  offset = std::min(offset, text_.size());
  // Counts a smaller offset from the start and leaves the saved state alone, so later forward
  // calls still resume correctly.
  if (offset < offset_) return PositionOf(text_, offset);
  Advance(text_, offset_, offset, position_);
  offset_ = offset;
  return position_;
}

}  // namespace vexil::estimate
