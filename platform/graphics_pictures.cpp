// The picture store: pictures are handles onto rectangles of shared pixel
// stores, so cells cut from one sheet share its pixels and outlive it.
#include <algorithm>

#include "platform/files.h"
#include "platform/graphics_internal.h"
#include "platform/graphics_render.h"
#include "platform/internal.h"

namespace platform {
namespace render {
namespace {

// A slot whose store is null is free: FindPicture treats it as absent and AddPicture reuses it, so
// a freed handle can come back for a later picture, and 0 is never a valid handle.
std::vector<Picture> g_pictures;  // handle = index + 1
size_t g_freeHint = 0;            // no free slot below this index

// Scans from the hint to the first free slot and appends one if none is free. For example, slots
// [A, free, B] with hint 0 give i = 1, handle 2, and hint 2. The picture must carry a store, or
// its slot would look free.
int AddPicture(Picture picture) {
  size_t i = g_freeHint;
  while (i < g_pictures.size() && g_pictures[i].store) ++i;
  if (i == g_pictures.size()) g_pictures.emplace_back();
  g_pictures[i] = std::move(picture);
  g_freeHint = i + 1;
  return static_cast<int>(i) + 1;
}

// The new picture covers the whole store, so its size is taken from the store.
int AddStore(std::shared_ptr<PixelStore> store, bool drawable) {
  Picture p;
  p.w = store->w;
  p.h = store->h;
  p.drawable = drawable;
  p.store = std::move(store);
  return AddPicture(std::move(p));
}

// The 64-bit product keeps the pixel limit check from overflowing int: 50000 × 50000 is past 2^31.
bool SizeAllowed(int w, int h) {
  return w > 0 && h > 0 && w <= gfx::kMaxPictureSide && h <= gfx::kMaxPictureSide &&
         int64_t{w} * h <= gfx::kMaxPicturePixels;
}

}  // namespace

// Handles below 1, past the end, or naming a freed slot all give null.
Picture* FindPicture(int handle) {
  if (handle < 1 || static_cast<size_t>(handle) > g_pictures.size()) return nullptr;
  Picture* p = &g_pictures[static_cast<size_t>(handle) - 1];
  return p->store ? p : nullptr;
}

// Caches the bounding box of non-transparent pixels as half-open [bx0, bx1) × [by0, by1) in
// picture coordinates, plus two alpha flags. The work is redone only when the store's version has
// changed since the last run.
void UpdateBounds(Picture* p) {
  if (p->boundsKnown && p->boundsVersion == p->store->version) return;
  // The picture's top-left pixel inside the shared store; rows step by the store's width, not the
  // picture's.
  const Color* base = p->store->px.data() + static_cast<size_t>(p->y) * p->store->w + p->x;
  int x0 = p->w, y0 = p->h, x1 = 0, y1 = 0;
  for (int y = 0; y < p->h; ++y) {
    const Color* row = base + static_cast<size_t>(y) * p->store->w;
    int first = 0;
    while (first < p->w && (row[first] >> 24) == 0) ++first;
    if (first == p->w) continue;
    int last = p->w - 1;
    while ((row[last] >> 24) == 0) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last + 1);
    y0 = std::min(y0, y);
    y1 = y + 1;
  }
  // With no such pixel, x0 stays at w and x1 at 0, so the box collapses to all zeros, which
  // callers read as empty.
  if (x0 >= x1) x0 = y0 = x1 = y1 = 0;
  bool clearOrSolid = true, allSolid = true;
  // Alpha is the top byte. The loop stops early once both flags are false.
  for (int y = 0; y < p->h && (clearOrSolid || allSolid); ++y) {
    const Color* row = base + static_cast<size_t>(y) * p->store->w;
    for (int x = 0; x < p->w; ++x) {
      const Color a = row[x] >> 24;
      allSolid = allSolid && a == 255;
      clearOrSolid = clearOrSolid && (a == 0 || a == 255);
    }
  }
  p->clearOrSolid = clearOrSolid;
  p->allSolid = allSolid;
  p->bx0 = x0;
  p->by0 = y0;
  p->bx1 = x1;
  p->by1 = y1;
  p->boundsKnown = true;
  p->boundsVersion = p->store->version;
}

// Resetting the slot drops its share of the store, so the pixels live on while any cut still holds
// them. The hint moves down to the freed index.
void FreePicture(int handle) {
  Picture* p = FindPicture(handle);
  if (p == nullptr) return;
  *p = Picture{};
  g_freeHint = std::min(g_freeHint, static_cast<size_t>(handle) - 1);
}

// Every handle becomes invalid, and numbering starts again from 1.
void ClearPictures() {
  g_pictures.clear();
  g_freeHint = 0;
}

}  // namespace render

using render::AddPicture;
using render::AddStore;
using render::FindPicture;
using render::Picture;
using render::PixelStore;
using render::SizeAllowed;

namespace {

int ReadPictureIntoStore(const std::string& path) {
  gfx::Image image;
  if (!gfx::ReadPictureFile(ResolvePath(path), &image)) return -1;
  auto store = std::make_shared<PixelStore>();
  store->w = image.w;
  store->h = image.h;
  store->px = std::move(image.pixels);
  return AddStore(std::move(store), false);
}

int ReadPictureCells(const std::string& path, int count, int across, int down, int cellW, int cellH,
                     int* out) {
  if (out == nullptr || count <= 0) return -1;
  // Every entry is set to -1 first, so each failure path leaves no stale handles in out.
  for (int i = 0; i < count; ++i) out[i] = -1;
  if (across <= 0 || down <= 0 || cellW <= 0 || cellH <= 0 || count > int64_t{across} * down) return -1;
  gfx::Image image;
  if (!gfx::ReadPictureFile(ResolvePath(path), &image)) return -1;
  // Every cell asked for must lie inside the picture.
  const int64_t rowsUsed = (int64_t{count} + across - 1) / across;
  const int64_t colsUsed = std::min(count, across);
  if (colsUsed * cellW > image.w || rowsUsed * cellH > image.h) return -1;
  auto store = std::make_shared<PixelStore>();
  store->w = image.w;
  store->h = image.h;
  store->px = std::move(image.pixels);
  // All cells share one store; cell k sits at column k % across and row k / across.
  for (int k = 0; k < count; ++k) {
    Picture p;
    p.store = store;
    p.x = (k % across) * cellW;
    p.y = (k / across) * cellH;
    p.w = cellW;
    p.h = cellH;
    out[k] = AddPicture(std::move(p));
  }
  return 0;
}

}  // namespace

int LoadPicture(const std::string& path) {
  const int handle = ReadPictureIntoStore(path);
  if (handle < 0) internal::RecordFailedLoad(path);
  return handle;
}

int LoadPictureCells(const std::string& path, int count, int across, int down, int cellW, int cellH,
                     int* out) {
  const int result = ReadPictureCells(path, count, across, down, cellW, cellH, out);
  if (result < 0) internal::RecordFailedLoad(path);
  return result;
}

int CutPicture(int parent, int x, int y, int w, int h) {
  const Picture* p = FindPicture(parent);
  // The sums are 64-bit so that large x + w cannot wrap past the check.
  if (p == nullptr || x < 0 || y < 0 || w <= 0 || h <= 0 || int64_t{x} + w > p->w || int64_t{y} + h > p->h) {
    return -1;
  }
  Picture cut;
  cut.store = p->store;
  // Offsets stack on the parent's own offset, so a cut of a cut still indexes the store. For
  // example, a parent at (16, 0) cut at (8, 8) lands at (24, 8).
  cut.x = p->x + x;
  cut.y = p->y + y;
  cut.w = w;
  cut.h = h;
  return AddPicture(std::move(cut));
}

int CreateDrawablePicture(int w, int h) {
  if (!SizeAllowed(w, h)) return -1;
  auto store = std::make_shared<PixelStore>();
  store->w = w;
  store->h = h;
  // Pixels start at 0, whose alpha byte is 0.
  store->px.assign(static_cast<size_t>(w) * h, 0);
  return AddStore(std::move(store), true);
}

int CreatePictureFromPixels(int w, int h, const Color* pixels) {
  if (pixels == nullptr || !SizeAllowed(w, h)) return -1;
  auto store = std::make_shared<PixelStore>();
  store->w = w;
  store->h = h;
  // The caller must supply at least w × h pixels.
  store->px.assign(pixels, pixels + static_cast<size_t>(w) * h);
  return AddStore(std::move(store), false);
}

void DeletePicture(int handle) {
  if (FindPicture(handle) == nullptr) return;
  // Flushing before freeing matters: recorded draws could otherwise read a cleared slot.
  render::FlushBands();  // the recorded screen draws may read it
  render::FreePicture(handle);
  if (GetDrawTarget() == handle) SetDrawTarget(kScreen);
}

void DeleteAllPictures() {
  render::FlushBands();
  render::ClearPictures();
  if (GetDrawTarget() != kScreen) SetDrawTarget(kScreen);
}

bool GetPictureSize(int handle, int* w, int* h) {
  const Picture* p = FindPicture(handle);
  // An invalid handle reports 0 × 0 and returns false.
  if (w != nullptr) *w = p ? p->w : 0;
  if (h != nullptr) *h = p ? p->h : 0;
  return p != nullptr;
}

Color GetPicturePixel(int handle, int x, int y) {
  const Picture* p = FindPicture(handle);
  // Invalid handles and points outside the picture read as 0.
  if (p == nullptr || x < 0 || y < 0 || x >= p->w || y >= p->h) return 0;
  return p->store->px[static_cast<size_t>(p->y + y) * p->store->w + p->x + x];
}

}  // namespace platform
