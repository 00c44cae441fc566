// Runs the vexil program as a user would, for the end-to-end tests.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vexil::app::test {

struct ProgramResult {
  int status = -1;  // the exit status; -1 when the program did not exit normally
  int signal = 0;   // the signal that ended it; 0 when it exited
  std::string out;
  std::string err;
};

// Changes to the test's environment for the program.
struct Environment {
  std::string path;                // replaces PATH when not empty
  std::vector<std::string> unset;  // variables taken away
  std::vector<std::string> set;    // "NAME=value", added (or replacing)
};

class ScratchFolder;

// The program started in the background, for a test that acts on it while it runs.
class RunningVexil {
 public:
  RunningVexil(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
               const Environment& environment = {});
  ~RunningVexil();  // waits for the program unless Wait() has
  RunningVexil(const RunningVexil&) = delete;
  RunningVexil& operator=(const RunningVexil&) = delete;

  pid_t Pid() const { return pid_; }
  ProgramResult Wait();

 private:
  pid_t pid_ = 0;
  std::unique_ptr<ScratchFolder> capture_;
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
