/*
 * Writes one block of the analysis table, either for a quota item with its resources or for a
 * single main-material entry. A quota item's resource lines are first sorted by kind into lists;
 * each list then fills a section, and the row count a section returns decides where the next one
 * starts. rowBase is the last row already used: both fill functions write below it and move it to
 * their own last row, so successive calls stack their blocks. Cells are written in separate
 * Statements, so a value that cannot be read costs its own cell and not the block.
 */
#include "reports/project_analysis/blocks.h"

#include <optional>
#include <string>

#include "reports/common/for_each_entry.h"
#include "reports/common/number_text.h"
#include "reports/common/resource_lists.h"
#include "reports/common/skip_on_error.h"

namespace vexil::reports::project {

using automation::Ref;

namespace {

// A line's kind is read first: a line whose kind cannot be read gets no record and no row.
ResourceLists ReadResources(const Ref<host::QuotaItem>& item) {
  ResourceLists lists;
  ForEachEntry<host::ResourceItem>([&] { return item->Resources()->NewEnum(); },
                                   [&](const Ref<host::ResourceItem>& line) {
                                     // Empty until the read succeeds, so no kind value has to
                                     // double as a mark for an unread line.
                                     std::optional<int32_t> kind;
                                     Statement([&] { kind = line->Kind(); });
                                     if (kind) lists.Add(*kind, ReadResourceRecord(line));
                                   });
  return lists;
}

// Sections of one row get no merge call.
void MergeSection(const AnalysisTable& target, int32_t firstRow, int32_t rows) {
  if (rows >= 2) MergeSideColumns(target, firstRow, rows);
}

// Positions count from 1. Callers run this inside a Statement, so a fee line that cannot be
// reached leaves its cell unwritten.
std::string FeeBasisOfLine(const Ref<host::QuotaItem>& item, int32_t position) {
  return item->FeeLines()->Item(position)->FeeBasis();
}

}  // namespace

// With rowBase 10 and sections of 2, 3 and 1 rows, labour takes rows 11 and 12, material 13 to 15
// and machine 16; the four fee rows are 17 to 20, and rowBase ends at 20.
void FillQuotaBlock(const AnalysisTable& target, int32_t& rowBase, int32_t& serial,
                    const Ref<host::QuotaItem>& item) {
  const int32_t r = rowBase;
  const ResourceLists lists = ReadResources(item);
  const RecordWriter writeRecord = ResourceRowWriter(target, RateColumn::Shown);  // every line shows its rate

  WriteSerial(target, r + 1, serial);
  Statement([&] { SetCellText(target, r + 1, 2, item->Name()); });
  Statement([&] { SetCellText(target, r + 1, 3, item->Unit()); });
  Statement([&] { SetCellText(target, r + 1, 4, GeneralText(item->Quantity())); });
  Statement([&] { SetCellText(target, r + 1, 5, GeneralText(item->UnitPrice())); });
  Statement([&] { SetCellText(target, r + 1, 6, GeneralText(item->Amount())); });

  Statement([&] { SetCellText(target, r + 1, 9, FeeBasisOfLine(item, 1)); });
  Statement([&] { SetCellText(target, r + 1, 10, Rounded2Text(item->LabourCost())); });
  // The returned count, not the length of the list, places everything below, because the filler
  // decides how many rows it takes.
  const int32_t i = FillLastFirstSection(target, r + 1, lists.labour, writeRecord);
  // Merging has to follow the fill, since the fill supplies the number of rows to merge.
  MergeSection(target, r + 1, i);

  Statement([&] { SetCellText(target, r + i + 1, 9, FeeBasisOfLine(item, 2)); });
  Statement([&] { SetCellText(target, r + i + 1, 10, Rounded2Text(item->MaterialCost())); });
  const int32_t j = FillInOrderSection(target, r + i + 1, lists.material, writeRecord);
  MergeSection(target, r + i + 1, j);

  Statement([&] { SetCellText(target, r + i + j + 1, 9, FeeBasisOfLine(item, 3)); });
  Statement([&] { SetCellText(target, r + i + j + 1, 10, Rounded2Text(item->MachineCost())); });
  const int32_t k = FillInOrderSection(target, r + i + j + 1, lists.machine, writeRecord);
  MergeSection(target, r + i + j + 1, k);

  // The last row of the machine section; the fee rows are counted from here.
  const int32_t s = r + i + j + k;
  Statement([&] { SetCellText(target, s + 1, 9, item->ManagementFeeBasis()); });
  Statement([&] { SetCellText(target, s + 1, 10, Rounded2Text(item->ManagementFee())); });
  // Position 4 is passed over: the management fee's basis above comes from the item itself.
  Statement([&] { SetCellText(target, s + 2, 9, FeeBasisOfLine(item, 5)); });
  Statement([&] { SetCellText(target, s + 2, 10, Rounded2Text(item->Profit())); });
  Statement([&] { SetCellText(target, s + 3, 9, "  "); });
  Statement([&] { SetCellText(target, s + 3, 10, Rounded2Text(FeeNumber(item->Fees()->Item("GDF")))); });
  // The whole sum stands in one Statement, so one unreadable amount leaves the cell unwritten
  // instead of giving a figure from a partial sum. Only the product is rounded: fees of 1000 give
  // 1000 * 0.0354 = 35.4.
  Statement([&] {
    const double fees = item->LabourCost() + item->MachineCost() + item->MaterialCost() + item->Profit() +
                        item->ManagementFee() + FeeNumber(item->Fees()->Item("GDF"));
    SetCellText(target, s + 4, 10, Rounded2Text(fees * kEmbankmentAndTaxRate));
  });
  rowBase = s + 4;
}

// Keeps the quota block's layout as if each section had one row: 1 + 1 + 1 + 4 = 7. The material
// therefore stands at r + 2, profit at r + 5 and "GDF" at r + 6, where a quota block with i = j =
// k = 1 has them.
void FillMaterialBlock(const AnalysisTable& target, int32_t& rowBase, int32_t& serial,
                       const Ref<host::MaterialEntry>& entry) {
  const int32_t r = rowBase;
  ResourceRecord record;  // Rate stays 0
  Statement([&] { record.Name = entry->Name(); });
  Statement([&] { record.Unit = entry->Unit(); });
  Statement([&] { record.Price = entry->UnitPrice(); });
  Statement([&] { record.Amount = entry->Quantity(); });
  // The host's amount, rounded here, whereas column 6 below shows price times quantity unrounded,
  // so the two figures can differ.
  Statement([&] { record.Sum = RoundHalfEven(entry->Amount(), 2); });

  WriteSerial(target, r + 1, serial);
  Statement([&] { SetCellText(target, r + 1, 2, entry->Name()); });
  Statement([&] { SetCellText(target, r + 1, 3, entry->Unit()); });
  Statement([&] { SetCellText(target, r + 1, 4, GeneralText(entry->Quantity())); });
  Statement([&] { SetCellText(target, r + 1, 5, GeneralText(entry->UnitPrice())); });
  Statement([&] { SetCellText(target, r + 1, 6, GeneralText(entry->UnitPrice() * entry->Quantity())); });

  Statement([&] { SetCellText(target, r + 2, 9, "CLF"); });
  Statement([&] { SetCellText(target, r + 2, 10, Rounded2Text(entry->MaterialCost())); });
  // There is just one record, so the row writer is called directly, with no section filler and no
  // merge.
  ResourceRowWriter(target, RateColumn::Shown)(r + 2, record);

  Statement([&] { SetCellText(target, r + 5, 9, ""); });
  Statement([&] { SetCellText(target, r + 5, 10, Rounded2Text(entry->Profit())); });
  Statement([&] { SetCellText(target, r + 6, 9, "  "); });
  Statement([&] { SetCellText(target, r + 6, 10, Rounded2Text(FeeNumber(entry->Fees()->Item("GDF")))); });
  Statement([&] { SetCellText(target, r + 7, 10, ""); });
  rowBase = r + 7;
}

}  // namespace vexil::reports::project
