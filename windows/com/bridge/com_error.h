// Errors across the boundary.
//
// Leaving: an AutomationError becomes DISP_E_EXCEPTION with EXCEPINFO (source "Vexil", its
// description, scode 0x800A0000 | number for the runtime's numbers 1..65535, the number itself
// when it is a negative HRESULT); a vtable caller gets the same scode and an IErrorInfo.
//
// Arriving: a failed IDispatch call becomes an AutomationError carrying the host's number and
// text: DISP_E_EXCEPTION with EXCEPINFO (deferred fill-in called) gives wCode, or the low word of
// an 0x800A scode, or the scode as a signed number; a bare 0x800Axxxx HRESULT (what Wine's script
// engines return for Err.Raise) gives xxxx with the text of the thread's IErrorInfo if any; the
// dispatch failures (unknown name, type mismatch, ...) give the runtime's own numbers; any other
// HRESULT gives itself as a signed number with the system's message text.
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oaidl.h>
#include <oleauto.h>

#include <cstdint>
#include <string>

#include "automation/error.h"

namespace vexil::com {

inline constexpr HRESULT kRuntimeErrorFacility = static_cast<HRESULT>(0x800A0000u);
// An HRESULT of the form 0x800Axxxx: run-time error number xxxx.
inline constexpr bool IsRuntimeErrorCode(HRESULT result) {
  return (static_cast<uint32_t>(result) & 0xFFFF0000u) == 0x800A0000u;
}

HRESULT HresultFromError(const automation::AutomationError& error);
// Fills excepInfo (which must be cleared or zeroed) from the error.
void FillExcepInfo(const automation::AutomationError& error, EXCEPINFO& excepInfo);
// Sets the thread's IErrorInfo from the error, for vtable callers.
void SetThreadErrorInfo(const automation::AutomationError& error, const IID& interfaceId);

// The AutomationError of a failed call; excepInfo is read (and its strings freed) only when
// result is DISP_E_EXCEPTION.
automation::AutomationError ErrorFromHresult(HRESULT result, EXCEPINFO* excepInfo = nullptr);
[[noreturn]] void RaiseHresult(HRESULT result, EXCEPINFO* excepInfo = nullptr);

}  // namespace vexil::com
