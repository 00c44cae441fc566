// Runs the vexil program as a user would, for the end-to-end tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vexil::app::test {

struct ProgramResult {
  int status = -1;  // the exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Changes to the test's environment for the program.
struct Environment {
  std::string path;                // replaces PATH when not empty
  std::vector<std::string> unset;  // variables taken away
};

// Runs VEXIL_PROGRAM with the arguments in `folder`, standard input empty.
ProgramResult RunVexil(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                       const Environment& environment = {});

// A fresh, empty folder below the system's temporary folder, removed by the destructor.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  // The names of the files in it, sorted.
  std::vector<std::string> Files() const;

 private:
  std::filesystem::path path_;
};

}  // namespace vexil::app::test
