#include "tests/reports/support/report_run.h"

#include <gtest/gtest.h>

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
#include "tests/reports/support/engine_word.h"
#include "tests/reports/support/run_generator.h"
#include "tests/support/find_bill.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/test_dialog_presenter.h"

namespace vexil::testing {

using automation::MakeRef;
using automation::Ref;

struct ReportRun::State {
  Ref<host::ProjectDoc> doc;
  Ref<automation::Collection> selection = MakeRef<automation::Collection>();
  test_host::TestDialogPresenter dialog;
  RecordingMessageBox messages;
  // Shared with the wrapped Word objects, which write to it, while CallLog reads it after the run.
  std::shared_ptr<WordCallLog> log = std::make_shared<WordCallLog>();
  bool wrapWord = false;
  bool wordInstalled = true;
  std::optional<std::string> templateFolder;
  std::string mergeContent;
  bool mergeRun = false;
  Ref<word::Application> mergeApp;              // the merge run's instance (engine side)
  Ref<word::Document> mergeDoc;                 // mUnionDoc
  std::vector<Ref<word::Application>> created;  // engine side of every instance the report made

  // The engine instance a report gets when it creates Word; made before the run, so that
  // "Word.Application" can stand for this run's factory alone.
  Ref<word::Application> spare;

  // Hands out the spare once; a second request in the same run finds it gone and raises the error
  // for an object that cannot be created. The bare engine instance goes into `created` even when
  // the report gets the wrapped one.
  Ref<automation::Object> NewApplication() {
    if (!spare) automation::errors::Raise(automation::errors::kCannotCreateObject);
    Ref<word::Application> app = std::exchange(spare, nullptr);
    created.push_back(app);
    return Ref<automation::Object>(wrapWord ? WrapFailing(app, log) : app);
  }

  // Through the object's entry point, or with another template folder the generator directly
  // (none: nothing runs).
  void Run(const std::function<void(component::clsVexil&)>& viaObject, Generator direct) {
    automation::SetMessageBoxService(&messages);
    // Both engine instances are made before the factory is registered, because
    // CreateEngineApplication installs and uninstalls Word around each creation.
    if (mergeRun) mergeApp = CreateEngineApplication();
    if (wordInstalled) {
      spare = CreateEngineApplication();
      automation::RegisterClassObject("Word.Application", [this] { return NewApplication(); });
    }
    component::SetDialogPresenter(&dialog);
    dialog.unionCheck = mergeRun ? 1 : 0;
    // This only stores the work; it runs during host->Init below, when the presenter has the
    // dialog loaded.
    dialog.whileLoaded = [&](component::RunState& run) {
      if (mergeRun) {
        run.mWordApp = wrapWord ? WrapFailing(mergeApp, log) : mergeApp;
        // With a wrapped Word, adding the document and making it visible are logged and count
        // towards the number given to FailWordCall. The text below is set through mergeApp and
        // does not count.
        run.mUnionDoc = run.mWordApp->Documents()->Add();
        run.mWordApp->SetVisible(true);
        mergeDoc = mergeApp->ActiveDocument();
        mergeDoc->Range(0, 0)->SetText(mergeContent);
      }
      if (templateFolder) {
        Ref<automation::Collection> bills;
        if (direct)
          RunGenerator(direct, run, bills, *templateFolder, [](const automation::AutomationError&) {});
      } else {
        auto object = MakeRef<component::clsVexil>();
        viaObject(*object);
      }
      // The run state gives up its references here, while mergeApp and mergeDoc keep the merge
      // document alive for reading.
      run.mUnionDoc.reset();
      run.mWordApp.reset();
    };
    auto host = MakeRef<component::clsVexil>();
    automation::Variant projectDoc(doc), bills(selection);
    host->Init(projectDoc, bills);
    // The presenter, the factory and the message box service all refer to this State, so none may
    // stay registered after the run.
    component::SetDialogPresenter(nullptr);
    automation::RevokeClassObject("Word.Application");
    automation::SetMessageBoxService(nullptr);
  }
};

ReportRun::ReportRun(const std::string& estimateJson) : state_(std::make_unique<State>()) {
  state_->doc = estimate::ParseEstimate(estimateJson, "literal.json");
}

// Defined here because destroying the unique_ptr needs the complete State type.
ReportRun::~ReportRun() = default;

Ref<host::ProjectDoc> ReportRun::Doc() const { return state_->doc; }

void ReportRun::Select(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    Ref<host::BillItem> bill = FindBill(state_->doc->RootGroup(), key);
    EXPECT_TRUE(bill) << "no bill item " << key;
    state_->selection->Add(automation::Variant(bill));
  }
}

// Adds to the same collection as Select, so calling both lists bills twice. Errors while
// collecting are ignored.
void ReportRun::SelectAll() {
  const Ref<host::BillGroup> root = state_->doc->RootGroup();
  host::CollectBills(root, state_->selection, [](const automation::AutomationError&) {});
}

void ReportRun::StartMergeRun(const std::string& earlierContent) {
  state_->mergeRun = true;
  state_->mergeContent = earlierContent;
}

// Also switches on the wrapper, without which CallLog stays empty; 0 fails no call and just
// records them.
void ReportRun::FailWordCall(int32_t n) {
  state_->wrapWord = true;
  state_->log->failAt = n;
}

void ReportRun::WithoutWord() { state_->wordInstalled = false; }

void ReportRun::UseTemplateFolder(const std::string& folder) { state_->templateFolder = folder; }

// With another template folder only the key "QDFX" has a generator to call directly; for other
// keys nothing is exported.
void ReportRun::Export(const std::string& key) {
  state_->Run(
      [&](component::clsVexil& object) {
        automation::Variant catalogKey(key);
        object.Export(catalogKey);
      },
      key == "QDFX" ? &reports::ExportQDFX1 : nullptr);
}

void ReportRun::ExportWholeProject() {
  state_->Run([](component::clsVexil& object) { object.ExportQDFX(); }, &reports::ExportQDFX);
}

int32_t ReportRun::WordInstances() const { return static_cast<int32_t>(state_->created.size()); }

// Instance 0 is the merge run's Word; 1 is the first one the report created, held at index 0 of
// `created`. A number beyond those throws from at().
int32_t ReportRun::DocumentCount(int32_t instance) const {
  const Ref<word::Application>& app =
      instance == 0 ? state_->mergeApp : state_->created.at(static_cast<size_t>(instance - 1));
  return app->Documents()->Count();
}

// Instances count from 1 here, with no 0 for the merge run, whose document comes from
// MergeDocument.
docx::DocumentView ReportRun::Document(int32_t instance, int32_t index) const {
  return ReadBack(state_->created.at(static_cast<size_t>(instance - 1))->Documents()->Item(index));
}

docx::DocumentView ReportRun::MergeDocument() const { return ReadBack(state_->mergeDoc); }

void ReportRun::Save(int32_t instance, int32_t index, const std::string& path) const {
  SaveDocx(state_->created.at(static_cast<size_t>(instance - 1))->Documents()->Item(index), path);
}

const WordCallLog& ReportRun::CallLog() const { return *state_->log; }

std::vector<std::string> ReportRun::Messages() const { return state_->messages.Prompts(); }

}  // namespace vexil::testing
