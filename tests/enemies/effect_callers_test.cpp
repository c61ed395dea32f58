// Which effect each caller spawns: one row per caller, its kind as the game's
// figures give it (hit sparks 29, glances off armour 28, smoke trails 26, the
// blasts' big smoke 27, impact puffs 18, casings 8, ...), so that a caller
// switched to another kind fails here.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/settings.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_missiles.h"
#include "enemies/part_motion.h"
#include "enemies/shot_hits.h"
#include "world/effects.h"
#include "world/live_effects.h"
#include "world/enemy_pools.h"
#include "world/enemy_spawn.h"
#include "world/map_fixture.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/weapons.h"
#include "world/world_draw.h"

namespace {

using effect_test::ClearEffects;
using effect_test::LiveEffectKinds;

// Updates the whole shot pool, player shots first, as the world step does.
void StepShots(int frames) {
  for (int i = 0; i < frames; ++i) {
    UpdateShotRange(0, 97);
    UpdateShotRange(97, 193);
  }
}

// A 40 x 20 map, every cell empty, seen from the origin, with a new game's
// mech at (320, 200) facing right, well inside the camera's bounds.
void QuietWorld() {
  BuildSinCosTables();
  SeedGameRandom(1);
  map_test::UseEmptyMap(40, 20);
  ResetAllEnemies();
  ResetAllEnemyParts();
  ResetAllEnemyMissiles();
  ResetAllEnemyBullets();
  ResetAllShots();
  ClearEffects();
  CameraX = CameraY = 0;
  CameraBoundLeft = CameraBoundTop = 0;
  CameraBoundRight = 1280;
  CameraBoundBottom = 640;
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

// One frame of the mech's move, as the world step begins it.
void MoveMechOnce() {
  PlayerFrame frame;
  BeginPlayerFrame(frame);
  MovePlayer(frame);
}

// A shot of `kind` at (200, 150) that has just hit something, updated once.
void ImpactOf(int32_t kind) {
  SpawnShotAt(kSlot, kind, 1, 200, 150, 0, 0, 0, -1);
  StepShots(1);
  ClearEffects();  // a missile's first smoke
  Shots.state[kSlot] = SHOT_IMPACT;
  StepShots(1);
}

// An enemy bullet of `kind` fired raw from (300, 150) at `speed` along
// `angle` (right unless given), run through `updates` passes of the bullet
// pool.
void FlyBullet(int32_t kind, double speed, int updates, double angle = 0) {
  SpawnEnemyBullet(300, 150, speed, angle, kind, 200, -1, 1, 0, 1, 0);
  for (int i = 0; i < updates; ++i) UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
}

// An active enemy of slot 200 at (300, 150) with an active part in slot 0
// of the part pool.
EnemyPart& PartOnEnemy() {
  Enemy& owner = EnemyPool[200];
  ResetEnemyRecord(owner);
  owner.slot = 200;
  owner.state = ENEMY_ACTIVE;
  owner.x = owner.prevX = 300;
  owner.y = owner.prevY = 150;
  EnemyPart& part = EnemyPartPool[0];
  ResetEnemyPartRecord(part);
  part.state = PART_ACTIVE;
  part.owner = &owner;
  part.ownerSlot = owner.slot;
  part.x = part.prevX = 300;
  part.y = part.prevY = 150;
  return part;
}

TEST(EffectCallersTest, EachCallerSpawnsTheKindOfItsFigures) {
  struct Case {
    const char* caller;
    std::function<void()> run;
    std::set<int32_t> kinds;
  };
  const Case cases[] = {
      {"a bullet hitting a target with hit points",
       [] {
         SpawnShotAt(kSlot, HANDGUN_BULLET, 1, 200, 150, 0, 0, 0, -1);
         SpawnProjectileHitEffect(kSlot, 12);
       },
       {29}},
      {"a bullet glancing off armour without hit points",
       [] {
         SpawnShotAt(kSlot, HANDGUN_BULLET, 1, 200, 150, 0, 0, 0, -1);
         SpawnProjectileHitEffect(kSlot, -1);
       },
       {28}},
      {"the blade cutting a target with hit points",
       [] {
         SpawnShotAt(kSlot, BLADE_SLASH, 1, 330, 190, 0, 0, 0, -1);
         SpawnBladeHitEffect(kSlot, 340, 190, 16, 360, 190, 10, 12);
       },
       {29}},
      {"the blade glancing off armour",
       [] {
         SpawnShotAt(kSlot, BLADE_SLASH, 1, 330, 190, 0, 0, 0, -1);
         SpawnBladeHitEffect(kSlot, 340, 190, 16, 360, 190, 10, -1);
       },
       {28}},
      {"a rocket's smoke trail",
       [] {
         SpawnShotAt(kSlot, ROCKET, 1, 100, 150, 0, 0, 0, -1);
         StepShots(4);
       },
       {26}},
      {"a homing missile's smoke trail",
       [] {
         SpawnShotAt(kSlot, MISSILE, 1, 100, 150, 0, 0, 0, -1);
         StepShots(4);
       },
       {26}},
      {"a grenade's blast",
       [] {
         SpawnShotAt(74, GRENADE_BLAST, 1, 200, 150, 0, 0, 1.0, -1);
         StepShots(1);
       },
       {27}},
      {"a handgun bullet's impact", [] { ImpactOf(HANDGUN_BULLET); }, {18}},
      {"a rifle bullet's impact", [] { ImpactOf(RIFLE_BULLET); }, {18}},
      {"a rail shot's impact", [] { ImpactOf(RAIL_SHOT); }, {18}},
      {"a homing missile's impact", [] { ImpactOf(MISSILE); }, {18}},
      {"the mech's burning wreck, every 8th frame",
       [] {
         PlayerDeathCounter = 1;
         PlayerPose = 3;
         PlayerStateAux = 0;
         FrameCounter = 104;
         MoveMechOnce();
       },
       {2}},
      {"the mech's jet, every 4th frame it burns",
       [] {
         PlayerAirState = 3;
         PlayerAirAux = 2;  // the jump held
         PlayerJetTime = 1;
         PlayerPose = 3;
         FrameCounter = 104;
         MoveMechOnce();
       },
       {21}},
      {"a spent case from the mech's handgun",
       [] {
         MuzzleClear = 1;
         FrameCounter = 100;
         for (int32_t& count : VirtualPad) count = 0;
         VirtualPad[PadBindings[PAD_SHOT]] = 1;
         UpdatePlayerWeapons();
         VirtualPad[PadBindings[PAD_SHOT]] = 0;
       },
       {8}},
      {"an enemy rocket's smoke trail",
       [] {
         AreaIndex = 0;
         SpawnEnemyMissile(0, 300, 150, 0, 200);
         EnemyMissile& rocket = EnemyMissilePool[0];
         UpdateEnemyMissile(rocket);
         rocket.frameCount = 8;
         UpdateEnemyMissile(rocket);
       },
       {26}},
      {"the fast missile's end",
       [] {
         AreaIndex = 3;
         SpawnEnemyMissile(1, 300, 150, 0, 200);
         UpdateEnemyMissile(EnemyMissilePool[0]);
         EnemyMissilePool[0].state = MISSILE_DESTROYED;
         UpdateEnemyMissile(EnemyMissilePool[0]);
       },
       {2}},
      {"a rocket bullet's smoke trail", [] { AreaIndex = 0; FlyBullet(4, 2, 4); }, {26}},
      {"a mortar shell's puffs", [] { AreaIndex = 0; FlyBullet(10, 2, 6); }, {16}},
      {"a lobbed bomb's puffs", [] { AreaIndex = 3; FlyBullet(10, 2, 7); }, {16}},
      {"a large bullet bursting",
       [] {
         FlyBullet(11, 2, 1);
         EnemyBulletPool[0].state = BULLET_VANISHING;
         UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
       },
       {2}},
      {"a homing bullet's puffs", [] { AreaIndex = 2; FlyBullet(12, 2, 6); }, {16}},
      {"a bouncing bullet's trail", [] { AreaIndex = 2; FlyBullet(13, 2, 6); }, {17}},
      // The debris of the collapses trails the alternate fireballs, that of
      // the other explosions the ordinary ones, by its speed; thrown up and
      // back, as the explosions throw it.
      {"slow collapse debris", [] { FlyBullet(14, 7.2, 5, 704); }, {12}},
      {"collapse debris at 9.2", [] { FlyBullet(14, 9.2, 6, 704); }, {11}},
      {"fast collapse debris", [] { FlyBullet(14, 9.8, 7, 704); }, {10}},
      {"slow explosion debris", [] { FlyBullet(15, 8.0, 5, 704); }, {3}},
      {"explosion debris at 9.2", [] { FlyBullet(15, 9.2, 6, 704); }, {2}},
      {"fast explosion debris", [] { FlyBullet(15, 9.8, 7, 704); }, {1}},
      {"a thruster flame while its owner dashes",
       [] {
         EnemyPart& flame = PartOnEnemy();
         flame.owner->sliding = 1;
         flame.frameCount = 7;
         AnimateThrusterFlamePart(flame);
       },
       {20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller);
    QuietWorld();
    c.run();
    EXPECT_EQ(LiveEffectKinds(), c.kinds);
  }
}

}  // namespace
