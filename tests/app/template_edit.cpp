/*
 * Makes altered copies of a template by rewriting its main document part, and cuts single elements
 * out of XML by plain text search, without a parser. The template is copied first and edited
 * inside the copy, so the source file and the archive's other parts stay as they were. An edit
 * callback can pass its text through WithoutElement and return the shortened XML. A missing part
 * or text that is not found ends in std::runtime_error.
 */
#include "tests/app/template_edit.h"

#include <zip.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace vexil::app::test {

void EditDocumentXml(const std::filesystem::path& from, const std::filesystem::path& to,
                     const std::function<std::string(std::string)>& edit) {
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  int error = 0;
  zip_t* archive = zip_open(to.c_str(), 0, &error);
  if (!archive) throw std::runtime_error("cannot open " + to.string());
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive, "word/document.xml", 0, &stat) != 0) throw std::runtime_error("no document part");
  std::string xml(stat.size, '\0');
  zip_file_t* part = zip_fopen(archive, "word/document.xml", 0);
  if (!part || zip_fread(part, xml.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
    throw std::runtime_error("cannot read the document part");
  zip_fclose(part);
  // The source is given its own copy: libzip reads it when the archive is written.
  auto* edited = new std::string(edit(xml));
  // The last argument 0 leaves ownership here: libzip does not free the buffer, which must live
  // until zip_close has read it.
  zip_source_t* source = zip_source_buffer(archive, edited->data(), edited->size(), 0);
  if (!source || zip_file_add(archive, "word/document.xml", source, ZIP_FL_OVERWRITE) < 0)
    throw std::runtime_error("cannot replace the document part");
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + to.string());
  delete edited;
}

std::string WithoutElement(const std::string& xml, const std::string& opening, const std::string& closing,
                           const std::string& after, int n) {
  size_t from = 0;
  for (int i = 0; i < n && !after.empty(); ++i) {
    // Stepping one character past the last hit finds the next occurrence. With an empty `after`
    // the loop is skipped and n has no effect.
    from = xml.find(after, i == 0 ? 0 : from + 1);
    if (from == std::string::npos) throw std::runtime_error("no " + after);
  }
  const size_t start = xml.find(opening, from);
  if (start == std::string::npos) throw std::runtime_error("no " + opening);
  // The tag is self-closing only when the first "/>" ends at the first '>'. In <w:p/> they are at
  // 4 and 5; in <w:p><w:b/></w:p> at 9 and 4, so the "/>" belongs to a child.
  const size_t selfClose = xml.find("/>", start);
  const size_t tagEnd = xml.find('>', start);
  size_t end;
  if (selfClose != std::string::npos && selfClose + 1 == tagEnd) {
    end = tagEnd + 1;
  } else {
    // Elements of the same name nest (a table in a cell): the matching close tag.
    const std::string name = opening.substr(0, opening.find_first_of(" >"));
    int depth = 1;
    size_t at = tagEnd + 1;
    while (depth > 0) {
      const size_t tag = xml.find('<', at);
      if (tag == std::string::npos) throw std::runtime_error("no " + closing);
      const size_t close = xml.find('>', tag);
      if (xml.compare(tag, closing.size(), closing) == 0) {
        --depth;
      } else if (xml.compare(tag, name.size(), name) == 0 &&
                 std::string(" >/").find(xml[tag + name.size()]) != std::string::npos &&
                 xml[close - 1] != '/') {
        ++depth;
      }
      at = close + 1;
    }
    end = at;
  }
  return xml.substr(0, start) + xml.substr(end);
}

}  // namespace vexil::app::test
