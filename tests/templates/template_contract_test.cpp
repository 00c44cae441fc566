// Each built template against what its report relies on: the bookmarks and where they stand, the
// shape of table 1, and the form around it (title, headings, page, fonts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "component/app_path.h"
#include "tests/templates/template_package.h"

namespace vexil::templates_test {
namespace {

struct Contract {
  const char* name;  // test name
  const char* file;  // as the reports open it, beside the component's library
  std::set<std::string> bookmarks;
  int columns;      // of table 1's grid
  int rows;         // of table 1 as the template has it
  int headingRows;  // rows above the first row a report writes
  bool landscape;
  std::string title;
  std::vector<std::string> headings;  // heading texts an estimator looks for
};

void PrintTo(const Contract& contract, std::ostream* out) { *out << contract.file; }

const std::vector<Contract>& Contracts() {
  static const std::vector<Contract> contracts{
      {"DecorationAnalysis",
       "report.rep",
       {"PrjName", "BillName", "BillCode", "BillUnit", "BillSum", "start", "end", "end1"},
       16,
       9,
       2,
       true,
       "综合单价分析表",
       {"序号", "定额名称", "单位", "数量", "单价(元)", "合价(元)", "综合单价组成", "费用名称", "计算基础",
        "金额(元)", "名称", "费率"}},
      {"InstallationAnalysis",
       "report1.rep",
       {"XM", "end", "GLRate", "LRRate", "QZ1Rate", "QZ2Rate", "YJFRate", "SJRate"},
       21,
       6,
       4,
       true,
       "综合单价分析表(安装工程)",
       {"序号", "项目编码", "项目名称", "计量单位", "工程量", "综合单价(元)", "人工费", "主材费", "辅材费",
        "机械费", "管理费", "利润", "强制性费用", "防汛费", "税金", "小计"}},
      {"InstallationCalculation",
       "report2.rep",
       {"PrjName", "BillName", "BillCode", "BillUnit", "BillPrice", "BillGCL", "GLRate", "LRRate", "QZ1Rate",
        "QZ2Rate", "YJFRate", "SJRate"},
       16,
       6,
       4,
       true,
       "综合单价计算表(安装工程)",
       {"序号", "定额编号", "项目名称", "单位", "数量", "人工费", "主材费", "辅材费", "机械费", "管理费",
        "利润", "强制性费用", "防汛费", "税金", "小计"}},
      {"QuotationSummary",
       "分部分项工程量清单报价汇总表.rep",
       {"PrjName"},
       7,
       4,
       2,
       false,
       "工程量清单报价汇总表(安装工程)",
       {"序号", "分部工程名称", "子分部工程名称", "金额(元)", "主材费", "安装费", "备注"}},
  };
  return contracts;
}

// Bookmarks that delimit rows; all others hold a header or rate value.
bool IsBlockBookmark(const std::string& name) {
  return name == "start" || name == "end" || name == "end1" || name == "XM";
}

std::string TemplatePath(const Contract& contract) { return component::AppPath() + "/" + contract.file; }

std::vector<std::string> HeadingTexts(pugi::xml_node table, int headingRows) {
  std::vector<std::string> texts;
  std::vector<pugi::xml_node> rows = Rows(table);
  for (int r = 0; r < headingRows && r < static_cast<int>(rows.size()); ++r) {
    for (pugi::xml_node cell : Cells(rows[static_cast<size_t>(r)])) texts.push_back(Text(cell));
  }
  return texts;
}

// Runs (w:r) between two sibling nodes, exclusive.
int RunsBetween(pugi::xml_node first, pugi::xml_node last) {
  int runs = 0;
  for (pugi::xml_node node = first.next_sibling(); node && node != last; node = node.next_sibling()) {
    if (std::string(node.name()) == "w:r") ++runs;
  }
  return runs;
}

class TemplateContractTest : public testing::TestWithParam<Contract> {
 protected:
  void SetUp() override { package_ = std::make_unique<TemplatePackage>(TemplatePath(GetParam())); }
  std::unique_ptr<TemplatePackage> package_;
};

TEST_P(TemplateContractTest, IsAWordDocumentPackage) {
  const pugi::xml_document& types = package_->Part("[Content_Types].xml");
  pugi::xml_node main =
      types.child("Types").find_child_by_attribute("Override", "PartName", "/word/document.xml");
  EXPECT_STREQ(main.attribute("ContentType").value(),
               "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
  pugi::xml_node office = package_->Part("_rels/.rels")
                              .child("Relationships")
                              .find_child_by_attribute("Relationship", "Target", "word/document.xml");
  EXPECT_STREQ(office.attribute("Type").value(),
               "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
  for (const char* part :
       {"word/styles.xml", "word/settings.xml", "word/fontTable.xml", "docProps/core.xml"}) {
    EXPECT_TRUE(package_->Parts().contains(part)) << part;
  }
  EXPECT_EQ(package_->Parts().begin()->first, "[Content_Types].xml");
}

TEST_P(TemplateContractTest, CarriesExactlyItsBookmarks) {
  std::set<std::string> names;
  for (const auto& [name, nodes] : package_->Bookmarks()) {
    names.insert(name);
    EXPECT_TRUE(nodes.end) << name << " has no end";
  }
  EXPECT_EQ(names, GetParam().bookmarks);
}

// Header and rate fields: a label, then the bookmark around placeholder text in the same
// paragraph, outside table 1, so that replacing the bookmark's text touches nothing else.
TEST_P(TemplateContractTest, ValueBookmarksEnclosePlaceholderAfterALabel) {
  for (const auto& [name, nodes] : package_->Bookmarks()) {
    if (IsBlockBookmark(name)) continue;
    SCOPED_TRACE(name);
    pugi::xml_node paragraph = nodes.start.parent();
    ASSERT_STREQ(paragraph.name(), "w:p");
    EXPECT_EQ(nodes.end.parent(), paragraph);
    EXPECT_FALSE(Ancestor(paragraph, "w:tbl"));
    EXPECT_EQ(RunsBetween(nodes.start, nodes.end), 1);
    EXPECT_FALSE(Text(nodes.start.next_sibling()).empty());
    pugi::xml_node label = nodes.start.previous_sibling("w:r");
    EXPECT_TRUE(Text(label).ends_with("：")) << Text(label);
  }
}

TEST_P(TemplateContractTest, TableOneHasItsGridAndRows) {
  const Contract& contract = GetParam();
  pugi::xml_node table = package_->TableOne();
  ASSERT_TRUE(table);
  EXPECT_EQ(GridColumns(table), contract.columns);
  std::vector<pugi::xml_node> rows = Rows(table);
  ASSERT_EQ(static_cast<int>(rows.size()), contract.rows);
  for (size_t r = 0; r < rows.size(); ++r) {
    int spanned = 0;
    for (pugi::xml_node cell : Cells(rows[r])) spanned += GridSpan(cell);
    EXPECT_EQ(spanned, contract.columns) << "row " << r + 1;
  }
  EXPECT_EQ(Children(package_->Body(), "w:tbl").size(), 1u);
}

// Rows the reports write keep one paragraph of at most one run per cell, formatted by its
// paragraph style alone, so a cell write keeps the cell's formatting and a row copied from
// another carries nothing of its text's look; and no vertical merge the row operations would
// have to split.
TEST_P(TemplateContractTest, WrittenRowsHaveSimpleCells) {
  std::vector<pugi::xml_node> rows = Rows(package_->TableOne());
  for (size_t r = static_cast<size_t>(GetParam().headingRows); r < rows.size(); ++r) {
    for (pugi::xml_node cell : Cells(rows[r])) {
      EXPECT_EQ(Children(cell, "w:p").size(), 1u) << "row " << r + 1;
      std::vector<pugi::xml_node> runs = Children(cell.child("w:p"), "w:r");
      EXPECT_LE(runs.size(), 1u) << "row " << r + 1;
      for (pugi::xml_node run : runs) EXPECT_FALSE(run.child("w:rPr")) << "row " << r + 1;
      EXPECT_TRUE(cell.child("w:p").child("w:pPr").child("w:pStyle")) << "row " << r + 1;
      EXPECT_FALSE(cell.child("w:tcPr").child("w:vMerge")) << "row " << r + 1;
    }
  }
}

TEST_P(TemplateContractTest, HeadingsNameTheColumns) {
  const Contract& contract = GetParam();
  std::vector<std::string> texts = HeadingTexts(package_->TableOne(), contract.headingRows);
  for (const std::string& heading : contract.headings) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), heading), texts.end()) << heading;
  }
  EXPECT_EQ(Text(package_->Body().child("w:p")), contract.title);
}

TEST_P(TemplateContractTest, TableFitsTheA4Page) {
  const Contract& contract = GetParam();
  pugi::xml_node section = package_->Body().child("w:sectPr");
  int width = section.child("w:pgSz").attribute("w:w").as_int();
  int height = section.child("w:pgSz").attribute("w:h").as_int();
  EXPECT_EQ(std::min(width, height), 11906);
  EXPECT_EQ(std::max(width, height), 16838);
  EXPECT_EQ(width > height, contract.landscape);
  EXPECT_EQ(section.child("w:pgSz").attribute("w:orient").value() == std::string("landscape"),
            contract.landscape);
  pugi::xml_node margins = section.child("w:pgMar");
  int text_width = width - margins.attribute("w:left").as_int() - margins.attribute("w:right").as_int();
  pugi::xml_node table = package_->TableOne();
  EXPECT_LE(GridWidth(table), text_width);
  EXPECT_STREQ(table.child("w:tblPr").child("w:tblLayout").attribute("w:type").value(), "fixed");
  for (const char* edge : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
    EXPECT_STREQ(table.child("w:tblPr").child("w:tblBorders").child(edge).attribute("w:val").value(),
                 "single")
        << edge;
  }
}

// Every paragraph style in use exists and names a Chinese font itself, so the text keeps its font
// when pasted into a document whose defaults differ.
TEST_P(TemplateContractTest, StylesInUseNameAChineseFont) {
  pugi::xml_node styles = package_->Part("word/styles.xml").child("w:styles");
  std::set<std::string> used;
  for (pugi::xpath_node style : package_->Body().select_nodes(".//w:pStyle")) {
    used.insert(style.node().attribute("w:val").value());
  }
  ASSERT_FALSE(used.empty());
  for (const std::string& id : used) {
    pugi::xml_node style = styles.find_child_by_attribute("w:style", "w:styleId", id.c_str());
    ASSERT_TRUE(style) << id;
    std::string east_asian = style.child("w:rPr").child("w:rFonts").attribute("w:eastAsia").value();
    EXPECT_TRUE(east_asian == "宋体" || east_asian == "黑体") << id << ": " << east_asian;
  }
}

// The footer as a reader sees it, with each field shown as {INSTRUCTION} in place of its result.
std::string FooterLine(pugi::xml_node footer) {
  std::string line, instruction;
  bool inResult = false;
  for (pugi::xpath_node found : footer.select_nodes(".//w:r/*")) {
    pugi::xml_node node = found.node();
    const std::string name = node.name();
    const std::string type = node.attribute("w:fldCharType").value();
    if (type == "begin") instruction.clear();
    if (type == "separate") {
      inResult = true;
      std::istringstream words(instruction);
      std::string word;
      words >> word;
      line += "{" + word + "}";
    }
    if (type == "end") inResult = false;
    if (name == "w:instrText") instruction += node.text().get();
    if (name == "w:t" && !inResult) line += node.text().get();
  }
  return line;
}

// Every page says where it stands: "第 N 页 共 M 页" from PAGE and NUMPAGES, numbered on from the
// section before (no restart), so gathered and merged pages count through. The footer's line fits
// between the footer distance and the bottom margin, so it takes no room from the form.
TEST_P(TemplateContractTest, FooterNumbersThePagesWithinTheBottomMargin) {
  pugi::xml_node section = package_->Body().child("w:sectPr");
  EXPECT_FALSE(section.child("w:pgNumType").attribute("w:start"));
  pugi::xml_node reference = section.find_child_by_attribute("w:footerReference", "w:type", "default");
  ASSERT_TRUE(reference);
  pugi::xml_node relationship =
      package_->Part("word/_rels/document.xml.rels")
          .child("Relationships")
          .find_child_by_attribute("Relationship", "Id", reference.attribute("r:id").value());
  EXPECT_STREQ(relationship.attribute("Type").value(),
               "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer");
  const std::string part = std::string("word/") + relationship.attribute("Target").value();
  pugi::xml_node type = package_->Part("[Content_Types].xml")
                            .child("Types")
                            .find_child_by_attribute("Override", "PartName", ("/" + part).c_str());
  EXPECT_STREQ(type.attribute("ContentType").value(),
               "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml");
  pugi::xml_node footer = package_->Part(part).child("w:ftr");
  EXPECT_EQ(FooterLine(footer), "第 {PAGE} 页 共 {NUMPAGES} 页");

  pugi::xml_node styles = package_->Part("word/styles.xml").child("w:styles");
  const char* styleId = footer.child("w:p").child("w:pPr").child("w:pStyle").attribute("w:val").value();
  pugi::xml_node style = styles.find_child_by_attribute("w:style", "w:styleId", styleId);
  ASSERT_TRUE(style) << styleId;
  EXPECT_STREQ(style.child("w:rPr").child("w:rFonts").attribute("w:eastAsia").value(), "宋体");
  pugi::xml_node spacing = style.child("w:pPr").child("w:spacing");
  EXPECT_STREQ(spacing.attribute("w:lineRule").value(), "exact");
  pugi::xml_node margins = section.child("w:pgMar");
  EXPECT_LE(spacing.attribute("w:line").as_int() + spacing.attribute("w:before").as_int() +
                spacing.attribute("w:after").as_int(),
            margins.attribute("w:bottom").as_int() - margins.attribute("w:footer").as_int());
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateContractTest, testing::ValuesIn(Contracts()),
                         [](const testing::TestParamInfo<Contract>& info) {
                           return std::string(info.param.name);
                         });

TemplatePackage Open(const char* file) { return TemplatePackage(component::AppPath() + "/" + file); }

// The 7-row block of the decoration analysis: "start" opens its first cell, "end" closes its last,
// and "end1" waits, collapsed, in the paragraph right after the table.
TEST(DecorationTemplateTest, BlockLiesBetweenStartAndEndWithEnd1AfterTheTable) {
  TemplatePackage package = Open("report.rep");
  pugi::xml_node table = package.TableOne();
  std::vector<pugi::xml_node> rows = Rows(table);
  ASSERT_EQ(rows.size(), 9u);
  auto bookmarks = package.Bookmarks();

  pugi::xml_node first_cell = Cells(rows[2]).front();
  EXPECT_EQ(Ancestor(bookmarks["start"].start, "w:tc"), first_cell);
  EXPECT_FALSE(bookmarks["start"].start.previous_sibling("w:r"));

  pugi::xml_node last_cell = Cells(rows[8]).back();
  EXPECT_EQ(Ancestor(bookmarks["end"].end, "w:tc"), last_cell);
  EXPECT_FALSE(bookmarks["end"].end.next_sibling("w:r"));

  pugi::xml_node after = table.next_sibling();
  ASSERT_STREQ(after.name(), "w:p");
  EXPECT_EQ(bookmarks["end1"].start.parent(), after);
  EXPECT_EQ(bookmarks["end1"].end.parent(), after);
  EXPECT_EQ(RunsBetween(bookmarks["end1"].start, bookmarks["end1"].end), 0);
}

TEST(DecorationTemplateTest, BlockRowsNameTheirFees) {
  const std::vector<std::string> fees{"人工费", "材料费",     "机械费",      "管理费",
                                      "利润",   "强制性费用", "堤防费及税金"};
  TemplatePackage package = Open("report.rep");
  std::vector<pugi::xml_node> rows = Rows(package.TableOne());
  ASSERT_EQ(rows.size(), 9u);
  for (size_t k = 0; k < fees.size(); ++k) {
    std::vector<pugi::xml_node> cells = Cells(rows[2 + k]);
    ASSERT_EQ(cells.size(), 16u) << "row " << k + 3;
    EXPECT_EQ(Text(cells[6]), std::to_string(k + 1));
    EXPECT_EQ(Text(cells[7]), fees[k]);
    for (int c : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15})
      EXPECT_EQ(Text(cells[static_cast<size_t>(c)]), "") << "column " << c + 1;
  }
}

// The bill block of the installation analysis: "XM" from the first cell of row 5 to the last of
// row 6, "end" collapsed right after the table, the rates above it.
TEST(InstallationAnalysisTemplateTest, XmSpansBothBlockRowsAndEndFollowsTheTable) {
  TemplatePackage package = Open("report1.rep");
  pugi::xml_node table = package.TableOne();
  std::vector<pugi::xml_node> rows = Rows(table);
  ASSERT_EQ(rows.size(), 6u);
  ASSERT_EQ(Cells(rows[4]).size(), 21u);
  ASSERT_EQ(Cells(rows[5]).size(), 21u);
  auto bookmarks = package.Bookmarks();

  EXPECT_EQ(Ancestor(bookmarks["XM"].start, "w:tc"), Cells(rows[4]).front());
  EXPECT_FALSE(bookmarks["XM"].start.previous_sibling("w:r"));
  EXPECT_EQ(Ancestor(bookmarks["XM"].end, "w:tc"), Cells(rows[5]).back());
  EXPECT_FALSE(bookmarks["XM"].end.next_sibling("w:r"));

  pugi::xml_node after = table.next_sibling();
  ASSERT_STREQ(after.name(), "w:p");
  EXPECT_EQ(bookmarks["end"].start.parent(), after);
  EXPECT_EQ(RunsBetween(bookmarks["end"].start, bookmarks["end"].end), 0);
  EXPECT_EQ(Text(Cells(rows[5])[6]), "合计");
}

// Further lines are added as copies of the totals row, so it must look like the line row in every
// column: same paragraph style, same width.
TEST(InstallationTemplatesTest, TotalsRowIsFormattedLikeTheLineRow) {
  for (const char* file : {"report1.rep", "report2.rep"}) {
    TemplatePackage package = Open(file);
    std::vector<pugi::xml_node> rows = Rows(package.TableOne());
    ASSERT_EQ(rows.size(), 6u) << file;
    std::vector<pugi::xml_node> line = Cells(rows[4]);
    std::vector<pugi::xml_node> totals = Cells(rows[5]);
    ASSERT_EQ(line.size(), totals.size()) << file;
    for (size_t c = 0; c < line.size(); ++c) {
      auto style = [](pugi::xml_node cell) {
        return std::string(cell.child("w:p").child("w:pPr").child("w:pStyle").attribute("w:val").value());
      };
      auto width = [](pugi::xml_node cell) {
        return cell.child("w:tcPr").child("w:tcW").attribute("w:w").as_int();
      };
      EXPECT_EQ(style(totals[c]), style(line[c])) << file << " column " << c + 1;
      EXPECT_EQ(width(totals[c]), width(line[c])) << file << " column " << c + 1;
    }
  }
}

TEST(InstallationCalculationTemplateTest, LineAndTotalsRowsHaveSixteenCells) {
  TemplatePackage package = Open("report2.rep");
  std::vector<pugi::xml_node> rows = Rows(package.TableOne());
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(Cells(rows[4]).size(), 16u);
  ASSERT_EQ(Cells(rows[5]).size(), 16u);
  EXPECT_EQ(Text(Cells(rows[5])[2]), "合计");
}

// The totals row sums the columns above it with SUM(ABOVE), so its first cell spans the three
// text columns and no heading cell may hold a bare number (it would be added in).
TEST(QuotationSummaryTemplateTest, TotalsRowSpansThreeColumnsAndHeadingsHoldNoNumbers) {
  TemplatePackage package = Open("分部分项工程量清单报价汇总表.rep");
  std::vector<pugi::xml_node> rows = Rows(package.TableOne());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(Cells(rows[2]).size(), 7u);
  std::vector<pugi::xml_node> totals = Cells(rows[3]);
  ASSERT_EQ(totals.size(), 5u);
  EXPECT_EQ(GridSpan(totals[0]), 3);
  EXPECT_EQ(Text(totals[0]), "合计");
  for (size_t c = 1; c < totals.size(); ++c) EXPECT_EQ(GridSpan(totals[c]), 1) << "cell " << c + 1;
  for (const std::string& text : HeadingTexts(package.TableOne(), 2)) {
    if (text.empty()) continue;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    EXPECT_NE(*end, '\0') << "heading " << text << " reads as a number";
  }
}

}  // namespace
}  // namespace vexil::templates_test
