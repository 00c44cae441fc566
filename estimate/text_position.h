// Line and column of a byte offset in a UTF-8 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vexil::estimate {

struct TextPosition {
  int64_t line = 1;    // 1-based
  int64_t column = 1;  // 1-based, in characters (UTF-8 code points) from the line's start
};

// offset may be text.size(): the position just after the last character.
TextPosition PositionOf(std::string_view text, size_t offset);

// Positions of offsets that never decrease, each found from the one before.
class PositionCounter {
 public:
  explicit PositionCounter(std::string_view text) : text_(text) {}
  TextPosition At(size_t offset);

 private:
  std::string_view text_;
  size_t offset_ = 0;
  TextPosition position_;
};

}  // namespace vexil::estimate
