/*
 * Carries out the late-bound calls on clsVexil. Init puts the project and the bill collection into
 * the run state and shows the dialog modally; Export looks up a catalog key and runs the matching
 * generator method, and each of those goes through RunGenerator. The dialog creates a new clsVexil
 * for each report, so the objects reach a generator through the run state and not through the
 * instance Init was called on. They are there only until the dialog unloads, so reports run while
 * Init is still waiting in ShowModal.
 */
#include "component/cls_vexil.h"

#include <array>
#include <cassert>

#include "automation/platform.h"
#include "component/catalog.h"
#include "component/dialog_presenter.h"
#include "component/error_log.h"
#include "component/run_state.h"
#include "component/template_folder.h"
#include "host/collect_bills.h"
#include "reports/common/report_context.h"
#include "reports/generators.h"

namespace vexil::component {

namespace {

using automation::Access;
using automation::DispatchMember;
using automation::Ref;

// A function-local static is built on first use, so a trace can be set even during another file's
// static initialisation.
MemberTrace& Trace() {
  static MemberTrace trace;
  return trace;
}

void Entered(std::string_view member) {
  if (Trace()) Trace()(member);
}

// A by-reference object parameter of a typed interface: Empty and Nothing stay Nothing.
template <class T>
Ref<T> ObjectParameter(const Variant& value) {
  Ref<automation::Object> object = value.ToObject();
  if (!object) return nullptr;
  return automation::As<T>(object);
}

// The number after the access kind is the argument count. The lambdas index a[0] and a[1]
// unchecked and rely on the class's strict argument rule to have refused any other count.
constexpr std::array<DispatchMember<clsVexil>, 7> kMembers{{
    {"Init", kDispIdInit, Access::kRead, 2, 0,
     [](clsVexil& o, std::span<Variant> a) { return o.Init(a[0], a[1]); }},
    {"Export", kDispIdExport, Access::kRead, 1, 0,
     [](clsVexil& o, std::span<Variant> a) { return o.Export(a[0]); }},
    {"ExportQDFX", kDispIdExportQDFX, Access::kRead, 0, 0,
     [](clsVexil& o, std::span<Variant>) { return o.ExportQDFX(); }},
    {"ExportQDFX1", kDispIdExportQDFX1, Access::kRead, 0, 0,
     [](clsVexil& o, std::span<Variant>) { return o.ExportQDFX1(); }},
    {"ExportQDFX2", kDispIdExportQDFX2, Access::kRead, 0, 0,
     [](clsVexil& o, std::span<Variant>) { return o.ExportQDFX2(); }},
    {"ExportQDFX3", kDispIdExportQDFX3, Access::kRead, 0, 0,
     [](clsVexil& o, std::span<Variant>) { return o.ExportQDFX3(); }},
    {"ExportQDFXHZ", kDispIdExportQDFXHZ, Access::kRead, 0, 0,
     [](clsVexil& o, std::span<Variant>) { return o.ExportQDFXHZ(); }},
}};

struct GeneratorMethod {
  std::string_view name;
  Variant (clsVexil::*method)();
};

// Names are compared with the catalog's generator names character for character, so a generator
// added to the catalog needs its row here too.
constexpr std::array<GeneratorMethod, 5> kGeneratorMethods{{
    {"ExportQDFX", &clsVexil::ExportQDFX},
    {"ExportQDFX1", &clsVexil::ExportQDFX1},
    {"ExportQDFX2", &clsVexil::ExportQDFX2},
    {"ExportQDFX3", &clsVexil::ExportQDFX3},
    {"ExportQDFXHZ", &clsVexil::ExportQDFXHZ},
}};

}  // namespace

void SetMemberTrace(MemberTrace trace) { Trace() = std::move(trace); }

std::span<const DispatchMember<clsVexil>> clsVexil::Members() { return kMembers; }

Variant clsVexil::Init(Variant& mcDoc, Variant& mBillArr) {
  Entered("Init");
  // Both converted before either is stored, so a type mismatch leaves the run state as it was.
  Ref<host::ProjectDoc> doc = ObjectParameter<host::ProjectDoc>(mcDoc);
  Ref<automation::Collection> bills = ObjectParameter<automation::Collection>(mBillArr);
  RunState& run = CurrentRunState();
  run.mcDoc = std::move(doc);
  run.mBillArr = std::move(bills);
  try {
    // Blocks until the dialog is unloaded; meanwhile its OK click makes further clsVexil objects
    // that read this same run state.
    CurrentDialogPresenter().ShowModal(run);
  } catch (...) {
    // A dialog that never loaded has no unload to release them; the host gets its objects back.
    run.mBillArr.reset();
    run.mcDoc.reset();
    throw;
  }
  return {};
}

Variant clsVexil::Export(Variant& RptCatalog) {
  Entered("Export");
  automation::DoEvents();
  const std::string key = RptCatalog.ToString();
  for (const CatalogEntry& entry : kReportCatalog) {
    if (key != entry.key) continue;
    // The catalog key is not the method name: by the header's list, key "QDFX1" belongs to
    // ExportQDFX2. Hence two lookups, key to generator name, then name to method. The return after
    // the call means that at most one report runs per Export.
    for (const GeneratorMethod& generator : kGeneratorMethods)
      if (generator.name == entry.generator) {
        (this->*generator.method)();
        return {};
      }
    assert(false && "the catalog names a generator clsVexil does not have");
  }
  return {};
}

Variant clsVexil::ExportQDFX() {
  RunGenerator("ExportQDFX", &reports::ExportQDFX);
  return {};
}
Variant clsVexil::ExportQDFX1() {
  RunGenerator("ExportQDFX1", &reports::ExportQDFX1);
  return {};
}
Variant clsVexil::ExportQDFX2() {
  RunGenerator("ExportQDFX2", &reports::ExportQDFX2);
  return {};
}
Variant clsVexil::ExportQDFX3() {
  RunGenerator("ExportQDFX3", &reports::ExportQDFX3);
  return {};
}
Variant clsVexil::ExportQDFXHZ() {
  RunGenerator("ExportQDFXHZ", &reports::ExportQDFXHZ);
  return {};
}

// The context lives only for this call, and its callback captures this, so a generator must not
// keep either after it returns. The run state is read afresh for each run.
void clsVexil::RunGenerator(std::string_view name, void (*generator)(reports::ReportContext&)) {
  // A report started through Export is traced twice, first as "Export" and then under its
  // generator's name.
  Entered(name);
  reports::ReportContext context{ReportRunOf(CurrentRunState()), mBills,
                                 [this](const Ref<host::BillGroup>& group) { CollectBills(group); },
                                 TemplateFolder()};
  generator(context);
}

void clsVexil::CollectBills(const Ref<host::BillGroup>& group) {
  // An error handed to this callback is logged instead of thrown. With this as the source, the
  // record reads "clsVexil.CollectBills()" before the error number.
  host::CollectBills(group, mBills, [this](const automation::AutomationError& error) {
    LogError(this, "CollectBills", "", error);
  });
}

}  // namespace vexil::component
