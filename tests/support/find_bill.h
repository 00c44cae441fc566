// Looks a bill item up by key in an estimate's bill tree.
#pragma once

#include <string_view>

#include "automation/object.h"
#include "host/project_model.h"

namespace vexil::testing {

// The first bill item with this key, depth first in tree order; nullptr when there is none.
inline automation::Ref<host::BillItem> FindBill(const automation::Ref<host::BillGroup>& group,
                                                std::string_view key) {
  for (int32_t i = 1; i <= group->Count(); ++i) {
    automation::Ref<host::TreeEntry> entry = group->Item(i);
    if (entry->Kind() == host::kGroup) {
      if (auto found = FindBill(automation::As<host::BillGroup>(entry), key)) return found;
    } else if (entry->Kind() == host::kBill) {
      auto bill = automation::As<host::BillItem>(entry);
      if (bill->Key() == key) return bill;
    }
  }
  return nullptr;
}

}  // namespace vexil::testing
