// "create Word.Application": a new Word instance, of whichever Word the user chose
// (word_choice/word_choice.h). Made here, above both Words: an installed Word reached through
// automation is called late-bound (word/dispatch/), the engine is reached by its class name
// (word::kEngineProgId), registered by docx::InstallWord; neither Word knows of the choice.
#pragma once

#include "word/word.h"

namespace vexil::word {

// A "Word.Application" the runtime can create (called late-bound unless it is the engine
// itself), else the engine's own class "Vexil.Word.Application", unless the user forces one.
// Raises 429 when neither can be created, 5 when the user's choice is not one of its values.
Ref<Application> CreateApplication();

}  // namespace vexil::word
