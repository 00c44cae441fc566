#include "automation/variant.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

#include "automation/collection.h"

namespace vexil::automation {
namespace {

struct ConversionCase {
  const char* name;
  Variant value;
  std::optional<double> number;  // nullopt: 13
  std::optional<std::string> text;
  std::optional<bool> boolean;
  friend void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }
};

class VariantConversionTest : public ::testing::TestWithParam<ConversionCase> {};

// Callers have to name T, because it cannot be deduced from a lambda passed as a std::function. An
// empty expected value means that the conversion must throw.
template <class T>
void ExpectConversion(const std::function<T()>& convert, const std::optional<T>& expected) {
  if (expected) {
    EXPECT_EQ(convert(), *expected);
    return;
  }
  try {
    convert();
    ADD_FAILURE() << "converted; expected a type mismatch";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 13);
    EXPECT_EQ(e.Description(), "Type mismatch");
  }
}

TEST_P(VariantConversionTest, Converts) {
  const ConversionCase& c = GetParam();
  ExpectConversion<double>([&] { return c.value.ToDouble(); }, c.number);
  ExpectConversion<std::string>([&] { return c.value.ToString(); }, c.text);
  ExpectConversion<bool>([&] { return c.value.ToBool(); }, c.boolean);
}

// Holds an object reference that points at no object. Unlike an Empty Variant it counts as an
// object, and it refuses all three conversions of the table.
const auto kNothing = Variant(Ref<Object>());

// True is -1 as a number. The sum 0.1 + 0.2 keeps its exact double but prints as 0.3, as text
// carries fifteen digits. Blanks around a number are accepted, while "inf", "0x10" and empty text
// are not numbers. The words true and false convert to a Boolean but not to a number.
INSTANTIATE_TEST_SUITE_P(
    Values, VariantConversionTest,
    ::testing::Values(ConversionCase{"Empty", Variant(), 0.0, "", false},
                      ConversionCase{"Integer", Variant::Integer(-7), -7.0, "-7", true},
                      ConversionCase{"Long", Variant(123456), 123456.0, "123456", true},
                      ConversionCase{"Double", Variant(12.5), 12.5, "12.5", true},
                      ConversionCase{"DoubleFifteenDigits", Variant(0.1 + 0.2), 0.1 + 0.2, "0.3", true},
                      ConversionCase{"SmallDouble", Variant(0.00001), 0.00001, "1E-05", true},
                      ConversionCase{"BooleanTrue", Variant(true), -1.0, "True", true},
                      ConversionCase{"NumericText", Variant(" 1.5e2 "), 150.0, " 1.5e2 ", true},
                      ConversionCase{"SignedText", Variant("+3"), 3.0, "+3", true},
                      ConversionCase{"TrueText", Variant("true"), std::nullopt, "true", true},
                      ConversionCase{"FalseText", Variant("FALSE"), std::nullopt, "FALSE", false},
                      ConversionCase{"PartlyNumericText", Variant("12abc"), std::nullopt, "12abc",
                                     std::nullopt},
                      ConversionCase{"InfinityText", Variant("inf"), std::nullopt, "inf", std::nullopt},
                      ConversionCase{"HexText", Variant("0x10"), std::nullopt, "0x10", std::nullopt},
                      ConversionCase{"EmptyText", Variant(""), std::nullopt, "", std::nullopt},
                      ConversionCase{"Nothing", kNothing, std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VariantTest, LongConversionRoundsHalvesToEvenAndOverflows) {
  // Rounding halves away from zero would give 3, 4 and -3, so 2.5 and -2.5 are the values that
  // tell the two rules apart.
  EXPECT_EQ(Variant(2.5).ToLong(), 2);
  EXPECT_EQ(Variant(3.5).ToLong(), 4);
  EXPECT_EQ(Variant(-2.5).ToLong(), -2);
  EXPECT_EQ(Variant("7").ToLong(), 7);
  try {
    Variant(3e9).ToLong();
    FAIL() << "no overflow";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 6);
    EXPECT_EQ(e.Description(), "Overflow");
  }
}

TEST(VariantTest, ObjectsAndNothing) {
  auto collection = MakeRef<Collection>();
  const Variant holding(collection);
  EXPECT_TRUE(holding.IsObject());
  // One reference belongs to the local variable, the other to the Variant.
  EXPECT_EQ(collection->RefCount(), 2u);
  EXPECT_EQ(holding.ToObjectAs<Collection>().get(), collection.get());
  EXPECT_FALSE(Variant().ToObject()) << "Empty reads as Nothing";
  EXPECT_TRUE(kNothing.IsObject());
  EXPECT_FALSE(kNothing.ToObject());
  try {
    Variant(5).ToObject();
    FAIL() << "a number taken as an object";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
  EXPECT_EQ(DebugString(holding), "Object(Collection)");
  EXPECT_EQ(DebugString(kNothing), "Nothing");
  EXPECT_EQ(DebugString(Variant("a")), "String(\"a\")");
}

TEST(VariantTest, DecimalSeparatorOfTheLocale) {
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  const std::string text = Variant(1.5).ToString();
  const double number = Variant("2,25").ToDouble();
  // The locale belongs to the whole process, and other tests expect a decimal point. Both
  // conversions are therefore done before it goes back to C, and the checks use the kept results.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(text, "1,5");
  EXPECT_EQ(number, 2.25);
}

}  // namespace
}  // namespace vexil::automation
