/*
 * Turns a node into its child indices below a container and walks such indices back to a node, so
 * NodeAt undoes an unshifted PathOf while the tree keeps its shape.
 */
#include "docx/node_path.h"

#include <algorithm>
#include <cassert>

namespace vexil::docx::detail {

NodePath PathOf(pugi::xml_node node, pugi::xml_node container, int64_t shift) {
  NodePath path;
  if (!node) return path;
  for (; node && node != container; node = node.parent()) {
    uint32_t index = 0;
    for (pugi::xml_node n = node.previous_sibling(); n; n = n.previous_sibling()) ++index;
    path.push_back(index);
  }
  assert(node == container && !path.empty());
  // The loop climbs, so the deepest index came first; the shift belongs to the top level and has
  // to wait for this.
  std::reverse(path.begin(), path.end());
  path.front() = static_cast<uint32_t>(static_cast<int64_t>(path.front()) + shift);
  return path;
}

pugi::xml_node NodeAt(pugi::xml_node container, const NodePath& path) {
  if (path.empty()) return {};
  pugi::xml_node node = container;
  for (uint32_t index : path) {
    node = node.first_child();
    for (uint32_t k = 0; k < index && node; ++k) node = node.next_sibling();
    if (!node) return {};
  }
  return node;
}

}  // namespace vexil::docx::detail
