// Holds on nodes: a hold reads its node until the node is removed, and never another node, even
// one made in the removed node's memory or given the slot the hold had.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "docx/held_nodes.h"

namespace vexil::docx::testing {
namespace {

using detail::HeldNodes;

TEST(HeldNodesTest, AHoldNeverReadsAnotherNode) {
  pugi::xml_document doc;
  pugi::xml_node body = doc.append_child("body");
  pugi::xml_node a = body.append_child("a");
  HeldNodes held;
  const HeldNodes::Hold first = held.Take(a);
  const HeldNodes::Hold again = held.Take(a);  // one slot for the node
  EXPECT_EQ(held.Node(first), a);
  EXPECT_EQ(first.slot, again.slot);

  held.Removed(a);
  body.remove_child(a);
  pugi::xml_node b = body.append_child("b");  // may stand where a stood
  EXPECT_FALSE(held.Node(first));
  const HeldNodes::Hold onB = held.Take(b);
  EXPECT_NE(onB.slot, first.slot);
  EXPECT_FALSE(held.Node(again));

  // Released by all, the slot is given to the next node: holds from before still read nothing.
  held.Release(first);
  held.Release(again);
  pugi::xml_node c = body.append_child("c");
  const HeldNodes::Hold onC = held.Take(c);
  EXPECT_EQ(onC.slot, first.slot);
  EXPECT_EQ(held.Node(onC), c);
  EXPECT_FALSE(held.Node(first));
  EXPECT_EQ(held.Count(), 2);

  // Parsed anew, each held node is found again by its path.
  const HeldNodes::Places places = held.Paths(body, 0);
  pugi::xml_document copy;
  copy.reset(doc);
  pugi::xml_node newBody = copy.child("body");
  held.Restore(newBody, places);
  EXPECT_EQ(held.Node(onB), newBody.child("b"));
  EXPECT_EQ(held.Node(onC), newBody.child("c"));
  held.Release(onB);
  held.Release(onC);
  EXPECT_EQ(held.Count(), 0);
  EXPECT_TRUE(held.Empty());
}

TEST(HeldNodesTest, AHoldOnNothingIsCountedAndReadsNothing) {
  HeldNodes held;
  const HeldNodes::Hold none = held.Take(pugi::xml_node());
  EXPECT_EQ(held.Count(), 1);
  EXPECT_TRUE(held.Empty());
  EXPECT_FALSE(held.Node(none));
  held.Release(none);
  EXPECT_EQ(held.Count(), 0);
}

}  // namespace
}  // namespace vexil::docx::testing
