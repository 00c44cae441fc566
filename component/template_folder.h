// The folder the reports open their templates from: the component's own (AppPath()) unless the
// host has named another, as the program does for a run on customised templates. The error log
// stays in the component's folder either way.
#pragma once

#include <string>

namespace vexil::component {

std::string TemplateFolder();
// "" gives the component's folder again. Set before a run, on the thread the reports run on.
void SetTemplateFolder(std::string folder);

}  // namespace vexil::component
