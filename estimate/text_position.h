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

}  // namespace vexil::estimate
