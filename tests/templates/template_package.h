// Reads a built template back for the contract tests: the package's parts through libzip and the
// main document as a pugixml tree, with the few lookups the contracts need.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace vexil::templates_test {

struct BookmarkNodes {
  pugi::xml_node start;  // w:bookmarkStart
  pugi::xml_node end;    // the w:bookmarkEnd with the same id
};

class TemplatePackage {
 public:
  // Throws std::runtime_error naming the file and the part when the package or a part cannot be
  // read or parsed.
  explicit TemplatePackage(const std::string& path);

  const std::map<std::string, std::string>& Parts() const { return parts_; }
  const pugi::xml_document& Part(const std::string& name) const;  // parsed; throws when absent
  pugi::xml_node Body() const;
  pugi::xml_node TableOne() const;  // the first w:tbl of the body; empty when there is none
  std::map<std::string, BookmarkNodes> Bookmarks() const;

 private:
  std::string path_;
  std::map<std::string, std::string> parts_;
  std::map<std::string, pugi::xml_document> parsed_;
};

std::vector<pugi::xml_node> Children(pugi::xml_node node, const char* name);
std::vector<pugi::xml_node> Rows(pugi::xml_node table);  // w:tr
std::vector<pugi::xml_node> Cells(pugi::xml_node row);   // w:tc
int GridSpan(pugi::xml_node cell);
bool IsMergeContinuation(pugi::xml_node cell);  // a w:vMerge that does not restart
std::string Text(pugi::xml_node node);          // every w:t below node, in order
int GridColumns(pugi::xml_node table);          // w:gridCol count
int GridWidth(pugi::xml_node table);            // sum of w:gridCol widths, twips
// The nearest ancestor (or the node itself) with that element name; empty when there is none.
pugi::xml_node Ancestor(pugi::xml_node node, const char* name);

}  // namespace vexil::templates_test
