// PDFs beside saved documents, through LibreOffice headless. Each call runs with a profile of
// its own in a temporary folder, so that several conversions can run side by side and a
// LibreOffice the user has open is not disturbed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vexil::app {

// The LibreOffice program on PATH ("soffice", then "libreoffice"); empty when there is none.
std::filesystem::path FindLibreOffice();
// The same, or std::runtime_error saying that --pdf needs LibreOffice and how to get it.
std::filesystem::path RequireLibreOffice();

// Converts each document to DIR/STEM.pdf beside it, its fields showing the results the document
// holds (the document itself is left as it is). The PDF names must be free (FreeStem);
// none is replaced. Throws std::runtime_error naming the document when a conversion fails, or
// when LibreOffice is missing. Returns the PDFs' paths in the order of the documents.
std::vector<std::filesystem::path> ConvertToPdf(const std::vector<std::filesystem::path>& documents);

}  // namespace vexil::app
