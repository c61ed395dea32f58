// The enemy generators: invisible spots that feed enemies into a fight,
// a few at a time, holding the must-kill count while they work so that gates
// and scroll locks stay shut until their last release is out. The trooper
// generators of stage 3 came first; the wave generators, the timed and flyer
// generators and the shaft lift's spawners of later stages share their
// record, their hand-over of directions to what they release, and the clock
// that stands while a typed message is open.
#pragma once

#include <cstdint>
#include <span>

#include "world/enemy_pools.h"

// What a generator keeps in its record's scratch fields.
// Releases (ticks) so far.
inline int32_t& GeneratorTicks(Enemy& g) { return g.work0; }
inline int32_t GeneratorTicks(const Enemy& g) { return g.work0; }
// The walking direction (-1, 0 or 1) and the push direction (-2 or 2)
// handed to everything it releases.
inline int32_t& HandedWalkDir(Enemy& g) { return g.work1; }
inline int32_t HandedWalkDir(const Enemy& g) { return g.work1; }
inline int32_t& HandedPushDir(Enemy& g) { return g.work2; }
inline int32_t HandedPushDir(const Enemy& g) { return g.work2; }

// The directions handed to what a generator releases, from its map
// parameter (held in `frame`): 0 or 1 walk right and push 2, 2 or 3 walk
// left and push -2, with no walking for a vertical variant; any other
// parameter leaves both as they were.
void DecodeHandedDirections(Enemy& generator);
// Set-up shared by the generators: the direction handed to what they release
// decoded from the map parameter (held in `frame`; an odd one makes what
// they release come in its vertical variant, an even one leaves the variant
// the generator was placed with), state 2 and the generator's own must-kill
// count.
void SetUpEnemyGenerator(Enemy& generator);
// The opening of a generator's frame: on its first it is set up (false);
// afterwards true while it is active and no typed message holds its clock,
// when its frame count is its clock.
bool BeginGeneratorFrame(Enemy& generator);
// How far from a generator its DANGER sign stands.
inline constexpr double kGeneratorWarnReach = 112;
// The DANGER sign before a release, kGeneratorWarnReach away on the side the
// handed push points to, pointing back at the generator: sideways, or above
// or below for a vertical generator.
void WarnOfRelease(const Enemy& generator, bool vertical);
// True while a typed message is open: the generator's clock is turned back
// (the framework's advance undone) and it neither warns nor spawns.
bool HoldGeneratorClock(Enemy& generator);
// One release: must-kill, the generator's directions and vertical variant,
// with a spawn parameter and in the upper sub-range where asked.
void SpawnFromGenerator(const Enemy& generator, int32_t code, int16_t param = 0,
                        uint8_t upperSubRange = 0);
// The generator has done its work: the count goes back and it is freed.
void EndEnemyGenerator(Enemy& generator);
// A tick of a fixed list of releases, one per tick, kNoRelease for a tick
// that releases nothing: the tick's release, counted in GeneratorTicks; the
// generator ends with the list's last tick.
inline constexpr int32_t kNoRelease = -1;
void TickGeneratorSchedule(Enemy& generator, std::span<const int32_t> releases);
