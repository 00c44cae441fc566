/*
 * Starts an engine instance and wraps it as a dispatch object, handing it a writer that routes its
 * document saves back to SaveDocument.
 */
#include "docx/engine_server.h"

#include <memory>

#include "docx/engine.h"
#include "docx/word_objects.h"
#include "word/dispatch/application_object.h"

namespace vexil::docx {

namespace {

class EngineWriter final : public word::dispatch::DocumentWriter {
 public:
  // Replaces an existing file without asking; errors SaveDocument raises pass to the caller.
  void Write(const automation::Ref<word::Document>& document, const std::filesystem::path& path) override {
    SaveDocument(document, path, Overwrite::kReplace);
  }
};

}  // namespace

automation::Ref<automation::Dispatch> NewServerApplication() {
  automation::Ref<word::Application> application(detail::StartApplication().get());
  return word::dispatch::ApplicationObject(std::move(application), std::make_shared<EngineWriter>());
}

}  // namespace vexil::docx
