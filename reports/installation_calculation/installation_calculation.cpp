#include "reports/generators.h"

namespace vexil::reports {

// Produces nothing yet: this report's generator is still to be written.
void ExportQDFX3(ReportContext&) {}

}  // namespace vexil::reports
