/*
 * Puts COM faces on two runtime objects and creates them for callers that name an interface. A
 * host's call enters a vtable method, which checks its pointers and does text and VARIANT
 * conversion inside Guarded, so that a failure there is reported under the member's name. Report
 * methods nest a second layer: RunReportCall sits inside the guard, so the installed wrapper meets
 * an exception before it becomes an HRESULT. Both classes are built through the Create template,
 * which settles the reference count.
 */
#include "windows/com/server_classes.h"

#include <string>
#include <string_view>

#include "component/cls_vexil.h"
#include "component/cls_vexil_rcj.h"
#include "vexil_idl.h"
#include "windows/com/bridge/exception_barrier.h"
#include "windows/com/bridge/text_conversion.h"
#include "windows/com/bridge/variant_bridge.h"
#include "windows/com/com_identifiers.h"
#include "windows/com/dual_object.h"
#include "windows/com/report_call_hook.h"
#include "windows/host/host_arguments.h"

namespace vexil::com {

namespace {

using automation::Ref;
using automation::Variant;

class ClsVexilObject final : public DualObject<_clsVexil> {
 public:
  ClsVexilObject() : DualObject(kClsVexilInterfaceId), object_(automation::MakeRef<component::clsVexil>()) {}

  automation::Object* STDMETHODCALLTYPE RuntimeObject() override { return object_.get(); }

  HRESULT STDMETHODCALLTYPE Init(VARIANT* mcDoc, VARIANT* mBillArr, VARIANT* result) override {
    if (!mcDoc || !mBillArr || !result) return E_POINTER;
    // VariantInit, not VariantClear: an out VARIANT may hold garbage on entry, and clearing would
    // free what the garbage points to. Nothing is stored in it later, so the host reads Empty
    // after success too.
    VariantInit(result);
    return Guarded("Init", [&] {
      // Both arguments are converted inside the guard, so one that cannot be adapted fails as an
      // error of Init, before the runtime object is touched.
      Variant doc = host_adapters::ProjectDocArgument(VariantFromCom(*mcDoc));
      Variant bills = host_adapters::BillCollectionArgument(VariantFromCom(*mBillArr));
      object_->Init(doc, bills);
    });
  }
  HRESULT STDMETHODCALLTYPE Export(BSTR* RptCatalog, VARIANT* result) override {
    if (!RptCatalog || !result) return E_POINTER;
    VariantInit(result);
    return Guarded("Export", [&] {
      // The wrapper gets a view of this string and the inner lambda captures it by reference. A
      // wrapper must therefore run the call before it returns and keep neither of them.
      const std::string text = Utf8FromBstr(*RptCatalog);
      RunReportCall("Export", text, [&] {
        Variant key(text);
        object_->Export(key);
      });
    });
  }
  HRESULT STDMETHODCALLTYPE ExportQDFX(VARIANT* result) override {
    return Generator(result, "ExportQDFX", &component::clsVexil::ExportQDFX);
  }
  HRESULT STDMETHODCALLTYPE ExportQDFX1(VARIANT* result) override {
    return Generator(result, "ExportQDFX1", &component::clsVexil::ExportQDFX1);
  }
  HRESULT STDMETHODCALLTYPE ExportQDFX2(VARIANT* result) override {
    return Generator(result, "ExportQDFX2", &component::clsVexil::ExportQDFX2);
  }
  HRESULT STDMETHODCALLTYPE ExportQDFX3(VARIANT* result) override {
    return Generator(result, "ExportQDFX3", &component::clsVexil::ExportQDFX3);
  }
  HRESULT STDMETHODCALLTYPE ExportQDFXHZ(VARIANT* result) override {
    return Generator(result, "ExportQDFXHZ", &component::clsVexil::ExportQDFXHZ);
  }

 private:
  // Shared body of the report methods without an argument: the member pointer picks the runtime
  // method, and `method` names the call to both the guard and the wrapper. The Variant the
  // generator returns is dropped, so `result` stays Empty.
  HRESULT Generator(VARIANT* result, std::string_view method, Variant (component::clsVexil::*generator)()) {
    if (!result) return E_POINTER;
    VariantInit(result);
    return Guarded(method, [&] { RunReportCall(method, {}, [&] { ((*object_).*generator)(); }); });
  }

  Ref<component::clsVexil> object_;
};

class ClsVexilRCJObject final : public DualObject<_clsVexilRCJ> {
 public:
  ClsVexilRCJObject()
      : DualObject(kClsVexilRCJInterfaceId), record_(automation::MakeRef<component::clsVexilRCJ>()) {}

  automation::Object* STDMETHODCALLTYPE RuntimeObject() override { return record_.get(); }

  HRESULT STDMETHODCALLTYPE get_Name(BSTR* value) override { return Text(value, "Name", record_->Name()); }
  HRESULT STDMETHODCALLTYPE put_Name(BSTR value) override {
    return Guarded("Name", [&] { record_->SetName(Utf8FromBstr(value)); });
  }
  HRESULT STDMETHODCALLTYPE get_Unit(BSTR* value) override { return Text(value, "Unit", record_->Unit()); }
  HRESULT STDMETHODCALLTYPE put_Unit(BSTR value) override {
    return Guarded("Unit", [&] { record_->SetUnit(Utf8FromBstr(value)); });
  }
  HRESULT STDMETHODCALLTYPE get_Price(double* value) override { return Number(value, record_->Price()); }
  // The comma runs the setter, then yields S_OK. A double needs no conversion, so the numeric
  // properties bypass Guarded.
  HRESULT STDMETHODCALLTYPE put_Price(double value) override { return record_->SetPrice(value), S_OK; }
  HRESULT STDMETHODCALLTYPE get_Amount(double* value) override { return Number(value, record_->Amount()); }
  HRESULT STDMETHODCALLTYPE put_Amount(double value) override { return record_->SetAmount(value), S_OK; }
  HRESULT STDMETHODCALLTYPE get_Rate(double* value) override { return Number(value, record_->Rate()); }
  HRESULT STDMETHODCALLTYPE put_Rate(double value) override { return record_->SetRate(value), S_OK; }
  HRESULT STDMETHODCALLTYPE get_Sum(double* value) override { return Number(value, record_->Sum()); }
  HRESULT STDMETHODCALLTYPE put_Sum(double value) override { return record_->SetSum(value), S_OK; }

 private:
  // Clears the output before converting, so a failed conversion leaves the host a null string
  // instead of an undefined pointer. On success the host owns the BSTR and frees it.
  HRESULT Text(BSTR* out, std::string_view property, const std::string& text) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return Guarded(property, [&] { *out = BstrFromUtf8(text); });
  }
  static HRESULT Number(double* out, double value) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }

  Ref<component::clsVexilRCJ> record_;
};

// Builds a T and hands it out under the interface asked for. The count goes 1 after new, 2 after a
// successful QueryInterface, 1 after Release, which is the caller's reference. If the interface is
// refused it goes from 1 to 0, and the object is gone.
template <class T>
HRESULT Create(REFIID interfaceId, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  T* instance = nullptr;
  // The constructor also creates the runtime object and may throw, which must not cross into COM.
  // The language frees the memory of a failed new, so there is nothing to release here.
  try {
    instance = new T();
  } catch (...) {
    return HresultOfCaughtException(nullptr, "ClassFactory.CreateInstance");
  }
  const HRESULT result = instance->QueryInterface(interfaceId, object);
  instance->Release();
  return result;
}

}  // namespace

HRESULT CreateClsVexil(REFIID interfaceId, void** object) {
  return Create<ClsVexilObject>(interfaceId, object);
}
HRESULT CreateClsVexilRCJ(REFIID interfaceId, void** object) {
  return Create<ClsVexilRCJObject>(interfaceId, object);
}

}  // namespace vexil::com
