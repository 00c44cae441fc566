#include "automation/class_registry.h"
#include "word/word.h"

namespace vexil::word {

Ref<Application> CreateApplication() {
  return automation::CreateObjectAs<Application>("Word.Application");
}

}  // namespace vexil::word
