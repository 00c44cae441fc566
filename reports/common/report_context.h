// What a report generator works with: the pieces of the run state it reads, the clsVexil member
// mBills, the bill walk of the calling object, and the folder its template lies in. The
// component hands them in; nothing here reaches back into it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "automation/collection.h"
#include "host/project_model.h"
#include "word/merge_run.h"

namespace vexil::reports {

// The run state as the generators read it, by reference: what Init and the dialog's OK set.
struct ReportRun {
  const automation::Ref<host::ProjectDoc>& mcDoc;
  const automation::Ref<automation::Collection>& mBillArr;
  word::MergeRun merge;  // chk_Union, asked at the moment of each test, and the merge run's Word
};

struct ReportContext {
  ReportRun run;
  automation::Ref<automation::Collection>& mBills;  // the calling clsVexil's own member
  // CollectBills of the calling object: appends the group's bill items to mBills, logging
  // and passing over every error.
  std::function<void(const automation::Ref<host::BillGroup>&)> collectBills;
  std::string appPath;  // the folder of the templates (the component's unless the host chose another),
                        // without a trailing separator

  std::string TemplatePath(std::string_view fileName) const { return appPath + "/" + std::string(fileName); }
};

}  // namespace vexil::reports
