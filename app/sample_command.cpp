// vexil sample --bills N [--seed S] [--compact]: a synthetic estimate on standard output.
#include <cstdint>
#include <memory>

#include "app/command_line.h"
#include "estimate/sample_estimate.h"

namespace vexil::app {

void AddSampleCommand(CommandLine& commandLine) {
  struct Options {
    int64_t bills = 0;
    uint64_t seed = 1;
    bool compact = false;
  };
  // Parsing fills these fields after this function has returned. The options below hold plain
  // references to them, and the action's copy of the shared pointer keeps them alive until it
  // runs.
  auto options = std::make_shared<Options>();
  CLI::App* command = commandLine.Add(
      "sample", "Write a synthetic estimate of N bill items to standard output.", [&commandLine, options] {
        estimate::WriteSampleEstimate(
            commandLine.Out(), options->bills, options->seed,
            options->compact ? estimate::SampleLayout::Compact : estimate::SampleLayout::Indented);
        commandLine.Out().flush();
        return kExitDone;
      });
  // A count of 0 passes this check; a negative one is refused while parsing, before the action
  // runs. Without --seed the seed stays 1, so repeated runs give the same figures.
  command->add_option("--bills", options->bills, "number of bill items")
      ->required()
      ->check(CLI::NonNegativeNumber);
  command
      ->add_option("--seed", options->seed, "seed of the random figures (the same seed gives the same file)")
      ->capture_default_str();
  command->add_flag("--compact", options->compact, "write the estimate on one line instead of indented");
}

}  // namespace vexil::app
