/*
 * Drives a clsVexilRCJ record purely through dispatch, as a late-bound caller would. One
 * parameterized test takes each property through name lookup, a first read, a put and a second
 * read, with the expected values in a table. A second test provokes errors on one shared record,
 * compares their numbers, and ends by checking that the failed puts left the price at its initial
 * value.
 */
#include "component/cls_vexil_rcj.h"

#include <gtest/gtest.h>

namespace vexil::component {
namespace {

using automation::AutomationError;
using automation::InvokeKind;
using automation::MakeRef;
using automation::Variant;
using automation::VariantType;

struct PropertyCase {
  const char* name;
  automation::DispId id;
  Variant fresh;     // what a new record holds
  Variant assigned;  // a value put
  Variant read;      // what reading gives back afterwards
  friend void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.name; }
};

class ClsVexilRCJTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(ClsVexilRCJTest, PropertyGetAndPut) {
  const PropertyCase& c = GetParam();
  auto record = MakeRef<clsVexilRCJ>();
  EXPECT_EQ(record->GetIDsOfNames(c.name), c.id);
  std::string upper = c.name;
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(record->GetIDsOfNames(upper), c.id);

  EXPECT_EQ(record->Invoke(c.id, InvokeKind::PropertyGet, {}), c.fresh) << DebugString(c.fresh);
  std::vector<Variant> value{c.assigned};
  EXPECT_TRUE(record->Invoke(c.id, InvokeKind::PropertyPut, value).IsEmpty());
  // The second read uses Method instead of PropertyGet, so each id has to answer both kinds with
  // the stored value.
  const Variant read = record->Invoke(c.id, InvokeKind::Method, {});
  EXPECT_EQ(read, c.read) << DebugString(read);
}

INSTANTIATE_TEST_SUITE_P(
    Properties, ClsVexilRCJTest,
    ::testing::Values(PropertyCase{"Name", 0x40030000, Variant(""), Variant("人工"), Variant("人工")},
                      PropertyCase{"Unit", 0x40030001, Variant(""), Variant(2.5), Variant("2.5")},
                      PropertyCase{"Price", 0x40030002, Variant(0.0), Variant(12), Variant(12.0)},
                      PropertyCase{"Amount", 0x40030003, Variant(0.0), Variant("1.25"), Variant(1.25)},
                      PropertyCase{"Rate", 0x40030004, Variant(0.0), Variant(0.5), Variant(0.5)},
                      PropertyCase{"Sum", 0x40030005, Variant(0.0), Variant(-3.0), Variant(-3.0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClsVexilRCJErrorsTest, BadAssignmentsAndCalls) {
  auto record = MakeRef<clsVexilRCJ>();
  auto expectError = [](const std::function<void()>& call, int32_t number) {
    try {
      call();
      ADD_FAILURE() << "no error; expected " << number;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), number) << e.Description();
    }
  };
  // "abc" cannot become a number, hence 13, while two empty values are one too many for a put and
  // two too many for a get, hence 450.
  std::vector<Variant> text{Variant("abc")}, two(2);
  expectError([&] { record->Invoke(kDispIdPrice, InvokeKind::PropertyPut, text); }, 13);
  expectError([&] { record->Invoke(kDispIdPrice, InvokeKind::PropertyPut, two); }, 450);
  expectError([&] { record->Invoke(kDispIdName, InvokeKind::PropertyPut, {}); }, 450);
  expectError([&] { record->Invoke(kDispIdName, InvokeKind::PropertyGet, two); }, 450);
  expectError([&] { record->Invoke(0x40030006, InvokeKind::PropertyGet, {}); }, 438);
  expectError([&] { record->GetIDsOfNames("Total"); }, 438);
  EXPECT_EQ(record->Price(), 0.0) << "a failed put leaves the value";
}

}  // namespace
}  // namespace vexil::component
