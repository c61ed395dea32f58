// The option pages of the title menu: CONFIG, KEY CONFIG (with key capture
// and swap), MOUSE CONFIG, PAD CONFIG (with button capture), SOUND and
// DISPLAY (whose window-mode and resolution changes restart the display).
// Each page has its input step and its drawing; the title menu runs the
// input, then the drawing only when the page did not change in that frame.
// Every setting takes effect in memory at once; the settings files are
// written when the outer loop ends.
#pragma once

#include <cstdint>

#include "game/title_menu.h"

// KEY CONFIG: the KeyBindings entry each action row edits (DEFAULT puts back
// the default keys of settings.h).
inline constexpr int kKeyConfigActionRows = 18;
inline constexpr int16_t KeyConfigRowBinding[kKeyConfigActionRows] = {
    0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};

// PAD CONFIG: the PadBindings entry each action row edits. The page shows a
// VirtualPad index as index - 3, so 4 reads as button 1.
inline constexpr int kPadConfigActionRows = 7;
inline constexpr int16_t PadConfigRowBinding[kPadConfigActionRows] = {1, 0, 3, 4, 2, 5, 6};

void UpdateConfigPage(TitleMenuState& menu);
void DrawConfigPage(const TitleMenuState& menu);

void UpdateKeyConfigPage(TitleMenuState& menu);
void DrawKeyConfigPage(const TitleMenuState& menu);

void UpdateMousePage(TitleMenuState& menu);
void DrawMousePage(const TitleMenuState& menu);

void UpdatePadConfigPage(TitleMenuState& menu);
void DrawPadConfigPage(const TitleMenuState& menu);

void UpdateSoundPage(TitleMenuState& menu);
void DrawSoundPage(const TitleMenuState& menu);

void UpdateDisplayPage(TitleMenuState& menu);
void DrawDisplayPage(const TitleMenuState& menu);
// After DISPLAY's input and drawing: RestartRequest 1 when the window mode or
// the resolution differs from its value when the page was entered.
void RequestDisplayRestartIfChanged(const TitleMenuState& menu);
