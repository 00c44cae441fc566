#include "app/report_session.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/bill_selection.h"
#include "app/estimate_file.h"
#include "app/pdf_converter.h"
#include "app/progress_printer.h"
#include "app/template_check.h"
#include "automation/platform.h"
#include "component/error_log.h"
#include "component/template_folder.h"
#include "documents/output_names.h"
#include "documents/report_names.h"
#include "docx/engine.h"

namespace vexil::app {

namespace {

// Headless message boxes: on standard error, each one noted by the tracker, since a report
// that shows one has produced no document.
class ConsoleMessageBox : public automation::MessageBoxService {
 public:
  explicit ConsoleMessageBox(documents::DocumentTracker& tracker) : tracker_(tracker) {}
  void Show(std::string_view prompt, int32_t, std::string_view title) override {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                 static_cast<int>(prompt.size()), prompt.data());
    tracker_.MessageShown();
  }

 private:
  documents::DocumentTracker& tracker_;
};

// Services of the process that last as long as the session.
struct InstalledServices {
  // Only the addresses are handed over: the box and the presenter must outlive this object.
  InstalledServices(automation::MessageBoxService& box, component::DialogPresenter& presenter) {
    automation::SetMessageBoxService(&box);
    component::SetDialogPresenter(&presenter);
  }
  // Runs also when Init throws, so that the process keeps no pointer to a box or presenter that is
  // about to be destroyed.
  ~InstalledServices() {
    component::SetDialogPresenter(nullptr);
    automation::SetMessageBoxService(nullptr);
  }
};

// Each saved file on standard output, one a line, as soon as it is written.
void PrintPath(const std::filesystem::path& path) {
  std::fprintf(stdout, "%s\n", path.string().c_str());
  // Into a pipe or a file, standard output is normally buffered in blocks; the flush lets a reader
  // have each path at once.
  std::fflush(stdout);
}

// The run's templates from the folder given, for as long as the session lasts.
struct TemplateFolderChoice {
  explicit TemplateFolderChoice(const std::string& folder) {
    std::error_code error;
    if (!folder.empty())
      component::SetTemplateFolder(std::filesystem::absolute(documents::Utf8Path(folder), error).string());
  }
  ~TemplateFolderChoice() { component::SetTemplateFolder(""); }
  TemplateFolderChoice(const TemplateFolderChoice&) = delete;
  TemplateFolderChoice& operator=(const TemplateFolderChoice&) = delete;
};

// The folder itself is made when the first document is saved; a file in its place is an error
// before any work is done.
void CheckOutputFolder(const std::string& folder) {
  std::error_code error;
  // A folder that does not exist yet passes.
  if (!std::filesystem::exists(folder, error) || std::filesystem::is_directory(folder, error)) return;
  throw std::runtime_error("vexil: cannot use " + folder + " as the output folder: Not a directory");
}

// Held, never released, until the process ends. Freeing the model of a 10,000-bill estimate
// (260,000 objects with their strings and fee tables) takes about 0.2 s, more than a tenth of an
// installation analysis of that estimate; the memory goes back with the process anyway. The
// holder stays reachable, so leak checkers do not count it.
void KeepUntilExit(automation::Ref<host::ProjectDoc> doc) {
  static auto* const kept = new std::vector<automation::Ref<host::ProjectDoc>>();
  kept->push_back(std::move(doc));
}

}  // namespace

void AddSelectionOptions(CLI::App& command, SessionOptions& options) {
  CLI::Option* select = command.add_option(
      "--select", options.select, "a bill item the host has chosen, by key (repeat it; kept in this order)");
  command.add_flag("--select-all", options.selectAll, "choose every bill item, in tree order")
      ->excludes(select);
  command.add_option(
      "--out", options.out,
      "the folder the documents are saved in, made when the first one is (default: the current folder)");
  command.add_flag(
      "--freeze-fields", options.freezeFields,
      "save each formula field as the result it shows, for office programs that compute fields again");
  command.add_option("--templates", options.templates,
                     "a folder of customised templates (as vexil templates export writes them), each checked "
                     "before the run");
}

void AddStrictOption(CLI::App& command, SessionOptions& options) {
  command.add_flag("--strict", options.strict,
                   "refuse an estimate with an unknown field (a misspelt name) instead of warning about it");
}

int RunSession(CommandLine& commandLine, const SessionOptions& options,
               const PresenterFactory& makePresenter) {
  if (options.pdf) RequireLibreOffice();  // before any work is done
  std::vector<estimate::EstimateWarning> warnings;
  automation::Ref<host::ProjectDoc> doc = LoadEstimateFile(options.estimate, options.strict, warnings);
  if (commandLine.EndsProcess()) KeepUntilExit(doc);
  for (const estimate::EstimateWarning& warning : warnings) commandLine.Err() << warning.Text() << '\n';
  // A bill item the walk passes over is named here and in the error log, and the run's status
  // says that the documents lack it.
  size_t leftOut = 0;
  const auto trap = [&](const LeftOutBill& bill) {
    commandLine.Err() << "vexil: " << options.estimate << ": " << bill.Text() << '\n';
    component::LogError(nullptr, "vexil", bill.Identity(), bill.error);
    ++leftOut;
  };
  automation::Ref<automation::Collection> all = AllBills(*doc, trap);
  automation::Ref<automation::Collection> bills = options.selectAll ? all : ChosenBills(*all, options.select);
  all.reset();
  CheckOutputFolder(options.out);
  if (!options.templates.empty()) {
    const std::vector<std::string> problems = CheckTemplateFolder(documents::Utf8Path(options.templates));
    if (!problems.empty()) {
      for (const std::string& problem : problems) commandLine.Err() << "vexil: " << problem << '\n';
      commandLine.Err() << "vexil: " << options.templates
                        << ": the templates do not fit their reports (vexil templates check says the same); "
                           "nothing was written\n";
      return kExitBadInput;
    }
  }
  const TemplateFolderChoice templateFolder(options.templates);

  docx::InstallWord();
  InstallProgressPrinter();
  const auto printAndTell = [&options](const std::filesystem::path& path) {
    PrintPath(path);
    if (options.saved) options.saved(path);
  };
  PdfOptions pdfOptions;
  pdfOptions.timeLimit = std::chrono::seconds(options.pdfTimeLimitSeconds);
  pdfOptions.progress = PdfProgressPrinter();
  documents::DocumentTracker::PdfConverter pdf;
  if (options.pdf)
    pdf = [pdfOptions](const std::vector<std::filesystem::path>& documents) {
      return ConvertToPdf(documents, pdfOptions);
    };
  documents::SaveSettings settings;
  settings.fields = options.freezeFields ? docx::SavedFields::kAsResults : docx::SavedFields::kKept;
  settings.progress = SaveProgressPrinter();
  documents::DocumentTracker tracker(options.out, documents::ProjectNameOf(*doc), printAndTell,
                                     std::move(pdf), std::move(settings));
  if (bills->Count() == 0)
    tracker.SetMessageHint(
        "no bill item is chosen: give the bill items with --select KEY ... (in the order wanted; vexil list "
        "shows the keys) or --select-all");
  ConsoleMessageBox messageBox(tracker);
  ComponentHost host;
  std::unique_ptr<component::DialogPresenter> presenter = makePresenter(tracker, host);
  {
    InstalledServices services(messageBox, *presenter);
    host.Init(doc, bills);
  }
  if (tracker.Failures().empty()) {
    if (leftOut == 0) return kExitDone;
    commandLine.Out().flush();
    commandLine.Err() << "vexil: " << options.estimate << ": the documents lack " << leftOut
                      << (leftOut == 1 ? " bill item" : " bill items") << " left out (named above)\n";
    return kExitLeftOut;
  }
  commandLine.Out().flush();
  for (const std::string& failure : tracker.Failures()) commandLine.Err() << "vexil: " << failure << '\n';
  return kExitBadInput;
}

}  // namespace vexil::app
