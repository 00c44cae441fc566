// The `vexil` program's command line: one subcommand per job, each in a file of its own.
//
// A command adds its subcommand with Add(); when the user chose it, its action runs after the
// whole line parsed. Exit codes: 0 done, 1 bad input (one line on the error stream, nothing on
// the output), 2 bad usage, 3 (run and export) done with bill items left out.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <ostream>

namespace vexil::app {

inline constexpr int kExitDone = 0;
inline constexpr int kExitBadInput = 1;
inline constexpr int kExitBadUsage = 2;
// A run made every document, but bill items of the estimate were left out of them.
inline constexpr int kExitLeftOut = 3;

class CommandLine {
 public:
  CommandLine(std::ostream& out, std::ostream& err);

  CLI::App& Parser() { return app_; }
  std::ostream& Out() { return out_; }
  std::ostream& Err() { return err_; }

  // A subcommand whose action returns the exit code; with a parent, a subcommand of that one.
  CLI::App* Add(const std::string& name, const std::string& description, std::function<int()> action,
                CLI::App* parent = nullptr);

  // Parses argv and runs the chosen command. Input errors (std::exception) become exit code 1.
  int Run(int argc, const char* const* argv);

  // The process ends when Run returns (the program's main, not a test running commands in its
  // own process): a command may then leave a large model unreleased, its memory going with the
  // process, instead of freeing it object by object on the way out.
  void SetEndsProcess(bool ends) { endsProcess_ = ends; }
  [[nodiscard]] bool EndsProcess() const { return endsProcess_; }

 private:
  std::string UnknownCommand(int argc, const char* const* argv) const;

  std::ostream& out_;
  std::ostream& err_;
  CLI::App app_;
  std::function<int()> chosen_;
  bool endsProcess_ = false;
};

// The commands of this program, each defined in its own <name>_command.cpp.
void AddListCommand(CommandLine& commandLine);
void AddCheckCommand(CommandLine& commandLine);
void AddSampleCommand(CommandLine& commandLine);
void AddRunCommand(CommandLine& commandLine);
void AddExportCommand(CommandLine& commandLine);
void AddReportsCommand(CommandLine& commandLine);
void AddTemplatesCommand(CommandLine& commandLine);

// The catalog, one report a line: key, then the title the dialog shows, after `indent`.
std::string CatalogTable(const std::string& indent);

}  // namespace vexil::app
