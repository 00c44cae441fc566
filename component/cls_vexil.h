// clsVexil: the component's entry class. The host calls Init; the report selection dialog
// creates one clsVexil per ticked report and calls Export with the report's catalog key.
//
// Every public operation takes its parameters by reference and returns an empty Variant. None
// traps errors: a failure goes to the caller.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "automation/collection.h"
#include "automation/dispatch.h"
#include "host/project_model.h"

namespace vexil::reports {
struct ReportContext;
}

namespace vexil::component {

using automation::DispId;
using automation::Variant;

// Dispatch ids of _clsVexil.
inline constexpr DispId kDispIdInit = 0x60030000;
inline constexpr DispId kDispIdExport = 0x60030001;
inline constexpr DispId kDispIdExportQDFX = 0x60030002;
inline constexpr DispId kDispIdExportQDFX1 = 0x60030005;
inline constexpr DispId kDispIdExportQDFX2 = 0x60030006;
inline constexpr DispId kDispIdExportQDFX3 = 0x60030007;
inline constexpr DispId kDispIdExportQDFXHZ = 0x60030008;

// Called late-bound, each member takes exactly its parameters (450 for any other count).
class clsVexil : public automation::TableDispatch<clsVexil, automation::ArgumentRule::kStrict> {
 public:
  std::string ClassName() const override { return "clsVexil"; }
  static std::span<const automation::DispatchMember<clsVexil>> Members();

  // Stores mcDoc (a ProjectDoc, or Empty/Nothing) and mBillArr (a Collection, or Empty/Nothing)
  // in the run state, each with an added reference, then shows the report selection dialog
  // modally; returns when it is unloaded (which releases both). 13 for another value. When the
  // dialog cannot be shown, both are released before the error goes to the caller.
  Variant Init(Variant& mcDoc, Variant& mBillArr);
  // Runs the generator of the catalog entry whose key equals RptCatalog exactly; any other key
  // does nothing.
  Variant Export(Variant& RptCatalog);

  Variant ExportQDFX();    // whole-project unit-price analysis
  Variant ExportQDFX1();   // decoration unit-price analysis ("QDFX")
  Variant ExportQDFX2();   // installation unit-price analysis ("QDFX1")
  Variant ExportQDFX3();   // installation unit-price calculation ("QDFX2")
  Variant ExportQDFXHZ();  // quotation summary ("QDFXBJHZ")

  // The bill collection the running report works on; empty outside a generator.
  const automation::Ref<automation::Collection>& Bills() const { return mBills; }

 private:
  // Appends the group's bill items to mBills; each trapped error goes to the error log.
  void CollectBills(const automation::Ref<host::BillGroup>& group);
  void RunGenerator(std::string_view name, void (*generator)(reports::ReportContext&));

  friend class clsVexilTestPeer;  // tests reach CollectBills through it

  automation::Ref<automation::Collection> mBills;
};

// For tests and diagnostics: called with the member's name each time Init, Export or one of the
// generators of any clsVexil starts. Empty by default.
using MemberTrace = std::function<void(std::string_view member)>;
void SetMemberTrace(MemberTrace trace);

}  // namespace vexil::component
