// The bitmap-font routines and the key-name table.
#include "core/fonts.h"

#include "core/pictures.h"
#include "platform/graphics.h"

namespace {

// The glyph a text character shows, or -1 for an empty cell: bytes of 128 or
// more count as 0, a-z as A-Z, and 91-96 all as 91; only 17-91 are drawn,
// and a space always leaves its cell empty.
int GlyphOfCharacter(char c) {
  // The cast keeps bytes of 128 or more from turning negative. Such bytes are then mapped to 0,
  // which lies below 17 and leaves the cell empty; for example, 233 becomes 0 and then -1.
  int code = static_cast<unsigned char>(c);
  if (code >= 128) code = 0;
  // Lower case 97-122 moves down to 65-90. Codes 123-127 stay above 91 and are not drawn.
  if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
  if (code >= 91 && code <= 96) code = 91;
  // The space (32) lies inside 17-91, so it needs its own test to stay empty.
  if (code < 17 || code > 91 || code == ' ') return -1;
  return code;
}

void DrawGlyph(const int32_t (&font)[96], int glyph, int cx, int cy) {
  platform::DrawPictureRotated(cx, cy, 1.0, 0.0, GetPictureAt(font, glyph), true);
}

void DrawText(const int32_t (&font)[96], int x, int y, const char* text, int advance, int offsetX,
              int offsetY) {
  if (text == nullptr) return;
  // The cell index i counts every character, whether drawn or not. With an advance of 16, the B in
  // "A B" sits 32 px right of the A.
  for (int i = 0; text[i] != '\0'; ++i) {
    const int glyph = GlyphOfCharacter(text[i]);
    if (glyph >= 0) DrawGlyph(font, glyph, x + advance * i + offsetX, y + offsetY);
  }
}

// Digits from the units leftward, in cells lastPosition down to 0. Dividing
// down never overflows, however large the value (a damaged save can carry a
// score of ten digits or more).
void DrawNumber(const int32_t (&font)[96], int x, int y, int64_t value, int lastPosition, int cell,
                int offsetX, int offsetY) {
  if (value < 0) return;
  int position = lastPosition;
  // The do-while draws at least one digit, so 0 shows as "0". For example, 305 with lastPosition 4
  // puts 5, 0 and 3 in cells 4, 3 and 2.
  do {
    const int digit = static_cast<int>(value % 10);
    // A negative lastPosition still makes one pass of the loop, and this test keeps that pass from
    // drawing.
    if (position >= 0) DrawGlyph(font, '0' + digit, x + cell * position + offsetX, y + offsetY);
    value /= 10;
    --position;
  } while (value > 0 && position >= 0);
}

// Key names by DirectInput code; codes without a name stay null.
struct KeyNameTable {
  // The empty braces make every code without a name null, and GetKeyName hands that null on.
  const char* names[256] = {};
  // The constructor is constexpr, so kKeyNames is filled at compile time.
  constexpr KeyNameTable() {
    names[1] = "ESCAPE";
    names[2] = "1";
    names[3] = "2";
    names[4] = "3";
    names[5] = "4";
    names[6] = "5";
    names[7] = "6";
    names[8] = "7";
    names[9] = "8";
    names[10] = "9";
    names[11] = "0";
    names[12] = "MINUS";
    names[14] = "BACK";
    names[15] = "TAB";
    names[16] = "Q";
    names[17] = "W";
    names[18] = "E";
    names[19] = "R";
    names[20] = "T";
    names[21] = "Y";
    names[22] = "U";
    names[23] = "I";
    names[24] = "O";
    names[25] = "P";
    names[26] = "LBRACKET";
    names[27] = "RBRACKET";
    names[28] = "RETURN";
    names[29] = "LCONTROL";
    names[30] = "A";
    names[31] = "S";
    names[32] = "D";
    names[33] = "F";
    names[34] = "G";
    names[35] = "H";
    names[36] = "J";
    names[37] = "K";
    names[38] = "L";
    names[39] = "SEMICOLON";
    names[42] = "LSHIFT";
    names[43] = "BACKSLASH";
    names[44] = "Z";
    names[45] = "X";
    names[46] = "C";
    names[47] = "V";
    names[48] = "B";
    names[49] = "N";
    names[50] = "M";
    names[51] = "COMMA";
    names[52] = "PERIOD";
    names[53] = "SLASH";
    names[54] = "RSHIFT";
    names[55] = "MULTIPLY";
    names[56] = "LALT";
    names[57] = "SPACE";
    names[58] = "CAPSLOCK";
    names[59] = "F1";
    names[60] = "F2";
    names[61] = "F3";
    names[62] = "F4";
    names[63] = "F5";
    names[64] = "F6";
    names[65] = "F7";
    names[66] = "F8";
    names[67] = "F9";
    names[68] = "F10";
    names[70] = "SCROLL";
    names[71] = "NUMPAD7";
    names[72] = "NUMPAD8";
    names[73] = "NUMPAD9";
    names[74] = "SUBTRACT";
    names[75] = "NUMPAD4";
    names[76] = "NUMPAD5";
    names[77] = "NUMPAD6";
    names[78] = "ADD";
    names[79] = "NUMPAD1";
    names[80] = "NUMPAD2";
    names[81] = "NUMPAD3";
    names[82] = "NUMPAD0";
    names[83] = "DECIMAL";
    names[87] = "F11";
    names[88] = "F12";
    names[125] = "YEN";
    names[144] = "PREVTRACK";
    names[145] = "AT";
    names[146] = "COLON";
    names[156] = "NUMPADENTER";
    names[157] = "RCONTROL";
    names[181] = "DIVIDE";
    names[183] = "SYSRQ";
    names[184] = "RALT";
    names[197] = "PAUSE";
    names[199] = "HOME";
    names[200] = "UP";
    names[201] = "PGUP";
    names[203] = "LEFT";
    names[205] = "RIGHT";
    names[207] = "END";
    names[208] = "DOWN";
    names[209] = "PGDN";
    names[210] = "INSERT";
    names[211] = "DELETE";
  }
};

constexpr KeyNameTable kKeyNames;

}  // namespace

void DrawBigText(int x, int y, const char* text, bool highlighted) {
  DrawText(highlighted ? BigFontPictures : BigFont2Pictures, x, y, text, 16, 8, 10);
}

void DrawSmallText(int x, int y, const char* text, bool highlighted) {
  DrawText(highlighted ? SmallFontPictures : SmallFont2Pictures, x, y, text, 11, 5, 8);
}

void DrawBigNumber(int x, int y, int64_t value, int lastPosition, bool highlighted) {
  // Digit glyphs 48-57 are drawn directly, without going through GlyphOfCharacter.
  DrawNumber(highlighted ? BigFontPictures : BigFont2Pictures, x, y, value, lastPosition, 16, 8,
             10);
}

void DrawSmallNumber(int x, int y, int64_t value, int lastPosition, bool highlighted) {
  DrawNumber(highlighted ? SmallFontPictures : SmallFont2Pictures, x, y, value, lastPosition, 11, 5,
             8);
}

void DrawMiniNumber(int x, int y, int64_t value, int lastPosition) {
  DrawNumber(MiniFontPictures, x, y, value, lastPosition, 8, 4, 4);
}

const char* GetKeyName(int keyCode) {
  // A damaged settings file can hold any code: those outside the table have no name.
  if (keyCode < 0 || keyCode > 255) return nullptr;
  // Once 0-255 is checked, the index stays inside the 256 entries.
  return kKeyNames.names[keyCode];
}

void DrawKeyName(int x, int y, int keyCode, bool highlighted) {
  const char* name = GetKeyName(keyCode);
  // A null name is skipped here, so DrawBigText is never called for a code without a name.
  if (name != nullptr) DrawBigText(x, y, name, highlighted);
}
