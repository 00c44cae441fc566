// The class object of a creatable class, as a server's DllGetClassObject hands it out, and
// the result codes of the server entry points.
#pragma once

#include <cstdint>

#include "automation/guid.h"
#include "automation/object.h"

namespace vexil::automation {

class ClassFactory : public Object {
 public:
  // A new instance, referenced by the Ref returned.
  virtual Ref<Object> CreateInstance() = 0;
  // LockServer(true) keeps the server loaded until a matching LockServer(false).
  virtual void LockServer(bool lock) = 0;
};

// Interface identifiers a caller of DllGetClassObject may ask for; both give the ClassFactory.
inline constexpr Guid kUnknownInterfaceId = Guid::Literal("{00000000-0000-0000-C000-000000000046}");
inline constexpr Guid kClassFactoryInterfaceId = Guid::Literal("{00000001-0000-0000-C000-000000000046}");

// Result codes of the entry points, with the values the platform gives them.
using HRESULT = int32_t;
namespace hresult {
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT SELFREG_E_TYPELIB = static_cast<HRESULT>(0x80040200u);
inline constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201u);
}  // namespace hresult

// The signature of a server's exported DllGetClassObject. On success *object holds a
// ClassFactory* carrying one reference for the caller.
using DllGetClassObjectFunction = HRESULT (*)(const Guid* classId, const Guid* interfaceId, void** object);

}  // namespace vexil::automation
