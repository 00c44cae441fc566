// The packages of the templates a process opens, read once and shared: a report opens the same
// template once per bill item, and unzipping it each time cost more than the rest of the open.
#pragma once

#include <string>

#include "docx/package.h"

namespace vexil::docx::detail {

// The package of the template file at `path`, from the cache while the file keeps the size and
// modification time it had when it was read; read again (and cached) otherwise. The copy shares
// its parts' data with the cache, which never changes them. Raises kFileNotFound when there is
// no such file, kFileCorrupt when it cannot be read or is not a package (nothing is cached then).
[[nodiscard]] Package TemplatePackage(const std::string& path);

}  // namespace vexil::docx::detail
