// The template checks: the built-in templates fit; each piece a report reaches, taken away or
// moved, is named with what the report needs of it.
#include "app/template_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "component/app_path.h"
#include "documents/output_names.h"
#include "tests/app/run_program.h"
#include "tests/app/template_edit.h"

namespace vexil::app {
namespace {

namespace fs = std::filesystem;
using test::WithoutElement;

fs::path BuiltIn(std::string_view file) { return fs::path(component::AppPath()) / documents::Utf8Path(file); }

TEST(TemplateCheckTest, EveryBuiltInTemplateFitsItsReport) {
  for (const reports::TemplateContract& contract : reports::kTemplateContracts) {
    SCOPED_TRACE(std::string(contract.file));
    EXPECT_EQ(CheckTemplate(BuiltIn(contract.file), contract), std::vector<std::string>{});
    // Compares addresses: ContractOf must return the entry of kTemplateContracts itself, not an
    // equal one from elsewhere.
    EXPECT_EQ(ContractOf(contract.file), &contract);
  }
  // A file without a contract gives null. The tests below dereference the result unchecked, so
  // they may only name files that have one.
  EXPECT_EQ(ContractOf("report3.rep"), nullptr);
}

// One way to spoil a template: `edit` receives the document's XML and returns the changed text.
// `problems` is the complete list expected, in order, so a further message fails the case as much
// as a missing one.
struct Damage {
  const char* name;
  std::string_view file;
  std::function<std::string(std::string)> edit;
  std::vector<std::string> problems;
};

TEST(TemplateCheckTest, NamesEveryMissingOrMisplacedPieceWithWhatTheReportNeeds) {
  // One cut can break several rules. With a row gone from the summary table, the count falls from
  // 4 to 3, and the row now standing third has 5 cells where the report writes 7, so both are
  // expected.
  const Damage damages[] = {
      {"a header bookmark taken away",
       "report.rep",
       [](std::string xml) {
         return WithoutElement(xml, "<w:bookmarkStart w:id=\"6\" w:name=\"BillSum\"", "");
       },
       {"bookmark \"BillSum\" is missing: the report needs it for the bill item's unit price (its amount in "
        "the "
        "whole-project analysis)"}},
      {"the first cell of a written row taken away",
       "report1.rep",
       [](std::string xml) { return WithoutElement(xml, "<w:tc>", "</w:tc>", "<w:tr>", 5); },
       // The first cell held the start of "XM": both are said.
       {"row 5 of table 1 has 20 cells; the report writes cells 1 to 21 of it",
        "bookmark \"XM\" is missing: the report needs it for the two rows copied for each further bill "
        "item"}},
      {"a row taken away",
       "分部分项工程量清单报价汇总表.rep",
       [](std::string xml) { return WithoutElement(xml, "<w:tr>", "</w:tr>", "<w:tr>", 3); },
       {"table 1 has 3 rows; the report counts on exactly 4: 2 heading rows, then the 2 rows it writes",
        "row 3 of table 1 has 5 cells; the report writes cells 1 to 7 of it"}},
      {"no table",
       "report2.rep",
       [](std::string xml) { return WithoutElement(xml, "<w:tbl>", "</w:tbl>"); },
       {"table 1 is missing: the installation unit-price calculation (QDFX2) fills its rows"}},
      {"the paste bookmark moved into the table",
       "report.rep",
       [](std::string xml) {
         // The search is for this exact text, attribute order included. Only the start tag moves;
         // the matching end stays where it was.
         const std::string end1 = "<w:bookmarkStart w:id=\"7\" w:name=\"end1\"/>";
         const size_t at = xml.find(end1);
         // Names the template and the bookmark if the text is not found; otherwise erase would
         // throw a bare out_of_range.
         if (at == std::string::npos) throw std::runtime_error("no end1 in report.rep");
         xml.erase(at, end1.size());
         // The first cell is looked up after the erase, since removing text shifts every later
         // position. The bookmark lands just before that cell's tag, inside the table.
         return xml.insert(xml.find("<w:tc>"), end1);
       },
       {"bookmark \"end1\" must stand, collapsed, in the paragraph directly after table 1, where the pasted "
        "rows "
        "join the table (the place the copies of the block are pasted)"}},
  };
  test::ScratchFolder folder("template-check");
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // A folder of its own each: a template read once is kept while its file stays the same size and age.
    const fs::path edited = folder.Path() / damage.name / documents::Utf8Path(damage.file);
    fs::create_directories(edited.parent_path());
    test::EditDocumentXml(BuiltIn(damage.file), edited, damage.edit);
    // The contract is found by the template's plain file name, not by the edited path, so every
    // `file` above must be one of a contract.
    EXPECT_EQ(CheckTemplate(edited, *ContractOf(damage.file)), damage.problems);
  }
}

TEST(TemplateCheckTest, ATemplateThatCannotBeOpenedIsSaidToBeOne) {
  test::ScratchFolder folder("template-damaged");
  const fs::path cut = folder.Path() / "report1.rep";
  // The text opens with the signature of a zip entry, but no archive follows, so looking at the
  // first bytes alone would not be enough to refuse it. The stream closes with this statement,
  // which puts the text on disk before the check.
  std::ofstream(cut, std::ios::binary) << "PK\x03\x04 not a package";
  const std::vector<std::string> problems = CheckTemplate(cut, *ContractOf("report1.rep"));
  ASSERT_EQ(problems.size(), 1u);
  // Only the start is compared; the reason in the brackets is left open.
  EXPECT_TRUE(problems[0].starts_with("cannot be opened as a Word document (")) << problems[0];
  // This file was never written to the folder. The one message shows that no bookmark or table is
  // reported for a template that is not there.
  EXPECT_EQ(CheckTemplate(folder.Path() / "report.rep", *ContractOf("report.rep")),
            std::vector<std::string>{"does not exist"});
}

TEST(TemplateCheckTest, AFolderForARunMustHoldEveryTemplate) {
  test::ScratchFolder folder("template-folder");
  // Copies every template but one, so exactly one message is due.
  for (const reports::TemplateContract& contract : reports::kTemplateContracts)
    if (contract.file != "report2.rep")
      fs::copy_file(BuiltIn(contract.file), folder.Path() / documents::Utf8Path(contract.file));
  // A message about a folder starts with the full path of the template concerned, whereas
  // CheckTemplate's messages leave the path out.
  EXPECT_EQ(
      CheckTemplateFolder(folder.Path()),
      std::vector<std::string>{(folder.Path() / "report2.rep").string() +
                               ": missing: the installation unit-price calculation (QDFX2) opens it (vexil "
                               "templates export writes every template to start from)"});
  // Completing the same folder must clear the message, so the second check has to look at the disk
  // again and not repeat its earlier answer.
  fs::copy_file(BuiltIn("report2.rep"), folder.Path() / "report2.rep");
  EXPECT_EQ(CheckTemplateFolder(folder.Path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace vexil::app
