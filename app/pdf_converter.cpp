#include "app/pdf_converter.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/office_fonts.h"
#include "app/office_process.h"
#include "docx/field_results.h"
#include "docx/package.h"

namespace vexil::app {

namespace fs = std::filesystem;

namespace {

// A folder made for one conversion, removed with everything in it.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const fs::path& parent, const char* prefix) {
    std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a temporary folder in " + parent.string() + ": " +
                               std::strerror(errno));
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string LastLines(const fs::path& log) {
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  while (!all.empty() && (all.back() == '\n' || all.back() == '\r')) all.pop_back();
  const size_t keep = 400;
  return all.size() > keep ? all.substr(all.size() - keep) : all;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (!in) throw std::runtime_error("cannot read " + path.string() + ": " + std::strerror(errno));
  return bytes.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
}

// LibreOffice computes fields again on its own terms (an "=SUM(ABOVE)" under a cell that spans
// columns adds up the wrong column), so it is given a copy showing the results the document
// holds, under the document's own file name in `folder`.
fs::path CopyWithFieldsAsResults(const fs::path& document, const fs::path& folder) {
  std::string flat;
  try {
    flat = docx::PackageWithFieldsAsResults(ReadFile(document));
  } catch (const docx::PackageError& error) {
    throw std::runtime_error("cannot make a PDF of " + document.string() + ": " + error.what());
  }
  const fs::path copy = folder / document.filename();
  WriteText(copy, flat);
  return copy;
}

}  // namespace

fs::path FindLibreOffice() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  for (const char* program : {"soffice", "libreoffice"}) {
    std::stringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
      if (folder.empty()) continue;
      const fs::path candidate = fs::path(folder) / program;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return {};
}

fs::path RequireLibreOffice() {
  fs::path office = FindLibreOffice();
  if (office.empty())
    throw std::runtime_error(
        "vexil: --pdf needs LibreOffice, and neither soffice nor libreoffice is on PATH "
        "(Debian: apt-get install libreoffice-writer-nogui)");
  return office;
}

namespace {

fs::path MadePdf(const fs::path& folder, const fs::path& document) {
  fs::path made = folder / document.stem();
  made += ".pdf";
  return made;
}

// Runs the conversion with a profile and an output folder of its own, both removed on return.
// Returns the PDFs; nothing when a stop signal arrived (LibreOffice is stopped by then).
std::vector<fs::path> ConvertInFolders(const fs::path& office, const std::vector<fs::path>& documents,
                                       const PdfOptions& options) {
  const TemporaryFolder profile(fs::temp_directory_path(), "vexil-office-");
  // The PDFs are made next to their documents and then linked in under their own names, which
  // fails rather than replaces when a name was taken meanwhile.
  const TemporaryFolder output(documents.front().parent_path(), ".vexil-pdf-");
  std::vector<std::string> arguments{
      office.string(), "--headless", "--norestore", "-env:UserInstallation=file://" + profile.Path().string(),
      "--convert-to",  "pdf",        "--outdir",    output.Path().string()};
  const fs::path copies = profile.Path() / "documents";
  fs::create_directory(copies);
  for (const fs::path& document : documents)
    arguments.push_back(CopyWithFieldsAsResults(document, copies).string());
  if (StopSignalArrived()) return {};
  const fs::path log = profile.Path() / "convert.log";
  const fs::path fonts = profile.Path() / "fonts.conf";
  WriteText(fonts, OfficeFontConfiguration(OfficeFontSubstitutes(), MachineFontConfiguration()));

  // LibreOffice converts the documents in the order given: the PDFs appear one after another.
  OfficeProcess process(arguments, log, {"FONTCONFIG_FILE=" + fonts.string()});
  size_t started = 0;  // documents whose conversion has started
  auto lastStart = std::chrono::steady_clock::now();
  for (;;) {
    const bool ended = process.Ended();
    while (started < documents.size() &&
           (started == 0 || fs::exists(MadePdf(output.Path(), documents[started - 1])))) {
      ++started;
      lastStart = std::chrono::steady_clock::now();
      if (options.progress) options.progress(documents[started - 1], started, documents.size());
    }
    if (ended) break;
    if (StopSignalArrived()) {
      process.Stop();
      return {};
    }
    if (std::chrono::steady_clock::now() - lastStart > options.timeLimit) {
      process.Stop();
      // A LibreOffice that made every PDF but does not end is stopped, and its PDFs taken.
      if (fs::exists(MadePdf(output.Path(), documents[started - 1]))) break;
      throw std::runtime_error("LibreOffice made no PDF of " + documents[started - 1].string() + " within " +
                               std::to_string(options.timeLimit.count()) + " s; it was stopped");
    }
    OfficeProcess::Pause();
  }

  std::vector<fs::path> pdfs;
  for (const fs::path& document : documents) {
    const fs::path made = MadePdf(output.Path(), document);
    fs::path pdf = document;
    pdf.replace_extension(".pdf");
    if (!fs::exists(made))
      throw std::runtime_error("LibreOffice made no PDF of " + document.string() + " (exit status " +
                               std::to_string(process.Status()) + "): " + LastLines(log));
    if (link(made.c_str(), pdf.c_str()) != 0)
      throw std::runtime_error("cannot write " + pdf.string() + ": " + std::strerror(errno));
    pdfs.push_back(pdf);
  }
  return pdfs;
}

}  // namespace

std::vector<fs::path> ConvertToPdf(const std::vector<fs::path>& documents, const PdfOptions& options) {
  if (documents.empty()) return {};
  const fs::path office = RequireLibreOffice();
  std::vector<fs::path> pdfs;
  {
    const StopSignalsNoted signals;
    pdfs = ConvertInFolders(office, documents, options);
    // The documents saved so far stay; LibreOffice and the temporary folders are gone by now.
    if (StopSignalArrived()) signals.EndTheProgram();
  }
  return pdfs;
}

}  // namespace vexil::app
