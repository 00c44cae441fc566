#include "app/command_line.h"

#include <exception>

namespace vexil::app {

CommandLine::CommandLine(std::ostream& out, std::ostream& err)
    : out_(out), err_(err), app_("Vexil: printed cost-engineering reports from an estimate file.", "vexil") {
  app_.set_version_flag("--version", "vexil " VEXIL_VERSION);
  app_.require_subcommand(1);
}

CLI::App* CommandLine::Add(const std::string& name, const std::string& description,
                           std::function<int()> action, CLI::App* parent) {
  CLI::App* command = (parent ? *parent : app_).add_subcommand(name, description);
  command->callback([this, action = std::move(action)] { chosen_ = action; });
  return command;
}

// The first word that is not an option names the command; CLI11 would only say that one is
// required. "" when it is one of ours, or when there is no such word.
std::string CommandLine::UnknownCommand(int argc, const char* const* argv) const {
  if (argc < 2 || argv[1][0] == '-') return "";
  std::string names;
  for (const CLI::App* command : app_.get_subcommands([](const CLI::App*) { return true; })) {
    if (command->get_name() == argv[1]) return "";
    names += (names.empty() ? "" : ", ") + command->get_name();
  }
  return "unknown command " + std::string(argv[1]) + "; the commands are " + names;
}

int CommandLine::Run(int argc, const char* const* argv) {
  if (const std::string unknown = UnknownCommand(argc, argv); !unknown.empty()) {
    err_ << "vexil: " << unknown << " (vexil --help says more)\n";
    return kExitBadUsage;
  }
  try {
    app_.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app_.exit(e, out_, err_);  // prints help, version or the usage error
    return code == 0 ? kExitDone : kExitBadUsage;
  }
  try {
    return chosen_ ? chosen_() : kExitBadUsage;
  } catch (const std::exception& e) {
    out_.flush();
    err_ << e.what() << '\n';
    return kExitBadInput;
  }
}

}  // namespace vexil::app
