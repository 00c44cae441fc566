/*
 * Writes the bytes to a new temporary file beside the target, flushes and closes it, then moves it
 * onto the target's name. CreateTemporary finds a free name, WriteAll fills the file, and
 * MoveFileExW makes the result visible in one step. Whatever fails after the temporary file
 * exists, it is closed and deleted before the error goes on. System errors become FileError
 * numbers in RaiseLastError, with SystemReason supplying the text for those without a number of
 * their own.
 */
#include <windows.h>

#include <atomic>

#include "platform/file_writer.h"
#include "platform/windows/text_encoding.h"

namespace vexil::platform {

namespace {

// The path as UTF-8, whatever the ANSI code page (path::string() would convert to it).
std::string PathText(const std::filesystem::path& path) { return Utf8FromWide(path.native()); }

[[noreturn]] void RaiseFile(int32_t number, const std::string& text, const std::filesystem::path& path) {
  throw FileError{number, text + ": " + PathText(path)};
}

// The system allocates the message buffer, hence the LocalFree, which accepts null when no message
// was found. The closing full stop and line end are cut off because the text is set in
// parentheses; an unknown code reads "error 1234".
std::string SystemReason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason = length ? std::wstring(text, length) : L"error " + std::to_wstring(error);
  LocalFree(text);
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L'.'))
    reason.pop_back();
  return Utf8FromWide(reason);
}

[[noreturn]] void RaiseLastError(DWORD error, const std::filesystem::path& path) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: RaiseFile(76, "Path not found", path);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: RaiseFile(58, "File already exists", path);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: RaiseFile(61, "Disk full", path);
    default: RaiseFile(75, "Path/File access error (" + SystemReason(error) + ")", path);
  }
}

// Closes the handle when the scope ends. Code that closes it earlier must set
// INVALID_HANDLE_VALUE, or the handle would be closed twice.
struct Handle {
  HANDLE value;
  ~Handle() {
    if (value != INVALID_HANDLE_VALUE) CloseHandle(value);
  }
};

// A new file beside the target that no one else has: "." + name + ".<process>-<n>.tmp".
std::wstring CreateTemporary(const std::filesystem::path& path, HANDLE& file) {
  // Shared by the threads of the process, while the process number keeps other processes apart:
  // ".a.docx.4312-0.tmp", then ".a.docx.4312-1.tmp".
  static std::atomic<unsigned> counter{0};
  const std::wstring base = (path.parent_path() / (L"." + path.filename().native())).native();
  for (;;) {
    const std::wstring name =
        base + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) + L".tmp";
    // CREATE_NEW fails on an existing name, so a leftover file is never overwritten; the loop then
    // tries the next number. The share mode 0 keeps others from opening the file while it is
    // written.
    file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return name;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) RaiseLastError(error, path);
  }
}

void WriteAll(HANDLE file, std::string_view bytes, const std::filesystem::path& path) {
  while (!bytes.empty()) {
    // WriteFile counts in a DWORD, so a long text goes in pieces of at most 1 GiB: 2.5 GiB takes
    // pieces of 1, 1 and 0.5.
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) RaiseLastError(GetLastError(), path);
    bytes.remove_prefix(written);
  }
  if (!FlushFileBuffers(file)) RaiseLastError(GetLastError(), path);
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         FileReplacement replacement) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(L".");
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    RaiseFile(76, "Path not found", folder);
  if (replacement == FileReplacement::kNever && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
    RaiseFile(58, "File already exists", path);

  Handle file{INVALID_HANDLE_VALUE};
  const std::wstring temporary = CreateTemporary(path, file.value);
  try {
    WriteAll(file.value, bytes, path);
  } catch (...) {
    // Closed before the deletion, which would fail while the file is open without sharing.
    CloseHandle(file.value);
    file.value = INVALID_HANDLE_VALUE;
    DeleteFileW(temporary.c_str());
    throw;
  }
  // The move too needs the file closed.
  CloseHandle(file.value);
  file.value = INVALID_HANDLE_VALUE;
  // Without MOVEFILE_REPLACE_EXISTING the move fails on an existing name: nothing is replaced.
  const DWORD flags =
      MOVEFILE_WRITE_THROUGH | (replacement == FileReplacement::kReplace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (!MoveFileExW(temporary.c_str(), path.c_str(), flags)) {
    // Read before DeleteFileW, which may set an error of its own.
    const DWORD error = GetLastError();
    DeleteFileW(temporary.c_str());
    RaiseLastError(error, path);
  }
}

}  // namespace vexil::platform
