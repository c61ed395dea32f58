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
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <filesystem>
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

// Where a file written under `path` should go: an existing file or folder of
// another letter case is reused, the rest of the path kept as given.
std::string ResolveForWriting(const std::string& path) {
  if (Exists(path)) return path;
  std::string resolved;
  ResolveParts(path, &resolved);
  return resolved;
}

// ---- text files ---------------------------------------------------------------

constexpr int kMaxTextFiles = 64;
std::FILE* g_textFiles[kMaxTextFiles] = {};

std::FILE* TextFile(int handle) {
  if (handle <= 0 || handle > kMaxTextFiles) return nullptr;
  return g_textFiles[handle - 1];
}

}  // namespace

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

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  const std::string resolved = ResolveForWriting(path);
  std::error_code error;
  std::filesystem::create_directories(resolved, error);
  return IsFolder(resolved);
}

bool WriteFileAtomically(const std::string& path, const std::string& contents) {
  if (path.empty() || path.back() == '/') return false;
  const std::string target = ResolveForWriting(path);
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = folder + "." + name + ".XXXXXX";
  std::vector<char> templ(temp.begin(), temp.end());
  templ.push_back('\0');
  const int fd = ::mkstemp(templ.data());
  if (fd < 0) return false;
  temp = templ.data();

  bool ok = true;
  const char* p = contents.data();
  size_t left = contents.size();
  while (ok && left > 0) {
    const ssize_t wrote = ::write(fd, p, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      ok = false;
      break;
    }
    p += wrote;
    left -= static_cast<size_t>(wrote);
  }
  // The new file gets the old one's permissions, or the usual ones.
  struct stat old;
  const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  if (ok) ok = ::fchmod(fd, mode) == 0;
  // On a real run the data reaches the disk before the name changes, so a
  // crash leaves the old file or the new one, never half of one.
  if (ok && !IsHeadless()) ok = ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace platform
