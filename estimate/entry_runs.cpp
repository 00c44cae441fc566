#include "estimate/entry_runs.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "estimate/parallel_tasks.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vexil::estimate {
namespace {

// Brackets deeper than this are not looked at: the entries worth reading apart sit above it
// (an estimate's bill items stand at 6 to 8), and deeper ones would only lengthen the scan.
constexpr int kDeepestLevel = 8;
constexpr size_t kBlock = 64;

// The bytes of interest in 64 bytes of text, one bit each.
struct Block {
  uint64_t quote = 0, backslash = 0, open = 0, close = 0;
};

Block Classify(const char* p) {
  Block block;
#if defined(__SSE2__)
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    // '[' and '{' differ in the 0x20 bit only, as do ']' and '}'.
    const __m128i folded = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
    auto mask = [&](__m128i v, char c) {
      return static_cast<uint64_t>(
                 static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c)))))
             << (16 * i);
    };
    block.quote |= mask(bytes, '"');
    block.backslash |= mask(bytes, '\\');
    block.open |= mask(folded, '{');
    block.close |= mask(folded, '}');
  }
#else
  for (size_t i = 0; i < kBlock; ++i) {
    const uint64_t bit = uint64_t{1} << i;
    switch (p[i]) {
      case '"': block.quote |= bit; break;
      case '\\': block.backslash |= bit; break;
      case '{':
      case '[': block.open |= bit; break;
      case '}':
      case ']': block.close |= bit; break;
      default: break;
    }
  }
#endif
  return block;
}

// Bit i set when an odd number of bits at or below i are set.
uint64_t PrefixXor(uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  x ^= x << 32;
  return x;
}

// The bits set, counted in the register: std::popcount is a library call where the build may not
// assume the instruction (baseline x86-64), and the scan counts four masks a block.
int CountBits(uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

// Walks a chunk block by block, keeping the state a block hands to the next: whether its first
// byte is escaped, and whether it starts inside a text.
class ChunkWalker {
 public:
  ChunkWalker(std::string_view text, size_t begin, size_t end, bool inText)
      : text_(text), at_(begin), end_(end), inText_(inText) {
    size_t backslashes = 0;
    while (backslashes < begin && text[begin - backslashes - 1] == '\\') ++backslashes;
    escaped_ = backslashes % 2 == 1;
  }

  bool Done() const { return at_ >= end_; }
  size_t At() const { return at_; }

  // The next block, and its bytes inside texts (quotes aside). Brackets and quotes beyond the
  // chunk's end are dropped.
  Block Next(uint64_t& inside) {
    Block block = Classify(text_.data() + at_);
    if (end_ - at_ < kBlock) {
      const uint64_t keep = (uint64_t{1} << (end_ - at_)) - 1;
      block.quote &= keep;
      block.backslash &= keep;
      block.open &= keep;
      block.close &= keep;
    }
    // A backslash escapes the byte after it unless it is escaped itself. Rare in an estimate.
    uint64_t escapedBits = escaped_ ? 1 : 0;
    escaped_ = false;
    for (uint64_t rest = block.backslash; rest != 0; rest &= rest - 1) {
      const int bit = std::countr_zero(rest);
      if (escapedBits >> bit & 1) continue;
      if (bit == 63) {
        escaped_ = true;
      } else {
        escapedBits |= uint64_t{1} << (bit + 1);
      }
    }
    block.quote &= ~escapedBits;
    inside = PrefixXor(block.quote) ^ (inText_ ? ~uint64_t{0} : 0);
    inText_ = (inside >> 63) != 0;
    at_ += kBlock;
    return block;
  }

 private:
  std::string_view text_;
  size_t at_, end_;
  bool inText_;
  bool escaped_ = false;
};

// What a chunk changes, for either state at its start: the parity of its quotes, and the
// brackets opened less those closed when it starts outside a text [0] or inside one [1].
struct ChunkSummary {
  bool oddQuotes = false;
  int64_t depthChange[2] = {0, 0};
};

ChunkSummary Summarize(std::string_view text, size_t begin, size_t end) {
  ChunkSummary summary;
  ChunkWalker walker(text, begin, end, /*inText=*/false);
  uint64_t inside = 0;  // after the last block, its last bit: inside a text, having started outside
  while (!walker.Done()) {
    const Block block = walker.Next(inside);
    summary.depthChange[0] += CountBits(block.open & ~inside) - CountBits(block.close & ~inside);
    summary.depthChange[1] += CountBits(block.open & inside) - CountBits(block.close & inside);
  }
  summary.oddQuotes = (inside >> 63) != 0;
  return summary;
}

// A bracket outside the texts, at a level the scan looks at: an opening one at the level it
// opens, a closing one at the level it closes.
struct Bracket {
  size_t offset;
  int level;
};

void CollectBrackets(std::string_view text, size_t begin, size_t end, bool inText, int64_t level,
                     std::vector<Bracket>& out) {
  ChunkWalker walker(text, begin, end, inText);
  while (!walker.Done()) {
    const size_t base = walker.At();
    uint64_t inside = 0;
    const Block block = walker.Next(inside);
    for (uint64_t rest = (block.open | block.close) & ~inside; rest != 0; rest &= rest - 1) {
      const int bit = std::countr_zero(rest);
      const bool opens = (block.open >> bit & 1) != 0;
      if (opens) ++level;
      if (level <= kDeepestLevel) out.push_back({base + static_cast<size_t>(bit), static_cast<int>(level)});
      if (!opens) --level;
    }
  }
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The brackets paired up, and the runs picked from them.
class RunPicker {
 public:
  RunPicker(std::string_view text, std::vector<Bracket> brackets, size_t target)
      : text_(text), brackets_(std::move(brackets)), target_(target) {}

  std::vector<EntryRun> Pick() {
    if (!Pair() || brackets_.empty() || text_[brackets_[0].offset] != '{') return {};
    TakeApart(0);
    return std::move(runs_);
  }

 private:
  // match_[i]: the bracket that closes the one at i. False when they do not pair up.
  bool Pair() {
    match_.assign(brackets_.size(), 0);
    std::vector<size_t> open;
    for (size_t i = 0; i < brackets_.size(); ++i) {
      const char c = text_[brackets_[i].offset];
      if (c == '{' || c == '[') {
        open.push_back(i);
        continue;
      }
      if (open.empty()) return false;
      const size_t o = open.back();
      open.pop_back();
      if (brackets_[o].level != brackets_[i].level || (text_[brackets_[o].offset] == '{') != (c == '}')) {
        return false;
      }
      match_[o] = i;
    }
    return open.empty();
  }

  size_t SizeOf(size_t i) const { return brackets_[match_[i]].offset + 1 - brackets_[i].offset; }

  // Calls visit(j) for each container directly inside the one opened at i.
  template <class Visit>
  void ForEachInside(size_t i, Visit visit) const {
    if (brackets_[i].level >= kDeepestLevel) return;  // what is inside was not looked at
    for (size_t j = i + 1; j < match_[i]; j = match_[j] + 1) visit(j);
  }

  // Is the array opened at offset `at` the value of a field named "children"?
  bool NamedChildren(size_t at) const {
    size_t i = at;
    auto back = [&] {
      while (i > 0 && IsSpace(text_[i - 1])) --i;
      return i > 0 ? text_[--i] : '\0';
    };
    if (back() != ':' || back() != '"') return false;
    constexpr std::string_view kName = "children";
    if (i < kName.size() + 1) return false;
    const size_t quote = i - kName.size() - 1;
    if (text_.substr(quote + 1, kName.size()) != kName || text_[quote] != '"') return false;
    size_t backslashes = 0;
    while (backslashes < quote && text_[quote - backslashes - 1] == '\\') ++backslashes;
    return backslashes % 2 == 0;
  }

  // Only whitespace and one comma between two entries.
  bool OnlyComma(size_t from, size_t to) const {
    int commas = 0;
    for (size_t i = from; i < to; ++i) {
      if (text_[i] == ',') {
        ++commas;
      } else if (!IsSpace(text_[i])) {
        return false;
      }
    }
    return commas == 1;
  }

  // Looks for "children" arrays in the object opened at i and in the objects inside it.
  void TakeApart(size_t i) {
    ForEachInside(i, [&](size_t j) {
      const char c = text_[brackets_[j].offset];
      if (c == '[' && NamedChildren(brackets_[j].offset)) {
        PickFromChildren(j);
      } else if (c == '{') {
        TakeApart(j);
      }
    });
  }

  void PickFromChildren(size_t array) {
    EntryRun run;
    size_t bytes = 0;
    auto close = [&] {
      if (!run.entries.empty()) runs_.push_back(std::move(run));
      run = EntryRun();
      bytes = 0;
    };
    ForEachInside(array, [&](size_t j) {
      if (text_[brackets_[j].offset] != '{') {
        close();
        return;
      }
      const EntrySpan span{brackets_[j].offset, brackets_[match_[j]].offset + 1};
      const size_t size = SizeOf(j);
      if (size > target_) {
        close();
        const size_t before = runs_.size();
        TakeApart(j);
        if (runs_.size() == before) runs_.push_back({brackets_[array].level, {span}});
        return;
      }
      if (!run.entries.empty() && (bytes + size > target_ || !OnlyComma(run.End(), span.begin))) close();
      run.depth = brackets_[array].level;
      run.entries.push_back(span);
      bytes += size;
    });
    close();
  }

  std::string_view text_;
  std::vector<Bracket> brackets_;
  std::vector<size_t> match_;
  size_t target_;
  std::vector<EntryRun> runs_;
};

}  // namespace

std::vector<EntryRun> FindEntryRuns(std::string_view text, size_t target, int threads) {
  if (text.empty()) return {};
  const size_t chunks = static_cast<size_t>(std::max(threads, 1));
  const size_t chunkSize = (text.size() / chunks + kBlock) / kBlock * kBlock;
  auto chunkBegin = [&](size_t k) { return std::min(k * chunkSize, text.size()); };

  std::vector<ChunkSummary> summaries(chunks);
  RunTasks(threads, chunks,
           [&](size_t k, int) { summaries[k] = Summarize(text, chunkBegin(k), chunkBegin(k + 1)); });
  std::vector<bool> inText(chunks);
  std::vector<int64_t> level(chunks);
  for (size_t k = 1; k < chunks; ++k) {
    inText[k] = inText[k - 1] != summaries[k - 1].oddQuotes;
    level[k] = level[k - 1] + summaries[k - 1].depthChange[inText[k - 1] ? 1 : 0];
  }

  std::vector<std::vector<Bracket>> found(chunks);
  RunTasks(threads, chunks, [&](size_t k, int) {
    CollectBrackets(text, chunkBegin(k), chunkBegin(k + 1), inText[k], level[k], found[k]);
  });
  std::vector<Bracket> brackets;
  size_t total = 0;
  for (const auto& part : found) total += part.size();
  brackets.reserve(total);
  for (const auto& part : found) brackets.insert(brackets.end(), part.begin(), part.end());
  return RunPicker(text, std::move(brackets), target).Pick();
}

}  // namespace vexil::estimate
