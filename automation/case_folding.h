// Unicode simple case folding, the same in every locale.
//
// Two texts that differ only in letter case fold to the same bytes: every code point is mapped
// by the simple case folding of the Unicode data (statuses C and S of CaseFolding.txt), so a
// string never changes length in code points. Full-width, Latin Extended, Greek (final sigma
// too), Cyrillic, Armenian, Cherokee, Deseret and the other cased scripts fold; CJK has no case
// and stays as it is. Bytes that are not well-formed UTF-8 (stray or truncated sequences,
// overlong forms, encoded surrogates) are kept as they stand, so folding never fails.
#pragma once

#include <string>
#include <string_view>

namespace vexil::automation {

// One code point's simple case folding; a code point without one is returned as it is.
char32_t SimpleCaseFold(char32_t codePoint);

// The UTF-8 text with every well-formed code point folded.
std::string FoldCase(std::string_view utf8);

}  // namespace vexil::automation
