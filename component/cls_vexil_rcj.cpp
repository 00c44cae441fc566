/*
 * Exposes the record's six properties to automation callers through one table that both name
 * lookup and Invoke use. A get wraps the field in a Variant; a put converts its argument to text
 * or a number, stores it and returns an empty Variant. Nothing is calculated or checked for range
 * here.
 */
#include "component/cls_vexil_rcj.h"

#include <array>

namespace vexil::component {

namespace {

using automation::DispatchMember;
using automation::InvokeKind;
using automation::Variant;
using Args = std::span<Variant>;

// Each property has two rows with the same name and id, and only the kind tells them apart. A new
// property needs both rows and an array size raised by two.
constexpr std::array<DispatchMember<clsVexilRCJ>, 12> kMembers{{
    {"Name", kDispIdName, InvokeKind::PropertyGet, 0, [](clsVexilRCJ& r, Args) { return Variant(r.Name()); }},
    {"Name", kDispIdName, InvokeKind::PropertyPut, 1,
     [](clsVexilRCJ& r, Args a) {
       // The conversion runs before the setter, so one that raises leaves the old value in place.
       // The other puts work the same way.
       r.SetName(a[0].ToString());
       return Variant();
     }},
    {"Unit", kDispIdUnit, InvokeKind::PropertyGet, 0, [](clsVexilRCJ& r, Args) { return Variant(r.Unit()); }},
    {"Unit", kDispIdUnit, InvokeKind::PropertyPut, 1,
     [](clsVexilRCJ& r, Args a) {
       r.SetUnit(a[0].ToString());
       return Variant();
     }},
    {"Price", kDispIdPrice, InvokeKind::PropertyGet, 0,
     [](clsVexilRCJ& r, Args) { return Variant(r.Price()); }},
    {"Price", kDispIdPrice, InvokeKind::PropertyPut, 1,
     [](clsVexilRCJ& r, Args a) {
       r.SetPrice(a[0].ToDouble());
       return Variant();
     }},
    {"Amount", kDispIdAmount, InvokeKind::PropertyGet, 0,
     [](clsVexilRCJ& r, Args) { return Variant(r.Amount()); }},
    {"Amount", kDispIdAmount, InvokeKind::PropertyPut, 1,
     [](clsVexilRCJ& r, Args a) {
       r.SetAmount(a[0].ToDouble());
       return Variant();
     }},
    {"Rate", kDispIdRate, InvokeKind::PropertyGet, 0, [](clsVexilRCJ& r, Args) { return Variant(r.Rate()); }},
    {"Rate", kDispIdRate, InvokeKind::PropertyPut, 1,
     [](clsVexilRCJ& r, Args a) {
       r.SetRate(a[0].ToDouble());
       return Variant();
     }},
    {"Sum", kDispIdSum, InvokeKind::PropertyGet, 0, [](clsVexilRCJ& r, Args) { return Variant(r.Sum()); }},
    {"Sum", kDispIdSum, InvokeKind::PropertyPut, 1,
     [](clsVexilRCJ& r, Args a) {
       // Stored as given: later changes to Price, Amount or Rate do not update it.
       r.SetSum(a[0].ToDouble());
       return Variant();
     }},
}};

}  // namespace

automation::DispId clsVexilRCJ::GetIDsOfNames(std::string_view name) {
  return automation::FindDispId<clsVexilRCJ>(kMembers, name);
}

Variant clsVexilRCJ::Invoke(automation::DispId id, InvokeKind kind, Args arguments) {
  return automation::InvokeMember<clsVexilRCJ>(kMembers, *this, id, kind, arguments);
}

}  // namespace vexil::component
