/*
 * Makes a title usable as a file name, and finds a numbered stem by probing the folder for each
 * number in turn.
 */
#include "app/output_names.h"

namespace vexil::app {

std::string FreeStem(const std::filesystem::path& directory, std::string_view name,
                     std::initializer_list<std::string_view> extensions) {
  for (int n = 1;; ++n) {
    std::string stem(name);
    if (n > 1) stem += " (" + std::to_string(n) + ")";
    bool free = true;
    // One taken extension rules out the stem: "A.pdf" alone turns "A" into "A (2)".
    for (std::string_view extension : extensions) {
      std::error_code error;
      if (std::filesystem::exists(directory / (stem + std::string(extension)), error) || error) free = false;
    }
    if (free) return stem;
  }
}

std::string FileNameOf(std::string_view title) {
  std::string name(title);
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  if (name.empty() || name == "." || name == "..") return "文档";
  return name;
}

}  // namespace vexil::app
