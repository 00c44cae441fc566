// LibreOffice as a child process that can be stopped: in a process group of its own (so that a
// terminal's Ctrl-C reaches only vexil, which decides), polled rather than waited for, and ended
// with every helper it started. And SIGINT and SIGTERM noted instead of ending the program while
// such a child runs, so that the child and its temporary folders can go first.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace vexil::app {

class OfficeProcess {
 public:
  // Starts arguments[0] with the rest as its arguments, standard input empty, standard output
  // and error into `log`, in this program's environment with the "NAME=VALUE" entries of
  // `environment` set in it (for the child only). A program that cannot start counts as ended,
  // with status -1.
  OfficeProcess(const std::vector<std::string>& arguments, const std::filesystem::path& log,
                const std::vector<std::string>& environment = {});
  ~OfficeProcess();  // Stop()
  OfficeProcess(const OfficeProcess&) = delete;
  OfficeProcess& operator=(const OfficeProcess&) = delete;

  // True once the process has ended; what it left running in its group is killed then.
  bool Ended();
  // Its exit status once Ended(); -1 when it did not end normally or did not start.
  int Status() const { return status_; }
  // SIGTERM to the group, SIGKILL after a grace period of 5 s; returns once the process has ended.
  void Stop();

  // A tenth of a second: the interval at which callers poll.
  static void Pause();

 private:
  pid_t pid_ = 0;    // 0 once ended or reaped
  pid_t group_ = 0;  // the child leads its own group; 0 when it did not start
  int status_ = -1;
};

// While an object lives, SIGINT and SIGTERM are noted (StopSignalArrived) instead of ending the
// program; the previous handling comes back with its destructor.
class StopSignalsNoted {
 public:
  StopSignalsNoted();
  ~StopSignalsNoted();
  StopSignalsNoted(const StopSignalsNoted&) = delete;
  StopSignalsNoted& operator=(const StopSignalsNoted&) = delete;

  // Ends the program by the signal noted, with the signal's default action, as if it had not
  // been caught (a shell then reports 130 or 143). Does nothing when none arrived.
  void EndTheProgram() const;

 private:
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
};

// The stop signal noted since the last StopSignalsNoted began; 0 when none.
int StopSignalArrived();

}  // namespace vexil::app
