// The estimate a command is given, loaded from its file.
#pragma once

#include <string>

#include "automation/object.h"
#include "estimate/estimate.h"
#include "host/project_model.h"

namespace vexil::app {

// Loads the estimate (estimate::LoadEstimate and its errors, "file:line:column: what"); a folder
// given in its place is said to be one, as std::runtime_error.
automation::Ref<host::ProjectDoc> LoadEstimateFile(const std::string& path,
                                                   const estimate::ReadOptions& options = {});

}  // namespace vexil::app
