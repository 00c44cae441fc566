// The document steps a report took, read from its Word call log: the calls that add, take, copy,
// paste, append and close documents and blocks, in call order, without the cell writes between.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/failing_word.h"

namespace vexil::testing {

inline std::vector<std::string> DocumentStepCalls(const WordCallLog& log) {
  static const std::vector<std::string> steps = {
      "Documents.Add(",  "Application.SetVisible", "Application.ActiveDocument",
      "Bookmarks.Item(", "Bookmark.Select",        "Range.Copy",
      "Tables.Item(",    "Selection.Paste",        "Selection.WholeStory",
      "Selection.Copy",  "Document.Activate",      "Selection.EndKey",
      "Document.Close"};
  std::vector<std::string> seen;
  for (const std::string& call : log.calls)
    if (std::any_of(steps.begin(), steps.end(), [&](const std::string& s) { return call.rfind(s, 0) == 0; }))
      seen.push_back(call);
  return seen;
}

}  // namespace vexil::testing
