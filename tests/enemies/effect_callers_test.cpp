// Which effect each caller spawns: one row per caller, its kind as the game's
// figures give it (hit sparks 29, glances off armour 28, smoke trails 26, the
// blasts' big smoke 27), so that a caller switched to another kind fails here.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "enemies/shot_hits.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/map_fixture.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/weapons.h"
#include "world/world_draw.h"

namespace {

// The kinds of every live effect.
std::set<int32_t> LiveEffectKinds() {
  std::set<int32_t> kinds;
  for (const Effect& effect : EffectTable) {
    if (effect.state != 0) kinds.insert(effect.kind);
  }
  return kinds;
}

// Updates the whole shot pool, player shots first, as the world step does.
void StepShots(int frames) {
  for (int i = 0; i < frames; ++i) {
    UpdateShotRange(0, 97);
    UpdateShotRange(97, 193);
  }
}

// A 40 x 20 map, every cell empty, seen from the origin, with a new game's
// mech standing at (320, 200) facing right.
void QuietWorld() {
  BuildSinCosTables();
  SeedGameRandom(1);
  map_test::UseEmptyMap(40, 20);
  ResetAllEnemies();
  ResetAllShots();
  for (Effect& effect : EffectTable) effect = Effect{};
  CameraX = CameraY = 0;
  ShakeX = ShakeY = 0;
  StageNumber = 1;
  ControlMode = 0;
  FrameCounter = 100;
  PlayerDeathCounter = 0;
  ResetPlayerForNewGame();
  ResetPlayerMechForStage();
  ResetWorldDrawForStage();
  PlayerX = 320;
  PlayerY = 200;
}

constexpr int16_t kSlot = 5;

TEST(EffectCallersTest, EachCallerSpawnsTheKindOfItsFigures) {
  struct Case {
    const char* caller;
    std::function<void()> run;
    int32_t kind;
  };
  const Case cases[] = {
      {"a bullet hitting a target with hit points",
       [] {
         SpawnShotAt(kSlot, HANDGUN_BULLET, 1, 200, 150, 0, 0, 0, -1);
         SpawnProjectileHitEffect(kSlot, 12);
       },
       29},
      {"a bullet glancing off armour without hit points",
       [] {
         SpawnShotAt(kSlot, HANDGUN_BULLET, 1, 200, 150, 0, 0, 0, -1);
         SpawnProjectileHitEffect(kSlot, -1);
       },
       28},
      {"the blade cutting a target with hit points",
       [] {
         SpawnShotAt(kSlot, BLADE_SLASH, 1, 330, 190, 0, 0, 0, -1);
         SpawnBladeHitEffect(kSlot, 340, 190, 16, 360, 190, 10, 12);
       },
       29},
      {"the blade glancing off armour",
       [] {
         SpawnShotAt(kSlot, BLADE_SLASH, 1, 330, 190, 0, 0, 0, -1);
         SpawnBladeHitEffect(kSlot, 340, 190, 16, 360, 190, 10, -1);
       },
       28},
      {"a rocket's smoke trail",
       [] {
         SpawnShotAt(kSlot, ROCKET, 1, 100, 150, 0, 0, 0, -1);
         StepShots(4);
       },
       26},
      {"a homing missile's smoke trail",
       [] {
         SpawnShotAt(kSlot, MISSILE, 1, 100, 150, 0, 0, 0, -1);
         StepShots(4);
       },
       26},
      {"a grenade's blast",
       [] {
         SpawnShotAt(74, GRENADE_BLAST, 1, 200, 150, 0, 0, 1.0, -1);
         StepShots(1);
       },
       27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller);
    QuietWorld();
    c.run();
    EXPECT_EQ(LiveEffectKinds(), std::set<int32_t>{c.kind});
  }
}

}  // namespace
