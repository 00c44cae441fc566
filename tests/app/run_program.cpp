/*
 * Starts the vexil program as a child process and collects its exit status, signal and output. The
 * constructor of RunningVexil sends both output streams to files in a scratch folder of its own,
 * and Wait reads them once the child has ended. Because they are files and not pipes, the child
 * cannot block on output that nobody reads yet. RunVexil does both steps in one call.
 */
#include "tests/app/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "tests/support/scratch_root.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace vexil::app::test {

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

RunningVexil::RunningVexil(const std::vector<std::string>& arguments, const fs::path& folder,
                           const Environment& changes)
    : capture_(std::make_unique<ScratchFolder>("capture")) {
  const fs::path out = capture_->Path() / "out", err = capture_->Path() / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in the order they are added, so a relative path in a later one
  // would be resolved against this folder.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> all{VEXIL_PROGRAM};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `all`, which must stay unchanged until the spawn.
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> changed = changes.set;
  if (!changes.path.empty()) changed.push_back("PATH=" + changes.path);
  const auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> environment;
  for (char** variable = environ; *variable; ++variable) {
    const std::string_view entry(*variable);
    const std::string_view name = nameOf(entry);
    // An inherited variable that is about to be set is dropped first, so that its old value does
    // not stand beside the new one.
    const bool replaced = std::any_of(changed.begin(), changed.end(),
                                      [&](const std::string& change) { return nameOf(change) == name; });
    if (!replaced && std::find(changes.unset.begin(), changes.unset.end(), name) == changes.unset.end())
      environment.emplace_back(entry);
  }
  // Added after the filtering, so a name listed in both unset and set ends up set.
  environment.insert(environment.end(), changed.begin(), changed.end());
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The destructor does not run after a throw here, but capture_ is already built and removes its
  // folder.
  if (spawned != 0) throw std::runtime_error("cannot start " + all[0]);
}

RunningVexil::~RunningVexil() {
  if (pid_ != 0) Wait();
}

ProgramResult RunningVexil::Wait() {
  int status = 0;
  // A signal caught by the test can interrupt the wait, which is then simply repeated.
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Marks the child as collected, so that the destructor does not wait a second time.
  pid_ = 0;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0,
          ReadAll(capture_->Path() / "out"), ReadAll(capture_->Path() / "err")};
}

ProgramResult RunVexil(const std::vector<std::string>& arguments, const fs::path& folder,
                       const Environment& changes) {
  return RunningVexil(arguments, folder, changes).Wait();
}

ScratchFolder::ScratchFolder(const std::string& name) {
  std::string pattern = (vexil::testing::ScratchRoot() / (name + "-XXXXXX")).string();
  // mkdtemp writes the chosen name over the X characters, so it needs a string it may change.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // The overload with an error code is used because an exception must not leave a destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Files() const {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, and callers compare the list as a whole.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vexil::app::test
