// clsVexilRCJ: a record of one labour, material or machine line of a quota item, used by the
// reports as a row buffer. A new record holds empty texts and zeros.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "automation/dispatch.h"

namespace vexil::component {

// Dispatch ids of _clsVexilRCJ; each property has a get and a put under its id.
inline constexpr automation::DispId kDispIdName = 0x40030000;
inline constexpr automation::DispId kDispIdUnit = 0x40030001;
inline constexpr automation::DispId kDispIdPrice = 0x40030002;
inline constexpr automation::DispId kDispIdAmount = 0x40030003;
inline constexpr automation::DispId kDispIdRate = 0x40030004;
inline constexpr automation::DispId kDispIdSum = 0x40030005;

// Called late-bound, a get takes no arguments and a put its one value (450 for any other count);
// a put converts the value as the property's type wants (13 when it cannot).
class clsVexilRCJ : public automation::TableDispatch<clsVexilRCJ, automation::ArgumentRule::kStrict> {
 public:
  std::string ClassName() const override { return "clsVexilRCJ"; }
  static std::span<const automation::DispatchMember<clsVexilRCJ>> Members();

  const std::string& Name() const { return name_; }
  const std::string& Unit() const { return unit_; }
  double Price() const { return price_; }
  double Amount() const { return amount_; }
  double Rate() const { return rate_; }
  double Sum() const { return sum_; }
  void SetName(std::string value) { name_ = std::move(value); }
  void SetUnit(std::string value) { unit_ = std::move(value); }
  void SetPrice(double value) { price_ = value; }
  void SetAmount(double value) { amount_ = value; }
  void SetRate(double value) { rate_ = value; }
  void SetSum(double value) { sum_ = value; }

 private:
  std::string name_, unit_;
  double price_ = 0, amount_ = 0, rate_ = 0, sum_ = 0;
};

}  // namespace vexil::component
