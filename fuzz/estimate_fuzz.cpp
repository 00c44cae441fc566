// Any bytes: the estimate reader loads them or raises EstimateError, and what it loads is JSON
// that the strict syntax scanner accepts too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "estimate/estimate.h"
#include "estimate/json_syntax.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    vexil::estimate::ParseEstimate(text, "fuzz.json");
  } catch (const vexil::estimate::EstimateError&) {
    return 0;
  }
  if (vexil::estimate::FindSyntaxFault(text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text,
                                       vexil::estimate::kMaxNestingDepth)) {
    std::abort();  // loaded a text that is not well-formed JSON
  }
  return 0;
}
