// Creating objects by programmatic identifier ("Vexil.clsVexil", "Word.Application").
//
// Two sources, searched in this order: classes registered in this process by a running server
// (as Word registers its class object when it starts), then the per-user registry file written
// by DllRegisterServer, whose library is loaded and asked through its class factory.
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

// CreateObject(progid): raises 429 "ActiveX component can't create object" when no source
// knows the class or its library cannot be loaded.
Ref<Object> CreateObject(std::string_view progid);

template <class T>
Ref<T> CreateObjectAs(std::string_view progid) {
  return As<T>(CreateObject(progid));
}

}  // namespace vexil::automation
