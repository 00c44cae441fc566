/*
 * Feeds estimate JSON to ParseEstimate, or to LoadEstimate through a file, and checks the tree of
 * host objects that comes back. The tree is walked from RootGroup with one-based Item calls or
 * with enumerators, and As narrows an entry to the type its kind calls for. Further tests compare
 * the exact text and place of warnings and errors, so a changed wording or column count fails
 * here. Others compare the process-wide count of live objects before and after, so in those tests
 * each reference still held matters.
 */
#include "estimate/estimate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "estimate/entries.h"
#include "tests/support/scratch_root.h"

namespace vexil::estimate {
namespace {

using automation::As;
using automation::AutomationError;
using automation::Variant;
using automation::VariantType;

// The index counts from 1, as Item does. The entry comes back as the general type, so callers
// narrow it with As to reach the members of its kind.
Ref<host::TreeEntry> Child(const Ref<host::ProjectDoc>& doc, int index) {
  return doc->RootGroup()->Item(index);
}

// Holds an entry of each named kind and one of kind 7, which has no name. The test below finds
// them by position, so the order of the children matters: the root has a group and then the kind 7
// entry, and the bill has a quota and then a material. The fee AZF is a text with a unit, in
// contrast to the numeric ZCF beside it.
constexpr const char* kFullEstimate = R"({
  "info": {"工程名称": "岚澄大厦", "建设单位": "岚澄置业"},
  "root": {"kind": "group", "name": "岚澄大厦", "remark": "全部", "total": 1234.5,
    "fees": {"ZCF": 100.25, "AZF": "200.5元"},
    "children": [
      {"kind": "group", "name": "装饰工程", "children": [
        {"kind": "bill", "key": "B1", "code": "011102003001", "name": "块料楼地面", "unit": "m2",
         "quantity": 120.5, "unitPrice": 98.76, "amount": 11900.58,
         "feeLines": [{"feeCode": "GLF", "feeName": "管理费", "feeBasis": "人工费+机械费", "rate": 18.5}],
         "children": [
           {"kind": "quota", "code": "A9-1", "name": "地砖楼地面", "displayName": "A9-1 地砖楼地面",
            "unit": "100m2", "managementFeeBasis": "RGF+JXF", "quantity": 1.205, "unitPrice": 8765.4,
            "amount": 10562.31, "labourCost": 2100.5, "materialCost": 5200.25, "machineCost": 30.75,
            "managementFee": 394.29, "profit": 298.38,
            "fees": {"RGF": 2100.5, "SUM": 8765.4},
            "feeLines": [{"feeCode": "LRF", "feeName": "利润费", "feeBasis": "人工费", "rate": 14}],
            "resources": [
              {"kind": 1, "name": "综合工日", "unit": "工日", "price": 102, "amount": 20.593, "rate": 1, "sum": 2100.49},
              {"kind": 6, "name": "石料切割机", "unit": "台班", "price": 41.5, "amount": 0.741, "rate": 1.05, "sum": 30.75}
            ]},
           {"kind": "material", "code": "ZC-001", "name": "地砖 600x600", "unit": "m2",
            "quantity": 122.91, "unitPrice": 85.5, "amount": 10508.81, "materialCost": 10508.81,
            "rate": 1.02, "profit": 12.5, "fees": {"ZCF": 10508.81}}
         ]}
      ]},
      {"kind": 7, "name": "说明"}
    ]}
})";

TEST(EstimateReaderTest, ReadsEveryField) {
  auto doc = ParseEstimate(kFullEstimate, "full.json");
  EXPECT_EQ(doc->Info()->GetValue("工程名称"), "岚澄大厦");
  EXPECT_EQ(doc->Info()->GetValue("建设单位"), "岚澄置业");
  // A caption that the file does not have reads as an empty text and is no error.
  EXPECT_EQ(doc->Info()->GetValue("监理单位"), "");

  auto root = doc->RootGroup();
  EXPECT_EQ(root->Kind(), host::kGroup);
  EXPECT_EQ(root->Name(), "岚澄大厦");
  EXPECT_EQ(root->Remark(), "全部");
  EXPECT_EQ(root->Total(), 1234.5);
  EXPECT_EQ(root->Fees()->Item("ZCF"), Variant(100.25));
  // The fee keeps its text, unit included, and is not turned into the number 200.5.
  EXPECT_EQ(root->Fees()->Item("AZF"), Variant("200.5元"));
  // An ASSERT, because the Item calls further down throw when the index is past the end.
  ASSERT_EQ(root->Count(), 2);

  auto division = As<host::BillGroup>(root->Item(1));
  EXPECT_EQ(division->Name(), "装饰工程");
  auto bill = As<host::BillItem>(division->Item(1));
  EXPECT_EQ(bill->Kind(), host::kBill);
  EXPECT_EQ(bill->Key(), "B1");
  EXPECT_EQ(bill->Code(), "011102003001");
  EXPECT_EQ(bill->Name(), "块料楼地面");
  EXPECT_EQ(bill->Unit(), "m2");
  EXPECT_EQ(bill->Quantity(), 120.5);
  EXPECT_EQ(bill->UnitPrice(), 98.76);
  EXPECT_EQ(bill->Amount(), 11900.58);
  // The file gives no childCount, so this 2 comes from the quota and the material among the
  // children.
  EXPECT_EQ(bill->ChildCount(), 2);
  ASSERT_EQ(bill->FeeLines()->Count(), 1);
  auto line = bill->FeeLines()->Item(1);
  EXPECT_EQ(line->FeeCode(), "GLF");
  EXPECT_EQ(line->FeeName(), "管理费");
  EXPECT_EQ(line->FeeBasis(), "人工费+机械费");
  EXPECT_EQ(line->Rate(), 18.5);

  // One enumerator serves both children: the first Next gives the quota, the second the material,
  // and the third, at the end of this part, an empty reference.
  auto children = bill->NewEnum();
  auto quota = As<host::QuotaItem>(children->Next());
  EXPECT_EQ(quota->Kind(), host::kQuota);
  EXPECT_EQ(quota->Code(), "A9-1");
  EXPECT_EQ(quota->Name(), "地砖楼地面");
  EXPECT_EQ(quota->DisplayName(), "A9-1 地砖楼地面");
  EXPECT_EQ(quota->Unit(), "100m2");
  EXPECT_EQ(quota->ManagementFeeBasis(), "RGF+JXF");
  EXPECT_EQ(quota->Quantity(), 1.205);
  EXPECT_EQ(quota->UnitPrice(), 8765.4);
  EXPECT_EQ(quota->Amount(), 10562.31);
  EXPECT_EQ(quota->LabourCost(), 2100.5);
  EXPECT_EQ(quota->MaterialCost(), 5200.25);
  EXPECT_EQ(quota->MachineCost(), 30.75);
  EXPECT_EQ(quota->ManagementFee(), 394.29);
  EXPECT_EQ(quota->Profit(), 298.38);
  // Keys come in the order of the file.
  EXPECT_EQ(quota->Fees()->Keys(), (std::vector<std::string>{"RGF", "SUM"}));
  EXPECT_EQ(quota->Fees()->Item("SUM"), Variant(8765.4));
  EXPECT_EQ(quota->FeeLines()->Item(1)->FeeName(), "利润费");
  auto resources = quota->Resources();
  ASSERT_EQ(resources->Count(), 2);
  auto labour = resources->Item(1);
  // A resource's kind is a number of its own and has nothing to do with the kinds of entries,
  // where 1 stands for a bill.
  EXPECT_EQ(labour->Kind(), 1);
  EXPECT_EQ(labour->Name(), "综合工日");
  EXPECT_EQ(labour->Unit(), "工日");
  EXPECT_EQ(labour->Price(), 102);
  EXPECT_EQ(labour->Amount(), 20.593);
  EXPECT_EQ(labour->Rate(), 1);
  EXPECT_EQ(labour->Sum(), 2100.49);
  EXPECT_EQ(resources->Item(2)->Kind(), 6);
  EXPECT_EQ(resources->Item(2)->Rate(), 1.05);

  auto material = As<host::MaterialEntry>(children->Next());
  EXPECT_EQ(material->Kind(), host::kMaterial);
  EXPECT_EQ(material->Code(), "ZC-001");
  EXPECT_EQ(material->Name(), "地砖 600x600");
  EXPECT_EQ(material->Unit(), "m2");
  EXPECT_EQ(material->Quantity(), 122.91);
  EXPECT_EQ(material->UnitPrice(), 85.5);
  EXPECT_EQ(material->Amount(), 10508.81);
  EXPECT_EQ(material->MaterialCost(), 10508.81);
  EXPECT_EQ(material->Rate(), 1.02);
  EXPECT_EQ(material->Profit(), 12.5);
  EXPECT_EQ(material->Fees()->Item("ZCF"), Variant(10508.81));
  EXPECT_FALSE(children->Next());

  auto other = root->Item(2);
  EXPECT_EQ(other->Kind(), 7);
  EXPECT_EQ(other->Name(), "说明");
  // An entry of an unnamed kind can still be read through the general type, but As refuses to
  // narrow it to a group and throws.
  EXPECT_THROW(As<host::BillGroup>(other), AutomationError);
}

// Absent and null fields are treated alike: numbers read as 0, texts as "", and lists as empty
// lists that can be asked for their count. The quota's single resource and single fee line are
// empty objects, so each still makes one item, with every field at its default.
TEST(EstimateReaderTest, MissingAndNullValuesReadAsZeroAndEmpty) {
  auto doc = ParseEstimate(R"({"root": {"kind": "group", "children": [
      {"kind": "bill", "name": null, "quantity": null, "feeLines": null, "children": [
        {"kind": "quota", "resources": [{}], "feeLines": [{}]},
        {"kind": "material"}]}]}})",
                           "missing.json");
  // There is no "info" at all here, yet Info() still gives an object that answers.
  EXPECT_EQ(doc->Info()->GetValue("工程名称"), "");
  auto root = doc->RootGroup();
  EXPECT_EQ(root->Name(), "");
  EXPECT_EQ(root->Remark(), "");
  EXPECT_EQ(root->Total(), 0);
  EXPECT_EQ(root->Fees()->Count(), 0);

  auto bill = As<host::BillItem>(root->Item(1));
  EXPECT_EQ(bill->Key(), "");
  EXPECT_EQ(bill->Name(), "");
  EXPECT_EQ(bill->Quantity(), 0);
  EXPECT_EQ(bill->UnitPrice(), 0);
  EXPECT_EQ(bill->FeeLines()->Count(), 0);

  auto children = bill->NewEnum();
  auto quota = As<host::QuotaItem>(children->Next());
  EXPECT_EQ(quota->DisplayName(), "");
  EXPECT_EQ(quota->ManagementFee(), 0);
  EXPECT_EQ(quota->Fees()->Item("RGF"), Variant());  // reading adds the code, empty
  // Exists is asked after the read above, and it is that read which put the code into the table;
  // the file has no fees for this quota.
  EXPECT_TRUE(quota->Fees()->Exists("RGF"));
  auto resource = quota->Resources()->Item(1);
  // A resource may leave out its kind and gets 0, whereas an entry without one is an error.
  EXPECT_EQ(resource->Kind(), 0);
  EXPECT_EQ(resource->Name(), "");
  EXPECT_EQ(resource->Sum(), 0);
  EXPECT_EQ(quota->FeeLines()->Item(1)->FeeCode(), "");
  EXPECT_EQ(quota->FeeLines()->Item(1)->Rate(), 0);

  auto material = As<host::MaterialEntry>(children->Next());
  EXPECT_EQ(material->Code(), "");
  EXPECT_EQ(material->Rate(), 0);

  // Even with no "root" in the file there is a root group, with no children, so callers need not
  // test for a missing one.
  EXPECT_EQ(ParseEstimate("{}", "empty.json")->RootGroup()->Count(), 0);
}

// The codes stand in reverse alphabetical order in the file, so a table that sorted its keys would
// fail. A null fee keeps its place among the keys and holds an empty value, which is different
// from a code that is absent.
TEST(EstimateReaderTest, FeeValuesKeepTheirTypeAndOrder) {
  auto doc = ParseEstimate(
      R"({"root": {"kind": "group", "fees": {"SUM": 1.5, "RGF": "12.5 元", "GLF": null}}})", "fees.json");
  auto fees = doc->RootGroup()->Fees();
  EXPECT_EQ(fees->Keys(), (std::vector<std::string>{"SUM", "RGF", "GLF"}));
  EXPECT_EQ(fees->Item("SUM").Type(), VariantType::Double);
  EXPECT_EQ(fees->Item("RGF").Type(), VariantType::String);
  // The text comes back with its space and unit, just as it was written.
  EXPECT_EQ(fees->Item("RGF").ToString(), "12.5 元");
  EXPECT_TRUE(fees->Item("GLF").IsEmpty());
  // fees is still held at this point, so asking again must give the same object and not a copy.
  EXPECT_EQ(doc->RootGroup()->Fees().get(), fees.get()) << "one table per entry";
}

// The objects are made of the records when asked for: while one is held, asking again gives it;
// once every one is gone, the next is made afresh, and a fee table still holds the code a read
// added to it.
TEST(EstimateReaderTest, AnEntryIsOneObjectWhileHeldAndItsTableKeepsWhatAReadAdded) {
  // The first quota, "q", has a fee table in the file and the second, "p", has none. The test adds
  // a code to each by reading it, then checks what remains after the objects are let go.
  auto doc = ParseEstimate(R"({"root": {"kind": "group", "children": [{"kind": "bill", "children": [
      {"kind": "quota", "name": "q", "fees": {"RGF": 1}, "resources": [{"kind": 6, "name": "r", "sum": 2}]},
      {"kind": "quota", "name": "p"}]}]}})",
                           "held.json");
  auto bill = As<host::BillItem>(Child(doc, 1));
  EXPECT_EQ(Child(doc, 1).get(), bill.get());
  // Taken while doc and bill are held, so the last check can demand that everything made after
  // this point is gone.
  const int64_t withBill = automation::Object::LiveObjects();
  Ref<host::Fees> kept;
  {
    auto quota = As<host::QuotaItem>(bill->NewEnum()->Next());
    // A second enumerator gives the same object, because quota still holds it; without a holder,
    // the two addresses could not be usefully compared.
    EXPECT_EQ(bill->NewEnum()->Next().get(), quota.get());
    auto resource = quota->Resources()->Item(1);
    EXPECT_EQ(quota->Resources()->NewEnum()->Next().get(), resource.get());
    EXPECT_EQ(resource->Name(), "r");
    EXPECT_TRUE(quota->Fees()->Item("ZCF").IsEmpty());  // reading adds the code, empty
    auto children = bill->NewEnum();
    children->Next();
    auto other = As<host::QuotaItem>(children->Next());
    // Only the fee table of "p" is carried out of the block. The entry it came from, the quota
    // "q", the resource and the enumerator are released at the closing brace.
    kept = other->Fees();
    EXPECT_TRUE(kept->Item("SUM").IsEmpty());
  }
  auto again = As<host::QuotaItem>(bill->NewEnum()->Next());
  EXPECT_EQ(again->Name(), "q");
  // This object is new, since the earlier one was released, but ZCF is still listed: the added
  // code is kept apart from the object that was used to read it.
  EXPECT_EQ(again->Fees()->Keys(), (std::vector<std::string>{"RGF", "ZCF"}));
  EXPECT_EQ(again->Fees()->Item("RGF"), Variant(1.0));
  EXPECT_EQ(again->Resources()->Item(1)->Sum(), 2);
  auto children = bill->NewEnum();
  children->Next();
  // The entry "p" is made afresh here, yet it must find the table that is still held and not build
  // a second one.
  EXPECT_EQ(As<host::QuotaItem>(children->Next())->Fees().get(), kept.get()) << "a table outlives its entry";
  // These three are the references taken since the count above that are still held. With them gone
  // the count must match exactly, so the kept fee codes do not keep counted objects alive.
  kept = nullptr;
  again = nullptr;
  children = nullptr;
  EXPECT_EQ(automation::Object::LiveObjects(), withBill);
}

// As numbers, 0 is a group, 1 a bill, 2 a quota and 3 a material. Another integer such as -4 is
// kept as it stands: the entry's name is read, but its children are not looked into, or the kind
// "nonsense" inside would have been an error.
TEST(EstimateReaderTest, KindIntegersMeanTheSameAsNames) {
  auto doc = ParseEstimate(R"({"root": {"kind": 0, "children": [
      {"kind": 0, "name": "g"}, {"kind": 1, "key": "k", "children": [{"kind": 2}, {"kind": 3}]},
      {"kind": -4, "name": "x", "key": "ignored", "children": [{"kind": "nonsense"}]}]}})",
                           "kinds.json");
  auto root = doc->RootGroup();
  EXPECT_EQ(As<host::BillGroup>(root->Item(1))->Name(), "g");
  auto bill = As<host::BillItem>(root->Item(2));
  EXPECT_EQ(bill->Key(), "k");
  auto children = bill->NewEnum();
  EXPECT_EQ(As<host::QuotaItem>(children->Next())->Kind(), host::kQuota);
  EXPECT_EQ(As<host::MaterialEntry>(children->Next())->Kind(), host::kMaterial);
  EXPECT_EQ(root->Item(3)->Kind(), -4);
  EXPECT_EQ(root->Item(3)->Name(), "x");
}

// Without a childCount in the file, only quotas and materials are counted: a quota, a kind 9, a
// material and a group give 2. A childCount in the file wins whatever the children are, 0
// included, and wherever it stands in the object. The last two cases are the ends of the 32-bit
// range, and the values just beyond them are errors in a later test.
TEST(EstimateReaderTest, ChildCountIsDerivedUnlessTheFileSetsIt) {
  struct Case {
    const char* name;
    const char* bill;
    int32_t expected;
  };
  const Case cases[] = {
      {"no children", R"({"kind": "bill"})", 0},
      {"only kinds 2 and 3 count",
       R"({"kind": "bill", "children": [{"kind": "quota"}, {"kind": 9}, {"kind": "material"}, {"kind": "group"}]})",
       2},
      {"override larger", R"({"kind": "bill", "childCount": 5, "children": [{"kind": "quota"}]})", 5},
      {"override zero", R"({"kind": "bill", "childCount": 0, "children": [{"kind": "quota"}]})", 0},
      {"override before children",
       R"({"childCount": 1, "kind": "bill", "children": [{"kind": 2}, {"kind": 2}]})", 1},
      {"largest override", R"({"kind": "bill", "childCount": 2147483647})", 2147483647},
      {"smallest override", R"({"kind": "bill", "childCount": -2147483648})", INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gives only the bill, which is wrapped here as the root's first child.
    auto doc = ParseEstimate(std::string(R"({"root": {"kind": "group", "children": [)") + c.bill + "]}}",
                             "count.json");
    EXPECT_EQ(As<host::BillItem>(Child(doc, 1))->ChildCount(), c.expected);
  }
}

// Recalculate computes nothing from the other fields: quantity and amount stay 2 and 17 after two
// calls, and each call adds one to a counter.
TEST(EstimateReaderTest, RecalculateKeepsTheValuesAndCountsTheCalls) {
  auto doc = ParseEstimate(R"({"root": {"kind": "group", "children": [{"kind": "bill", "children": [
      {"kind": "material", "quantity": 2, "amount": 17}]}]}})",
                           "material.json");
  auto entry = As<host::MaterialEntry>(As<host::BillItem>(Child(doc, 1))->NewEnum()->Next());
  // The counter is read through Material and not through the host type, so the test needs the
  // concrete class. The cast gives null when the entry is of another class, hence the ASSERT
  // before its use.
  auto* material = dynamic_cast<Material*>(entry.get());
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->RecalculateCalls(), 0);
  entry->Recalculate(doc);
  entry->Recalculate(doc);
  EXPECT_EQ(material->RecalculateCalls(), 2);
  EXPECT_EQ(entry->Quantity(), 2);
  EXPECT_EQ(entry->Amount(), 17);
}

// With three children, 1 to 3 are valid indexes; 0 and 4 lie just outside and must both throw the
// subscript error.
TEST(EstimateReaderTest, ListsAreOneBasedAndEnumerateInFileOrder) {
  auto doc = ParseEstimate(R"({"root": {"kind": "group", "children": [
      {"kind": "group", "name": "a"}, {"kind": "group", "name": "b"}, {"kind": "group", "name": "c"}]}})",
                           "order.json");
  auto root = doc->RootGroup();
  std::string names;
  auto walk = root->NewEnum();
  // An empty reference from Next ends the walk, so the loop needs no count.
  for (auto entry = walk->Next(); entry; entry = walk->Next()) names += entry->Name();
  EXPECT_EQ(names, "abc");
  for (int32_t bad : {0, 4}) {
    try {
      root->Item(bad);
      // Reached only when Item did not throw. It records the failure without leaving the loop, so
      // the other index is tried too.
      ADD_FAILURE() << "Item(" << bad << ") answered";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), automation::errors::kSubscriptOutOfRange);
    }
  }
}

// The document and the group are released at the end of the block. The enumerator is then the one
// reference left, and it must keep alive whatever the next entry is made from.
TEST(EstimateReaderTest, EnumeratorKeepsItsListAlive) {
  Ref<host::Enumerator<host::TreeEntry>> walk;
  {
    auto doc = ParseEstimate(R"({"root": {"kind": "group", "children": [{"kind": "group", "name": "a"}]}})",
                             "x.json");
    walk = doc->RootGroup()->NewEnum();
  }
  EXPECT_EQ(walk->Next()->Name(), "a");
  EXPECT_FALSE(walk->Next());
}

// With the default options an unknown field is passed over in silence, whatever it holds. A
// material has no "children" of its own, so the kind "what" inside them is not judged. The JSON
// must still be correct: in the second text the 2 in column 41 follows the 1 with no comma, and
// that is an error even inside an unknown field.
TEST(EstimateReaderTest, UnknownFieldsAreNotReadButMustBeWellFormed) {
  auto doc = ParseEstimate(R"({"version": 3, "root": {"kind": "group", "colour": {"r": [1, 2, {"x": null}]},
      "children": [{"kind": "material", "children": [{"kind": "what"}], "name": "m"}]}, "tail": "ok"})",
                           "extra.json");
  EXPECT_EQ(Child(doc, 1)->Name(), "m");
  try {
    ParseEstimate(R"({"root": {"kind": "group", "colour": [1 2]}})", "extra.json");
    FAIL() << "malformed unknown field accepted";
  } catch (const EstimateError& e) {
    EXPECT_STREQ(e.what(), "extra.json:1:41: expected ',' or ']' after an array element, found '2'");
  }
}

// Parses in warning mode without closed key sets and gives the warnings as full lines. The
// document is dropped, and the name "extra.json" is fixed because it begins each expected text.
std::vector<std::string> WarningsOf(std::string_view json) {
  std::vector<EstimateWarning> warnings;
  ParseEstimate(json, "extra.json", {UnknownFields::kWarn, &warnings});
  std::vector<std::string> texts;
  for (const EstimateWarning& warning : warnings) texts.push_back(warning.Text());
  return texts;
}

TEST(EstimateReaderTest, UnknownFieldsAreWarnedAtTheirPlaceWithTheNearestKnownName) {
  struct Case {
    const char* name;
    std::string json;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"misspelt bill field",
       "{\"root\": {\"kind\": \"group\", \"children\": [\n  {\"kind\": \"bill\", \"quantitiy\": 3}]}}",
       {"extra.json:2:20: warning: unknown field \"quantitiy\" in bill item; did you mean \"quantity\"?"}},
      {"letter case",
       "{\"root\": {\"kind\": \"group\", \"Name\": \"a\"}}",
       {"extra.json:1:28: warning: unknown field \"Name\" in group; did you mean \"name\"?"}},
      {"top level",
       "{\"rooot\": {}}",
       {"extra.json:1:2: warning: unknown field \"rooot\" in the estimate; did you mean \"root\"?"}},
      {"fee line, swapped letters",
       "{\"root\": {\"kind\": \"group\", \"children\": [{\"kind\": \"bill\", "
       "\"feeLines\": [{\"feeCdoe\": \"GLF\"}]}]}}",
       {"extra.json:1:72: warning: unknown field \"feeCdoe\" in fee line; did you mean \"feeCode\"?"}},
      {"field of another kind, nothing near",
       "{\"root\": {\"kind\": \"group\", \"children\": [{\"kind\": \"material\", \"resources\": []}]}}",
       {"extra.json:1:62: warning: unknown field \"resources\" in material entry"}},
      {"each name once per record, at its first place",
       "{\"root\": {\"kind\": \"group\", \"children\": [{\"kind\": \"quota\", \"colour\": 1},\n"
       "{\"kind\": \"quota\", \"colour\": 2}, {\"kind\": \"group\", \"colour\": 3}]}}",
       {"extra.json:1:59: warning: unknown field \"colour\" in quota item",
        "extra.json:2:51: warning: unknown field \"colour\" in group"}},
      {"in text order",
       "{\"x\": 1, \"root\": {\"kind\": \"group\", \"y\": 2}, \"z\": 3}",
       {"extra.json:1:2: warning: unknown field \"x\" in the estimate",
        "extra.json:1:36: warning: unknown field \"y\" in group",
        "extra.json:1:45: warning: unknown field \"z\" in the estimate"}},
      {"escaped spelling of a known name", "{\"root\": {\"kind\": \"group\", \"n\\u0061me\": \"a\"}}", {}},
      {"entry of a kind the model does not describe",
       "{\"root\": {\"kind\": \"group\", \"children\": [{\"kind\": 7, "
       "\"note\": \"x\"}]}}",
       {}},
      {"project information has free captions", "{\"info\": {\"工程地点\": \"x\"}}", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WarningsOf(c.json), c.expected);
  }
}

constexpr std::string_view kFeeCodes[] = {"RGF", "ZCF", "SUM"};
constexpr std::string_view kFeeNames[] = {"人工费", "利润费"};
constexpr std::string_view kCaptions[] = {"工程名称"};
// The sets go in this order: fee codes, fee-line names, captions. Each is kept short so that the
// nearest member to a misspelt key is easy to see.
const ClosedKeys kClosedKeys{kFeeCodes, kFeeNames, kCaptions};

// Keys are looked up only when closed sets are passed. A fee code with no near member is still
// reported, but the caption 编制人, equally far from the set, brings no warning; only 工程名 does.
// Fee-line names are checked in quotas and not in bills, so where both have the same list only the
// quota's place is given. A key is reported once for the whole file: the material's "rgf" stays
// silent after the quota's.
TEST(EstimateReaderTest, KeysOutsideAClosedSetAreWarnedWithTheNearestMember) {
  struct Case {
    const char* name;
    std::string json;
    std::vector<std::string> expected;
  };
  // Opens a quota and leaves it open for each case to finish. It is 58 characters long, so "fees":
  // { takes columns 59 to 67 and the first fee code begins in column 68, the place the expected
  // texts name.
  const std::string quota = R"({"root": {"kind": "group", "children": [{"kind": "quota", )";
  const Case cases[] = {
      {"fee code",
       quota + R"("fees": {"RFG": 1}}]}})",
       {R"(keys.json:1:68: warning: unknown fee code "RFG" in the fees of quota item; did you mean "RGF"?)"}},
      {"fee code near none",
       R"({"root": {"kind": "group", "fees": {"XYZW": 1}}})",
       {R"(keys.json:1:37: warning: unknown fee code "XYZW" in the fees of group; no report reads it)"}},
      {"fee-line name of a quota item",
       quota + R"("feeLines": [{"feeName": "利润"}]}]}})",
       {R"(keys.json:1:84: warning: unknown fee line name "利润" in quota item; did you mean "利润费"?)"}},
      {"an empty fee-line name is a missing one", quota + R"("feeLines": [{"feeName": ""}]}]}})", {}},
      {"fee-line names of a bill item are not looked up",
       R"({"root": {"kind": "group", "children": [{"kind": "bill", "feeLines": [{"feeName": "利润"}]}]}})",
       {}},
      {"a bill's and a quota's equal lists",
       R"({"root": {"kind": "group", "children": [
         {"kind": "bill", "feeLines": [{"feeName": "利润"}], "children": [
           {"kind": "quota", "feeLines": [{"feeName": "利润"}]}]}]}})",
       {R"(keys.json:3:55: warning: unknown fee line name "利润" in quota item; did you mean "利润费"?)"}},
      {"caption",
       R"({"info": {"工程名": "楼", "编制人": "张"}})",
       {R"(keys.json:1:11: warning: unknown caption "工程名" in info; did you mean "工程名称"?)"}},
      {"each key once, at its first place",
       quota + R"("fees": {"rgf": 1, "SUN": 2}}, {"kind": "material", "fees": {"rgf": 3}}]}})",
       {R"(keys.json:1:68: warning: unknown fee code "rgf" in the fees of quota item; did you mean "RGF"?)",
        R"(keys.json:1:78: warning: unknown fee code "SUN" in the fees of quota item; did you mean "SUM"?)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<EstimateWarning> warnings;
    ParseEstimate(c.json, "keys.json", {UnknownFields::kWarn, &warnings, 0, &kClosedKeys});
    std::vector<std::string> texts;
    for (const EstimateWarning& warning : warnings) texts.push_back(warning.Text());
    EXPECT_EQ(texts, c.expected);
    // The same text is parsed again without the sets, which shows that each warning above comes
    // from them and not from an unknown field.
    EXPECT_TRUE(WarningsOf(c.json).empty()) << "no keys checked without closed sets";
  }
  try {
    // Rejecting applies to keys as it does to fields. The error has the same place and suggestion
    // as the warning, without the word "warning:".
    ParseEstimate(quota + R"("fees": {"RFG": 1}}]}})", "keys.json",
                  {UnknownFields::kReject, nullptr, 0, &kClosedKeys});
    FAIL() << "accepted";
  } catch (const EstimateError& e) {
    EXPECT_STREQ(e.what(),
                 R"(keys.json:1:68: unknown fee code "RFG" in the fees of quota item; did you mean "RGF"?)");
  }
}

// Both "quantitiy" and "x" are unknown, and the error names the one that comes first in the text.
TEST(EstimateReaderTest, RejectingUnknownFieldsMakesTheFirstOneAnError) {
  const std::string json =
      "{\"root\": {\"kind\": \"group\", \"children\": [\n  {\"kind\": \"bill\", \"quantitiy\": 3, \"x\": "
      "1}]}}";
  std::vector<EstimateWarning> warnings;
  try {
    ParseEstimate(json, "strict.json", {UnknownFields::kReject, &warnings});
    FAIL() << "accepted";
  } catch (const EstimateError& e) {
    EXPECT_STREQ(e.what(),
                 "strict.json:2:20: unknown field \"quantitiy\" in bill item; did you mean \"quantity\"?");
  }
  // In rejecting mode the finding goes into the exception alone, and the list handed in stays
  // empty.
  EXPECT_TRUE(warnings.empty());
  EXPECT_NO_THROW(ParseEstimate(json, "warn.json"));  // warnings dropped without a list
}

// German number format has a decimal comma, so a conversion that followed the locale would stop at
// the point and read 1234. The test is skipped where that locale is missing, since setlocale then
// returns null and changes nothing.
TEST(EstimateReaderTest, ParsingIgnoresTheNumericLocale) {
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
  auto doc = ParseEstimate(R"({"root": {"kind": "group", "total": 1234.5}})", "locale.json");
  // Set back before the check, because the locale applies to the whole process and later tests
  // would run with it too.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(doc->RootGroup()->Total(), 1234.5);
}

// Puts a plain group inside the given number of groups, so each one adds two levels, its object
// and its children array. With the outermost object as level 1, the array of group 128 is level 1
// + 2 * 128 = 257. The text before the first group has 9 characters and each opening has 31, so
// that array's bracket is in column 9 + 31 * 128 = 3977.
std::string Nested(int groups) {
  std::string json = R"({"root": )";
  for (int i = 0; i < groups; ++i) json += R"({"kind": "group", "children": [)";
  json += "{\"kind\": \"group\"}";
  // Each "]}" closes one group's array and object, so the text is well formed and the depth is the
  // one thing wrong with it.
  for (int i = 0; i < groups; ++i) json += "]}";
  return json + "}";
}

TEST(EstimateReaderTest, ErrorsNameFileLineAndColumn) {
  struct Case {
    const char* name;
    // A case has one fault, or its first fault decides: parsing stops there, and one message is
    // expected.
    std::string json;
    const char* expected;
  };
  // Columns count characters and not bytes. In the "x" case the array is in column 28, though the
  // four Chinese characters before it take 12 bytes and a byte count would give 36. Unterminated
  // text is reported at its opening quote, but an invalid byte or control character at its own
  // place. A repeated field is an error even where the record does not know it, like "rate" in a
  // group. In the deep fee line six levels are open before the brackets, so the 251st, in column
  // 327, is level 257.
  const Case cases[] = {
      {"missing comma", "{\"root\": {\"kind\": \"group\"\n  \"name\": \"a\"}}",
       "bad.json:2:3: expected ',' or '}' after an object member, found '\"'"},
      {"trailing comma", "{\"info\": {\"a\": \"b\",}}",
       "bad.json:1:20: expected a field name in double quotes, found '}'"},
      {"bad literal", "{\"root\": {\"kind\": \"group\", \"total\": tru}}",
       "bad.json:1:37: expected a value, found 'tru'"},
      {"text for a number",
       "{\"root\": {\"kind\": \"group\",\n \"children\": [{\"kind\": \"bill\", \"quantity\": \"3\"}]}}",
       "bad.json:2:44: expected a number for \"quantity\", found a text"},
      {"number for a text", "{\"info\": {\"工程名称\": 12}}",
       "bad.json:1:19: expected a text for \"工程名称\", found a number"},
      {"column counts characters", "{\"info\": {\"名称\": \"岚澄\", \"x\": []}}",
       "bad.json:1:28: expected a text for \"x\", found an array"},
      {"children not an array", "{\"root\": {\"kind\": \"group\", \"children\": {}}}",
       "bad.json:1:40: expected an array for \"children\", found an object"},
      {"fee of the wrong type", "{\"root\": {\"kind\": \"group\", \"fees\": {\"RGF\": true}}}",
       "bad.json:1:44: expected a number or a text for fee \"RGF\", found true or false"},
      {"resource kind not an integer",
       "{\"root\": {\"kind\": \"group\", \"children\": [{\"kind\": \"quota\", \"resources\": [{\"kind\": "
       "1.5}]}]}}",
       "bad.json:1:82: expected an integer for \"kind\", found 1.5"},
      {"child count not an integer",
       "{\"root\": {\"kind\": \"group\", \"children\": [{\"kind\": \"bill\", \"childCount\": \"2\"}]}}",
       "bad.json:1:72: expected a number for \"childCount\", found a text"},
      {"child count one past the largest",
       "{\"root\": {\"kind\": \"group\", \"children\": [{\"kind\": \"bill\", \"childCount\": 2147483648}]}}",
       "bad.json:1:72: expected an integer from -2147483648 to 2147483647 for \"childCount\", found "
       "2147483648"},
      {"child count one below the smallest",
       "{\"root\": {\"kind\": \"group\", \"children\": [{\"kind\": \"bill\", \"childCount\": -2147483649}]}}",
       "bad.json:1:72: expected an integer from -2147483648 to 2147483647 for \"childCount\", found "
       "-2147483649"},
      {"unknown kind", "{\"root\": {\"kind\": \"group\", \"children\": [\n{\"kind\": \"Bill\"}]}}",
       "bad.json:2:10: unknown kind \"Bill\": expected \"group\", \"bill\", \"quota\", \"material\" or an "
       "integer"},
      {"kind of the wrong type", "{\"root\": {\"kind\": true}}",
       "bad.json:1:19: expected a text for \"kind\", found true or false"},
      {"entry without kind", "{\"root\": {\"kind\": \"group\", \"children\": [{\"name\": \"x\"}]}}",
       "bad.json:1:41: entry without \"kind\""},
      {"entry not an object", "{\"root\": {\"kind\": \"group\", \"children\": [\"x\"]}}",
       "bad.json:1:41: expected an entry (an object), found a text"},
      {"root not a group", "{\"root\": {\"kind\": \"bill\"}}",
       "bad.json:1:19: expected the root to be a group, found a bill item"},
      {"top level not an object", "  [1]",
       "bad.json:1:3: expected the estimate as an object, found an array"},
      {"duplicate field", "{\"root\": {\"kind\": \"group\", \"name\": \"a\", \"name\": \"b\"}}",
       "bad.json:1:41: duplicate field \"name\""},
      {"duplicate field of another record", "{\"root\": {\"kind\": \"group\", \"rate\": 1, \"rate\": 2}}",
       "bad.json:1:39: duplicate field \"rate\""},
      {"duplicate field spelt with an escape",
       "{\"root\": {\"kind\": \"group\", \"name\": \"a\", \"n\\u0061me\": \"b\"}}",
       "bad.json:1:41: duplicate field \"name\""},
      {"duplicate fee code",
       "{\"root\": {\"kind\": \"group\", \"children\": [{\"kind\": \"quota\", \"fees\": {\"RGF\": 1, "
       "\"RGF\": 2}}]}}",
       "bad.json:1:78: duplicate field \"RGF\""},
      // The children array of the 128th nested group is the 257th level open.
      {"nesting too deep", Nested(200), "bad.json:1:3977: nesting deeper than 256 levels"},
      {"nesting too deep in an unknown field",
       "{\"x\": " + std::string(300, '[') + std::string(300, ']') + "}",
       "bad.json:1:262: nesting deeper than 256 levels"},
      {"truncated file",
       "{\"root\": {\"kind\": \"group\", \"children\": [\n  {\"kind\": \"bill\", \"name\": \"块料",
       "bad.json:2:28: unterminated text: the closing '\"' is missing"},
      {"truncated after a value", "{\"root\": {\"kind\": \"group\", \"children\": [\n  {\"kind\": \"bill\"}",
       "bad.json:2:19: unexpected end of file: an array is not closed"},
      {"empty file", "", "bad.json:1:1: the file is empty"},
      {"trailing text", "{}\n}", "bad.json:2:1: unexpected '}' after the end of the top-level value"},
      {"invalid UTF-8", "{\"info\": {\"a\": \"\xE5\xB2\"}}",
       "bad.json:1:17: invalid UTF-8 (byte 0xE5) in a text"},
      {"control character", "{\"info\": {\"a\": \"x\ty\"}}",
       "bad.json:1:18: control character (byte 0x09) in a text; write it as an escape"},
      {"missing colon", "{\"info\": {\"a\" \"b\"}}",
       "bad.json:1:15: expected ':' after the field name, found '\"'"},
      {"short unicode escape", "{\"info\": {\"a\": \"\\u12G4\"}}",
       "bad.json:1:17: invalid \\u escape in a text: four hexadecimal digits expected"},
      {"lone surrogate in an unknown field", "{\"x\": \"\\ud800\"}",
       "bad.json:1:8: invalid \\u escape in a text: a high surrogate without a low one"},
      {"number out of range", "{\"root\": {\"kind\": \"group\", \"total\": 1e999}}",
       "bad.json:1:37: number out of range or malformed"},
      // Fee lines are read apart from the text around them; their faults keep their places in it.
      {"fee line of the wrong type",
       "{\"root\": {\"kind\": \"group\", \"children\": [\n"
       "{\"kind\": \"bill\", \"feeLines\": [{\"rate\": 1}]},\n{\"kind\": \"bill\", \"feeLines\": [{\"rate\": "
       "\"1\"}]}]}}",
       "bad.json:3:40: expected a number for \"rate\", found a text"},
      {"malformed fee line",
       "{\"root\": {\"kind\": \"group\", \"children\": [\n{\"kind\": \"bill\", \"feeLines\": [{\"rate\": "
       "tru}]}]}}",
       "bad.json:2:40: expected a value, found 'tru'"},
      {"fee lines not an array",
       "{\"root\": {\"kind\": \"group\", \"children\": [{\"kind\": \"bill\", \"feeLines\": {}}]}}",
       "bad.json:1:70: expected an array for \"feeLines\", found an object"},
      {"fee lines nested too deep",
       "{\"root\": {\"kind\": \"group\", \"children\": [{\"kind\": \"bill\", \"feeLines\": [{\"x\": " +
           std::string(300, '[') + std::string(300, ']') + "}]}]}}",
       "bad.json:1:327: nesting deeper than 256 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ParseEstimate(c.json, "bad.json");
      // Records the failure and goes on, so one accepted text does not hide the results of the
      // remaining cases.
      ADD_FAILURE() << "accepted";
    } catch (const EstimateError& e) {
      EXPECT_STREQ(e.what(), c.expected);
      // The file name can also be read on its own, without taking the message apart.
      EXPECT_EQ(e.File(), "bad.json");
    }
  }
}

TEST(EstimateReaderTest, ErrorAccessorsMatchTheMessage) {
  try {
    ParseEstimate("{\n\n   \"root\": 5}", "acc.json");
    FAIL() << "accepted";
  } catch (const EstimateError& e) {
    EXPECT_EQ(e.File(), "acc.json");
    EXPECT_EQ(e.Line(), 3);
    EXPECT_EQ(e.Column(), 12);
    EXPECT_EQ(e.Message(), "expected an entry (an object), found a number");
    EXPECT_STREQ(e.what(), "acc.json:3:12: expected an entry (an object), found a number");
  }
}

// The wrong amount is in the last entry, so a quota with a resource and a fee has already been
// read when the error is thrown. The count must then be what it was before, with nothing left over
// from the half-read tree.
TEST(EstimateReaderTest, AFailedLoadLeavesNoObjectBehind) {
  const int64_t before = automation::Object::LiveObjects();
  EXPECT_THROW(ParseEstimate(R"({"root": {"kind": "group", "children": [{"kind": "bill", "children": [
      {"kind": "quota", "resources": [{"kind": 1}], "fees": {"RGF": 1}}]}, {"kind": "bill", "amount": "x"}]}})",
                             "half.json"),
               EstimateError);
  EXPECT_EQ(automation::Object::LiveObjects(), before);
}

// Gives each test a scratch folder, removed with all its files afterwards. Tests of LoadEstimate
// need real files, because the path and the messages of the system are part of what they check.
class LoadEstimateTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = vexil::testing::ScratchFolderForTest("estimate"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    auto path = dir_ / name;
    // Binary mode keeps the bytes as given, the byte order mark among them. The unnamed stream
    // closes at the end of the statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(LoadEstimateTest, ReadsAFileWithOrWithoutByteOrderMark) {
  const std::string json = R"({"info": {"工程名称": "岚澄大厦"}})";
  EXPECT_EQ(LoadEstimate(Write("plain.json", json))->Info()->GetValue("工程名称"), "岚澄大厦");
  // The three bytes of the UTF-8 mark come before the opening brace. They must be skipped, since
  // the parser expects a JSON value there.
  EXPECT_EQ(LoadEstimate(Write("bom.json", "\xEF\xBB\xBF" + json))->Info()->GetValue("工程名称"), "岚澄大厦");
}

// Errors from LoadEstimate begin with the path as it was given. Faults in the content add a line
// and column to it, while a file that cannot be opened or read has no place to name.
TEST_F(LoadEstimateTest, ErrorsNameThePath) {
  const auto broken = Write("broken.json", "{\"root\": {\"kind\": \"x\"}}");
  // The path is only put together and no file is written there, so opening it must fail.
  const auto missing = dir_ / "missing.json";
  struct Case {
    const char* name;
    std::filesystem::path path;
    std::string expected;
  };
  const Case cases[] = {
      {"malformed content", broken,
       broken.string() +
           ":1:19: unknown kind \"x\": expected \"group\", \"bill\", \"quota\", \"material\" or an integer"},
      {"missing file", missing, missing.string() + ": cannot open the estimate: No such file or directory"},
      {"a folder", dir_, dir_.string() + ": cannot read the estimate: it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      LoadEstimate(c.path);
      ADD_FAILURE() << "loaded";
    } catch (const EstimateError& e) {
      // The expected text is a std::string because it holds the scratch path, so this compares the
      // characters and not two pointers.
      EXPECT_EQ(e.what(), c.expected);
    }
  }
}

}  // namespace
}  // namespace vexil::estimate
