// Documents built through the engine, saved, then opened by independent readers: the engine
// itself, python-docx, and LibreOffice (converted to PDF in one run).
#include <cstdio>
#include <sstream>

#include "tests/docx/engine_fixture.h"

namespace vexil::docx::testing {
namespace {

// Builds documents through the Word object model, saves them, and compares what several readers
// make of them. Each cell is reduced to one tab-separated line; the live document, the engine's
// own reading of the saved file and a python-docx script must all give the same lines in the same
// order. LibreOffice then converts the files, and the resulting PDFs are checked for presence,
// header and a minimum size. Capture returns what a shell command prints but not its exit status,
// and an empty string if the pipe cannot be opened.
std::string Capture(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// Keeps each cell on a single output line. Paragraph ends and line breaks both become a backslash
// and an n, so "a\rc" is printed as a\nc, the same form that the Python script produces.
std::string Escape(std::string text) {
  std::string out;
  for (char c : text) out += c == '\r' || c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

// Every cell of every body table: "file<TAB>table<TAB>row<TAB>column<TAB>text" lines.
std::string CellLines(const std::string& file, const DocumentView& view) {
  // The cell count is asked for row by row, because a horizontal merge leaves a row with fewer
  // cells. Numbering starts at 1, as in the script's enumerate calls.
  std::ostringstream out;
  for (int t = 1; t <= view.TableCount(); ++t)
    for (int r = 1; r <= view.RowCount(t); ++r)
      for (int c = 1; c <= view.CellCount(t, r); ++c)
        out << file << '\t' << t << '\t' << r << '\t' << c << '\t' << Escape(view.CellText(t, r, c)) << '\n';
  return out.str();
}

// Walks the row and cell elements directly, because python-docx's own grid access returns a merged
// cell once for every position it covers. This way each w:tc gives one line, as in CellLines. A
// change to the line format has to be made in both places.
constexpr const char* kPythonDocx = R"PY(
import sys, docx
from docx.table import _Cell
for path in sys.argv[1:]:
    d = docx.Document(path)
    name = path.rsplit('/', 1)[-1]
    for t, table in enumerate(d.tables, 1):
        for r, tr in enumerate(table._tbl.tr_lst, 1):
            for c, tc in enumerate(tr.tc_lst, 1):
                text = '\n'.join(p.text for p in _Cell(tc, table).paragraphs)
                print('%s\t%d\t%d\t%d\t%s' % (name, t, r, c, text.replace('\n', '\\n')))
)PY";

class IntegrationTest : public EngineTest {
 protected:
  // An analysis page: header written, a block replicated, a section merged, a row added.
  Ref<word::Document> AnalysisPage(const std::string& bill) {
    // The bookmarks start and end sit in the first cell of row 2 and the last cell of row 3, so
    // the range between them covers both rows below the heading. The bookmark end1 stands after
    // the table, outside that range.
    auto doc = Open(Para(R("工程名称：") + Marked("PrjName", 1, R("x"))) +
                    Table({Row({"序号", "名称", "费用"}), Row({CellXml(Marked("start", 2, R(""))), "", ""}),
                           Row({"", "", CellXml(Marked("end", 3, R("")))})},
                          3) +
                    Para(Mark("end1", 4)));
    doc->Bookmarks()->Item("PrjName")->Range()->SetText("岚澄大厦");
    // Both positions are read after the text of PrjName was set, since an edit earlier in the
    // document shifts everything behind it.
    int s = doc->Bookmarks()->Item("start")->Start(), e = doc->Bookmarks()->Item("end")->End();
    doc->Range(s, e)->Copy();
    doc->Bookmarks()->Item("end1")->Select();
    app->Selection()->Paste();
    auto table = doc->Tables()->Item(1);
    table->Cell(2, 1)->Range()->SetText("1");
    table->Cell(2, 2)->Range()->SetText(bill);
    table->Cell(3, 2)->Range()->SetText("人工费");
    table->Cell(2, 3)->Select();
    app->Selection()->Rows()->Add();
    table->Cell(2, 3)->Range()->SetText("12.50");
    table->Cell(2, 2)->Select();
    // Extends from row 2 by two lines, so column 2 of rows 2 to 4 becomes one cell.
    app->Selection()->MoveDown(word::wdLine, 2, word::wdExtend);
    app->Selection()->Cells()->Merge();
    return doc;
  }

  Ref<word::Document> Summary() {
    auto doc = Open(
        Table({Row({"序号", "名称", "分部", "合计"}), Row({"", "", "", ""}), Row({"合计", "", "", ""})}, 4) +
        Para());
    auto table = doc->Tables()->Item(1);
    table->Cell(2, 3)->Select();
    app->Selection()->Rows()->Add();
    table->Cell(2, 4)->Range()->SetText("100.5");
    // Written before the merge below: once cells 2 and 3 of this row are one, the row has only
    // three cells and Cell(3, 4) no longer exists.
    table->Cell(3, 4)->Range()->SetText("20");
    table->Cell(3, 2)->Select();
    app->Selection()->MoveRight(word::wdCharacter, 1, word::wdExtend);
    app->Selection()->Cells()->Merge();
    table->Cell(table->Rows()->Count(), 4)->Select();
    // The sum must take in the 20 although it now stands in the third cell of its row, because it
    // is still under the fourth grid column.
    app->Selection()->InsertFormula("=SUM(ABOVE)", "###0.00");
    return doc;
  }
};

TEST_F(IntegrationTest, SavedDocumentsOpenInPythonDocxAndConvertInLibreOffice) {
  std::vector<std::pair<std::string, Ref<word::Document>>> documents;
  documents.emplace_back("page.docx", AnalysisPage("墙面"));
  auto collector = app->Documents()->Add();
  for (const char* bill : {"A", "B"}) {
    auto page = AnalysisPage(bill);
    app->Selection()->WholeStory();
    app->Selection()->Copy();
    // Selection belongs to the active document. Without this the paste would go back into the page
    // that was just copied.
    collector->Activate();
    app->Selection()->Paste();
    page->Close(false);
  }
  documents.emplace_back("collector.docx", collector);
  documents.emplace_back("summary.docx", Summary());
  auto merge = app->Documents()->Add();
  // Index 2 is summary.docx, by the order of the calls above; the check on its total further down
  // relies on the same index.
  for (auto& own : {collector, documents[2].second}) {
    own->Activate();
    app->Selection()->WholeStory();
    app->Selection()->Copy();
    merge->Activate();
    // Moves to the end of the document first, so that the second paste follows the first one's
    // content.
    app->Selection()->EndKey(word::wdStory);
    app->Selection()->Paste();
  }
  documents.emplace_back("merge.docx", merge);
  // More than one deflate chunk: the chunks joined must read as one stream in every reader. Many
  // small tables rather than one long one, which LibreOffice lays out slowly.
  std::string tables;
  // 5 << 18 is 1310720 bytes of body XML. The empty paragraph after each table keeps neighbours
  // apart, since adjacent tables can be read as one.
  for (int t = 1; tables.size() < (size_t{5} << 18); ++t)
    tables += Table({Row({std::to_string(t), "第" + std::to_string(t) + "项"}), Row({"工程量", "12.50"}),
                     Row({"人工费", "3.25"})},
                    2) +
              Para();
  documents.emplace_back("chunked.docx", Open(tables));

  std::string expected, paths;
  for (auto& [name, doc] : documents) {
    std::filesystem::path path = folder / name;
    SaveDocument(doc, path, Overwrite::kNever);
    DocumentView reread = DocumentView::Open(path);
    EXPECT_EQ(CellLines(name, reread), CellLines(name, View(doc))) << name;
    expected += CellLines(name, reread);
    paths += " '" + path.string() + "'";
  }
  // 100.5 + 20 is 120.5; the picture ###0.00 has four integer places, so one blank stands before
  // the three digits.
  EXPECT_EQ(View(documents[2].second).CellText(1, 4, 4), " 120.50");

  std::ofstream(folder / "read.py") << kPythonDocx;
  // Error output is joined to the result, so a Python traceback shows up in the failed comparison.
  EXPECT_EQ(Capture("/usr/bin/python3 '" + (folder / "read.py").string() + "'" + paths + " 2>&1"), expected);

  // With a profile of its own, the conversion is not handed over to a LibreOffice instance that
  // already runs under the user's profile.
  std::filesystem::path profile = folder / "lo-profile";
  std::string convert = "soffice -env:UserInstallation=file://" + profile.string() +
                        " --headless --norestore --convert-to pdf --outdir '" + (folder / "pdf").string() +
                        "'" + paths + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0);
  for (auto& [name, doc] : documents) {
    // Drops the five characters of ".docx", so page.docx is looked for as page.pdf.
    std::filesystem::path pdf = folder / "pdf" / (name.substr(0, name.size() - 5) + ".pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    std::ifstream in(pdf, std::ios::binary);
    // Filled with zero bytes beforehand, so a file shorter than five bytes simply fails the
    // comparison.
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-") << name;
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u) << name;
  }
}

}  // namespace
}  // namespace vexil::docx::testing
