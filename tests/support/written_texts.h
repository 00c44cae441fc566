// The texts a report wrote, read from its Word call log, so that a test sees a write of "" or of
// blanks into a cell that the template leaves empty, and the order of the writes.
#pragma once

#include <string>
#include <vector>

#include "tests/support/failing_word.h"

namespace vexil::testing {

// One `Range.Text =` that reached Word: "r,c=text" for Table.Cell(r, c), "name=text" for a
// bookmark, in call order.
inline std::vector<std::string> WrittenTexts(const WordCallLog& log) {
  const std::string setText = "Range.SetText(";
  std::vector<std::string> writes;
  for (size_t k = 2; k < log.calls.size(); ++k) {
    const std::string& call = log.calls[k];
    if (call.rfind(setText, 0) != 0) continue;
    const std::string text = call.substr(setText.size(), call.size() - setText.size() - 1);
    const std::string& owner = log.calls[k - 2];
    const auto open = owner.find('(');
    if (open == std::string::npos) continue;
    const std::string target = owner.substr(open + 1, owner.size() - open - 2);
    if (log.calls[k - 1] == "Cell.Range" || log.calls[k - 1] == "Bookmark.Range")
      writes.push_back(target + "=" + text);
  }
  return writes;
}

}  // namespace vexil::testing
