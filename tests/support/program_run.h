// Runs the real `vexil` program as a child process and gives back what it did.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vexil::testing {

struct ProgramRun {
  int exitCode = -1;  // the exit status; 128 + the signal number when a signal ended it
  std::string out;
  std::string err;
};

// Runs argv (argv[0] a path) in workDir (the current folder when empty), stdin from /dev/null.
ProgramRun RunCommand(std::vector<std::string> argv, const std::filesystem::path& workDir = {});
// Runs `vexil args...` the same way.
ProgramRun RunVexil(const std::vector<std::string>& args, const std::filesystem::path& workDir = {});
// The path of the built program.
std::filesystem::path ProgramPath();

// The folder the test binaries and the program are built into (the program's own folder).
std::filesystem::path ProgramFolder();

// A fresh empty folder under the system's temporary folder, removed by the destructor.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes bytes into a file of that name inside the folder and gives its path.
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

// The names of the entries of a folder, sorted; empty when it does not exist.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

}  // namespace vexil::testing
