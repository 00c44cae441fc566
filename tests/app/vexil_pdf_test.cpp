// vexil export --pdf through the real binary and LibreOffice.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/run_program.h"

namespace vexil::app::test {
namespace {

TEST(VexilPdfTest, WritesAPdfBesideEachDocument) {
  ScratchFolder out("pdf");
  const ProgramResult result = RunVexil(
      {"export", VEXIL_SOURCE_DIR "/examples/sample-estimate.json", "--report", "QDFXBJHZ", "--pdf"}, out.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "岚澄大厦工程量清单报价汇总表(安装工程).docx\n岚澄大厦工程量清单报价汇总表(安装工程).pdf\n");
  std::ifstream pdf(out.Path() / "岚澄大厦工程量清单报价汇总表(安装工程).pdf", std::ios::binary);
  char magic[5] = {};
  pdf.read(magic, 4);
  EXPECT_STREQ(magic, "%PDF");
  EXPECT_EQ(out.Files().size(), 2u) << "no temporary folder is left behind";
}

}  // namespace
}  // namespace vexil::app::test
