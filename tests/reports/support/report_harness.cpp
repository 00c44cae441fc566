/*
 * Runs report generators against the docx engine and gives tests the resulting documents, call
 * logs and cell texts. A test loads an estimate into the shared run state, selects bills if the
 * report needs them, runs a generator and reads the result from a saved copy. Plain runs find
 * their document among the applications started since SetUp. Logged runs put a wrapped application
 * and a union document into the run state first, so that calls can be listed or one of them made
 * to fail.
 */
#include "tests/reports/support/report_harness.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "estimate/estimate.h"
#include "estimate/estimate_error.h"
#include "host/collect_bills.h"
#include "reports/common/report_failure.h"
#include "tests/reports/support/engine_word.h"
#include "tests/reports/support/run_generator.h"
#include "tests/support/failing_word.h"
#include "tests/support/find_bill.h"
#include "word_choice/create_application.h"

namespace vexil::report_tests {

using automation::Ref;

void ReportHarness::SetUp() {
  docx::InstallWord();
  automation::SetMessageBoxService(&messages_);
  // Failures left by an earlier test are discarded here, so a test that takes them sees only its
  // own.
  reports::TakeReportFailures();
  // NewApplications skips this many entries, which keeps applications that were already alive out
  // of the results.
  applicationsBefore_ = docx::LiveApplications().size();
}

void ReportHarness::TearDown() {
  // The fresh state replaces whatever the test put there, including its project, bills and Word
  // references.
  run() = component::RunState{};
  automation::SetMessageBoxService(nullptr);
  reports::TakeReportFailures();
}

void ReportHarness::LoadEstimate(std::string_view json) {
  try {
    run().mcDoc = estimate::ParseEstimate(json, "literal.json");
  } catch (const estimate::EstimateError& error) {
    // FAIL leaves only this function: the test goes on, with mcDoc as it was before the call.
    FAIL() << error.what();
  }
}

void ReportHarness::SelectBills(std::initializer_list<std::string_view> keys) {
  run().mBillArr = automation::MakeRef<automation::Collection>();
  for (std::string_view key : keys) {
    Ref<host::BillItem> bill = testing::FindBill(run().mcDoc->RootGroup(), key);
    // An unknown key ends the selection here, with the bills of the earlier keys already in the
    // collection.
    ASSERT_TRUE(bill) << key;
    run().mBillArr->Add(bill);
  }
}

void ReportHarness::Run(Generator generator, const std::string& appPath) {
  testing::RunGenerator(generator, run(), mBills_, appPath, [](const automation::AutomationError& e) {
    ADD_FAILURE() << "CollectBills: " << e.Description();
  });
}

std::vector<std::string> ReportHarness::DocumentStepCalls(Generator generator) {
  FixedDialog merge(1);
  run().dialog = &merge;
  auto log = std::make_shared<testing::WordCallLog>();
  run().mWordApp = testing::WrapFailing(word::CreateApplication(), log);
  run().mUnionDoc = run().mWordApp->Documents()->Add();
  // Adding the union document went through the wrapper and was logged; clearing leaves just the
  // generator's own calls.
  log->calls.clear();
  Run(generator);
  // The dialog is a local object, so the run state must not keep its address after the return.
  run().dialog = nullptr;

  // Calls with these prefixes are left out of the steps. Three names are kept although a prefix
  // matches: "Selection.Rows" is dropped, but "Selection.Rows.Add" stays.
  const std::string_view traffic[] = {"Table.Cell",
                                      "Table.Rows",
                                      "Cell.",
                                      "Range.",
                                      "Bookmark.Range",
                                      "Application.Selection",
                                      "Application.Documents",
                                      "Document.Bookmarks",
                                      "Document.Tables",
                                      "Selection.Rows",
                                      "Selection.Cells"};
  std::vector<std::string> steps;
  for (const std::string& call : log->calls) {
    const bool isTraffic = std::any_of(std::begin(traffic), std::end(traffic), [&](std::string_view prefix) {
      return call.starts_with(prefix) && call != "Selection.Rows.Add" && call != "Selection.Rows.Delete" &&
             call != "Selection.Cells.Merge";
    });
    if (!isTraffic) steps.push_back(call);
  }
  return steps;
}

docx::DocumentView ReportHarness::RunWithFailingCall(Generator generator, int32_t failAt,
                                                     std::vector<std::string>* calls) {
  FixedDialog merge(1);
  run().dialog = &merge;
  Ref<word::Application> engine = word::CreateApplication();
  // The union document comes from the unwrapped engine, so creating it and reading it back neither
  // enter the log nor shift the number that failAt refers to.
  run().mUnionDoc = engine->Documents()->Add();
  auto log = std::make_shared<testing::WordCallLog>();
  log->failAt = failAt;
  run().mWordApp = testing::WrapFailing(engine, log);
  Run(generator);
  run().dialog = nullptr;
  if (calls) *calls = log->calls;
  return SavedCopy(run().mUnionDoc);
}

std::vector<std::vector<std::string>> ReportHarness::AllRows(const docx::DocumentView& view) {
  std::vector<std::vector<std::string>> rows;
  for (int32_t table = 1; table <= view.TableCount(); ++table)
    for (int32_t row = 1; row <= view.RowCount(table); ++row) rows.push_back(RowTexts(view, table, row));
  return rows;
}

std::vector<std::vector<std::string>> ReportHarness::FilledRows(const docx::DocumentView& view) {
  std::vector<std::vector<std::string>> rows = AllRows(view);
  // A row without cells counts as empty too, since all_of is true for an empty range.
  std::erase_if(rows, [](const std::vector<std::string>& row) {
    return std::all_of(row.begin(), row.end(), [](const std::string& text) { return text.empty(); });
  });
  return rows;
}

std::vector<int32_t> ReportHarness::FailingCallsOf(const std::vector<std::string>& calls,
                                                   std::string_view operation) {
  std::vector<int32_t> numbers;
  for (size_t k = 0; k < calls.size(); ++k) {
    if (calls[k] != operation) continue;
    // Each match yields two 1-based call numbers: the nearest "Cell.Select" before it, then the
    // match. For "Cell.Select", "Selection.Rows", "Selection.Rows.Add" and the operation
    // "Selection.Rows.Add" that gives 1 and 3. Without an earlier select the walk stops at index 0
    // and gives 1.
    size_t select = k;
    while (select > 0 && calls[select] != "Cell.Select") --select;
    numbers.push_back(static_cast<int32_t>(select) + 1);
    numbers.push_back(static_cast<int32_t>(k) + 1);
  }
  return numbers;
}

std::vector<docx::LiveApplication> ReportHarness::NewApplications() const {
  std::vector<docx::LiveApplication> all = docx::LiveApplications();
  // Needs the list to be no shorter than at SetUp, with newer applications at its end.
  return {all.begin() + static_cast<std::ptrdiff_t>(applicationsBefore_), all.end()};
}

docx::DocumentView ReportHarness::ResultDocument() const {
  std::vector<docx::LiveApplication> started = NewApplications();
  if (started.size() != 1 || started[0].documents.size() != 1) {
    ADD_FAILURE() << "expected one new Word instance holding one document, got " << started.size()
                  << " instances";
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // and a document with one empty paragraph lets the caller continue.
    return docx::DocumentView::FromBytes(docx::PackageWithBody("<w:p/>"));
  }
  EXPECT_TRUE(started[0].visible);
  return SavedCopy(started[0].documents[0]);
}

docx::DocumentView ReportHarness::SavedCopy(const Ref<word::Document>& document) {
  return testing::ReadBack(document);
}

std::string ReportHarness::TemplateFolder() { return VEXIL_TEMPLATE_DIR; }

std::vector<std::string> ReportHarness::ParagraphsStartingWith(const docx::DocumentView& view,
                                                               std::string_view label) {
  std::vector<std::string> found;
  for (const std::string& text : view.ParagraphTexts())
    if (text.starts_with(label)) found.push_back(text);
  return found;
}

std::vector<std::string> ReportHarness::RowTexts(const docx::DocumentView& view, int32_t table, int32_t row) {
  std::vector<std::string> texts;
  // Cells are counted per row, so a row with a cell spanning two of seven columns gives six texts.
  for (int32_t c = 1; c <= view.CellCount(table, row); ++c) texts.push_back(view.CellText(table, row, c));
  return texts;
}

}  // namespace vexil::report_tests
