/*
 * Fills the dialog's tree from the report catalog; each node's key later reaches Export.
 */
#include "dialog/mdl_dastel_public.h"

#include "component/catalog.h"

namespace vexil::dialog {

void FillReportCatalog(ReportTree& tree) {
  for (const component::CatalogEntry& entry : component::kReportCatalog)
    tree.Add(entry.key, entry.title, kReportPicture, kReportPicture);
}

}  // namespace vexil::dialog
