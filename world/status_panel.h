// The status panel and the overlays drawn over the play view: shake borders,
// fades, boss gauge, messages, the 80-pixel panel, the score header and the
// pause menu.
#pragma once

#include <cstdint>

// Black overlay of the menus and screens (0-255).
inline int16_t ScreenFade = 0;

// The weapon caption over the play view, drawn by the world step.
void DrawWeaponStatusText();
void DrawShakeBorders();
void DrawScoreHeader();
void DrawHudAndOverlays();

// ---- panel and overlay state (reset by the stage load) -----------------------

// The fade, the alarm overlay, the weapon caption and the boss gauge as a
// stage starts.
void ResetStatusPanelForStage();

// The full-screen red alarm or white-out overlay: its state (-1 off), its
// strength and its pulse step.
inline int32_t AlarmOverlayOn = -1;
inline int16_t OverlayAlpha = 0;
inline int16_t AlarmOverlayStep = 0;
// Frames the weapon caption stays up, and whether it names a new weapon.
inline int16_t WeaponMessageTimer = 0;
inline uint8_t WeaponMessageIsNew = 1;
// The typed-message window: -64 none, -63 or more while a message is open.
inline constexpr int32_t kMessageClosed = -64;
inline constexpr int32_t kMessageOpenFrom = -63;
inline int32_t MessageProgress = kMessageClosed;
// The boss gauge (0-150) and whether it is drawn.
inline int16_t BossGaugeValue = 0;
inline uint8_t BossGaugeVisible = 0;
// A caption the panel draws every frame with the small font; empty after the
// stage load.
inline constexpr int kBossCaptionSize = 64;
inline char BossCaption[kBossCaptionSize] = {};
