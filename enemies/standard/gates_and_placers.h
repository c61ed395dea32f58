// Stage furniture that behaves the same in every AREA: the gate that holds
// the camera and the way on until the must-kill enemies are dead (type 12),
// the breakable wall that writes blocks into the tile map (13), the floor
// mine (15), the trapped-message trigger (22) and the item placer (23). The
// map places them like any enemy, their map parameter arriving in `frame`.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// What the gate keeps in its record's scratch fields. The side it shuts: 0
// the way to the right (the camera may not pass its x going right), 1 the
// way to the left.
inline int32_t& GateSide(Enemy& gate) { return gate.work0; }
inline int32_t GateSide(const Enemy& gate) { return gate.work0; }
// 1 once the mech has passed the open gate and it shuts behind it.
inline int32_t& GateShuttingBehind(Enemy& gate) { return gate.work1; }
// 0 shut, 1 opening, 2 open.
inline int32_t& GatePhase(Enemy& gate) { return gate.work2; }
// 1 once an ended group of must-kill enemies has opened it.
inline int32_t& GateOpened(Enemy& gate) { return gate.work3; }
// A marker spot (a gate of parameter 2): 1 once it has shown its markers.
inline int32_t& MarkersShown(Enemy& spot) { return spot.work0; }
// The trapped-message trigger: frames waited before the message opens, and
// again once it is typed, before it closes.
inline int32_t& MessageWaitFrames(Enemy& trigger) { return trigger.work1; }

// What a 96-px gate does to the way (the gate's and the stage-26 shutter's):
// shut at its closed height (point0X) its column of three map cells, its
// own and the ones above and below, is solid and its body takes no room;
// moving, the cells are open and its body (16 wide each way, 48 up and
// down) blocks; open at point0Y, neither.
void HoldWayAtGate(Enemy& gate);
// The boss cursor and GO at the gate, pointing the way on.
void ShowGateMarkers(const Enemy& gate);

void UpdateType12Gate(Enemy& enemy);
void UpdateType13BreakableWall(Enemy& enemy);
void UpdateType15Mine(Enemy& enemy);
void UpdateType22TrappedMessage(Enemy& enemy);
void UpdateType23ItemPlacer(Enemy& enemy);

// The item an item placer lays: its map parameter, plus 16 for the vertical
// variant (a weapon item of level index 2); -1 when that is no item type.
int16_t GetPlacedItemType(const Enemy& placer);
