/*
 * Loads an estimate with the reports' own keys as the default closed set; the overload that
 * gathers warnings only fills in options and goes through the other, so both share the folder
 * test.
 */
#include "app/estimate_file.h"

#include <filesystem>
#include <stdexcept>

#include "estimate/estimate.h"
#include "reports/common/estimate_keys.h"

namespace vexil::app {

const estimate::ClosedKeys& ReportKeys() {
  // Static because the read options carry only a pointer to it.
  static const estimate::ClosedKeys keys{reports::kFeeCodesRead, reports::kQuotaFeeNamesRead,
                                         reports::kCaptionsRead};
  return keys;
}

automation::Ref<host::ProjectDoc> LoadEstimateFile(const std::string& path,
                                                   const estimate::ReadOptions& options) {
  std::error_code error;
  // With an error code the test does not throw: a missing path counts as no folder and goes on to
  // LoadEstimate.
  if (std::filesystem::is_directory(path, error))
    throw std::runtime_error(path + ": is a folder, not an estimate file (give the estimate's JSON file)");
  estimate::ReadOptions withKeys = options;
  if (!withKeys.closedKeys) withKeys.closedKeys = &ReportKeys();
  return estimate::LoadEstimate(path, withKeys);
}

automation::Ref<host::ProjectDoc> LoadEstimateFile(const std::string& path, bool strict,
                                                   std::vector<estimate::EstimateWarning>& warnings) {
  estimate::ReadOptions options;
  options.unknownFields = strict ? estimate::UnknownFields::kReject : estimate::UnknownFields::kWarn;
  options.warnings = &warnings;
  return LoadEstimateFile(path, options);
}

}  // namespace vexil::app
