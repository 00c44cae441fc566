// End-to-end runs of a report generator: a literal estimate read by the estimate reader, the
// real document engine as Word, the real templates, and the result saved as .docx and read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "automation/platform.h"
#include "component/run_state.h"
#include "docx/engine.h"
#include "docx/readback.h"
#include "reports/common/report_context.h"

namespace vexil::report_tests {

struct ShownMessage {
  std::string prompt;
  int32_t style;
  std::string title;
};

class RecordingMessageBox : public automation::MessageBoxService {
 public:
  void Show(std::string_view prompt, int32_t style, std::string_view title) override {
    shown.push_back({std::string(prompt), style, std::string(title)});
  }
  std::vector<ShownMessage> shown;
};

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
  using Generator = void (*)(reports::ReportContext&);

  void SetUp() override;
  void TearDown() override;

  // Parses the estimate into mcDoc; a bad literal fails the test.
  void LoadEstimate(std::string_view json);
  // mBillArr becomes the bill items with these keys, in this order.
  void SelectBills(std::initializer_list<std::string_view> keys);

  // Runs the generator as clsVexil would, with the templates' folder (or another) as appPath.
  void Run(Generator generator, const std::string& appPath = TemplateFolder());

  // The Word instances the runs of this test started, in order.
  std::vector<docx::LiveApplication> NewApplications() const;
  // The one document the test's single new Word instance holds, saved and read back.
  docx::DocumentView ResultDocument() const;
  docx::DocumentView SavedCopy(const automation::Ref<word::Document>& document) const;

  static std::string TemplateFolder();
  // Texts of the body paragraphs that begin with `label`, in document order.
  static std::vector<std::string> ParagraphsStartingWith(const docx::DocumentView& view, std::string_view label);
  // The cells' texts of one table row, cell by cell.
  static std::vector<std::string> RowTexts(const docx::DocumentView& view, int32_t table, int32_t row);

  component::RunState& run() const { return component::CurrentRunState(); }

  RecordingMessageBox messages_;
  automation::Ref<automation::Collection> mBills_;

 private:
  size_t applicationsBefore_ = 0;
  std::filesystem::path scratch_;
};

}  // namespace vexil::report_tests
