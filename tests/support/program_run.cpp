/*
 * Starts child processes for tests and turns their end and output into a value, with self-removing
 * folders for the files involved. RunVexil puts the program's path before the arguments;
 * RunCommand forks, sends the streams to files in a ScratchFolder and reads them once the child
 * has ended.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/scratch_root.h"

namespace vexil::testing {
namespace {

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::filesystem::path ProgramFolder() { return std::filesystem::path(VEXIL_PROGRAM).parent_path(); }

std::filesystem::path ProgramPath() { return VEXIL_PROGRAM; }

ProgramRun RunVexil(const std::vector<std::string>& args, const std::filesystem::path& workDir) {
  std::vector<std::string> argv{VEXIL_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(argv, workDir);
}

ProgramRun RunCommand(std::vector<std::string> argv, const std::filesystem::path& workDir) {
  // The child's streams go to files: a pipe could fill while we wait for the child.
  ScratchFolder streams;
  const std::string outPath = streams.Path() / "out";
  const std::string errPath = streams.Path() / "err";
  // The pointers lead into argv's own strings, so argv must stay unchanged until the exec; execvp
  // needs the closing null.
  std::vector<char*> cArgs;
  for (auto& a : argv) cArgs.push_back(a.data());
  cArgs.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // The child leaves by _exit, because exit would run the static destructors, and ScratchRoot's
  // would delete the folder the parent still uses.
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0), dup2(out, 1), dup2(err, 2);
    // A relative argv[0] with a slash is resolved from workDir, as the folder changes before the
    // exec.
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
    execvp(cArgs[0], cArgs.data());
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait, which is then taken up again.
  while (waitpid(pid, &status, 0) < 0) {
  }
  ProgramRun run;
  // A child killed by signal 9 gives 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadWhole(outPath);
  run.err = ReadWhole(errPath);
  return run;
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (ScratchRoot() / "scratch-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in pattern itself.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Without write permission on the folder its entries could not be removed, and a test may have
  // taken it away.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  const auto path = path_ / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code missing;
  // A folder that cannot be opened gives the end iterator, hence no names.
  for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vexil::testing
