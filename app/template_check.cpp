/*
 * Measures a report template against a contract: the first table's row count, the cells of each
 * row the report writes, and the presence and position of each bookmark. Checker reads the table's
 * extents first, then compares bookmark positions with them, adding a sentence per failure instead
 * of stopping at the first. CheckTemplate opens one file and runs a Checker on it;
 * CheckTemplateFolder does so for each contract and puts the file path before each problem.
 */
#include "app/template_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "automation/error.h"
#include "documents/output_names.h"
#include "docx/engine.h"
#include "word/word.h"
#include "word_choice/create_application.h"

namespace vexil::app {

using automation::Ref;
using reports::BookmarkNeed;
using reports::BookmarkPlace;
using reports::TemplateContract;

namespace {

// Bounds the probing in CellCount, so a count of 64 means 64 or more.
constexpr int32_t kMostCellsProbed = 64;

// Character positions in the document; start equal to end is a collapsed place.
struct Extent {
  int32_t start = 0, end = 0;
};

// The cell's range; nothing when the table has no such cell.
std::optional<Extent> CellExtent(word::Table& table, int32_t row, int32_t column) {
  // Asking for a cell that is not there raises, and that serves as the test of existence.
  try {
    Ref<word::Range> range = table.Cell(row, column)->Range();
    return Extent{range->Start(), range->End()};
  } catch (const automation::AutomationError&) {
    return std::nullopt;
  }
}

// Probes columns from 1 until one is missing: with three cells, columns 1 to 3 answer, 4 does not,
// and the result is 3. A row that does not exist gives 0.
int32_t CellCount(word::Table& table, int32_t row) {
  int32_t cells = 0;
  while (cells < kMostCellsProbed && CellExtent(table, row, cells + 1)) ++cells;
  return cells;
}

std::string Quoted(std::string_view name) { return "bookmark \"" + std::string(name) + "\""; }

class Checker {
 public:
  Checker(word::Document& document, const TemplateContract& contract)
      : document_(document), contract_(contract) {}

  std::vector<std::string> Run() {
    // Must come first: it sets table_, first_ and last_, which CheckPlace compares against.
    CheckTable();
    Ref<word::Bookmarks> bookmarks = document_.Bookmarks();
    for (const BookmarkNeed& need : contract_.bookmarks) {
      if (!bookmarks->Exists(need.name)) {
        problems_.push_back(Quoted(need.name) + " is missing: the report needs it for " +
                            std::string(need.role));
        continue;
      }
      Ref<word::Bookmark> bookmark = bookmarks->Item(need.name);
      // Without a table there are no positions to compare, so only the bookmarks' existence is
      // checked.
      if (table_) CheckPlace(need, Extent{bookmark->Start(), bookmark->End()});
    }
    // Moves the list out, so a Checker is good for one Run.
    return std::move(problems_);
  }

 private:
  void CheckTable() {
    if (document_.Tables()->Count() < 1) {
      problems_.push_back("table 1 is missing: " + std::string(contract_.reports) + " fills its rows");
      return;
    }
    table_ = document_.Tables()->Item(1);
    const int32_t rows = table_->Rows()->Count();
    if (rows != contract_.rows) {
      std::string need = "table 1 has " + std::to_string(rows) + " rows; the report counts on exactly " +
                         std::to_string(contract_.rows) + ": " + std::to_string(contract_.headingRows) +
                         " heading rows, then the " + std::to_string(contract_.rows - contract_.headingRows) +
                         " rows it writes";
      problems_.push_back(need);
    }
    // The smaller count keeps the loop to rows the table has and the contract describes.
    // cellsOfRow starts at the first row after the headings: with 2 heading rows, row 3 reads
    // index 0.
    const int32_t lastRow = std::min(rows, contract_.rows);
    for (int32_t row = contract_.headingRows + 1; row <= lastRow; ++row) {
      const int32_t want = contract_.cellsOfRow[static_cast<size_t>(row - contract_.headingRows - 1)];
      const int32_t cells = CellCount(*table_, row);
      if (cells < want)
        problems_.push_back("row " + std::to_string(row) + " of table 1 has " + std::to_string(cells) +
                            " cells; the report writes cells 1 to " + std::to_string(want) + " of it");
    }
    first_ = CellExtent(*table_, 1, 1).value_or(Extent{});
    const int32_t lastCells = CellCount(*table_, rows);
    // Asks for column 1 at least, since a last row where no cell was found would otherwise ask for
    // column 0.
    last_ = CellExtent(*table_, rows, std::max(lastCells, 1)).value_or(Extent{});
  }

  // The extent of a row: from its first cell's start to its last cell's end.
  std::optional<Extent> RowExtent(int32_t row) {
    const int32_t cells = CellCount(*table_, row);
    if (cells == 0) return std::nullopt;
    // Both lookups are dereferenced untested because CellCount has just reached these cells.
    return Extent{CellExtent(*table_, row, 1)->start, CellExtent(*table_, row, cells)->end};
  }

  void CheckPlace(const BookmarkNeed& need, Extent at) {
    // The position last_.end, just past the last cell, still counts as inside: the last row's end
    // mark stands there.
    const bool inTable = at.start >= first_.start && at.start <= last_.end;
    const std::string what = " (" + std::string(need.role) + ")";
    switch (need.place) {
      case BookmarkPlace::kOutsideTable:
        if (inTable)
          problems_.push_back(Quoted(need.name) + " is inside table 1: the report replaces its text" + what +
                              ", which belongs in a paragraph outside the table");
        return;
      case BookmarkPlace::kBlockStart: {
        const auto row = RowExtent(contract_.blockFirst);
        if (!row || at.start != row->start || at.end != at.start)
          problems_.push_back(Quoted(need.name) +
                              " must stand, collapsed, at the start of the first cell of row " +
                              std::to_string(contract_.blockFirst) + " of table 1" + what);
        return;
      }
      case BookmarkPlace::kBlockEnd: {
        const auto row = RowExtent(contract_.blockLast);
        // With a row ending at 50, the bookmark must start and end at 49, before the cell's end
        // mark.
        if (!row || at.end != row->end - kEndOfCell || at.end != at.start)
          problems_.push_back(Quoted(need.name) +
                              " must stand, collapsed, at the end of the last cell of row " +
                              std::to_string(contract_.blockLast) + " of table 1" + what);
        return;
      }
      case BookmarkPlace::kBlockRows: {
        const auto first = RowExtent(contract_.blockFirst);
        const auto last = RowExtent(contract_.blockLast);
        if (!first || !last || at.start != first->start || at.end != last->end - kEndOfCell)
          problems_.push_back(Quoted(need.name) + " must run from the start of row " +
                              std::to_string(contract_.blockFirst) + " to the end of row " +
                              std::to_string(contract_.blockLast) + " of table 1" + what);
        return;
      }
      case BookmarkPlace::kAfterTable:
        // Together the bounds leave one position: with last_.end at 120, only a collapsed bookmark
        // at 121 passes.
        if (at.start != at.end || at.start <= last_.end || at.start > last_.end + kAfterTableSlack)
          problems_.push_back(
              Quoted(need.name) +
              " must stand, collapsed, in the paragraph directly after table 1, where the pasted "
              "rows join the table" +
              what);
        return;
    }
  }

  // A cell's range ends after its end-of-cell mark; a bookmark at the end of the cell's text
  // stands before it. The paragraph after the table starts after the last row's end mark.
  static constexpr int32_t kEndOfCell = 1;
  static constexpr int32_t kAfterTableSlack = 1;

  word::Document& document_;
  const TemplateContract& contract_;
  Ref<word::Table> table_;
  Extent first_, last_;
  std::vector<std::string> problems_;
};

}  // namespace

// The comparison is exact, letter case included. The pointer is into the contract table, so the
// caller does not own it.
const TemplateContract* ContractOf(std::string_view fileName) {
  for (const TemplateContract& contract : reports::kTemplateContracts)
    if (contract.file == fileName) return &contract;
  return nullptr;
}

std::string TemplateFileNames() {
  std::string names;
  for (const TemplateContract& contract : reports::kTemplateContracts)
    names += (names.empty() ? "" : ", ") + std::string(contract.file);
  return names;
}

std::vector<std::string> CheckTemplate(const std::filesystem::path& file, const TemplateContract& contract) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    return {std::filesystem::exists(file, error) ? "is not a file" : "does not exist"};
  }
  docx::InstallWord();
  Ref<word::Application> application = word::CreateApplication();
  Ref<word::Document> document;
  try {
    // Add bases a new document on the file, as Word does with a template, so the checks work on
    // that document and not on the file itself.
    document = application->Documents()->Add(file.string());
  } catch (const automation::AutomationError& e) {
    return {"cannot be opened as a Word document (" + e.Description() +
            "): " + std::string(contract.reports) + " could not use it"};
  }
  std::vector<std::string> problems = Checker(*document, contract).Run();
  try {
    // Closed without saving; a failure here is dropped because the findings are already collected.
    document->Close(false);
  } catch (const automation::AutomationError&) {
  }
  return problems;
}

std::vector<std::string> CheckTemplateFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    return {folder.string() + ": is not a folder (give the folder vexil templates export wrote)"};
  std::vector<std::string> problems;
  for (const TemplateContract& contract : reports::kTemplateContracts) {
    const std::filesystem::path file = folder / documents::Utf8Path(contract.file);
    // Tested ahead of CheckTemplate so that the message can name the reports that need the file.
    // The loop goes on, so one call lists every missing template.
    if (!std::filesystem::exists(file, error)) {
      problems.push_back(file.string() + ": missing: " + std::string(contract.reports) +
                         " opens it (vexil templates export writes every template to start from)");
      continue;
    }
    for (const std::string& problem : CheckTemplate(file, contract))
      problems.push_back(file.string() + ": " + problem);
  }
  return problems;
}

}  // namespace vexil::app
