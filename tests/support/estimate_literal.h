// Builders for literal estimates (the JSON the estimate reader takes), so a test states only
// the entries it is about. Numbers are written with 17 significant digits, texts as they are
// (the builders do not escape: keep quotes and backslashes out of test names).
#pragma once

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vexil::testing::literal {

inline std::string Num(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}
inline std::string Str(const std::string& s) { return "\"" + s + "\""; }

// An entry's fields, written in the order given.
class Fields {
 public:
  Fields& Text(const char* name, const std::string& value) { return Raw(name, Str(value)); }
  Fields& Number(const char* name, double value) { return Raw(name, Num(value)); }
  Fields& Raw(const char* name, const std::string& json) {
    body_ += (body_.empty() ? "" : ", ") + Str(name) + ": " + json;
    return *this;
  }
  std::string Json() const { return "{" + body_ + "}"; }

 private:
  std::string body_;
};

inline std::string Array(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
  return out + "]";
}

// {"RGF": 3, "ZCF": "2.5元"}: values as JSON (a number, or Str("...") for a text).
inline std::string FeeTable(std::initializer_list<std::pair<const char*, std::string>> fees) {
  Fields f;
  for (const auto& [code, value] : fees) f.Raw(code, value);
  return f.Json();
}

inline std::string Resource(int kind, const std::string& name, const std::string& unit, double price,
                            double amount, double rate, double sum) {
  return Fields()
      .Number("kind", kind)
      .Text("name", name)
      .Text("unit", unit)
      .Number("price", price)
      .Number("amount", amount)
      .Number("rate", rate)
      .Number("sum", sum)
      .Json();
}

inline std::string FeeLine(const std::string& name, const std::string& basis, const std::string& code = "") {
  return Fields().Text("feeCode", code).Text("feeName", name).Text("feeBasis", basis).Json();
}

inline std::string Other(int kind, const std::string& name) {
  return Fields().Number("kind", kind).Text("name", name).Json();
}

inline std::string Bill(const std::string& key, const std::string& name,
                        const std::vector<std::string>& children,
                        std::optional<int> childCount = std::nullopt) {
  Fields f;
  f.Text("kind", "bill")
      .Text("key", key)
      .Text("code", "C-" + key)
      .Text("name", name)
      .Text("unit", "m2")
      .Number("quantity", 10)
      .Number("unitPrice", 12.3456)
      .Number("amount", 123.456)
      .Raw("children", Array(children));
  if (childCount) f.Number("childCount", *childCount);
  return f.Json();
}

inline std::string Group(const std::string& name, const std::vector<std::string>& children) {
  return Fields().Text("kind", "group").Text("name", name).Raw("children", Array(children)).Json();
}

inline std::string Estimate(const std::vector<std::string>& topGroups,
                            const std::string& projectName = "岚澄大厦") {
  return "{\"info\": {\"工程名称\": " + Str(projectName) + "}, \"root\": " + Group("root", topGroups) + "}";
}

}  // namespace vexil::testing::literal
