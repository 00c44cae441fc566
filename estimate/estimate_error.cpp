/*
 * Composes the what() text once, at construction, beside the separate parts it is made of.
 */
#include "estimate/estimate_error.h"

namespace vexil::estimate {

// The base is initialised before the members, so what() is built while file and message are still
// whole; only then are they moved from.
EstimateError::EstimateError(std::string file, int64_t line, int64_t column, std::string message)
    : std::runtime_error(line > 0 ? file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                                        message
                                  : file + ": " + message),
      file_(std::move(file)),
      line_(line),
      column_(column),
      message_(std::move(message)) {}

}  // namespace vexil::estimate
