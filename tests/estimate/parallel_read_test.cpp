// Reading on several threads gives what reading on one gives: the model, the warnings, the error.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "automation/collection.h"
#include "estimate/entries.h"
#include "estimate/entry_runs.h"
#include "estimate/estimate.h"
#include "estimate/sample_estimate.h"
#include "tests/support/scratch_root.h"

namespace vexil::estimate {
namespace {

using automation::As;

// JSON text of a sample estimate that grows with the count of bills. The tests below take it as
// valid input and then insert unknown fields or faults at chosen places.
std::string Sample(int64_t bills) {
  std::ostringstream out;
  WriteSampleEstimate(out, bills, 3);
  return out.str();
}

// Runs as "depth: entry | entry ...", each entry's text.
std::vector<std::string> RunsOf(std::string_view json, size_t target, int threads) {
  // The view covers just the JSON, while the 64 spaces behind it belong to the same string, so a
  // scanner that looks a block past the end still reads owned memory. The padded string must live
  // as long as the view and the spans cut from it.
  const std::string padded = std::string(json) + std::string(64, ' ');
  const std::string_view text(padded.data(), json.size());
  std::vector<std::string> runs;
  for (const EntryRun& run : FindEntryRuns(text, target, threads)) {
    std::string line = std::to_string(run.depth) + ":";
    for (const EntrySpan& span : run.entries) {
      line += " " + std::string(text.substr(span.begin, span.end - span.begin));
      // The last entry is told by its address, so the loop has to bind by reference: a copied span
      // would match no element and leave a trailing " |".
      if (&span != &run.entries.back()) line += " |";
    }
    runs.push_back(line);
  }
  return runs;
}

// The depth in front of a run counts the brackets open around its entries. In {"root":
// {"children": [ there are three, in {"children": [ two, and inside a group within that array
// four.
TEST(EntryRunsTest, FindsTheEntriesOfChildrenArraysOnly) {
  struct Case {
    const char* name;
    std::string json;
    // Bytes of entry text a run should reach before the next one starts. A larger entry that has
    // children of its own is split into those.
    size_t target;
    std::vector<std::string> expected;
  };
  // {"a": 1} is 8 bytes, so a target of 16 is met by two entries and the third starts a new run.
  // The group entry is 51 bytes: a target of 20 takes it apart, a target of 51 leaves it whole.
  // Text whose brackets do not pair gives no runs at all, not even for the entry that was complete
  // before the fault.
  const Case cases[] = {
      {"neighbours in one run",
       R"({"root": {"children": [{"a": 1}, {"b": 2}]}})",
       100,
       {R"(3: {"a": 1} | {"b": 2})"}},
      {"brackets and quotes inside texts",
       R"({"info": {"x": "[{\"children\": [{}]}"}, "root": {"children": [{"n": "}]\\"}, {"n": "\\\\\""}]}})",
       100,
       {R"(3: {"n": "}]\\"} | {"n": "\\\\\""})"}},
      {"other names and texts", R"({"xchildren": [{}], "\"children": [{}], "a": ["children", {}]})", 100, {}},
      {"a value that is no entry ends a run",
       R"({"children": [{"a": 1}, 2, {"b": 2}]})",
       100,
       {R"(2: {"a": 1})", R"(2: {"b": 2})"}},
      {"runs of about the target",
       R"({"children": [{"a": 1}, {"b": 2}, {"c": 3}]})",
       16,
       {R"(2: {"a": 1} | {"b": 2})", R"(2: {"c": 3})"}},
      {"a large entry taken apart into its own children",
       R"({"children": [{"kind": "group", "children": [{"a": 1}, {"b": 2}]}, {"c": 3}]})",
       20,
       {R"(4: {"a": 1} | {"b": 2})", R"(2: {"c": 3})"}},
      {"an entry of exactly the target stays whole",
       R"({"children": [{"kind": "group", "children": [{"a": 1}, {"b": 2}]}, {"c": 3}]})",
       51,
       {R"(2: {"kind": "group", "children": [{"a": 1}, {"b": 2}]})", R"(2: {"c": 3})"}},
      {"a large entry without children is a run of its own",
       R"({"children": [{"a": [1, 2, 3, 4]}, {}]})",
       8,
       {R"(2: {"a": [1, 2, 3, 4]})", R"(2: {})"}},
      {"brackets that do not pair", R"({"children": [{"a": 1}}})", 100, {}},
      {"no object at the top", R"([{"children": [{}]}])", 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One thread here, as these literals pin down the result itself; the next test holds other
    // thread counts against it.
    EXPECT_EQ(RunsOf(c.json, c.target, 1), c.expected);
  }
}

// Chunks start anywhere: inside texts, inside escapes, between entries.
TEST(EntryRunsTest, TheRunsDoNotDependOnTheThreads) {
  std::string json = R"({"root": {"children": [)";
  for (int i = 0; i < 60; ++i) {
    if (i > 0) json += ", ";
    // The name holds up to 78 opening brackets, then an escaped quote, a closing brace and an
    // escaped backslash, none of which may count as structure. The backslashes of "x" come in
    // multiples of 12: being even they pair up, and the quote after them really closes the text.
    // An odd number would escape it.
    json += R"({"kind": "bill", "name": ")" + std::string(static_cast<size_t>(i % 7) * 13, '[') +
            R"(\"}\\", "children": [{"x": ")" + std::string(static_cast<size_t>(i % 5) * 12, '\\') +
            R"("}]})";
  }
  json += "]}}";
  const auto expected = RunsOf(json, 300, 1);
  // Without this a search that finds nothing would agree with itself on every thread count, and
  // few runs would leave little to divide.
  ASSERT_GE(expected.size(), 5u);
  for (int threads : {2, 3, 5, 8, 13}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(RunsOf(json, 300, threads), expected);
  }
}

// Every value the host interfaces give, in order.
class ModelText {
 public:
  // The text gathers in a member, so each document needs a new ModelText. The captions pass
  // through a sorted map, which makes their order independent of the container that holds them.
  std::string Of(const Ref<host::ProjectDoc>& doc) {
    auto info = As<Info>(doc->Info());
    for (const auto& [caption, value] : std::map(info->values.begin(), info->values.end()))
      out_ << caption << "=" << value << "\n";
    Entry(doc->RootGroup());
    return out_.str();
  }

 private:
  void Number(double value) {
    char text[32];
    // Hexadecimal floats show every bit: 0.3 and 0.1 + 0.2 end in ...333p-2 and ...334p-2, where
    // six decimal digits would print both as 0.3. The longest finite value takes 24 characters, so
    // 32 hold it with the space and the terminator.
    std::snprintf(text, sizeof text, " %a", value);
    out_ << text;
  }
  void Fees(const Ref<host::Fees>& fees) {
    // Keys are written in the order the collection gives them, so a changed order counts as a
    // difference too.
    for (const std::string& code : fees->Keys()) out_ << " " << code << "=" << DebugString(fees->Item(code));
  }
  void Lines(const Ref<host::DetailList>& lines) {
    // The host lists count from 1, so the index runs up to and including Count.
    for (int32_t i = 1; i <= lines->Count(); ++i) {
      auto line = lines->Item(i);
      out_ << " [" << line->FeeCode() << " " << line->FeeName() << " " << line->FeeBasis();
      Number(line->Rate());
      out_ << "]";
    }
  }
  // Goes depth first, a parent's line before those of its children. Groups and bills end their own
  // line before descending and return; quotas, materials and other kinds share the newline at the
  // end.
  void Entry(const Ref<host::TreeEntry>& entry) {
    out_ << entry->Kind() << " " << entry->Name();
    if (entry->Kind() == host::kGroup) {
      auto group = As<host::BillGroup>(entry);
      out_ << " " << group->Remark();
      Number(group->Total());
      Fees(group->Fees());
      out_ << "\n";
      for (int32_t i = 1; i <= group->Count(); ++i) Entry(group->Item(i));
      return;
    }
    if (entry->Kind() == host::kBill) {
      auto bill = As<host::BillItem>(entry);
      out_ << " " << bill->Key() << " " << bill->Code() << " " << bill->Unit() << " " << bill->ChildCount();
      for (double value : {bill->Quantity(), bill->UnitPrice(), bill->Amount()}) Number(value);
      Lines(bill->FeeLines());
      out_ << "\n";
      auto children = bill->NewEnum();
      // An empty reference from Next ends the children. Bills are walked through their enumerator
      // and groups by index, so both ways of access are compared.
      for (auto child = children->Next(); child; child = children->Next()) Entry(child);
      return;
    }
    if (entry->Kind() == host::kQuota) {
      auto quota = As<host::QuotaItem>(entry);
      out_ << " " << quota->Code() << " " << quota->DisplayName() << " " << quota->Unit() << " "
           << quota->ManagementFeeBasis();
      for (double value :
           {quota->Quantity(), quota->UnitPrice(), quota->Amount(), quota->LabourCost(),
            quota->MaterialCost(), quota->MachineCost(), quota->ManagementFee(), quota->Profit()})
        Number(value);
      Fees(quota->Fees());
      Lines(quota->FeeLines());
      auto resources = quota->Resources();
      for (int32_t i = 1; i <= resources->Count(); ++i) {
        auto resource = resources->Item(i);
        out_ << " {" << resource->Kind() << " " << resource->Name() << " " << resource->Unit();
        for (double value : {resource->Price(), resource->Amount(), resource->Rate(), resource->Sum()})
          Number(value);
        out_ << "}";
      }
    } else if (entry->Kind() == host::kMaterial) {
      auto material = As<host::MaterialEntry>(entry);
      out_ << " " << material->Code() << " " << material->Unit();
      for (double value : {material->Quantity(), material->UnitPrice(), material->Amount(),
                           material->MaterialCost(), material->Rate(), material->Profit()})
        Number(value);
      Fees(material->Fees());
    }
    out_ << "\n";
  }

  std::ostringstream out_;
};

// Warnings follow the model in the order they were reported, so the same warnings in another order
// make a different outcome.
std::string Outcome(const Ref<host::ProjectDoc>& doc, const std::vector<EstimateWarning>& warnings) {
  std::string outcome = ModelText().Of(doc);
  for (const EstimateWarning& warning : warnings) outcome += "\n" + warning.Text();
  return outcome;
}

// What a read gives: the model as text, or the error, and the warnings.
std::string Outcome(const std::string& json, int threads,
                    UnknownFields unknownFields = UnknownFields::kWarn) {
  std::vector<EstimateWarning> warnings;
  try {
    // The list is passed by reference, so the other overload sees it filled, whichever argument is
    // evaluated first. When the parse throws, the outcome is the error's message alone.
    return Outcome(ParseEstimate(json, "est.json", {unknownFields, &warnings, threads}), warnings);
  } catch (const EstimateError& e) {
    return std::string("error ") + e.what();
  }
}

// Where two outcomes first differ, by line; empty when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream aLines(a), bLines(b);
  std::string aLine, bLine;
  for (int line = 1;; ++line) {
    const bool aMore = static_cast<bool>(std::getline(aLines, aLine));
    const bool bMore = static_cast<bool>(std::getline(bLines, bLine));
    // Both texts must end together; if one ends earlier, the test below reports that line as the
    // difference.
    if (!aMore && !bMore) return "";
    if (aMore != bMore || aLine != bLine) {
      return "line " + std::to_string(line) + ":\n  " + aLine.substr(0, 300) + "\n  " + bLine.substr(0, 300);
    }
  }
}

// The text with `insert` added after the n-th `at` (counted from 1; from the end when negative).
std::string Inserted(std::string json, std::string_view at, int n, std::string_view insert) {
  // Positive n steps forward from the first match, negative n backward from the last: for "a" in
  // "abab", 2 and -1 both find index 2, and -2 finds index 0. The text must hold that many
  // matches. The insertion goes behind the match, so inserted fields bring their own trailing
  // comma.
  size_t found = n > 0 ? json.find(at) : json.rfind(at);
  for (int i = 1; i < (n > 0 ? n : -n); ++i)
    found = n > 0 ? json.find(at, found + 1) : json.rfind(at, found - 1);
  return json.insert(found + at.size(), insert);
}

TEST(ParallelReadTest, SeveralThreadsGiveTheModelAndWarningsOfOne) {
  for (int64_t bills : {40, 300, 1200}) {
    SCOPED_TRACE(bills);
    std::string json = Sample(bills);
    // Unknown fields in the first, a middle and the last bill item, in a late fee line, at the top.
    json = Inserted(json, R"({"kind":"bill",)", 1, R"("colour":1,)");
    // Earlier insertions stand behind the matched text and leave it intact, so the counting does
    // not shift: with 40 bills this is still the 20th.
    json = Inserted(json, R"({"kind":"bill",)", static_cast<int>(bills / 2), R"("colour":[2],"shade":3,)");
    json = Inserted(json, R"({"kind":"bill",)", -1, R"("shade":4,)");
    // The line's former code becomes the value of the misspelt field, which keeps the JSON well
    // formed.
    json = Inserted(json, R"({"feeCode":)", -2, R"("GLF","feeCdoe":)");
    json = Inserted(json, "{", 1, R"("rooot":{"kind":"group","x":1},)");
    const std::string single = Outcome(json, 1);
    // Makes sure the reference has warnings to compare, as two silent reads would also be equal.
    EXPECT_NE(single.find("warning: unknown field \"feeCdoe\""), std::string::npos);
    for (int threads : {2, 4, 7}) {
      SCOPED_TRACE(threads);
      std::vector<EstimateWarning> warnings;
      // Called directly because an empty result shows that the text was not read apart. Going
      // through ParseEstimate could hide that behind an equal outcome.
      auto doc = detail::ParseInParallel(json, "est.json", {UnknownFields::kWarn, &warnings, threads});
      ASSERT_TRUE(doc) << "not read apart";
      EXPECT_EQ(FirstDifference(Outcome(doc, warnings), single), "");
    }
  }
}

TEST(ParallelReadTest, SeveralThreadsWarnTheKeysOfClosedSetsAsOneDoes) {
  static constexpr std::string_view kFeeCodes[] = {"RGF",  "ZCF",  "FCF", "JXF", "GLF", "LRF", "QZF",
                                                   "QZF1", "QZF2", "FXF", "SJF", "SUM", "GDF", "AZF"};
  static constexpr std::string_view kFeeNames[] = {"人工费", "材料费",     "机械费",      "管理费",
                                                   "利润费", "强制性费用", "堤防费及税金"};
  static constexpr std::string_view kCaptions[] = {"工程名称"};
  const ClosedKeys keys{kFeeCodes, kFeeNames, kCaptions};
  std::string json = Sample(300);
  json = Inserted(json, R"("fees":{)", -1, R"("RFG":1,)");
  // "RFG" now stands in two places that different threads may read, yet it must be warned once.
  // Five keys are inserted, four of them distinct, hence the count of 4 below.
  json = Inserted(json, R"("fees":{)", 100, R"("RFG":2,"SUN":3,)");
  json = Inserted(json, R"("feeLines":[)", -2, R"({"feeName":"利润"},)");
  json = Inserted(json, R"("info":{)", 1, R"("工程名":"x",)");
  const auto outcome = [&](int threads, bool apart) {
    std::vector<EstimateWarning> warnings;
    const ReadOptions options{UnknownFields::kWarn, &warnings, threads, &keys};
    auto doc =
        apart ? detail::ParseInParallel(json, "est.json", options) : ParseEstimate(json, "est.json", options);
    return doc ? Outcome(doc, warnings) : std::string("not read apart");
  };
  const std::string single = outcome(1, false);
  // The quotes are part of the search, so "利润" is not found inside the valid name "利润费".
  for (const char* key : {"\"RFG\"", "\"SUN\"", "\"利润\"", "\"工程名\""})
    EXPECT_NE(single.find(key), std::string::npos) << key;
  size_t count = 0;
  for (size_t at = single.find("warning: "); at != std::string::npos; at = single.find("warning: ", at + 1))
    ++count;
  EXPECT_EQ(count, 4u) << "each key once";
  for (int threads : {2, 4}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(FirstDifference(outcome(threads, true), single), "");
  }
}

TEST(ParallelReadTest, SeveralThreadsGiveTheErrorOfOne) {
  const std::string json = Sample(300);
  struct Case {
    const char* name;
    std::string json;
    UnknownFields unknownFields = UnknownFields::kWarn;
  };
  // Most faults sit late, where earlier runs may already have been read. With two faults the one
  // earlier in the text must be reported, even if another thread meets the later one first. The
  // inner insertion changes the last amount, so the 40th from the start keeps its place.
  const Case cases[] = {
      {"wrong type in the last bill item", Inserted(json, R"("quantity":)", -1, R"("x","y":)")},
      {"malformed near the end of a late run", Inserted(json, R"("unit":)", -2, R"("m2" "a":)")},
      {"unknown kind late", Inserted(json, R"("kind":"quota)", -1, "e")},
      {"two faults, the first in an early run",
       Inserted(Inserted(json, R"("amount":)", -1, "tru,\"z\":"), R"("amount":)", 40, R"("q","w":)")},
      {"fault after the runs", Inserted(json, R"("total":)", -1, R"(true,"t":)")},
      {"cut short in a late entry", json.substr(0, json.size() - 3000)},
      {"unknown field refused in a late run", Inserted(json, R"({"kind":"bill",)", -3, R"("colour":1,)"),
       UnknownFields::kReject},
      {"nesting too deep in a late run",
       Inserted(json, R"({"kind":"bill",)", -2,
                R"("x":)" + std::string(260, '[') + std::string(260, ']') + ",")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string single = Outcome(c.json, 1, c.unknownFields);
    // Proves that the single-threaded read failed in the file itself; otherwise two equal models
    // would pass for equal errors.
    ASSERT_EQ(single.rfind("error est.json:", 0), 0u) << single.substr(0, 200);
    // Taken before the parallel attempt: whatever objects the runs had built must be released once
    // it gives up.
    const int64_t live = automation::Object::LiveObjects();
    // A fault makes the parallel read return empty instead of throwing. The full read after it
    // must then still give the message of one thread.
    EXPECT_FALSE(detail::ParseInParallel(c.json, "est.json", {c.unknownFields, nullptr, 4}));
    EXPECT_EQ(automation::Object::LiveObjects(), live);
    EXPECT_EQ(FirstDifference(Outcome(c.json, 4, c.unknownFields), single), "");
  }
}

// A large file is read in pieces side by side, the last taking what the division leaves over:
// three pieces of at least 4 MiB, of a size neither two nor three divides.
TEST(ParallelReadTest, AFileReadInPiecesGivesTheModelOfItsText) {
  std::string json = Sample(2800);
  // Leading spaces change the size but not the model. From 12582915 bytes, four of them give
  // 12582919, which leaves 1 over both in halves and in thirds; the last of three pieces is then
  // 4194307 bytes, one more than the others.
  ASSERT_GT(json.size(), size_t{12} << 20);
  while (json.size() % 6 != 1) json.insert(0, " ");
  const std::filesystem::path path = vexil::testing::ScratchFolderForTest("pieces") / "large.json";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded. Binary mode keeps its size equal to that of the text.
  std::ofstream(path, std::ios::binary) << json;
  const std::string single =
      ModelText().Of(ParseEstimate(json, "large.json", {UnknownFields::kWarn, nullptr, 1}));
  for (int threads : {2, 3}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(
        FirstDifference(ModelText().Of(LoadEstimate(path, {UnknownFields::kWarn, nullptr, threads})), single),
        "");
  }
  // The checks above are EXPECTs, so a mismatch does not skip this removal of the folder.
  std::filesystem::remove_all(path.parent_path());
}

}  // namespace
}  // namespace vexil::estimate
