// A merge run through clsVexil's Export: the three reports append their documents to the merge
// document in the order they ran, and close their own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "component/cls_vexil.h"
#include "reports/common/progress.h"
#include "tests/reports/support/report_harness.h"
#include "word_choice/create_application.h"

namespace vexil::report_tests {
namespace {

constexpr const char* kProject = R"({
  "info": {"工程名称": "岚澄大厦"},
  "root": {"kind": "group", "children": [
    {"kind": "group", "name": "电气工程", "total": 30, "fees": {"ZCF": 3}, "children": [
      {"kind": "bill", "key": "A", "code": "030411001001", "name": "配管", "unit": "m", "quantity": 1,
       "unitPrice": 10, "children": [
        {"kind": "quota", "code": "2-1", "name": "敷设", "unit": "m", "quantity": 1, "fees": {"RGF": 1}}]},
      {"kind": "bill", "key": "B", "code": "030411004001", "name": "配线", "unit": "m", "quantity": 1,
       "unitPrice": 20, "children": [
        {"kind": "quota", "code": "2-2", "name": "穿线", "unit": "m", "quantity": 1, "fees": {"RGF": 2}}]}
    ]}
  ]}
})";

class MergeRunTest : public ReportHarness {};

// Index of the first body paragraph that begins with `label`, or -1.
int IndexOfParagraph(const std::vector<std::string>& paragraphs, std::string_view label) {
  auto it = std::find_if(paragraphs.begin(), paragraphs.end(),
                         [&](const std::string& text) { return text.starts_with(label); });
  return it == paragraphs.end() ? -1 : static_cast<int>(it - paragraphs.begin());
}

TEST_F(MergeRunTest, ReportsAppendToTheMergeDocumentInTheOrderTheyRan) {
  LoadEstimate(kProject);
  SelectBills({"B", "A"});
  FixedDialog dialog(1);
  run().dialog = &dialog;
  run().mWordApp = word::CreateApplication();
  run().mUnionDoc = run().mWordApp->Documents()->Add();

  std::vector<std::string> progress;
  // The summary counts its divisions, the other reports their bill items.
  reports::SetProgressHook([&](std::string_view report, int32_t done, int32_t total,
                               reports::ProgressUnit unit) {
    const char* counted = unit == reports::ProgressUnit::kDivision ? " division " : " bill ";
    progress.push_back(std::string(report) + counted + std::to_string(done) + "/" + std::to_string(total));
  });
  auto vexil = automation::MakeRef<component::clsVexil>();
  for (const char* key : {"QDFX1", "QDFX2", "QDFXBJHZ"}) {
    automation::Variant catalogKey(key);
    vexil->Export(catalogKey);
  }
  reports::SetProgressHook(nullptr);

  EXPECT_FALSE(vexil->Bills());
  EXPECT_THAT(progress,
              ::testing::ElementsAre("ExportQDFX2 bill 1/2", "ExportQDFX2 bill 2/2", "ExportQDFX3 bill 1/2",
                                     "ExportQDFX3 bill 2/2", "ExportQDFXHZ division 1/1"));

  std::vector<docx::LiveApplication> started = NewApplications();
  ASSERT_EQ(started.size(), 1u);               // only the run's own instance
  ASSERT_EQ(started[0].documents.size(), 1u);  // each report closed its own document
  docx::DocumentView merged = SavedCopy(run().mUnionDoc);

  // The analysis table, the two calculation pages (B, then A), the summary.
  ASSERT_EQ(merged.TableCount(), 4);
  EXPECT_EQ(merged.CellCount(1, 5), 21);
  EXPECT_EQ(merged.CellText(1, 5, 3), "配管");
  EXPECT_EQ(merged.CellText(1, 7, 3), "配线");
  EXPECT_EQ(merged.CellCount(2, 5), 16);
  EXPECT_EQ(merged.CellText(2, 5, 2), "2-2");
  EXPECT_EQ(merged.CellText(3, 5, 2), "2-1");
  // The one division holds bill items only: its name spans two columns, its total follows.
  EXPECT_EQ(merged.CellCount(4, 3), 6);
  EXPECT_EQ(merged.CellText(4, 3, 2), "电气工程");
  EXPECT_EQ(merged.CellText(4, 3, 3), "30");

  const std::vector<std::string> paragraphs = merged.ParagraphTexts();
  const int analysis = IndexOfParagraph(paragraphs, "综合单价分析表(安装工程)");
  const int calculation = IndexOfParagraph(paragraphs, "综合单价计算表(安装工程)");
  const int summary = IndexOfParagraph(paragraphs, "工程量清单报价汇总表(安装工程)");
  EXPECT_GE(analysis, 0);
  EXPECT_LT(analysis, calculation);
  EXPECT_LT(calculation, summary);
}

}  // namespace
}  // namespace vexil::report_tests
