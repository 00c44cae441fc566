// End-to-end runs of a report generator: a literal estimate read by the estimate reader, the
// real document engine as Word, the real templates, and the result saved as .docx and read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "automation/platform.h"
#include "component/run_state.h"
#include "docx/engine.h"
#include "docx/readback.h"
#include "reports/common/report_context.h"
#include "tests/reports/support/run_generator.h"
#include "tests/support/recording_message_box.h"

namespace vexil::report_tests {

using testing::RecordingMessageBox;
using testing::ShownMessage;

// The dialog as the generators see it: only its merge check box.
class FixedDialog : public component::ReportDialog {
 public:
  explicit FixedDialog(int32_t unionValue) : unionValue_(unionValue) {}
  int32_t UnionCheckValue() const override { return unionValue_; }

 private:
  int32_t unionValue_;
};

class ReportHarness : public ::testing::Test {
 protected:
  using Generator = testing::Generator;

  void SetUp() override;
  void TearDown() override;

  // Parses the estimate into mcDoc; a bad literal fails the test.
  void LoadEstimate(std::string_view json);
  // mBillArr becomes the bill items with these keys, in this order.
  void SelectBills(std::initializer_list<std::string_view> keys);

  // Runs the generator as clsVexil would, with the templates' folder (or another) as appPath.
  void Run(Generator generator, const std::string& appPath = TemplateFolder());

  // Runs the generator in a merge run on a Word that logs its calls, and returns the calls that
  // make up the document steps, in order: documents, bookmarks, tables, the selection's copies,
  // pastes, row and merge operations, Visible. Cell and range traffic is left out.
  std::vector<std::string> DocumentStepCalls(Generator generator);

  // Runs the generator in a merge run on a fresh Word whose call number failAt fails (0: none),
  // and returns the merge document saved and read back; `calls` receives the calls made.
  docx::DocumentView RunWithFailingCall(Generator generator, int32_t failAt,
                                        std::vector<std::string>* calls = nullptr);
  // Every table's cell texts, row by row; FilledRows leaves out rows whose cells are all empty.
  static std::vector<std::vector<std::string>> AllRows(const docx::DocumentView& view);
  static std::vector<std::vector<std::string>> FilledRows(const docx::DocumentView& view);
  // The numbers (1-based) of each `operation` in `calls` and of the cell selection before it.
  static std::vector<int32_t> FailingCallsOf(const std::vector<std::string>& calls,
                                             std::string_view operation);

  // The Word instances the runs of this test started, in order.
  std::vector<docx::LiveApplication> NewApplications() const;
  // The one document the test's single new Word instance holds, saved and read back.
  docx::DocumentView ResultDocument() const;
  static docx::DocumentView SavedCopy(const automation::Ref<word::Document>& document);

  static std::string TemplateFolder();
  // Texts of the body paragraphs that begin with `label`, in document order.
  static std::vector<std::string> ParagraphsStartingWith(const docx::DocumentView& view,
                                                         std::string_view label);
  // The cells' texts of one table row, cell by cell.
  static std::vector<std::string> RowTexts(const docx::DocumentView& view, int32_t table, int32_t row);

  component::RunState& run() const { return component::CurrentRunState(); }

  RecordingMessageBox messages_;
  automation::Ref<automation::Collection> mBills_;

 private:
  size_t applicationsBefore_ = 0;
};

}  // namespace vexil::report_tests
