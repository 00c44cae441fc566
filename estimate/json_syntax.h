// Finds the first place where a text stops being well-formed JSON (RFC 8259), and says why.
//
// The fast reader reports that a document is malformed but not always exactly where; this
// strict scanner, run only after such a failure, names the position. It keeps an explicit
// stack, so deep nesting costs no recursion.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vexil::estimate {

struct SyntaxFault {
  size_t offset = 0;  // byte offset of the fault; text.size() when the text ends too early
  std::string message;
};

// Nothing when json is one well-formed value, surrounded only by whitespace, whose arrays and
// objects nest no deeper than maxDepth.
std::optional<SyntaxFault> FindSyntaxFault(std::string_view json, int maxDepth);

}  // namespace vexil::estimate
