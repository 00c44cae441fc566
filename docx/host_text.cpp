/*
 * Turns UTF-8 text from the host into paragraphs of pieces, where text, tabs and breaks are
 * separate. SplitHostText decodes one code point at a time and encodes it again, so its output is
 * valid UTF-8 even if the input is not. Utf16Length measures such text in UTF-16 units.
 */
#include "docx/host_text.h"

namespace vexil::docx::detail {

namespace {

// Decodes one UTF-8 sequence at text[i]; returns the code point or -1 when the sequence is invalid
// (and then consumes one byte).
int32_t Decode(std::string_view text, size_t& i) {
  // Needs i < text.size(). After an error only one byte is consumed, so a good character behind a
  // broken sequence survives: E2 82 41 gives two errors and then 'A'.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) return text[i++];
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || i + length > text.size()) {
    ++i;
    return -1;
  }
  int32_t code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    code = (code << 6) | (next & 0x3F);
  }
  // The smallest code point for each length rejects overlong forms: C0 80 decodes to 0, below
  // 0x80. Surrogates are rejected as well.
  const int32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += length;
  return code;
}

// Expects a valid code point, as no range is checked here. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, int32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::vector<std::vector<TextPiece>> SplitHostText(std::string_view text) {
  // There is one paragraph more than there are breaks: empty text gives one empty paragraph, and a
  // final break leaves an empty last one.
  std::vector<std::vector<TextPiece>> paragraphs(1);
  auto addText = [&](int32_t code) {
    auto& pieces = paragraphs.back();
    // Consecutive characters share one piece; "ab", tab, "c" gives three pieces.
    if (pieces.empty() || pieces.back().kind != PieceKind::kText) pieces.push_back({PieceKind::kText, {}});
    AppendUtf8(pieces.back().text, code);
  };
  for (size_t i = 0; i < text.size();) {
    int32_t code = Decode(text, i);
    if (code < 0) {
      addText(0xFFFD);
    } else if (code == '\r' || code == '\n') {
      // CR LF is a single break.
      if (code == '\r' && i < text.size() && text[i] == '\n') ++i;
      paragraphs.emplace_back();
    } else if (code == '\t') {
      paragraphs.back().push_back({PieceKind::kTab, {}});
    } else if (code == 11) {
      paragraphs.back().push_back({PieceKind::kLineBreak, {}});
    } else if (code == 12) {
      paragraphs.back().push_back({PieceKind::kPageBreak, {}});
    } else if (code < 0x20 || code == 0xFFFE || code == 0xFFFF) {
      continue;  // not representable in XML 1.0
    } else {
      addText(code);
    }
  }
  return paragraphs;
}

int32_t Utf16Length(std::string_view utf8) {
  int32_t length = 0;
  for (const char byte : utf8) {
    const auto c = static_cast<unsigned char>(byte);
    // Counts the bytes that start a character, so the text must be valid UTF-8. Bytes 61 C3 A9 F0
    // 9F 98 80 give 1 + 1 + 2 = 4.
    if ((c & 0xC0) != 0x80) ++length;
    if (c >= 0xF0) ++length;  // a surrogate pair
  }
  return length;
}

}  // namespace vexil::docx::detail
