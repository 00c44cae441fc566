/*
 * Writes the bytes to a hidden temporary file beside the target, flushes it and only then gives it
 * the target's name. A failure at any step after the temporary file exists removes it before the
 * FileError leaves. System error numbers pass through RaiseErrno, which sorts them into the four
 * Visual Basic numbers.
 */
#include "platform/file_writer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexil::platform {

namespace {

[[noreturn]] void RaiseFile(int32_t number, const std::string& text, const std::filesystem::path& path) {
  throw FileError{number, text + ": " + path.string()};
}

// The cases need no break because RaiseFile never returns.
[[noreturn]] void RaiseErrno(int error, const std::filesystem::path& path) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: RaiseFile(76, "Path not found", path);
    case EEXIST: RaiseFile(58, "File already exists", path);
    case ENOSPC:
    case EFBIG:
    case EDQUOT: RaiseFile(61, "Disk full", path);
    default: RaiseFile(75, std::string("Path/File access error (") + std::strerror(error) + ")", path);
  }
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
  size_t written = 0;
  // write may take only part of the bytes, so the loop goes on from where it stopped; EINTR means
  // a signal came first and the call is repeated.
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseErrno(errno, path);
    }
    written += static_cast<size_t>(n);
  }
  // EINVAL means that this kind of file cannot be synchronised, which does not count as a failure.
  if (::fsync(fd) != 0 && errno != EINVAL) RaiseErrno(errno, path);
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         FileReplacement replacement) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) RaiseFile(76, "Path not found", folder);
  // Spares the work when the name is already taken; the rename below still decides if it appears
  // later.
  if (replacement == FileReplacement::kNever && std::filesystem::exists(path, error))
    RaiseFile(58, "File already exists", path);

  // It lies in the target's own folder because rename cannot cross file systems. mkstemp
  // overwrites the six X in place, so "a.docx" may become ".a.docx.k3Xb9Q".
  std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) RaiseErrno(errno, path);
  try {
    WriteAll(fd, bytes, path);
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  ::fchmod(fd, 0644);
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(temporary.c_str());
    RaiseErrno(e, path);
  }
  int renamed = replacement == FileReplacement::kReplace
                    ? ::rename(temporary.c_str(), path.c_str())
                    : ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
  if (renamed != 0 && replacement == FileReplacement::kNever && errno == EINVAL) {
    // The file system cannot rename without replacing: a hard link fails on an existing name.
    renamed = ::link(temporary.c_str(), path.c_str());
    if (renamed == 0) ::unlink(temporary.c_str());
  }
  if (renamed != 0) {
    // Saved first, since unlink may overwrite errno.
    int e = errno;
    ::unlink(temporary.c_str());
    RaiseErrno(e, path);
  }
}

}  // namespace vexil::platform
