// Zip archives in memory: the container format of a .docx package.
//
// Reading goes through libzip. Writing is the engine's own and deterministic: entries keep the
// given order, every entry gets the same fixed DOS timestamp (1980-01-01 00:00) and the same
// attributes, and the deflated bytes do not depend on the number of threads, so equal entries
// give equal bytes on any machine.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexil::docx::detail {

struct ZipEntry {
  std::string name;
  std::string data;
};

// A damaged or unreadable archive; the text says what is wrong.
class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<ZipEntry> ReadZip(std::string_view bytes);

class DeflatePool;
class DeflateStream;

// Writes an archive in memory, entry after entry, each deflated as it is written (see
// parallel_deflate.h). Entries larger than 4 GiB, or archives past 4 GiB, get Zip64 records.
class ZipWriter {
 public:
  // pool may be null (one thread).
  explicit ZipWriter(DeflatePool* pool);
  // The entry's data is what `write` writes into the stream.
  void Add(std::string_view name, const std::function<void(DeflateStream&)>& write);
  void Add(std::string_view name, std::string_view data);
  // The archive: the entries, the central directory and its end record.
  [[nodiscard]] std::string Finish();

 private:
  struct Written {
    std::string name;
    uint32_t crc;
    uint64_t compressed, size, offset;
  };
  DeflatePool* pool_;
  std::string bytes_;
  std::vector<Written> entries_;
};

// Entries given as (name, data) views, deflated on DeflateThreads() threads.
std::string WriteZip(const std::vector<std::pair<std::string_view, std::string_view>>& entries);

}  // namespace vexil::docx::detail
