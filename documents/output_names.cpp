#include "documents/output_names.h"

#include <cctype>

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
#ifdef _WIN32
  for (char reserved : std::string_view("\\:*?\"<>|"))
    if (c == reserved) return true;
#endif
  return c == '/';
}

// CON, PRN, AUX, NUL, COM1-9, LPT1-9, also followed by an extension: Windows opens the device.
bool IsDeviceName([[maybe_unused]] std::string_view name) {
#ifdef _WIN32
  std::string base(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' &&
         base[3] <= '9';
#else
  return false;
#endif
}

}  // namespace

std::string FileNameOf(std::string_view title) {
  std::string name(title);
  for (char& c : name)
    if (CannotBeInFileName(c)) c = '_';
  if (name.empty() || name == "." || name == "..") return "文档";
  if (IsDeviceName(name)) return "_" + name;
  return name;
}

std::filesystem::path Utf8Path(std::string_view name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace vexil::documents
