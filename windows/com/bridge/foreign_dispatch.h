// ForeignDispatch: a COM object of another party (a host's project, a script's class instance,
// Word) as a runtime automation::Dispatch, called late-bound by member name.
//
// Names: GetIDsOfNames with LOCALE_USER_DEFAULT; an object that answers E_NOTIMPL (Wine's
// VBScript class instances) is asked through IDispatchEx::GetDispID, case-insensitively. Each
// name's id is cached in the wrapper, so one object is asked each name once.
//
// Calls: arguments are passed by value (first parameter first, reversed in DISPPARAMS as COM
// wants); assignments a member makes to its parameters are not seen. Method and PropertyGet are
// both made as DISPATCH_METHOD | DISPATCH_PROPERTYGET, as Visual Basic reads a member; a call
// the object refuses so (Wine's JScript answers E_FAIL for a plain value, its VBScript 5002 for
// an object-valued property) is made again as DISPATCH_PROPERTYGET alone, then as
// DISPATCH_METHOD alone, before the read fails; an error the member itself raised is not tried
// again. PropertyPut of an object tries DISPATCH_PROPERTYPUTREF first. Every failure raises the
// AutomationError of com_error.h: the host's own number and text where it gave them.
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oaidl.h>
#include <oleauto.h>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "automation/dispatch.h"
#include "windows/com/bridge/runtime_object.h"

namespace vexil::com {

// An IEnumVARIANT walk, one element per Next().
class ForeignEnumerator : public automation::Object {
 public:
  explicit ForeignEnumerator(IEnumVARIANT* enumerator);  // takes a reference of its own
  ~ForeignEnumerator() override;
  std::string ClassName() const override { return "IEnumVARIANT"; }
  // The next element; nullopt after the last. Raises the enumerator's failure.
  std::optional<automation::Variant> Next();

 private:
  IEnumVARIANT* enumerator_;
};

class ForeignDispatch : public automation::Dispatch, public ForeignObject {
 public:
  explicit ForeignDispatch(IDispatch* object);  // takes a reference of its own
  ~ForeignDispatch() override;

  // The name the object's type information gives its class; "Object" when it gives none.
  std::string ClassName() const override;
  automation::DispId GetIDsOfNames(std::string_view name) override;
  automation::Variant Invoke(automation::DispId id, automation::InvokeKind kind,
                             std::span<automation::Variant> arguments) override;

  IUnknown* ForeignInterface() const override { return object_; }
  IDispatch* Interface() const { return object_; }

  // Reads a property (or calls a method) by name.
  automation::Variant Get(std::string_view name, std::span<automation::Variant> arguments = {});
  // The object's own enumerator (its _NewEnum member, DISPID_NEWENUM); Nothing when it has none.
  automation::Ref<ForeignEnumerator> NewEnum();

 private:
  HRESULT RawInvoke(DISPID id, WORD flags, std::span<automation::Variant> arguments, VARIANT* result,
                    EXCEPINFO& excepInfo);

  IDispatch* object_;
  std::map<std::string, automation::DispId, std::less<>> ids_;  // by folded name
  mutable std::optional<std::string> className_;
};

// A foreign object without IDispatch (an enumerator handed over as IUnknown, say).
class ForeignUnknown : public automation::Object, public ForeignObject {
 public:
  explicit ForeignUnknown(IUnknown* object);  // takes a reference of its own
  ~ForeignUnknown() override;
  std::string ClassName() const override { return "Unknown"; }
  IUnknown* ForeignInterface() const override { return object_; }

 private:
  IUnknown* object_;
};

}  // namespace vexil::com
