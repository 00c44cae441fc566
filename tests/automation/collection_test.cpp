#include "automation/collection.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/expect_error.h"

namespace vexil::automation {
namespace {

using testing::ExpectError;

const std::string kOutOfRange = "Subscript out of range";
const std::string kInvalidCall = "Invalid procedure call or argument";

// The middle element has no key, so tests can reach it by position only and see that keys and
// positions don't depend on each other.
Ref<Collection> Abc() {
  auto c = MakeRef<Collection>();
  c->Add(Variant("a"), "KeyA");
  c->Add(Variant("b"));
  c->Add(Variant("c"), "KeyC");
  return c;
}

// Both edges are tried from either side: 0 and Count() + 1 fail, while 1 and Count() give the
// first and last element. In an empty collection even 1 is out of range.
TEST(CollectionTest, IndexesFromOneToCount) {
  ExpectError([&] { Collection().Item(1); }, 9, kOutOfRange);
  auto abc = Abc();
  const Collection& c = *abc;
  EXPECT_EQ(c.Count(), 3);
  ExpectError([&] { c.Item(0); }, 9, kOutOfRange);
  EXPECT_EQ(c.Item(1), Variant("a"));
  EXPECT_EQ(c.Item(c.Count()), Variant("c"));
  ExpectError([&] { c.Item(c.Count() + 1); }, 9, kOutOfRange);
  ExpectError([&] { c.Item(-1); }, 9, kOutOfRange);
}

TEST(CollectionTest, KeysIgnoreCaseAndRejectDuplicates) {
  Collection c;
  c.Add(Variant("a"), "Key1");
  ExpectError([&] { c.Add(Variant("b"), "kEY1"); }, 457,
              "This key is already associated with an element of this collection");
  // The refused Add must leave no trace: the count stays 1 and the key still leads to the first
  // value.
  EXPECT_EQ(c.Count(), 1);
  EXPECT_EQ(c.Item("KEY1"), Variant("a"));
  ExpectError([&] { c.Item("Key2"); }, 5, kInvalidCall);
}

// One pair of keys: the first is stored, the second looked up, and same tells whether they must
// count as one key.
struct FoldCase {
  const char* name;
  const char* added;
  const char* lookedUp;
  bool same;
  friend void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }
};

class CollectionKeyTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(CollectionKeyTest, CaseFoldingIsTheSameInEveryLocale) {
  Collection c;
  c.Add(Variant(1), GetParam().added);
  EXPECT_EQ(c.Contains(GetParam().lookedUp), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CollectionKeyTest,
    ::testing::Values(
        FoldCase{"Ascii", "QD-01a", "qd-01A", true}, FoldCase{"Latin1", "ÄÖÜé", "äöüÉ", true},
        FoldCase{"Greek", "ΑΒΓ", "αβγ", true}, FoldCase{"Cyrillic", "ЖЁ", "жё", true},
        FoldCase{"ChineseExact", "清单1", "清单1", true}, FoldCase{"FullWidth", "Ａ1", "ａ1", true},
        FoldCase{"FullWidthIsNotAscii", "Ａ", "A", false}, FoldCase{"LatinExtendedA", "Ā", "ā", true},
        FoldCase{"LatinExtendedBDigraph", "Ǆ", "ǆ", true}, FoldCase{"TitleCaseDigraph", "ǅ", "ǆ", true},
        FoldCase{"GreekFinalSigma", "ΟΔΟΣ", "οδος", true}, FoldCase{"Cherokee", "Ꭰ", "ꭰ", true},
        FoldCase{"DeseretSupplementaryPlane", "𐐀", "𐐨", true}, FoldCase{"CapitalSharpS", "ẞ", "ß", true},
        FoldCase{"SharpSIsNotDoubleS", "ß", "ss", false},
        FoldCase{"DottedCapitalINotTurkic", "İ", "i", false},
        FoldCase{"InvalidBytesKeptAroundFoldedText",
                 "\xFF\xC3"
                 "A",
                 "\xFF\xC3"
                 "a",
                 true},
        FoldCase{"OverlongAIsNotA", "\xC1\x81", "a", false},
        FoldCase{"TrailingBlankDiffers", "A", "A ", false}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty key differs from no key. It takes part in the duplicate check, while the element added
// without a key doesn't collide with it.
TEST(CollectionTest, EmptyStringIsAKey) {
  Collection c;
  c.Add(Variant("first"), "");
  ExpectError([&] { c.Add(Variant("second"), ""); }, 457,
              "This key is already associated with an element of this collection");
  c.Add(Variant("unkeyed"));
  c.Add(Variant("x"), "X");
  c.Remove("X");
  EXPECT_EQ(c.Item(""), Variant("first")) << "the empty key survives a removal";
  ExpectError([&] { c.Add(Variant("again"), ""); }, 457,
              "This key is already associated with an element of this collection");
}

// The type of the Variant decides between position and key. 1.4 rounds to 1 and gives "a"; an
// empty Variant fails as a position out of range, not as a type mismatch, which is kept for
// objects.
TEST(CollectionTest, ItemByVariantIsAnIndexOrAKey) {
  auto abc = Abc();
  const Collection& c = *abc;
  EXPECT_EQ(c.Item(Variant(2)), Variant("b"));
  EXPECT_EQ(c.Item(Variant::Integer(3)), Variant("c"));
  EXPECT_EQ(c.Item(Variant(1.4)), Variant("a")) << "a Double index rounds";
  EXPECT_EQ(c.Item(Variant("keyc")), Variant("c"));
  ExpectError([&] { c.Item(Variant("2")); }, 5, kInvalidCall);  // a text is a key, never an index
  ExpectError([&] { c.Item(Variant()); }, 9, kOutOfRange);
  ExpectError([&] { c.Item(Variant(Ref<Object>(new Collection))); }, 13, "Type mismatch");
}

TEST(CollectionTest, RemoveByIndexOrKeyKeepsOrderAndKeys) {
  auto abc = Abc();
  Collection& c = *abc;
  c.Remove(Variant("KEYA"));
  EXPECT_EQ(c.Count(), 2);
  EXPECT_EQ(c.Item(1), Variant("b"));
  EXPECT_EQ(c.Item("keyC"), Variant("c"));
  EXPECT_FALSE(c.Contains("KeyA"));
  c.Add(Variant("a2"), "KeyA");  // the key is free again
  c.Remove(1);
  EXPECT_EQ(c.Item(1), Variant("c"));
  EXPECT_EQ(c.Item("keya"), Variant("a2"));
  ExpectError([&] { c.Remove(3); }, 9, kOutOfRange);
  ExpectError([&] { c.Remove("missing"); }, 5, kInvalidCall);
  c.Remove(2);  // the last, at index Count
  EXPECT_EQ(c.Count(), 1);
  EXPECT_FALSE(c.Contains("keya"));
}

TEST(CollectionTest, EnumeratesInInsertionOrder) {
  auto abc = Abc();
  const Collection& c = *abc;
  std::string seen;
  for (const Variant& v : c) seen += v.ToString();
  EXPECT_EQ(seen, "abc");
}

// The count is 1 for the local reference and 2 while the collection holds the element. Both ways
// of letting go are covered: Remove, and the collection's destruction at the end of the inner
// block with the element still inside.
TEST(CollectionTest, HoldsItsObjectsByReference) {
  auto element = MakeRef<Collection>();
  {
    Collection c;
    c.Add(Variant(element), "e");
    EXPECT_EQ(element->RefCount(), 2u);
    c.Remove("e");
    EXPECT_EQ(element->RefCount(), 1u);
    c.Add(Variant(element));
  }
  EXPECT_EQ(element->RefCount(), 1u);
}

}  // namespace
}  // namespace vexil::automation
