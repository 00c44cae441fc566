// Every file a test makes goes below one folder of its process, "vexil-tests-PID" in the
// temporary folder, which is removed when the process ends: a test that forgets its own cleanup,
// or a case name with a slash in it, leaves nothing in the temporary folder. The suite fails
// when anything is left there (scripts/test.sh).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

namespace vexil::testing {

namespace detail {

class ScratchRootFolder {
 public:
  ScratchRootFolder()
      : path_(std::filesystem::temp_directory_path() / ("vexil-tests-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchRootFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchRootFolder(const ScratchRootFolder&) = delete;
  ScratchRootFolder& operator=(const ScratchRootFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace detail

// The process's scratch folder, made on first use.
inline const std::filesystem::path& ScratchRoot() {
  static const detail::ScratchRootFolder root;
  return root.Path();
}

// A new, empty folder for the running test: PREFIX and the test's full name (suite, case and
// parameter, slashes made dashes), below ScratchRoot().
inline std::filesystem::path ScratchFolderForTest(std::string_view prefix) {
  std::string name(prefix);
  if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
    name += "-";
    name += test->test_suite_name();
    name += "-";
    name += test->name();
  }
  for (char& c : name) {
    if (c == '/') c = '-';
  }
  const std::filesystem::path folder = ScratchRoot() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace vexil::testing
