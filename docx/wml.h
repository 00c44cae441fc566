// Small helpers over WordprocessingML elements in pugixml trees. The engine reads and writes
// the "w:" prefix for the main namespace, as Word and every package we build spell it.
#pragma once

#include <pugixml.hpp>

#include <cstring>
#include <string>
#include <string_view>

namespace vexil::docx::detail {

// Compares a name with a literal character by character: inlined, the loop unrolls over the
// literal and most element names differ within their first letters, where strcmp would be a call.
inline bool NameEquals(const char* name, const char* literal) {
  for (; *literal; ++name, ++literal)
    if (*name != *literal) return false;
  return *name == 0;
}

// The name is compared first: the element test is a call into pugixml, and most asks fail on
// the name (a node without a name, text or empty, has "").
inline bool Is(pugi::xml_node node, const char* name) {
  return NameEquals(node.name(), name) && node.type() == pugi::node_element;
}

// w:bookmarkStart or w:bookmarkEnd. Asked of every element in the walks over pasted stories, so
// it reads the name once and most names differ from "w:bookmark" at their third letter.
inline bool IsMarker(pugi::xml_node node) {
  const char* name = node.name();
  if (name[0] != 'w' || name[1] != ':' || name[2] != 'b') return false;
  if (std::strncmp(name, "w:bookmark", 10) != 0) return false;
  return (NameEquals(name + 10, "Start") || NameEquals(name + 10, "End")) &&
         node.type() == pugi::node_element;
}

// w:val of the named child, or fallback when there is no such child or attribute.
inline std::string_view ChildVal(pugi::xml_node node, const char* child, std::string_view fallback = {}) {
  pugi::xml_node c = node.child(child);
  if (!c) return fallback;
  pugi::xml_attribute val = c.attribute("w:val");
  return val ? std::string_view(val.value()) : fallback;
}

// For parts read on their own (numbering); a document's main part changes through its model.
inline void SetVal(pugi::xml_node node, const char* attribute, std::string_view value) {
  pugi::xml_attribute a = node.attribute(attribute);
  if (!a) a = node.append_attribute(attribute);
  a.set_value(std::string(value).c_str());
}

// Nearest ancestor (or the node itself) with that name; empty when none.
inline pugi::xml_node Enclosing(pugi::xml_node node, const char* name) {
  for (; node; node = node.parent())
    if (Is(node, name)) return node;
  return {};
}

inline bool IsAncestorOrSelf(pugi::xml_node ancestor, pugi::xml_node node) {
  for (; node; node = node.parent())
    if (node == ancestor) return true;
  return false;
}

inline int GridSpan(pugi::xml_node tc) {
  int span = tc.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(1);
  return span < 1 ? 1 : span;
}

enum class VMerge { kNone, kRestart, kContinue };

inline VMerge VMergeOf(pugi::xml_node tc) {
  pugi::xml_node v = tc.child("w:tcPr").child("w:vMerge");
  if (!v) return VMerge::kNone;
  return std::string_view(v.attribute("w:val").value()) == "restart" ? VMerge::kRestart : VMerge::kContinue;
}

inline int GridBefore(pugi::xml_node tr) {
  int n = tr.child("w:trPr").child("w:gridBefore").attribute("w:val").as_int(0);
  return n < 0 ? 0 : n;
}

// Visits root and every element below it, in document order. The walk is pugixml's own
// traverse, which steps through the tree inside the library: one call into it per node visited
// instead of one per link followed. The visitor must leave the tree as it is.
template <class F>
void ForEachElement(pugi::xml_node root, F&& visit) {
  if (root.type() == pugi::node_element) visit(root);
  struct Walker final : pugi::xml_tree_walker {
    explicit Walker(F& f) : visitElement(f) {}
    bool for_each(pugi::xml_node& node) override {
      if (node.type() == pugi::node_element) visitElement(node);
      return true;
    }
    F& visitElement;
  } walker(visit);
  root.traverse(walker);
}

}  // namespace vexil::docx::detail
