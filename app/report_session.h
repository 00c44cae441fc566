// What `vexil run` and `vexil export` share: the program playing the host for one Init call.
//
// It loads the estimate, makes the collection of chosen bill items, installs the document
// engine as Word, makes the component creatable, installs the given dialog presenter and calls
// Init. The documents the runs leave open are saved by the tracker as they finish.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/component_host.h"
#include "component/dialog_presenter.h"
#include "documents/document_tracker.h"

namespace vexil::app {

struct SessionOptions {
  std::string estimate;
  std::vector<std::string> select;  // bill keys, in the host's order
  bool selectAll = false;
  std::string out = ".";
  bool pdf = false;
  bool freezeFields = false;          // fields saved as their shown results
  int64_t pdfTimeLimitSeconds = 300;  // --pdf-timeout
  bool strict = false;                // an unknown field of the estimate is an error, not a warning
  std::string templates;              // a folder of customised templates; "" for the built-in ones
  // Told each file written, after its path is printed; may be empty.
  std::function<void(const std::filesystem::path&)> saved;
};

// Makes the presenter for the session; `host` is the component host Init will run on. It may
// set how the tracker shows a failed save (DocumentTracker::SetSaveFailureDisplay).
using PresenterFactory = std::function<std::unique_ptr<component::DialogPresenter>(
    documents::DocumentTracker& tracker, ComponentHost& host)>;

// Runs one Init with the presenter made by `makePresenter`. Returns the exit status: 0 when
// every report produced its document, 1 (each reason on standard error) otherwise. Bad input
// raises (std::exception), which the command line turns into status 1.
int RunSession(CommandLine& commandLine, const SessionOptions& options,
               const PresenterFactory& makePresenter);

// --select, --select-all, --out and --freeze-fields, shared by both commands.
void AddSelectionOptions(CLI::App& command, SessionOptions& options);
// --strict, shared by both commands.
void AddStrictOption(CLI::App& command, SessionOptions& options);

}  // namespace vexil::app
