// On-screen markers (boss cursor, GO, DANGER, TARGET, WARNING) and the weapon
// and repair items lying in the stage.
#pragma once

#include <cstdint>

struct Enemy;
struct EnemyPart;

// InfoMarkerType: what a marker shows.
enum InfoMarkerType : int32_t {
  MARKER_BOSS_CURSOR = 0,  // an arrow on the view's edge toward the boss
  MARKER_GO = 1,           // an arrow on the view's edge toward where to go
  MARKER_DANGER = 2,       // a blinking sign with a WARNING beside it
  MARKER_TARGET = 3,       // a sign on a boss or one of its parts
  MARKER_WARNING = 4,
};
inline constexpr int kInfoMarkerTypes = 5;
inline constexpr int kInfoMarkerSlots = 24;
inline constexpr int kItemPickupSlots = 16;

// An on-screen marker. A following marker keeps its spawn offset to its
// owner (or, without one, to the view) in x while followX is 1 and in y
// while followY is 1; a TARGET uses the two as its timer and blink counter.
struct InfoMarker {
  Enemy* ownerEnemy = nullptr;
  EnemyPart* ownerPart = nullptr;
  int32_t state = 0;  // 0 free, 1 spawned, 2 shown
  int32_t age = 0;    // +1 per update, wrapping at 65,535
  int32_t type = 0;   // InfoMarkerType
  double x = 0.0, y = 0.0;
  // The arrow's direction, or the side on which a DANGER puts its WARNING.
  int16_t angle = 0;
  int16_t followX = 0, followY = 0;
  // The spawn position: the point an arrow looks for, or a follower's offset.
  double anchorX = 0.0, anchorY = 0.0;
  // Off-screen margin of the drawing.
  int16_t size = 0;
  int16_t frame = 0;  // -1 hidden
};

// ItemType: 0-23 a weapon (the gun and level whose picture cell it is, in
// the weapon table), 24 the small repair, 25 and above the large one.
inline constexpr int32_t kSmallRepairItem = 24;
// The large repair the stage data lays (any type above it repairs as much).
inline constexpr int32_t kLargeRepairItem = 25;

// A weapon or repair item lying in the stage.
struct ItemPickup {
  int32_t state = 0;  // 0 free, 1 spawned, 2 lying
  int32_t age = 0;    // +1 per update, wrapping at 65,535
  int32_t type = 0;   // ItemType
  double x = 0.0, y = 0.0;
  // The y at which the item is drawn: bobbing, or falling on stage 19.
  double bobOffset = 0.0;
  double fallSpeed = 0.0;
  // Weapon label picture (the type), -1 none, and its y offset.
  int16_t labelFrame = -1;
  int16_t labelOffset = -8;
  int16_t pickupRadius = 16;
  // Off-screen margins of the drawing and of a falling item's removal.
  int32_t marginX = 16, marginY = 16;
  // Scene of the item; once ItemCleanupScene reaches it, it goes off screen.
  int32_t scene = 0;
};

inline InfoMarker InfoMarkerPool[kInfoMarkerSlots];
inline ItemPickup ItemPickupPool[kItemPickupSlots];

// The first free marker, or -1.
int16_t FindFreeInfoMarker();
// Ages marker `slot`, runs its type's behaviour and draws it; the world step
// calls it for all 24 at its very end.
void UpdateInfoMarker(int16_t slot);
// Puts the marker on its anchor, pulled onto the edge of the view along the
// line from the mech (its first hit circle) when the anchor lies outside.
void ClampMarkerToViewEdge(int16_t slot);

// The first free item, or -1.
int16_t FindFreeItemPickup();
// One item's frame: set-up, removal once its scene is cleaned up, the bob
// (or the fall on stage 19) and the pickup by the mech.
void UpdateItemPickup(int16_t slot);
// Updates and then draws each of the 16 items in use.
void UpdateAndDrawItemPickup();

// A marker of type 0-4 (boss cursor, GO, DANGER, TARGET, WARNING) at a world
// position, or following an owner enemy or part at that offset; nothing for a
// negative type or a full pool.
void SpawnInfoMarker(int16_t type, double x, double y, int16_t angle, Enemy* ownerEnemy,
                     EnemyPart* ownerPart, int16_t followX, int16_t followY);
// An item of ItemType `type` lying at (x, y), belonging to `scene`; nothing
// when the pool is full.
void SpawnItemPickup(int16_t type, double x, double y, int16_t scene);
