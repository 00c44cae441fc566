/*
 * Unpacks archive bytes into named entries and builds archive bytes from such entries. Reading
 * hands the bytes to libzip and copies out the contents of each file entry. Writing appends to one
 * growing string: each Add deflates its data, puts a local header in front of it and notes its
 * checksum, sizes and offset. Finish turns those notes into the central directory and closes the
 * archive with the end record, so it has to follow the last Add. Sizes, offsets and counts too
 * large for the classic fields go into Zip64 records.
 */
#include "docx/zip_archive.h"

#include <zip.h>

#include <memory>

#include "docx/parallel_deflate.h"

namespace vexil::docx::detail {

namespace {

constexpr zip_uint16_t kDosTime = 0;                        // 00:00:00
// Years since 1980 sit from bit 9 up, the month in bits 5 to 8 and the day in bits 0 to 4, so this
// is 33. Month and day count from 1, which is why the value is not simply zero.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01

std::string ErrorText(zip_error_t* error) { return zip_error_strerror(error); }

struct ArchiveCloser {
  // Discarding closes the archive without writing anything back and also releases the source it
  // was opened from.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

}  // namespace

std::vector<ZipEntry> ReadZip(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer: it still belongs to the caller and has to stay
  // valid until reading ends.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) throw ZipError("cannot read the archive: " + ErrorText(&error));
  Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    // An archive takes over the source only when opening succeeds; after a failure it is still
    // ours to free.
    zip_source_free(source);
    // Copied into a string before zip_error_fini, which releases the text that the error object
    // owns.
    std::string text = "not a valid zip archive: " + ErrorText(&error);
    zip_error_fini(&error);
    throw ZipError(text);
  }
  std::vector<ZipEntry> entries;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0)
      throw ZipError("entry " + std::to_string(i) + ": " + zip_strerror(archive.get()));
    ZipEntry entry{stat.name, {}};
    if (!entry.name.empty() && entry.name.back() == '/') continue;  // a folder entry
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive.get(), index, 0),
                                                           zip_fclose);
    if (!file) throw ZipError(entry.name + ": " + zip_strerror(archive.get()));
    if (stat.size > entry.data.max_size()) throw ZipError(entry.name + ": entry too large");
    entry.data.resize(static_cast<size_t>(stat.size));
    zip_int64_t got = zip_fread(file.get(), entry.data.data(), stat.size);
    // A short read counts as damage too, so an entry is returned either at its full stated size or
    // not at all.
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size)
      throw ZipError(entry.name + ": damaged entry (" + zip_file_strerror(file.get()) + ")");
    entries.push_back(std::move(entry));
  }
  return entries;
}

namespace {

// The largest 32-bit value, one less than 4 GiB. In a size or offset field it means "see the Zip64
// record", so a real value equal to it must go there as well; hence the tests with >=.
constexpr uint32_t kFourGiB = 0xFFFFFFFFu;

void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t value) {
  // Low half first, giving little-endian order on any machine: 0x04034b50 comes out as the bytes
  // 50 4B 03 04.
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
void Put64(std::string& out, uint64_t value) {
  Put32(out, static_cast<uint32_t>(value & 0xFFFFFFFFu));
  Put32(out, static_cast<uint32_t>(value >> 32));
}
uint32_t Clamp32(uint64_t value) { return value >= kFourGiB ? kFourGiB : static_cast<uint32_t>(value); }

// Bit 11: the name is UTF-8; set only for names that are not plain ASCII.
uint32_t NameFlags(std::string_view name) {
  // The cast matters where char is signed: the byte 0xC3 would otherwise compare as -61 and pass
  // for ASCII.
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x80) return 0x0800;
  return 0;
}

}  // namespace

ZipWriter::ZipWriter(DeflatePool* pool) : pool_(pool) {}

void ZipWriter::Add(std::string_view name, std::string_view data) {
  Add(name, [&](DeflateStream& stream) { stream.Write(data); });
}

void ZipWriter::Add(std::string_view name, const std::function<void(DeflateStream&)>& write) {
  DeflateStream stream(pool_);
  write(stream);
  // Deflating comes before the header because the header holds the checksum and both sizes, and
  // bytes_ is only ever appended to.
  Deflated data = stream.Finish();
  const uint64_t offset = bytes_.size();
  const bool zip64 = data.size >= kFourGiB || data.bytes.size() >= kFourGiB;
  Put32(bytes_, 0x04034b50);
  Put16(bytes_, zip64 ? 45 : 20);
  Put16(bytes_, NameFlags(name));
  Put16(bytes_, 8);  // deflate
  Put16(bytes_, kDosTime);
  Put16(bytes_, kDosDate);
  Put32(bytes_, data.crc);
  Put32(bytes_, zip64 ? kFourGiB : static_cast<uint32_t>(data.bytes.size()));
  Put32(bytes_, zip64 ? kFourGiB : static_cast<uint32_t>(data.size));
  Put16(bytes_, static_cast<uint32_t>(name.size()));
  Put16(bytes_, zip64 ? 20 : 0);
  bytes_ += name;
  if (zip64) {
    // The 20 bytes announced above: a 4-byte head and two 8-byte sizes. A local header must carry
    // both sizes even if only one is too large, and the uncompressed size goes first, unlike in
    // the header.
    Put16(bytes_, 0x0001);
    Put16(bytes_, 16);
    Put64(bytes_, data.size);
    Put64(bytes_, data.bytes.size());
  }
  bytes_ += data.bytes;
  entries_.push_back({std::string(name), data.crc, data.bytes.size(), data.size, offset});
}

std::string ZipWriter::Finish() {
  const uint64_t directoryOffset = bytes_.size();
  for (const Written& entry : entries_) {
    std::string extra;
    // Here only the values whose 32-bit field is saturated are stored, in this fixed order. An
    // entry of 5 GiB that deflates to 1 GiB at offset 0 gets 8 bytes of data, 12 with the head.
    if (entry.size >= kFourGiB) Put64(extra, entry.size);
    if (entry.compressed >= kFourGiB) Put64(extra, entry.compressed);
    if (entry.offset >= kFourGiB) Put64(extra, entry.offset);
    if (!extra.empty()) {
      std::string field;
      Put16(field, 0x0001);
      Put16(field, static_cast<uint32_t>(extra.size()));
      extra = field + extra;
    }
    const uint32_t version = extra.empty() ? 20 : 45;
    Put32(bytes_, 0x02014b50);
    Put16(bytes_, version);  // made by: MS-DOS
    Put16(bytes_, version);
    Put16(bytes_, NameFlags(entry.name));
    Put16(bytes_, 8);
    Put16(bytes_, kDosTime);
    Put16(bytes_, kDosDate);
    Put32(bytes_, entry.crc);
    Put32(bytes_, Clamp32(entry.compressed));
    Put32(bytes_, Clamp32(entry.size));
    Put16(bytes_, static_cast<uint32_t>(entry.name.size()));
    Put16(bytes_, static_cast<uint32_t>(extra.size()));
    Put16(bytes_, 0);  // comment
    Put16(bytes_, 0);  // disk
    Put16(bytes_, 0);  // internal attributes
    Put32(bytes_, 0);  // external attributes
    Put32(bytes_, Clamp32(entry.offset));
    bytes_ += entry.name;
    bytes_ += extra;
  }
  const uint64_t directorySize = bytes_.size() - directoryOffset;
  const uint64_t count = entries_.size();
  if (directoryOffset >= kFourGiB || directorySize >= kFourGiB || count >= 0xFFFF) {
    const uint64_t recordOffset = bytes_.size();
    Put32(bytes_, 0x06064b50);
    // The length of the rest of this record, without the signature and this field: 2+2+4+4 bytes,
    // then four 8-byte values, make 44.
    Put64(bytes_, 44);
    Put16(bytes_, 45);
    Put16(bytes_, 45);
    Put32(bytes_, 0);
    Put32(bytes_, 0);
    Put64(bytes_, count);
    Put64(bytes_, count);
    Put64(bytes_, directorySize);
    Put64(bytes_, directoryOffset);
    // The locator: readers search for the end record from the back of the archive and find the
    // Zip64 record through the offset given here.
    Put32(bytes_, 0x07064b50);
    Put32(bytes_, 0);
    Put64(bytes_, recordOffset);
    Put32(bytes_, 1);
  }
  Put32(bytes_, 0x06054b50);
  Put16(bytes_, 0);
  Put16(bytes_, 0);
  Put16(bytes_, count >= 0xFFFF ? 0xFFFF : static_cast<uint32_t>(count));
  Put16(bytes_, count >= 0xFFFF ? 0xFFFF : static_cast<uint32_t>(count));
  Put32(bytes_, Clamp32(directorySize));
  Put32(bytes_, Clamp32(directoryOffset));
  Put16(bytes_, 0);
  entries_.clear();
  return std::move(bytes_);
}

std::string WriteZip(const std::vector<std::pair<std::string_view, std::string_view>>& entries) {
  size_t total = 0;
  for (const auto& entry : entries) total += entry.second.size();
  // Threads only for data that has more than one chunk to share out.
  DeflatePool pool(total > kDeflateChunkSize ? DeflateThreads() : 1);
  // The writer keeps only a pointer to the pool, so the pool is declared first and outlives it.
  ZipWriter writer(&pool);
  for (const auto& [name, data] : entries) writer.Add(name, data);
  return writer.Finish();
}

}  // namespace vexil::docx::detail
