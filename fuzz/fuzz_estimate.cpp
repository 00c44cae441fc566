// Feeds arbitrary bytes to the estimate reader, then reads every member of whatever it built.
// A rejected estimate must fail with EstimateError; any other escape, crash or leak is a finding,
// and so is an accepted text that the strict syntax scanner finds not well-formed, or one that
// refusing unknown fields treats otherwise than its warnings say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "estimate/estimate.h"
#include "estimate/json_syntax.h"
#include "host/project_model.h"

namespace {

using namespace vexil;
using automation::As;
using automation::Ref;

void ReadFees(const Ref<host::Fees>& fees) {
  if (!fees) return;
  for (const auto& code : fees->Keys()) fees->Item(code);
}

void ReadFeeLines(const Ref<host::DetailList>& lines) {
  if (!lines) return;
  for (int32_t i = 1; i <= lines->Count(); ++i) {
    auto line = lines->Item(i);
    line->FeeCode(), line->FeeName(), line->FeeBasis(), line->Rate();
  }
}

void ReadQuota(const Ref<host::QuotaItem>& quota) {
  quota->Code(), quota->DisplayName(), quota->Unit(), quota->ManagementFeeBasis();
  quota->Quantity(), quota->UnitPrice(), quota->Amount(), quota->LabourCost();
  quota->MaterialCost(), quota->MachineCost(), quota->ManagementFee(), quota->Profit();
  ReadFees(quota->Fees());
  ReadFeeLines(quota->FeeLines());
  auto resources = quota->Resources();
  for (int32_t i = 1; resources && i <= resources->Count(); ++i) {
    auto r = resources->Item(i);
    r->Kind(), r->Name(), r->Unit(), r->Price(), r->Amount(), r->Rate(), r->Sum();
  }
}

void ReadMaterial(const Ref<host::MaterialEntry>& material) {
  material->Code(), material->Unit(), material->Quantity(), material->UnitPrice();
  material->Amount(), material->MaterialCost(), material->Rate(), material->Profit();
  ReadFees(material->Fees());
}

// Walks the tree with an explicit stack: the reader's depth limit is what is under test, not
// this walk's.
void ReadTree(const Ref<host::BillGroup>& root) {
  std::vector<Ref<host::TreeEntry>> pending{root};
  while (!pending.empty()) {
    Ref<host::TreeEntry> entry = pending.back();
    pending.pop_back();
    entry->Name();
    switch (entry->Kind()) {
      case host::kGroup: {
        auto group = As<host::BillGroup>(entry);
        group->Remark(), group->Total();
        ReadFees(group->Fees());
        for (int32_t i = 1; i <= group->Count(); ++i) pending.push_back(group->Item(i));
        break;
      }
      case host::kBill: {
        auto bill = As<host::BillItem>(entry);
        bill->Key(), bill->Code(), bill->Unit(), bill->Quantity(), bill->UnitPrice();
        bill->Amount(), bill->ChildCount();
        ReadFeeLines(bill->FeeLines());
        auto children = bill->NewEnum();
        while (auto child = children->Next()) pending.push_back(child);
        break;
      }
      case host::kQuota: ReadQuota(As<host::QuotaItem>(entry)); break;
      case host::kMaterial: ReadMaterial(As<host::MaterialEntry>(entry)); break;
      default: break;
    }
  }
}

// An estimate that loads is refused with unknown fields refused exactly when it warned, and then
// at its first warning, with the same words.
void CheckRefusal(std::string_view json, const std::vector<estimate::EstimateWarning>& warnings) {
  try {
    estimate::ParseEstimate(json, "fuzz.json", {estimate::UnknownFields::kReject, nullptr});
  } catch (const estimate::EstimateError& e) {
    const estimate::EstimateWarning* first = warnings.empty() ? nullptr : &warnings.front();
    if (!first || e.what() != first->file + ":" + std::to_string(first->line) + ":" +
                                  std::to_string(first->column) + ": " + first->message)
      std::abort();
    return;
  }
  if (!warnings.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  std::vector<estimate::EstimateWarning> warnings;
  try {
    auto doc = estimate::ParseEstimate(json, "fuzz.json", {estimate::UnknownFields::kWarn, &warnings});
    doc->Info()->GetValue("工程名称");
    ReadTree(doc->RootGroup());
  } catch (const estimate::EstimateError&) {
    return 0;
  }
  CheckRefusal(json, warnings);
  const std::string_view withoutBom = json.substr(0, 3) == "\xEF\xBB\xBF" ? json.substr(3) : json;
  if (estimate::FindSyntaxFault(withoutBom, estimate::kMaxNestingDepth)) std::abort();
  return 0;
}
