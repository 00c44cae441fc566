/*
 * Checks case folding at two levels, by tables of named cases. The first table folds single code
 * points; the second folds whole UTF-8 strings, where the bytes must also be decoded and encoded
 * again. Malformed bytes have to come through unchanged without stopping the folding of the text
 * around them.
 */
#include "automation/case_folding.h"

#include <gtest/gtest.h>

#include <string>

namespace vexil::automation {
namespace {

// PrintTo is found by googletest through the argument's type, so a failure shows the case's name
// instead of the raw bytes of the struct.
struct CodePointCase {
  const char* name;
  char32_t codePoint;
  char32_t folded;
  friend void PrintTo(const CodePointCase& c, std::ostream* os) { *os << c.name; }
};

class SimpleCaseFoldTest : public ::testing::TestWithParam<CodePointCase> {};

TEST_P(SimpleCaseFoldTest, FoldsByTheUnicodeTable) {
  // Compared as integers, so that a failure prints code point numbers.
  EXPECT_EQ(static_cast<uint32_t>(SimpleCaseFold(GetParam().codePoint)),
            static_cast<uint32_t>(GetParam().folded));
}

// Folding is not the same as lowercasing: the small Cherokee letter folds to its capital, and
// final sigma and capital sigma both fold to the ordinary small sigma. Each result is exactly one
// code point, so the dotted capital I, whose full folding needs two, stays as it is.
INSTANTIATE_TEST_SUITE_P(
    CodePoints, SimpleCaseFoldTest,
    ::testing::Values(
        CodePointCase{"AsciiCapital", U'Q', U'q'}, CodePointCase{"AsciiSmall", U'q', U'q'},
        CodePointCase{"AsciiDigit", U'7', U'7'}, CodePointCase{"FullWidthCapital", U'Ａ', U'ａ'},
        CodePointCase{"FullWidthLastCapital", U'Ｚ', U'ｚ'}, CodePointCase{"MacronA", U'Ā', U'ā'},
        CodePointCase{"DigraphCapital", U'Ǆ', U'ǆ'}, CodePointCase{"DigraphTitle", U'ǅ', U'ǆ'},
        CodePointCase{"GreekFinalSigma", U'ς', U'σ'}, CodePointCase{"GreekCapitalSigma", U'Σ', U'σ'},
        CodePointCase{"MicroSign", U'µ', U'μ'}, CodePointCase{"KelvinSign", U'\u212A', U'k'},
        CodePointCase{"CherokeeSmallToCapital", U'ꭰ', U'Ꭰ'},
        CodePointCase{"CherokeeCapitalStays", U'Ꭰ', U'Ꭰ'}, CodePointCase{"DeseretCapital", U'𐐀', U'𐐨'},
        CodePointCase{"CapitalSharpS", U'ẞ', U'ß'}, CodePointCase{"LengthChangingInUtf8", U'Ⱥ', U'ⱥ'},
        CodePointCase{"ChineseHasNoCase", U'清', U'清'},
        CodePointCase{"DottedCapitalIHasNoSimpleFolding", U'İ', U'İ'},
        CodePointCase{"LastCodePoint", U'\U0010FFFF', U'\U0010FFFF'}),
    [](const auto& info) { return std::string(info.param.name); });

// The texts are std::string because one case holds a NUL byte, at which a plain C string would
// end.
struct TextCase {
  const char* name;
  std::string text;
  std::string folded;
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class FoldCaseTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FoldCaseTest, FoldsWellFormedUtf8AndKeepsOtherBytes) {
  EXPECT_EQ(FoldCase(GetParam().text), GetParam().folded);
}

// Ⱥ takes two bytes and ⱥ three, so the result can be longer than the input. C1 81 would decode to
// "A" if overlong forms were accepted, ED B2 80 to a surrogate and F4 90 80 80 to 110000 hex, one
// past the last code point; all three stay untouched. After the cut-off E2 82 the "A" is still
// folded. The literals are split because a hex escape would otherwise take the "A" as another
// digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, FoldCaseTest,
    ::testing::Values(TextCase{"Empty", "", ""}, TextCase{"MixedScripts", "Ａ1-Ǆ-ΣΑΣ-清单", "ａ1-ǆ-σασ-清单"},
                      TextCase{"GrowsInBytes", "Ⱥ", "ⱥ"}, TextCase{"SupplementaryPlane", "𐐀𐐁", "𐐨𐐩"},
                      TextCase{"EmbeddedNul", std::string("A\0B", 3), std::string("a\0b", 3)},
                      TextCase{"StrayContinuationByte",
                               "\x80"
                               "A",
                               "\x80"
                               "a"},
                      TextCase{"TruncatedSequence",
                               "\xE2\x82"
                               "A",
                               "\xE2\x82"
                               "a"},
                      TextCase{"TruncatedAtEnd", "A\xF0\x90\x90", "a\xF0\x90\x90"},
                      TextCase{"OverlongCapitalA", "\xC1\x81", "\xC1\x81"},
                      TextCase{"EncodedSurrogate", "\xED\xB2\x80", "\xED\xB2\x80"},
                      TextCase{"BeyondLastCodePoint", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
                      TextCase{"InvalidLeadByte",
                               "\xFF\xFE"
                               "Z",
                               "\xFF\xFE"
                               "z"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil::automation
