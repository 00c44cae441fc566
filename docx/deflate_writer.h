#pragma once

#include <pugixml.hpp>

#include "docx/parallel_deflate.h"

namespace vexil::docx::detail {

// Prints pugixml's output straight into a deflate stream.
struct DeflateWriter : pugi::xml_writer {
  explicit DeflateWriter(DeflateStream& target) : stream(target) {}
  void write(const void* data, size_t size) override { stream.Write({static_cast<const char*>(data), size}); }
  DeflateStream& stream;
};

}  // namespace vexil::docx::detail
