// vexil: the program that plays the host. Each subcommand lives in its own file.
#include <clocale>
#include <iostream>

#include "app/command_line.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");  // dates and numbers as the user's locale shows them
  vexil::app::CommandLine commandLine(std::cout, std::cerr);
  commandLine.SetEndsProcess(true);
  vexil::app::AddListCommand(commandLine);
  vexil::app::AddCheckCommand(commandLine);
  vexil::app::AddSampleCommand(commandLine);
  vexil::app::AddRunCommand(commandLine);
  vexil::app::AddExportCommand(commandLine);
  vexil::app::AddReportsCommand(commandLine);
  vexil::app::AddTemplatesCommand(commandLine);
  return commandLine.Run(argc, argv);
}
