// The one failure of loading an estimate: where in which file, and what is wrong there.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vexil::estimate {

// what() is "file:line:column: message". Lines and columns are 1-based; a column counts
// characters (UTF-8 code points), as an editor shows them. Failures of the file as a whole
// (it cannot be read) have line and column 0, and what() is "file: message".
class EstimateError : public std::runtime_error {
 public:
  EstimateError(std::string file, int64_t line, int64_t column, std::string message);

  const std::string& File() const { return file_; }
  int64_t Line() const { return line_; }
  int64_t Column() const { return column_; }
  const std::string& Message() const { return message_; }

 private:
  std::string file_;
  int64_t line_;
  int64_t column_;
  std::string message_;
};

}  // namespace vexil::estimate
