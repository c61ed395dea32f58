// The placeholder art: what each picture file looks like. Pictures are
// planned from the game's own picture-load table (core/picture_loads.h):
// the file's size and cells come from how the game cuts it, its look from
// the table and row its cells fill.
#pragma once

#include <cstdint>
#include <string>

#include "core/picture_loads.h"
#include "tools/datagen/canvas.h"

namespace datagen {

// One cell of a picture as the game will cut it.
struct ArtCell {
  int x, y, w, h;       // rectangle in the file
  PictureTarget target;
  int row;              // row of the sprite table (0 for flat tables)
  int entry;            // the table entry (frame number) the cell fills
  int index;            // index of the cell in its load (0 = first)
  int count;            // cells of its load
  std::string path;     // the file
};

// A stable colour hue for a name.
int HueOf(const std::string& text);
// Lower-case copy of a file name without folders and extension ("teki02").
std::string BaseName(const std::string& path);
bool NameHas(const std::string& path, const char* word);

// The weapon names of the eight guns, by weapon code 0-7.
const char* WeaponName(int weapon);
const char* WeaponShortName(int weapon);

// Sprite cells: enemies, parts, missiles, bullets, shots, effects, markers,
// items and the player's mech.
void DrawSpriteCell(Canvas& c, const ArtCell& cell);

// Whole sheets that are drawn as one picture before they are cut: fonts,
// scenery chip sheets, the status panel and the screens' pictures. False
// when the file is not one of them.
bool DrawWholeSheet(Canvas& c, const std::string& path, PictureTarget target);

// Free sizes: the size of a file the game loads whole, and the cell size of
// a file cut into a row of equal cells.
void ChooseWholeSize(const std::string& path, PictureTarget target, int* w, int* h);
void ChooseRowCellSize(const std::string& path, PictureTarget target, int row, int* w, int* h);

// Pictures whose PNG carries an alpha channel (soft shading).
bool WantsAlpha(const std::string& path);

}  // namespace datagen
