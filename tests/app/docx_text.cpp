/*
 * Opens a .docx as a zip archive, parses its word/document.xml with pugixml and answers XPath
 * queries on the tree. Both public functions go through LoadDocumentXml, which takes its bytes
 * from DocumentXml, so each call reads the file anew. A failure at the zip, read or parse step
 * throws a runtime_error that starts with the path.
 */
#include "tests/app/docx_text.h"

#include <zip.h>

#include <memory>
#include <pugixml.hpp>
#include <stdexcept>

namespace vexil::app::test {

namespace {

std::string DocumentXml(const std::filesystem::path& docx) {
  int error = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(docx.c_str(), ZIP_RDONLY, &error),
                                                         zip_discard);
  if (!archive) throw std::runtime_error(docx.string() + ": not a zip package");
  zip_stat_t stat;
  if (zip_stat(archive.get(), "word/document.xml", 0, &stat) != 0)
    throw std::runtime_error(docx.string() + ": no word/document.xml");
  // Declared after the archive, so it is closed before the archive is discarded.
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(archive.get(), "word/document.xml", 0),
                                                          zip_fclose);
  std::string xml(stat.size, '\0');
  // A failed read returns -1 and a short one fewer bytes; both differ from the size and throw.
  if (!file || zip_fread(file.get(), xml.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
    throw std::runtime_error(docx.string() + ": word/document.xml cannot be read");
  return xml;
}

pugi::xml_document LoadDocumentXml(const std::filesystem::path& docx) {
  pugi::xml_document document;
  const std::string xml = DocumentXml(docx);
  // load_buffer parses a copy it makes itself, so xml may end with this function.
  if (!document.load_buffer(xml.data(), xml.size())) throw std::runtime_error(docx.string() + ": bad XML");
  return document;
}

}  // namespace

std::vector<std::string> ParagraphTexts(const std::filesystem::path& docx) {
  const pugi::xml_document document = LoadDocumentXml(docx);
  std::vector<std::string> texts;
  for (const pugi::xpath_node& paragraph : document.select_nodes("//w:body//w:p")) {
    std::string text;
    for (const pugi::xpath_node& run : paragraph.node().select_nodes(".//w:t"))
      text += run.node().text().get();
    // A paragraph without text gives an empty string, so indexes count blank paragraphs too.
    texts.push_back(text);
  }
  return texts;
}

std::vector<std::string> FieldInstructions(const std::filesystem::path& docx) {
  const pugi::xml_document document = LoadDocumentXml(docx);
  std::vector<std::string> instructions;
  for (const pugi::xpath_node& found :
       document.select_nodes("//*[self::w:fldChar or self::w:instrText or self::w:fldSimple]")) {
    const pugi::xml_node node = found.node();
    const std::string name = node.name();
    if (name == "w:fldSimple") instructions.push_back(node.attribute("w:instr").value());
    // A complex field opens an empty entry here and its w:instrText pieces are joined to it, so
    // "=SUM(" and "ABOVE)" become "=SUM(ABOVE)".
    if (name == "w:fldChar" && std::string(node.attribute("w:fldCharType").value()) == "begin")
      instructions.emplace_back();
    if (name == "w:instrText" && !instructions.empty()) instructions.back() += node.text().get();
  }
  return instructions;
}

}  // namespace vexil::app::test
