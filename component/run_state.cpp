#include "component/run_state.h"

namespace vexil::component {

RunState& CurrentRunState() {
  thread_local RunState state;
  return state;
}

int32_t UnionCheckValue() {
  const ReportDialog* dialog = CurrentRunState().dialog;
  return dialog ? dialog->UnionCheckValue() : 0;
}

}  // namespace vexil::component
