// The placeholder-data generator: writes a complete game folder (data/,
// data_noenc/, Option/ with Option/sav/, ScreenShots/) from built-in tables.
//
// Everything under data/ and data_noenc/ is generated afresh and byte for
// byte the same on every run; a file whose bytes are already right is left
// untouched. What the player owns (Option/, Option/sav/, ScreenShots/) is
// only created where missing, never overwritten.
#pragma once

#include <string>

namespace datagen {

struct Output {
  std::string root;    // the game folder, no trailing slash
  int written = 0;     // files written
  int unchanged = 0;   // generated files that were already right
  int kept = 0;        // player files left as they were
  int failed = 0;      // files that could not be written
};

// Writes a generated file at a path relative to the game folder (folders
// made as needed) unless it already holds exactly these bytes.
void WriteGeneratedFile(Output& out, const std::string& relPath, const std::string& bytes);
// Writes a player-owned file only when no file of that name exists.
void WriteDefaultFile(Output& out, const std::string& relPath, const std::string& bytes);
// Makes a folder below the game folder.
void MakeFolder(Output& out, const std::string& relPath);

// The parts of the game folder.
void WritePictures(Output& out);
void WriteSounds(Output& out);
void WriteTexts(Output& out);
void WriteMaps(Output& out);
void WritePlayerFolders(Output& out);

}  // namespace datagen
