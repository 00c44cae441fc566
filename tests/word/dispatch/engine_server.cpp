/*
 * Registers a factory under Word's ProgID that builds one engine server per creation and counts it
 * in an int shared with the fixture.
 */
#include "tests/word/dispatch/engine_server.h"

#include "automation/class_registry.h"
#include "docx/engine.h"
#include "docx/engine_server.h"
#include "word/word.h"

namespace vexil::testing {

automation::Ref<automation::Dispatch> NewEngineServerApplication() { return docx::NewServerApplication(); }

EngineServerAsWord::EngineServerAsWord() : applications_(new int(0)) {
  docx::UninstallWord();
  docx::InstallEngine();
  automation::RegisterClassObject(word::kWordProgId, [count = applications_] {
    ++*count;
    return automation::Ref<automation::Object>(NewEngineServerApplication().get());
  });
}

EngineServerAsWord::~EngineServerAsWord() {
  // The factory's lambda copied the counter's pointer, so it must not run after the delete.
  docx::UninstallWord();
  delete applications_;
}

}  // namespace vexil::testing
