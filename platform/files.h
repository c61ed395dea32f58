// Files the game reads: names looked up the way the game's original file
// system did (letter case ignored), and text files read line by line.
//
// Every relative path is taken from the current folder, the game folder.
#pragma once

#include <string>

namespace platform {

// Exact name first; else each path component is matched ignoring letter case
// in its folder ("data/b16.png" finds "data/B16.PNG"). Returns the path found,
// or the path unchanged when nothing matches.
std::string ResolvePath(const std::string& path);

// Opens a text file; returns a handle > 0, or 0 when it cannot be opened
// (every read on 0 fails).
int OpenTextFile(const std::string& path);
// Reads one line without its line end (LF or CR LF) into buf, storing at most
// bufSize - 1 characters and a terminating 0 (the rest of a long line is
// skipped). Returns the characters stored (0 for an empty line), or -1 at the
// end of the file or on a bad handle.
int ReadTextLine(int handle, char* buf, int bufSize);
void CloseTextFile(int handle);

// Makes a folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

// Replaces a file whole: writes a temporary file beside it, then renames it
// over the old one. false (and the old file untouched) on any failure.
bool WriteFileAtomically(const std::string& path, const std::string& contents);

}  // namespace platform
