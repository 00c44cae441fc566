// vexil run ESTIMATE: the report dialog as a window. The user ticks reports and presses OK as
// often as wanted; the documents of each OK are saved, their paths printed and listed in a
// message box; Cancel or the close box ends the program.
#include <memory>

#include "app/command_line.h"
#include "app/report_session.h"
#include "app/saved_files_notice.h"
#include "dialog/qt_dialog_presenter.h"

namespace vexil::app {

namespace {

// The window's observer for one session: the notice in front of that session's tracker.
struct WindowSession {
  std::unique_ptr<SavedFilesNotice> notice;
};

}  // namespace

void AddRunCommand(CommandLine& commandLine) {
  auto options = std::make_shared<SessionOptions>();
  auto window = std::make_shared<WindowSession>();
  options->saved = [window](const std::filesystem::path& file) {
    if (window->notice) window->notice->Saved(file);
  };
  CLI::App* command = commandLine.Add(
      "run", "Show the report selection dialog on an estimate; each OK saves its documents.",
      [&commandLine, options, window] {
        const int status =
            RunSession(commandLine, *options, [window](documents::DocumentTracker& tracker, ComponentHost&) {
              window->notice = std::make_unique<SavedFilesNotice>(tracker);
              return std::make_unique<dialog::QtDialogPresenter>(window->notice.get());
            });
        window->notice.reset();  // its tracker is gone with the session
        return status;
      });
  command->add_option("ESTIMATE", options->estimate, "the estimate file (JSON)")->required();
  AddSelectionOptions(*command, *options);
  AddStrictOption(*command, *options);
}

}  // namespace vexil::app
