#include "automation/collection.h"

#include <gtest/gtest.h>

namespace vexil::automation {
namespace {

TEST(CollectionTest, KeysIgnoreCaseAndRejectDuplicates) {
  Collection c;
  c.Add(Variant("a"), "Key1");
  try {
    c.Add(Variant("b"), "kEY1");
    FAIL() << "duplicate key accepted";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 457);
    EXPECT_EQ(e.Description(), "This key is already associated with an element of this collection");
  }
  EXPECT_EQ(c.Count(), 1);
  EXPECT_EQ(c.Item("KEY1").ToString(), "a");
}

}  // namespace
}  // namespace vexil::automation
