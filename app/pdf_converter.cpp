#include "app/pdf_converter.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "docx/field_results.h"
#include "docx/package.h"

extern char** environ;

namespace vexil::app {

namespace fs = std::filesystem;

namespace {

// A folder made for one conversion, removed with everything in it.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const fs::path& parent, const char* prefix) {
    std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a temporary folder in " + parent.string() + ": " + std::strerror(errno));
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

// Runs the program with its output to `log`; returns its exit status (-1 when it did not end normally).
int RunQuietly(const std::vector<std::string>& arguments, const fs::path& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
  std::ofstream out(copy, std::ios::binary);
  out << flat;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + copy.string() + ": " + std::strerror(errno));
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
    throw std::runtime_error("vexil: --pdf needs LibreOffice, and neither soffice nor libreoffice is on PATH "
                             "(Debian: apt-get install libreoffice-writer-nogui)");
  return office;
}

std::vector<fs::path> ConvertToPdf(const std::vector<fs::path>& documents) {
  if (documents.empty()) return {};
  const fs::path office = RequireLibreOffice();
  const TemporaryFolder profile(fs::temp_directory_path(), "vexil-office-");
  // The PDFs are made next to their documents and then linked in under their own names, which
  // fails rather than replaces when a name was taken meanwhile.
  const TemporaryFolder output(documents.front().parent_path(), ".vexil-pdf-");
  std::vector<std::string> arguments{office.string(),
                                     "--headless",
                                     "--norestore",
                                     "-env:UserInstallation=file://" + profile.Path().string(),
                                     "--convert-to",
                                     "pdf",
                                     "--outdir",
                                     output.Path().string()};
  const fs::path copies = profile.Path() / "documents";
  fs::create_directory(copies);
  for (const fs::path& document : documents) arguments.push_back(CopyWithFieldsAsResults(document, copies).string());
  const fs::path log = profile.Path() / "convert.log";
  const int status = RunQuietly(arguments, log);

  std::vector<fs::path> pdfs;
  for (const fs::path& document : documents) {
    fs::path made = output.Path() / document.stem();
    made += ".pdf";
    fs::path pdf = document;
    pdf.replace_extension(".pdf");
    if (!fs::exists(made))
      throw std::runtime_error("LibreOffice made no PDF of " + document.string() + " (exit status " +
                               std::to_string(status) + "): " + LastLines(log));
    if (link(made.c_str(), pdf.c_str()) != 0)
      throw std::runtime_error("cannot write " + pdf.string() + ": " + std::strerror(errno));
    pdfs.push_back(pdf);
  }
  return pdfs;
}

}  // namespace vexil::app
