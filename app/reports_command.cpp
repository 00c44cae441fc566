// vexil reports: the catalog, one report a line: its key, a tab, and the title the dialog
// shows for it. The keys are what `export --report` takes.
#include <string>

#include "app/command_line.h"
#include "component/catalog.h"

namespace vexil::app {

std::string CatalogTable(const std::string& indent) {
  std::string lines;
  for (const component::CatalogEntry& entry : component::kReportCatalog)
    lines += indent + std::string(entry.key) + '\t' + std::string(entry.title) + '\n';
  return lines;
}

void AddReportsCommand(CommandLine& commandLine) {
  commandLine.Add("reports",
                  "List the catalog's reports: the key export --report takes, and the report's title.",
                  [&commandLine] {
                    commandLine.Out() << CatalogTable("") << std::flush;
                    return kExitDone;
                  });
}

}  // namespace vexil::app
