/*
 * Wraps a new document engine application in a dispatch object, turning an exception on the way
 * into an HRESULT.
 */
#include "windows/com/word_application_class.h"

#include "docx/engine_server.h"
#include "windows/com/bridge/exception_barrier.h"
#include "windows/com/bridge/runtime_dispatch.h"

namespace vexil::com {

HRESULT CreateWordApplication(REFIID interfaceId, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IDispatch* application = nullptr;
  try {
    application = RuntimeDispatch::Create(docx::NewServerApplication(), ObjectIdentity::kOpaque);
  } catch (...) {
    return HresultOfCaughtException(nullptr, "ClassFactory.CreateInstance");
  }
  // QueryInterface adds the caller's reference and Release drops the creator's, so a refused
  // interface leaves no object behind.
  const HRESULT result = application->QueryInterface(interfaceId, object);
  application->Release();
  return result;
}

}  // namespace vexil::com
