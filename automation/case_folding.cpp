/*
 * Folds text one code point at a time: FoldCase decodes a sequence, maps it through a sorted table
 * and encodes the result, or copies a byte it cannot decode. Nothing is kept between calls, so
 * equal input gives equal output.
 */
#include "automation/case_folding.h"

#include <algorithm>
#include <optional>

#include "automation/case_folding_table.h"

namespace vexil::automation {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the well-formed UTF-8 sequence at s[i] and advances i past it; nothing when the
// bytes there are not one (i is then left as it was).
std::optional<char32_t> DecodeAt(std::string_view s, size_t& i) {
  // The caller must ensure i < s.size(); nothing here checks it.
  const unsigned char lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  size_t length = 0;
  char32_t cp = 0;
  char32_t smallest = 0;  // below it the sequence is an overlong form
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  // Rejects a sequence cut off by the end of the text before its missing bytes are read.
  if (s.size() - i < length) return std::nullopt;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char byte = static_cast<unsigned char>(s[i + k]);
    if (!IsContinuation(byte)) return std::nullopt;
    // Each continuation byte adds six bits: C3 89 starts as 3 and becomes 3 * 64 + 9 = 0xC9.
    cp = (cp << 6) | (byte & 0x3F);
  }
  // C0 80, for example, decodes to 0, which is below 0x80 and so overlong.
  if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  i += length;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t SimpleCaseFold(char32_t codePoint) {
  if (codePoint < 0x80) return codePoint >= 'A' && codePoint <= 'Z' ? codePoint + 0x20 : codePoint;
  const detail::CaseFoldingPair* begin = detail::kCaseFoldingTable;
  const detail::CaseFoldingPair* end = begin + detail::kCaseFoldingTableSize;
  // The search needs the table in ascending order of from. It stops at the first entry not below
  // codePoint, which may be a larger one, hence the equality test afterwards.
  const auto* found = std::lower_bound(
      begin, end, codePoint, [](const detail::CaseFoldingPair& pair, char32_t cp) { return pair.from < cp; });
  return found != end && found->from == codePoint ? found->to : codePoint;
}

std::string FoldCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    if (std::optional<char32_t> cp = DecodeAt(utf8, i)) {
      AppendUtf8(out, SimpleCaseFold(*cp));
    } else {
      // Only one byte is copied, so decoding resumes at the next one and a valid character after a
      // stray lead byte still folds.
      out += utf8[i++];
    }
  }
  return out;
}

}  // namespace vexil::automation
