/*
 * Reads one host resource line into a record and files records by kind, keeping the order in which
 * they are added.
 */
#include "reports/common/resource_lists.h"

#include "reports/common/number_text.h"
#include "reports/common/skip_on_error.h"

namespace vexil::reports {

void ResourceLists::Add(int32_t kind, const ResourceRecord& record) {
  if (kind == host::kLabourResource) {
    labour.push_back(record);
  } else if (kind == host::kMachineResource) {
    machine.push_back(record);
  } else {
    // Unknown kinds land here too, so no record is dropped.
    material.push_back(record);
  }
}

ResourceRecord ReadResourceRecord(const automation::Ref<host::ResourceItem>& line) {
  ResourceRecord record;
  Statement([&] { record.Name = line->Name(); });
  Statement([&] { record.Unit = line->Unit(); });
  Statement([&] { record.Price = line->Price(); });
  Statement([&] { record.Amount = line->Amount(); });
  Statement([&] { record.Rate = line->Rate(); });
  // Half to even: 0.125 becomes 0.12, while 0.375 becomes 0.38.
  Statement([&] { record.Sum = RoundHalfEven(line->Sum(), 2); });
  return record;
}

}  // namespace vexil::reports
