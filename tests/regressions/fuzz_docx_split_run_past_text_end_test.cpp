// Found by fuzz_docx: splitting a run inside text that is not well-formed UTF-8 (a lead byte
// without its continuation bytes, as a damaged template may hold) stepped by the lead byte's
// nominal length, ran past the end of the text and threw std::out_of_range out of Range.Text:
// not an automation error, so skip-on-error did not pass over it and the report ended. The split
// now steps as the position count does, character by character over the bytes that are there.
#include <gtest/gtest.h>

#include <string>

#include "tests/docx/engine_fixture.h"

namespace vexil::docx::testing {
namespace {

class FuzzDocxSplitRunPastTextEndTest : public EngineTest {};

TEST_F(FuzzDocxSplitRunPastTextEndTest, RangeInsideATruncatedCharacterReadsAndSaves) {
  // "\xE4" opens a three-byte character that never comes; 'a' and 'b' follow.
  auto doc =
      Open(Para(R("\xE4"
                  "ab")));
  EXPECT_EQ(doc->Range(0, 1)->Text(), "\xE4");
  EXPECT_EQ(doc->Range(1, 3)->Text(), "ab");
  EXPECT_NO_THROW((void)DocumentView::FromBytes(SerializeDocument(doc)));
}

}  // namespace
}  // namespace vexil::docx::testing
