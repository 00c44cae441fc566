#include "tests/word/dispatch/engine_server.h"

#include <memory>

#include "automation/class_registry.h"
#include "docx/engine.h"
#include "word/dispatch/application_object.h"
#include "word/word_choice.h"

namespace vexil::testing {

namespace {

class EngineWriter : public word::dispatch::DocumentWriter {
 public:
  void Write(const automation::Ref<word::Document>& document, const std::filesystem::path& path) override {
    docx::SaveDocument(document, path, docx::Overwrite::kReplace);
  }
};

}  // namespace

automation::Ref<automation::Dispatch> NewEngineServerApplication() {
  docx::InstallEngine();
  return word::dispatch::ApplicationObject(automation::CreateObjectAs<word::Application>(word::kEngineProgId),
                                           std::make_shared<EngineWriter>());
}

EngineServerAsWord::EngineServerAsWord() : applications_(new int(0)) {
  docx::UninstallWord();
  docx::InstallEngine();
  automation::RegisterClassObject(word::kWordProgId, [count = applications_] {
    ++*count;
    return automation::Ref<automation::Object>(NewEngineServerApplication().get());
  });
}

EngineServerAsWord::~EngineServerAsWord() {
  docx::UninstallWord();
  delete applications_;
}

}  // namespace vexil::testing
