/*
 * Puts bytes on disk under the game folder and tallies each outcome in Output. Generated files are
 * first compared with what is already there, then replaced through a temporary file and a rename.
 * Player-owned files are written only when stat finds nothing at that path. Folder chains are made
 * one level at a time with mkdir, and a folder that already exists counts as success.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "tools/datagen/datagen.h"

namespace datagen {

namespace {

// Runs mkdir on every prefix ending before a '/'; includeLast also makes the whole path, otherwise
// the last part is taken as a file name. For example, "g/data/a.txt" with false makes "g" and then
// "g/data". The empty prefix before a leading '/' is skipped.
bool MakeFoldersFor(const std::string& path, bool includeLast) {
  std::string partial;
  size_t pos = 0;
  while (true) {
    const size_t slash = path.find('/', pos);
    if (slash == std::string::npos && !includeLast) return true;
    partial = slash == std::string::npos ? path : path.substr(0, slash);
    if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
    pos = slash + 1;
  }
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  bytes->clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes->append(buf, n);
  // A file that cannot be opened returns false, so a missing target is simply written; a read
  // error also gives false.
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

// Writes beside the target, then renames over it, so a run that is stopped
// half-way never leaves a cut file behind.
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  if (!wrote || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

void MakeFolder(Output& out, const std::string& relPath) {
  if (!MakeFoldersFor(out.root + "/" + relPath, true)) {
    std::fprintf(stderr, "kelvarin-datagen: cannot make folder %s\n", relPath.c_str());
    ++out.failed;
  }
}

void WriteGeneratedFile(Output& out, const std::string& relPath, const std::string& bytes) {
  const std::string path = out.root + "/" + relPath;
  std::string old;
  if (ReadWholeFile(path, &old) && old == bytes) {
    ++out.unchanged;
    return;
  }
  // Empty bytes count as a failure rather than leaving an empty file.
  if (bytes.empty() || !MakeFoldersFor(path, false) || !WriteWholeFile(path, bytes)) {
    std::fprintf(stderr, "kelvarin-datagen: cannot write %s\n", relPath.c_str());
    ++out.failed;
    return;
  }
  ++out.written;
}

void WriteDefaultFile(Output& out, const std::string& relPath, const std::string& bytes) {
  const std::string path = out.root + "/" + relPath;
  // Any existing entry at the path, even a folder, is counted as kept and left alone.
  if (FileExists(path)) {
    ++out.kept;
    return;
  }
  if (!MakeFoldersFor(path, false) || !WriteWholeFile(path, bytes)) {
    std::fprintf(stderr, "kelvarin-datagen: cannot write %s\n", relPath.c_str());
    ++out.failed;
    return;
  }
  ++out.written;
}

}  // namespace datagen
