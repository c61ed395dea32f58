// File names and text files.
//
// The game's data was made on a file system that ignores letter case, and
// asks for "data/b16.png" where the file is called "b16.PNG". ResolvePath
// finds such files: the exact name when it exists, else each part of the path
// matched against its folder ignoring case.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/headless.h"

namespace platform {

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// The entry of `folder` named `name` ignoring case; the first in byte order
// when several match, so the choice never depends on the folder's order.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string* found) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  bool any = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate(entry->d_name);
    if (!SameIgnoringCase(candidate, name)) continue;
    if (!any || candidate < std::string_view(*found)) *found = std::string(candidate);
    any = true;
  }
  ::closedir(dir);
  return any;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// Walks the path part by part, taking each part as it is when it exists and
// else its case-insensitive match. true when every part was found; *out
// holds the found prefix followed by the rest of the parts as given.
bool ResolveParts(const std::string& path, std::string* out) {
  std::string folder = (!path.empty() && path[0] == '/') ? "/" : "";
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  size_t found = 0;
  for (; found < parts.size(); ++found) {
    const std::string& part = parts[found];
    std::string next = Join(folder, part);
    if (part != "." && part != ".." && !Exists(next)) {
      std::string match;
      if (!FindIgnoringCase(folder, part, &match)) break;
      next = Join(folder, match);
    }
    folder = next;
  }
  for (size_t i = found; i < parts.size(); ++i) folder = Join(folder, parts[i]);
  *out = folder;
  return found == parts.size();
}

// A failure with the system's reason: in `error` when asked for, and in errno.
bool Fail(std::error_code* error, int code) {
  if (error) *error = std::error_code(code, std::generic_category());
  errno = code;
  return false;
}

// The temporary a write into `name` goes through, in the same folder.
constexpr std::string_view kTemporaryEnd = ".tmp";
std::string TemporaryName(const std::string& name) { return "." + name + std::string(kTemporaryEnd); }

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Whether a folder entry is a temporary left by a write that was cut short:
// ".<name>.tmp", or ".<name>.XXXXXX" (six letters and digits, the random
// temporaries of older builds) when <name> is a file of the folder, so that
// nothing else that merely looks alike is taken.
bool IsStaleTemporary(const std::string& entry, const std::set<std::string>& folderEntries) {
  if (entry.size() < 2 || entry[0] != '.') return false;
  if (EndsWith(entry, kTemporaryEnd)) return entry.size() > 1 + kTemporaryEnd.size();
  constexpr size_t kRandomPart = 6;
  if (entry.size() < 1 + 1 + 1 + kRandomPart) return false;
  const size_t dot = entry.size() - kRandomPart - 1;
  if (entry[dot] != '.') return false;
  for (size_t i = dot + 1; i < entry.size(); ++i) {
    if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
  }
  return folderEntries.count(entry.substr(1, dot - 1)) != 0;
}

// Removes the leftover temporaries of earlier writes from a folder (files
// and links only; a folder of such a name is left alone).
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  std::set<std::string> entries;
  while (const dirent* entry = ::readdir(dir)) entries.insert(entry->d_name);
  ::closedir(dir);
  for (const std::string& entry : entries) {
    if (!IsStaleTemporary(entry, entries)) continue;
    const std::string path = folder + entry;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) ::unlink(path.c_str());
  }
}

// ---- text files ---------------------------------------------------------------

constexpr int kMaxTextFiles = 64;
std::FILE* g_textFiles[kMaxTextFiles] = {};

std::FILE* TextFile(int handle) {
  if (handle <= 0 || handle > kMaxTextFiles) return nullptr;
  return g_textFiles[handle - 1];
}

}  // namespace

std::string ResolveForWriting(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string resolved;
  ResolveParts(path, &resolved);
  return resolved;
}

bool PathExists(const std::string& path) { return !path.empty() && Exists(ResolvePath(path)); }

std::string ResolvePath(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string resolved;
  if (ResolveParts(path, &resolved)) return resolved;
  // Names written with the other system's separators.
  if (path.find('\\') != std::string::npos) {
    std::string given = path;
    std::replace(given.begin(), given.end(), '\\', '/');
    if (Exists(given)) return given;
    if (ResolveParts(given, &resolved)) return resolved;
  }
  return path;
}

int OpenTextFile(const std::string& path) {
  int slot = 0;
  while (slot < kMaxTextFiles && g_textFiles[slot]) ++slot;
  if (slot == kMaxTextFiles) return 0;
  const std::string resolved = ResolvePath(path);
  if (IsFolder(resolved)) return 0;
  std::FILE* f = std::fopen(resolved.c_str(), "rb");
  if (!f) return 0;
  g_textFiles[slot] = f;
  return slot + 1;
}

int ReadTextLine(int handle, char* buf, int bufSize) {
  std::FILE* f = TextFile(handle);
  if (!f || !buf || bufSize <= 0) return -1;
  int stored = 0;
  bool readAny = false;
  auto store = [&](char c) {
    if (stored < bufSize - 1) buf[stored++] = c;
  };
  for (;;) {
    const int c = std::getc(f);
    if (c == EOF) break;
    readAny = true;
    if (c == '\n') break;
    if (c == '\r') {
      // CR LF ends the line; a CR on its own is part of it.
      const int next = std::getc(f);
      if (next == '\n' || next == EOF) break;
      std::ungetc(next, f);
    }
    store(static_cast<char>(c));
  }
  buf[stored] = '\0';
  if (!readAny) return -1;
  return stored;
}

void CloseTextFile(int handle) {
  if (std::FILE* f = TextFile(handle)) {
    std::fclose(f);
    g_textFiles[handle - 1] = nullptr;
  }
}

bool MakeFolders(const std::string& path, std::error_code* error) {
  if (path.empty()) return Fail(error, ENOENT);
  const std::string resolved = ResolveForWriting(path);
  std::error_code made;
  std::filesystem::create_directories(resolved, made);
  if (IsFolder(resolved)) return true;
  return Fail(error, made ? made.value() : ENOTDIR);
}

bool WriteFileAtomically(const std::string& path, const std::string& contents,
                         std::error_code* error) {
  if (path.empty()) return Fail(error, ENOENT);
  if (path.back() == '/') return Fail(error, EISDIR);
  const std::string target = ResolveForWriting(path);
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  RemoveStaleTemporaries(folder);
  // A leftover that could not be removed (a folder of that name) makes the
  // open fail; a link there is never followed.
  const std::string temp = folder + TemporaryName(name);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(error, errno);

  int failure = 0;
  const char* p = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    const ssize_t wrote = ::write(fd, p, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      failure = wrote < 0 ? errno : EIO;
      break;
    }
    p += wrote;
    left -= static_cast<size_t>(wrote);
  }
  // The new file gets the old one's permissions, or the usual ones.
  struct stat old;
  const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  if (failure == 0 && ::fchmod(fd, mode) != 0) failure = errno;
  // On a real run the data reaches the disk before the name changes, so a
  // crash leaves the old file or the new one, never half of one.
  if (failure == 0 && !IsHeadless() && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && std::rename(temp.c_str(), target.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temp.c_str());
    return Fail(error, failure);
  }
  return true;
}

}  // namespace platform
