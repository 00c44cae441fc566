// Something in an estimate that loads but is probably not what its author meant (an unknown
// field, as a misspelt name is): where in which file, and what.
#pragma once

#include <cstdint>
#include <string>

namespace vexil::estimate {

struct EstimateWarning {
  std::string file;
  int64_t line = 1;    // 1-based
  int64_t column = 1;  // 1-based, in characters, as EstimateError counts them
  std::string message;

  // "file:line:column: warning: message"
  std::string Text() const {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": warning: " + message;
  }
};

}  // namespace vexil::estimate
