#include "estimate/nearest_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace vexil::estimate {
namespace {

TEST(NearestNameTest, FindsTheKnownNameFewestEditsAway) {
  static constexpr std::string_view kNames[] = {"kind",      "name",    "unit",   "quantity",
                                                "unitPrice", "feeCode", "feeName"};
  struct Case {
    std::string_view name;
    std::optional<std::string_view> expected;
  };
  const Case cases[] = {
      {"quantitiy", "quantity"},   // a letter too many
      {"quantty", "quantity"},     // a letter missing
      {"quantiti", "quantity"},    // a letter wrong
      {"qunatity", "quantity"},    // two neighbours swapped: one edit
      {"UNITPRICE", "unitPrice"},  // letter case is no edit
      {"unitprise", "unitPrice"},
      {"feeNmae", "feeName"},
      {"nmae", "name"},  // one swap in four letters
      {"kin", "kind"},
      {"quanity", "quantity"},
      {"amount", std::nullopt},  // no name near
      {"qty", std::nullopt},     // more than two edits
      {"ab", std::nullopt},      // two edits would change half of it
      {"feeC", std::nullopt},
      {"", std::nullopt},
      {"name", "name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NearestName(c.name, kNames), c.expected);
  }
}

TEST(NearestNameTest, CountsEditsInCharactersNotBytes) {
  static constexpr std::string_view kNames[] = {"工程名称", "利润费", "人工费", "RGF"};
  struct Case {
    std::string_view name;
    std::optional<std::string_view> expected;
  };
  const Case cases[] = {
      {"工程名", "工程名称"},  // one character (three bytes) missing
      {"利润", "利润费"},
      {"工人费", "人工费"},    // two neighbours swapped
      {"名称", std::nullopt},  // two of four characters: half of the name
      {"RFG", "RGF"},
      {"\xE5\x88", std::nullopt},  // a cut sequence: its bytes are characters of their own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NearestName(c.name, kNames), c.expected);
  }
}

TEST(NearestNameTest, OfTwoEquallyNearTheFirstWins) {
  static constexpr std::string_view kRateFirst[] = {"rate", "date"};
  static constexpr std::string_view kDateFirst[] = {"date", "rate"};
  EXPECT_EQ(NearestName("bate", kRateFirst), "rate");
  EXPECT_EQ(NearestName("bate", kDateFirst), "date");
}

}  // namespace
}  // namespace vexil::estimate
