#include "app/report_session.h"

#include <cstdio>
#include <stdexcept>

#include "app/bill_selection.h"
#include "app/pdf_converter.h"
#include "app/progress_printer.h"
#include "automation/platform.h"
#include "docx/engine.h"
#include "estimate/estimate.h"

namespace vexil::app {

namespace {

// Headless message boxes: on standard error, each one noted by the tracker, since a report
// that shows one has produced no document.
class ConsoleMessageBox : public automation::MessageBoxService {
 public:
  explicit ConsoleMessageBox(DocumentTracker& tracker) : tracker_(tracker) {}
  void Show(std::string_view prompt, int32_t, std::string_view title) override {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                 static_cast<int>(prompt.size()), prompt.data());
    tracker_.MessageShown();
  }

 private:
  DocumentTracker& tracker_;
};

// Services of the process that last as long as the session.
struct InstalledServices {
  InstalledServices(automation::MessageBoxService& box, component::DialogPresenter& presenter) {
    automation::SetMessageBoxService(&box);
    component::SetDialogPresenter(&presenter);
  }
  ~InstalledServices() {
    component::SetDialogPresenter(nullptr);
    automation::SetMessageBoxService(nullptr);
  }
};

// Each saved file on standard output, one a line, as soon as it is written.
void PrintPath(const std::filesystem::path& path) {
  std::fprintf(stdout, "%s\n", path.string().c_str());
  std::fflush(stdout);
}

void PrepareOutputFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error && std::filesystem::is_directory(folder, error)) return;
  throw std::runtime_error("vexil: cannot use " + folder + " as the output folder: " +
                           (error ? error.message() : "it is not a folder"));
}

}  // namespace

void AddSelectionOptions(CLI::App& command, SessionOptions& options) {
  CLI::Option* select = command.add_option("--select", options.select,
                                           "a bill item the host has chosen, by key (repeat it; kept in this order)");
  command.add_flag("--select-all", options.selectAll, "choose every bill item, in tree order")->excludes(select);
  command.add_option("--out", options.out, "the folder the documents are saved in (default: the current folder)");
}

int RunSession(CommandLine& commandLine, const SessionOptions& options, const PresenterFactory& makePresenter) {
  if (options.pdf) RequireLibreOffice();  // before any work is done
  automation::Ref<host::ProjectDoc> doc = estimate::LoadEstimate(options.estimate);
  const auto trap = [&](const automation::AutomationError& error) {
    commandLine.Err() << "vexil: " << options.estimate << ": a bill item left out: " << error.Description() << '\n';
  };
  automation::Ref<automation::Collection> all = AllBills(*doc, trap);
  automation::Ref<automation::Collection> bills =
      options.selectAll ? all : ChosenBills(*all, options.select);
  all.reset();
  PrepareOutputFolder(options.out);

  docx::InstallWord();
  InstallProgressPrinter();
  DocumentTracker tracker(options.out, PrintPath,
                          options.pdf ? DocumentTracker::PdfConverter(ConvertToPdf) : DocumentTracker::PdfConverter());
  ConsoleMessageBox messageBox(tracker);
  ComponentHost host;
  std::unique_ptr<component::DialogPresenter> presenter = makePresenter(tracker, host);
  {
    InstalledServices services(messageBox, *presenter);
    host.Init(doc, bills);
  }
  if (tracker.Failures().empty()) return kExitDone;
  commandLine.Out().flush();
  for (const std::string& failure : tracker.Failures()) commandLine.Err() << "vexil: " << failure << '\n';
  return kExitBadInput;
}

}  // namespace vexil::app
