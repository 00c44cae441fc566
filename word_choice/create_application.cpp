/*
 * Turns the user's Word choice into an application object: the choice picks a class name, and the
 * object created is used directly or wrapped for late binding. A forced choice gets one attempt,
 * its failure going to the caller; the automatic one can fall back.
 */
#include "word_choice/create_application.h"

#include "automation/class_registry.h"
#include "automation/dispatch.h"
#include "word/dispatch/late_bound_word.h"
#include "word/word.h"
#include "word_choice/word_choice.h"

namespace vexil::word {

namespace {

// The engine's own application is used as it is; any other automation object is called late-bound.
Ref<Application> ApplicationOf(const Ref<automation::Object>& object) {
  if (auto* application = dynamic_cast<Application*>(object.get())) return Ref<Application>(application);
  return dispatch::LateBoundApplication(automation::As<automation::Dispatch>(object));
}

}  // namespace

Ref<Application> CreateApplication() {
  switch (CurrentWordChoice()) {
    case WordChoice::kEngine: return ApplicationOf(automation::CreateObject(kEngineProgId));
    case WordChoice::kWord: return ApplicationOf(automation::CreateObject(kWordProgId));
    case WordChoice::kAutomatic: break;
  }
  try {
    return ApplicationOf(automation::CreateObject(kWordProgId));
  } catch (const automation::AutomationError& error) {
    // Falls through to the engine on this one number; another automation error is rethrown, so a
    // different failure isn't masked by a switch.
    if (error.Number() != automation::errors::kCannotCreateObject) throw;
  }
  return ApplicationOf(automation::CreateObject(kEngineProgId));
}

}  // namespace vexil::word
