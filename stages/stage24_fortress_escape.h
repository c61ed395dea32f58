// Stage 24: the escape that ends AREA 2. A wall of fire burns below the
// mech; a carrier comes down and lowers a lift, the held mech is walked onto
// it and jumps, and the fortress behind sinks, tilts and breaks apart in a
// shower of debris while the screen turns white; the lift carries the mech
// up, and a second carrier climbing out of the view clears the stage. The
// carriers are those of the stage-13 arrival, the lift deck that of the
// stage-12 departure.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// What the fortress keeps in its record: the frames its collapse has run,
// its jitter of 0-4 px, and the y it sinks from (without the jitter).
inline int32_t& FortressCollapseFrames(Enemy& fortress) { return fortress.work0; }
inline int32_t& FortressJitter(Enemy& fortress) { return fortress.work1; }
inline double& FortressSinkingY(Enemy& fortress) { return fortress.point0X; }
// A piece of debris loops its pictures from the first to the last cell, and
// slows by its deceleration each frame once it is up in the view.
inline int32_t& Stage24DebrisFirstCell(Enemy& debris) { return debris.work0; }
inline int32_t& Stage24DebrisLastCell(Enemy& debris) { return debris.work1; }
inline double& Stage24DebrisDeceleration(Enemy& debris) { return debris.point0X; }

// The fire acts only while the stage events show it as the wall (stage type
// 27); it rises no higher than this.
inline constexpr int16_t kFireRainSwitch = 27;
inline constexpr double kFireRainTopY = 512;
// The lift's ride is over once it is above this line; it goes once the
// white-out is complete there too.
inline constexpr double kEscapeLiftTopY = 128;
// The collapse: the screen starts whitening at frame 64, the fortress bursts
// with a boss-death sound and a ring at 288 and flings its debris at 320.
inline constexpr int32_t kStage24WhiteOutFrame = 64;
inline constexpr int32_t kStage24BurstFrame = 288;
inline constexpr int32_t kStage24DebrisFrame = 320;
inline constexpr int kStage24LargeDebrisCount = 12;
inline constexpr int kStage24SmallDebrisCount = 8;
// Debris spawn codes: band 2, types 29 and 30.
inline constexpr int32_t kStage24LargeDebrisCode = SpawnCode(2, 29);
inline constexpr int32_t kStage24SmallDebrisCode = SpawnCode(2, 30);
// Large debris starting at this cell shows the smaller picture (cells 6-11).
inline constexpr int16_t kStage24SmallerDebrisPicture = 6;

void UpdateStage24DropContainer(Enemy& enemy);  // enemy type 24
void UpdateStage24ExitContainer(Enemy& enemy);  // enemy type 25
void UpdateStage24Lift(Enemy& enemy);           // enemy type 26
void UpdateStage24FireRain(Enemy& enemy);       // enemy type 27
void UpdateStage24Fortress(Enemy& enemy);       // enemy type 28
void UpdateStage24LargeDebris(Enemy& enemy);    // enemy type 29
void UpdateStage24SmallDebris(Enemy& enemy);    // enemy type 30

void RegisterStage24FortressEscape();
