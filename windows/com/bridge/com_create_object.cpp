/*
 * Turns a ProgID into a runtime object in two steps, a class id lookup and a COM activation, and
 * wraps the resulting IDispatch. Both failures raise kCannotCreateObject. A static initializer
 * registers the function as the system class creator.
 */
#include "windows/com/bridge/com_create_object.h"

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <objbase.h>
#include <oleauto.h>

#include "automation/class_registry.h"
#include "automation/error.h"
#include "platform/windows/text_encoding.h"
#include "windows/com/bridge/com_error.h"
#include "windows/com/bridge/variant_bridge.h"

namespace vexil::com {

namespace errors = automation::errors;

automation::Ref<automation::Object> CreateSystemObject(std::string_view progid) {
  const std::wstring name = platform::WideFromUtf8(progid);
  CLSID classId{};
  // An unknown ProgID gets the plain error; a system reason is added only once a class was found.
  if (FAILED(CLSIDFromProgID(name.c_str(), &classId))) errors::Raise(errors::kCannotCreateObject);
  IDispatch* object = nullptr;
  const HRESULT result = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                          IID_IDispatch, reinterpret_cast<void**>(&object));
  if (FAILED(result) || !object) {
    errors::Raise(errors::kCannotCreateObject, errors::StandardDescription(errors::kCannotCreateObject) +
                                                   ": " + ErrorFromHresult(result).Description());
  }
  automation::Ref<automation::Object> created = ObjectFromCom(object);
  // Gives up the reference CoCreateInstance handed over, which this function owns.
  object->Release();
  return created;
}

namespace {
// Installed while the library is loaded; nothing references it by name.
const bool g_installed = (automation::SetSystemClassCreator(&CreateSystemObject), true);
}  // namespace

}  // namespace vexil::com
