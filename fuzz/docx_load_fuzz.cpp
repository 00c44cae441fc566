// Any bytes given to the package loader either open as a document, which then serialises, or
// fail with PackageError; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "docx/document_model.h"
#include "docx/package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    vexil::docx::detail::DocumentModel model(
        vexil::docx::Package::FromZip(std::string_view(reinterpret_cast<const char*>(data), size)));
    model.Positions();
    model.Serialize().ToZip();
  } catch (const vexil::docx::PackageError&) {
  }
  return 0;
}
