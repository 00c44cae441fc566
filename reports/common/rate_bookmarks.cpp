/*
 * Copies the rates of a bill item's recognised fee lines into the document. A constant table pairs
 * fee codes with bookmarks, and a linear lookup in it decides for each line whether the rate is
 * written or the line is passed over.
 */
#include "reports/common/rate_bookmarks.h"

#include <array>
#include <string_view>

#include "reports/common/document_steps.h"
#include "reports/common/for_each_entry.h"
#include "reports/common/number_text.h"
#include "reports/common/skip_on_error.h"

namespace vexil::reports {

namespace {

struct RateBookmark {
  std::string_view feeCode;
  std::string_view bookmark;
};

constexpr std::array<RateBookmark, 6> kRateBookmarks{{
    {"GLF", "GLRate"},
    {"LRF", "LRRate"},
    {"QZF1", "QZ1Rate"},
    {"QZF2", "QZ2Rate"},
    {"FXF", "YJFRate"},
    {"SJF", "SJRate"},
}};

std::string_view BookmarkFor(std::string_view feeCode) {
  for (const RateBookmark& entry : kRateBookmarks)
    if (entry.feeCode == feeCode) return entry.bookmark;
  // An empty view means no match and the caller tests for it, so a table entry must not have an
  // empty bookmark name.
  return {};
}

}  // namespace

void WriteRateBookmarks(const automation::Ref<word::Document>& document,
                        const automation::Ref<host::BillItem>& bill) {
  ForEachEntry<host::DetailLine>([&] { return bill->FeeLines()->NewEnum(); },
                                 [&](const automation::Ref<host::DetailLine>& line) {
                                   std::string feeCode;
                                   // A failed read leaves feeCode empty, which matches no entry,
                                   // so the line is dropped below.
                                   Statement([&] { feeCode = line->FeeCode(); });
                                   const std::string_view bookmark = BookmarkFor(feeCode);
                                   if (bookmark.empty()) return;
                                   reports::SetBookmarkText(document, bookmark,
                                                            [&] { return GeneralText(line->Rate()); });
                                 });
}

}  // namespace vexil::reports
