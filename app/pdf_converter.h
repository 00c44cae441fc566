// PDFs beside saved documents, through LibreOffice headless. Each call runs with a profile of
// its own in a temporary folder, so that several conversions can run side by side and a
// LibreOffice the user has open is not disturbed, and with a font configuration of its own that
// sets the templates' fonts in their metric-compatible faces (app/office_fonts.h).
//
// While a conversion runs, SIGINT and SIGTERM stop LibreOffice (its whole process group), remove
// the profile and the hidden folder the PDFs are made in, and then end the program by that
// signal (app/office_process.h); the documents saved before stay.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vexil::app {

// The LibreOffice program on PATH ("soffice", then "libreoffice"); empty when there is none.
std::filesystem::path FindLibreOffice();
// The same, or std::runtime_error saying that --pdf needs LibreOffice and how to get it.
std::filesystem::path RequireLibreOffice();

struct PdfOptions {
  // Each document's PDF must appear within this time after the previous one's (the first's
  // after LibreOffice starts); otherwise LibreOffice is stopped and the document named. A
  // LibreOffice that has made every PDF and does not end within it is stopped too.
  std::chrono::seconds timeLimit{300};
  // Told as the conversion of document n of m starts; may be empty.
  std::function<void(const std::filesystem::path& document, size_t n, size_t m)> progress;
};
// Converts each document to DIR/STEM.pdf beside it, its fields showing the results the document
// holds (the document itself is left as it is). The PDF names must be free (FreeStem);
// none is replaced. Throws std::runtime_error naming the document when a conversion fails, or
// when LibreOffice is missing. Returns the PDFs' paths in the order of the documents.
std::vector<std::filesystem::path> ConvertToPdf(const std::vector<std::filesystem::path>& documents,
                                                const PdfOptions& options = {});

}  // namespace vexil::app
