/*
 * Maps tree nodes to numbered slots so that handles can outlive the nodes they name. Holds on the
 * same node share one slot and its count. A generation mismatch makes a stale hold read as empty,
 * and the slot returns to the free list only after its last release.
 */
#include "docx/held_nodes.h"

#include <cassert>

namespace vexil::docx::detail {

HeldNodes::Hold HeldNodes::Take(pugi::xml_node node) {
  ++holds_;
  if (!node) return {};
  if (auto it = byNode_.find(node.internal_object()); it != byNode_.end()) {
    Slot& slot = slots_[it->second];
    ++slot.holds;
    return {it->second, slot.generation};
  }
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.node = node;
  slot.holds = 1;
  byNode_.emplace(node.internal_object(), index);
  return {index, slot.generation};
}

// Each hold is released exactly once, stale ones included: they still count on their slot, which
// keeps it from being reused too early.
void HeldNodes::Release(Hold hold) {
  assert(holds_ > 0);
  --holds_;
  if (hold.slot == Hold::kNone) return;
  Slot& slot = slots_[hold.slot];
  assert(slot.holds > 0);
  if (--slot.holds > 0) return;
  // A slot whose node was already removed has been through Forget and has no map entry left to
  // erase.
  if (slot.node) Forget(hold.slot);
  free_.push_back(hold.slot);
}

pugi::xml_node HeldNodes::Node(Hold hold) const {
  if (hold.slot == Hold::kNone) return {};
  const Slot& slot = slots_[hold.slot];
  return slot.generation == hold.generation ? slot.node : pugi::xml_node();
}

void HeldNodes::Forget(uint32_t index) {
  Slot& slot = slots_[index];
  // The map entry goes first, as its key comes from the node cleared next.
  byNode_.erase(slot.node.internal_object());
  slot.node = pugi::xml_node();
  ++slot.generation;
}

HeldNodes::Places HeldNodes::Paths(pugi::xml_node container, int64_t shift) const {
  Places places;
  for (const auto& [node, slot] : byNode_)
    places.emplace_back(slot, PathOf(slots_[slot].node, container, shift));
  return places;
}

// Generations stay as they are, so existing holds read the new nodes. No hold may be taken or
// released between Paths and this call, since the places name slots by index.
void HeldNodes::Restore(pugi::xml_node container, const Places& places) {
  byNode_.clear();
  for (const auto& [index, path] : places) {
    Slot& slot = slots_[index];
    slot.node = NodeAt(container, path);
    assert(slot.node);
    byNode_.emplace(slot.node.internal_object(), index);
  }
}

}  // namespace vexil::docx::detail
