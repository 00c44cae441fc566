// How Init shows the report selection dialog: modally, returning when the dialog is unloaded.
// The built-in presenter is the Qt window; the headless program and tests install their own.
#pragma once

#include "component/run_state.h"

namespace vexil::component {

class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  // Loads the dialog (sets run.dialog while it is loaded), runs it until it is unloaded; the
  // unload releases run.mBillArr, then run.mcDoc.
  virtual void ShowModal(RunState& run) = 0;
};

// The presenter in use; nullptr restores the built-in one. Not owned.
void SetDialogPresenter(DialogPresenter* presenter);
DialogPresenter& CurrentDialogPresenter();

}  // namespace vexil::component
