/*
 * Hands out parsed template packages from a per-path cache, checking the file's size and
 * modification time before the lookup and holding one mutex over lookup and read, so that threads
 * asking for the same new template parse it once.
 */
#include "docx/template_cache.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "docx/word_errors.h"

namespace vexil::docx::detail {

namespace {

struct CachedTemplate {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
  Package package;
};

Package ReadTemplate(const std::string& path, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // An empty file sets the fail bit on bytes, not on in, so it passes this test and is left to
  // FromZip.
  if (!in.good() && !in.eof()) RaiseWord(kFileCorrupt, path + ": cannot be read");
  try {
    return Package::FromZip(bytes.str());
  } catch (const PackageError& e) {
    RaiseWord(kFileCorrupt, path + ": " + e.what());
  }
}

}  // namespace

Package TemplatePackage(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, CachedTemplate> cache;

  const std::filesystem::path file = std::filesystem::u8path(path);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) RaiseWord(kFileNotFound, path);
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  // Kept because the next call overwrites error.
  const bool statted = !error;
  const std::filesystem::file_time_type modified = std::filesystem::last_write_time(file, error);
  if (!statted || error) return ReadTemplate(path, file);

  std::lock_guard lock(mutex);
  if (auto it = cache.find(path);
      it != cache.end() && it->second.size == size && it->second.modified == modified)
    return it->second.package;
  // The stamp was taken before the read, so a file whose stamp changes in between is read again on
  // the next call.
  Package package = ReadTemplate(path, file);
  cache.insert_or_assign(path, CachedTemplate{size, modified, package});
  return package;
}

}  // namespace vexil::docx::detail
