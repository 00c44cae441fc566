/*
 * Holds one folder choice for the whole process; while it is empty, each request asks AppPath()
 * again.
 */
#include "component/template_folder.h"

#include <utility>

#include "component/app_path.h"

namespace vexil::component {

namespace {

std::string& ChosenFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

std::string TemplateFolder() { return ChosenFolder().empty() ? AppPath() : ChosenFolder(); }

void SetTemplateFolder(std::string folder) { ChosenFolder() = std::move(folder); }

}  // namespace vexil::component
