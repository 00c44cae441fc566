// Found by fuzz_docx: a table pasted with a whole story goes in row piece after row piece once it
// is longer than a piece, and each piece's bookmark markers were registered on their own. Markers
// that do not pair up by themselves (no w:id, as a damaged template may hold them) or that reach
// into the table from before it paired differently in pieces than in the whole story, and the
// sealed document saved other bytes than the same document never sealed. Such a table now goes
// in whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "docx/document_model.h"
#include "tests/docx/engine_fixture.h"

namespace vexil::docx::testing {
namespace {

struct Story {
  const char* name;
  std::string body;
};
void PrintTo(const Story& s, std::ostream* os) { *os << s.name; }

std::string Rows(const std::string& second, const std::string& third = R("a3")) {
  return Row({"a1", "b1"}) + Row({CellXml(second), "b2"}) + Row({CellXml(third), "b3"}) + Row({"a4", "b4"});
}

class FuzzDocxLongTablePiecesTest : public EngineTest, public ::testing::WithParamInterface<Story> {
 protected:
  void TearDown() override {
    detail::DocumentModel::SetSealBytes(0);
    EngineTest::TearDown();
  }
};

TEST_P(FuzzDocxLongTablePiecesTest, SealedAndNeverSealedPastesSaveTheSameBytes) {
  auto source = Open(GetParam().body);
  app->Selection()->WholeStory();
  app->Selection()->Copy();
  std::string saved[2];
  for (int sealed = 0; sealed < 2; ++sealed) {
    auto target = app->Documents()->Add();
    // Sealing at every chance also cuts every table of a pasted story into pieces of one row.
    detail::DocumentModel::SetSealBytes(sealed ? 1 : SIZE_MAX);
    for (int k = 0; k < 3; ++k) app->Selection()->Paste();
    saved[sealed] = SerializeDocument(target);
    target->Close(false);
  }
  EXPECT_EQ(saved[1], saved[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Stories, FuzzDocxLongTablePiecesTest,
    ::testing::Values(
        Story{"MarkersWithoutIds",
              Para(std::string(R"(<w:bookmarkStart w:i6="2" w:name="before"/>)") + R("head") +
                   R"(<w:bookmarkEnd w:i6="2"/>)") +
                  "<w:tbl><w:tblGrid><w:gridCol/><w:gridCol/></w:tblGrid>" +
                  Rows(R"(<w:bookmarkStart w:i6="0" w:name="start"/>)", R"(<w:bookmarkEnd w:i6="0"/>)") +
                  "</w:tbl>" + Para(R("tail"))},
        Story{"BookmarkFromBeforeTheTable",
              Para(std::string(R"(<w:bookmarkStart w:id="7" w:name="across"/>)") + R("head")) +
                  "<w:tbl><w:tblGrid><w:gridCol/><w:gridCol/></w:tblGrid>" +
                  Rows(R(R"(x)") + R"(<w:bookmarkEnd w:id="7"/>)") + "</w:tbl>" + Para(R("tail"))},
        Story{"BookmarkInsideARow", Para(R("head")) +
                                        "<w:tbl><w:tblGrid><w:gridCol/><w:gridCol/></w:tblGrid>" +
                                        Rows(Marked("inside", 8, R("x"))) + "</w:tbl>" + Para(R("tail"))}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil::docx::testing
