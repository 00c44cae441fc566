// The document steps an analysis report takes for one bill item, as DocumentStepCalls lists them:
// the template document is added, its block copied before table 1 is taken and pasted
// ChildCount - 1 times before the header bookmarks, and the bill's document goes to the collector.
#pragma once

#include <string>
#include <vector>

namespace vexil::testing {

inline std::vector<std::string> BillDocumentSteps() {
  return {
      "Documents.Add(template)",
      "Application.ActiveDocument",
      "Bookmarks.Item(start)",
      "Bookmarks.Item(end)",
      "Range.Copy",
      "Tables.Item(1)",
      "Bookmarks.Item(end1)",
      "Bookmark.Select",
      "Selection.Paste",
      "Bookmarks.Item(PrjName)",
      "Bookmarks.Item(BillName)",
      "Bookmarks.Item(BillCode)",
      "Bookmarks.Item(BillUnit)",
      "Bookmarks.Item(BillSum)",
      "Selection.WholeStory",
      "Selection.Copy",
      "Document.Activate",
      "Selection.Paste",
      "Document.Close",
  };
}

}  // namespace vexil::testing
