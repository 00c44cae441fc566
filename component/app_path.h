// The component's application path: the folder holding the component's own library file,
// found at run time, without a trailing separator. Templates and Errlist.log live there.
#pragma once

#include <string>

namespace vexil::component {

std::string AppPath();

}  // namespace vexil::component
