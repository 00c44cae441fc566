/*
 * Connects late-bound property access on clsVexilRCJ to its typed getters and setters. A put
 * converts its Variant before the setter runs, so a value that cannot be converted leaves the
 * field as it was.
 */
#include "component/cls_vexil_rcj.h"

#include <array>

namespace vexil::component {

namespace {

using automation::Access;
using automation::DispatchMember;
using automation::Variant;
using Args = std::span<Variant>;

// The get and the put of a property share name and id and differ only in access kind and argument
// count. Six properties make twelve rows; a seventh needs two more and an array size of 14.
constexpr std::array<DispatchMember<clsVexilRCJ>, 12> kMembers{{
    {"Name", kDispIdName, Access::kRead, 0, 0, [](clsVexilRCJ& r, Args) { return Variant(r.Name()); }},
    {"Name", kDispIdName, Access::kWrite, 1, 0,
     [](clsVexilRCJ& r, Args a) {
       r.SetName(a[0].ToString());
       return Variant();
     }},
    {"Unit", kDispIdUnit, Access::kRead, 0, 0, [](clsVexilRCJ& r, Args) { return Variant(r.Unit()); }},
    {"Unit", kDispIdUnit, Access::kWrite, 1, 0,
     [](clsVexilRCJ& r, Args a) {
       r.SetUnit(a[0].ToString());
       return Variant();
     }},
    {"Price", kDispIdPrice, Access::kRead, 0, 0, [](clsVexilRCJ& r, Args) { return Variant(r.Price()); }},
    {"Price", kDispIdPrice, Access::kWrite, 1, 0,
     [](clsVexilRCJ& r, Args a) {
       r.SetPrice(a[0].ToDouble());
       return Variant();
     }},
    {"Amount", kDispIdAmount, Access::kRead, 0, 0, [](clsVexilRCJ& r, Args) { return Variant(r.Amount()); }},
    {"Amount", kDispIdAmount, Access::kWrite, 1, 0,
     [](clsVexilRCJ& r, Args a) {
       r.SetAmount(a[0].ToDouble());
       return Variant();
     }},
    {"Rate", kDispIdRate, Access::kRead, 0, 0, [](clsVexilRCJ& r, Args) { return Variant(r.Rate()); }},
    {"Rate", kDispIdRate, Access::kWrite, 1, 0,
     [](clsVexilRCJ& r, Args a) {
       r.SetRate(a[0].ToDouble());
       return Variant();
     }},
    {"Sum", kDispIdSum, Access::kRead, 0, 0, [](clsVexilRCJ& r, Args) { return Variant(r.Sum()); }},
    {"Sum", kDispIdSum, Access::kWrite, 1, 0,
     [](clsVexilRCJ& r, Args a) {
       // Sum is stored as given and not worked out from Price, Amount or Rate, so changing one of
       // those leaves it untouched.
       r.SetSum(a[0].ToDouble());
       return Variant();
     }},
}};

}  // namespace

std::span<const DispatchMember<clsVexilRCJ>> clsVexilRCJ::Members() { return kMembers; }

}  // namespace vexil::component
