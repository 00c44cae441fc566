// One labour, material or machine line of an analysis block, held while the block is printed.
// Each record stands for exactly one host line: records are never merged, sorted or totalled.
#pragma once

#include <string>
#include <vector>

namespace vexil::reports {

struct ResourceRecord {
  std::string Name;
  std::string Unit;
  double Price = 0;
  double Amount = 0;
  double Rate = 0;
  double Sum = 0;  // already rounded to two decimals when the record is made
};

using ResourceList = std::vector<ResourceRecord>;

}  // namespace vexil::reports
