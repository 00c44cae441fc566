/*
 * Drives a small object through late-bound calls, where a name is first turned into an id and the
 * id is then invoked with a kind of call and its arguments. A single member table serves both
 * steps, so names, ids, kinds and argument counts are matched against the same entries. The tests
 * cover writing back to an argument and the errors for calls that fit no entry.
 */
#include "automation/dispatch.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "tests/support/expect_error.h"

namespace vexil::automation {
namespace {

// A class with one method that assigns to its by-reference parameter and one property.
class Counter : public Dispatch {
 public:
  double value = 0;

  DispId GetIDsOfNames(std::string_view name) override { return FindDispId<Counter>(kMembers, name); }
  Variant Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) override {
    return InvokeMember<Counter>(kMembers, *this, id, kind, arguments);
  }

 private:
  // Value has two entries under one id, one for reading and one for writing, so the id alone does
  // not select a function; the kind of call is needed too.
  static const std::array<DispatchMember<Counter>, 3> kMembers;
};

// Defined after the class: the members' functions need Counter complete.
const std::array<DispatchMember<Counter>, 3> Counter::kMembers{{
    {"AddTo", 1, InvokeKind::Method, 1,
     [](Counter& c, std::span<Variant> a) {
       // The span refers to the caller's own Variants, so assigning to the slot is what hands the
       // sum back; the method's return value stays empty.
       a[0] = Variant(a[0].ToDouble() + c.value);
       return Variant();
     }},
    {"Value", 2, InvokeKind::PropertyGet, 0, [](Counter& c, std::span<Variant>) { return Variant(c.value); }},
    {"Value", 2, InvokeKind::PropertyPut, 1,
     [](Counter& c, std::span<Variant> a) {
       c.value = a[0].ToDouble();
       return Variant();
     }},
}};

using testing::ExpectError;

// The put stores 4 in the counter, then AddTo turns the argument 1.5 into 5.5. Both names are
// written in a different case from the table's.
TEST(DispatchTest, ArgumentsArePassedByReference) {
  auto counter = MakeRef<Counter>();
  std::vector<Variant> value{Variant(4)};
  CallByName(*counter, "value", InvokeKind::PropertyPut, value);
  std::vector<Variant> argument{Variant(1.5)};
  EXPECT_TRUE(CallByName(*counter, "ADDTO", InvokeKind::Method, argument).IsEmpty());
  EXPECT_EQ(argument[0], Variant(5.5)) << "the caller sees the assignment";
}

TEST(DispatchTest, PropertyReadsAsMethodOrGetAndWritesOnlyAsPut) {
  auto counter = MakeRef<Counter>();
  counter->value = 2;
  EXPECT_EQ(counter->Invoke(2, InvokeKind::PropertyGet, {}), Variant(2.0));
  EXPECT_EQ(counter->Invoke(2, InvokeKind::Method, {}), Variant(2.0));
  const std::string wrong = "Wrong number of arguments or invalid property assignment";
  std::vector<Variant> one(1);
  // The argument count fits AddTo here, so it is the kind that is refused. The next two calls have
  // a fitting kind but lack their argument, and give the same error 450.
  ExpectError([&] { counter->Invoke(1, InvokeKind::PropertyPut, one); }, 450, wrong);
  ExpectError([&] { counter->Invoke(2, InvokeKind::PropertyPut, {}); }, 450, wrong);
  ExpectError([&] { counter->Invoke(1, InvokeKind::Method, {}); }, 450, wrong);
  const std::string unknown = "Object doesn't support this property or method";
  // The table has three entries but only the ids 1 and 2, so 3 is unknown and gives 438, as an
  // unknown name does.
  ExpectError([&] { counter->Invoke(3, InvokeKind::Method, {}); }, 438, unknown);
  ExpectError([&] { counter->GetIDsOfNames("AddTwo"); }, 438, unknown);
}

}  // namespace
}  // namespace vexil::automation
