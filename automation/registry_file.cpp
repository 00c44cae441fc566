/*
 * Keeps a registry as a text file of key, tab and value lines, and creates objects from the
 * libraries it names. Lookups read the file afresh. Writes and removals load all its lines, change
 * them in memory and store the whole file again, so comments and blank lines survive.
 * CreateRegisteredObject goes from a ProgID to a class identifier, then to a library, whose class
 * factory makes the object. A static initializer installs it as the creator of system classes.
 */
#include "automation/registry_file.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "automation/class_factory.h"
#include "automation/class_registry.h"
#include "automation/error.h"

namespace vexil::automation {

namespace {

namespace fs = std::filesystem;

// Only A-Z is folded; other letters must match byte for byte.
bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// One line of the file; entries have a key, comments and blank lines keep their text.
struct Line {
  std::string text;
  // When set, StoreLines writes the entry and ignores text, so changing the entry is enough.
  std::optional<RegistryEntry> entry;
};

std::vector<Line> LoadLines(const std::string& path) {
  std::vector<Line> lines;
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as no lines: a lookup finds nothing and a first write
  // starts a new file.
  if (!in) return lines;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    // getline drops only the line feed; without this a CRLF file would leave a carriage return at
    // the end of each value.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    Line line{text, std::nullopt};
    if (!text.empty() && text.front() != '#') {
      // The first tab splits the line, so further tabs stay in the value. A line starting with a
      // tab has an empty key and is refused.
      const size_t tab = text.find('\t');
      if (tab == std::string::npos || tab == 0)
        errors::Raise(kBadRegistryFile, path + ":" + std::to_string(number) +
                                            ": expected KEY<TAB>VALUE, found \"" + text + "\"");
      line.entry = RegistryEntry{text.substr(0, tab), text.substr(tab + 1)};
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The format has no escapes: a tab in a key would move the split, and a line break would start
// another line.
void CheckField(std::string_view field, std::string_view what) {
  if (field.find_first_of("\t\r\n") != std::string_view::npos)
    errors::Raise(
        errors::kInvalidProcedureCall,
        "A registry " + std::string(what) + " cannot hold a tab or a line break: " + std::string(field));
}

[[noreturn]] void RaiseAccess(const std::string& path, const std::string& what) {
  errors::Raise(kRegistryAccessError, path + ": " + what + ": " + std::strerror(errno));
}

// Writes all lines to a temporary file beside `path`, then renames it over `path`.
void StoreLines(const std::string& path, const std::vector<Line>& lines) {
  std::error_code ignored;
  // A failure here is left to fopen, which then fails and reports it.
  fs::create_directories(fs::path(path).parent_path(), ignored);
  // Being in the same directory keeps the rename within one file system, where it replaces the old
  // file in one step. The process id keeps two processes from writing the same temporary file.
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) RaiseAccess(temporary, "cannot create");
  bool ok = true;
  for (const Line& line : lines) {
    const std::string text = line.entry ? line.entry->key + "\t" + line.entry->value : line.text;
    ok = ok && std::fputs(text.c_str(), file) >= 0 && std::fputc('\n', file) != EOF;
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  ok = ok && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  // fclose stands first so that the file is closed even after a failed write; with ok in front it
  // would be skipped.
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) {
    std::remove(temporary.c_str());
    RaiseAccess(temporary, "cannot write");
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    // remove may change errno, which RaiseAccess reads for its message.
    const int error = errno;
    std::remove(temporary.c_str());
    errno = error;
    RaiseAccess(path, "cannot replace");
  }
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

[[noreturn]] void CannotCreate(std::string_view progid, const std::string& reason) {
  errors::Raise(errors::kCannotCreateObject, errors::StandardDescription(errors::kCannotCreateObject) + ": " +
                                                 std::string(progid) + ": " + reason);
}

}  // namespace

// A variable set to an empty text counts as unset. With only XDG_CONFIG_HOME set to /a, the path
// is /a/vexil/registry.
std::string RegistryFilePath() {
  if (std::string path = Environment("VEXIL_REGISTRY"); !path.empty()) return path;
  if (std::string config = Environment("XDG_CONFIG_HOME"); !config.empty()) return config + "/vexil/registry";
  return Environment("HOME") + "/.config/vexil/registry";
}

std::optional<std::string> ReadRegistryValue(std::string_view key) {
  for (const Line& line : LoadLines(RegistryFilePath()))
    if (line.entry && SameKey(line.entry->key, key)) return line.entry->value;
  return std::nullopt;
}

void WriteRegistryEntries(std::span<const RegistryEntry> entries) {
  // All entries are checked before the file is loaded, so one bad field leaves it unchanged.
  for (const RegistryEntry& entry : entries) {
    if (entry.key.empty()) errors::Raise(errors::kInvalidProcedureCall, "A registry key cannot be empty");
    CheckField(entry.key, "key");
    CheckField(entry.value, "value");
  }
  const std::string path = RegistryFilePath();
  std::vector<Line> lines = LoadLines(path);
  for (const RegistryEntry& entry : entries) {
    bool replaced = false;
    // Replaces the first match, the same line ReadRegistryValue returns. Appended lines are
    // searched too, so a key given twice in entries ends up once, with the later value.
    for (Line& line : lines)
      if (line.entry && SameKey(line.entry->key, entry.key)) {
        line.entry = entry;
        replaced = true;
        break;
      }
    if (!replaced) lines.push_back(Line{{}, entry});
  }
  StoreLines(path, lines);
}

void RemoveRegistryEntries(std::span<const std::string> keys) {
  const std::string path = RegistryFilePath();
  std::error_code unreadable;
  if (!fs::exists(path, unreadable)) return;
  std::vector<Line> lines = LoadLines(path);
  // Drops all matching lines, since a duplicate left behind would become the value that lookups
  // find.
  std::erase_if(lines, [&](const Line& line) {
    if (!line.entry) return false;
    for (const std::string& key : keys)
      if (SameKey(line.entry->key, key)) return true;
    return false;
  });
  StoreLines(path, lines);
}

Ref<Object> CreateRegisteredObject(std::string_view progid) {
  std::optional<std::string> classText, library;
  try {
    classText = ReadRegistryValue(std::string(progid) + "\\CLSID");
    if (!classText) errors::Raise(errors::kCannotCreateObject);
    library = ReadRegistryValue("CLSID\\" + *classText + "\\InprocServer32");
  } catch (const AutomationError& error) {
    // An unregistered ProgID keeps the plain error 429; other failures, such as a malformed line,
    // become 429 with the ProgID and the reason.
    if (error.Number() == errors::kCannotCreateObject) throw;
    CannotCreate(progid, error.Description());
  }
  const std::optional<Guid> classId = Guid::Parse(*classText);
  if (!classId)
    CannotCreate(progid, "malformed class identifier " + *classText + " in " + RegistryFilePath());
  if (!library) CannotCreate(progid, "no library registered for " + *classText + " in " + RegistryFilePath());

  // RTLD_NOW makes unresolved functions fail here rather than at a later call. The handle stays
  // open because the created object's code lives in the library.
  void* handle = ::dlopen(library->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) CannotCreate(progid, ::dlerror());
  auto getClassObject = reinterpret_cast<DllGetClassObjectFunction>(::dlsym(handle, "DllGetClassObject"));
  if (!getClassObject) CannotCreate(progid, *library + " exports no DllGetClassObject");

  void* raw = nullptr;
  const HRESULT result = getClassObject(&*classId, &kClassFactoryInterfaceId, &raw);
  if (result != hresult::S_OK || !raw) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
    CannotCreate(progid, *library + " gives no class factory for " + *classText + " (" + code + ")");
  }
  Ref<ClassFactory> factory(static_cast<ClassFactory*>(raw));
  factory->Release();  // the Ref now holds the reference DllGetClassObject handed over
  return factory->CreateInstance();
}

namespace {
// CreateObject's system classes wherever the runtime is loaded.
const bool g_installed = (SetSystemClassCreator(&CreateRegisteredObject), true);
}  // namespace

}  // namespace vexil::automation
