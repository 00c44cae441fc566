// What a report generator works with: the run state, the clsVexil member mBills, the bill walk
// of the calling object, and the folder its template lies in.
#pragma once

#include <functional>
#include <string>

#include "automation/collection.h"
#include "component/run_state.h"
#include "host/project_model.h"

namespace vexil::reports {

struct ReportContext {
  component::RunState& run;
  automation::Ref<automation::Collection>& mBills;  // the calling clsVexil's own member
  // CollectBills of the calling object: appends the group's bill items to mBills, logging
  // and passing over every error.
  std::function<void(const automation::Ref<host::BillGroup>&)> collectBills;
  std::string appPath;  // the component's folder, without a trailing separator

  std::string TemplatePath(std::string_view fileName) const { return appPath + "/" + std::string(fileName); }
};

}  // namespace vexil::reports
