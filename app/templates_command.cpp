// vexil templates export DIR: the built-in templates, for editing in Word or LibreOffice.
// vexil templates check FILE...: each file against the contract of the report that opens a
// template of its name, every problem one line on standard output.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/template_check.h"
#include "component/app_path.h"
#include "documents/output_names.h"

namespace vexil::app {

namespace {

namespace fs = std::filesystem;

// All or nothing: a folder that already holds one of the templates gets none of them, so that
// no edited template is replaced.
int Export(CommandLine& commandLine, const std::string& folder) {
  const fs::path target = documents::Utf8Path(folder);
  std::error_code error;
  // With an error code these tests do not throw; a path that does not exist yet passes and is made
  // further down.
  if (fs::exists(target, error) && !fs::is_directory(target, error)) {
    commandLine.Err() << "vexil templates export: " << folder << ": is not a folder\n";
    return kExitBadInput;
  }
  // Every name is tested before the folder is made or a file is copied, so a refusal here leaves
  // the disk as it was.
  for (const reports::TemplateContract& contract : reports::kTemplateContracts) {
    const fs::path file = target / documents::Utf8Path(contract.file);
    if (fs::exists(file, error)) {
      commandLine.Err() << "vexil templates export: " << file.string()
                        << ": exists; no template is replaced (give a folder without templates)\n";
      return kExitBadInput;
    }
  }
  fs::create_directories(target, error);
  // The error is tested rather than the return value, which is also false when the folder was
  // already there.
  if (error) {
    commandLine.Err() << "vexil templates export: cannot make " << folder << ": " << error.message() << '\n';
    return kExitBadInput;
  }
  const fs::path builtIn = documents::Utf8Path(component::AppPath());
  for (const reports::TemplateContract& contract : reports::kTemplateContracts) {
    const fs::path file = target / documents::Utf8Path(contract.file);
    // With copy_options::none an existing target is an error, so a file that appeared after the
    // first loop is still not replaced.
    if (!fs::copy_file(builtIn / documents::Utf8Path(contract.file), file, fs::copy_options::none, error)) {
      commandLine.Err() << "vexil templates export: cannot write " << file.string() << ": " << error.message()
                        << '\n';
      return kExitBadInput;
    }
    // Printed only after its copy succeeded, so the paths listed are files that were written.
    commandLine.Out() << file.string() << '\n';
  }
  commandLine.Out().flush();
  return kExitDone;
}

int Check(CommandLine& commandLine, const std::vector<std::string>& files) {
  bool clean = true;
  for (const std::string& name : files) {
    const fs::path file = documents::Utf8Path(name);
    // The contract depends on the last path component alone: edited/report.rep is checked as
    // report.rep, and a renamed template is not recognised.
    const std::string fileName = file.filename().string();
    const reports::TemplateContract* contract = ContractOf(fileName);
    if (!contract) {
      commandLine.Out() << name << ": no report opens a template of this name; the templates are "
                        << TemplateFileNames() << '\n';
      // An unknown name counts as a failure, but the loop goes on so that the remaining files are
      // still checked.
      clean = false;
      continue;
    }
    for (const std::string& problem : CheckTemplate(file, *contract)) {
      commandLine.Out() << name << ": " << problem << '\n';
      clean = false;
    }
  }
  commandLine.Out().flush();
  // One problem in one file is enough for the failing status.
  return clean ? kExitDone : kExitBadInput;
}

}  // namespace

void AddTemplatesCommand(CommandLine& commandLine) {
  // Only its subcommands act: it has no action of its own.
  CLI::App* templates = commandLine.Parser().add_subcommand(
      "templates", "Export the report templates for editing, and check edited ones against their reports.");
  // Exactly one subcommand must follow, so a plain "vexil templates" is refused while parsing.
  templates->require_subcommand(1);

  // Parsing fills the string after this function has returned; the option holds a plain reference
  // to it, and the action's copy of the pointer keeps it alive. The file list below works the same
  // way.
  auto folder = std::make_shared<std::string>();
  CLI::App* exportCommand = commandLine.Add(
      "export", "Write the built-in templates into DIR (made when missing) for editing; no file is replaced.",
      [&commandLine, folder] { return Export(commandLine, *folder); }, templates);
  exportCommand->add_option("DIR", *folder, "the folder the templates are written into")->required();

  auto files = std::make_shared<std::vector<std::string>>();
  CLI::App* check = commandLine.Add(
      "check",
      "Check templates against what their reports reach (bookmarks, table 1's rows and cells), each problem "
      "one line; exit 1 when there is one.",
      [&commandLine, files] { return Check(commandLine, *files); }, templates);
  check
      ->add_option("FILE", *files,
                   "a template (report.rep, report1.rep, report2.rep, 分部分项工程量清单报价汇总表.rep)")
      ->required();
  templates->footer("Templates: " + TemplateFileNames() +
                    "\nA run takes a folder of them with --templates DIR (each is checked first).");
}

}  // namespace vexil::app
