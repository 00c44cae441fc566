/*
 * Obtains Word and the documents a report writes into, then carries finished content from one
 * document to another by copy and paste. The obtaining steps turn an automation error into a
 * reported failure and an empty reference, so a caller tests each result before the next step. The
 * append steps work on whatever Selection is current, which makes the order of their calls
 * essential.
 */
#include "reports/common/report_steps.h"

#include <string>

#include "reports/common/report_failure.h"
#include "reports/common/skip_on_error.h"

namespace vexil::reports {

namespace {

std::string Reason(std::string_view what, const automation::AutomationError& error) {
  return std::string(what) + "（错误 " + std::to_string(error.Number()) + "：" + error.Description() + "）";
}

}  // namespace

automation::Ref<word::Application> ObtainWordApplication(std::string_view report,
                                                         const component::RunState& run) {
  // The shared instance may be missing; that is reported here, so the caller only has to stop.
  if (component::UnionCheckValue() == 1) {
    if (!run.mWordApp) ReportFailed(report, "合并打印的 Word 文档不存在，报表未生成。");
    return run.mWordApp;
  }
  try {
    return word::CreateApplication();
  } catch (const automation::AutomationError& error) {
    ReportFailed(report, Reason("无法启动 Word，报表未生成", error));
    return nullptr;
  }
}

automation::Ref<word::Document> AddCollectorDocument(std::string_view report,
                                                     const automation::Ref<word::Application>& app) {
  automation::Ref<word::Document> collector;
  try {
    collector = app->Documents()->Add();
  } catch (const automation::AutomationError& error) {
    ReportFailed(report, Reason("无法在 Word 中新建文档，报表未生成", error));
    return nullptr;
  }
  // Stands outside the try block: if Word cannot be made visible, the new document is still
  // returned.
  Statement([&] { app->SetVisible(true); });
  return collector;
}

automation::Ref<word::Document> AddTemplateDocument(std::string_view report,
                                                    const automation::Ref<word::Application>& app,
                                                    std::string_view templatePath) {
  try {
    return app->Documents()->Add(templatePath);
  } catch (const automation::AutomationError& error) {
    ReportFailed(report, Reason("无法打开报表模板 " + std::string(templatePath) + "，报表未生成", error));
    return nullptr;
  }
}

void CollectorAppend(const automation::Ref<word::Application>& app,
                     automation::Ref<word::Document>& templateDocument,
                     const automation::Ref<word::Document>& collector) {
  // Nothing here activates the template document, so Selection must already lie in it when this is
  // called.
  Statement([&] { app->Selection()->WholeStory(); });
  Statement([&] { app->Selection()->Copy(); });
  Statement([&] { collector->Activate(); });
  Statement([&] { app->Selection()->Paste(); });
  Statement([&] { templateDocument->Close(false); });
  // Runs even when Close failed, so the caller's reference is empty afterwards in either case.
  templateDocument.reset();
}

void MergeAppend(const automation::Ref<word::Application>& app, automation::Ref<word::Document>& ownDocument,
                 const component::RunState& run) {
  // When the box is not checked, the report's document stays open and the caller keeps its
  // reference.
  if (component::UnionCheckValue() != 1) return;
  Statement([&] { ownDocument->Activate(); });
  Statement([&] { app->Selection()->WholeStory(); });
  Statement([&] { app->Selection()->Copy(); });
  Statement([&] { run.mUnionDoc->Activate(); });
  // Without this move the paste would land at the current selection, where it could split or
  // replace what earlier reports left there.
  Statement([&] { app->Selection()->EndKey(word::wdStory); });
  Statement([&] { app->Selection()->Paste(); });
  Statement([&] { ownDocument->Close(false); });
  ownDocument.reset();
}

}  // namespace vexil::reports
