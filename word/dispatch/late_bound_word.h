// The word interfaces over any automation object with Word's object model (an installed Word
// through COM, or the engine's own automation server), called late-bound, member by member.
//
// Each wrapper asks GetIDsOfNames once per member it calls and keeps the id. Arguments go in
// Word's order; optional ones are omitted as the reports omit them (EndKey's Extend when it is
// wdMove, InsertFormula's NumberFormat when it is empty). A failing call raises the callee's
// AutomationError unchanged (its number and text), so skip-on-error behaves as with the engine.
#pragma once

#include "automation/dispatch.h"
#include "word/word.h"

namespace vexil::word::dispatch {

// The application behind an automation object; raises 91 for Nothing.
Ref<word::Application> LateBoundApplication(Ref<automation::Dispatch> application);

// True for an application made by LateBoundApplication.
bool IsLateBound(const word::Application& application);

}  // namespace vexil::word::dispatch
