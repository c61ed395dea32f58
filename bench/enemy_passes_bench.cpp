// Full pools, two sets of figures, each the median and 99th percentile of
// 1,000 frames, on a headless screen with a picture in every sprite-table
// entry the records use (so drawing puts real pixels on the screen):
//
// 1. The enemy passes alone: 600 enemies in all four bands (in view, each
//    moving and placing its parts), all 2048 parts, and 193 active shots of
//    the mech and of enemies raining through them (bullets, blasts, the blade
//    and homing missiles that ask for targets), split into the enemy update
//    without shots, the shot hit tests (the difference made by the shots) and
//    the enemy drawing.
// 2. One whole world step with its drawing, every pool full: the same
//    enemies and parts and 193 shots, 256 enemy bullets, 64 enemy missiles
//    and 640 effects, the mech standing among them. Split into the update
//    without shots, the shots' flight and hit tests (the difference the shots
//    make, less their drawing) and the drawing (the paused frame's draw-only
//    walk of the same passes, drawn once more after each step and cleared).
//    With drawing threads it also shows the step up to the drawing of its
//    bands: the serial work that no drawing thread shares.
//
// The whole world step is timed with 4 drawing threads and then with 1 (the
// screen drawn in bands, or each draw at once), or with the counts named on
// the command line; its goal is a median under 3 ms and a 99th percentile
// under 5 ms with 4 threads, and no slower than before on one.
//
// Shots are laid anew before every frame; bullets, missiles and effects that
// ended in a frame are spawned again before the next, so the pools stay full.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/pictures.h"
#include "enemies/enemy_parts.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "game/world_step.h"
#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"
#include "world/world_draw.h"

namespace {

// Frames timed per run; the first argument may ask for fewer (for profiling).
int kFrames = 1000;
constexpr int32_t kSteadyHp = 30000;
constexpr int kPartPictures = 4;

// A sprite of one colour: a filled oval on the transparent key.
int MakeSprite(int w, int h, int hue) {
  std::vector<platform::Color> px(static_cast<size_t>(w) * h, platform::kTransparentKey);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
      if (dx * dx + dy * dy > 0.25) continue;
      px[static_cast<size_t>(y) * w + x] =
          platform::PackColor((hue * 70 + x * 3) & 255, (hue * 40 + y * 3) & 255, 160);
    }
  }
  return platform::CreatePictureFromPixels(w, h, px.data());
}

template <size_t R, size_t C>
void FillTable(int32_t (&table)[R][C], int w, int h, int hue) {
  const int32_t picture = MakeSprite(w, h, hue);
  for (auto& row : table) {
    for (int32_t& entry : row) entry = picture;
  }
}

// Pictures of the sizes the game's own come in, in every entry the records use.
void InstallPictures() {
  FillTable(EnemySpriteTable, 48, 48, 1);
  FillTable(PartSpriteTable, 24, 24, 2);
  FillTable(MissileSpriteTable, 32, 16, 3);
  FillTable(BulletSpriteTable, 16, 16, 4);
  FillTable(EffectSpriteTable, 32, 32, 5);
  FillTable(ShotSpriteTable, 16, 8, 6);
}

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
    p.frame %= kPartPictures;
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
    Shots.frame[s] = 4;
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

// Every free bullet, missile and effect slot spawned again, spread over the
// view and flying slowly in all directions.
void RefillProjectilesAndEffects(int frame) {
  for (int i = 0; i < kEnemyBulletPoolSize; ++i) {
    if (EnemyBulletPool[i].state != 0) continue;
    const double x = 20 + (i * 83 + frame * 5) % 600, y = 20 + (i * 47 + frame * 3) % 360;
    SpawnEnemyBullet(x, y, 1.0, (i * 97) % 1024, 1, static_cast<int16_t>(i < 128 ? 100 : 400), -1,
                     1, 1, 0, 0);
  }
  int freeMissiles = 0;
  for (int i = 0; i < kEnemyMissilePoolSize; ++i) freeMissiles += EnemyMissilePool[i].state == 0;
  for (int i = 0; i < freeMissiles; ++i) {
    const double x = 40 + (i * 131 + frame * 7) % 560, y = 30 + (i * 71) % 200;
    SpawnEnemyMissile(0, x, y, (i * 61) % 1024, static_cast<int16_t>(i % 2 ? 100 : 400));
  }
  for (int16_t layer = 0; layer < kEffectLayers; ++layer) {
    for (int i = 0; FindFreeEffectSlot(layer) >= 0; ++i) {
      const double x = 10 + (i * 89 + frame * 11) % 620, y = 10 + (i * 53 + frame * 5) % 380;
      SpawnEffect(static_cast<int16_t>(i % 6), x, y, 0, static_cast<int16_t>((i * 37) % 1024), 0.5,
                  layer, 1.0);
    }
  }
}

// The enemy passes in the world step's order.
void RunEnemyPasses() {
  UpdateEnemySlotRange(0, Band0LowerEnd);
  UpdateEnemySlotRange(Band0Split, Band0UpperEnd);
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

// The paused frame's walk of the world passes: every object drawn, nothing
// updated.
void DrawWorldOnly() {
  for (const WorldPass& pass : WorldPasses()) {
    if (pass.runs == nullptr || pass.runs()) pass.step(WorldPassMode::DRAW_ONLY);
  }
}

void DrawAllEnemies() { DrawEnemyRange(0, kEnemyPoolSize); }

// Before every whole world step: the pools refilled, the mech whole and the
// view where it was.
void PrepareWorldStep(int frame) {
  RefillProjectilesAndEffects(frame);
  PlayerHp = 200;
  CameraX = CameraY = 0.0;
}

void RunWorldStep() {
  FrameCounter = (FrameCounter + 1) % 268435455;
  RunGameFrame();
}

struct Samples {
  // `recorded` is the step up to the drawing of its recorded bands: the work
  // no drawing thread can share.
  std::vector<double> whole, recorded, drawing;
};

// A running hash of every finished frame (outside the timing), printed at the
// end: a change to the renderer or the passes that should move no pixel must
// leave it as it was.
uint64_t g_screenHash = 1469598103934665603ull;

void HashScreen() {
  const platform::Color* px = platform::ScreenPixels();
  const size_t count = static_cast<size_t>(platform::ScreenWidth()) * platform::ScreenHeight();
  uint64_t h = g_screenHash;
  for (size_t i = 0; i < count; ++i) h = (h ^ px[i]) * 1099511628211ull;
  g_screenHash = h;
}

// kFrames frames of `step`, with or without the shots. The objects are drawn
// inside their updates, so after each step `draw` draws them once more to
// time the drawing apart; the screen is cleared after it.
Samples TimeFrames(bool withShots, void (*prepare)(int), void (*step)(), void (*draw)()) {
  Samples samples;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (prepare != nullptr) prepare(frame);
    if (withShots) {
      RefillShots(frame);
    } else {
      ClearShots();
    }
    platform::SetClipRect(0, 0, 640, 400);
    // Reading the screen finishes the bands of a frame drawn in bands.
    const auto start = std::chrono::steady_clock::now();
    step();
    samples.recorded.push_back(Millis(start));
    platform::ScreenPixels();
    samples.whole.push_back(Millis(start));
    const auto drawStart = std::chrono::steady_clock::now();
    draw();
    platform::ScreenPixels();
    samples.drawing.push_back(Millis(drawStart));
    HashScreen();
    platform::ResetClipRect();
    platform::ClearDrawTarget();
  }
  return samples;
}

// The figures of a run without and one with the shots, and the split of the
// medians: the update is the run without shots less its drawing, the shots'
// share what the shots add less the drawing they add (hit enemies flash,
// which draws them twice), the drawing that of the run with shots.
void PrintFigures(const char* whole, const char* shotShare, const Samples& without,
                  const Samples& with) {
  const Figures total = Summarise(with.whole), noShots = Summarise(without.whole);
  const Figures draw = Summarise(with.drawing), drawNoShots = Summarise(without.drawing);
  const double update = noShots.median - drawNoShots.median;
  const double shots = (total.median - draw.median) - update;
  std::printf("  %-22s : median %.3f ms, p99 %.3f ms\n", whole, total.median, total.p99);
  std::printf("  %-22s : median %.3f ms, p99 %.3f ms\n", "without shots", noShots.median,
              noShots.p99);
  std::printf("  %-22s : median %.3f ms, p99 %.3f ms\n", "drawing alone", draw.median, draw.p99);
  const Figures recorded = Summarise(with.recorded);
  std::printf("  %-22s : median %.3f ms, p99 %.3f ms\n", "before the bands draw", recorded.median,
              recorded.p99);
  std::printf("  split of the medians   : update %.3f ms, %s %.3f ms, drawing %.3f ms\n", update,
              shotShare, shots, draw.median);
}

template <typename Pool, typename Live>
int CountLive(const Pool& pool, int size, Live live) {
  int n = 0;
  for (int i = 0; i < size; ++i) n += live(pool[i]) ? 1 : 0;
  return n;
}

}  // namespace

// Usage: bench_enemy_passes_bench [frames] [drawing threads ...]
// (default 1000 frames; the whole world step with 4 drawing threads, then 1).
int main(int argc, char** argv) {
  if (argc > 1) kFrames = std::max(1, std::atoi(argv[1]));
  std::vector<int> threadCounts;
  for (int i = 2; i < argc; ++i) threadCounts.push_back(std::max(1, std::atoi(argv[i])));
  if (threadCounts.empty()) threadCounts = {4, 1};
  platform::UseHeadless(platform::HeadlessConfig{});
  if (!platform::StartPlatform() || !platform::SetScreenMode(640, 480)) {
    std::printf("the platform did not start\n");
    return 1;
  }
  InstallPictures();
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

  platform::gfx::SetDrawThreads(threadCounts.front());
  std::printf("enemy passes, %d drawing threads, %d enemies, %d parts, %d shots, %d frames\n",
              platform::gfx::DrawThreads(), liveEnemies, liveParts,
              kShotPoolSize, kFrames);
  const Samples passesWithout = TimeFrames(false, nullptr, RunEnemyPasses, DrawAllEnemies);
  const Samples passesWith = TimeFrames(true, nullptr, RunEnemyPasses, DrawAllEnemies);
  PrintFigures("whole passes", "hit tests", passesWithout, passesWith);
  int stopped = 0;
  for (int s = 0; s < kShotPoolSize; ++s) stopped += Shots.state[s] == SHOT_IMPACT;
  std::printf("  projectiles stopped by enemies in the last frame: %d\n", stopped);

  // The whole world step: a floor under the mech, every other pool filled.
  for (int col = 0; col < MapWidth; ++col) TileMap[12][col] = 1;
  ResetAllEnemyMissiles();
  ResetAllEnemyBullets();
  for (Effect& effect : EffectTable) effect = Effect{};
  ControlMode = 0;
  FrameCounter = 100;
  for (int threads : threadCounts) {
    platform::gfx::SetDrawThreads(threads);
    const Samples stepsWithout = TimeFrames(false, PrepareWorldStep, RunWorldStep, DrawWorldOnly);
    const Samples stepsWith = TimeFrames(true, PrepareWorldStep, RunWorldStep, DrawWorldOnly);
    // The pools as every step starts: refilled as before each timed step.
    RefillProjectilesAndEffects(kFrames);
    RefillShots(kFrames);
    const int enemies = CountLive(EnemyPool, kEnemyPoolSize,
                                  [](const Enemy& e) { return e.state != ENEMY_FREE; });
    const int parts = CountLive(EnemyPartPool, kEnemyPartPoolSize,
                                [](const EnemyPart& p) { return p.state != PART_FREE; });
    const int missiles = CountLive(EnemyMissilePool, kEnemyMissilePoolSize,
                                   [](const EnemyMissile& m) { return m.state != 0; });
    const int bullets = CountLive(EnemyBulletPool, kEnemyBulletPoolSize,
                                  [](const EnemyBullet& b) { return b.state != 0; });
    const int effects = CountLive(EffectTable, kEffectSlots,
                                  [](const Effect& e) { return e.state != EFFECT_FREE; });
    int shots = 0;
    for (int s = 0; s < kShotPoolSize; ++s) shots += Shots.state[s] != 0;
    std::printf("\nwhole world step with drawing, full pools, %d frames, %d drawing threads\n", kFrames,
                platform::gfx::DrawThreads());
    std::printf("  live as each step starts: %d enemies, %d parts, %d missiles, %d bullets, %d shots, "
                "%d effects\n",
                enemies, parts, missiles, bullets, shots, effects);
    PrintFigures("whole step", "shots and hit tests", stepsWithout, stepsWith);
  }
  std::printf("\nhash of every frame drawn: %016llx\n", static_cast<unsigned long long>(g_screenHash));
  platform::StopPlatform();
  return 0;
}
