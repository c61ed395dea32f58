// The drawing machine the game runs on: pictures held as handles, drawn by our
// own CPU renderer into 32-bit pixel buffers. Everything here is deterministic
// and pixel-exact; SDL only shows the finished frame (see system.h).
//
// Pixels are 0xAARRGGBB. A picture handle is a positive number; 0 means "no
// picture" and a failed load returns -1. Drawing 0 or -1 draws nothing and
// deleting them does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using Color = uint32_t;  // 0xAARRGGBB

// Packs an opaque colour from 0-255 components.
Color PackColor(int r, int g, int b);

// The transparent colour of every picture file: such pixels get alpha 0.
inline constexpr Color kTransparentKey = 0x00FF00FFu;

// ---- pictures ---------------------------------------------------------------

// Loads a BMP or PNG file (name looked up as files.h's ResolvePath does).
// Pixels of the colour (255, 0, 255) become transparent; PNG alpha is kept.
// Returns a handle > 0, or -1 when the file is missing or unreadable.
int LoadPicture(const std::string& path);

// Loads a picture and cuts it into `across` x `down` cells of cellW x cellH
// pixels, storing `count` handles in out[0..count-1] in reading order (cell k
// at column k % across, row k / across). Returns 0 on success, -1 on failure
// (then every out[] entry is -1).
int LoadPictureCells(const std::string& path, int count, int across, int down,
                     int cellW, int cellH, int* out);

// A picture made of a rectangle of another; it shares the parent's pixels
// and stays valid when the parent is deleted. -1 on a bad handle/rectangle.
int CutPicture(int parent, int x, int y, int w, int h);

// A blank drawable picture (all pixels 0x00000000) that can be a draw target.
int CreateDrawablePicture(int w, int h);

// Builds a picture from pixels in memory (tests and generated art).
int CreatePictureFromPixels(int w, int h, const Color* pixels);

void DeletePicture(int handle);
void DeleteAllPictures();

// Size of a picture; false (and 0, 0) for a bad handle.
bool GetPictureSize(int handle, int* w, int* h);

// Reads one pixel of a picture (0 outside it or for a bad handle).
Color GetPicturePixel(int handle, int x, int y);

// ---- draw state -------------------------------------------------------------

enum class Blend { None, Alpha, Add };

// Blend mode with its 0-255 parameter (for None the parameter is ignored).
void SetBlend(Blend mode, int param);
// Colour factors 0-255 multiplied into every drawn picture pixel.
void SetBrightness(int r, int g, int b);
// Nearest (false) or bilinear (true) sampling for stretched/rotated draws.
void SetBilinear(bool on);

// Draw target: kScreen is the back buffer, else a drawable picture.
inline constexpr int kScreen = -2;
void SetDrawTarget(int target);
int GetDrawTarget();
// Limits drawing to [x1, x2) x [y1, y2) of the draw target.
void SetClipRect(int x1, int y1, int x2, int y2);
void ResetClipRect();
// Clears the draw target to opaque black.
void ClearDrawTarget();

// ---- draws ------------------------------------------------------------------
// `transparent` false draws every pixel opaque (alpha ignored), as the kit did.

void DrawPicture(int x, int y, int handle, bool transparent);
// Stretched into [x1, x2) x [y1, y2); x2 < x1 or y2 < y1 mirrors.
void DrawPictureStretched(int x1, int y1, int x2, int y2, int handle, bool transparent);
// Centred on (cx, cy), scaled, turned by `radians` clockwise (y grows down),
// mirrored left-right first when `mirror` is set.
void DrawPictureRotated(double cx, double cy, double scale, double radians, int handle,
                        bool transparent, bool mirror = false);
// A sprite flashing after a hit: exactly DrawPictureRotated, then
// SetBlend(Blend::Add, flash) and the same DrawPictureRotated again (and the
// blend is left so), but drawn in one pass where it can be.
void DrawPictureRotatedFlashed(double cx, double cy, double scale, double radians, int handle,
                               bool transparent, bool mirror, int flash);
// Picture mapped onto four corners: top-left, top-right, bottom-right,
// bottom-left of the picture, in that order.
void DrawPictureCorners(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                        int handle, bool transparent);

// Boxes cover [x1, x2) x [y1, y2); outlines are one pixel wide.
void DrawBox(int x1, int y1, int x2, int y2, Color color, bool filled);
void DrawCircle(int cx, int cy, int radius, Color color, bool filled);
void DrawLine(int x1, int y1, int x2, int y2, Color color);

// Text in the default font (16 px, anti-aliased) with a one-to-two pixel edge
// in `edge`; returns the drawn width.
int DrawText(int x, int y, const std::string& text, Color color, Color edge);
int GetTextWidth(const std::string& text);

// ---- screen -----------------------------------------------------------------

// Size of the back buffer (640x480 or 1024x768), set by system.h's SetScreenMode.
int ScreenWidth();
int ScreenHeight();
// The back buffer's pixels, row-major, ScreenWidth() x ScreenHeight().
const Color* ScreenPixels();

// Saves [x1, x2) x [y1, y2) of the back buffer as a 24- or 32-bit BMP.
bool SaveScreenBmp(int x1, int y1, int x2, int y2, const std::string& path, int bits = 24);

}  // namespace platform
