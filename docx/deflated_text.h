// Text kept deflated, as a DeflateStream holds what has been written to it (sync-flushed chunks
// without the final block, then the text not deflated yet), and read back piece by piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vexil::docx::detail {

struct DeflatedText {
  std::string deflated;       // raw deflate, each chunk ending on a sync flush; no final block
  uint64_t deflatedSize = 0;  // bytes of text it holds
  std::string pending;        // the text after it, not deflated
  [[nodiscard]] uint64_t Size() const { return deflatedSize + pending.size(); }
};

class DeflatedTextReader {
 public:
  explicit DeflatedTextReader(const DeflatedText& text);
  DeflatedTextReader(const DeflatedTextReader&) = delete;
  DeflatedTextReader& operator=(const DeflatedTextReader&) = delete;
  ~DeflatedTextReader();

  // Appends up to `most` bytes of the text that follow what was read to `out`; returns how many,
  // 0 at the end. Raises std::runtime_error when the deflated bytes do not read back.
  size_t ReadSome(std::string& out, size_t most);

 private:
  struct Inflater;
  const DeflatedText& text_;
  std::unique_ptr<Inflater> inflater_;
  uint64_t inflated_ = 0;
  size_t pendingRead_ = 0;
};

// The whole text, with room for `extra` bytes more. Raises std::length_error when it cannot be
// held in a string, std::runtime_error as ReadSome does.
[[nodiscard]] std::string ReadAll(const DeflatedText& text, size_t extra = 0);

}  // namespace vexil::docx::detail
