// Stage 37: the wave spawner that sends the deck's timed waves and, last,
// the boss mech.
#include "stages/stage37_wave_spawner.h"

#include <cmath>
#include <limits>

#include "enemies/standard/standard_enemy_codes.h"
#include "stages/stage37_boss_mech.h"
#include "stages/stage37_carrier_battle.h"
#include "world/stage_flow.h"

namespace {

// The waves.
constexpr int32_t kGunship = SpawnCode(2, kStage37GunshipType);
// The boss mech's spawn code; phase 6 sends it on its own clock rather than from a wave table.
constexpr int32_t kBoss = SpawnCode(2, kStage37BossType);

// An x of NaN in a wave row means the spawner's own x; SpawnWave tests it with std::isnan, because
// NaN compares unequal to everything.
constexpr double kAtSpawner = std::numeric_limits<double>::quiet_NaN();
// Rows are {frame on the phase clock, spawn code, world x or kAtSpawner, dy below the spawner};
// this phase ends at 302, two frames after its last row.
constexpr Stage37WaveSpawn kWave0[] = {
    {60, kFlyerCode, 352, -96}, {120, kFlyerCode, 2016, -96},
    {240, kGunshipCode, 352, -96}, {300, kGunshipCode, 2016, -96}};
constexpr Stage37WaveSpawn kWave1[] = {
    {120, kFlyerCode, 352, -160},        {180, kGunshipCode, 224, -32}, {240, kFlyerCode, 96, -160},
    {241, kGunshipCode, 2016, -160}, {300, kFlyerCode, 2144, -32},      {420, kGunshipCode, 224, -32},
    {480, kFlyerCode, 96, -160},          {481, kGunshipCode, 2016, -160}, {540, kFlyerCode, 2144, -32},
    {600, kGunshipCode, 2272, -160}};
// The frame-1 row sends the gunship at the spawner's own x and, with dy 0, its own y.
constexpr Stage37WaveSpawn kWave2[] = {
    {1, kGunship, kAtSpawner, 0},     {660, kFlyerCode, 352, -32}, {720, kFlyerCode, 2016, -32},
    {840, kGunshipCode, 352, -32}, {900, kGunshipCode, 2016, -32}};
// The phase after each wave: its last frame + 2.
constexpr int32_t kWaveEnds[3] = {302, 602, 902};
constexpr int32_t kBossAt = 60;
constexpr double kBossBeyond = 640;
constexpr int32_t kSpawnerGoesAt = 62;

// Each frame every row whose frame equals the clock spawns, so rows sharing a frame go out
// together.
template <size_t N>
void SpawnWave(const Enemy& e, const Stage37WaveSpawn (&wave)[N]) {
  for (const Stage37WaveSpawn& s : wave) {
    if (e.frameCount != s.frame) continue;
    const double x = std::isnan(s.x) ? e.x : s.x;
    Stage37SpawnAt(s.code, x, e.y + s.dy, 0, 0, true);
  }
}

// A wait ends when the spawner is the only must-kill enemy left.
void WaitForTheWave(Enemy& e) {
  if (MustKillCount != 1) return;
  // Restarting the clock makes the next wave's row frames count from the end of this wait.
  ++e.subState;
  e.frameCount = 0;
}

}  // namespace

// Phases 0, 2 and 4 send a wave, 1, 3 and 5 wait for it to be cleared, and 6 sends the boss and
// then frees the spawner.
void UpdateStage37WaveSpawner(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.contactMode = 0;
    // The hold keeps MustKillCount at 1 or more while the spawner lives, which is why a wait ends
    // at exactly 1.
    TakeMustKillHold(e);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  switch (e.subState) {
    case 0:
      SpawnWave(e, kWave0);
      break;
    case 2:
      SpawnWave(e, kWave1);
      break;
    case 4:
      SpawnWave(e, kWave2);
      break;
    case 1:
    case 3:
    case 5:
      WaitForTheWave(e);
      // Returning skips the wave-end check, so only the sending phases reach it.
      return;
    default:
      if (e.frameCount == kBossAt) Stage37SpawnAt(kBoss, e.x + kBossBeyond, e.y, 0, 0, true);
      if (e.frameCount == kSpawnerGoesAt) {
        ReleaseMustKillHold(e);
        e.state = ENEMY_FREE;
      }
      return;
  }
  // subState / 2 maps phases 0, 2, 4 to rows 0, 1, 2; e.g. phase 2 on frame 602 becomes phase 3.
  if (e.frameCount == kWaveEnds[e.subState / 2]) e.subState = static_cast<int16_t>(e.subState + 1);
}
