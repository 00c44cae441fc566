// Raw deflate (as in a zip entry, level 6) of data written in pieces, on several threads.
//
// The input is cut into chunks of kDeflateChunkSize bytes, counted from the start of the data;
// each chunk is deflated on its own, primed with the last 32 KiB of the chunk before it as its
// dictionary, and ends with a sync flush (the last one with the final block). The chunks joined
// in order are one deflate stream, and its CRC-32 is the chunks' CRCs combined. Since the cuts
// depend on the data alone, the bytes are the same for any number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "docx/deflated_text.h"

namespace vexil::docx::detail {

inline constexpr size_t kDeflateChunkSize = size_t{1} << 20;
inline constexpr int kDeflateLevel = 6;

// The threads a save deflates on: VEXIL_DEFLATE_THREADS when set to a positive number, else the
// machine's hardware threads.
int DeflateThreads();

class DeflatePool;
struct DeflatedChunk;

struct Deflated {
  std::string bytes;  // the raw deflate stream
  uint32_t crc = 0;   // CRC-32 of the input
  uint64_t size = 0;  // bytes of input
};

// One deflate stream being written. Not thread-safe itself; it hands chunks to the pool's threads.
class DeflateStream {
 public:
  // pool may be null: every chunk is deflated on the calling thread.
  explicit DeflateStream(DeflatePool* pool);
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;
  ~DeflateStream();

  void Write(std::string_view data);
  // Deflates what is left with the final block. Raises std::runtime_error when zlib fails.
  [[nodiscard]] Deflated Finish();

  // Waits for the chunks in flight. A settled stream can be continued by another one.
  void Settle();
  // Takes up where a settled stream stands, as if everything written to it had been written
  // here: the stream it ends as is the one `other` would end as. This stream must be new.
  void ContinueFrom(const DeflateStream& other);
  // Everything written so far: the chunks deflated and the data not yet deflated (read back with
  // deflated_text.h). Settles the stream first.
  [[nodiscard]] DeflatedText Snapshot();
  [[nodiscard]] uint64_t Size() const { return out_.size + chunk_.size(); }

 private:
  struct Pending;
  enum class Chunk { kFull, kLast };  // a full chunk goes on; the last one ends the stream
  void Dispatch(Chunk chunk);
  void Append(const DeflatedChunk& chunk);

  DeflatePool* pool_;
  std::string chunk_;
  std::string dictionary_;  // the last 32 KiB of the previous chunk
  std::unique_ptr<Pending> pending_;
  Deflated out_;
};

// Worker threads for DeflateStream; threads <= 1 gives a pool that runs nothing in parallel.
// Threads run only while chunks wait: a stream that settles, finishes or ends leaves none of
// them behind, once no other stream of the pool has chunks in flight.
class DeflatePool {
 public:
  explicit DeflatePool(int threads);
  DeflatePool(const DeflatePool&) = delete;
  DeflatePool& operator=(const DeflatePool&) = delete;
  ~DeflatePool();
  int Threads() const { return threads_; }

 private:
  friend class DeflateStream;
  friend int LiveDeflateThreads();
  struct Impl;
  int threads_;
  std::unique_ptr<Impl> impl_;
};

// A pool of DeflateThreads() threads for the whole process, made when first asked for: for
// streams that outlive one save. It is never destroyed (it holds no thread once its streams'
// chunks are in).
[[nodiscard]] DeflatePool& SharedDeflatePool();

// The threads of every pool of the process that have started and have not been joined, once
// those of the process-wide pool that have ended are joined: none once no chunk is being
// deflated. A library is not to be unloaded while there are any.
[[nodiscard]] int LiveDeflateThreads();
// The threads every pool of the process has started so far, joined or not (for tests: whether
// a stream started any, which LiveDeflateThreads cannot tell once they have left).
[[nodiscard]] uint64_t DeflateThreadsStarted();

// One whole buffer, as DeflateStream would deflate it.
[[nodiscard]] Deflated DeflateAll(std::string_view data, DeflatePool* pool);

}  // namespace vexil::docx::detail
