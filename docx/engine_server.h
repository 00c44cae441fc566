// The engine as an automation server: a new engine instance behind Word's Application object
// (word/dispatch/application_object.h), whose documents SaveAs2 / SaveAs write as SaveDocument
// writes them, replacing a file there as Word does.
#pragma once

#include "automation/dispatch.h"

namespace vexil::docx {

// A new instance, started as every engine instance is (it is among LiveApplications()).
automation::Ref<automation::Dispatch> NewServerApplication();

}  // namespace vexil::docx
