#include "docx/parallel_deflate.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <future>
#include <list>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace vexil::docx::detail {

namespace {

// Deflate cannot refer back further than this, so a longer dictionary would gain nothing.
constexpr size_t kWindow = 32 * 1024;

}  // namespace

// One chunk deflated: its bytes end on a byte boundary (sync flush or final block).
struct DeflatedChunk {
  std::string bytes;
  uint32_t crc = 0;
  size_t size = 0;
};

namespace {

DeflatedChunk DeflateChunk(const std::string& dictionary, const std::string& input, bool last) {
  z_stream stream{};
  // Negative window bits select raw deflate without header or trailer, which lets the chunks be
  // joined end to end.
  if (deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflate: cannot start a stream");
  struct End {
    z_stream* stream;
    ~End() { deflateEnd(stream); }
  } end{&stream};
  // Matches may now reach into the preceding data. A reader needs no extra dictionary, as it has
  // just inflated those bytes.
  if (!dictionary.empty() && deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary.data()),
                                                  static_cast<uInt>(dictionary.size())) != Z_OK)
    throw std::runtime_error("deflate: cannot set the dictionary");
  DeflatedChunk out;
  out.size = input.size();
  out.crc = static_cast<uint32_t>(
      crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(input.data()), input.size()));
  // deflateBound covers the final block; a sync flush adds a few bytes more, and the loop grows
  // the buffer should that ever not be enough.
  out.bytes.resize(deflateBound(&stream, static_cast<uLong>(input.size())) + 16);
  stream.next_in = reinterpret_cast<const Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  size_t produced = 0;
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(out.bytes.data() + produced);
    stream.avail_out = static_cast<uInt>(out.bytes.size() - produced);
    const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    if (result == Z_STREAM_ERROR) throw std::runtime_error("deflate: the stream failed");
    produced = out.bytes.size() - stream.avail_out;
    // A sync flush is complete when it leaves room in the output; the final block ends the stream.
    if (last ? result == Z_STREAM_END : stream.avail_out != 0) break;
    out.bytes.resize(out.bytes.size() * 2);
  }
  out.bytes.resize(produced);
  return out;
}

}  // namespace

// A setting that is not a positive number falls through to the hardware count, which is 0 when
// unknown and then becomes 1.
int DeflateThreads() {
  if (const char* text = std::getenv("VEXIL_DEFLATE_THREADS")) {
    int threads = std::atoi(text);
    if (threads > 0) return std::min(threads, 256);
  }
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

namespace {

// Threads started by any pool and not yet joined.
std::atomic<int> g_liveThreads{0};
std::atomic<uint64_t> g_startedThreads{0};

}  // namespace

// A worker runs while there are chunks to deflate and leaves when it finds none: no thread waits
// idle, so that nothing of the pool is left running once a stream's chunks are in (a thread
// blocked in the pool when the process ends, or when the library is unloaded, could never be
// joined). Threads that have left are joined by the next caller that looks.
struct DeflatePool::Impl {
  explicit Impl(int threadCount) : threads(threadCount) {}

  struct Worker {
    std::thread thread;
    bool left = false;
  };

  const int threads;
  std::mutex mutex;
  std::condition_variable leaving;  // a worker left
  std::deque<std::packaged_task<DeflatedChunk()>> tasks;
  std::list<Worker> workers;  // started by the first chunk: a small save starts none
  int running = 0;            // workers that have not left

  void Work(Worker& self) noexcept {
    for (;;) {
      std::packaged_task<DeflatedChunk()> task;
      {
        std::lock_guard lock(mutex);
        if (tasks.empty()) {
          self.left = true;
          --running;
          leaving.notify_all();
          return;
        }
        task = std::move(tasks.front());
        tasks.pop_front();
      }
      // A packaged task keeps what the chunk throws for its future; nothing else leaves the
      // thread's entry point.
      try {
        task();
      } catch (...) {
      }
    }
  }

  // Joins the workers that have left (mutex held).
  void JoinLeft() {
    for (auto worker = workers.begin(); worker != workers.end();) {
      if (!worker->left) {
        ++worker;
        continue;
      }
      worker->thread.join();
      --g_liveThreads;
      worker = workers.erase(worker);
    }
  }

  std::future<DeflatedChunk> Submit(std::packaged_task<DeflatedChunk()> task) {
    std::future<DeflatedChunk> result = task.get_future();
    std::unique_lock lock(mutex);
    JoinLeft();
    tasks.push_back(std::move(task));
    if (running < threads) {
      Worker& worker = workers.emplace_back();
      try {
        ++g_liveThreads;
        worker.thread = std::thread([this, &worker] { Work(worker); });
        ++g_startedThreads;
        ++running;
      } catch (const std::system_error&) {
        --g_liveThreads;
        workers.pop_back();
        if (running == 0) {  // no thread to be had: the chunk is deflated here
          std::packaged_task<DeflatedChunk()> here = std::move(tasks.back());
          tasks.pop_back();
          lock.unlock();
          here();
        }
      }
    }
    return result;
  }

  // Once no chunk waits, waits for the workers to leave and joins them.
  void EndThreads() {
    std::unique_lock lock(mutex);
    leaving.wait(lock, [&] { return running == 0 || !tasks.empty(); });
    JoinLeft();
  }
};

namespace {

// Every pool that can start threads, for LiveDeflateThreads to join what has left in any of
// them (a document left open keeps its pool and the workers that left it). Never destroyed: a
// pool may end during the process's exit.
struct PoolRegistry {
  std::mutex mutex;
  std::vector<DeflatePool*> pools;
};
PoolRegistry& Pools() {
  static PoolRegistry& registry = *new PoolRegistry;
  return registry;
}

}  // namespace

DeflatePool::DeflatePool(int threads) : threads_(std::max(1, threads)) {
  if (threads_ <= 1) return;
  impl_ = std::make_unique<Impl>(threads_);
  std::lock_guard lock(Pools().mutex);
  Pools().pools.push_back(this);
}

DeflatePool::~DeflatePool() {
  if (!impl_) return;
  {
    std::lock_guard lock(Pools().mutex);
    std::erase(Pools().pools, this);
  }
  // Every stream of the pool has ended: its chunks are in, so the workers are leaving.
  impl_->EndThreads();
}

struct DeflateStream::Pending {
  std::deque<std::future<DeflatedChunk>> chunks;
};

DeflateStream::DeflateStream(DeflatePool* pool)
    : pool_(pool && pool->impl_ ? pool : nullptr), pending_(std::make_unique<Pending>()) {
  out_.crc = static_cast<uint32_t>(crc32_z(0, nullptr, 0));
}

DeflateStream::~DeflateStream() {
  // Chunks still in the pool refer to nothing of this stream; waiting keeps their exceptions in.
  for (auto& chunk : pending_->chunks)
    if (chunk.valid()) chunk.wait();
  if (pool_) pool_->impl_->EndThreads();
}

void DeflateStream::Write(std::string_view data) {
  while (!data.empty()) {
    if (chunk_.capacity() < kDeflateChunkSize) chunk_.reserve(kDeflateChunkSize);
    size_t room = kDeflateChunkSize - chunk_.size();
    size_t take = std::min(room, data.size());
    chunk_.append(data.data(), take);
    data.remove_prefix(take);
    if (chunk_.size() == kDeflateChunkSize) Dispatch(Chunk::kFull);
  }
}

void DeflateStream::Dispatch(Chunk chunk) {
  const bool last = chunk == Chunk::kLast;
  std::string next = chunk_.size() >= kWindow ? chunk_.substr(chunk_.size() - kWindow) : dictionary_ + chunk_;
  if (next.size() > kWindow) next.erase(0, next.size() - kWindow);
  if (pool_) {
    // At most two chunks per thread in flight: enough to keep the threads busy while the
    // writer fills the next chunk, and a bound on the memory held.
    const size_t limit = 2 * static_cast<size_t>(pool_->Threads());
    pending_->chunks.push_back(pool_->impl_->Submit(
        std::packaged_task<DeflatedChunk()>([dictionary = std::move(dictionary_), input = std::move(chunk_),
                                             last] { return DeflateChunk(dictionary, input, last); })));
    chunk_ = std::string();
    for (; pending_->chunks.size() > limit; pending_->chunks.pop_front())
      Append(pending_->chunks.front().get());
  } else {
    Append(DeflateChunk(dictionary_, chunk_, last));
    chunk_.clear();
  }
  dictionary_ = std::move(next);
}

void DeflateStream::Append(const DeflatedChunk& chunk) {
  out_.bytes += chunk.bytes;
  out_.crc = static_cast<uint32_t>(crc32_combine(out_.crc, chunk.crc, static_cast<z_off_t>(chunk.size)));
  out_.size += chunk.size;
}

Deflated DeflateStream::Finish() {
  Dispatch(Chunk::kLast);
  Settle();
  return std::move(out_);
}

void DeflateStream::Settle() {
  if (pending_->chunks.empty()) return;
  for (; !pending_->chunks.empty(); pending_->chunks.pop_front()) Append(pending_->chunks.front().get());
  pool_->impl_->EndThreads();
}

// The other stream must have no chunks in flight, as after Snapshot, and this one must be unused.
// The dictionary is copied too, so the next chunk can refer back into the copied output.
void DeflateStream::ContinueFrom(const DeflateStream& other) {
  assert(other.pending_->chunks.empty() && out_.size == 0 && chunk_.empty() && pending_->chunks.empty());
  out_ = other.out_;
  chunk_ = other.chunk_;
  dictionary_ = other.dictionary_;
}

// The compressed bytes have no final block yet, and the tail not yet compressed is returned beside
// them. Writing may go on afterwards.
DeflatedText DeflateStream::Snapshot() {
  Settle();
  return DeflatedText{out_.bytes, out_.size, chunk_};
}

DeflatePool& SharedDeflatePool() {
  // Never destroyed: its threads end with each stream's chunks, and nothing of it is to be
  // joined when the process ends or the library is unloaded.
  static DeflatePool& pool = *new DeflatePool(DeflateThreads());
  return pool;
}

int LiveDeflateThreads() {
  // A stream may keep its pool for long (a document left open, with its sealed blocks' stream):
  // the workers that have left any pool since are joined here.
  std::lock_guard registry(Pools().mutex);
  for (DeflatePool* pool : Pools().pools) {
    std::lock_guard lock(pool->impl_->mutex);
    pool->impl_->JoinLeft();
  }
  return g_liveThreads.load();
}

uint64_t DeflateThreadsStarted() { return g_startedThreads.load(); }

Deflated DeflateAll(std::string_view data, DeflatePool* pool) {
  DeflateStream stream(pool);
  stream.Write(data);
  return stream.Finish();
}

}  // namespace vexil::docx::detail
