/*
 * Pins the text form of a Guid: braces, hyphens in fixed places and 32 hex digits, written in
 * upper case, read in either case, and refused when a character is missing, misplaced or left
 * over.
 */
#include "automation/guid.h"

#include <gtest/gtest.h>

namespace vexil::automation {
namespace {

TEST(GuidTest, TextFormRoundTrips) {
  constexpr Guid id = Guid::Literal("{506850B2-C06A-4C26-AF66-25C2D7F52B8D}");
  static_assert(id.data1 == 0x506850B2 && id.data2 == 0xC06A && id.data3 == 0x4C26);
  // The bytes of data4 follow the text across its last hyphen: AF66 fills the first two, and the
  // closing 8D is the eighth.
  static_assert(id.data4[0] == 0xAF && id.data4[1] == 0x66 && id.data4[7] == 0x8D);
  EXPECT_EQ(id.ToString(), "{506850B2-C06A-4C26-AF66-25C2D7F52B8D}");
  EXPECT_EQ(Guid::Parse("{506850b2-c06a-4c26-af66-25c2d7f52b8d}"), id) << "read in either case";
  EXPECT_NE(Guid::Parse("{506850B2-C06A-4C26-AF66-25C2D7F52B8E}"), id);
}

TEST(GuidTest, MalformedTextsAreRefused) {
  for (const char* text :
       {"", "506850B2-C06A-4C26-AF66-25C2D7F52B8D", "{506850B2-C06A-4C26-AF66-25C2D7F52B8}",
        "{506850B2-C06A-4C26-AF66-25C2D7F52B8G}", "{506850B2C06A-4C26-AF66-25C2D7F52B8D0}",
        "{506850B2-C06A-4C26-AF66-25C2D7F52B8D} "})
    EXPECT_EQ(Guid::Parse(text), std::nullopt) << text;
}

}  // namespace
}  // namespace vexil::automation
