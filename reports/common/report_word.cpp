/*
 * Gets a report its Word application and then its template document, turning a failed step into a
 * message and a cleanup. The application from the first function is passed to the second, and a
 * null result from either means the references are already released.
 */
#include "reports/common/report_word.h"

#include <string>

#include "reports/common/document_steps.h"
#include "reports/common/failure_reason.h"
#include "reports/common/report_failure.h"
#include "reports/common/user_templates.h"

namespace vexil::reports {

using automation::Ref;

Ref<word::Application> StartReportWord(std::string_view report, ReportContext& context) {
  reports::StepFailure failure;
  Ref<word::Application> app = reports::WordApplication(context.run.merge, failure);
  if (app) return app;
  ReportFailed(report, FailureReason(FailedStep::kStartWord, failure));
  reports::Release(app, context.mBills);
  return nullptr;
}

Ref<word::Document> OpenReportTemplate(std::string_view report, ReportContext& context,
                                       Ref<word::Application>& app, std::string_view fileName) {
  std::string templatePath;
  reports::StepFailure failure;
  Ref<word::Document> document =
      reports::ReportTemplateDocument(app, context.appPath, fileName, failure, templatePath);
  if (document) return document;
  // templatePath holds the path tried last: the component's own file, even when a user's copy was
  // refused before it.
  ReportFailed(report, FailureReason(FailedStep::kOpenTemplate, failure, templatePath));
  reports::Release(app, context.mBills);
  return nullptr;
}

}  // namespace vexil::reports
