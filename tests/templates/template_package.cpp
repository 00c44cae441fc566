/*
 * Loads a zip package of WordprocessingML into memory and answers questions about its structure.
 * The constructor does all the file reading and parsing; everything later walks the parsed trees.
 * The free functions take a node, usually one reached through Body() or TableOne(), and give an
 * empty or default result when an element is absent, whereas a missing part throws. The nodes are
 * handles into documents the package owns, so they must not outlive it.
 */
#include "tests/templates/template_package.h"

#include <zip.h>

#include <cstring>
#include <stdexcept>

namespace vexil::templates_test {

namespace {

std::string ReadEntry(zip_t* archive, zip_uint64_t index, const std::string& path) {
  zip_stat_t stat;
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (zip_stat_index(archive, index, 0, &stat) != 0 || !file) {
    if (file) zip_fclose(file);
    throw std::runtime_error(path + ": cannot read entry " + std::to_string(index));
  }
  std::string bytes(stat.size, '\0');
  zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
  zip_fclose(file);
  // zip_fread returns -1 on failure, so this comparison catches a read error as well as a short
  // count.
  if (read != static_cast<zip_int64_t>(stat.size))
    throw std::runtime_error(path + ": short read of " + stat.name);
  return bytes;
}

}  // namespace

TemplatePackage::TemplatePackage(const std::string& path) : path_(path) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive)
    throw std::runtime_error(path + ": not a zip package (libzip error " + std::to_string(error) + ")");
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    std::string entry = name ? name : "";
    parts_[entry] = ReadEntry(archive, static_cast<zip_uint64_t>(i), path);
  }
  zip_close(archive);
  for (const auto& [name, bytes] : parts_) {
    // Other entries keep only their raw bytes, so Part() throws for them.
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    // parse_ws_pcdata_single keeps whitespace that is an element's only content; without it a run
    // holding just a blank would lose its text.
    pugi::xml_parse_result result = parsed_[name].load_buffer(
        bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) throw std::runtime_error(path + ": " + name + ": " + result.description());
  }
}

const pugi::xml_document& TemplatePackage::Part(const std::string& name) const {
  auto found = parsed_.find(name);
  if (found == parsed_.end()) throw std::runtime_error(path_ + ": no part " + name);
  return found->second;
}

pugi::xml_node TemplatePackage::Body() const {
  return Part("word/document.xml").child("w:document").child("w:body");
}

pugi::xml_node TemplatePackage::TableOne() const { return Body().child("w:tbl"); }

// A bookmarkEnd carries only an id, so its name comes from the start already seen with that id. An
// end without such a start is dropped, and a start without an end leaves `end` null, which callers
// can test.
std::map<std::string, BookmarkNodes> TemplatePackage::Bookmarks() const {
  std::map<std::string, pugi::xml_node> starts_by_id;
  std::map<std::string, BookmarkNodes> bookmarks;
  std::vector<pugi::xml_node> ends;
  for (pugi::xpath_node found : Body().select_nodes(".//w:bookmarkStart | .//w:bookmarkEnd")) {
    pugi::xml_node node = found.node();
    std::string id = node.attribute("w:id").value();
    if (std::strcmp(node.name(), "w:bookmarkStart") == 0) {
      starts_by_id[id] = node;
      bookmarks[node.attribute("w:name").value()].start = node;
    } else {
      auto start = starts_by_id.find(id);
      if (start != starts_by_id.end()) bookmarks[start->second.attribute("w:name").value()].end = node;
    }
  }
  return bookmarks;
}

std::vector<pugi::xml_node> Children(pugi::xml_node node, const char* name) {
  std::vector<pugi::xml_node> children;
  for (pugi::xml_node child : node.children(name)) children.push_back(child);
  return children;
}

std::vector<pugi::xml_node> Rows(pugi::xml_node table) { return Children(table, "w:tr"); }

std::vector<pugi::xml_node> Cells(pugi::xml_node row) { return Children(row, "w:tc"); }

// A cell without gridSpan counts as one column, so a row with one cell of span 3 and four plain
// cells adds up to 7.
int GridSpan(pugi::xml_node cell) {
  return cell.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(1);
}

// A vMerge without a value means "continue", so only an explicit "restart", or no vMerge at all,
// gives false.
bool IsMergeContinuation(pugi::xml_node cell) {
  pugi::xml_node merge = cell.child("w:tcPr").child("w:vMerge");
  return merge && std::strcmp(merge.attribute("w:val").as_string("continue"), "restart") != 0;
}

// Joins the w:t descendants with no separator, even across paragraphs; field instructions are not
// included.
std::string Text(pugi::xml_node node) {
  std::string text;
  for (pugi::xpath_node t : node.select_nodes(".//w:t")) text += t.node().text().get();
  return text;
}

int GridColumns(pugi::xml_node table) {
  return static_cast<int>(Children(table.child("w:tblGrid"), "w:gridCol").size());
}

int GridWidth(pugi::xml_node table) {
  int width = 0;
  for (pugi::xml_node column : table.child("w:tblGrid").children("w:gridCol"))
    width += column.attribute("w:w").as_int();
  return width;
}

// The search starts at the node itself and yields a null node once it passes the root.
pugi::xml_node Ancestor(pugi::xml_node node, const char* name) {
  for (; node; node = node.parent()) {
    if (std::strcmp(node.name(), name) == 0) return node;
  }
  return {};
}

}  // namespace vexil::templates_test
