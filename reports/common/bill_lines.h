// The lines of a bill item in the installation analysis and calculation: its quota items and
// main-material entries, in the host's order.
#pragma once

#include "automation/platform.h"
#include "host/project_model.h"
#include "reports/common/for_each_entry.h"
#include "reports/common/skip_on_error.h"

namespace vexil::reports {

// For Each child of the bill: its Kind, then for a quota item or a main-material entry the cast
// and quotaLine(Ref<QuotaItem>) or materialLine(Ref<MaterialEntry>); other kinds make no line.
// Each host call is its own statement: a failed cast hands on Nothing. DoEvents after every child.
template <class QuotaLine, class MaterialLine>
void ForEachBillLine(const automation::Ref<host::BillItem>& bill, QuotaLine&& quotaLine,
                     MaterialLine&& materialLine) {
  ForEachEntry<host::TreeEntry>([&] { return bill->NewEnum(); },
                                [&](const automation::Ref<host::TreeEntry>& child) {
                                  int32_t kind = -1;
                                  Statement([&] { kind = child->Kind(); });
                                  if (kind == host::kQuota) {
                                    automation::Ref<host::QuotaItem> quota;
                                    Statement([&] { quota = automation::As<host::QuotaItem>(child); });
                                    quotaLine(quota);
                                  } else if (kind == host::kMaterial) {
                                    automation::Ref<host::MaterialEntry> material;
                                    Statement([&] { material = automation::As<host::MaterialEntry>(child); });
                                    materialLine(material);
                                  }
                                  automation::DoEvents();
                                });
}

}  // namespace vexil::reports
