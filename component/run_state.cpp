/*
 * Holds each thread's run state and passes its pieces on to generators.
 */
#include "component/run_state.h"

namespace vexil::component {

// Created empty on a thread's first call, destroyed when that thread ends.
RunState& CurrentRunState() {
  thread_local RunState state;
  return state;
}

int32_t UnionCheckValue() {
  const ReportDialog* dialog = CurrentRunState().dialog;
  return dialog ? dialog->UnionCheckValue() : 0;
}

word::MergeRun MergeRunOf(const RunState& run) { return {&UnionCheckValue, run.mWordApp, run.mUnionDoc}; }

reports::ReportRun ReportRunOf(const RunState& run) { return {run.mcDoc, run.mBillArr, MergeRunOf(run)}; }

}  // namespace vexil::component
