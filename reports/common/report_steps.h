// The document steps the installation and summary reports share: obtaining Word and the
// report's documents (where a failure stops the report and reaches the user through
// ReportFailed), and the collector and merge appends (skip-on-error statements).
#pragma once

#include <string_view>

#include "automation/object.h"
#include "component/run_state.h"
#include "word/word.h"

namespace vexil::reports {

// mWordApp when chk_Union reads 1, otherwise a new Word instance. Nothing after a failure,
// which has been passed to ReportFailed(report, ...).
automation::Ref<word::Application> ObtainWordApplication(std::string_view report,
                                                         const component::RunState& run);

// A blank document (then Visible = True on the application). Nothing after ReportFailed.
automation::Ref<word::Document> AddCollectorDocument(std::string_view report,
                                                     const automation::Ref<word::Application>& app);

// Documents.Add(templatePath). Nothing after ReportFailed; the reason names the path.
automation::Ref<word::Document> AddTemplateDocument(std::string_view report,
                                                    const automation::Ref<word::Application>& app,
                                                    std::string_view templatePath);

// The whole template document is pasted at the collector's insertion point, then the template
// document is closed without saving and the reference released.
void CollectorAppend(const automation::Ref<word::Application>& app,
                     automation::Ref<word::Document>& templateDocument,
                     const automation::Ref<word::Document>& collector);

// Only when chk_Union reads 1 now: the report's own document is pasted at the end of
// mUnionDoc and closed without saving; the reference is released.
void MergeAppend(const automation::Ref<word::Application>& app, automation::Ref<word::Document>& ownDocument,
                 const component::RunState& run);

}  // namespace vexil::reports
