// Found by fuzz_docx: a package whose style part is not well-formed XML opened without
// complaint, because the style part was parsed only when first needed. The parse failure then
// came out of a later operation (reading styles, or the copy of a whole story) as a
// PackageError instead of an automation error: skip-on-error does not pass over that, so a
// damaged template ended a report run. Such a package is now refused when it is opened, as a
// corrupt file (5792).
#include <gtest/gtest.h>

#include <string>

#include "docx/package.h"
#include "tests/docx/engine_fixture.h"

namespace vexil::docx::testing {
namespace {

std::string WithDamagedStyles() {
  Package package = Package::FromZip(PackageWithBody(Text("a")));
  EXPECT_TRUE(package.Has("word/styles.xml"));
  package.Put("word/styles.xml", std::string("<w:styles xmlns:w=\"x\"><w:style"));
  return package.ToZip();
}

TEST(FuzzDocxDamagedStylesPartTest, ReadingBackRefusesThePackage) {
  EXPECT_WORD_ERROR((void)DocumentView::FromBytes(WithDamagedStyles()), 5792);
}

class FuzzDocxDamagedStylesPartWordTest : public EngineTest {};

TEST_F(FuzzDocxDamagedStylesPartWordTest, DocumentsAddRefusesTheTemplate) {
  const auto path = folder / "damaged.docx";
  std::ofstream(path, std::ios::binary) << WithDamagedStyles();
  EXPECT_WORD_ERROR(app->Documents()->Add(path.string()), 5792);
}

}  // namespace
}  // namespace vexil::docx::testing
