#include "reports/common/report_word.h"

#include <string>

#include "reports/common/failure_reason.h"
#include "reports/common/report_failure.h"
#include "word/document_steps.h"
#include "word/user_templates.h"

namespace vexil::reports {

using automation::Ref;

Ref<word::Application> StartReportWord(std::string_view report, ReportContext& context) {
  word::StepFailure failure;
  Ref<word::Application> app = word::WordApplication(context.run.merge, failure);
  if (app) return app;
  ReportFailed(report, FailureReason(FailedStep::kStartWord, failure));
  word::Release(app, context.mBills);
  return nullptr;
}

Ref<word::Document> OpenReportTemplate(std::string_view report, ReportContext& context,
                                       Ref<word::Application>& app, std::string_view fileName) {
  std::string templatePath;
  word::StepFailure failure;
  Ref<word::Document> document =
      word::ReportTemplateDocument(app, context.appPath, fileName, failure, templatePath);
  if (document) return document;
  ReportFailed(report, FailureReason(FailedStep::kOpenTemplate, failure, templatePath));
  word::Release(app, context.mBills);
  return nullptr;
}

}  // namespace vexil::reports
