// One world step's enemy passes with full pools: 600 enemies in all four
// bands (in view, each moving and placing its parts), all 2048 parts, and 193
// active shots of the mech and of enemies raining through them (bullets,
// blasts, the blade and homing missiles that ask for targets). Prints the median and
// 99th percentile of 1,000 frames, split into the enemy update without shots,
// the shot hit tests (the difference made by the shots) and the enemy drawing.
// The missile, bullet and effect passes are not part of these figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "enemies/enemy_parts.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "world/enemy_pools.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"
#include "world/world_draw.h"

namespace {

constexpr int kFrames = 1000;
constexpr int32_t kSteadyHp = 30000;

// An enemy that drifts about its place in view and never dies.
void DriftingEnemy(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    SetEnemyHitCircle(e, 0, 14, 0, 0);
    SetEnemyHitCircle(e, 1, 10, -12, -10);
    SetEnemyBodyBox(e, 12, 20, 20, -1);
    e.despawnMargin = -1;
    e.awareness = kAwarenessAlerted;
  }
  e.x += CosTable[(e.frameCount * 8 + e.slot * 37) & 1023] * 0.5;
  e.hp = kSteadyHp;
  if (e.state != ENEMY_ACTIVE) e.state = ENEMY_ACTIVE;
}

// A part that places itself on its owner; every third one is armour.
void PlacedPart(EnemyPart& p) {
  if (p.state == PART_CREATED) {
    p.state = PART_ACTIVE;
    SetEnemyPartHitCircle(p, 0, 8, 0, 0);
    p.shotTestMode = 2;
    p.damageMode = p.frame % 3 == 0 ? 0 : 1;
  }
  PlacePartOnOwner(p);
  p.hp = kSteadyHp;
  if (p.state != PART_ACTIVE) p.state = PART_ACTIVE;
}

void FillPools() {
  ClearBehaviourRoutes();
  for (int16_t area = 0; area < kAreaCount; ++area) {
    RouteStandardEnemy(area, 1, DriftingEnemy);
    RouteStandardPart(area, 1, PlacedPart);
  }
  int partsLeft = kEnemyPartPoolSize;
  for (int slot = 0; slot < kEnemyPoolSize; ++slot) {
    int band = 0;
    while (band < 3 && slot >= kBandEndSlot[band]) ++band;
    const double x = 40 + (slot * 53) % 560;
    const double y = 40 + (slot * 29) % 320;
    const int16_t param = static_cast<int16_t>(-(slot - kBandFirstSlot[band]) - 1);
    // Fixed slots fill every slot of every band, lower sub-ranges first.
    Enemy* e = SpawnEnemyBasic(band * 64 + 1, x, y, 0, -1, -1, 0, param, 0, 0, 0, -1);
    if (e == nullptr) continue;
    const int parts = slot < kEnemyPartPoolSize - 3 * kEnemyPoolSize ? 4 : 3;
    for (int i = 0; i < parts && partsLeft > 0; ++i, --partsLeft) {
      const double ax = (i - 1.5) * 14;
      if (i % 2 == 0) {
        SpawnEnemyPartInFrontList(static_cast<int16_t>(i), 1, ax, -8, 0, *e, nullptr,
                                  static_cast<int16_t>(slot + i));
      } else {
        SpawnEnemyPartInBackList(static_cast<int16_t>(i), 1, ax, 8, 0, *e, nullptr,
                                 static_cast<int16_t>(slot + i));
      }
    }
  }
}

// Every slot of the shot pool active, as in a heavy fight: the mech's bullets
// and rockets (every twelfth a homing missile that asks each enemy for an aim
// point), the 24 grenade blasts, the blade, and the shots of enemies with
// every eighth a blast.
void SetBlastRings(int16_t s) {
  for (int16_t ring = 0; ring < kShotRings; ++ring) {
    SetShotRing(s, ring, static_cast<int16_t>(8 * (ring + 1)), 0, 0, 1.0 - ring * 0.125);
  }
}

void RefillShots(int frame) {
  for (int16_t s = 0; s < kShotPoolSize; ++s) {
    ResetShot(s);
    Shots.state[s] = SHOT_ACTIVE;
    Shots.x[s] = 20 + (s * 97 + frame * 13) % 600;
    Shots.y[s] = 20 + (s * 61 + frame * 7) % 360;
    Shots.damage[s] = 10;
    if (s < 72) {
      Shots.kind[s] = s % 12 == 0 ? MISSILE : RIFLE_BULLET;
      Shots.beamHitState[s] = s % 12 == 0 ? 1 : 0;
      SetShotRing(s, 0, 4, -2, 0, 1.0);
      SetShotRing(s, 1, 4, 2, 0, 1.0);
    } else if (s < kBladeSlot) {
      Shots.kind[s] = GRENADE_BLAST;
      Shots.projectile[s] = 0;
      SetBlastRings(s);
    } else if (s == kBladeSlot) {
      Shots.kind[s] = BLADE_SLASH;
      Shots.projectile[s] = 0;
      Shots.bladeHit[s] = 1;
      SetShotRing(s, 0, 12, 20, 0, 1.0);
      SetShotRing(s, 1, 12, 40, 0, 1.0);
    } else if (s % 8 == 0) {
      Shots.kind[s] = HOSTILE_BLAST;
      Shots.projectile[s] = 0;
      SetBlastRings(s);
    } else {
      Shots.kind[s] = HOSTILE_SHOT;
      SetShotRing(s, 0, 6, 0, 0, 1.0);
    }
  }
}

void ClearShots() {
  for (int16_t s = 0; s < kShotPoolSize; ++s) ResetShot(s);
}

// The enemy passes in the world step's order.
void RunEnemyPasses() {
  for (int16_t slot = 0; slot < Band0LowerEnd; ++slot) UpdateEnemy(EnemyPool[slot], slot);
  for (int16_t slot = Band0Split; slot < Band0UpperEnd; ++slot) UpdateEnemy(EnemyPool[slot], slot);
  UpdateEnemyRange(PlayerX, PlayerY, 188, BandEnd[1]);
  UpdateEnemyRange(PlayerX, PlayerY, 288, BandEnd[2]);
  UpdateEnemyRange(PlayerX, PlayerY, 388, Band3LowerEnd);
  UpdateEnemyRange(PlayerX, PlayerY, Band3Split, Band3UpperEnd);
}

double Millis(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

struct Figures {
  double median, p99;
};

Figures Summarise(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2], samples[samples.size() * 99 / 100]};
}

// kFrames frames of the passes, with or without the shots.
std::vector<double> TimePasses(bool withShots, std::vector<double>* drawing) {
  std::vector<double> samples;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (withShots) {
      RefillShots(frame);
    } else {
      ClearShots();
    }
    const auto start = std::chrono::steady_clock::now();
    RunEnemyPasses();
    samples.push_back(Millis(start));
    if (drawing != nullptr) {
      const auto drawStart = std::chrono::steady_clock::now();
      DrawEnemyRange(0, kEnemyPoolSize);
      drawing->push_back(Millis(drawStart));
    }
  }
  return samples;
}

}  // namespace

int main() {
  BuildSinCosTables();
  SeedGameRandom(1);
  MapWidth = 40;
  MapHeight = 20;
  for (auto& row : TileMap) {
    for (int16_t& cell : row) cell = 0;
  }
  ResetAllEnemies();
  ResetAllEnemyParts();
  ResetAllShots();
  AreaIndex = 0;
  StageNumber = 1;
  CurrentScene = 1;
  CameraBoundBottom = 640;
  PlayerX = 320;
  PlayerY = 200;
  PlayerHp = 200;
  FillPools();

  int liveEnemies = 0, liveParts = 0;
  for (int i = 0; i < kEnemyPoolSize; ++i) liveEnemies += EnemyPool[i].state != ENEMY_FREE;
  for (int i = 0; i < kEnemyPartPoolSize; ++i) liveParts += EnemyPartPool[i].state != PART_FREE;

  std::vector<double> drawing;
  const Figures update = Summarise(TimePasses(false, nullptr));
  const std::vector<double> withShots = TimePasses(true, &drawing);
  const Figures total = Summarise(withShots);
  const Figures draw = Summarise(drawing);
  std::printf("enemy passes, %d enemies, %d parts, %d shots, %d frames\n", liveEnemies, liveParts,
              kShotPoolSize, kFrames);
  std::printf("  whole passes           : median %.3f ms, p99 %.3f ms\n", total.median, total.p99);
  std::printf("  passes without shots   : median %.3f ms, p99 %.3f ms\n", update.median, update.p99);
  std::printf("  split of the medians   : update %.3f ms, hit tests %.3f ms, drawing %.3f ms\n",
              update.median - draw.median, total.median - update.median, draw.median);
  std::printf("  (drawing alone, the paused frame's pass: median %.3f ms, p99 %.3f ms)\n",
              draw.median, draw.p99);
  int stopped = 0;
  for (int s = 0; s < kShotPoolSize; ++s) stopped += Shots.state[s] == SHOT_IMPACT;
  std::printf("  projectiles stopped by enemies in the last frame: %d\n", stopped);
  return 0;
}
