// The program as the component's host.
//
// Vexil.clsVexil and Vexil.clsVexilRCJ are made creatable for this process only: the library
// libvexil.so beside the program (or, installed, in its private folder) is loaded and its class factories
// (DllGetClassObject) are registered as class objects of the process. The registry file of the user is
// neither read nor written for it, so a registration the user made elsewhere is left as it is.
#pragma once

#include "automation/collection.h"
#include "automation/dispatch.h"
#include "host/project_model.h"

namespace vexil::app {

class ComponentHost {
 public:
  // Raises std::runtime_error when the library cannot be loaded or serves no class factory.
  ComponentHost();
  ~ComponentHost();  // revokes the class objects
  ComponentHost(const ComponentHost&) = delete;
  ComponentHost& operator=(const ComponentHost&) = delete;

  // CreateObject("Vexil.clsVexil"), then Init(doc, bills) through dispatch; returns when the
  // dialog is unloaded. Automation errors of Init propagate.
  void Init(const automation::Ref<host::ProjectDoc>& doc,
            const automation::Ref<automation::Collection>& bills);
  // ExportQDFX on the object Init runs on, as a host calling it directly during Init.
  void ExportQDFX();

 private:
  automation::Ref<automation::Dispatch> vexil_;
};

}  // namespace vexil::app
