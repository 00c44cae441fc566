// The six fee-rate bookmarks of the installation reports ("GLRate", "LRRate", "QZ1Rate",
// "QZ2Rate", "YJFRate", "SJRate"), filled from one bill item's fee lines.
#pragma once

#include "automation/object.h"
#include "host/project_model.h"
#include "word/word.h"

namespace vexil::reports {

// For each fee line of `bill`, in the host's order, the bookmark its fee code names (codes
// compared exactly; other codes name none) gets the rate in general text. Every host read and
// bookmark write is one skip-on-error statement: a missing bookmark or a failing line changes
// nothing, and a code the bill lacks leaves its bookmark's template text.
void WriteRateBookmarks(const automation::Ref<word::Document>& document,
                        const automation::Ref<host::BillItem>& bill);

}  // namespace vexil::reports
