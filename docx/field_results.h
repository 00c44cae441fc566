// Documents with their fields turned into the text they show, for renderers that would compute
// the fields again on their own terms (LibreOffice sums "=SUM(ABOVE)" over a cell's ordinal in
// its row, not over its grid column, so a totals row whose first cell spans columns comes out
// wrong). The saved document keeps its fields; only the copy handed to such a renderer is flat.
#pragma once

#include <string>
#include <string_view>

namespace vexil::docx {

// The WordprocessingML part with each field (w:fldChar ... w:fldChar and w:fldSimple) replaced by
// its shown result: the result runs stay with their formatting; field characters, instructions
// and the runs left empty go. A field without a result shows nothing. Fields that count pages
// (PAGE, NUMPAGES, SECTIONPAGES) stay fields, as only the renderer knows the pages. A part whose
// field characters do not pair up is returned unchanged. Throws PackageError naming `partName`
// for malformed XML.
std::string FieldsAsResults(std::string_view partXml, std::string_view partName);

// The .docx with FieldsAsResults applied to every story part (main document, headers, footers,
// footnotes, endnotes, comments); other parts are unchanged. Throws PackageError for a package
// that cannot be read.
std::string PackageWithFieldsAsResults(std::string_view docx);

}  // namespace vexil::docx
