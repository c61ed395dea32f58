// The effect table: spawning into the three layers, the per-layer update, the
// motion of every standard kind, the stage kinds' routing and the explosion
// spawners with their exact random draws.
#include "world/effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "core/sound.h"
#include "support/reference_random.h"
#include "world/enemy_pools.h"
#include "world/map_fixture.h"
#include "world/scroll.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"

namespace {

using map_test::FillTileColumn;
using map_test::FillTileRow;

// The debris fragments fall by the single-precision 0.24.
constexpr double kDebrisGravity = static_cast<double>(0.24f);

// Every test starts with an empty effect table, an empty 20 x 15 map, no camera offset, shake,
// wind or scroll, stage 1 in area 1, no stage handlers and the game generator seeded with 1, so
// the exact random draws below can be worked out.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildSinCosTables();
    for (Effect& e : EffectTable) e = Effect{};
    map_test::UseEmptyMap(20, 15);
    ResetAllEnemies();
    ResetAllEnemyBullets();
    CameraX = CameraY = 0.0;
    ShakeX = ShakeY = 0;
    WindX = WindY = 0.0;
    AutoScrollSpeed = 0.0;
    FlightMode = 0;
    AreaIndex = 1;
    StageNumber = 1;
    StageClearFlag = 0;
    FrameCounter = 10;
    ClearStageHandlers();
    // Seed 1 makes the generator start 41, 18467, 6334, 26500, ... as
    // ReferenceGeneratorStartsWithTheKnownSequence checks; the casing and explosion expectations
    // are traced from these draws.
    SeedGameRandom(1);
    // Every sound "loaded", so a request shows in SeRequested.
    savedVolume_ = SeVolume;
    // The volume and sound handles are globals that other tests share, so the real values are
    // saved here and put back in TearDown.
    SeVolume = 100;
    std::copy(std::begin(SeHandles), std::end(SeHandles), savedHandles_);
    std::fill(std::begin(SeHandles), std::end(SeHandles), 1);
    // Cooldowns are cleared so that a request made in one test is not held back by a sound from
    // the test before.
    ClearSoundEffectCooldowns();
    ClearSoundEffectRequests();
  }

  // TearDown undoes in reverse what SetUp changed and empties the table and bullet pool, so no
  // effect or bullet outlives its test.
  void TearDown() override {
    ClearSoundEffectRequests();
    ClearSoundEffectCooldowns();
    std::copy(std::begin(savedHandles_), std::end(savedHandles_), SeHandles);
    SeVolume = savedVolume_;
    ClearStageHandlers();
    for (Effect& e : EffectTable) e = Effect{};
    ResetAllEnemyBullets();
  }

  // StageEffectHandlers is indexed by the kind minus kStageEffectKindFirst and by the stage
  // number; a handler left set would route that kind on that stage in later tests.
  static void ClearStageHandlers() {
    for (auto& kind : StageEffectHandlers) {
      for (EffectHandler& handler : kind) handler = nullptr;
    }
  }

  // An effect in layer 1 (the first is slot 256) at scale 1.0.
  static int16_t Spawn(int16_t kind, double x, double y, int16_t moveAngle, double speed,
                       int16_t drawAngle = 0) {
    // SpawnEffect takes the draw angle before the move angle, so this helper swaps them; layer 1
    // and scale 1.0 are fixed.
    return SpawnEffect(kind, x, y, drawAngle, moveAngle, speed, 1, 1.0);
  }

  // Only the given layer is updated, so effects in other layers neither move nor age.
  static void Run(int frames, int16_t layer = 1) {
    for (int i = 0; i < frames; ++i) UpdateEffects(layer);
  }

  int16_t savedVolume_ = 0;
  int32_t savedHandles_[kSoundEffectSlots] = {};
};

// ---- layers and spawning -----------------------------------------------------

TEST_F(EffectsTest, EachLayerSpawnsIntoItsOwnSlotRange) {
  struct Case {
    int16_t layer;
    int16_t firstSlot;
  };
  // Layers 0, 1 and 2 start at slots 0, 256 and 600; any other layer number, here 3, -1 and 99,
  // falls back to layer 0's range.
  const Case cases[] = {{0, 0}, {1, 256}, {2, 600}, {3, 0}, {-1, 0}, {99, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    for (Effect& e : EffectTable) e = Effect{};
    // FindFreeEffectSlot only reports the slot; the first spawn after it still takes that same
    // slot and the second one the next.
    EXPECT_EQ(FindFreeEffectSlot(c.layer), c.firstSlot);
    EXPECT_EQ(SpawnEffect(0, 0, 0, 0, 0, 0, c.layer, 1.0), c.firstSlot);
    EXPECT_EQ(SpawnEffect(0, 0, 0, 0, 0, 0, c.layer, 1.0), c.firstSlot + 1);
  }
}

TEST_F(EffectsTest, AFullLayerRefusesSpawnsAndLeavesTheOthersAlone) {
  struct Case {
    int16_t layer;
    int first, end;
  };
  // Each row fills one layer's whole range: [0, 256), [256, 600) and [600, 640).
  const Case cases[] = {{0, 0, 256}, {1, 256, 600}, {2, 600, 640}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    for (Effect& e : EffectTable) e = Effect{};
    for (int slot = c.first; slot < c.end; ++slot) {
      ASSERT_EQ(SpawnEffect(5, 1.0, 2.0, 0, 0, 0.0, c.layer, 1.0), slot);
    }
    // A copy of the layer's last slot, taken before the refused spawns, shows that a failed spawn
    // overwrote nothing.
    const Effect last = EffectTable[c.end - 1];
    // Each of the three spawn variants answers -1 when its layer has no free slot, even though
    // other layers are empty.
    EXPECT_EQ(SpawnEffect(9, 7.0, 8.0, 0, 0, 0.0, c.layer, 1.0), -1);
    EXPECT_EQ(SpawnEffectDecelerating(9, 7.0, 8.0, 0, 0, 0.0, c.layer), -1);
    EXPECT_EQ(SpawnEffectWithWindFlag(9, 7.0, 8.0, 0, 0, 0.0, c.layer, 1), -1);
    EXPECT_EQ(EffectTable[c.end - 1].kind, last.kind);
    EXPECT_EQ(EffectTable[c.end - 1].x, last.x);
    // Every slot outside the filled range is still free, so a full layer never spills into a
    // neighbour.
    for (int slot = 0; slot < kEffectSlots; ++slot) {
      if (slot < c.first || slot >= c.end) {
        ASSERT_EQ(EffectTable[slot].state, 0) << slot;
      }
    }
  }
}

TEST_F(EffectsTest, FreedSlotIsTakenAgainFirst) {
  for (int i = 0; i < 5; ++i) Spawn(0, 0, 0, 0, 0);
  // Slots 256 to 260 are taken; freeing 258 leaves a gap in the middle of the layer.
  EffectTable[258].state = EFFECT_FREE;
  EXPECT_EQ(Spawn(0, 0, 0, 0, 0), 258);
  // The search takes the lowest free slot from the layer's start: 258 first, then 261 after the
  // still-used 259 and 260.
  EXPECT_EQ(Spawn(0, 0, 0, 0, 0), 261);
}

// Filling the slot with leftovers shows that a spawn resets every field itself rather than relying
// on the record being clean when it was freed.
TEST_F(EffectsTest, SpawnSetsEveryFieldOfTheRecord) {
  // A used record full of old values.
  Effect& old = EffectTable[256];
  old.state = EFFECT_FREE;
  old.age = 77;
  old.frame = 9;
  old.phase = 5;
  old.noWind = 1;
  old.extraVY = 3.0;
  old.blendMode = kEffectBlendAdditive;
  old.blendValue = 12;
  old.decelerating = 1;
  old.deceleration = 0.5;
  old.margin = 640;

  // Move angle 256 points straight down, so all of the speed 6.4 goes into vy; draw angle 300 is
  // stored apart from the move angle.
  const int16_t slot = SpawnEffect(5, 10.0, 20.0, 300, 256, 6.4, 1, 2.0);
  ASSERT_EQ(slot, 256);
  const Effect& e = EffectTable[slot];
  EXPECT_EQ(e.state, EFFECT_SPAWNED);
  EXPECT_EQ(e.age, 0);
  EXPECT_EQ(e.kind, 5);
  EXPECT_EQ(e.frame, 0);
  EXPECT_EQ(e.phase, 0);
  EXPECT_EQ(e.noWind, 0);
  EXPECT_EQ(e.drawAngle, 300);
  EXPECT_EQ(e.moveAngle, 256);
  EXPECT_EQ(e.x, 10.0);
  EXPECT_EQ(e.y, 20.0);
  EXPECT_EQ(e.speed, 6.4);
  EXPECT_NEAR(e.vx, 0.0, 1e-12);  // straight down
  EXPECT_NEAR(e.vy, 6.4, 1e-12);
  EXPECT_EQ(e.extraVY, 0.0);
  // The defaults a spawn sets before any kind's set-up: no blend, value 255, margin 60.
  EXPECT_EQ(e.blendMode, kEffectBlendNone);
  EXPECT_EQ(e.blendValue, 255);
  EXPECT_EQ(e.scale, 2.0);
  EXPECT_EQ(e.decelerating, 0);
  EXPECT_EQ(e.deceleration, 0.0);
  EXPECT_EQ(e.margin, 60);
}

// A kind above 100 is stored as kind minus 100 with deceleration speed / 32, here 6.4 / 32 = 0.2;
// angle 512 points left, so vx is -6.4.
TEST_F(EffectsTest, KindAbove100SpawnsTheKindDecelerating) {
  const int16_t slot = SpawnEffect(103, 0.0, 0.0, 0, 512, 6.4, 1, 1.0);
  const Effect& e = EffectTable[slot];
  EXPECT_EQ(e.kind, 3);
  EXPECT_EQ(e.decelerating, 1);
  EXPECT_DOUBLE_EQ(e.deceleration, 6.4 / 32);
  EXPECT_NEAR(e.vx, -6.4, 1e-12);
}

TEST_F(EffectsTest, SpawnVariantsSetTheirOwnExtras) {
  // The decelerating variant takes kind, x, y, draw angle, move angle, speed and layer; 3.2 / 32 =
  // 0.1, and layer 2 puts it at slot 600.
  const int16_t decel = SpawnEffectDecelerating(2, 1.0, 2.0, 10, 0, 3.2, 2);
  EXPECT_EQ(decel, 600);
  EXPECT_EQ(EffectTable[decel].kind, 2);
  EXPECT_EQ(EffectTable[decel].decelerating, 1);
  EXPECT_DOUBLE_EQ(EffectTable[decel].deceleration, 0.1);
  EXPECT_EQ(EffectTable[decel].scale, 1.0);

  // The wind-flag variant's last argument ends up in noWind; layer 0 starts at slot 0.
  const int16_t calm = SpawnEffectWithWindFlag(0, 1.0, 2.0, 0, 0, 0.0, 0, 1);
  EXPECT_EQ(calm, 0);
  EXPECT_EQ(EffectTable[calm].noWind, 1);

  // The at-frame variant has no layer argument and lands at 256, the first slot of layer 1, with
  // the given start picture 3.
  const int16_t late = SpawnEffectAtFrame(23, 1.0, 2.0, 0, 0, 0.0, 3);
  EXPECT_EQ(late, 256);
  EXPECT_EQ(EffectTable[late].frame, 3);

  // One angle serves as both draw and move angle; slot 600 already holds the decelerating effect
  // from above, so this spawn takes 601.
  SpawnEffectAlignedAtFrame(9, 1.0, 2.0, 700, 1.0, 4, 2);
  EXPECT_EQ(EffectTable[601].drawAngle, 700);
  EXPECT_EQ(EffectTable[601].moveAngle, 700);
  EXPECT_EQ(EffectTable[601].frame, 4);
  // A start frame of 0 or less leaves the first picture.
  SpawnEffectAlignedAtFrame(9, 1.0, 2.0, 700, 1.0, -2, 2);
  EXPECT_EQ(EffectTable[602].frame, 0);
}

// ---- the update --------------------------------------------------------------

std::vector<std::pair<int16_t, int32_t>> g_calls;
// Handlers get only the slot, so the calls are logged in this global together with the age seen at
// call time.
void RecordCall(int16_t slot) { g_calls.emplace_back(slot, EffectTable[slot].age); }

TEST_F(EffectsTest, UpdateRunsLiveEffectsOfTheLayerInSlotOrderWithTheirAgeAdvanced) {
  g_calls.clear();
  StageNumber = 35;
  // Kind 31 is a stage kind, so on stage 35 it is dispatched through this table entry rather than
  // through EffectHandlerTable.
  StageEffectHandlers[1][35] = RecordCall;
  Spawn(31, 0, 0, 0, 0);                      // 256
  Spawn(31, 0, 0, 0, 0);                      // 257
  Spawn(31, 0, 0, 0, 0);                      // 258
  EffectTable[257].state = EFFECT_FREE;       // freed: skipped
  SpawnEffect(31, 0, 0, 0, 0, 0.0, 2, 1.0);   // 600: another layer
  // Freeing 257 and spawning again reuses it, so the later spawn sits before 258 and runs first:
  // the update goes in slot order, not spawn order.
  Spawn(31, 0, 0, 0, 0);                      // 257 again, after 258
  // One below kEffectAgeWrap advances to 0, so the age wraps instead of growing; the handler
  // already sees the advanced value.
  EffectTable[258].age = kEffectAgeWrap - 1;  // wraps to 0

  UpdateEffects(1);
  const std::vector<std::pair<int16_t, int32_t>> want = {{256, 1}, {257, 1}, {258, 0}};
  EXPECT_EQ(g_calls, want);
  // The effect in layer 2 was not visited by UpdateEffects(1), so its age is still 0.
  EXPECT_EQ(EffectTable[600].age, 0);
}

// Kind 33 and kind -1 are not dispatched at all: they neither age nor leave the spawned state.
TEST_F(EffectsTest, KindsOutside0To32AreNeverUpdated) {
  const int16_t slot = Spawn(33, 0, 0, 0, 0);
  // The kind is overwritten after spawning, so slot 257 holds kind -1 though it was spawned as
  // kind 0.
  EffectTable[Spawn(0, 0, 0, 0, 0)].kind = -1;
  // A decelerating kind 133 is kind 33.
  const int16_t other = Spawn(133, 0, 0, 0, 0);
  // Kind 133 was stored as 33, so it is skipped like the others.
  Run(3);
  EXPECT_EQ(EffectTable[slot].age, 0);
  EXPECT_EQ(EffectTable[slot].state, EFFECT_SPAWNED);
  EXPECT_EQ(EffectTable[257].age, 0);
  EXPECT_EQ(EffectTable[other].kind, 33);
  EXPECT_EQ(EffectTable[other].age, 0);
}

// On its first call the handler moves the effect from spawned to running, and on every call it
// moves x by 1, so two frames take x from 100 to 102.
void SetUpAndRun(int16_t slot) {
  Effect& e = EffectTable[slot];
  if (e.state == EFFECT_SPAWNED) e.state = EFFECT_RUNNING;
  e.x += 1.0;
}

TEST_F(EffectsTest, StageKindsRunOnlyWhereTheirStageRegisteredThem) {
  // Registered only for kind 31 on stage 35.
  StageEffectHandlers[31 - kStageEffectKindFirst][35] = SetUpAndRun;
  struct Case {
    int16_t stage;
    int16_t kind;
    bool runs;
  };
  // clang-format off
  const Case cases[] = {
      {35, 31, true},   // registered here
      {42, 31, false},  // the same kind on another stage
      {35, 30, false},  // another kind on the same stage
      {35, 32, false},
      {2, 30, false},
      {0, 31, false},
      {44, 31, false},  // beyond the last stage
      {-3, 31, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stage) + " kind " + std::to_string(c.kind));
    for (Effect& e : EffectTable) e = Effect{};
    StageNumber = c.stage;
    const int16_t slot = Spawn(c.kind, 100.0, 100.0, 0, 0);
    Run(2);
    if (c.runs) {
      EXPECT_EQ(EffectTable[slot].state, EFFECT_RUNNING);
      EXPECT_EQ(EffectTable[slot].x, 102.0);
    } else {
      // Never set up: it stays spawned (so it is not drawn) and keeps its slot.
      EXPECT_EQ(EffectTable[slot].state, EFFECT_SPAWNED);
      EXPECT_EQ(EffectTable[slot].x, 100.0);
      // An unregistered stage kind still ages each frame, two here, but is never moved or set up.
      EXPECT_EQ(EffectTable[slot].age, 2);
      // The slot is not freed, so the next spawn takes the one after it.
      EXPECT_EQ(Spawn(0, 0, 0, 0, 0), slot + 1);
    }
  }
}

// ---- set-up of each kind -----------------------------------------------------

// Every named kind is the number its handler animates: a caller that spawns
// EFFECT_FIREBALL_SMALL gets the kind-2 fireball, whatever file it is in.
TEST_F(EffectsTest, EveryNamedKindIsAnimatedByItsOwnHandler) {
  struct Case {
    const char* name;
    EffectKind kind;
    int number;
    EffectHandler handler;
  };
  const Case cases[] = {
      {"FIREBALL_LARGE", EFFECT_FIREBALL_LARGE, 0, UpdateKind00FireballEffect},
      {"FIREBALL_MEDIUM", EFFECT_FIREBALL_MEDIUM, 1, UpdateKind01FireballEffect},
      {"FIREBALL_SMALL", EFFECT_FIREBALL_SMALL, 2, UpdateKind02FireballEffect},
      {"FIREBALL_TINY", EFFECT_FIREBALL_TINY, 3, UpdateKind03FireballEffect},
      {"SHOCK_RING", EFFECT_SHOCK_RING, 4, UpdateKind04ShockRingEffect},
      {"DEBRIS_LARGE", EFFECT_DEBRIS_LARGE, 5, UpdateKind05DebrisEffect},
      {"DEBRIS_SMALL", EFFECT_DEBRIS_SMALL, 6, UpdateKind06DebrisEffect},
      {"DEBRIS_SMALL_B", EFFECT_DEBRIS_SMALL_B, 7, UpdateKind06DebrisEffect},
      {"CASING", EFFECT_CASING, 8, UpdateKind08CasingEffect},
      {"SPARK", EFFECT_SPARK, 9, UpdateKind09SparkEffect},
      {"ALT_FIREBALL_LARGE", EFFECT_ALT_FIREBALL_LARGE, 10, UpdateKind10AltFireballEffect},
      {"ALT_FIREBALL_MEDIUM", EFFECT_ALT_FIREBALL_MEDIUM, 11, UpdateKind11AltFireballEffect},
      {"ALT_FIREBALL_SMALL", EFFECT_ALT_FIREBALL_SMALL, 12, UpdateKind12AltFireballEffect},
      {"ALT_DEBRIS_LARGE", EFFECT_ALT_DEBRIS_LARGE, 13, UpdateKind13AltDebrisEffect},
      {"ALT_DEBRIS_MEDIUM", EFFECT_ALT_DEBRIS_MEDIUM, 14, UpdateKind14AltDebrisEffect},
      {"ALT_DEBRIS_SMALL", EFFECT_ALT_DEBRIS_SMALL, 15, UpdateKind15AltDebrisEffect},
      {"PUFF", EFFECT_PUFF, 16, UpdateKind16PuffEffect},
      {"TRAIL_PUFF", EFFECT_TRAIL_PUFF, 17, UpdateKind17TrailPuffEffect},
      {"IMPACT_PUFF", EFFECT_IMPACT_PUFF, 18, UpdateKind18PuffEffect},
      {"EXHAUST_PUFF", EFFECT_EXHAUST_PUFF, 19, UpdateKind19ExhaustPuffEffect},
      {"DASH_PUFF", EFFECT_DASH_PUFF, 20, UpdateKind20PuffEffect},
      {"ROLLING_PIECE", EFFECT_ROLLING_PIECE, 21, UpdateKind21RollingPieceEffect},
      {"CHUNK", EFFECT_CHUNK, 22, UpdateKind22ChunkEffect},
      {"CHUNK_B", EFFECT_CHUNK_B, 23, UpdateKind23ChunkEffect},
      {"CHUNK_C", EFFECT_CHUNK_C, 24, UpdateKind23ChunkEffect},
      {"FLASH", EFFECT_FLASH, 25, UpdateKind25FlashEffect},
      {"SMOKE_TRAIL", EFFECT_SMOKE_TRAIL, 26, UpdateKind26SmokeTrailEffect},
      {"BIG_SMOKE", EFFECT_BIG_SMOKE, 27, UpdateKind27BigSmokeEffect},
      {"IMPACT_FLASH", EFFECT_IMPACT_FLASH, 28, UpdateKind28ImpactFlashEffect},
      {"HIT_SPARK", EFFECT_HIT_SPARK, 29, UpdateKind29HitSparkEffect},
      {"STAGE_A", EFFECT_STAGE_A, 30, UpdateKind30StageEffect},
      {"STAGE_B", EFFECT_STAGE_B, 31, UpdateKind31StageEffect},
      {"STAGE_C", EFFECT_STAGE_C, 32, UpdateKind32StageEffect},
  };
  // The table must list every kind; kinds 7 and 24 share the handlers of 6 and 23.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(kEffectKinds));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(c.kind), c.number);
    // EffectHandlerTable is indexed by the kind number itself.
    EXPECT_EQ(EffectHandlerTable[c.kind], c.handler);
    const int16_t slot = Spawn(c.kind, 300.0, 200.0, 0, 0.0);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(EffectTable[slot].kind, c.number);
    // Freeing the slot lets the next case spawn into it again.
    EffectTable[slot].state = EFFECT_FREE;
  }
}

// Each standard kind's handler, on its first update, replaces the spawn defaults with its own
// blend, margin and first picture. Stage kinds 30 to 32 have no handler set in this fixture, so
// the table stops at 29.
TEST_F(EffectsTest, EachKindSetsItsBlendMarginAndFirstPicture) {
  struct Case {
    int16_t kind;
    int16_t blendMode, blendValue, margin, frame;
  };
  const int16_t kNone = kEffectBlendNone, kAdd = kEffectBlendAdditive, kAlpha = kEffectBlendAlpha;
  // Kind 3 shows additive because it is spawned into even slot 256 (see
  // SmallFireballsAlternateGlowingAndPlainBySlot); kind 21 starts at picture 11.
  const Case cases[] = {
      {0, kAlpha, 255, 100, 0},  {1, kAlpha, 255, 64, 0},   {2, kAlpha, 255, 40, 0},
      {3, kAdd, 255, 24, 0},     {4, kAdd, 255, 640, 0},    {5, kAlpha, 255, 19, 0},
      {6, kAlpha, 255, 12, 0},   {7, kAlpha, 255, 12, 0},   {8, kNone, 255, 4, 0},
      {9, kAdd, 255, 60, 0},     {10, kAlpha, 192, 128, 0}, {11, kAlpha, 192, 64, 0},
      {12, kAlpha, 192, 32, 0},  {13, kAlpha, 255, 48, 0},  {14, kAlpha, 255, 32, 0},
      {15, kAlpha, 255, 24, 0},  {16, kNone, 255, 12, 0},   {17, kNone, 255, 12, 0},
      {18, kNone, 255, 16, 0},   {19, kNone, 255, 32, 0},   {20, kNone, 255, 24, 0},
      {21, kAlpha, 255, 40, 11}, {22, kAlpha, 255, 60, 0},  {23, kAlpha, 255, 60, 0},
      {24, kAlpha, 255, 60, 0},  {25, kAdd, 255, 32, 0},    {26, kNone, 255, 16, 0},
      {27, kAdd, 128, 100, 0},   {28, kAdd, 128, 24, 0},    {29, kAdd, 128, 24, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    for (Effect& e : EffectTable) e = Effect{};
    // At rest in the middle of the view, one frame.
    const int16_t slot = Spawn(c.kind, 300.0, 200.0, 0, 0.0);
    Run(1);
    const Effect& e = EffectTable[slot];
    EXPECT_EQ(e.state, EFFECT_RUNNING);
    EXPECT_EQ(e.blendMode, c.blendMode);
    EXPECT_EQ(e.blendValue, c.blendValue);
    EXPECT_EQ(e.margin, c.margin);
    EXPECT_EQ(e.frame, c.frame);
  }
}

TEST_F(EffectsTest, SmallFireballsAlternateGlowingAndPlainBySlot) {
  for (int i = 0; i < 4; ++i) Spawn(3, 300.0, 200.0, 0, 0.0);
  Run(1);
  // Slots 256 and 258 glow additively, 257 and 259 blend by alpha: the choice alternates with the
  // slot.
  EXPECT_EQ(EffectTable[256].blendMode, kEffectBlendAdditive);
  EXPECT_EQ(EffectTable[257].blendMode, kEffectBlendAlpha);
  EXPECT_EQ(EffectTable[258].blendMode, kEffectBlendAdditive);
  EXPECT_EQ(EffectTable[259].blendMode, kEffectBlendAlpha);
}

TEST_F(EffectsTest, PuffsAreLargerInTheFirstAndLastArea) {
  struct Case {
    int16_t area;
    int16_t margin16, margin17;
  };
  // Areas 0 and 3 give kinds 16 and 17 the margins 20 and 32; areas 1 and 2 give both 12.
  const Case cases[] = {{0, 20, 32}, {1, 12, 12}, {2, 12, 12}, {3, 20, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    for (Effect& e : EffectTable) e = Effect{};
    AreaIndex = c.area;
    Spawn(16, 300.0, 200.0, 0, 0.0);
    Spawn(17, 300.0, 200.0, 0, 0.0);
    Run(1);
    EXPECT_EQ(EffectTable[256].margin, c.margin16);
    EXPECT_EQ(EffectTable[257].margin, c.margin17);
  }
}

TEST_F(EffectsTest, SparkPicksItsPictureRowByDirection) {
  struct Case {
    int16_t moveAngle;
    int16_t frame;
  };
  // With 1024 angle units a turn, angles 257 to 767 point left of straight down and straight up
  // and take picture 1; the boundaries 256 and 768 take picture 0.
  const Case cases[] = {{0, 0}, {256, 0}, {257, 1}, {512, 1}, {767, 1}, {768, 0}, {900, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moveAngle);
    for (Effect& e : EffectTable) e = Effect{};
    Spawn(9, 300.0, 200.0, c.moveAngle, 0.0);
    Run(1);
    EXPECT_EQ(EffectTable[256].frame, c.frame);
  }
}

TEST_F(EffectsTest, HitSparkKeepsItsLastFrameAndPeriodByVariant) {
  // The move angle picks the variant: 0 sets picture 0, phase 5 and noWind 3, and 1 sets picture
  // 6, phase 10 and noWind 4; variant 1 also lives two frames longer
  // (EachKindLivesItsNumberOfFrames).
  Spawn(29, 300.0, 200.0, 0, 0.0);
  Spawn(29, 300.0, 200.0, 1, 0.0);
  Run(1);
  EXPECT_EQ(EffectTable[256].frame, 0);
  EXPECT_EQ(EffectTable[256].phase, 5);
  EXPECT_EQ(EffectTable[256].noWind, 3);
  EXPECT_EQ(EffectTable[257].frame, 6);
  EXPECT_EQ(EffectTable[257].phase, 10);
  EXPECT_EQ(EffectTable[257].noWind, 4);
}

// ---- motion ------------------------------------------------------------------

// Every kind from (100, 100) at speed 2 to the right, a few frames, with the
// wind blowing (0.5, 0.25) and the scenery scrolling at -0.5: smoke and debris
// go with the wind, puffs with the scenery.
TEST_F(EffectsTest, EachKindMovesAsItsMotionSays) {
  struct Case {
    int16_t kind;
    int frames;
    double x, y;
    int16_t frame;
  };
  // Gravity adds 0 + 0.24 + 0.48 + 0.72 = 6 x 0.24 over four frames, and the wind adds 4 x 0.25.
  const double debrisY = 100.0 + 6 * kDebrisGravity + 4 * 0.25;
  const Case cases[] = {
      // Smoke: velocity, wind, and a sink growing by 0.03 a frame (0, .03, .06, ...).
      {0, 5, 112.5, 100.0 + 0.30 + 1.25, 1},
      {1, 5, 112.5, 100.0 + 0.30 + 1.25, 1},
      {2, 4, 110.0, 100.0 + 0.18 + 1.00, 1},
      {3, 4, 110.0, 100.0 + 0.18 + 1.00, 1},
      {10, 6, 115.0, 100.0 + 0.45 + 1.50, 1},
      {11, 6, 115.0, 100.0 + 0.45 + 1.50, 1},
      {12, 6, 115.0, 100.0 + 0.45 + 1.50, 1},
      // Big smoke: no wind, no sinking.
      {27, 6, 112.0, 100.0, 1},
      // Debris: velocity, gravity 0.24 from the second frame on, wind.
      {5, 4, 110.0, debrisY, 1},
      {6, 4, 110.0, debrisY, 1},
      {7, 4, 110.0, debrisY, 1},
      {13, 4, 110.0, debrisY, 1},
      {14, 4, 110.0, debrisY, 1},
      {15, 4, 110.0, debrisY, 1},
      // Puffs drift with the scenery, not the wind.
      {16, 4, 106.0, 100.0, 1},
      {17, 4, 106.0, 100.0, 1},
      {18, 5, 107.5, 100.0, 1},
      {19, 5, 107.5, 100.0, 1},
      {20, 4, 106.0, 100.0, 1},
      // A smoke trail spawned with move angle 0 moves plainly.
      {26, 4, 108.0, 100.0, 1},
      // Sparks fall at 0.12 and step two pictures every 4 frames.
      {9, 4, 108.0, 100.0 + 0.12 * 6, 2},
      // Chunks fall at 0.24, no wind; the picture stays.
      {22, 4, 108.0, 100.0 + 0.24 * 6, 0},
      {23, 4, 108.0, 100.0 + 0.24 * 6, 0},
      {24, 4, 108.0, 100.0 + 0.24 * 6, 0},
      // A rolling piece flies straight until it lands.
      {21, 4, 108.0, 100.0, 11},
      // Rings and flashes stay where they are.
      {4, 4, 100.0, 100.0, 0},
      {25, 2, 100.0, 100.0, 7},
      {28, 3, 100.0, 100.0, 1},
      {29, 3, 100.0, 100.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    for (Effect& e : EffectTable) e = Effect{};
    WindX = 0.5;
    WindY = 0.25;
    AutoScrollSpeed = -0.5;
    // Angle 0 at speed 2 gives vx 2 and vy 0. Kind 0 over five frames: x = 100 + 5 x 2 + 5 x 0.5 =
    // 112.5, and y = 100 + 5 x 0.25 + (0 + 0.03 + 0.06 + 0.09 + 0.12). Puffs over four frames: 100
    // + 8 - 4 x 0.5 = 106.
    const int16_t slot = Spawn(c.kind, 100.0, 100.0, 0, 2.0);
    Run(c.frames);
    const Effect& e = EffectTable[slot];
    EXPECT_EQ(e.state, EFFECT_RUNNING);
    EXPECT_NEAR(e.x, c.x, 1e-9);
    EXPECT_NEAR(e.y, c.y, 1e-9);
    EXPECT_EQ(e.frame, c.frame);
  }
}

// Each kind is still running after lastFrameAlive updates and free after one more. The rows with a
// different angle or speed show that these do not change the lifetime, except for kind 29, where
// the angle picks the variant.
TEST_F(EffectsTest, EachKindLivesItsNumberOfFrames) {
  struct Case {
    int16_t kind;
    int16_t moveAngle;
    double speed;
    int lastFrameAlive;
  };
  const Case cases[] = {
      {0, 0, 0.0, 59},   {1, 0, 0.0, 59},   {2, 0, 0.0, 47},  {3, 0, 0.0, 47},   {10, 0, 0.0, 71},
      {11, 0, 0.0, 71},  {12, 0, 0.0, 71},  {27, 0, 0.0, 53}, {16, 0, 0.0, 23},  {17, 0, 0.0, 23},
      {18, 0, 0.0, 29},  {19, 0, 0.0, 29},  {20, 0, 0.0, 23}, {26, 0, 0.0, 23},  {26, 1, 0.0, 23},
      {25, 0, 0.0, 11},  {25, 0, 1.0, 11},  {28, 0, 0.0, 17}, {29, 0, 0.0, 17},  {29, 1, 0.0, 19},
      {9, 0, 0.0, 23},   {9, 512, 0.0, 23}, {4, 0, 0.0, 104}, {22, 0, 0.0, 142}, {5, 0, 0.0, 100},
      {13, 0, 0.0, 100}, {21, 0, 0.0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " angle " + std::to_string(c.moveAngle));
    for (Effect& e : EffectTable) e = Effect{};
    const int16_t slot = Spawn(c.kind, 300.0, 100.0, c.moveAngle, c.speed);
    // y 100 on an empty map: nothing cuts the life short by landing.
    Run(c.lastFrameAlive);
    EXPECT_EQ(EffectTable[slot].state, EFFECT_RUNNING);
    Run(1);
    EXPECT_EQ(EffectTable[slot].state, EFFECT_FREE);
  }
}

TEST_F(EffectsTest, FireballFadesOverItsLastTwoPictures) {
  const int16_t slot = Spawn(0, 300.0, 200.0, 0, 0.0);
  struct Step {
    int frames;
    int16_t frame, blendValue;
  };
  // Picture 10 from frame 50 (toward 160 by 16), picture 11 from 55 (toward 64).
  const Step steps[] = {{49, 9, 255}, {1, 10, 239}, {4, 10, 175}, {1, 11, 159}, {4, 11, 95}};
  // The steps are cumulative: frame 49, then 50, 54, 55 and 59. The value falls by 16 each frame
  // across both pictures, from 255 to 239 at frame 50, 175 at frame 54, 159 at 55 and 95 at 59.
  for (const Step& s : steps) {
    Run(s.frames);
    EXPECT_EQ(EffectTable[slot].frame, s.frame);
    EXPECT_EQ(EffectTable[slot].blendValue, s.blendValue);
  }
}

TEST_F(EffectsTest, DeceleratingSmokeSlowsRestsTwentyFourFramesThenDriftsBack) {
  // Kind 0 decelerating at 4 px per frame loses 4 / 32 each frame.
  const int16_t slot = Spawn(100, 100.0, 100.0, 0, 4.0);
  // Deceleration is 4 / 32 = 0.125. The checks show that vx holds the speed from before the
  // frame's slowing: after frame 1 vx is 4.0 and speed 3.875. After 32 frames the speed is 4 - 32
  // x 0.125 = 0. Phase then counts the resting frames, and the deceleration becomes 0.0625.
  const Effect& e = EffectTable[slot];
  struct Step {
    int frames;
    double vx, speed;
    int16_t phase;
  };
  // clang-format off
  const Step steps[] = {
      {1, 4.0, 3.875, 0},       // moved at full speed, then slowed
      {1, 3.875, 3.75, 0},
      {30, 0.125, 0.0, 1},      // frame 32: at rest, the slowing halves
      {1, 0.0, 0.0, 2},         // resting ...
      {23, 0.0, -0.0625, 25},   // frame 56: the rest is over
      {1, -0.0625, -0.125, 26}, // drifting back
  };
  // clang-format on
  for (const Step& s : steps) {
    // The steps are cumulative: frames 1, 2, 32, 33, 56 and 57.
    Run(s.frames);
    EXPECT_DOUBLE_EQ(e.vx, s.vx);
    EXPECT_DOUBLE_EQ(e.speed, s.speed);
    EXPECT_EQ(e.phase, s.phase);
  }
  const double before = e.x;
  Run(1);
  // x moves by the vx left from the frame before (-0.0625), not by the new speed -0.125, and the
  // effect is still alive.
  EXPECT_DOUBLE_EQ(e.x, before - 0.0625);
  EXPECT_EQ(e.state, EFFECT_RUNNING);
}

TEST_F(EffectsTest, WindPushesSmokeAndDebrisUnlessTheSmokeIsCalm) {
  struct Case {
    int16_t kind;
    uint8_t noWind;
    double x, y;
  };
  const Case cases[] = {
      {0, 0, 101.0, 99.5},
      {0, 1, 100.0, 100.0},
      {2, 0, 101.0, 99.5},
      {2, 1, 100.0, 100.0},
      // Debris always goes with the wind.
      {5, 1, 101.0, 99.5},
      // Puffs never do.
      {16, 0, 100.0, 100.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " noWind " + std::to_string(c.noWind));
    for (Effect& e : EffectTable) e = Effect{};
    WindX = 1.0;
    WindY = -0.5;
    // Speed 0, so any movement in one frame is the wind (1, -0.5) alone.
    const int16_t slot = SpawnEffectWithWindFlag(c.kind, 100.0, 100.0, 0, 0, 0.0, 1, c.noWind);
    // Smoke kinds 0 and 2 skip the wind when noWind is set, debris kind 5 ignores the flag, and
    // puff kind 16 never takes the wind.
    Run(1);
    EXPECT_DOUBLE_EQ(EffectTable[slot].x, c.x);
    EXPECT_DOUBLE_EQ(EffectTable[slot].y, c.y);
  }
}

TEST_F(EffectsTest, ShockRingGrowsFasterAndFadesOnceLargerThanItsPicture) {
  const int16_t slot = Spawn(4, 300.0, 200.0, 0, 0.0);
  const Effect& e = EffectTable[slot];
  Run(1);
  // The growth itself grows by 0.005 each frame: +0.005, then +0.010.
  EXPECT_DOUBLE_EQ(e.scale, 0.105);
  Run(1);
  EXPECT_DOUBLE_EQ(e.scale, 0.115);
  // Scale 0.1 + 0.005 x n(n + 1) / 2: 1.15 after 20 frames, 1.255 after 21.
  Run(18);
  EXPECT_EQ(e.blendValue, 255);
  // The first frame past scale 1.15, at 1.255, takes the blend value from 255 down by 3.
  Run(1);
  EXPECT_EQ(e.blendValue, 252);
}

TEST_F(EffectsTest, DebrisFragmentsMoveAlongTheirPathAndVanishInTheGround) {
  FillTileRow(5);  // y 160-191
  // Kind 5 at angle 256 falls straight down at 4 px a frame. Row 5 spans y 160 to 191.
  const int16_t slot = Spawn(5, 100.0, 150.0, 256, 4.0);
  const Effect& e = EffectTable[slot];
  Run(1);
  EXPECT_NEAR(e.x, 100.0, 1e-12);
  EXPECT_DOUBLE_EQ(e.y, 154.0);
  Run(1);
  // Gravity starts on the second frame: 154 + 4 + 0.24 = 158.24; the next step adds 4.48 and
  // reaches 162.72.
  EXPECT_DOUBLE_EQ(e.y, 154.0 + 4.0 + kDebrisGravity);
  EXPECT_EQ(e.state, EFFECT_RUNNING);
  // The third step reaches y 162.72, inside the floor.
  Run(1);
  EXPECT_EQ(e.state, EFFECT_FREE);
}

TEST_F(EffectsTest, DebrisPicturesCycleAndFadeAfterSixteenFrames) {
  const int16_t slot = Spawn(6, 300.0, 50.0, 768, 8.0);
  const Effect& e = EffectTable[slot];
  // Kind 6 at angle 768 flies up from y 50, away from any ground, so it lives through all the
  // checked frames.
  Run(16);
  EXPECT_EQ(e.blendValue, 255);
  EXPECT_EQ(e.frame, 4);
  // Past 16 frames the blend value drops by 3 per frame. Pictures 4 at age 16, 5 at age 23 and 0
  // at age 24.
  Run(1);
  EXPECT_EQ(e.blendValue, 252);
  Run(6);
  EXPECT_EQ(e.frame, 5);
  Run(1);  // frame 24: back to the first picture
  EXPECT_EQ(e.frame, 0);
}

TEST_F(EffectsTest, ChunksBounceOffTheGroundAtHalfSpeed) {
  FillTileRow(5);
  // A draw angle of 10 shows the spin: 2 units less each frame.
  const int16_t slot = Spawn(22, 100.0, 150.0, 256, 4.0, 10);
  const Effect& e = EffectTable[slot];
  Run(1);
  EXPECT_DOUBLE_EQ(e.y, 154.0);
  EXPECT_EQ(e.drawAngle, 8);
  // Its box (2 px below) would reach 160.24: back to 154, bouncing up at
  // half of its speed, 4.48 with this frame's fall.
  Run(1);
  EXPECT_DOUBLE_EQ(e.y, 154.0);
  // The bounce sends it back up at half of the fall speed: 4.48 / 2 = 2.24. The horizontal speed
  // stays near 0.
  EXPECT_NEAR(e.vy, -2.24, 0.01);
  EXPECT_NEAR(e.vx, 0.0, 0.05);
  EXPECT_EQ(e.drawAngle, 6);
}

TEST_F(EffectsTest, ChunksStartFadingAtTheirLastPictureTime) {
  const int16_t slot = Spawn(24, 300.0, 0.0, 0, 0.0);
  const Effect& e = EffectTable[slot];
  // Kind 24 at rest keeps full alpha for 111 frames.
  Run(111);
  EXPECT_EQ(e.blendValue, 255);
  Run(1);  // 112 / 16 = 7
  // At age 112 the blend value drops by 8.
  EXPECT_EQ(e.blendValue, 247);
}

TEST_F(EffectsTest, CasingTakesARandomSpeedAndSpinsAgainstItsFlight) {
  // The first draw after seeding with 1 is 41: 41 mod 5 + 10 = 11 tenths.
  struct Case {
    int16_t moveAngle;
    double speed;
    double vx;
    int16_t drawAngle, spin;
  };
  // Draw 41 gives 41 mod 5 + 10 = 11, a factor of 1.1 on the speed: 2.0 becomes vx 2.2. Flying
  // right, it is drawn at 896 - 8 and spins -8; flying left, at 640 + 8 and spins +8. From then on
  // the move angle field holds the spin.
  const Case cases[] = {
      {0, 2.0, 2.2, 896 - 8, -8},
      {512, 2.0, -2.2, 640 + 8, 8},
      {256, 2.0, 0.0, 256, 256},  // straight down: the move angle is kept as its spin
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moveAngle);
    for (Effect& e : EffectTable) e = Effect{};
    SeedGameRandom(1);
    const int16_t slot = Spawn(8, 300.0, 100.0, c.moveAngle, c.speed);
    Run(1);
    const Effect& e = EffectTable[slot];
    // Within the same first frame, 0.02 of drag pulls vx toward zero, and a vx of 0 is left as it
    // is.
    EXPECT_NEAR(e.vx, c.vx + (c.vx > 0 ? -0.02 : c.vx < 0 ? 0.02 : 0.0), 1e-12);
    EXPECT_EQ(e.drawAngle, c.drawAngle);
    EXPECT_EQ(e.moveAngle, c.spin);
    // One step of the generator from seed 1 (times 214013 plus 2531011), so the set-up takes
    // exactly one draw.
    EXPECT_EQ(GameRandomState, 1u * 214013u + 2531011u);  // exactly one draw
  }
}

TEST_F(EffectsTest, CasingMarginFollowsItsGunsPicture) {
  struct Case {
    int16_t frame, margin;
  };
  // The start picture sets the margin: pictures 0 to 3 give 4, 6, 8 and 10, and picture 4 falls
  // back to 4.
  const Case cases[] = {{0, 4}, {1, 6}, {2, 8}, {3, 10}, {4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    for (Effect& e : EffectTable) e = Effect{};
    const int16_t slot = SpawnEffectAtFrame(8, 300.0, 100.0, 0, 0, 1.0, c.frame);
    Run(1);
    EXPECT_EQ(EffectTable[slot].margin, c.margin);
  }
}

TEST_F(EffectsTest, CasingBouncesOnceAndEndsAtItsSecondTouchOfTheGround) {
  FillTileRow(5);  // y 160
  // Gravity is added from the first frame: 0.24 x (1 + ... + 9) = 10.8, which puts it at 160.8 on
  // frame 9, past the top of row 5 at y 160.
  const int16_t slot = Spawn(8, 100.0, 150.0, 0, 1.0);
  const Effect& e = EffectTable[slot];
  // Falling 0.24 more each frame, it reaches 160.8 on its ninth frame.
  Run(8);
  EXPECT_EQ(e.phase, 0);
  Run(1);
  EXPECT_EQ(e.phase, 1);
  // At the first touch it bounces up at 1.9 and loses its horizontal speed. The spin becomes 8 and
  // the draw angle 960.
  EXPECT_DOUBLE_EQ(e.vy, -1.9);
  EXPECT_EQ(e.vx, 0.0);
  EXPECT_EQ(e.moveAngle, 8);
  EXPECT_EQ(e.drawAngle, 960);
  const double restX = e.x;
  Run(1);
  // Resting, it still turns by the spin of 8 each frame.
  EXPECT_EQ(e.drawAngle, 968);
  // The hop: up 1.66, 1.42, ... and down again to 161.1 on frame 24.
  Run(13);
  EXPECT_EQ(e.state, EFFECT_RUNNING);
  EXPECT_DOUBLE_EQ(e.x, restX);
  Run(1);
  // 9 + 1 + 13 = 23 frames alive; on the 24th it touches the ground a second time and is freed.
  EXPECT_EQ(e.state, EFFECT_FREE);
}

TEST_F(EffectsTest, CasingTurnsBackFromAWall) {
  FillTileColumn(5);                                     // x 160-191
  // Draw 41 gives the factor 1.1, so the speed 10 becomes vx 11, enough to reach column 5 (x 160
  // to 191) on the first frame.
  const int16_t slot = Spawn(8, 150.0, 100.0, 0, 10.0);  // vx 11
  const Effect& e = EffectTable[slot];
  Run(1);
  EXPECT_EQ(e.state, EFFECT_RUNNING);
  // At the wall vx turns back to a quarter, -11 / 4, and then the drag of 0.02 pulls it toward
  // zero.
  EXPECT_DOUBLE_EQ(e.vx, -11.0 / 4 + 0.02);
  Run(1);
  EXPECT_EQ(e.state, EFFECT_RUNNING);
  EXPECT_LT(e.x, 160.0);
}

TEST_F(EffectsTest, CasingEndsOffScreenExceptAbove) {
  struct Case {
    double x, y;
    bool ends;
  };
  // With the camera at the origin, only the point above the view (y -200) keeps the casing alive;
  // below, left and right of it, the casing ends on its first frame.
  const Case cases[] = {{300.0, -200.0, false},
                        {300.0, 420.0, true},
                        {-20.0, 100.0, true},
                        {660.0, 100.0, true},
                        {300.0, 100.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    for (Effect& e : EffectTable) e = Effect{};
    const int16_t slot = Spawn(8, c.x, c.y, 0, 0.0);
    Run(1);
    EXPECT_EQ(EffectTable[slot].state, c.ends ? EFFECT_FREE : EFFECT_RUNNING);
  }
}

TEST_F(EffectsTest, RollingPieceLandsAndRollsTwentyFourFrames) {
  FillTileRow(5);  // y 160
  // Thrown down and to the left (move angle 300): its underside, 8 px below,
  // meets the floor on the second frame.
  const int16_t slot = Spawn(21, 400.0, 140.0, 300, 8.0);
  const Effect& e = EffectTable[slot];
  Run(1);
  EXPECT_EQ(e.phase, 0);
  const double flightY = e.y;
  Run(1);
  EXPECT_EQ(e.phase, 1);
  EXPECT_EQ(e.frame, 0);
  EXPECT_EQ(e.age, 0);
  // The landing frame resets the picture and the age and turns the flight into a roll: speed 6.4
  // to the left, no vertical speed, extraVY 4, and the height kept where the flight left it.
  EXPECT_EQ(e.speed, 6.4);
  EXPECT_EQ(e.vx, -6.4);
  EXPECT_EQ(e.vy, 0.0);
  EXPECT_EQ(e.extraVY, 4.0);
  EXPECT_EQ(e.y, flightY);
  const double landX = e.x;
  // Rolling on flat ground: 6.4 px a frame to the left, height kept.
  Run(1);
  // Flat ground keeps the height, and x falls by 6.4 a frame.
  EXPECT_NEAR(e.x, landX - 6.4, 1e-9);
  EXPECT_EQ(e.y, flightY);
  Run(22);
  EXPECT_EQ(e.state, EFFECT_RUNNING);
  EXPECT_NEAR(e.x, landX - 23 * 6.4, 1e-9);
  // 1 + 22 = 23 rolling frames alive; it is freed on the 24th.
  Run(1);
  EXPECT_EQ(e.state, EFFECT_FREE);
}

TEST_F(EffectsTest, RollingPieceFallsOffALedge) {
  // Floor only under columns 0-3 (x below 128).
  for (int col = 0; col < 4; ++col) SetTile(static_cast<int16_t>(col), 5, 1);
  // Speed 0 on the first frame, which only sets the piece up; the fields below then put it into
  // the rolling state by hand.
  const int16_t slot = Spawn(21, 100.0, 148.0, 0, 0.0);
  Effect& e = EffectTable[slot];
  // Landed and rolling right at 6.4 (as the flight would leave it).
  Run(1);
  e.phase = 1;
  e.frame = 0;
  e.age = 0;
  e.speed = 6.4;
  e.vx = 6.4;
  e.vy = 0.0;
  e.extraVY = 4.0;
  // 100 + 4 x 6.4 = 125.6, still above column 3, which ends at x 128.
  Run(4);  // x 125.6, still above the floor
  EXPECT_EQ(e.y, 148.0);
  Run(1);  // past the edge: it falls 4 px a frame
  EXPECT_GT(e.x, 128.0);
  // Past the ledge it drops by extraVY, 4 px a frame.
  EXPECT_DOUBLE_EQ(e.y, 148.0 + 4.0);
  Run(1);
  EXPECT_DOUBLE_EQ(e.y, 148.0 + 8.0);
}

TEST_F(EffectsTest, RollingPieceEndsAfterHittingAWall) {
  FillTileColumn(5);
  const int16_t slot = Spawn(21, 150.0, 100.0, 0, 16.0);
  // Speed 16 from x 150 reaches the wall at 160 on the first frame, and phase 2 marks the hit
  // while the piece stays alive for one more frame.
  Run(1);
  EXPECT_EQ(EffectTable[slot].phase, 2);
  EXPECT_EQ(EffectTable[slot].state, EFFECT_RUNNING);
  Run(1);  // its picture, 11, is already past 5
  EXPECT_EQ(EffectTable[slot].state, EFFECT_FREE);
}

TEST_F(EffectsTest, SmokeTrailDriftsWithTheSceneryOnlyWhenAsked) {
  AutoScrollSpeed = -3.0;
  // For kind 26 the spawn's move angle is the drift flag: only 1 drifts, while 0 and 2 do not.
  Spawn(26, 100.0, 100.0, 1, 0.0);  // phase 1: drifts
  Spawn(26, 100.0, 100.0, 0, 0.0);  // phase 0: moves plainly
  Spawn(26, 100.0, 100.0, 2, 0.0);
  Run(2);
  EXPECT_EQ(EffectTable[256].phase, 1);
  // Once read into phase, the move angle is reset to 0.
  EXPECT_EQ(EffectTable[256].moveAngle, 0);
  // Two frames of scrolling at -3 give 100 - 6 = 94; the others have speed 0 and stay at 100.
  EXPECT_DOUBLE_EQ(EffectTable[256].x, 94.0);
  EXPECT_DOUBLE_EQ(EffectTable[257].x, 100.0);
  EXPECT_DOUBLE_EQ(EffectTable[258].x, 100.0);
}

TEST_F(EffectsTest, CasingsGoWithTheSceneryOnlyInFlight) {
  AutoScrollSpeed = 5.0;
  FlightMode = 1;
  const int16_t casing = Spawn(8, 300.0, 100.0, 256, 0.0);
  Run(1);
  // In flight mode the casing goes with the scroll, +5 in one frame; it fell straight down with
  // speed 0, so x changes only through the scroll.
  EXPECT_DOUBLE_EQ(EffectTable[casing].x, 305.0);
  FlightMode = 0;
  Run(1);
  // With the flight mode off, x stays at 305 the next frame.
  EXPECT_DOUBLE_EQ(EffectTable[casing].x, 305.0);
}

TEST_F(EffectsTest, AFramePeriodOfZeroNeverStepsThePicture) {
  // Stage behaviours pass their own periods to the motion routines.
  const int16_t slot = Spawn(16, 300.0, 100.0, 0, 1.0);
  Run(1);
  for (int i = 0; i < 3; ++i) {
    // Each routine is called with a period of 0, three times over, after the kind's own first
    // update.
    AnimateEffectMove(slot, 0, 6);
    AnimateEffectDrift(slot, 0, 6);
    AnimateEffectSmoke(slot, 0, 12);
    AnimateEffectDebris(slot, -4, 6);
    AnimateEffectChunk(slot, 0, 8);
    AnimateEffectRolling(slot, 0, 6);
  }
  // No call stepped the picture past 0.
  EXPECT_EQ(EffectTable[slot].frame, 0);
}

// ---- the explosion spawners ------------------------------------------------

// The gameplay generator as the game defines it (support/reference_random.h).
using test_support::ReferenceRandom;

TEST_F(EffectsTest, ReferenceGeneratorStartsWithTheKnownSequence) {
  // ReferenceRandom is seeded like the game's generator with 1; its state can be compared with
  // GameRandomState after a spawner has run.
  ReferenceRandom r;
  const int want[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int w : want) EXPECT_EQ(r.Next(), w);
}

// Worked by hand from the draws 41, 18467, 6334, 26500, ... of seed 1.
TEST_F(EffectsTest, SmallExplosionBuildsItsPiecesFromTheDrawsInOrder) {
  // Ring sizes 3 and 2, the core and six debris pieces, all spawned into layer 1 from slot 256 in
  // the order they are built.
  SpawnSmallExplosion(320.0, 200.0, true);
  // Three kind-3 and two kind-2 fireballs decelerating, the kind-2 core,
  // six debris pieces, all in layer 1.
  const int16_t kinds[] = {3, 3, 3, 2, 2, 2, 7, 7, 7, 7, 7, 7};
  // Every ring piece and debris piece decelerates, and only the core (index 5) does not.
  const uint8_t slowing[] = {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(EffectTable[256 + i].state, EFFECT_SPAWNED);
    EXPECT_EQ(EffectTable[256 + i].kind, kinds[i]);
    EXPECT_EQ(EffectTable[256 + i].decelerating, slowing[i]);
  }
  // Slot 268 is free, so nothing was spawned past the twelve, and layer 0 was never used.
  EXPECT_EQ(EffectTable[268].state, EFFECT_FREE);
  EXPECT_EQ(EffectTable[0].state, EFFECT_FREE);

  // Ring piece 1: 41 mod 8 = 1 px out along 18467 mod 1024 = 35, at
  // (6334 mod 18 + 36) / 10 = 5.2, drawn at 26500 mod 1024 = 900.
  const Effect& ring = EffectTable[256];
  EXPECT_EQ(ring.moveAngle, 35);
  EXPECT_EQ(ring.drawAngle, 900);
  EXPECT_DOUBLE_EQ(ring.speed, 5.2);
  EXPECT_NEAR(ring.x, 320.0 + std::cos(35 * 2 * std::numbers::pi / 1024), 1e-3);
  EXPECT_NEAR(ring.y, 200.0 + std::sin(35 * 2 * std::numbers::pi / 1024), 1e-3);
  // The core's angle is the 21st draw, 32391 mod 1024 = 647; it does not move.
  EXPECT_EQ(EffectTable[261].drawAngle, 647);
  EXPECT_EQ(EffectTable[261].speed, 0.0);
  EXPECT_EQ(EffectTable[261].x, 320.0);
  // Debris piece 1 from 14604, 3902, 153, 292, 12382, 17421: speed
  // (6 + 36) / 12, angle 47 + 640, drawn at 153, y 5 - 20, x 0 - 20, kind 7.
  const Effect& debris = EffectTable[262];
  // (6334... no: the debris draw 14604 mod 36 = 6, plus 36, is 42, and 42 / 12 = 3.5.
  EXPECT_DOUBLE_EQ(debris.speed, 3.5);
  EXPECT_EQ(debris.moveAngle, 687);
  EXPECT_EQ(debris.drawAngle, 153);
  EXPECT_EQ(debris.x, 300.0);
  EXPECT_EQ(debris.y, 185.0);
  // Two debris throwers (draws 9741 and 27529), then sound 25: 59 draws.
  ReferenceRandom reference;
  // Rings 5 x 4 = 20 draws, the core 1, debris 6 x 6 = 36 and two throwers 2, for 59 in all.
  for (int i = 0; i < 59; ++i) reference.Next();
  EXPECT_EQ(GameRandomState, reference.state);
  EXPECT_EQ(SeRequested[25], 1);
}

// One explosion as its table row gives it.
struct Recipe {
  const char* name;
  std::function<void(bool withDebris)> spawn;
  // Ring A's piece count and kind, then ring B's; each ring piece takes four draws.
  int ringCountA, ringKindA, ringCountB, ringKindB;
  int distanceFrom, distanceMod;  // r1 mod distanceMod, or distanceFrom minus that
  // The ring speed is (r3 mod speedMod + speedBase) / 10 for ring A and / 20 for ring B.
  int speedMod, speedBase;
  int coreKind;
  // When true, the core's draw angle costs one draw; otherwise it is 0 and takes none.
  bool coreRandomAngle;
  // The debris kind is the base plus d6 mod debrisKindMod; the x offset is d5 mod debrisXMod minus
  // half of debrisXMod.
  int debrisCount, debrisKindBase, debrisKindMod, debrisXMod;
  int debrisSpeedMod, debrisSpeedBase;
  double debrisSpeedDivisor;
  // The layers that the rings, the core and the debris spawn into.
  int ringLayer, coreLayer, debrisLayer;
  int bulletKind;
  // One enemy bullet per entry, each costing one draw to spread its angle.
  std::vector<std::pair<int, double>> bullets;  // base angle, speed
  // The sound id that must be the only one requested.
  int sound;
};

// One effect as a spawner is expected to leave it in the table.
struct Piece {
  int kind;
  uint8_t decelerating;
  double x, y, speed;
  int moveAngle, drawAngle;
  int layer;
};

// The pieces the table row promises, worked out with the reference generator.
std::vector<Piece> ExpectedPieces(const Recipe& r, double x, double y, bool withDebris,
                                  ReferenceRandom& rnd,
                                  std::vector<std::pair<int, double>>& bullets) {
  // The draws are taken in the order the spawners take them: four per ring piece, one for a random
  // core angle, six per debris piece (only with debris), then one per thrower. rnd is advanced
  // here, so its state must match the game generator's afterwards.
  std::vector<Piece> pieces;
  for (int ring = 0; ring < 2; ++ring) {
    const int count = ring == 0 ? r.ringCountA : r.ringCountB;
    for (int i = 0; i < count; ++i) {
      const int r1 = rnd.Next(), r2 = rnd.Next(), r3 = rnd.Next(), r4 = rnd.Next();
      // Either distanceFrom minus the draw mod distanceMod, or just the draw mod distanceMod when
      // distanceFrom is 0: the tiny explosion gives 10 - r1 mod 3, between 8 and 10.
      int distance = r.distanceFrom > 0 ? r.distanceFrom - r1 % r.distanceMod : r1 % r.distanceMod;
      // Integer halving, so an odd distance loses its half: 7 becomes 3.
      if (ring == 1) distance /= 2;
      const int a = r2 % 1024;
      // The ring pieces decelerate; r2 mod 1024 is both the direction of the offset and the move
      // angle, and r4 mod 1024 is the draw angle.
      pieces.push_back({ring == 0 ? r.ringKindA : r.ringKindB, 1,
                        x + distance * std::cos(a * 2 * std::numbers::pi / 1024),
                        y + distance * std::sin(a * 2 * std::numbers::pi / 1024),
                        (r3 % r.speedMod + r.speedBase) / (ring == 0 ? 10.0 : 20.0), a, r4 % 1024,
                        r.ringLayer});
    }
  }
  // This draw comes after all the ring pieces and before the debris, so it must stay in that
  // place.
  const int coreAngle = r.coreRandomAngle ? rnd.Next() % 1024 : 0;
  pieces.push_back({r.coreKind, 0, x, y, 0.0, 0, coreAngle, r.coreLayer});
  if (withDebris) {
    for (int i = 0; i < r.debrisCount; ++i) {
      const int d1 = rnd.Next(), d2 = rnd.Next(), d3 = rnd.Next(), d4 = rnd.Next(), d5 = rnd.Next(),
                d6 = rnd.Next();
      // The y offset d4 mod 41 - 20 lies in [-20, 20], the move angle d2 mod 257 + 640 in [640,
      // 896], and the draw angle is d3 mod 1024.
      pieces.push_back({r.debrisKindBase + d6 % r.debrisKindMod, 1,
                        x + d5 % r.debrisXMod - r.debrisXMod / 2, y + d4 % 41 - 20,
                        (d1 % r.debrisSpeedMod + r.debrisSpeedBase) / r.debrisSpeedDivisor,
                        d2 % 257 + 640, d3 % 1024, r.debrisLayer});
    }
  }
  bullets.clear();
  for (const auto& [base, speed] : r.bullets) {
    const int e = rnd.Next();
    // Bases up to 688 are turned down by the draw mod 33, and larger ones up; 688 itself goes
    // down.
    bullets.emplace_back(base <= 688 ? base - e % 33 : base + e % 33, speed);
  }
  return pieces;
}

// clang-format off
std::vector<Recipe> Recipes() {
  const double X = 320.0, Y = 200.0;
  using B = std::vector<std::pair<int, double>>;
  // The columns follow the Recipe fields in order. For the tiny explosion the debris count is 0,
  // so its debris columns are never read, and it has no throwers.
  return {
      {"player death", [=](bool d) { SpawnPlayerDeathExplosion(X, Y, d); },
       6, 3, 3, 2, 0, 14, 24, 48, 1, true, 8, 6, 2, 41, 18, 36, 24.0, 1, 1, 1,
       15, B{{624, 6.4}, {688, 6.4}, {752, 6.4}, {816, 6.4}, {880, 6.4}}, 9},
      {"large, layer 2", [=](bool d) { SpawnLargeExplosion(X, Y, d, 2); },
       6, 1, 4, 1, 0, 16, 40, 80, 0, false, 10, 5, 3, 121, 32, 64, 12.0, 2, 2, 2,
       15, B{{624, 9.8}, {688, 9.8}, {752, 9.8}, {816, 9.8}, {880, 9.8}}, 23},
      // Behind the enemies the throwers fly with negative speeds.
      {"large, layer 0", [=](bool d) { SpawnLargeExplosion(X, Y, d, 0); },
       6, 1, 4, 1, 0, 16, 40, 80, 0, false, 10, 5, 3, 121, 32, 64, 12.0, 0, 0, 0,
       15, B{{624, -9.8}, {688, -9.8}, {752, -9.8}, {816, -9.8}, {880, -9.8}}, 23},
      {"medium", [=](bool d) { SpawnMediumExplosion(X, Y, d); },
       6, 2, 3, 1, 0, 12, 30, 60, 1, true, 8, 5, 3, 81, 24, 48, 12.0, 1, 1, 1,
       15, B{{624, 9.2}, {688, 9.2}, {816, 9.2}, {880, 9.2}}, 24},
      {"medium B", [=](bool d) { SpawnMediumExplosionB(X, Y, d); },
       6, 3, 3, 2, 0, 14, 24, 48, 1, true, 8, 6, 2, 41, 18, 36, 24.0, 1, 1, 1,
       15, B{{624, 8.6}, {752, 8.6}, {880, 8.6}}, 25},
      {"small", [=](bool d) { SpawnSmallExplosion(X, Y, d); },
       3, 3, 2, 2, 0, 8, 18, 36, 2, true, 6, 6, 2, 41, 18, 36, 12.0, 1, 1, 1,
       15, B{{624, 8.0}, {880, 8.0}}, 25},
      // The tiny explosion has no debris whatever it is asked.
      {"tiny", [=](bool) { SpawnTinyExplosion(X, Y); },
       3, 3, 2, 3, 10, 3, 16, 32, 3, true, 0, 0, 1, 1, 1, 0, 1.0, 1, 1, 1,
       0, B{}, 25},
      {"large collapse", [=](bool d) { SpawnLargeCollapseExplosion(X, Y, d); },
       6, 11, 4, 11, 0, 16, 40, 80, 10, false, 10, 5, 3, 121, 32, 64, 12.0, 1, 1, 1,
       14, B{{624, 9.2}, {688, 8.0}, {752, 9.2}, {816, 8.0}, {880, 9.2}}, 44},
      {"medium collapse, layer 2", [=](bool d) { SpawnMediumCollapseExplosion(X, Y, d, 2); },
       6, 12, 3, 11, 0, 12, 30, 60, 11, true, 8, 5, 3, 81, 24, 48, 12.0, 2, 2, 2,
       14, B{{624, 8.0}, {688, 7.6}, {816, 8.0}, {880, 7.6}}, 45},
      // Rings and debris in the layer asked for, the core in layer 1.
      {"small collapse, layer 0", [=](bool d) { SpawnSmallCollapseExplosion(X, Y, d, 0); },
       3, 12, 2, 12, 0, 8, 18, 36, 12, true, 6, 6, 2, 41, 18, 36, 12.0, 0, 1, 0,
       14, B{{624, 7.2}, {880, 7.2}}, 46},
  };
}
// clang-format on

TEST_F(EffectsTest, ExplosionSpawnersBuildTheirPiecesFromExactDraws) {
  // Each recipe runs both with and without debris from the same clean start: an empty table and
  // bullet pool, no pending sounds, and seed 1.
  for (const Recipe& r : Recipes()) {
    for (const bool withDebris : {true, false}) {
      SCOPED_TRACE(std::string(r.name) + (withDebris ? ", with debris" : ", without debris"));
      for (Effect& e : EffectTable) e = Effect{};
      ResetAllEnemyBullets();
      ClearSoundEffectRequests();
      ClearSoundEffectCooldowns();
      SeedGameRandom(1);
      ReferenceRandom rnd;
      std::vector<std::pair<int, double>> wantBullets;
      const std::vector<Piece> want = ExpectedPieces(r, 320.0, 200.0, withDebris, rnd, wantBullets);
      // The expectations were built first with their own generator, so the spawner under test
      // starts from the same seed.
      r.spawn(withDebris);

      // Each layer fills from its first slot, in the order the pieces are built.
      int next[3] = {kEffectLayerFirst[0], kEffectLayerFirst[1], kEffectLayerFirst[2]};
      // Layer indices 0 to 2 pick the next slot of each layer; on an empty table, each layer's
      // pieces sit in consecutive slots in build order.
      for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        const Piece& p = want[i];
        const Effect& e = EffectTable[next[p.layer]++];
        ASSERT_EQ(e.state, EFFECT_SPAWNED);
        EXPECT_EQ(e.kind, p.kind);
        EXPECT_EQ(e.decelerating, p.decelerating);
        EXPECT_NEAR(e.x, p.x, 1e-3);
        EXPECT_NEAR(e.y, p.y, 1e-3);
        EXPECT_DOUBLE_EQ(e.speed, p.speed);
        EXPECT_EQ(e.moveAngle, p.moveAngle);
        EXPECT_EQ(e.drawAngle, p.drawAngle);
        EXPECT_EQ(e.scale, 1.0);
      }
      // The count of used slots equals the expected count, so no piece was spawned beyond the
      // list.
      int spawned = 0;
      for (const Effect& e : EffectTable) spawned += e.state != EFFECT_FREE;
      EXPECT_EQ(spawned, static_cast<int>(want.size()));

      // The debris throwers, in the first half of the bullet pool (owner 0).
      for (size_t i = 0; i < wantBullets.size(); ++i) {
        SCOPED_TRACE("bullet " + std::to_string(i));
        // Throwers fill the bullet pool from index 0 in the order they are thrown.
        const EnemyBullet& b = EnemyBulletPool[static_cast<int>(i)];
        EXPECT_EQ(b.state, 1);
        EXPECT_EQ(b.kind, r.bulletKind);
        EXPECT_EQ(b.ownerSlot, 0);
        EXPECT_EQ(b.moveAngle, wantBullets[i].first);
        EXPECT_DOUBLE_EQ(b.speed, wantBullets[i].second);
        // seen 1 is what the expectation requires of each thrower; the existing note relates it to
        // culling off screen.
        EXPECT_EQ(b.seen, 1);  // culled off screen
      }
      // The pool entry after the last thrower is still empty.
      EXPECT_EQ(EnemyBulletPool[static_cast<int>(wantBullets.size())].state, 0);
      // The generator advanced by exactly the expected number of draws, no more and no fewer.
      EXPECT_EQ(GameRandomState, rnd.state);
      for (int id = 0; id < kSoundEffectSlots; ++id) {
        EXPECT_EQ(SeRequested[id], id == r.sound ? 1 : 0) << id;
      }
    }
  }
}

TEST_F(EffectsTest, LargeCollapseSoundsHeavierOnStage19) {
  StageNumber = 19;
  // On stage 19 the large collapse requests sound 45 instead of its usual 44.
  SpawnLargeCollapseExplosion(320.0, 200.0, false);
  EXPECT_EQ(SeRequested[45], 1);
  EXPECT_EQ(SeRequested[44], 0);
}

TEST_F(EffectsTest, ExplosionInAFullLayerStillDrawsThrowsAndSounds) {
  // 344 kind-0 effects fill the whole of layer 1, where all of the medium explosion's pieces would
  // go.
  for (int slot = 256; slot < 600; ++slot) Spawn(0, 0, 0, 0, 0);
  SpawnMediumExplosion(320.0, 200.0, true);
  // Rings 9 x 4, core 1, debris 8 x 6, bullets 4.
  ReferenceRandom reference;
  // Ring A 6 and ring B 3 pieces at 4 draws each, the core's 1, 8 debris pieces at 6 each and 4
  // throwers: 89 draws, all taken though no effect could spawn.
  for (int i = 0; i < 36 + 1 + 48 + 4; ++i) reference.Next();
  EXPECT_EQ(GameRandomState, reference.state);
  EXPECT_EQ(EnemyBulletPool[3].state, 1);
  EXPECT_EQ(SeRequested[24], 1);
  // No effect was overwritten: every slot of layer 1 still holds kind 0.
  for (int slot = 256; slot < 600; ++slot) ASSERT_EQ(EffectTable[slot].kind, 0);
}

TEST_F(EffectsTest, AfterTheStageClearOnlyTheExplosionThrowersStillFly) {
  StageClearFlag = 1;
  SpawnSmallExplosion(320.0, 200.0, false);  // kind 15
  // With the stage cleared, the small explosion's two kind-15 throwers are still spawned.
  EXPECT_EQ(EnemyBulletPool[0].state, 1);
  EXPECT_EQ(EnemyBulletPool[1].state, 1);
  ResetAllEnemyBullets();
  SpawnSmallCollapseExplosion(320.0, 200.0, false, 1);  // kind 14
  // The small collapse's kind-14 throwers are refused once the stage is cleared.
  EXPECT_EQ(EnemyBulletPool[0].state, 0);
}

}  // namespace
