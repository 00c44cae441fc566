/*
 * Runs report generators against the global run state and finds out which documents they left
 * open. The public Run functions all end in RunGenerators, which fills the state from the project,
 * adds a dialog, a Word and a union document for a merge, calls the generators in order and clears
 * the state. New documents are told from old ones by count alone.
 */
#include "tests/support/report_runner.h"

#include <sstream>

#include "automation/collection.h"
#include "component/run_state.h"
#include "docx/engine.h"
#include "estimate/estimate.h"
#include "estimate/sample_estimate.h"
#include "host/collect_bills.h"
#include "reports/generators.h"
#include "word_choice/create_application.h"

namespace vexil::testing {
namespace {

using automation::Ref;

// Errors that CollectBills hands to the callback are dropped.
void Collect(const Ref<host::BillGroup>& group, Ref<automation::Collection>& bills) {
  host::CollectBills(group, bills, [](const automation::AutomationError&) {});
}

// Goes through the root's direct entries, counted from 1, and collects from the groups among them;
// entries of another kind are passed over.
Ref<automation::Collection> AllBills(const Ref<host::ProjectDoc>& doc) {
  auto bills = automation::MakeRef<automation::Collection>();
  const Ref<host::BillGroup> root = doc->RootGroup();
  for (int32_t g = 1; g <= root->Count(); ++g) {
    if (root->Item(g)->Kind() == host::kGroup) Collect(automation::As<host::BillGroup>(root->Item(g)), bills);
  }
  return bills;
}

size_t OpenDocumentCount() {
  size_t count = 0;
  for (const auto& app : docx::LiveApplications()) count += app.documents.size();
  return count;
}

class MergeDialog : public component::ReportDialog {
 public:
  int32_t UnionCheckValue() const override { return 1; }
};

enum class RunKind { kAlone, kMerge };

std::vector<Ref<word::Document>> RunGenerators(const std::vector<Generator>& generators,
                                               const Ref<host::ProjectDoc>& project,
                                               const std::filesystem::path& templateFolder, RunKind kind) {
  component::RunState& run = component::CurrentRunState();
  // Clears what an earlier run left, so that a generator run alone finds no dialog, Word or union
  // document.
  run = {};
  run.mcDoc = project;
  run.mBillArr = AllBills(project);
  // Counted before the merge adds its union document, so that document is part of the result if it
  // stays open.
  const size_t before = OpenDocumentCount();
  MergeDialog dialog;
  if (kind == RunKind::kMerge) {
    run.dialog = &dialog;
    run.mWordApp = word::CreateApplication();
    run.mUnionDoc = run.mWordApp->Documents()->Add();
    run.mWordApp->SetVisible(true);
  }

  for (Generator generator : generators) {
    // Declared inside the loop so that no generator starts with the bills of the one before; the
    // callback refers to it, so it must outlive the generator call.
    Ref<automation::Collection> bills;
    reports::ReportContext context{component::ReportRunOf(run), bills,
                                   [&bills](const Ref<host::BillGroup>& group) { Collect(group, bills); },
                                   templateFolder.string()};
    generator(context);
  }
  // Drops the references and the pointer to the local dialog before the open documents are listed.
  run = {};

  std::vector<Ref<word::Document>> left;
  // Relies on the earlier documents staying open and coming first in the engine's list: with 2
  // open before, indexes 0 and 1 are skipped and the rest returned.
  size_t index = 0;
  for (const auto& app : docx::LiveApplications())
    for (const auto& document : app.documents)
      if (index++ >= before) left.push_back(document);
  return left;
}

}  // namespace

const std::vector<NamedReport>& AllReports() {
  // The first and last reports open the same template, so a template name does not identify a
  // report.
  static const std::vector<NamedReport> reports{
      {"ExportQDFX1", "report.rep", &reports::ExportQDFX1},
      {"ExportQDFX2", "report1.rep", &reports::ExportQDFX2},
      {"ExportQDFX3", "report2.rep", &reports::ExportQDFX3},
      {"ExportQDFXHZ", "分部分项工程量清单报价汇总表.rep", &reports::ExportQDFXHZ},
      {"ExportQDFX", "report.rep", &reports::ExportQDFX},
  };
  return reports;
}

// Writes the sample as JSON in memory and parses it back, so the project is built by the estimate
// parser.
Ref<host::ProjectDoc> SampleProject(int64_t bills, uint64_t seed) {
  std::ostringstream json;
  estimate::WriteSampleEstimate(json, bills, seed);
  return estimate::ParseEstimate(json.str(), "sample.json");
}

std::vector<Ref<word::Document>> RunReport(Generator generator, const Ref<host::ProjectDoc>& project,
                                           const std::filesystem::path& templateFolder) {
  // Must come before the run, during which the Word is looked up.
  docx::InstallWord();
  return RunReportOnInstalledWord(generator, project, templateFolder);
}

std::vector<Ref<word::Document>> RunReportOnInstalledWord(Generator generator,
                                                          const Ref<host::ProjectDoc>& project,
                                                          const std::filesystem::path& templateFolder) {
  return RunGenerators({generator}, project, templateFolder, RunKind::kAlone);
}

std::vector<Ref<word::Document>> RunMergeOnInstalledWord(const std::vector<Generator>& generators,
                                                         const Ref<host::ProjectDoc>& project,
                                                         const std::filesystem::path& templateFolder) {
  return RunGenerators(generators, project, templateFolder, RunKind::kMerge);
}

}  // namespace vexil::testing
