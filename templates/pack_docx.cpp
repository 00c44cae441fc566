// Packs the readable XML parts of a template into a .docx package, deterministically: entries in
// the order given, one fixed time stamp, deflate. Every part is parsed first, so a malformed
// template stops the build with the file, line and column of the fault, and is stored compact:
// the sources' comments and indentation are for readers, not for Word.
//
//   vexil_pack_docx OUTPUT ENTRY=SOURCE...
#include <zip.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace {

// 2026-01-01 00:00:00 UTC: every entry gets it, so the package depends on its sources only.
constexpr time_t kFixedTime = 1767225600;

struct Part {
  std::string entry;
  std::filesystem::path source;
  std::string bytes;
};

bool ReadFile(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Line and column of a byte offset, for the error message.
std::pair<int, int> LineAndColumn(const std::string& bytes, ptrdiff_t offset) {
  int line = 1, column = 1;
  for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(bytes.size()); ++i) {
    if (bytes[static_cast<size_t>(i)] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// Parses the part and replaces its bytes by the compact form. Whitespace that is the only content
// of an element (a w:t holding blanks) is kept; whitespace between elements is dropped.
bool CompactXml(Part& part) {
  pugi::xml_document doc;
  const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
  pugi::xml_parse_result result = doc.load_buffer(part.bytes.data(), part.bytes.size(), options);
  if (!result) {
    auto [line, column] = LineAndColumn(part.bytes, result.offset);
    std::cerr << part.source.string() << ":" << line << ":" << column << ": error: " << result.description()
              << "\n";
    return false;
  }
  StringWriter writer;
  doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
  part.bytes = std::move(writer.text);
  return true;
}

bool Write(const std::filesystem::path& output, std::vector<Part>& parts) {
  std::filesystem::path temporary = output;
  temporary += ".tmp";
  std::filesystem::remove(temporary);
  int error = 0;
  zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) {
    std::cerr << temporary.string() << ": error: cannot create the package (libzip error " << error << ")\n";
    return false;
  }
  for (Part& part : parts) {
    zip_source_t* source = zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
    zip_int64_t index = source ? zip_file_add(archive, part.entry.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      zip_source_free(source);
      std::cerr << part.source.string() << ": error: " << zip_strerror(archive) << "\n";
      zip_discard(archive);
      return false;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kFixedTime, 0);
  }
  if (zip_close(archive) != 0) {
    std::cerr << temporary.string() << ": error: " << zip_strerror(archive) << "\n";
    zip_discard(archive);
    return false;
  }
  std::filesystem::rename(temporary, output);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: vexil_pack_docx OUTPUT ENTRY=SOURCE...\n";
    return 2;
  }
  std::vector<Part> parts;
  bool valid = true;
  for (int i = 2; i < argc; ++i) {
    std::string argument = argv[i];
    size_t equals = argument.find('=');
    if (equals == std::string::npos || equals == 0) {
      std::cerr << "vexil_pack_docx: error: '" << argument << "' is not ENTRY=SOURCE\n";
      return 2;
    }
    Part part{argument.substr(0, equals), argument.substr(equals + 1), {}};
    if (!ReadFile(part.source, part.bytes)) {
      std::cerr << part.source.string() << ": error: cannot read the file\n";
      return 1;
    }
    valid = CompactXml(part) && valid;
    parts.push_back(std::move(part));
  }
  if (!valid) return 1;
  return Write(argv[1], parts) ? 0 : 1;
}
