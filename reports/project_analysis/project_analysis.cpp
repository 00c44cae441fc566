#include "reports/generators.h"

namespace vexil::reports {

// Produces nothing yet: this report's generator is still to be written.
void ExportQDFX(ReportContext&) {}

}  // namespace vexil::reports
