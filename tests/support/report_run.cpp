/*
 * Runs reports through clsVexil inside the test process, with the document engine as Word and a
 * dialog without a window. Select, StartMergeRun, FailWordCall, WithoutWord and UseTemplateFolder
 * only note their settings in State, so they must come before the export call that uses them. Both
 * exports go through State::Run, which installs the process-wide services, lets Init show the
 * dialog, makes the report call while it is loaded and takes the services down again. The
 * remaining methods read the results from the engine side, past any failing wrapper.
 */
#include "tests/support/report_run.h"

#include <functional>
#include <utility>

#include "automation/class_registry.h"
#include "automation/collection.h"
#include "automation/platform.h"
#include "component/app_path.h"
#include "component/cls_vexil.h"
#include "component/run_state.h"
#include "estimate/estimate.h"
#include "host/collect_bills.h"
#include "reports/common/report_failure.h"
#include "reports/generators.h"
#include "tests/support/engine_word.h"
#include "tests/support/test_dialog_presenter.h"

namespace vexil::testing {

using automation::MakeRef;
using automation::Ref;

// Rows and columns count from 1 and rows may differ in length, so the column is checked against
// its own row. In a row of three cells, column 4 gives "" instead of an error.
std::string TableView::Text(int32_t row, int32_t column) const {
  if (row < 1 || row > RowCount()) return "";
  const auto& cells = rows[static_cast<size_t>(row - 1)];
  if (column < 1 || column > static_cast<int32_t>(cells.size())) return "";
  return cells[static_cast<size_t>(column - 1)].text;
}

// Uses the same bounds as Text; a place outside the table is no continuation.
bool TableView::Continues(int32_t row, int32_t column) const {
  if (row < 1 || row > RowCount()) return false;
  const auto& cells = rows[static_cast<size_t>(row - 1)];
  if (column < 1 || column > static_cast<int32_t>(cells.size())) return false;
  return cells[static_cast<size_t>(column - 1)].continuation;
}

std::string DocumentView::ParagraphText() const {
  std::string out;
  for (const std::string& p : paragraphs) out += p + "\n";
  return out;
}

namespace {

// Keeps the prompts alone; style and title are dropped.
class RecordingMessageBox : public automation::MessageBoxService {
 public:
  void Show(std::string_view prompt, int32_t, std::string_view) override { shown.emplace_back(prompt); }
  std::vector<std::string> shown;
};

// The bill items of the tree, in pre-order, by key.
void FindBills(const Ref<host::BillGroup>& group, const std::string& key, Ref<host::BillItem>& found) {
  // `found` is shared by the whole recursion and ends the loops at every level, so the first match
  // in tree order stays.
  for (int32_t i = 1; i <= group->Count() && !found; ++i) {
    Ref<host::TreeEntry> entry = group->Item(i);
    if (entry->Kind() == host::kGroup) FindBills(automation::As<host::BillGroup>(entry), key, found);
    if (entry->Kind() == host::kBill && automation::As<host::BillItem>(entry)->Key() == key)
      found = automation::As<host::BillItem>(entry);
  }
}

}  // namespace

struct ReportRun::State {
  Ref<host::ProjectDoc> doc;
  Ref<automation::Collection> selection = MakeRef<automation::Collection>();
  test_host::TestDialogPresenter dialog;
  RecordingMessageBox messages;
  std::shared_ptr<WordCallLog> log = std::make_shared<WordCallLog>();
  // While this is false the report talks to the engine directly and the log stays empty.
  bool wrapWord = false;
  bool wordInstalled = true;
  std::optional<std::string> templateFolder;
  std::string mergeContent;
  bool mergeRun = false;
  Ref<word::Application> mergeApp;    // the merge run's instance (engine side)
  Ref<word::Document> mergeDoc;       // mUnionDoc
  std::vector<Ref<word::Application>> created;  // engine side of every instance the report made

  // The engine instance a report gets when it creates Word; made before the run, so that
  // "Word.Application" can stand for this run's factory alone.
  Ref<word::Application> spare;

  // The factory behind "Word.Application". It gives out the spare once; a second creation in the
  // same run finds it gone and raises kCannotCreateObject.
  Ref<automation::Object> NewApplication() {
    if (!spare) automation::errors::Raise(automation::errors::kCannotCreateObject);
    Ref<word::Application> app = std::exchange(spare, nullptr);
    // The unwrapped instance is kept, so reading documents back adds nothing to the call log and
    // cannot set off the injected failure.
    created.push_back(app);
    return Ref<automation::Object>(wrapWord ? WrapFailing(app, log) : app);
  }

  // The order matters: the engine instances exist before the class is registered, and the
  // presenter is set before Init, which needs it to show the dialog.
  void Run(const std::function<void(component::clsVexil&, reports::ReportContext*)>& call) {
    automation::SetMessageBoxService(&messages);
    if (mergeRun) mergeApp = CreateEngineApplication();
    if (wordInstalled) {
      spare = CreateEngineApplication();
      automation::RegisterClassObject("Word.Application", [this] { return NewApplication(); });
    }
    component::SetDialogPresenter(&dialog);
    dialog.unionCheck = mergeRun ? 1 : 0;
    // Takes the place of the user's clicks: ShowModal calls it with the run state while the dialog
    // is loaded.
    dialog.whileLoaded = [&](component::RunState& run) {
      if (mergeRun) {
        // The setup calls below go through the wrapper too, so they take the first numbers that
        // failAt counts.
        run.mWordApp = wrapWord ? WrapFailing(mergeApp, log) : mergeApp;
        run.mUnionDoc = run.mWordApp->Documents()->Add();
        run.mWordApp->SetVisible(true);
        // The document just added is fetched again from the engine side, so filling in the earlier
        // content is not a logged call.
        mergeDoc = mergeApp->ActiveDocument();
        mergeDoc->Range(0, 0)->SetText(mergeContent);
      }
      // The report is called on an object of its own, not on the one whose Init is running.
      auto object = MakeRef<component::clsVexil>();
      // With a template folder the generators are called directly with a context; otherwise the
      // call goes through the object's public methods and the context is null.
      if (templateFolder) {
        Ref<automation::Collection> bills;
        // Captures `bills` by reference, so collecting works on the same variable that is handed
        // to the context. Errors met while collecting are dropped.
        auto collect = [&bills](const Ref<host::BillGroup>& group) {
          host::CollectBills(group, bills, [](const automation::AutomationError&) {});
        };
        reports::ReportContext context{run, bills, collect, *templateFolder};
        call(*object, &context);
      } else {
        call(*object, nullptr);
      }
      // The run lets go of Word before the dialog unloads; mergeApp and mergeDoc still hold the
      // engine side for reading back.
      run.mUnionDoc.reset();
      run.mWordApp.reset();
    };
    auto host = MakeRef<component::clsVexil>();
    automation::Variant doc(this->doc), bills(selection);
    host->Init(doc, bills);
    // The services hold pointers into this State and the factory captures it, so they are removed
    // before it can go away.
    component::SetDialogPresenter(nullptr);
    automation::RevokeClassObject("Word.Application");
    automation::SetMessageBoxService(nullptr);
  }
};

ReportRun::ReportRun(const std::string& estimateJson) : state_(std::make_unique<State>()) {
  state_->doc = estimate::ParseEstimate(estimateJson, "literal.json");
}

// Defined here because unique_ptr needs the complete State to delete it.
ReportRun::~ReportRun() = default;

// Adds in the order of the keys, and a key given twice is added twice. An unknown key adds a
// variant holding a null reference.
void ReportRun::Select(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    Ref<host::BillItem> bill;
    FindBills(state_->doc->RootGroup(), key, bill);
    state_->selection->Add(automation::Variant(bill));
  }
}

void ReportRun::SelectAll() {
  const Ref<host::BillGroup> root = state_->doc->RootGroup();
  host::CollectBills(root, state_->selection, [](const automation::AutomationError&) {});
}

void ReportRun::StartMergeRun(const std::string& earlierContent) {
  state_->mergeRun = true;
  state_->mergeContent = earlierContent;
}

// With n = 0 no call fails, but Word is still wrapped and its calls are logged.
void ReportRun::FailWordCall(int32_t n) {
  state_->wrapWord = true;
  state_->log->failAt = n;
}

void ReportRun::WithoutWord() { state_->wordInstalled = false; }

void ReportRun::UseTemplateFolder(const std::string& folder) { state_->templateFolder = folder; }

// Without a template folder the key goes to the object's Export as it is. With one, "QDFX" runs
// ExportQDFX1 and another key runs nothing.
void ReportRun::Export(const std::string& key) {
  state_->Run([&](component::clsVexil& object, reports::ReportContext* context) {
    if (!context) {
      automation::Variant catalogKey(key);
      object.Export(catalogKey);
    } else if (key == "QDFX") {
      reports::ExportQDFX1(*context);
    }
  });
}

void ReportRun::ExportWholeProject() {
  state_->Run([&](component::clsVexil& object, reports::ReportContext* context) {
    if (context) {
      reports::ExportQDFX(*context);
    } else {
      object.ExportQDFX();
    }
  });
}

// The merge run's own instance is not counted.
int32_t ReportRun::WordInstances() const { return static_cast<int32_t>(state_->created.size()); }

// Instance 0 is the merge run's Word; 1 is the first one a report created. A number beyond those
// created makes at() throw.
int32_t ReportRun::DocumentCount(int32_t instance) const {
  const Ref<word::Application>& app = instance == 0 ? state_->mergeApp : state_->created.at(instance - 1);
  return app->Documents()->Count();
}

// Instances count from 1 here; 0 does not reach the merge instance but makes at() throw, so use
// MergeDocument for that.
DocumentView ReportRun::Document(int32_t instance, int32_t index) const {
  return ReadBack(state_->created.at(instance - 1)->Documents()->Item(index));
}

DocumentView ReportRun::MergeDocument() const { return ReadBack(state_->mergeDoc); }

void ReportRun::Save(int32_t instance, int32_t index, const std::string& path) const {
  SaveDocx(state_->created.at(instance - 1)->Documents()->Item(index), path);
}

const WordCallLog& ReportRun::CallLog() const { return *state_->log; }

const std::vector<std::string>& ReportRun::Messages() const { return state_->messages.shown; }

}  // namespace vexil::testing
