// The dates a saved document carries in its core properties (docProps/core.xml): the time of the
// save, or the time SOURCE_DATE_EPOCH fixes (seconds since 1970, the reproducible-builds
// convention), so that repeated runs can give the same bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "docx/package.h"

namespace vexil::docx {

// SOURCE_DATE_EPOCH when it is set, otherwise the current time, as W3CDTF in UTC
// ("2026-01-01T00:00:00Z"). Raises Word's 4198 "Command failed" naming the variable when it is
// set but is not a count of seconds.
std::string DocumentDate();

// The W3CDTF text of a count of seconds since 1970; nullopt for a text that is not one (empty,
// signs, blanks or other characters, or past the year 9999).
std::optional<std::string> DateOfEpochSeconds(std::string_view seconds);

// Sets dcterms:created and dcterms:modified of docProps/core.xml to `date`, adding either when
// missing. A package without core properties is left as it is.
void StampDocumentDates(Package& package, std::string_view date);

}  // namespace vexil::docx
