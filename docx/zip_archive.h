// Zip archives in memory, through libzip: the container format of a .docx package.
//
// Writing is deterministic: entries keep the given order, every entry gets the same fixed DOS
// timestamp (1980-01-01 00:00) and the same attributes, so equal entries give equal bytes.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexil::docx::detail {

struct ZipEntry {
  std::string name;
  std::string data;
};

// A damaged or unreadable archive; the text says what is wrong.
class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<ZipEntry> ReadZip(std::string_view bytes);

// Entries given as (name, data) views; the data must stay alive during the call.
std::string WriteZip(const std::vector<std::pair<std::string_view, std::string_view>>& entries);

}  // namespace vexil::docx::detail
