// The estimate a command is given, loaded from its file.
#pragma once

#include <string>
#include <vector>

#include "automation/object.h"
#include "estimate/estimate.h"
#include "host/project_model.h"

namespace vexil::app {

// The keys the reports read where the estimate's set is closed (fee codes, quota fee-line names,
// captions): those the reader checks.
const estimate::ClosedKeys& ReportKeys();

// Loads the estimate (estimate::LoadEstimate and its errors, "file:line:column: what"), its keys
// checked against ReportKeys() unless the options name keys of their own; a folder given in its
// place is said to be one, as std::runtime_error.
automation::Ref<host::ProjectDoc> LoadEstimateFile(const std::string& path,
                                                   const estimate::ReadOptions& options = {});

// Loads the estimate with every warning gathered (with `strict`, the first one raised as the
// error it is then).
automation::Ref<host::ProjectDoc> LoadEstimateFile(const std::string& path, bool strict,
                                                   std::vector<estimate::EstimateWarning>& warnings);

}  // namespace vexil::app
