/*
 * Builds the awkward estimates as JSON text. Two are short literals; the others go through
 * OneBill, which sets texts, number fields and the lines written by Resource into a fixed tree.
 * Fragments are pasted in without escaping, so each must already be valid JSON where it lands.
 * Both public functions keep their result in a local static, built on the first call and shared by
 * reference.
 */
#include "tests/bad_input/awkward_estimates.h"

namespace vexil::testing {
namespace {

// The name is put between quotes added here and must need no escaping. The price is pasted as a
// bare number, so a case can pass digits that a double would not keep.
std::string Resource(int kind, const std::string& name, const std::string& price) {
  return R"({"kind": )" + std::to_string(kind) + R"(, "name": ")" + name + R"(", "unit": "工日", "price": )" +
         price + R"(, "amount": 2, "rate": 1, "sum": 3})";
}

// One division holding one bill item with one quota item and one main-material entry.
std::string OneBill(const std::string& texts, const std::string& numbers, const std::string& resources) {
  // Here texts is a complete JSON value with its own quotes, numbers is a run of fields without a
  // comma at either end, and resources is the inside of an array.
  return R"({"info": {"工程名称": )" + texts + R"(}, "root": {"kind": "group", "name": "p", "children": [
    {"kind": "group", "name": )" +
         texts + R"(, "total": 1, "children": [
      {"kind": "bill", "key": "B1", "code": )" +
         texts + R"(, "name": )" + texts + R"(, "unit": )" + texts + R"(,)" + numbers +
         R"(, "feeLines": [{"feeCode": "GLF", "feeName": )" + texts + R"(, "feeBasis": "RGF", "rate": 18}],
       "children": [
         {"kind": "quota", "code": "A1", "name": )" +
         texts + R"(, "displayName": )" + texts + R"(, "unit": "m2",)" + numbers +
         R"(, "labourCost": 1, "materialCost": 2, "machineCost": 3, "managementFee": 4, "profit": 5,
          "fees": {"RGF": 1, "SUM": 2}, "feeLines": [{"feeCode": "LRF", "feeName": "利润", "feeBasis": "RGF", "rate": 7}],
          "resources": [)" +
         resources + R"(]},
         {"kind": "material", "code": "Z1", "name": )" +
         texts + R"(, "unit": "m2",)" + numbers +
         R"(, "materialCost": 1, "rate": 1, "profit": 1, "fees": {"ZCF": 1}}]}]}]}})";
}

// These are built at program start. The public functions read them, so neither may be called from
// a static initialiser in another file, which could run first.
const std::string kPlainNumbers = R"( "quantity": 2, "unitPrice": 3.5, "amount": 7)";
const std::string kPlainResources = Resource(1, "综合工日", "102") + ", " + Resource(2, "水泥", "0.5");

std::string HundredThousandResourceLines() {
  std::string lines;
  for (int i = 0; i < 100000; ++i) {
    if (i) lines += ", ";
    lines += Resource(i % 3 == 0 ? 1 : i % 3 == 1 ? 6 : 2, "line" + std::to_string(i), "1.25");
  }
  return lines;
}

}  // namespace

const std::vector<AwkwardEstimate>& AwkwardEstimates() {
  static const std::vector<AwkwardEstimate> estimates{
      {"EmptyEstimate", "{}"},
      {"RootWithoutBills", R"({"root": {"kind": "group", "children": [{"kind": "group", "name": "空"}]}})"},
      {"ControlCharactersAndRightToLeftMarks",
       OneBill(R"("a\u0001b\u0008\u000b\u001f\u007f\u200f\u202e\ufffe\uffffשלום<&>\"'")", kPlainNumbers,
               kPlainResources)},
      {"HundredThousandCharacterTexts",
       OneBill('"' + std::string(100000, 'x') + '"', kPlainNumbers, kPlainResources)},
      {"NumbersAtTheEdges", OneBill(R"("n")", R"( "quantity": 1E308, "unitPrice": -0, "amount": 5E-324)",
                                    Resource(1, "big", "1E308") + ", " + Resource(6, "tiny", "5E-324") +
                                        ", " + Resource(2, "beyond 2^53", "9007199254740993"))},
  };
  return estimates;
}

const AwkwardEstimate& BillOfHundredThousandLines() {
  static const AwkwardEstimate estimate{"BillOfHundredThousandLines",
                                        OneBill(R"("long")", kPlainNumbers, HundredThousandResourceLines())};
  return estimate;
}

}  // namespace vexil::testing
