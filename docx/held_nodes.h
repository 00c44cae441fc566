// Holds on nodes of one document's tree, for the handles of the Word objects (cells, tables,
// rows): what a handle keeps instead of a node, so that it never names a node that is gone.
//
// A hold names a slot and the slot's generation when it was taken. The slot keeps the node;
// when the node leaves the tree (Removed), the slot loses it and its generation moves on, so that
// every hold taken before reads an empty node instead of whatever the node's memory holds next.
// When the tree is printed and parsed anew, Paths before and Restore after carry every held
// node over to its new self. A slot is reused once every hold on it is released.
//
// Contract: Take, Release and Node cost O(1); Removed is asked of every node of a subtree that
// leaves the tree and costs a hash lookup (nothing when no node is held). Nothing raises but
// std::bad_alloc. A node passed in must belong to the tree the holds are over.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "docx/node_path.h"

namespace vexil::docx::detail {

class HeldNodes {
 public:
  struct Hold {
    static constexpr uint32_t kNone = static_cast<uint32_t>(-1);
    uint32_t slot = kNone;
    uint32_t generation = 0;
  };

  // A hold on node; an empty node gives a hold on nothing, which is counted all the same.
  [[nodiscard]] Hold Take(pugi::xml_node node);
  void Release(Hold hold);
  // The held node; empty when it left the tree (or the hold holds none).
  [[nodiscard]] pugi::xml_node Node(Hold hold) const;
  [[nodiscard]] int64_t Count() const { return holds_; }        // holds taken and not released
  [[nodiscard]] bool Empty() const { return byNode_.empty(); }  // no node is held

  // The node leaves the tree: its holds read an empty node from now on.
  void Removed(pugi::xml_node node) {
    if (byNode_.empty()) return;
    if (auto it = byNode_.find(node.internal_object()); it != byNode_.end()) Forget(it->second);
  }
  template <class F>
  void ForEachNode(F&& visit) const {
    for (const auto& [node, slot] : byNode_) visit(slots_[slot].node);
  }
  // Where each held node is below container (with `shift` added at the top level), and the same
  // nodes found again below the new container after the tree was parsed anew.
  using Places = std::vector<std::pair<uint32_t, NodePath>>;
  [[nodiscard]] Places Paths(pugi::xml_node container, int64_t shift) const;
  void Restore(pugi::xml_node container, const Places& places);

 private:
  struct Slot {
    pugi::xml_node node;  // empty: removed, or the slot is free
    uint32_t generation = 0;
    int32_t holds = 0;
  };
  void Forget(uint32_t slot);

  int64_t holds_ = 0;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::unordered_map<const void*, uint32_t> byNode_;  // held node -> its slot
};

}  // namespace vexil::docx::detail
