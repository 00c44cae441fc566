#include "automation/variant.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "automation/number_conversion.h"

namespace vexil::automation {

namespace {

// A text read as a number the way automation coerces a String variant: the whole text must be
// a number (blanks around it allowed); anything else is a type mismatch.
double ParseWholeNumber(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) errors::Raise(errors::kTypeMismatch);
  size_t e = s.find_last_not_of(" \t");
  std::string t = s.substr(b, e - b + 1);
  // The system's separator, of any length, reads as "."; "." itself is taken as well.
  const std::string_view separator = SystemDecimalSeparator();
  if (separator != ".")
    for (size_t at = t.find(separator); at != std::string::npos; at = t.find(separator, at + 1))
      t.replace(at, separator.size(), ".");
  // Plain decimal forms only: not "inf", "nan" or hexadecimal.
  if (t.find_first_not_of("0123456789+-.eE") != std::string::npos) errors::Raise(errors::kTypeMismatch);
  // from_chars reads "." whatever the locale; it takes no leading "+".
  const char* first = t.data();
  const char* last = t.data() + t.size();
  // Skips one leading plus, so "+5" reads as 5. "+-5" keeps it and fails in from_chars, as does a
  // lone "+".
  if (first != last && *first == '+' && first + 1 != last && first[1] != '-') ++first;
  double v = 0;
  const auto [end, error] = std::from_chars(first, last, v);
  // Text left over is refused: "1-2" stops after the 1. A number out of range, such as "1E999", is
  // a type mismatch too, not an overflow.
  if (error != std::errc() || end != last) errors::Raise(errors::kTypeMismatch);
  return v;
}

}  // namespace

double Variant::ToDouble() const {
  switch (Type()) {
    case VariantType::Empty: return 0;
    case VariantType::Integer: return std::get<int16_t>(v_);
    case VariantType::Long: return std::get<int32_t>(v_);
    case VariantType::Double: return std::get<double>(v_);
    // True counts as -1, so it becomes -1 in ToLong as well.
    case VariantType::Boolean: return std::get<bool>(v_) ? -1 : 0;
    case VariantType::String: return ParseWholeNumber(std::get<std::string>(v_));
    case VariantType::Object: break;
  }
  errors::Raise(errors::kTypeMismatch);
}

int32_t Variant::ToLong() const {
  const double d = ToDouble();
  // Conversion to Long rounds halves to even and overflows beyond 32 bits (error 6).
  const double r = std::nearbyint(d);
  // Written as a negated range so that NaN, which fails both comparisons, also overflows. The
  // check follows the rounding: 2147483647.4 passes, 2147483647.5 becomes 2147483648 and raises.
  // 2.5 gives 2 and 3.5 gives 4.
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
    errors::Raise(6, "Overflow");
  return static_cast<int32_t>(r);
}

bool Variant::ToBool() const {
  if (Type() == VariantType::Boolean) return std::get<bool>(v_);
  if (Type() == VariantType::String) {
    std::string t = std::get<std::string>(v_);
    for (char& c : t) c = static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
    const size_t b = t.find_first_not_of(' '), e = t.find_last_not_of(' ');
    if (b != std::string::npos) t = t.substr(b, e - b + 1);
    if (t == "true") return true;
    if (t == "false") return false;
  }
  // Here "0" gives False and "-1" True. An empty text raises 13, while an Empty variant gives
  // False.
  return ToDouble() != 0;
}

std::string Variant::ToString() const {
  switch (Type()) {
    case VariantType::Empty: return "";
    case VariantType::Integer: return std::to_string(std::get<int16_t>(v_));
    case VariantType::Long: return std::to_string(std::get<int32_t>(v_));
    case VariantType::Double: return CStr(std::get<double>(v_));
    case VariantType::Boolean: return std::get<bool>(v_) ? "True" : "False";
    case VariantType::String: return std::get<std::string>(v_);
    case VariantType::Object: break;
  }
  errors::Raise(errors::kTypeMismatch);
}

Ref<Object> Variant::ToObject() const {
  if (Type() == VariantType::Empty) return nullptr;
  if (Type() != VariantType::Object) errors::Raise(errors::kTypeMismatch);
  return std::get<Ref<Object>>(v_);
}

std::string DebugString(const Variant& v) {
  switch (v.Type()) {
    case VariantType::Empty: return "Empty";
    case VariantType::Integer: return "Integer(" + v.ToString() + ")";
    case VariantType::Long: return "Long(" + v.ToString() + ")";
    // Uses the invariant form, since ToString would make the output depend on the locale's
    // separator.
    case VariantType::Double: return "Double(" + InvariantNumberText(v.ToDouble()) + ")";
    case VariantType::Boolean: return "Boolean(" + v.ToString() + ")";
    case VariantType::String: return "String(\"" + v.ToString() + "\")";
    case VariantType::Object: {
      auto o = v.ToObject();
      // An Object variant may hold an empty Ref, and calling ClassName through that would raise
      // error 91.
      return o ? "Object(" + o->ClassName() + ")" : "Nothing";
    }
  }
  return "?";
}

void PrintTo(const Variant& v, std::ostream* os) { *os << DebugString(v); }

}  // namespace vexil::automation
