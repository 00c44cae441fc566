#include "reports/common/rate_bookmarks.h"

#include <array>
#include <string_view>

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
  return {};
}

}  // namespace

void WriteRateBookmarks(const automation::Ref<word::Document>& document,
                        const automation::Ref<host::BillItem>& bill) {
  automation::Ref<host::Enumerator<host::DetailLine>> lines;
  Statement([&] { lines = bill->FeeLines()->NewEnum(); });
  if (!lines) return;
  for (;;) {
    automation::Ref<host::DetailLine> line;
    try {
      line = lines->Next();
    } catch (const automation::AutomationError&) {
      return;  // the host failed while moving on: the walk ends here
    }
    if (!line) return;
    std::string feeCode;
    Statement([&] { feeCode = line->FeeCode(); });
    const std::string_view bookmark = BookmarkFor(feeCode);
    if (bookmark.empty()) continue;
    Statement([&] { document->Bookmarks()->Item(bookmark)->Range()->SetText(GeneralText(line->Rate())); });
  }
}

}  // namespace vexil::reports
