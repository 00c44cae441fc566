// One report run end to end, as the host drives it: a literal estimate read by the estimate
// reader, the bills the user chose, clsVexil's entry points, the real document engine as Word
// and the real templates beside the component. Results are read back from saved .docx files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/object.h"
#include "docx/readback.h"
#include "host/project_model.h"
#include "tests/reports/support/table_view.h"
#include "tests/support/failing_word.h"
#include "word/word.h"

namespace vexil::testing {

class ReportRun {
 public:
  explicit ReportRun(const std::string& estimateJson);
  ~ReportRun();
  ReportRun(const ReportRun&) = delete;
  ReportRun& operator=(const ReportRun&) = delete;

  // mBillArr: the bill items with these keys, in the order given.
  void Select(const std::vector<std::string>& keys);
  // mBillArr: every bill item of the project, in tree order (each key once).
  void SelectAll();
  // A merge run: the dialog reads chk_Union as 1 and mWordApp / mUnionDoc exist; the merge
  // document already holds one paragraph with this text.
  void StartMergeRun(const std::string& earlierContent);
  // Makes the n-th Word call of the report fail (1-based); the calls are logged in callLog().
  void FailWordCall(int32_t n);
  // No Word is installed: creating "Word.Application" fails.
  void WithoutWord();
  // Templates are looked for in this folder instead of the component's.
  void UseTemplateFolder(const std::string& folder);

  // clsVexil.Export(key), with Init's run state in place and the dialog loaded.
  void Export(const std::string& key);
  // clsVexil.ExportQDFX(), called directly by the host.
  void ExportWholeProject();

  // Word instances the report created (a merge run's own instance not counted).
  int32_t WordInstances() const;
  // Open documents of the i-th Word instance created (1-based; 0 is a merge run's instance),
  // and document d of it, saved and read back. MergeDocument() reads back mUnionDoc.
  int32_t DocumentCount(int32_t instance = 1) const;
  docx::DocumentView Document(int32_t instance = 1, int32_t index = 1) const;
  docx::DocumentView MergeDocument() const;
  // Saves document `index` of instance `instance` as a .docx at path.
  void Save(int32_t instance, int32_t index, const std::string& path) const;
  const WordCallLog& CallLog() const;

  // The estimate as the reports read it.
  automation::Ref<host::ProjectDoc> Doc() const;

  // The messages shown (prompt texts) in order.
  std::vector<std::string> Messages() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vexil::testing
