// The dates in a saved document's core properties: the time of the save, or SOURCE_DATE_EPOCH's.
#include "docx/document_dates.h"

#include <chrono>
#include <optional>
#include <regex>

#include "docx/package.h"
#include "tests/docx/engine_fixture.h"
#include "tests/support/fixed_document_date.h"

namespace vexil::docx::testing {
namespace {

// Checks the document dates at three levels: the conversion of epoch seconds to text, the stamping
// of a package's core part, and whole documents that are serialized or saved. The helpers unpack
// the core part and pull the two dates out of it by pattern; a missing part or date becomes an
// empty string, which then fails the comparison instead of crashing. The last two tests change
// SOURCE_DATE_EPOCH, which belongs to the whole process, so the order in which they set it and
// save matters.
std::string CoreOf(const std::string& docx) {
  const Package package = Package::FromZip(docx);
  const std::string* core = package.Find("docProps/core.xml");
  return core ? *core : "";
}

// The pattern demands the exact xsi:type attribute, so a date written with another type, or none,
// counts as absent. After a failed search the match is empty, hence the size check before group 1
// is read.
std::string Created(const std::string& core) {
  std::smatch match;
  std::regex_search(core, match,
                    std::regex(R"(<dcterms:created xsi:type="dcterms:W3CDTF">([^<]*)</dcterms:created>)"));
  return match.size() > 1 ? match[1].str() : "";
}

std::string Modified(const std::string& core) {
  std::smatch match;
  std::regex_search(core, match,
                    std::regex(R"(<dcterms:modified xsi:type="dcterms:W3CDTF">([^<]*)</dcterms:modified>)"));
  return match.size() > 1 ? match[1].str() : "";
}

// Uses the conversion under test, so the result has the same form as the stamped dates and can be
// compared with them as text. Fractions of a second are dropped.
std::string Now() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  return DateOfEpochSeconds(std::to_string(seconds.count())).value_or("");
}

// Accepted input is digits only, from 0 up to 253402300799, the last second whose year still has
// four digits; one more gives no date. 951825599 lies 43199 seconds into 29 February 2000, so it
// checks the leap day as well.
TEST(DocumentDatesTest, EpochSecondsAsW3cdtf) {
  const struct {
    const char* seconds;
    std::optional<std::string> date;
  } cases[] = {
      {"0", "1970-01-01T00:00:00Z"},
      {"1767225600", "2026-01-01T00:00:00Z"},
      {"951825599", "2000-02-29T11:59:59Z"},
      {"253402300799", "9999-12-31T23:59:59Z"},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {" 1", std::nullopt},
      {"1e9", std::nullopt},
      {"253402300800", std::nullopt},  // the year 10000
      {"9999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DateOfEpochSeconds(c.seconds), c.date) << '"' << c.seconds << '"';
}

// The comparison is exact, so it also fixes the placing: stamped dates come last in the root,
// created before modified, and namespaces that had to be added stand before the existing one. In
// the last case an empty created element is replaced and the absent modified one is added.
TEST(DocumentDatesTest, StampReplacesBothDatesOrAddsThem) {
  // Left without its closing bracket on purpose: either the namespace declarations or a bare ">"
  // follows.
  const std::string head =
      R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties")";
  const std::string declared = R"( xmlns:dcterms="http://purl.org/dc/terms/")"
                               R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)";
  const std::string stamped =
      R"(<dcterms:created xsi:type="dcterms:W3CDTF">2026-05-01T08:00:00Z</dcterms:created>)"
      R"(<dcterms:modified xsi:type="dcterms:W3CDTF">2026-05-01T08:00:00Z</dcterms:modified>)";
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"both there",
       head + declared +
           R"(<dc:title>t</dc:title><dcterms:created xsi:type="dcterms:W3CDTF">2000-01-01T00:00:00Z)"
           R"(</dcterms:created><dcterms:modified xsi:type="dcterms:W3CDTF">2000-01-01T00:00:00Z</dcterms:modified>)"
           "</cp:coreProperties>",
       head + declared + "<dc:title>t</dc:title>" + stamped + "</cp:coreProperties>"},
      {"neither there, nor their namespaces", head + "><dc:title>t</dc:title></cp:coreProperties>",
       R"(<cp:coreProperties xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" )"
       R"(xmlns:dcterms="http://purl.org/dc/terms/" )"
       R"(xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties">)"
       "<dc:title>t</dc:title>" +
           stamped + "</cp:coreProperties>"},
      {"an empty element", head + declared + "<dcterms:created/></cp:coreProperties>",
       head + declared + stamped + "</cp:coreProperties>"},
  };
  for (const auto& c : cases) {
    Package package;
    package.Put("docProps/core.xml", c.before);
    StampDocumentDates(package, "2026-05-01T08:00:00Z");
    EXPECT_EQ(*package.Find("docProps/core.xml"), c.after) << c.name;
  }
}

// Every saved document said it was created and modified on 2000-01-01.
TEST_F(EngineTest, ASavedDocumentIsDatedWithTheTimeOfTheSave) {
  const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
  // Copied into a string before unsetenv, since the pointer from getenv may not outlive a change
  // to the environment.
  const std::optional<std::string> kept = fixed ? std::optional<std::string>(fixed) : std::nullopt;
  unsetenv("SOURCE_DATE_EPOCH");
  const std::string before = Now();
  const std::string core = CoreOf(SerializeDocument(Open(Para())));
  const std::string after = Now();
  // Put back only if it was set: a variable with an empty value is not the same as an absent one.
  if (kept) setenv("SOURCE_DATE_EPOCH", kept->c_str(), 1);

  // Dates of this form have a fixed width and run from year to second, so text order is time
  // order. The bounds include equality because a save usually falls within the same whole second
  // as the clock readings around it.
  EXPECT_GE(Created(core), before) << core;
  EXPECT_LE(Created(core), after) << core;
  EXPECT_EQ(Modified(core), Created(core));
}

TEST_F(EngineTest, SourceDateEpochFixesTheDates) {
  // Named so that it lives until the end of the test; an unnamed temporary would be gone at the
  // semicolon.
  const vexil::testing::FixedDocumentDate date;
  const std::string core = CoreOf(SerializeDocument(Open(Para())));
  EXPECT_EQ(Created(core), "2026-01-01T00:00:00Z") << core;
  EXPECT_EQ(Modified(core), "2026-01-01T00:00:00Z") << core;

  // A value that is no number makes the save fail with 4198 instead of falling back to the clock,
  // and the failed save must not leave a file behind.
  setenv("SOURCE_DATE_EPOCH", "yesterday", 1);
  EXPECT_WORD_ERROR(SaveDocument(Open(Para()), folder / "out.docx", Overwrite::kNever), 4198);
  EXPECT_FALSE(std::filesystem::exists(folder / "out.docx"));
}

}  // namespace
}  // namespace vexil::docx::testing
