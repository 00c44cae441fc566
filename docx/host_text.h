// Host strings on their way into a document.
//
// A host string may hold bytes that are not UTF-8 and characters XML 1.0 cannot carry. The saved
// document must stay valid, so: an invalid UTF-8 sequence becomes U+FFFD; the control characters
// other than tab, line feed and carriage return, and the non-characters U+FFFE/U+FFFF, are
// dropped. Word's own control characters keep their meaning: CR, LF and CR LF end a paragraph,
// tab is a tab, 11 (vbVerticalTab) a line break, 12 (vbFormFeed) a page break, 7 is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexil::docx::detail {

enum class PieceKind { kText, kTab, kLineBreak, kPageBreak };

struct TextPiece {
  PieceKind kind;
  std::string text;  // kText only, valid UTF-8 without control characters
};

// One inner vector per paragraph; an empty string gives one empty paragraph.
// Neither raises.
[[nodiscard]] std::vector<std::vector<TextPiece>> SplitHostText(std::string_view text);

// Word's character count of UTF-8 text: UTF-16 code units.
[[nodiscard]] int32_t Utf16Length(std::string_view utf8);

}  // namespace vexil::docx::detail
