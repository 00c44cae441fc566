// The resource lines of one quota item as the analysis blocks print them: one record per host
// line, in three sections by the line's kind.
#pragma once

#include <cstdint>

#include "host/project_model.h"
#include "reports/common/resource_record.h"

namespace vexil::reports {

struct ResourceLists {
  ResourceList labour;    // kind 1
  ResourceList material;  // every kind but 1 and 6
  ResourceList machine;   // kind 6

  // Appends the record, in host order, to the section its kind names.
  void Add(int32_t kind, const ResourceRecord& record);
};

// The line's name, unit, price, amount, rate and sum (rounded half to even to two decimals), each
// read as its own skip-on-error statement: a member that cannot be read keeps the record's
// default. The kind is not read here; each report reads it where its own order puts it.
ResourceRecord ReadResourceRecord(const automation::Ref<host::ResourceItem>& line);

}  // namespace vexil::reports
