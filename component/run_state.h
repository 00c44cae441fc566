// The state one Init call shares between the entry methods, the report selection dialog and
// the report generators. One copy per thread (the host's user-interface thread in practice).
#pragma once

#include <cstdint>

#include "automation/collection.h"
#include "automation/object.h"
#include "host/project_model.h"
#include "reports/common/report_context.h"
#include "word/merge_run.h"
#include "word/word.h"

namespace vexil::component {

// What the report generators read of the loaded report selection dialog. frmRptSel implements
// it; tests install their own.
class ReportDialog {
 public:
  virtual ~ReportDialog() = default;
  virtual int32_t UnionCheckValue() const = 0;  // chk_Union: 0 clear, 1 ticked
};

struct RunState {
  automation::Ref<host::ProjectDoc> mcDoc;           // Init; released by the dialog's unload
  automation::Ref<automation::Collection> mBillArr;  // Init; released by the dialog's unload
  automation::Ref<word::Application> mWordApp;       // merge-mode OK only
  automation::Ref<word::Document> mUnionDoc;         // merge-mode OK only
  ReportDialog* dialog = nullptr;                    // the loaded dialog, if any; not owned
};

RunState& CurrentRunState();

// The value of the dialog's merge check box chk_Union: 0 clear, 1 ticked; 0 when no dialog is
// loaded. Generators read it at the moment of each test.
int32_t UnionCheckValue();

// The run state as the document steps and the generators read it: its pieces by reference, and
// chk_Union as UnionCheckValue, asked each time a step tests it.
word::MergeRun MergeRunOf(const RunState& run);
reports::ReportRun ReportRunOf(const RunState& run);

}  // namespace vexil::component
