// Files the game reads: names looked up the way the game's original file
// system did (letter case ignored), and text files read line by line.
//
// Every relative path is taken from the current folder, the game folder.
#pragma once

#include <string>
#include <system_error>

namespace platform {

// Exact name first; else each path component is matched ignoring letter case
// in its folder ("data/b16.png" finds "data/B16.PNG"). Returns the path found,
// or the path unchanged when nothing matches.
std::string ResolvePath(const std::string& path);
// Where a file written under `path` goes: the same lookup, so that a write
// replaces the very file a read would find. Every existing part of the path
// of another letter case is reused, the missing rest kept as given.
std::string ResolveForWriting(const std::string& path);
// Whether a file or folder answers to `path` through that lookup.
bool PathExists(const std::string& path);

// Opens a text file; returns a handle > 0, or 0 when it cannot be opened
// (every read on 0 fails).
int OpenTextFile(const std::string& path);
// Reads one line without its line end (LF or CR LF) into buf, storing at most
// bufSize - 1 characters and a terminating 0 (the rest of a long line is
// skipped). Returns the characters stored (0 for an empty line), or -1 at the
// end of the file or on a bad handle.
int ReadTextLine(int handle, char* buf, int bufSize);
void CloseTextFile(int handle);

// Makes a folder and its parents; true when it exists afterwards. On failure
// `error` (when given) holds the system's reason.
bool MakeFolders(const std::string& path, std::error_code* error = nullptr);

// Replaces a file whole: writes the temporary file ".<name>.tmp" beside it,
// then renames it over the old one. false (and the old file untouched) on
// any failure, with the system's reason in `error` (when given) and in errno.
// The temporary's name is fixed, so a write cut short leaves at most one per
// file, and the next write into the folder removes every leftover
// ".<name>.tmp" there (with the ".<name>.XXXXXX" ones of older builds whose
// file is in the folder).
bool WriteFileAtomically(const std::string& path, const std::string& contents,
                         std::error_code* error = nullptr);

}  // namespace platform
