// Every picture file the game loads, planned from the game's own
// picture-load table: a file cut into a grid is exactly that grid's size,
// a file cut into a row of equal cells gets a cell size chosen here, a file
// loaded whole a size chosen here (never smaller than its hand-cut
// rectangles). BMP or PNG as the name says.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/picture_loads.h"
#include "tools/bmp_writer.h"
#include "tools/datagen/art.h"
#include "tools/datagen/datagen.h"
#include "tools/png_writer.h"

namespace datagen {

namespace {

bool EndsWithNoCase(const std::string& text, const char* suffix) {
  const std::string s(suffix);
  if (text.size() < s.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - s.size() + i])) != s[i]) {
      return false;
    }
  }
  return true;
}

// The load that decides how the file is drawn: the grid with the most
// cells, else a row of equal cells, else a hand cut, else a whole load.
const PictureLoad* PrimaryLoad(const PictureFileShape& file) {
  const PictureLoad* best = nullptr;
  const auto rank = [](const PictureLoad* load) {
    switch (load->cut) {
      case PictureCut::Grid: return 3;
      case PictureCut::EqualRow: return 2;
      case PictureCut::HandCut: return 1;
      case PictureCut::Whole: return 0;
    }
    return 0;
  };
  for (const PictureLoad* load : file.loads) {
    if (best == nullptr || rank(load) > rank(best) ||
        (rank(load) == rank(best) && load->cells > best->cells)) {
      best = load;
    }
  }
  return best;
}

ArtCell MakeCell(const PictureLoad& load, const std::string& path, int x, int y, int w, int h,
                 int entry, int index, int count) {
  return {x, y, w, h, load.target, load.row, entry, index, count, path};
}

Canvas DrawFile(const PictureFileShape& file) {
  const PictureLoad& load = *PrimaryLoad(file);
  int w = file.width, h = file.height;
  int cellW = 0, cellH = 0;
  if (w == 0 && file.equalRowCells > 0) {
    ChooseRowCellSize(file.path, load.target, load.row, &cellW, &cellH);
    w = cellW * file.equalRowCells;
    h = cellH;
  } else if (w == 0) {
    ChooseWholeSize(file.path, load.target, &w, &h);
    w = std::max(w, file.minWidth);
    h = std::max(h, file.minHeight);
  }
  Canvas c = MakeCanvas(w, h);
  if (DrawWholeSheet(c, file.path, load.target)) return c;
  switch (load.cut) {
    case PictureCut::Grid:
      for (int k = 0; k < load.cells; ++k) {
        DrawSpriteCell(c, MakeCell(load, file.path, (k % load.across) * load.cellW,
                                   (k / load.across) * load.cellH, load.cellW, load.cellH,
                                   load.first + k, k, load.cells));
      }
      break;
    case PictureCut::EqualRow: {
      const int cells = file.equalRowCells > 0 ? file.equalRowCells : load.cells;
      const int cw = w / cells;
      for (int k = 0; k < cells; ++k) {
        DrawSpriteCell(c, MakeCell(load, file.path, k * cw, 0, cw, h, load.first + k, k, cells));
      }
      break;
    }
    case PictureCut::HandCut:
      for (size_t k = 0; k < load.rects.size(); ++k) {
        const PictureCutRect& r = load.rects[k];
        DrawSpriteCell(c, MakeCell(load, file.path, r.x, r.y, r.w, r.h, r.entry,
                                   static_cast<int>(k), static_cast<int>(load.rects.size())));
      }
      break;
    case PictureCut::Whole:
      DrawSpriteCell(c, MakeCell(load, file.path, 0, 0, w, h, load.first, 0, 1));
      break;
  }
  return c;
}

}  // namespace

void WritePictures(Output& out) {
  for (const PictureFileShape& file : ListPictureFiles()) {
    if (file.loads.empty()) continue;
    const Canvas c = DrawFile(file);
    std::string bytes;
    if (EndsWithNoCase(file.path, ".png")) {
      bytes = tools::EncodePng(c.w, c.h, c.px.data(), WantsAlpha(file.path));
    } else if (EndsWithNoCase(file.path, ".bmp")) {
      bytes = tools::EncodeBmp(c.w, c.h, c.px.data());
    } else {
      std::fprintf(stderr, "kelvarin-datagen: no picture format for %s\n", file.path.c_str());
      ++out.failed;
      continue;
    }
    WriteGeneratedFile(out, file.path, bytes);
  }
}

}  // namespace datagen
