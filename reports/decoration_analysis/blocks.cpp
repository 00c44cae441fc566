/*
 * Prints the blocks of the decoration analysis table. Each fill function takes a row base, the row
 * just above its block, writes from the next row on and returns the block's height, which the
 * caller adds to the base. A quota block first reads its resource lines into three lists; the
 * heights of the printed sections then fix where the fee rows lie, so fees are written last. A
 * material block has a fixed layout instead. Cell writes are separate skip-on-error statements, so
 * one that fails leaves its own cell and the rest go on.
 */
#include "reports/decoration_analysis/blocks.h"

#include <optional>
#include <string>
#include <string_view>

#include "reports/common/for_each_entry.h"
#include "reports/common/number_text.h"
#include "reports/common/resource_lists.h"
#include "reports/common/skip_on_error.h"
#include "reports/decoration_analysis/quantity_text.h"

namespace vexil::reports::decoration {

using automation::Ref;

namespace {

// Every member of a line is read before its kind; a line whose kind cannot be read gets no row.
ResourceLists ReadResources(const Ref<host::QuotaItem>& item) {
  ResourceLists lists;
  ForEachEntry<host::ResourceItem>([&] { return item->Resources()->NewEnum(); },
                                   [&](const Ref<host::ResourceItem>& line) {
                                     const ResourceRecord record = ReadResourceRecord(line);
                                     // Stays empty when the read fails; a plain 0 in its place
                                     // would file the line as material.
                                     std::optional<int32_t> kind;
                                     Statement([&] { kind = line->Kind(); });
                                     if (kind) lists.Add(*kind, record);
                                   });
  return lists;
}

// Handles no error itself: a failed lookup ends the caller's statement, and the cell keeps its
// text.
double FeeAmount(const Ref<host::QuotaItem>& item, std::string_view code) {
  return FeeNumber(item->Fees()->Item(code));
}

// The fee rows of a quota block, found by the fee line's name.
struct FeeRows {
  int32_t labour, material, machine, fees;  // fees: first of the four single fee rows
};

// The line supplies only its name and basis; the amounts come from the quota item's own fees by
// code. Names are compared exactly, an unlisted name writes nothing, and a repeated name
// overwrites the same cells.
void WriteFeeLine(const AnalysisTable& target, const FeeRows& rows, const Ref<host::QuotaItem>& item,
                  const Ref<host::DetailLine>& line) {
  std::optional<std::string> name;
  Statement([&] { name = line->FeeName(); });
  if (!name) return;
  auto basisAndAmount = [&](int32_t row, std::string_view code) {
    Statement([&] { SetCellText(target, row, 9, line->FeeBasis()); });
    Statement([&] { SetCellText(target, row, 10, Rounded2Text(FeeAmount(item, code))); });
  };
  if (*name == "人工费") {
    basisAndAmount(rows.labour, "RGF");
  } else if (*name == "主材费" || *name == "辅材费" || *name == "材料费") {
    // Three names share this row and nothing is accumulated: with ZCF 100 and FCF 20.5, each
    // matching line writes the same 120.5. If either fee cannot be read, the amount cell is left
    // alone.
    Statement([&] { SetCellText(target, rows.material, 9, "CLF"); });
    Statement([&] {
      SetCellText(target, rows.material, 10, Rounded2Text(FeeAmount(item, "ZCF") + FeeAmount(item, "FCF")));
    });
  } else if (*name == "机械费") {
    basisAndAmount(rows.machine, "JXF");
  } else if (*name == "管理费") {
    basisAndAmount(rows.fees, "GLF");
  } else if (*name == "利润费") {
    basisAndAmount(rows.fees + 1, "LRF");
  } else if (*name == "强制性费用") {
    basisAndAmount(rows.fees + 2, "QZF");
  } else if (*name == "堤防费及税金") {
    basisAndAmount(rows.fees + 3, "SJF");
  }
}

}  // namespace

int32_t FillQuotaBlock(const AnalysisTable& target, int32_t rowBase, int32_t& serial,
                       const Ref<host::QuotaItem>& item) {
  const int32_t r = rowBase;
  const ResourceLists lists = ReadResources(item);

  WriteSerial(target, r + 1, serial);
  Statement([&] { SetCellText(target, r + 1, 2, item->Name()); });
  Statement([&] { SetCellText(target, r + 1, 3, item->Unit()); });
  Statement([&] { SetCellText(target, r + 1, 4, QuantityText(item->Quantity())); });
  Statement([&] { SetCellText(target, r + 1, 5, GeneralText(item->UnitPrice())); });
  Statement([&] { SetCellText(target, r + 1, 6, Rounded2Text(item->Amount())); });

  // Only machine lines show their rate.
  const RecordWriter plainRow = ResourceRowWriter(target, RateColumn::Empty);
  const RecordWriter machineRow = ResourceRowWriter(target, RateColumn::Shown);

  // Each fill returns the rows its section takes, and the next section starts right below, so the
  // three must run in this order. An empty list still counts as one row, which gives the minimum
  // height 1 + 1 + 1 + 4 = 7.
  const int32_t i = FillLastFirstSection(target, r + 1, lists.labour, plainRow);
  MergeSideColumns(target, r + 1, i);
  const int32_t j = FillInOrderSection(target, r + i + 1, lists.material, plainRow);
  MergeSideColumns(target, r + i + 1, j);
  const int32_t k = FillInOrderSection(target, r + i + j + 1, lists.machine, machineRow);
  MergeSideColumns(target, r + i + j + 1, k);

  // With r = 10, i = 2, j = 3 and k = 1, labour starts at row 11, material at 13, machine at 16,
  // and the single fee rows are 17 to 20.
  const FeeRows rows{r + 1, r + i + 1, r + i + j + 1, r + i + j + k + 1};
  ForEachEntry<host::DetailLine>(
      [&] { return item->FeeLines()->NewEnum(); },
      [&](const Ref<host::DetailLine>& line) { WriteFeeLine(target, rows, item, line); });
  // The four single fee rows count whether or not a fee line filled them. In the example above the
  // height is 10, so the next base is 20 and the next block starts at row 21.
  return i + j + k + 4;
}

// The rows match those of a quota block with one row per section: labour at r + 1, material at r +
// 2, machine at r + 3 and the single fees from r + 4. Rows r + 3 and r + 4 are not written.
int32_t FillMaterialBlock(const AnalysisTable& target, int32_t rowBase, int32_t& serial,
                          const Ref<host::MaterialEntry>& entry) {
  const int32_t r = rowBase;
  auto fee = [&](std::string_view code) { return FeeNumber(entry->Fees()->Item(code)); };

  // A field that cannot be read keeps its default, so the resource cells below are written from
  // that default instead of being skipped.
  ResourceRecord record;
  Statement([&] { record.Name = entry->Name(); });
  Statement([&] { record.Unit = entry->Unit(); });
  Statement([&] { record.Price = entry->UnitPrice(); });
  Statement([&] { record.Amount = entry->Quantity(); });
  Statement([&] { record.Rate = entry->Rate(); });
  // The resource line's sum is the ZCF fee, while column 6 of the entry line shows the SUM fee.
  Statement([&] { record.Sum = RoundHalfEven(fee("ZCF"), 2); });

  WriteSerial(target, r + 1, serial);
  Statement([&] { SetCellText(target, r + 1, 2, entry->Name()); });
  Statement([&] { SetCellText(target, r + 1, 3, entry->Unit()); });
  Statement([&] { SetCellText(target, r + 1, 4, QuantityText(entry->Quantity())); });
  Statement([&] { SetCellText(target, r + 1, 5, Rounded2Text(entry->UnitPrice())); });
  Statement([&] { SetCellText(target, r + 1, 6, Rounded2Text(fee("SUM"))); });

  Statement([&] { SetCellText(target, r + 1, 9, "RGF"); });
  // A constant; no labour fee is read for a main-material entry.
  Statement([&] { SetCellText(target, r + 1, 10, "0"); });
  Statement([&] { SetCellText(target, r + 2, 9, "ZCF"); });
  Statement([&] { SetCellText(target, r + 2, 10, Rounded2Text(fee("ZCF"))); });

  Statement([&] { SetCellText(target, r + 2, 11, record.Name); });
  Statement([&] { SetCellText(target, r + 2, 12, record.Unit); });
  Statement([&] { SetCellText(target, r + 2, 13, Rounded2Text(record.Price)); });
  Statement([&] { SetCellText(target, r + 2, 14, GeneralText(record.Amount)); });
  Statement([&] { SetCellText(target, r + 2, 15, GeneralText(record.Rate)); });
  Statement([&] { SetCellText(target, r + 2, 16, GeneralText(record.Sum)); });

  // Empties the basis cell of this row and the next; the basis cell of row r + 7 is not touched.
  Statement([&] { SetCellText(target, r + 5, 9, ""); });
  Statement([&] { SetCellText(target, r + 5, 10, Rounded2Text(entry->Profit())); });
  Statement([&] { SetCellText(target, r + 6, 9, ""); });
  Statement([&] { SetCellText(target, r + 6, 10, Rounded2Text(fee("QZF"))); });
  Statement([&] { SetCellText(target, r + 7, 10, Rounded2Text(fee("SJF"))); });
  return 7;
}

}  // namespace vexil::reports::decoration
