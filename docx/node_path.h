// Where a node stands in a tree, as child indices from a container down: a handle that survives
// the tree being printed and parsed again.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <vector>

namespace vexil::docx::detail {

using NodePath = std::vector<uint32_t>;  // empty: no node

// The path of node below container (node must lie below it), with `shift` added to the index at
// the top level. Costs the siblings before each node on the way.
[[nodiscard]] NodePath PathOf(pugi::xml_node node, pugi::xml_node container, int64_t shift = 0);
// The node at path below container; empty for an empty path or one that leads nowhere.
[[nodiscard]] pugi::xml_node NodeAt(pugi::xml_node container, const NodePath& path);

}  // namespace vexil::docx::detail
