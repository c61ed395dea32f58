// On-screen markers (boss cursor, GO, DANGER, TARGET, WARNING) and the weapon
// and repair items lying in the stage.
#pragma once

#include <cstdint>

// Stand-in record until the markers are built: only the state (0 free).
struct InfoMarker {
  int32_t state = 0;
};

// Stand-in record until the item pickups are built: only the state (0 free).
struct ItemPickup {
  int32_t state = 0;
};

inline InfoMarker InfoMarkerPool[24];
inline ItemPickup ItemPickupPool[16];

// Updates (and first draws) marker `slot`; the world step calls it for all 24.
void UpdateInfoMarker(int16_t slot);
// Updates and draws the 16 item pickups.
void UpdateAndDrawItemPickup();
