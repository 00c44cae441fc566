#include "automation/dispatch.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/expect_error.h"

namespace vexil::automation {
namespace {

using testing::ExpectError;

// A class of each rule with one member of each shape: by-reference, a property, an optional
// argument, a collection's default member and a member without parameters that returns an
// object.
template <ArgumentRule rule>
class Sample : public TableDispatch<Sample<rule>, rule> {
 public:
  static std::span<const DispatchMember<Sample>> Members();
  double value = 3;
  int calls = 0;
};

template <ArgumentRule rule>
std::span<const DispatchMember<Sample<rule>>> Sample<rule>::Members() {
  using S = Sample<rule>;
  static const std::array<DispatchMember<S>, 6> members{{
      {"Item", kDefaultMember, Access::kRead, 1, 0,
       [](S& s, std::span<Variant> a) {
         ++s.calls;
         return Variant(a[0].ToDouble() * 10);
       }},
      {"AddTo", 1, Access::kRead, 1, 0,
       [](S& s, std::span<Variant> a) {
         ++s.calls;
         a[0] = Variant(a[0].ToDouble() + s.value);
         return Variant();
       }},
      {"Value", 2, Access::kRead, 0, 0,
       [](S& s, std::span<Variant>) {
         ++s.calls;
         return Variant(s.value);
       }},
      {"Value", 2, Access::kWrite, 1, 0,
       [](S& s, std::span<Variant> a) {
         ++s.calls;
         s.value = a[0].ToDouble();
         return Variant();
       }},
      {"Scaled", 3, Access::kRead, 1, 1,  // Scaled(x, [factor = 2])
       [](S& s, std::span<Variant> a) {
         ++s.calls;
         return Variant(a[0].ToDouble() * LongArgument(a, 1, 2));
       }},
      {"Self", 4, Access::kRead, 0, 0,
       [](S& s, std::span<Variant>) {
         ++s.calls;
         return Variant(Ref<Dispatch>(&s));
       }},
  }};
  return members;
}

TEST(DispatchTest, NamesMatchWithoutRegardToCaseAndArgumentsArePassedByReference) {
  auto sample = MakeRef<Sample<ArgumentRule::kStrict>>();
  std::vector<Variant> value{Variant(4)};
  CallByName(*sample, "value", InvokeKind::PropertyPut, value);
  std::vector<Variant> argument{Variant(1.5)};
  EXPECT_TRUE(CallByName(*sample, "ADDTO", InvokeKind::Method, argument).IsEmpty());
  EXPECT_EQ(argument[0], Variant(5.5)) << "the caller sees the assignment";
  ExpectError([&] { sample->GetIDsOfNames("AddTwo"); }, 438,
              "Object doesn't support this property or method");
  ExpectError([&] { sample->GetIDsOfNames("AddT"); }, 438, "Object doesn't support this property or method");
}

// What a call answers: the error's number, or 0 and the value.
struct Outcome {
  int32_t error;
  double value = 0;
};

struct Case {
  const char* name;
  DispId id;
  InvokeKind kind;
  std::vector<Variant> arguments;
  Outcome strict;
  Outcome likeWord;
};

const Case kCases[] = {
    {"ReadAsMethod", 2, InvokeKind::Method, {}, {0, 3}, {0, 3}},
    {"ReadAsGet", 2, InvokeKind::PropertyGet, {}, {0, 3}, {0, 3}},
    {"Written", 2, InvokeKind::PropertyPut, {Variant(5)}, {0, 0}, {0, 0}},
    {"PutOnAMethod", 1, InvokeKind::PropertyPut, {Variant(1)}, {450}, {450}},
    {"PutWithoutItsValue", 2, InvokeKind::PropertyPut, {}, {450}, {449}},
    {"TooFewArguments", 1, InvokeKind::Method, {}, {450}, {449}},
    {"TooManyArguments", 1, InvokeKind::Method, {Variant(1), Variant(2)}, {450}, {450}},
    {"OptionalLeftOff", 3, InvokeKind::Method, {Variant(4)}, {0, 8}, {0, 8}},
    {"OptionalEmpty", 3, InvokeKind::Method, {Variant(4), Variant()}, {0, 8}, {0, 8}},
    {"OptionalGiven", 3, InvokeKind::Method, {Variant(4), Variant(3)}, {0, 12}, {0, 12}},
    {"PastTheOptional", 3, InvokeKind::Method, {Variant(4), Variant(3), Variant(1)}, {450}, {450}},
    {"ArgumentsForTheDefaultMemberOfAnObject", 4, InvokeKind::Method, {Variant(7)}, {450}, {0, 70}},
    {"ArgumentsForTheDefaultMemberOfANumber", 2, InvokeKind::PropertyGet, {Variant(7)}, {450}, {450}},
    {"UnknownId", 9, InvokeKind::Method, {}, {438}, {438}},
};

std::string TextOf(int32_t error) {
  switch (error) {
    case 438: return "Object doesn't support this property or method";
    case 449: return "Argument not optional";
    default: return "Wrong number of arguments or invalid property assignment";
  }
}

class DispatchRuleTest : public ::testing::TestWithParam<Case> {};

template <ArgumentRule rule>
void ExpectOutcome(const Case& c, const Outcome& expected) {
  auto sample = MakeRef<Sample<rule>>();
  std::vector<Variant> arguments = c.arguments;
  if (expected.error != 0) {
    ExpectError([&] { sample->Invoke(c.id, c.kind, arguments); }, expected.error, TextOf(expected.error));
    // A strict class runs nothing it refuses: a report's method called with an argument must
    // not produce the report first.
    if constexpr (rule == ArgumentRule::kStrict) {
      EXPECT_EQ(sample->calls, 0);
    }
    return;
  }
  const Variant result = sample->Invoke(c.id, c.kind, arguments);
  if (c.kind == InvokeKind::PropertyPut) {
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_EQ(sample->value, c.arguments[0].ToDouble());
  } else {
    EXPECT_EQ(result.ToDouble(), expected.value);
  }
}

TEST_P(DispatchRuleTest, StrictClass) { ExpectOutcome<ArgumentRule::kStrict>(GetParam(), GetParam().strict); }
TEST_P(DispatchRuleTest, ClassLikeWord) {
  ExpectOutcome<ArgumentRule::kLikeWord>(GetParam(), GetParam().likeWord);
}

INSTANTIATE_TEST_SUITE_P(Cases, DispatchRuleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexil::automation
