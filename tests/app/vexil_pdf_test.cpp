// vexil export --pdf through the real binary and LibreOffice.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/app/docx_text.h"
#include "tests/app/run_program.h"

namespace vexil::app::test {
namespace {

// The PDF's text with its layout (a table row on one line), through poppler's pdftotext.
std::string PdfText(const std::filesystem::path& pdf) {
  const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

std::string LineWith(const std::string& text, const std::string& word) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.find(word) != std::string::npos) return line;
  return {};
}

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

// LibreOffice computed the "=SUM(ABOVE)" fields again, by a cell's ordinal in its row rather than
// its grid column; under the totals label spanning three columns the PDF showed 0, 11529.8 and
// 772566.14. The PDF must show the sums the document holds, and the document keep its fields.
TEST(VexilPdfTest, TotalsRowShowsTheSumsTheDocumentHolds) {
  ScratchFolder out("pdf-totals");
  const ProgramResult result = RunVexil(
      {"export", VEXIL_SOURCE_DIR "/examples/sample-estimate.json", "--report", "QDFXBJHZ", "--pdf"}, out.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string name = "岚澄大厦工程量清单报价汇总表(安装工程)";

  const std::string totals = LineWith(PdfText(out.Path() / (name + ".pdf")), "合计");
  EXPECT_TRUE(std::regex_search(totals, std::regex("合计 +772566\\.14 +386716\\.39 +385849\\.75 *$"))) << totals;

  const std::string sum = R"( =SUM(ABOVE) \# "###0.00" )";
  EXPECT_EQ(FieldInstructions(out.Path() / (name + ".docx")), (std::vector<std::string>{sum, sum, sum}));
}

// What vexil writes on a terminal, through script(1) for the terminal; its line rewrites
// ("\r\033[K") become line ends.
std::string OnATerminal(const std::string& command, const std::filesystem::path& folder) {
  const std::string run = "cd '" + folder.string() + "' && script -qec \"" + command + "\" /dev/null";
  FILE* pipe = ::popen(run.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ::pclose(pipe);
  return std::regex_replace(out, std::regex("\r\033\\[K|\r\n"), "\n");
}

// The conversion and the saves were seconds of silence: a terminal now sees which document is
// saved and which is converted, n of m.
TEST(VexilPdfTest, ATerminalSeesEachSaveAndEachConversion) {
  ScratchFolder out("pdf-progress");
  const std::string terminal = OnATerminal(std::string(VEXIL_PROGRAM) + " export " VEXIL_SOURCE_DIR
                                           "/examples/sample-estimate.json --report QDFX1 --report QDFXBJHZ --pdf",
                                           out.Path());
  const std::string installation = "岚澄大厦综合单价分析表(安装工程).docx";
  const std::string summary = "岚澄大厦工程量清单报价汇总表(安装工程).docx";
  for (const std::string& line : {"保存 " + installation + ": 已保存", "保存 " + summary + ": 已保存",
                                  "PDF 1/2: " + installation, "PDF 2/2: " + summary})
    EXPECT_NE(terminal.find("\n" + line + "\n"), std::string::npos) << line << " not in:\n" << terminal;
  EXPECT_LT(terminal.find("PDF 1/2"), terminal.find("PDF 2/2")) << terminal;
  EXPECT_EQ(out.Files().size(), 4u) << terminal;
}

}  // namespace
}  // namespace vexil::app::test
