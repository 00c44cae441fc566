// How Init shows the report selection dialog: modally, returning when the dialog is unloaded.
// The built-in presenter is the Qt window (installed by dialog/); tests and headless runs install
// their own.
#pragma once

#include "component/run_state.h"

namespace vexil::component {

class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  // Creates the dialog on first use, loads it (sets run.dialog while it is loaded) and runs it
  // until it is unloaded; the unload releases run.mBillArr, then run.mcDoc, and clears
  // run.dialog. Errors propagate to Init's caller.
  virtual void ShowModal(RunState& run) = 0;
};

// The presenter in use; nullptr restores the built-in one (the Qt window). Not owned.
void SetDialogPresenter(DialogPresenter* presenter);
DialogPresenter& CurrentDialogPresenter();

// The built-in presenter. The dialog layer, which sits above the component, installs its window
// here when the library loads. Without one, ShowModal raises 429. Not owned.
void SetBuiltInDialogPresenter(DialogPresenter* presenter);

}  // namespace vexil::component
