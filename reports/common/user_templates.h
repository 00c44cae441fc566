// Templates a user customises without write rights to the component's folder: a report opens
// the user's own copy of its template (UserTemplateFolder(), file by file) before the
// component's. A copy that does not open (damaged, not a Word document) is passed over for the
// component's own, and the refusal goes to the log hook once per state of that file.
#pragma once

#include <string>
#include <string_view>

#include "automation/error.h"
#include "reports/common/document_steps.h"

namespace vexil::reports {

// Windows: %APPDATA%\Vexil\templates (platform/user_folders.h: the user's roaming application
// data); "" where the platform has no such folder (Linux: the component's folder alone).
std::string UserTemplateFolder();

// Called when the user's copy `userCopy` was refused with `error` and `used` was opened in its
// place; the component writes it to its error log.
using TemplateRefusalLog = void (*)(const std::string& userCopy, const std::string& used,
                                    const automation::AutomationError& error);
void SetTemplateRefusalLog(TemplateRefusalLog log);

// TemplateDocument for the template `fileName` of the component's `folder`, with the user's
// copy first. `opened` receives the path opened last (the one a failure names).
automation::Ref<word::Document> ReportTemplateDocument(const automation::Ref<word::Application>& app,
                                                       std::string_view folder, std::string_view fileName,
                                                       StepFailure& failure, std::string& opened,
                                                       TemplateTaken taken = TemplateTaken::kActiveDocument);

}  // namespace vexil::reports
