#include "documents/output_names.h"

#include "platform/file_names.h"

namespace vexil::documents {

std::string FreeStem(const std::filesystem::path& directory, std::string_view name,
                     std::initializer_list<std::string_view> extensions) {
  for (int n = 1;; ++n) {
    std::string stem(name);
    if (n > 1) stem += " (" + std::to_string(n) + ")";
    bool free = true;
    for (std::string_view extension : extensions) {
      // A link is a name taken even when it leads nowhere: a save there would fail again and again.
      std::error_code error;
      const auto path = directory / Utf8Path(stem + std::string(extension));
      const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
      if (status.type() != std::filesystem::file_type::not_found) free = false;
    }
    if (free) return stem;
  }
}

namespace {

// Control characters are kept out everywhere: a saved path is printed as one line.
bool CannotBeInFileName(char c) {
  if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return c == '/' || platform::IsReservedInFileName(c);
}

}  // namespace

std::string FileNameOf(std::string_view title) {
  std::string name(title);
  for (char& c : name)
    if (CannotBeInFileName(c)) c = '_';
  if (name.empty() || name == "." || name == "..") return "文档";
  if (platform::IsDeviceName(name)) return "_" + name;
  return name;
}

std::filesystem::path Utf8Path(std::string_view name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace vexil::documents
