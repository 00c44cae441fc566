// Where a large estimate can be cut to be read on several threads: runs of neighbouring entries.
//
// An entry here is an object that is an element of an array named "children". The scan follows
// the text's strings and brackets as a JSON parser does, in chunks on several threads: whether a
// chunk starts inside a text follows from the parity of the quotes before it, which each chunk
// counts first. Then entries of more than `target` bytes are taken apart into the entries of
// their own "children" (as deep as the scan looks), and the others gathered, in text order, into
// runs of about `target` bytes whose entries are separated by one comma and whitespace only.
//
// For a well-formed text every run is exact. For a malformed one it may not be (or there are
// none): a reader that reads the runs and what is around them must check every piece it reads.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vexil::estimate {

// One entry's text: [begin, end), from its '{' to just after its '}'.
struct EntrySpan {
  size_t begin = 0;
  size_t end = 0;
};

struct EntryRun {
  int depth = 0;  // arrays and objects open around each entry, its "children" array included
  std::vector<EntrySpan> entries;

  size_t Begin() const { return entries.front().begin; }
  size_t End() const { return entries.back().end; }
};

// The runs in text order; none when the text's brackets do not pair up. text must be followed
// by at least 64 readable bytes (simdjson's padding).
std::vector<EntryRun> FindEntryRuns(std::string_view text, size_t target, int threads);

}  // namespace vexil::estimate
