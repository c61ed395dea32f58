// The keys the scripted tests press. The fixed keys (ESC, RETURN, the
// arrows) are the game's own names from core/input.h; the keys below are
// those the default bindings give the actions a test asks for.
#pragma once

#include "core/input.h"
#include "core/settings.h"

inline constexpr int kKeySpace = kDefaultKeyBindings[KEY_JUMP];
inline constexpr int kKeyLeftControl = kDefaultKeyBindings[KEY_PAUSE];
inline constexpr int kKeyM = kDefaultKeyBindings[KEY_RESET];
