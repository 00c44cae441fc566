// The generators' skip-on-error statements (automation/skip_on_error.h) by their short names.
#pragma once

#include "automation/skip_on_error.h"

namespace vexil::reports {

using automation::Statement;
using automation::StatementRan;

}  // namespace vexil::reports
