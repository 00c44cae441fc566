// The class Vexil.Word.Application (component::kWordApplicationIdentity): each instance a new
// document engine instance behind Word's object model (docx/engine_server.h), reached through
// IDispatch alone, so that a client in this library calls it as it calls an installed Word.
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oleauto.h>

namespace vexil::com {

// A new instance with one reference, as the interface asked for (IUnknown, IDispatch);
// E_NOINTERFACE for another.
HRESULT CreateWordApplication(REFIID interfaceId, void** object);

}  // namespace vexil::com
