#include "docx/zip_archive.h"

#include <zip.h>

#include <memory>

namespace vexil::docx::detail {

namespace {

constexpr zip_uint16_t kDosTime = 0;                    // 00:00:00
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01

std::string ErrorText(zip_error_t* error) { return zip_error_strerror(error); }

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

}  // namespace

std::vector<ZipEntry> ReadZip(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) throw ZipError("cannot read the archive: " + ErrorText(&error));
  Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    zip_source_free(source);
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
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive.get(), index, 0), zip_fclose);
    if (!file) throw ZipError(entry.name + ": " + zip_strerror(archive.get()));
    if (stat.size > entry.data.max_size()) throw ZipError(entry.name + ": entry too large");
    entry.data.resize(static_cast<size_t>(stat.size));
    zip_int64_t got = zip_fread(file.get(), entry.data.data(), stat.size);
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size)
      throw ZipError(entry.name + ": damaged entry (" + zip_file_strerror(file.get()) + ")");
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string WriteZip(const std::vector<std::pair<std::string_view, std::string_view>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!target) throw ZipError("cannot create an archive: " + ErrorText(&error));
  zip_source_keep(target);
  std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> targetHolder(target, zip_source_free);
  Archive archive(zip_open_from_source(target, ZIP_TRUNCATE, &error));
  if (!archive) throw ZipError("cannot create an archive: " + ErrorText(&error));
  for (const auto& [name, data] : entries) {
    zip_source_t* source = zip_source_buffer(archive.get(), data.data(), data.size(), 0);
    if (!source) throw ZipError(std::string(name) + ": " + zip_strerror(archive.get()));
    zip_int64_t index = zip_file_add(archive.get(), std::string(name).c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      throw ZipError(std::string(name) + ": " + zip_strerror(archive.get()));
    }
    const auto added = static_cast<zip_uint64_t>(index);
    zip_file_set_dostime(archive.get(), added, kDosTime, kDosDate, 0);
    zip_file_set_external_attributes(archive.get(), added, 0, ZIP_OPSYS_DOS, 0);
    zip_set_file_compression(archive.get(), added, ZIP_CM_DEFLATE, 6);
  }
  if (zip_close(archive.get()) != 0) throw ZipError(std::string("cannot write the archive: ") + zip_strerror(archive.get()));
  archive.release();  // zip_close freed it

  std::string bytes;
  if (zip_source_open(target) != 0) throw ZipError("cannot read the written archive");
  zip_source_seek(target, 0, SEEK_END);
  bytes.resize(static_cast<size_t>(zip_source_tell(target)));
  zip_source_seek(target, 0, SEEK_SET);
  zip_int64_t got = zip_source_read(target, bytes.data(), bytes.size());
  zip_source_close(target);
  if (got < 0 || static_cast<size_t>(got) != bytes.size()) throw ZipError("cannot read the written archive");
  return bytes;
}

}  // namespace vexil::docx::detail
