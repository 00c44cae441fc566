// How Init shows the report selection dialog: modally, returning when the dialog is unloaded.
// On Linux the built-in presenter is the Qt window (dialog/ installs it with
// SetBuiltInDialogPresenter); `vexil export`, tests and headless runs set their own. On Windows
// there is no built-in one: vexil.dll's documents layer sets the Win32 dialog with
// SetDialogPresenter when the DLL loads (windows/documents/built_in_presenter.cpp).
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

// The presenter in use. nullptr goes back to the built-in one: the Qt window on Linux; on
// Windows there is none, so that Init then raises 429. Not owned.
void SetDialogPresenter(DialogPresenter* presenter);
// The presenter set, else the built-in one, else one whose ShowModal raises 429.
DialogPresenter& CurrentDialogPresenter();

// The built-in presenter: the dialog layer, which sits above the component, installs its Qt
// window here when libvexil.so loads; vexil.dll has none. Not owned.
void SetBuiltInDialogPresenter(DialogPresenter* presenter);

}  // namespace vexil::component
