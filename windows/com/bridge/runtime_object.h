// How a runtime object comes back across the boundary unchanged.
//
// Every COM object of this library that stands for a runtime object (the class instances, the
// IDispatch wrappers) answers this private interface; a VARIANT arriving with such an object
// converts to the runtime object itself, not to a wrapper around its wrapper.
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oleauto.h>
#include <unknwn.h>

#include "automation/object.h"

namespace vexil::com {

inline constexpr GUID kRuntimeObjectInterfaceId = {
    0x7f62b2d6, 0x4fdd, 0x456a, {0x94, 0x84, 0x33, 0x1a, 0x78, 0x49, 0xe1, 0x1d}};

class IRuntimeObject : public IUnknown {
 public:
  // The object, with no added reference: valid while the interface is held.
  virtual automation::Object* STDMETHODCALLTYPE RuntimeObject() = 0;
};

// How a runtime object shows itself to code of this very library that receives it through COM.
// kShared: as itself (the IRuntimeObject above). kOpaque: as any other party's object, through
// IDispatch alone, and so are the objects its members return; for a server reached as another
// program would be (the engine served as Word), whose client here must call it as it calls that
// program.
enum class ObjectIdentity { kShared, kOpaque };

// A runtime object standing for an object of another party; it crosses back as that party's own
// interface.
class ForeignObject {
 public:
  // No added reference: valid while the runtime object lives.
  virtual IUnknown* ForeignInterface() const = 0;

 protected:
  ~ForeignObject() = default;
};

}  // namespace vexil::com
