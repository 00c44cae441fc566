// Reading an estimate file (JSON, UTF-8) into the host model of host/project_model.h.
//
//   {"info": {CAPTION: TEXT, ...}, "root": GROUP}
//
// Every entry carries "kind": "group", "bill", "quota", "material", or an integer (0 to 3 are
// the same four; any other integer is an entry of another kind that has only "name").
//   group:    name, remark, total, fees, children
//   bill:     key, code, name, unit, quantity, unitPrice, amount, feeLines, children, childCount
//   quota:    code, name, displayName, unit, managementFeeBasis, quantity, unitPrice, amount,
//             labourCost, materialCost, machineCost, managementFee, profit, fees, feeLines,
//             resources
//   material: code, name, unit, quantity, unitPrice, amount, materialCost, rate, profit, fees
// fees is an object of fee code to number or text; feeLines an array of
// {feeCode, feeName, feeBasis, rate}; resources an array of
// {kind (integer), name, unit, price, amount, rate, sum}; children an array of entries.
// childCount (integer) overrides the count of a bill item's children of kinds 2 and 3.
//
// A missing number reads as 0, a missing text as "", a missing list or table as empty; null
// counts as missing. A field the record does not have (unknown, or of another kind of entry) is
// not read, but must still be well-formed JSON; it is a warning, or with UnknownFields::kReject
// an error ("unknown field "quantitiy" in bill item; did you mean "quantity"?"). Entries of a kind
// this model does not describe (integers other than 0 to 3) have no unknown fields. A field
// given twice is an error. Values of the wrong type, malformed JSON, an unknown kind, and nesting
// deeper than kMaxNestingDepth are errors.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "automation/object.h"
#include "estimate/estimate_error.h"
#include "estimate/estimate_warning.h"
#include "host/project_model.h"

namespace vexil::estimate {

// Arrays and objects open at once, the top-level object counting as 1.
inline constexpr int kMaxNestingDepth = 256;

enum class UnknownFields {
  kWarn,    // each distinct unknown field of a record, at its first place, is one warning
  kReject,  // the first unknown field is an EstimateError
};

// Keys whose set is closed, as the readers of the model know it: a key outside its set is
// warned as an unknown field is (with the nearest member as "did you mean"), or with
// UnknownFields::kReject refused. Each distinct key is warned at its first place.
struct ClosedKeys {
  std::span<const std::string_view> feeCodes;       // of every fees table
  std::span<const std::string_view> quotaFeeNames;  // feeName of a quota item's fee lines
  // Captions of info: those read stand among others no one reads, so only a caption within
  // reach of one read (a misspelling of it) counts.
  std::span<const std::string_view> captions;
};

struct ReadOptions {
  UnknownFields unknownFields = UnknownFields::kWarn;
  std::vector<EstimateWarning>* warnings = nullptr;  // where warnings are added; nullptr drops them
  // Threads a large estimate is read on; 0: one for a text of less than 2 MiB, else
  // VEXIL_READ_THREADS when set to a positive number, else the machine's hardware threads (at
  // most one per MiB). Any number gives the same model, warnings and errors.
  int threads = 0;
  const ClosedKeys* closedKeys = nullptr;  // nullptr: keys are not checked
};

// Both raise EstimateError and then return nothing: an estimate is loaded whole or not at all.
// sourceName is the file name the errors show. Neither depends on the locale.
automation::Ref<host::ProjectDoc> LoadEstimate(const std::filesystem::path& path,
                                               const ReadOptions& options = {});
automation::Ref<host::ProjectDoc> ParseEstimate(std::string_view json, std::string_view sourceName,
                                                const ReadOptions& options = {});

namespace detail {
// ParseEstimate's way on options.threads threads, without its fall-back to one thread: nothing
// when the text gives no runs of entries to read apart, or any part of it fails to read. The
// runs are of about runBytes (0: as ParseEstimate cuts them; small ones cut small texts too).
automation::Ref<host::ProjectDoc> ParseInParallel(std::string_view json, std::string_view sourceName,
                                                  const ReadOptions& options, size_t runBytes = 0);
}  // namespace detail

}  // namespace vexil::estimate
