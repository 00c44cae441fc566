// Feeds arbitrary bytes to the estimate reader, then reads every member of whatever it built.
// A rejected estimate must fail with EstimateError; any other escape, crash or leak is a finding,
// and so is an accepted text that the strict syntax scanner finds not well-formed, or one that
// refusing unknown fields treats otherwise than its warnings say, or a text read apart on several
// threads that gives another model, other warnings, or a model where one thread gives an error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "estimate/estimate.h"
#include "estimate/json_syntax.h"
#include "host/project_model.h"
#include "reports/common/estimate_keys.h"

namespace {

using namespace vexil;
using automation::As;
using automation::Ref;

// What was read, written down to compare two reads of one text.
std::string g_seen;

void See(const std::string& text) { g_seen.append(text).push_back('\0'); }
void See(double number) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", number);
  See(std::string(text));
}

void ReadFees(const Ref<host::Fees>& fees) {
  if (!fees) return;
  for (const auto& code : fees->Keys()) See(code + "=" + DebugString(fees->Item(code)));
}

void ReadFeeLines(const Ref<host::DetailList>& lines) {
  if (!lines) return;
  for (int32_t i = 1; i <= lines->Count(); ++i) {
    auto line = lines->Item(i);
    See(line->FeeCode()), See(line->FeeName()), See(line->FeeBasis()), See(line->Rate());
  }
}

void ReadQuota(const Ref<host::QuotaItem>& quota) {
  See(quota->Code()), See(quota->DisplayName()), See(quota->Unit()), See(quota->ManagementFeeBasis());
  See(quota->Quantity()), See(quota->UnitPrice()), See(quota->Amount()), See(quota->LabourCost());
  See(quota->MaterialCost()), See(quota->MachineCost()), See(quota->ManagementFee()), See(quota->Profit());
  ReadFees(quota->Fees());
  ReadFeeLines(quota->FeeLines());
  auto resources = quota->Resources();
  for (int32_t i = 1; resources && i <= resources->Count(); ++i) {
    auto r = resources->Item(i);
    See(r->Kind()), See(r->Name()), See(r->Unit()), See(r->Price()), See(r->Amount()), See(r->Rate()),
        See(r->Sum());
  }
}

void ReadMaterial(const Ref<host::MaterialEntry>& material) {
  See(material->Code()), See(material->Unit()), See(material->Quantity()), See(material->UnitPrice());
  See(material->Amount()), See(material->MaterialCost()), See(material->Rate()), See(material->Profit());
  ReadFees(material->Fees());
}

// Walks the tree with an explicit stack: the reader's depth limit is what is under test, not
// this walk's.
void ReadTree(const Ref<host::BillGroup>& root) {
  std::vector<Ref<host::TreeEntry>> pending{root};
  while (!pending.empty()) {
    Ref<host::TreeEntry> entry = pending.back();
    pending.pop_back();
    See(entry->Kind()), See(entry->Name());
    switch (entry->Kind()) {
      case host::kGroup: {
        auto group = As<host::BillGroup>(entry);
        See(group->Remark()), See(group->Total()), See(group->Count());
        ReadFees(group->Fees());
        for (int32_t i = 1; i <= group->Count(); ++i) pending.push_back(group->Item(i));
        break;
      }
      case host::kBill: {
        auto bill = As<host::BillItem>(entry);
        See(bill->Key()), See(bill->Code()), See(bill->Unit()), See(bill->Quantity()), See(bill->UnitPrice());
        See(bill->Amount()), See(bill->ChildCount());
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

// The keys of closed sets are checked in every read, as the program checks them.
const estimate::ClosedKeys kKeys{reports::kFeeCodesRead, reports::kQuotaFeeNamesRead, reports::kCaptionsRead};

// An estimate that loads is refused with unknown fields refused exactly when it warned, and then
// at its first warning, with the same words.
void CheckRefusal(std::string_view json, const std::vector<estimate::EstimateWarning>& warnings) {
  try {
    estimate::ParseEstimate(json, "fuzz.json", {estimate::UnknownFields::kReject, nullptr, 0, &kKeys});
  } catch (const estimate::EstimateError& e) {
    const estimate::EstimateWarning* first = warnings.empty() ? nullptr : &warnings.front();
    if (!first || e.what() != first->file + ":" + std::to_string(first->line) + ":" +
                                  std::to_string(first->column) + ": " + first->message)
      std::abort();
    return;
  }
  if (!warnings.empty()) std::abort();
}

// What a read gave: the model written down, and the warnings.
std::string Seen(const Ref<host::ProjectDoc>& doc, const std::vector<estimate::EstimateWarning>& warnings) {
  g_seen.clear();
  See(doc->Info()->GetValue("工程名称"));
  ReadTree(doc->RootGroup());
  for (const auto& warning : warnings) See(warning.Text());
  return std::move(g_seen);
}

// The text read apart on several threads, in runs small enough for the fuzzer's texts, when it
// gives runs of entries to read apart.
Ref<host::ProjectDoc> ReadApart(std::string_view json, std::vector<estimate::EstimateWarning>& warnings) {
  return estimate::detail::ParseInParallel(json, "fuzz.json",
                                           {estimate::UnknownFields::kWarn, &warnings, 3, &kKeys}, 32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  std::vector<estimate::EstimateWarning> warnings;
  std::string seen;
  try {
    seen = Seen(
        estimate::ParseEstimate(json, "fuzz.json", {estimate::UnknownFields::kWarn, &warnings, 0, &kKeys}),
        warnings);
  } catch (const estimate::EstimateError&) {
    std::vector<estimate::EstimateWarning> apartWarnings;
    if (ReadApart(json, apartWarnings)) std::abort();
    return 0;
  }
  std::vector<estimate::EstimateWarning> apartWarnings;
  if (auto apart = ReadApart(json, apartWarnings); apart && Seen(apart, apartWarnings) != seen) std::abort();
  CheckRefusal(json, warnings);
  const std::string_view withoutBom = json.substr(0, 3) == "\xEF\xBB\xBF" ? json.substr(3) : json;
  if (estimate::FindSyntaxFault(withoutBom, estimate::kMaxNestingDepth)) std::abort();
  return 0;
}
