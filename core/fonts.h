// Text and numbers from the bitmap fonts (glyph tables in core/pictures.h),
// and the names of keyboard keys for the key configuration page.
//
// Glyph k is character code k (0-95). Every glyph is drawn centred, unscaled,
// unrotated, with the transparent colour. The highlighted forms use the
// selected-row colouring (BigFontPictures, SmallFontPictures), the others the
// normal one (BigFont2Pictures, SmallFont2Pictures).
#pragma once

#include <cstdint>

// Character i of the text centred at (x + 16 i + 8, y + 10). Lower case shows
// as upper case; only codes 17-91 are drawn (codes 91-96 all as glyph 91),
// every other character and the space leave their cell empty.
void DrawBigText(int x, int y, const char* text, bool highlighted);
// The same with an advance of 11 and the centre at (x + 11 i + 5, y + 8).
void DrawSmallText(int x, int y, const char* text, bool highlighted);

// A non-negative number right-aligned in cells 0 to lastPosition of 16 px:
// the units digit in cell lastPosition, no leading zeros, digits left of cell
// 0 dropped; 0 shows as one "0". A negative value draws nothing.
void DrawBigNumber(int x, int y, int64_t value, int lastPosition, bool highlighted);
// The same in cells of 11 px, centre offset (5, 8), the small fonts.
void DrawSmallNumber(int x, int y, int64_t value, int lastPosition, bool highlighted);
// The same in cells of 8 px, centre offset (4, 4), the mini digits.
void DrawMiniNumber(int x, int y, int64_t value, int lastPosition);

// The name of a DirectInput key code ("SPACE"), or nullptr for codes that
// have none (also every code outside 0-255).
const char* GetKeyName(int keyCode);
// Draws the key's name with DrawBigText; codes without a name draw nothing.
void DrawKeyName(int x, int y, int keyCode, bool highlighted);
