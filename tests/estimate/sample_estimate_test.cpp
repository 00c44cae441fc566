/*
 * Runs the sample generator and holds its output against what a reader of estimates needs. Sample
 * turns one generator run into a string, which is either compared as text (repeatability, layout)
 * or handed to ParseEstimate and inspected as a host tree. CheckGroup walks that tree recursively
 * and recomputes amounts and totals with exact cent arithmetic from Amount, so the stored figures
 * are compared with independent ones. The bundled example file goes through the same CheckGroup,
 * then through checks of its own divisions, fee codes and resource kinds.
 */
#include "estimate/sample_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "automation/collection.h"
#include "estimate/estimate.h"
#include "host/collect_bills.h"

namespace vexil::estimate {
namespace {

using automation::As;
using automation::Ref;

std::string Sample(int64_t bills, uint64_t seed, SampleLayout layout = SampleLayout::Compact) {
  std::ostringstream out;
  WriteSampleEstimate(out, bills, seed, layout);
  return out.str();
}

// The JSON text without the blanks and line breaks between its tokens (those inside strings stay).
std::string WithoutLayout(const std::string& json) {
  std::string out;
  bool inString = false;
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      out += c;
      // An escape is copied as a pair, so the quote in \" does not end the string and blanks after
      // it are still kept.
      if (c == '\\') out += json[++i];
      else if (c == '"') inString = false;
    } else if (c == '"') {
      out += c;
      inString = true;
    } else if (c != ' ' && c != '\n') {
      // Blanks and line feeds are all that is dropped: a tab or carriage return between tokens
      // would stay and make the comparison with the compact text fail.
      out += c;
    }
  }
  return out;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline removes the line feed and yields no extra empty line after a final one, so "{}\n"
  // counts as one line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// quantity × price rounded half up to cents, in exact decimals (quantities have at most four
// decimals, prices two), as an estimating application rounds: binary doubles would misround
// products that end in exactly half a cent.
double Amount(double quantity, double price) {
  // Rounding each factor to a whole number first removes binary error: 1.5 × 0.35 becomes 15000 ×
  // 35 = 525000 millionths. Adding 5000, half a cent, gives 530000, and the integer division
  // leaves 53 cents, so 0.525 rounds up to 0.53. The division cuts toward zero, so half up holds
  // for products that are not negative.
  const int64_t product = std::llround(quantity * 10000) * std::llround(price * 100);
  return static_cast<double>((product + 5000) / 10000) / 100;
}

TEST(SampleEstimateTest, TheSameSeedGivesTheSameBytes) {
  EXPECT_EQ(Sample(40, 7), Sample(40, 7));
  // A neighbouring seed and a neighbouring count must both change the text; otherwise the equality
  // above would also hold for a generator that ignored its arguments.
  EXPECT_NE(Sample(40, 7), Sample(40, 8));
  EXPECT_NE(Sample(40, 7), Sample(41, 7));
  EXPECT_EQ(Sample(40, 7, SampleLayout::Indented), Sample(40, 7, SampleLayout::Indented));
}

// The compact file is one line; the indented one is the same JSON, a member a line with two
// spaces a level, fee lines and resource lines on one line each, and no blank at a line's end.
TEST(SampleEstimateTest, IndentedIsTheCompactEstimateLaidOut) {
  const std::string compact = Sample(3, 5);
  const std::string indented = Sample(3, 5, SampleLayout::Indented);
  EXPECT_EQ(LinesOf(compact).size(), 1u);
  EXPECT_EQ(compact.back(), '\n');
  // WithoutLayout also drops the final line feed of the indented text, so the compact text is
  // compared without its own.
  EXPECT_EQ(WithoutLayout(indented), compact.substr(0, compact.size() - 1));

  const std::vector<std::string> lines = LinesOf(indented);
  // Stops the test here when there are too few lines, because the checks below index into the
  // vector.
  ASSERT_GT(lines.size(), 100u);
  EXPECT_EQ(lines[0], "{");
  EXPECT_EQ(lines[1], "  \"info\": {");
  EXPECT_EQ(lines[2], "    \"工程名称\": \"岚澄大厦\",");
  EXPECT_EQ(lines.back(), "}");
  int resourceLines = 0;
  for (const std::string& line : lines) {
    // A line of blanks alone gives npos, which is odd, so it fails the check for two spaces a
    // level.
    const size_t indent = line.find_first_not_of(' ');
    EXPECT_EQ(indent % 2, 0u) << line;
    EXPECT_NE(line.back(), ' ') << line;
    // Resource lines are recognised by their "sum" member. Finding the opening brace with "kind"
    // and, commas aside, the closing brace on the same line shows that the object was not broken
    // over several lines.
    if (line.find("\"sum\": ") != std::string::npos) {
      ++resourceLines;
      EXPECT_EQ(line.substr(indent, 9), "{\"kind\": ") << line;
      EXPECT_EQ(line[line.find_last_not_of(',')], '}') << line;
    }
  }
  // Without a match the checks in the loop would have passed without looking at a resource line.
  EXPECT_GT(resourceLines, 0);
}

// Checks what the reports rely on, and returns the number of bill items below `group`.
int CheckGroup(const Ref<host::BillGroup>& group, double& total) {
  int bills = 0;
  // An output, reset on entry. It is built up from bill amounts through the nested groups and not
  // from their Total(), so the comparison after the loop has an independent figure.
  total = 0;
  auto walk = group->NewEnum();
  for (auto entry = walk->Next(); entry; entry = walk->Next()) {
    if (entry->Kind() == host::kGroup) {
      double sub = 0;
      bills += CheckGroup(As<host::BillGroup>(entry), sub);
      total += sub;
      continue;
    }
    auto bill = As<host::BillItem>(entry);
    ++bills;
    total += bill->Amount();
    EXPECT_EQ(bill->Code().size(), 12u) << bill->Code();
    EXPECT_DOUBLE_EQ(bill->Amount(), Amount(bill->Quantity(), bill->UnitPrice())) << bill->Key();
    int quotas = 0, materials = 0;
    auto children = bill->NewEnum();
    for (auto child = children->Next(); child; child = children->Next()) {
      // A child that is not a material is taken for a quota item.
      if (child->Kind() == host::kMaterial) {
        auto material = As<host::MaterialEntry>(child);
        EXPECT_DOUBLE_EQ(material->Amount(), Amount(material->Quantity(), material->UnitPrice()));
        ++materials;
        continue;
      }
      auto quota = As<host::QuotaItem>(child);
      ++quotas;
      const int32_t lines = quota->Resources()->Count();
      EXPECT_GE(lines, 3);
      EXPECT_LE(lines, 12);
      EXPECT_DOUBLE_EQ(quota->Amount(), Amount(quota->Quantity(), quota->UnitPrice())) << quota->Code();
      // A quota's fees are per unit, so SUM matches its unit price; a group's SUM, below, matches
      // the group's whole total.
      EXPECT_NEAR(quota->Fees()->Item("SUM").ToDouble(), quota->UnitPrice(), 1e-9);
    }
    EXPECT_GE(quotas, 1);
    EXPECT_LE(quotas, 3);
    // The enumerator and ChildCount must agree, so no child escapes the walk.
    EXPECT_EQ(bill->ChildCount(), quotas + materials);
  }
  // Amounts are whole cents, so half a cent absorbs the error of adding doubles and still catches
  // a difference of one cent.
  EXPECT_NEAR(group->Total(), total, 0.005) << group->Name();
  auto fees = group->Fees();
  EXPECT_NEAR(fees->Item("SUM").ToDouble(), group->Total(), 1e-6);
  EXPECT_NEAR(fees->Item("AZF").ToDouble() + fees->Item("ZCF").ToDouble(), group->Total(), 1e-6);
  return bills;
}

// The sample writes every field the reader knows: a name the reader misses would be warned here.
TEST(SampleEstimateTest, LoadsWithoutWarnings) {
  std::vector<EstimateWarning> warnings;
  ParseEstimate(Sample(60, 3), "sample.json", {UnknownFields::kWarn, &warnings});
  for (const EstimateWarning& warning : warnings) ADD_FAILURE() << warning.Text();
}

TEST(SampleEstimateTest, LoadsWithTheBillsAskedForAndConsistentFigures) {
  // Zero bills is a valid request: the estimate must still load, with its project name and a total
  // of 0.
  for (int64_t bills : {0, 1, 7, 450}) {
    SCOPED_TRACE(bills);
    auto doc = ParseEstimate(Sample(bills, 3), "sample.json");
    EXPECT_EQ(doc->Info()->GetValue("工程名称"), "岚澄大厦");
    auto root = doc->RootGroup();
    double total = 0;
    EXPECT_EQ(CheckGroup(root, total), bills);

    // Counts the bills a second way, through the collector in host code. One collection gathers
    // the bills of all divisions, and an error reported to the callback fails the test.
    auto collected = automation::Ref<automation::Collection>(new automation::Collection);
    for (int32_t i = 1; i <= root->Count(); ++i) {
      host::CollectBills(As<host::BillGroup>(root->Item(i)), collected,
                         [](const automation::AutomationError& e) { ADD_FAILURE() << e.Description(); });
    }
    EXPECT_EQ(collected->Count(), bills);
  }
}

TEST(SampleEstimateTest, LargerEstimatesHaveDivisionsWithAndWithoutSubDivisions) {
  auto root = ParseEstimate(Sample(900, 11), "sample.json")->RootGroup();
  ASSERT_GE(root->Count(), 3);
  // The first child tells the shape: a group means the division has subdivisions, a bill means its
  // bills hang directly below it.
  auto divisionKinds = [](const Ref<host::BillGroup>& division) { return division->Item(1)->Kind(); };
  EXPECT_EQ(divisionKinds(As<host::BillGroup>(root->Item(1))), host::kGroup);
  EXPECT_EQ(divisionKinds(As<host::BillGroup>(root->Item(root->Count()))), host::kBill);
}

TEST(BundledSampleTest, IsARealisticConsistentEstimate) {
  auto doc = LoadEstimate(VEXIL_SOURCE_DIR "/examples/sample-estimate.json");
  EXPECT_EQ(doc->Info()->GetValue("工程名称"), "岚澄大厦");
  auto root = doc->RootGroup();
  double total = 0;
  const int bills = CheckGroup(root, total);
  EXPECT_GE(bills, 15);
  EXPECT_LE(bills, 30);

  std::vector<std::string> divisions;
  int flatDivisions = 0;
  for (int32_t i = 1; i <= root->Count(); ++i) {
    auto division = As<host::BillGroup>(root->Item(i));
    divisions.push_back(division->Name());
    if (division->Item(1)->Kind() == host::kBill) ++flatDivisions;
  }
  EXPECT_EQ(divisions[0], "装饰工程");
  EXPECT_EQ(divisions[1], "安装工程");
  EXPECT_EQ(flatDivisions, 1);
  EXPECT_EQ(As<host::BillGroup>(root->Item(1))->Item(1)->Name(), "楼地面工程");

  auto fees = root->Fees();
  for (const char* code :
       {"RGF", "ZCF", "FCF", "JXF", "GLF", "LRF", "QZF", "QZF1", "QZF2", "FXF", "SJF", "SUM", "AZF", "GDF"}) {
    EXPECT_TRUE(fees->Exists(code)) << code;
  }
  EXPECT_NEAR(fees->Item("QZF").ToDouble(), fees->Item("QZF1").ToDouble() + fees->Item("QZF2").ToDouble(),
              1e-6);

  // First bill of the first subdivision of the first division; this relies on that division having
  // subdivisions.
  auto first = As<host::BillItem>(As<host::BillGroup>(As<host::BillGroup>(root->Item(1))->Item(1))->Item(1));
  std::string codes, names;
  for (int32_t i = 1; i <= first->FeeLines()->Count(); ++i) {
    codes += first->FeeLines()->Item(i)->FeeCode() + " ";
    names += first->FeeLines()->Item(i)->FeeName() + " ";
  }
  // The order of the fee lines counts, and the trailing blank comes from the loop, which adds one
  // after each code.
  EXPECT_EQ(codes, "RGF CLF JXF GLF LRF QZF1 QZF2 FXF SJF ");
  for (const char* name : {"人工费", "材料费", "机械费", "管理费", "利润费", "强制性费用", "堤防费及税金"}) {
    EXPECT_NE(names.find(name), std::string::npos) << name;
  }
  // The bill's first child has to be a quota item, ahead of any loose material.
  auto quota = As<host::QuotaItem>(first->NewEnum()->Next());
  int labour = 0, machines = 0, materials = 0;
  for (int32_t i = 1; i <= quota->Resources()->Count(); ++i) {
    const int32_t kind = quota->Resources()->Item(i)->Kind();
    (kind == host::kLabourResource ? labour : kind == host::kMachineResource ? machines : materials)++;
  }
  EXPECT_GE(labour, 2);
  EXPECT_GE(machines, 1);
  EXPECT_GE(materials, 2);
}

}  // namespace
}  // namespace vexil::estimate
