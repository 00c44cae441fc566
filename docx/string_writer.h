#pragma once

#include <pugixml.hpp>

#include <string>

namespace vexil::docx::detail {

// Appends pugixml's output straight to a caller's string: no stream buffer in between and no
// copy of the whole text at the end.
struct StringWriter : pugi::xml_writer {
  explicit StringWriter(std::string& target) : text(target) {}
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
  std::string& text;
};

}  // namespace vexil::docx::detail
