// The host's project model: what the component reads of the open estimate.
//
// Every entry of the bill tree answers as TreeEntry; take a child as the interface its Kind()
// names with automation::As<BillGroup>(entry) etc. (type mismatch, 13, when it is not one).
// Numbers are doubles unless marked; every member may raise an automation error.
#pragma once

#include <cstdint>
#include <string>

#include "automation/object.h"
#include "host/enumeration.h"
#include "host/fees.h"

namespace vexil::host {

// Kinds of tree entries.
enum EntryKind : int32_t { kGroup = 0, kBill = 1, kQuota = 2, kMaterial = 3 };
// Kinds of resource lines: 1 labour, 6 machine, anything else material.
inline constexpr int32_t kLabourResource = 1;
inline constexpr int32_t kMachineResource = 6;

class ProjectInfo : public Object {
 public:
  // Text of the property so captioned ("工程名称": project name); "" when absent.
  virtual std::string GetValue(const std::string& caption) = 0;
};

class TreeEntry : public Object {
 public:
  virtual int32_t Kind() = 0;
  virtual std::string Name() = 0;
};

class BillGroup : public TreeEntry {
 public:
  virtual int32_t Count() = 0;
  virtual Ref<TreeEntry> Item(int32_t index) = 0;  // 1-based
  virtual Ref<Enumerator<TreeEntry>> NewEnum() = 0;
  virtual std::string Remark() = 0;
  virtual double Total() = 0;
  virtual Ref<host::Fees> Fees() = 0;
};

class DetailLine : public Object {
 public:
  virtual std::string FeeCode() = 0;
  virtual std::string FeeName() = 0;
  virtual std::string FeeBasis() = 0;
  virtual double Rate() = 0;
};
using DetailList = List<DetailLine>;

class ResourceItem : public Object {
 public:
  virtual int32_t Kind() = 0;
  virtual std::string Name() = 0;
  virtual std::string Unit() = 0;
  virtual double Price() = 0;
  virtual double Amount() = 0;
  virtual double Rate() = 0;
  virtual double Sum() = 0;
};

class BillItem : public TreeEntry {
 public:
  virtual Ref<Enumerator<TreeEntry>> NewEnum() = 0;  // children: quota items, material entries
  virtual std::string Key() = 0;
  virtual std::string Code() = 0;
  virtual std::string Unit() = 0;
  virtual double Quantity() = 0;
  virtual double UnitPrice() = 0;
  virtual double Amount() = 0;
  virtual int32_t ChildCount() = 0;
  virtual Ref<DetailList> FeeLines() = 0;
};

class QuotaItem : public TreeEntry {
 public:
  virtual std::string Code() = 0;
  virtual std::string DisplayName() = 0;
  virtual std::string Unit() = 0;
  virtual std::string ManagementFeeBasis() = 0;
  virtual double Quantity() = 0;
  virtual double UnitPrice() = 0;
  virtual double Amount() = 0;
  virtual double LabourCost() = 0;
  virtual double MaterialCost() = 0;
  virtual double MachineCost() = 0;
  virtual double ManagementFee() = 0;
  virtual double Profit() = 0;
  virtual Ref<host::Fees> Fees() = 0;
  virtual Ref<DetailList> FeeLines() = 0;
  virtual Ref<List<ResourceItem>> Resources() = 0;
};

class ProjectDoc;

class MaterialEntry : public TreeEntry {
 public:
  virtual std::string Code() = 0;
  virtual std::string Unit() = 0;
  virtual double Quantity() = 0;
  virtual double UnitPrice() = 0;
  virtual double Amount() = 0;
  virtual double MaterialCost() = 0;
  virtual double Rate() = 0;
  virtual double Profit() = 0;
  virtual Ref<host::Fees> Fees() = 0;
  // Asks the host to make this entry's values current before they are read.
  virtual void Recalculate(const Ref<ProjectDoc>& doc) = 0;
};

class ProjectDoc : public Object {
 public:
  virtual Ref<BillGroup> RootGroup() = 0;
  virtual Ref<ProjectInfo> Info() = 0;
};

}  // namespace vexil::host
