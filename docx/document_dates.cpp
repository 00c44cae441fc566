/*
 * Builds the timestamp of a save and writes it into the core properties by editing the part's
 * text, without parsing it as XML. DocumentDate takes the time from the environment or the clock,
 * and both routes end in W3cdtf. StampDocumentDates then sets the two date elements in a copy of
 * the part, declares the prefixes they use and puts the copy back.
 */
#include "docx/document_dates.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "docx/word_errors.h"

namespace vexil::docx {

namespace {

constexpr std::string_view kCorePart = "docProps/core.xml";
// 9999-12-31T23:59:59Z, the last second whose year fits the four digits W3cdtf prints.
constexpr long long kLastSecondOf9999 = 253402300799;

std::string W3cdtf(std::chrono::sys_seconds time) {
  // Splits the time into a calendar day and the rest of that day: 86461 seconds give 1970-01-02
  // and 00:01:01.
  const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss<std::chrono::seconds> clock(time - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

std::string Element(const std::string& name, std::string_view text) {
  return "<" + name + R"( xsi:type="dcterms:W3CDTF">)" + std::string(text) + "</" + name + ">";
}

// Replaces the element <name ...>...</name> (or <name .../>), or adds it before the root's end tag.
void SetElement(std::string& xml, const std::string& name, std::string_view text) {
  const std::string open = "<" + name;
  size_t start = xml.find(open);
  // The name must end here, at a blank, "/" or ">"; otherwise a longer element name that begins
  // the same way would be taken for this one.
  while (start != std::string::npos && xml.find_first_of(" />", start + open.size()) != start + open.size())
    start = xml.find(open, start + 1);
  if (start == std::string::npos) {
    const size_t rootEnd = xml.rfind("</cp:coreProperties>");
    if (rootEnd != std::string::npos) xml.insert(rootEnd, Element(name, text));
    return;
  }
  const size_t tagEnd = xml.find('>', start);
  if (tagEnd == std::string::npos) return;
  size_t end = tagEnd + 1;
  // A self-closing element ends with its own tag; another one is replaced through its end tag, and
  // left alone when that is missing.
  if (xml[tagEnd - 1] != '/') {
    const std::string close = "</" + name + ">";
    const size_t closeAt = xml.find(close, tagEnd);
    if (closeAt == std::string::npos) return;
    end = closeAt + close.size();
  }
  xml.replace(start, end - start, Element(name, text));
}

// Adds a namespace declaration the stamped elements need to the root, when it lacks it.
void Declare(std::string& xml, std::string_view declaration) {
  const std::string_view root = "<cp:coreProperties";
  const size_t at = xml.find(root);
  // Compares up to the "=", such as xmlns:xsi=, so a prefix already declared with another value is
  // not declared twice.
  const std::string prefix(declaration.substr(0, declaration.find('=') + 1));
  if (at == std::string::npos || xml.find(prefix) != std::string::npos) return;
  xml.insert(at + root.size(), " " + std::string(declaration));
}

}  // namespace

std::optional<std::string> DateOfEpochSeconds(std::string_view seconds) {
  // Twelve digits at most, so the sum below cannot overflow a long long.
  if (seconds.empty() || seconds.size() > 12) return std::nullopt;
  long long value = 0;
  for (char c : seconds) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kLastSecondOf9999) return std::nullopt;
  return W3cdtf(std::chrono::sys_seconds(std::chrono::seconds(value)));
}

std::string DocumentDate() {
  const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
  if (!fixed) return W3cdtf(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
  std::optional<std::string> date = DateOfEpochSeconds(fixed);
  if (!date)
    detail::RaiseWord(detail::kCommandFailed, "SOURCE_DATE_EPOCH is \"" + std::string(fixed) +
                                                  "\", not a count of seconds since 1970");
  return *date;
}

void StampDocumentDates(Package& package, std::string_view date) {
  const std::string* core = package.Find(kCorePart);
  if (!core) return;
  std::string xml = *core;
  SetElement(xml, "dcterms:created", date);
  SetElement(xml, "dcterms:modified", date);
  // The elements written above use the dcterms and xsi prefixes; without these declarations the
  // part would not be namespace-well-formed.
  Declare(xml, R"(xmlns:dcterms="http://purl.org/dc/terms/")");
  Declare(xml, R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")");
  package.Put(kCorePart, std::move(xml));
}

}  // namespace vexil::docx
