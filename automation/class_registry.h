// Creating objects by programmatic identifier ("Vexil.clsVexil", "Word.Application").
//
// Two sources, searched in this order: classes registered in this process by a running server
// (as Word registers its class object when it starts), then the classes the system knows,
// through the system class creator: on Linux the per-user registry file written by
// DllRegisterServer, whose library is loaded and asked through its class factory
// (automation/registry_file.h); in vexil.dll the system's class registry through COM.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "automation/object.h"

namespace vexil::automation {

using ObjectFactory = std::function<Ref<Object>()>;

// Makes progid creatable in this process until revoked. Identifiers compare without case.
void RegisterClassObject(std::string_view progid, ObjectFactory factory);
void RevokeClassObject(std::string_view progid);

// Creates an instance of progid from the system's classes, or raises AutomationError (429 "ActiveX
// component can't create object", with the reason when the system knows the class but cannot
// create it).
using SystemClassCreator = std::function<Ref<Object>(std::string_view progid)>;
// The creator in use; an empty one leaves none, and CreateObject then raises 429 for any class
// not registered in this process. The runtime installs the registry file's
// (CreateRegisteredObject) when it loads where it keeps that file (Linux); vexil.dll's COM layer
// installs COM's (windows/com/bridge/com_create_object.h).
void SetSystemClassCreator(SystemClassCreator creator);

// CreateObject(progid): raises 429 "ActiveX component can't create object" when no source
// knows the class or its library cannot be loaded.
Ref<Object> CreateObject(std::string_view progid);

template <class T>
Ref<T> CreateObjectAs(std::string_view progid) {
  return As<T>(CreateObject(progid));
}

}  // namespace vexil::automation
