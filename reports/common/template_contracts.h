// What each report reaches in its template: the bookmarks it writes or copies through, the rows
// of table 1 its row arithmetic counts on, and the cells it writes in each row. A customised
// template may change everything else (headings, widths, fonts, page); these it must keep.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "reports/common/document_steps.h"

namespace vexil::reports {

enum class BookmarkPlace {
  kOutsideTable,  // a header or rate value: its text is replaced, in a paragraph outside table 1
  kBlockStart,    // collapsed at the start of the first cell of the block's first row
  kBlockEnd,      // collapsed at the end of the last cell of the block's last row
  kBlockRows,     // from the start of the block's first row to the end of its last row
  kAfterTable,    // collapsed directly after table 1, where copies of the block are pasted
};

struct BookmarkNeed {
  std::string_view name;
  std::string_view role;  // what the report writes or does there
  BookmarkPlace place;
};

struct TemplateContract {
  std::string_view file;     // as the reports open it, in the template folder
  std::string_view reports;  // the reports that open it
  std::span<const BookmarkNeed> bookmarks;
  int32_t rows;                   // table 1's rows: the reports count on exactly these
  int32_t headingRows;            // above the first row the reports write
  int32_t blockFirst, blockLast;  // the rows of the block that is copied (0: none)
  // Cells the reports reach in each row below the headings, by row (from headingRows + 1).
  std::span<const int32_t> cellsOfRow;
};

namespace contract_detail {

inline constexpr BookmarkNeed kAnalysisBookmarks[] = {
    {"PrjName", "the project name (its \"工程名称\")", BookmarkPlace::kOutsideTable},
    {"BillName", "the bill item's name", BookmarkPlace::kOutsideTable},
    {"BillCode", "the bill item's code", BookmarkPlace::kOutsideTable},
    {"BillUnit", "the bill item's unit", BookmarkPlace::kOutsideTable},
    {"BillSum", "the bill item's unit price (its amount in the whole-project analysis)",
     BookmarkPlace::kOutsideTable},
    {"start", "the start of the block of rows copied for each quota item or main-material entry",
     BookmarkPlace::kBlockStart},
    {"end", "the end of that block", BookmarkPlace::kBlockEnd},
    {"end1", "the place the copies of the block are pasted", BookmarkPlace::kAfterTable},
};
inline constexpr int32_t kAnalysisCells[] = {16, 16, 16, 16, 16, 16, 16};

inline constexpr BookmarkNeed kInstallationAnalysisBookmarks[] = {
    {"XM", "the two rows copied for each further bill item", BookmarkPlace::kBlockRows},
    {"end", "the place the copies of those rows are pasted", BookmarkPlace::kAfterTable},
    {"GLRate", "the rate of the bill item's fee line GLF", BookmarkPlace::kOutsideTable},
    {"LRRate", "the rate of the bill item's fee line LRF", BookmarkPlace::kOutsideTable},
    {"QZ1Rate", "the rate of the bill item's fee line QZF1", BookmarkPlace::kOutsideTable},
    {"QZ2Rate", "the rate of the bill item's fee line QZF2", BookmarkPlace::kOutsideTable},
    {"YJFRate", "the rate of the bill item's fee line FXF", BookmarkPlace::kOutsideTable},
    {"SJRate", "the rate of the bill item's fee line SJF", BookmarkPlace::kOutsideTable},
};
inline constexpr int32_t kInstallationAnalysisCells[] = {21, 21};

inline constexpr BookmarkNeed kInstallationCalculationBookmarks[] = {
    {"PrjName", "the project name (its \"工程名称\")", BookmarkPlace::kOutsideTable},
    {"BillName", "the bill item's name", BookmarkPlace::kOutsideTable},
    {"BillCode", "the bill item's code", BookmarkPlace::kOutsideTable},
    {"BillUnit", "the bill item's unit", BookmarkPlace::kOutsideTable},
    {"BillPrice", "the bill item's unit price", BookmarkPlace::kOutsideTable},
    {"BillGCL", "the bill item's quantity", BookmarkPlace::kOutsideTable},
    {"GLRate", "the rate of the bill item's fee line GLF", BookmarkPlace::kOutsideTable},
    {"LRRate", "the rate of the bill item's fee line LRF", BookmarkPlace::kOutsideTable},
    {"QZ1Rate", "the rate of the bill item's fee line QZF1", BookmarkPlace::kOutsideTable},
    {"QZ2Rate", "the rate of the bill item's fee line QZF2", BookmarkPlace::kOutsideTable},
    {"YJFRate", "the rate of the bill item's fee line FXF", BookmarkPlace::kOutsideTable},
    {"SJRate", "the rate of the bill item's fee line SJF", BookmarkPlace::kOutsideTable},
};
inline constexpr int32_t kInstallationCalculationCells[] = {16, 16};

inline constexpr BookmarkNeed kQuotationSummaryBookmarks[] = {
    {"PrjName", "the project name (its \"工程名称\")", BookmarkPlace::kOutsideTable},
};
inline constexpr int32_t kQuotationSummaryCells[] = {7, 5};

}  // namespace contract_detail

inline constexpr std::array<TemplateContract, 4> kTemplateContracts{{
    {reports::kAnalysisTemplate, "the decoration unit-price analysis (QDFX) and the whole-project analysis",
     contract_detail::kAnalysisBookmarks, 9, 2, 3, 9, contract_detail::kAnalysisCells},
    {reports::kInstallationAnalysisTemplate, "the installation unit-price analysis (QDFX1)",
     contract_detail::kInstallationAnalysisBookmarks, 6, 4, 5, 6,
     contract_detail::kInstallationAnalysisCells},
    {reports::kInstallationCalculationTemplate, "the installation unit-price calculation (QDFX2)",
     contract_detail::kInstallationCalculationBookmarks, 6, 4, 0, 0,
     contract_detail::kInstallationCalculationCells},
    {reports::kQuotationSummaryTemplate, "the quotation summary (QDFXBJHZ)",
     contract_detail::kQuotationSummaryBookmarks, 4, 2, 0, 0, contract_detail::kQuotationSummaryCells},
}};

}  // namespace vexil::reports
