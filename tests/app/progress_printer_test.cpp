/*
 * Pins the exact progress texts for reports, saving and PDF conversion, so a change of wording,
 * unit or number order fails here.
 */
#include "app/progress_printer.h"

#include <gtest/gtest.h>

namespace vexil::app {
namespace {

// The summary's progress said "清单 2/5" while it counted divisions.
TEST(ProgressPrinterTest, SaysWhatTheReportCounts) {
  EXPECT_EQ(ReportProgressLine("ExportQDFX1", 3, 25, reports::ProgressUnit::kBill),
            "岚澄大厦综合单价分析表(装饰工程): 清单 3/25");
  // The unit argument picks the word: kDivision gives 分部 where kBill gives 清单.
  EXPECT_EQ(ReportProgressLine("ExportQDFXHZ", 2, 5, reports::ProgressUnit::kDivision),
            "岚澄大厦工程量清单报价汇总表(安装工程): 分部 2/5");
  EXPECT_EQ(ReportProgressLine("ExportQDFX", 1, 2, reports::ProgressUnit::kBill),
            "工程综合单价分析表: 清单 1/2");
}

TEST(ProgressPrinterTest, NamesTheDocumentBeingSavedAndConverted) {
  EXPECT_EQ(SaveProgressLine("合并打印.docx", docx::SaveStage::kWritingParts),
            "保存 合并打印.docx: 生成文档内容");
  EXPECT_EQ(SaveProgressLine("合并打印.docx", docx::SaveStage::kPacking), "保存 合并打印.docx: 压缩");
  EXPECT_EQ(SaveProgressLine("合并打印.docx", docx::SaveStage::kWritingFile), "保存 合并打印.docx: 写入文件");
  EXPECT_EQ(SaveProgressLine("合并打印.docx", docx::SaveStage::kDone), "保存 合并打印.docx: 已保存");
  // The PDF line shows the file name alone: the folder out/ is dropped.
  EXPECT_EQ(PdfProgressLine("out/合并打印.docx", 2, 3), "PDF 2/3: 合并打印.docx");
}

}  // namespace
}  // namespace vexil::app
