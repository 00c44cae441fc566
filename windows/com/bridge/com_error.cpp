/*
 * Translates failures in both directions between the runtime's AutomationError and COM's HRESULT,
 * EXCEPINFO and per-thread error info. Going out, HresultFromError picks the code, while
 * FillExcepInfo or SetThreadErrorInfo carries the description. Coming in, ErrorFromHresult tries
 * the more specific sources first, and RaiseHresult throws what it builds. Run-time error numbers
 * travel in the low 16 bits of the HRESULT.
 */
#include "windows/com/bridge/com_error.h"

#include <array>

#include "platform/windows/text_encoding.h"
#include "windows/com/bridge/text_conversion.h"

namespace vexil::com {

namespace {

using automation::AutomationError;
namespace errors = automation::errors;

struct DispatchFailure {
  HRESULT result;
  int32_t number;
};

// How a late-bound caller sees the dispatch failures: as the run-time errors of the same meaning.
constexpr std::array<DispatchFailure, 14> kDispatchFailures{{
    {DISP_E_UNKNOWNNAME, errors::kObjectDoesNotSupport},
    {DISP_E_MEMBERNOTFOUND, errors::kObjectDoesNotSupport},
    {DISP_E_TYPEMISMATCH, errors::kTypeMismatch},
    {DISP_E_BADVARTYPE, errors::kTypeMismatch},
    {DISP_E_BADPARAMCOUNT, errors::kWrongArgumentCount},
    {DISP_E_PARAMNOTOPTIONAL, 449},
    {DISP_E_NONAMEDARGS, 446},
    {DISP_E_PARAMNOTFOUND, 448},
    {DISP_E_BADINDEX, errors::kSubscriptOutOfRange},
    {DISP_E_OVERFLOW, 6},
    {DISP_E_DIVBYZERO, 11},
    {E_OUTOFMEMORY, 7},
    {E_NOINTERFACE, 430},
    {REGDB_E_CLASSNOTREG, errors::kCannotCreateObject},
}};

// Covers the numbers that the table above writes as literals; the named ones get their text from
// StandardDescription.
std::string DispatchFailureText(int32_t number) {
  switch (number) {
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 11: return "Division by zero";
    case 430: return "Class doesn't support Automation";
    case 446: return "Object doesn't support named arguments";
    case 448: return "Named argument not found";
    case 449: return "Argument not optional";
    default: return errors::StandardDescription(number);
  }
}

std::string SystemMessage(HRESULT result) {
  wchar_t* text = nullptr;
  // The system allocates the buffer, hence the LocalFree below. Inserts are ignored because there
  // are no arguments to fill placeholders such as %1.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || !text) return "Automation error";
  std::wstring message(text, length);
  LocalFree(text);
  // System messages end in a line break, which would spoil a description that is joined into a
  // longer text.
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
    message.pop_back();
  return platform::Utf8FromWide(message);
}

// The description the thread's IErrorInfo carries, if the failing object left one.
std::string ThreadErrorDescription() {
  IErrorInfo* info = nullptr;
  // Fetching the error info also clears it from the thread, so a second call wouldn't find the
  // same description.
  if (GetErrorInfo(0, &info) != S_OK || !info) return {};
  BSTR description = nullptr;
  info->GetDescription(&description);
  info->Release();
  std::string text = Utf8FromBstr(description);
  SysFreeString(description);
  return text;
}

int32_t NumberOfScode(HRESULT scode) {
  if (IsRuntimeErrorCode(scode)) return scode & 0xFFFF;
  return static_cast<int32_t>(scode);
}

AutomationError ErrorFromExcepInfo(EXCEPINFO& info) {
  // A server may postpone filling the structure, so this has to run before any field is read.
  if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
  // wCode and scode are alternatives: a nonzero wCode is the number itself, otherwise it is
  // derived from scode.
  int32_t number = info.wCode != 0 ? static_cast<int32_t>(info.wCode) : NumberOfScode(info.scode);
  std::string description = Utf8FromBstr(info.bstrDescription);
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  // The strings were the receiver's to free; nulling them keeps a later cleanup of the same
  // structure from freeing them twice.
  info.bstrSource = info.bstrDescription = info.bstrHelpFile = nullptr;
  if (number == 0) number = errors::kInvalidProcedureCall;  // an exception must carry a number
  return AutomationError(number, std::move(description));
}

}  // namespace

// Numbers 1 to 0xFFFF go into the low word, so 5941 becomes 0x1735 there. Negative numbers already
// are HRESULTs and pass unchanged; 0 and anything above 0xFFFF become E_FAIL.
HRESULT HresultFromError(const AutomationError& error) {
  const int32_t number = error.Number();
  if (number > 0 && number <= 0xFFFF) return kRuntimeErrorFacility | number;
  if (number < 0) return static_cast<HRESULT>(number);
  return E_FAIL;
}

void FillExcepInfo(const AutomationError& error, EXCEPINFO& excepInfo) {
  // Only one of wCode and scode may be set, and the number goes into scode. Fields not assigned
  // here keep what the caller put in them.
  excepInfo.wCode = 0;
  excepInfo.scode = HresultFromError(error);
  excepInfo.bstrSource = SysAllocString(L"Vexil");
  const std::wstring description = platform::WideFromUtf8(error.Description());
  excepInfo.bstrDescription = SysAllocStringLen(description.data(), static_cast<UINT>(description.size()));
}

void SetThreadErrorInfo(const AutomationError& error, const IID& interfaceId) {
  ICreateErrorInfo* create = nullptr;
  // Without an error object the caller's HRESULT still reports the failure, only without the
  // description.
  if (FAILED(CreateErrorInfo(&create))) return;
  const std::wstring description = platform::WideFromUtf8(error.Description());
  create->SetGUID(interfaceId);
  create->SetSource(const_cast<wchar_t*>(L"Vexil"));
  create->SetDescription(const_cast<wchar_t*>(description.c_str()));
  IErrorInfo* info = nullptr;
  if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
    SetErrorInfo(0, info);
    // SetErrorInfo holds a reference of its own, so both local ones are released.
    info->Release();
  }
  create->Release();
}

AutomationError ErrorFromHresult(HRESULT result, EXCEPINFO* excepInfo) {
  // Without an EXCEPINFO, DISP_E_EXCEPTION carries on to the general path at the end.
  if (result == DISP_E_EXCEPTION && excepInfo) return ErrorFromExcepInfo(*excepInfo);
  if (IsRuntimeErrorCode(result)) {
    const int32_t number = result & 0xFFFF;
    std::string description = ThreadErrorDescription();
    if (description.empty()) description = errors::StandardDescription(number);
    return AutomationError(number, std::move(description));
  }
  for (const DispatchFailure& failure : kDispatchFailures)
    if (failure.result == result) return AutomationError(failure.number, DispatchFailureText(failure.number));
  // What remains keeps the HRESULT as its number, usually negative, which HresultFromError can
  // hand back unchanged.
  std::string description = ThreadErrorDescription();
  if (description.empty()) description = SystemMessage(result);
  return AutomationError(static_cast<int32_t>(result), std::move(description));
}

void RaiseHresult(HRESULT result, EXCEPINFO* excepInfo) { throw ErrorFromHresult(result, excepInfo); }

}  // namespace vexil::com
