// A bookmark object kept by a client while pages were pasted past the sealing threshold answered
// End = -1 (and Start = -1 when asked first): Bookmark.End asked the position index first and
// the bookmark table second, and the table brought the sealed bookmark's blocks back, which
// reset the index it had just been handed. Asking the collection again gave the right value.
// A bookmark's positions now come from one call that brings nothing back.
#include <gtest/gtest.h>

#include <cstdint>

#include "docx/document_model.h"
#include "tests/docx/engine_fixture.h"

namespace vexil::docx::testing {
namespace {

class HeldBookmarkEndAfterSealingTest : public EngineTest {
 protected:
  void TearDown() override {
    detail::DocumentModel::SetSealBytes(0);
    EngineTest::TearDown();
  }
};

TEST_F(HeldBookmarkEndAfterSealingTest, KeptBookmarkAnswersItsPositionsAfterItsPageIsSealed) {
  detail::DocumentModel::SetSealBytes(2000);
  auto page = Open(Para(R("Bill ") + Marked("BillName", 1, R("name"))) + Table({Row({"a", "b"})}, 2) +
                   Para(R("end")));
  app->Selection()->WholeStory();
  app->Selection()->Copy();
  auto target = app->Documents()->Add();
  for (int k = 0; k < 2; ++k) app->Selection()->Paste();
  auto kept = target->Bookmarks()->Item("BillName");
  const int32_t start = kept->Start(), end = kept->End();
  EXPECT_EQ(end - start, 4);
  const uint64_t seals = detail::DocumentModel::SealsMade();
  for (int k = 0; k < 60; ++k) app->Selection()->Paste();
  ASSERT_GT(detail::DocumentModel::SealsMade(), seals);
  EXPECT_EQ(kept->End(), end);
  EXPECT_EQ(kept->Start(), start);
  EXPECT_EQ(target->Bookmarks()->Item("BillName")->End(), end);
  EXPECT_EQ(kept->Range()->Text(), "name");
  EXPECT_EQ(kept->End(), end);
}

}  // namespace
}  // namespace vexil::docx::testing
