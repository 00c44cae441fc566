// The first steps of a report that writes into a template document of its own: Word, then the
// template. A step that fails is reported and ends the report: the user sees what failed with
// Word's text and number, and the report's references go.
#pragma once

#include <string_view>

#include "reports/common/report_context.h"
#include "word/word.h"

namespace vexil::reports {

// Word for the report (reports::WordApplication). When there is none, "无法启动 Word" with Word's
// failure is reported under `report`, mBills is released and nothing is returned: stop then.
automation::Ref<word::Application> StartReportWord(std::string_view report, ReportContext& context);

// The template file `fileName` of the component's folder, taken as ActiveDocument
// (reports::TemplateDocument). When it does not open, "无法打开模板 <path>" with Word's failure is
// reported under `report`, Word and mBills are released and nothing is returned: stop then.
automation::Ref<word::Document> OpenReportTemplate(std::string_view report, ReportContext& context,
                                                   automation::Ref<word::Application>& app,
                                                   std::string_view fileName);

}  // namespace vexil::reports
