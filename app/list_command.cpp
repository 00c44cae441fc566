// vexil list ESTIMATE: every bill item in tree order, one tab-separated line each:
// key, code, name, unit. The walk is the component's: each top-level group in turn.
#include <memory>
#include <string>

#include "app/bill_selection.h"
#include "app/command_line.h"
#include "app/estimate_file.h"
#include "automation/collection.h"

namespace vexil::app {
namespace {

int ListBills(CommandLine& commandLine, const std::string& path) {
  auto doc = LoadEstimateFile(path);
  // The walk passes over what it cannot take (a key given twice keeps its first bill item):
  // say so, but list the rest.
  automation::Ref<automation::Collection> bills = AllBills(*doc, [&](const LeftOutBill& leftOut) {
    commandLine.Err() << "vexil: " << path << ": " << leftOut.Text() << '\n';
  });
  std::string lines;
  for (const automation::Variant& element : *bills) {
    auto bill = element.ToObjectAs<host::BillItem>();
    lines += bill->Key() + '\t' + bill->Code() + '\t' + bill->Name() + '\t' + bill->Unit() + '\n';
  }
  commandLine.Out() << lines << std::flush;
  return kExitDone;
}

}  // namespace

void AddListCommand(CommandLine& commandLine) {
  auto path = std::make_shared<std::string>();
  CLI::App* command = commandLine.Add(
      "list", "List the bill items of an estimate in tree order: key, code, name and unit, tab-separated.",
      [&commandLine, path] { return ListBills(commandLine, *path); });
  command->add_option("ESTIMATE", *path, "the estimate file (JSON)")->required();
}

}  // namespace vexil::app
