// A TextSource copied from a non-const TextSource was made by the template constructor, which
// took the source itself as the callable: the copy then read whatever the source stood for
// later, and dangled once the source was gone (a wrapper that passes its TextSource parameter
// on makes exactly such a copy). A copy now stands for what its source stood for.
#include <gtest/gtest.h>

#include <string>

#include "word/word.h"

namespace vexil::word {
namespace {

TEST(TextSourceCopyWrappedTheSourceTest, ACopyKeepsTheTextItWasCopiedFrom) {
  auto first = [] { return std::string("first"); };
  auto second = [] { return std::string("second"); };
  TextSource source(first);
  TextSource copy(source);  // a non-const source, as a forwarded parameter is
  source = TextSource(second);
  EXPECT_EQ(copy(), "first");
  EXPECT_EQ(source(), "second");
}

}  // namespace
}  // namespace vexil::word
