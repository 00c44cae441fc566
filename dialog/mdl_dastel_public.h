// mdlDastelPublic: the standard module of the report dialog.
#pragma once

#include "dialog/report_tree.h"

namespace vexil::dialog {

// The picture of ImageList1 every catalog node shows, selected or not.
inline constexpr int32_t kReportPicture = 1;

// Adds the catalog's reports to the tree as top-level nodes, in catalog order: key, title,
// picture 1 and selected picture 1. Does not clear the tree first.
void FillReportCatalog(ReportTree& tree);

}  // namespace vexil::dialog
