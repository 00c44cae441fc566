// vexil run ESTIMATE: the report dialog as a window. The user ticks reports and presses OK as
// often as wanted; the documents of each OK are saved and their paths printed; Cancel or the
// close box ends the program.
#include <memory>

#include "app/command_line.h"
#include "app/report_session.h"
#include "dialog/qt_dialog_presenter.h"

namespace vexil::app {

void AddRunCommand(CommandLine& commandLine) {
  auto options = std::make_shared<SessionOptions>();
  CLI::App* command = commandLine.Add(
      "run", "Show the report selection dialog on an estimate; each OK saves its documents.",
      [&commandLine, options] {
        return RunSession(commandLine, *options, [](DocumentTracker& tracker, ComponentHost&) {
          return std::make_unique<dialog::QtDialogPresenter>(&tracker);
        });
      });
  command->add_option("ESTIMATE", options->estimate, "the estimate file (JSON)")->required();
  AddSelectionOptions(*command, *options);
  AddStrictOption(*command, *options);
}

}  // namespace vexil::app
