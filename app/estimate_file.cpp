/*
 * Turns away a folder with a message of its own, then leaves the path to the estimate reader.
 */
#include "app/estimate_file.h"

#include <filesystem>
#include <stdexcept>

#include "estimate/estimate.h"

namespace vexil::app {

automation::Ref<host::ProjectDoc> LoadEstimateFile(const std::string& path,
                                                   const estimate::ReadOptions& options) {
  std::error_code error;
  // With the error code this check does not throw, and a missing path goes on to LoadEstimate.
  if (std::filesystem::is_directory(path, error))
    throw std::runtime_error(path + ": is a folder, not an estimate file (give the estimate's JSON file)");
  return estimate::LoadEstimate(path, options);
}

}  // namespace vexil::app
