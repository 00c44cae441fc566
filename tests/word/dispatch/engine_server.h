// The engine's automation server for tests: Word's object model over a new engine instance,
// saving through the engine's own SaveDocument, and that server registered in this process as
// "Word.Application", as a COM client would find an installed Word.
#pragma once

#include "automation/dispatch.h"

namespace vexil::testing {

// A new engine instance as Word's Application object.
automation::Ref<automation::Dispatch> NewEngineServerApplication();

// While alive: "Word.Application" creates NewEngineServerApplication() and the engine's own class
// is installed; Applications() counts the instances made.
class EngineServerAsWord {
 public:
  EngineServerAsWord();
  ~EngineServerAsWord();
  EngineServerAsWord(const EngineServerAsWord&) = delete;
  EngineServerAsWord& operator=(const EngineServerAsWord&) = delete;
  int Applications() const { return *applications_; }

 private:
  int* applications_;
};

}  // namespace vexil::testing
