// Calls a report generator the way a clsVexil object does.
#pragma once

#include <string>

#include "automation/collection.h"
#include "component/run_state.h"
#include "host/collect_bills.h"
#include "reports/common/report_context.h"

namespace vexil::testing {

using Generator = void (*)(reports::ReportContext&);

// With the object's own mBills, its bill walk (CollectBills, each error it passes over handed
// to onCollectError) and appPath as the folder the templates lie in.
inline void RunGenerator(Generator generator, component::RunState& run,
                         automation::Ref<automation::Collection>& mBills, const std::string& appPath,
                         const host::BillWalkErrorTrap& onCollectError) {
  reports::ReportContext context{component::ReportRunOf(run), mBills,
                                 [&mBills, &onCollectError](const automation::Ref<host::BillGroup>& group) {
                                   host::CollectBills(group, mBills, onCollectError);
                                 },
                                 appPath};
  generator(context);
}

}  // namespace vexil::testing
