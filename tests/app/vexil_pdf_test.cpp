// vexil export --pdf through the real binary and LibreOffice.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <utility>
#include <vector>

#include "tests/app/docx_text.h"
#include "tests/app/run_program.h"

namespace vexil::app::test {
namespace {

// What the shell command writes on standard output.
std::string OutputOf(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// The PDF's text with its layout (a table row on one line), through poppler's pdftotext.
std::string PdfText(const std::filesystem::path& pdf) {
  return OutputOf("pdftotext -layout '" + pdf.string() + "' -");
}

std::string LineWith(const std::string& text, const std::string& word) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.find(word) != std::string::npos) return line;
  return {};
}

TEST(VexilPdfTest, WritesAPdfBesideEachDocument) {
  ScratchFolder out("pdf");
  const ProgramResult result =
      RunVexil({"export", VEXIL_SOURCE_DIR "/examples/sample-estimate.json", "--report", "QDFXBJHZ", "--pdf"},
               out.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "岚澄大厦工程量清单报价汇总表(安装工程).docx\n岚澄大厦工程量清单报价汇总表(安装工程).pdf\n");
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
  const ProgramResult result =
      RunVexil({"export", VEXIL_SOURCE_DIR "/examples/sample-estimate.json", "--report", "QDFXBJHZ", "--pdf"},
               out.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string name = "岚澄大厦工程量清单报价汇总表(安装工程)";

  const std::string totals = LineWith(PdfText(out.Path() / (name + ".pdf")), "合计");
  EXPECT_TRUE(std::regex_search(totals, std::regex("合计 +772566\\.14 +386716\\.39 +385849\\.75 *$")))
      << totals;

  const std::string sum = R"( =SUM(ABOVE) \# "###0.00" )";
  EXPECT_EQ(FieldInstructions(out.Path() / (name + ".docx")), (std::vector<std::string>{sum, sum, sum}));
}

// What vexil writes on a terminal, through script(1) for the terminal; its line rewrites
// ("\r\033[K") become line ends.
std::string OnATerminal(const std::string& command, const std::filesystem::path& folder) {
  const std::string out =
      OutputOf("cd '" + folder.string() + "' && script -qec \"" + command + "\" /dev/null");
  return std::regex_replace(out, std::regex("\r\033\\[K|\r\n"), "\n");
}

// The conversion and the saves were seconds of silence: a terminal now sees which document is
// saved and which is converted, n of m.
TEST(VexilPdfTest, ATerminalSeesEachSaveAndEachConversion) {
  ScratchFolder out("pdf-progress");
  const std::string terminal = OnATerminal(
      std::string(VEXIL_PROGRAM) + " export " VEXIL_SOURCE_DIR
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

// Each page's footer as the PDF shows it (pdftotext ends every page with a form feed): (N, M) of
// "第 N 页 共 M 页", page by page; (0, 0) for a page without one.
std::vector<std::pair<int, int>> PageFooters(const std::string& text) {
  const std::regex footer("第\\s*(\\d+)\\s*页\\s*共\\s*(\\d+)\\s*页");
  std::vector<std::pair<int, int>> pages;
  std::istringstream in(text);
  for (std::string page; std::getline(in, page, '\f');) {
    std::smatch found;
    if (std::regex_search(page, found, footer)) pages.emplace_back(std::stoi(found[1]), std::stoi(found[2]));
    else pages.emplace_back(0, 0);
  }
  return pages;
}

// The four reports merged: the collectors' pages of every bill and the single-document reports,
// one section each, are numbered through, each page against the whole document's count.
TEST(VexilPdfTest, EveryPageOfAMergedRunIsNumberedThroughTheDocument) {
  ScratchFolder out("pdf-pages");
  const ProgramResult result =
      RunVexil({"export", VEXIL_SOURCE_DIR "/examples/sample-estimate.json", "--report", "QDFX", "--report",
                "QDFX1", "--report", "QDFX2", "--report", "QDFXBJHZ", "--merge", "--select-all", "--pdf"},
               out.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::pair<int, int>> footers = PageFooters(PdfText(out.Path() / "岚澄大厦合并打印.pdf"));
  ASSERT_GT(footers.size(), 10u);
  const int pages = static_cast<int>(footers.size());
  for (int k = 1; k <= pages; ++k)
    EXPECT_EQ(footers[static_cast<size_t>(k - 1)], std::make_pair(k, pages)) << "page " << k;
}

// A PDF already there under the document's name keeps its bytes: the document and its PDF both
// take the next free name.
TEST(VexilPdfTest, AnExistingPdfMovesTheDocumentAndItsPdfToTheNextName) {
  ScratchFolder out("pdf");
  const std::string name = "岚澄大厦工程量清单报价汇总表(安装工程)";
  std::ofstream(out.Path() / (name + ".pdf")) << "not ours";
  const ProgramResult result =
      RunVexil({"export", VEXIL_SOURCE_DIR "/examples/sample-estimate.json", "--report", "QDFXBJHZ", "--pdf"},
               out.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, name + " (2).docx\n" + name + " (2).pdf\n");
  std::ifstream kept(out.Path() / (name + ".pdf"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not ours");
  EXPECT_EQ(out.Files(), (std::vector<std::string>{name + " (2).docx", name + " (2).pdf", name + ".pdf"}));
}

// A report's count rewrites the terminal's line until it reaches its total, which stays on a line
// of its own: the last count of the installation analysis and of the summary, as the terminal gets
// them, each end their line.
TEST(VexilPdfTest, ATerminalKeepsEachReportsLastCount) {
  ScratchFolder out("progress");
  const std::string raw =
      OutputOf("cd '" + out.Path().string() + "' && script -qec \"" + VEXIL_PROGRAM + " export " +
               VEXIL_SOURCE_DIR
               "/examples/sample-estimate.json --report QDFX1 --report QDFXBJHZ --select-all\" /dev/null");
  EXPECT_NE(raw.find("岚澄大厦综合单价分析表(安装工程): 清单 24/24\r\n"), std::string::npos) << raw;
  EXPECT_NE(raw.find("岚澄大厦工程量清单报价汇总表(安装工程): 分部 3/3\r\n"), std::string::npos) << raw;
}

}  // namespace
}  // namespace vexil::app::test
