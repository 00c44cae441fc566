/*
 * Asks the dynamic loader which file holds the address, resolves its symbolic links and returns
 * the folder, using the unresolved name when resolving fails.
 */
#include "platform/module_path.h"

#include <dlfcn.h>

#include <filesystem>

namespace vexil::platform {

std::string ModuleFolderOf(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || !info.dli_fname) return ".";
  std::error_code error;
  std::filesystem::path file = std::filesystem::weakly_canonical(info.dli_fname, error);
  if (error) file = info.dli_fname;
  return file.parent_path().string();
}

}  // namespace vexil::platform
