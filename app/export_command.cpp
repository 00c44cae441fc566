// vexil export ESTIMATE --report KEY ... [--merge] | --whole-project: the run of the report
// dialog without a window. The given reports are ticked in the dialog's model (and the merge
// box, by its own rule), OK is pressed once and the dialog unloaded; or, for the whole
// project, ExportQDFX is called while Init holds the estimate.
#include <algorithm>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/headless_dialog.h"
#include "app/report_session.h"
#include "component/catalog.h"
#include "documents/report_names.h"
#include "estimate/nearest_name.h"

namespace vexil::app {
namespace {

// Filled by the parser and read by Export once the whole line has parsed.
struct ExportOptions {
  SessionOptions session;
  std::vector<std::string> reports;
  bool merge = false;
  bool wholeProject = false;
};

std::string CatalogKeys() {
  std::string keys;
  for (const component::CatalogEntry& entry : component::kReportCatalog)
    keys += (keys.empty() ? "" : ", ") + std::string(entry.key);
  return keys;
}

bool InCatalog(const std::string& key) {
  // The comparison is exact, letter case included: qdfx does not pass for QDFX and goes on to the
  // nearest-name hint.
  return std::any_of(component::kReportCatalog.begin(), component::kReportCatalog.end(),
                     [&](const component::CatalogEntry& entry) { return entry.key == key; });
}

// "unknown report qdfx; did you mean QDFX? The catalog has ..."
std::string UnknownReport(const std::string& key) {
  std::vector<std::string_view> keys;
  for (const component::CatalogEntry& entry : component::kReportCatalog) keys.push_back(entry.key);
  std::string text = "unknown report " + key;
  // Without a near enough name the message gives the list of keys alone.
  if (const auto nearest = estimate::NearestName(key, keys))
    return text + "; did you mean " + std::string(*nearest) + "? The catalog has " + CatalogKeys();
  return text + "; the catalog has " + CatalogKeys();
}

// The usage rules CLI11 cannot say; "" when the options make sense.
std::string UsageProblem(const ExportOptions& options) {
  // The rules are tried in order and the first one broken is the one reported. Reports or --merge
  // together with --whole-project never get this far, since the parser already excludes those
  // pairs.
  if (!options.wholeProject && options.reports.empty())
    return "give --report KEY (one or more) or --whole-project";
  for (const std::string& key : options.reports)
    if (!InCatalog(key)) return UnknownReport(key);
  if (options.wholeProject && !options.session.select.empty())
    return "--select chooses bill items for catalog reports; --whole-project takes every bill item of the "
           "project (leave --select out)";
  // Repeats are dropped before counting: the same key given twice with --merge makes a set of one
  // and is refused, while two different keys pass.
  const std::set<std::string> distinct(options.reports.begin(), options.reports.end());
  if (options.merge && distinct.size() < 2)
    return "--merge needs two or more reports: the merge box opens only then";
  return "";
}

int Export(CommandLine& commandLine, const ExportOptions& options) {
  // Checked before the session starts, so a usage mistake ends with exit code 2 and its message on
  // the error stream.
  if (const std::string problem = UsageProblem(options); !problem.empty()) {
    commandLine.Err() << "vexil export: " << problem << '\n';
    return kExitBadUsage;
  }
  return RunSession(commandLine, options.session,
                    [&](documents::DocumentTracker& tracker, ComponentHost& host) {
                      // The headless message box writes on standard error, where the session says each
                      // failure.
                      tracker.SetSaveFailureDisplay(documents::SaveFailureDisplay::kFailuresOnly);
                      // The null third member leaves hostCall empty, which makes the presenter
                      // press OK on the ticked reports; setting it below replaces that OK.
                      DialogScript script{options.reports, options.merge, nullptr};
                      if (options.wholeProject) {
                        // The tracker calls must bracket ExportQDFX, because no OK is pressed here
                        // to tell the tracker of a run. If the export throws, HostCallFinished is
                        // skipped and the error goes on to Init's caller. Both captures refer to
                        // the session's objects, not to locals of this function, as the script is
                        // played after it has returned.
                        script.hostCall = [&tracker, &host] {
                          tracker.HostCallStarting();
                          host.ExportQDFX();
                          tracker.HostCallFinished(documents::kWholeProjectReportName);
                        };
                      }
                      // The presenter takes over the script but only points to the tracker, which
                      // therefore has to outlive it.
                      return std::make_unique<HeadlessDialogPresenter>(std::move(script), &tracker);
                    });
}

}  // namespace

void AddExportCommand(CommandLine& commandLine) {
  // Shared because the parser writes into these fields long after this function has returned; the
  // copy held by the action keeps them alive until the command has run.
  auto options = std::make_shared<ExportOptions>();
  CLI::App* command = commandLine.Add(
      "export", "Run reports without a window and save their documents (.docx, and PDF with --pdf).",
      [&commandLine, options] { return Export(commandLine, *options); });
  command->add_option("ESTIMATE", options->session.estimate, "the estimate file (JSON)")->required();
  CLI::Option* report = command->add_option("--report", options->reports,
                                            "a catalog report to tick: " + CatalogKeys() + " (repeat it)");
  CLI::Option* merge =
      command->add_flag("--merge", options->merge, "tick the merge box: one document for all reports");
  // The exclusion works in both directions, so the order of the options on the line does not
  // matter; a clash is a parse error and ends with exit code 2.
  command
      ->add_flag("--whole-project", options->wholeProject,
                 "the whole-project unit-price analysis (ExportQDFX) instead of catalog reports")
      ->excludes(report)
      ->excludes(merge);
  AddSelectionOptions(*command, options->session);
  AddStrictOption(*command, options->session);
  CLI::Option* pdf = command->add_flag("--pdf", options->session.pdf,
                                       "also write a PDF beside each document (LibreOffice headless)");
  // Giving a time limit without --pdf is a usage error, and so is zero or a negative number. The
  // default shown in the help is taken from the field's value at this point, so it follows the
  // initial value in SessionOptions.
  command
      ->add_option("--pdf-timeout", options->session.pdfTimeLimitSeconds,
                   "seconds a document's PDF may take before LibreOffice is stopped")
      ->needs(pdf)
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  command->footer("Reports (--report KEY):\n" + CatalogTable("  "));
}

}  // namespace vexil::app
