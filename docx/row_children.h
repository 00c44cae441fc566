// A table's children that stand for rows: its rows, and the placeholders of runs of finished
// rows (finished_rows.h) among them. Walks over a table's rows that must see finished rows go
// through these; DocumentModel's NextRow and PreviousRow bring those rows back.
#pragma once

#include <pugixml.hpp>

#include "docx/finished_rows.h"
#include "docx/wml.h"

namespace vexil::docx::detail {

inline bool IsRunPlaceholder(pugi::xml_node node) { return Is(node, FinishedRows::kPlaceholder); }

inline bool IsRowChild(pugi::xml_node node) { return Is(node, "w:tr") || IsRunPlaceholder(node); }

inline pugi::xml_node NextRowChild(pugi::xml_node node) {
  for (node = node.next_sibling(); node; node = node.next_sibling())
    if (IsRowChild(node)) return node;
  return {};
}

inline pugi::xml_node PreviousRowChild(pugi::xml_node node) {
  for (node = node.previous_sibling(); node; node = node.previous_sibling())
    if (IsRowChild(node)) return node;
  return {};
}

inline pugi::xml_node FirstRowChild(pugi::xml_node tbl) {
  pugi::xml_node first = tbl.first_child();
  return IsRowChild(first) ? first : NextRowChild(first);
}

inline pugi::xml_node LastRowChild(pugi::xml_node tbl) {
  pugi::xml_node last = tbl.last_child();
  return IsRowChild(last) ? last : PreviousRowChild(last);
}

}  // namespace vexil::docx::detail
