/*
 * Creates a document engine application behind IDispatch and returns it as the requested
 * interface, translating automation errors and failed allocations into HRESULTs.
 */
#include "windows/com/word_application_class.h"

#include <new>

#include "automation/error.h"
#include "docx/engine_server.h"
#include "windows/com/bridge/com_error.h"
#include "windows/com/bridge/runtime_dispatch.h"

namespace vexil::com {

HRESULT CreateWordApplication(REFIID interfaceId, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IDispatch* application = nullptr;
  try {
    application = RuntimeDispatch::Create(docx::NewServerApplication(), ObjectIdentity::kOpaque);
  } catch (const automation::AutomationError& error) {
    return HresultFromError(error);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // The caller's reference comes from QueryInterface; the creation reference is dropped either
  // way, so a refused interface frees the instance.
  const HRESULT result = application->QueryInterface(interfaceId, object);
  application->Release();
  return result;
}

}  // namespace vexil::com
