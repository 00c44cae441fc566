// Variant: the value type of automation calls.
//
// Empty reads as 0 or "" where a number or a text is wanted. Texts are UTF-8. Numbers convert to
// text as CStr does: 15 significant digits, the system's decimal separator; texts convert to
// numbers only when the whole text is one (blanks around it allowed), else 13.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "automation/object.h"

namespace vexil::automation {

enum class VariantType { Empty, Integer, Long, Double, String, Boolean, Object };

class Variant {
 public:
  Variant() = default;
  static Variant Integer(int16_t v) {
    Variant x;
    x.v_ = v;
    return x;
  }
  Variant(int32_t v) : v_(v) {}
  Variant(double v) : v_(v) {}
  Variant(bool v) : v_(v) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(std::string_view v) : v_(std::string(v)) {}
  Variant(const char* v) : v_(std::string(v)) {}
  template <class T>
  Variant(const Ref<T>& o) : v_(Ref<Object>(o.get())) {}

  VariantType Type() const { return static_cast<VariantType>(v_.index()); }
  bool IsEmpty() const { return Type() == VariantType::Empty; }
  bool IsObject() const { return Type() == VariantType::Object; }

  // Conversions as automation coerces: raise 13 (type mismatch) where none exists.
  double ToDouble() const;
  int32_t ToLong() const;
  bool ToBool() const;  // numbers: not 0; texts: "True"/"False" in any case, or a number
  std::string ToString() const;
  Ref<Object> ToObject() const;  // Nothing for Empty; 13 for other non-objects

  template <class T>
  Ref<T> ToObjectAs() const {
    return As<T>(ToObject());
  }

  friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

 private:
  std::variant<std::monostate, int16_t, int32_t, double, std::string, bool, Ref<Object>> v_;
};

// Printers for test failures: "Empty", "Long(3)", "String(\"a\")", "Object(clsVexil)", "Nothing".
std::string DebugString(const Variant& v);
void PrintTo(const Variant& v, std::ostream* os);

}  // namespace vexil::automation
