/*
 * Runs a program as a child that leads its own process group, and keeps the last SIGINT or SIGTERM
 * in one process-wide variable. The constructor spawns the child; Ended() polls without blocking,
 * reaps it and stores its status, and Stop() builds on Ended() before it resorts to SIGKILL. A
 * caller alternates Ended() with Pause() and checks StopSignalArrived() in between, then lets the
 * child go before EndTheProgram() raises the noted signal.
 */
#include "app/office_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

extern char** environ;

namespace vexil::app {

namespace {

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void NoteStopSignal(int signal) { gStopSignal = signal; }

constexpr int kGracePauses = 50;  // 5 s in OfficeProcess::Pause() steps

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// This program's environment with `changes` ("NAME=VALUE") replacing the entries of their names.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string kept = *entry;
    bool replaced = false;
    // The inherited entry must go: with a name present twice, the child could read the old value.
    for (const std::string& change : changes) replaced = replaced || NameOf(change) == NameOf(kept);
    if (!replaced) entries.push_back(kept);
  }
  entries.insert(entries.end(), changes.begin(), changes.end());
  return entries;
}

}  // namespace

OfficeProcess::OfficeProcess(const std::vector<std::string>& arguments, const std::filesystem::path& log,
                             const std::vector<std::string>& environment) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Comes after standard output is opened, so both streams share one file offset in the log and do
  // not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> entries = ChildEnvironment(environment);
  std::vector<char*> envp;
  // These point into the strings of entries, which must stay unchanged until posix_spawn has
  // returned.
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // A failed spawn leaves pid_ unspecified; 0 makes Ended() true at once and keeps Stop() from
  // signalling anything.
  if (spawned != 0) pid_ = 0;
  group_ = pid_;
}

OfficeProcess::~OfficeProcess() { Stop(); }

bool OfficeProcess::Ended() {
  if (pid_ == 0) return true;
  int status = 0;
  const pid_t result = waitpid(pid_, &status, WNOHANG);
  // Zero means still running; an interrupted call proves nothing, so the next poll asks again.
  if (result == 0 || (result < 0 && errno == EINTR)) return false;
  status_ = result == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  pid_ = 0;
  if (group_ > 0) killpg(group_, SIGKILL);  // helpers it left behind in its group
  return true;
}

void OfficeProcess::Stop() {
  if (Ended() || group_ <= 0) return;
  killpg(group_, SIGTERM);
  for (int i = 0; i < kGracePauses && !Ended(); ++i) Pause();
  if (Ended()) return;
  killpg(group_, SIGKILL);
  int status = 0;
  // SIGKILL cannot be caught, so this wait may block; it repeats only when a signal interrupts it.
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = 0;
  status_ = -1;
}

void OfficeProcess::Pause() {
  const struct timespec pause { 0, 100'000'000 };
  nanosleep(&pause, nullptr);
}

StopSignalsNoted::StopSignalsNoted() {
  gStopSignal = 0;
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previousInterrupt_);
  sigaction(SIGTERM, &action, &previousTerminate_);
}

StopSignalsNoted::~StopSignalsNoted() {
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
}

void StopSignalsNoted::EndTheProgram() const {
  const int signal = gStopSignal;
  if (signal == 0) return;
  // Death by a signal skips the flushing of a normal exit.
  std::fflush(stdout);
  std::fflush(stderr);
  // With NoteStopSignal still installed, raise() would only note the signal again and return.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

int StopSignalArrived() { return gStopSignal; }

}  // namespace vexil::app
