// The project and the bill selection as the host interfaces read them, as text: what a report
// of the test server prints. One line per object, indented by depth; every value a report
// reads, numbers in the runtime's invariant text; a member that raises prints "Err(n):text".
#pragma once

#include <string>

#include "automation/collection.h"
#include "host/project_model.h"

namespace vexil::com_test {

std::string DumpProject(const automation::Ref<host::ProjectDoc>& doc,
                        const automation::Ref<automation::Collection>& bills);

}  // namespace vexil::com_test
