// vexil check ESTIMATE: reads the estimate as a run would and prints every warning the run
// would give (unknown fields, unknown keys, bill items the walk leaves out), one a line on
// standard output, without writing anything else. Exit 0 when there is none, 1 when there is
// one or the estimate cannot be read.
#include <memory>
#include <string>
#include <vector>

#include "app/bill_selection.h"
#include "app/command_line.h"
#include "app/estimate_file.h"

namespace vexil::app {

namespace {

int Check(CommandLine& commandLine, const std::string& path) {
  std::vector<estimate::EstimateWarning> warnings;
  automation::Ref<host::ProjectDoc> doc = LoadEstimateFile(path, false, warnings);
  std::string lines;
  for (const estimate::EstimateWarning& warning : warnings) lines += warning.Text() + '\n';
  size_t leftOut = 0;
  AllBills(*doc, [&](const LeftOutBill& bill) {
    lines += path + ": warning: " + bill.Text() + '\n';
    ++leftOut;
  });
  commandLine.Out() << lines << std::flush;
  return warnings.empty() && leftOut == 0 ? kExitDone : kExitBadInput;
}

}  // namespace

void AddCheckCommand(CommandLine& commandLine) {
  auto path = std::make_shared<std::string>();
  CLI::App* command = commandLine.Add(
      "check",
      "Read an estimate and print every warning a run would give (misspelt fields and keys, bill items "
      "left out), writing nothing else; exit 1 when there is one.",
      [&commandLine, path] { return Check(commandLine, *path); });
  command->add_option("ESTIMATE", *path, "the estimate file (JSON)")->required();
}

}  // namespace vexil::app
