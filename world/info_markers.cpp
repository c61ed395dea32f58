// Info markers and item pickups.
#include "world/info_markers.h"

// Stand-ins until the markers and items are built: none exist yet.
void UpdateInfoMarker(int16_t) {}
void UpdateAndDrawItemPickup() {}
