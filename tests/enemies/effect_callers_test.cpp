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
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_missiles.h"
#include "enemies/part_motion.h"
#include "enemies/standard/area1_enemies.h"
#include "enemies/standard/area1_parts.h"
#include "enemies/standard/area2_enemies.h"
#include "enemies/standard/area2_parts.h"
#include "enemies/standard/area3_enemies.h"
#include "enemies/standard/area3_parts.h"
#include "enemies/standard/area4_enemies.h"
#include "enemies/standard/area4_parts.h"
#include "enemies/standard/gates_and_placers.h"
#include "enemies/shot_hits.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/enemy_spawn.h"
#include "world/map_fixture.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/weapons.h"
#include "core/settings.h"
#include "core/input.h"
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
  for (Effect& effect : EffectTable) effect = Effect{};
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

// A shot of `kind` at (200, 150) that has just hit something, updated once.
void ImpactOf(int32_t kind) {
  SpawnShotAt(kSlot, kind, 1, 200, 150, 0, 0, 0, -1);
  StepShots(1);
  for (Effect& effect : EffectTable) effect = Effect{};  // a missile's first smoke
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

// An enemy of slot 200 falling as a wreck through the empty map, on its
// `frame`th frame of the fall.
Enemy& WreckInTheAir(int32_t frame) {
  Enemy& e = EnemyPool[200];
  ResetEnemyRecord(e);
  e.slot = 200;
  e.state = ENEMY_WRECK_FALLING;
  e.airborne = 1;
  e.x = e.prevX = 300;
  e.y = e.prevY = 150;
  e.frameCount = frame;
  return e;
}

// An enemy of slot 200 at (300, 150) with a part of the given type and
// subtype in slot 0 of the part pool, both active.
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
         PlayerFrame frame;
         BeginPlayerFrame(frame);
         MovePlayer(frame);
       },
       {2}},
      {"the mech's jet, every 4th frame it burns",
       [] {
         PlayerAirState = 3;
         PlayerAirAux = 2;  // the jump held
         PlayerJetTime = 1;
         PlayerPose = 3;
         FrameCounter = 104;
         PlayerFrame frame;
         BeginPlayerFrame(frame);
         MovePlayer(frame);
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
      // The standard enemies' wrecks: fireballs every 8th frame of the fall.
      {"a walker's wreck of AREA 1", [] { UpdateArea1Type03Walker(WreckInTheAir(8)); }, {1}},
      {"a walker's wreck of AREA 2", [] { UpdateArea2Type03Walker(WreckInTheAir(8)); }, {2}},
      {"a heavy walker's wreck of AREA 2", [] { UpdateArea2Type14HeavyWalker(WreckInTheAir(8)); }, {1}},
      {"a six-legged walker's wreck of AREA 3", [] { UpdateArea3Type03Walker(WreckInTheAir(8)); }, {2}},
      {"a tall walker's wreck of AREA 4", [] { UpdateArea4Type03HeavyWalker(WreckInTheAir(8)); }, {1}},
      // The standard parts breaking.
      {"the twin gun of AREA 1 breaking",
       [] {
         EnemyPart& gun = PartOnEnemy();
         gun.state = PART_DESTROYED;
         UpdateArea1Type20TwinGunPart(gun);
       },
       {2}},
      {"the beam cannon of AREA 1 breaking",
       [] {
         EnemyPart& gun = PartOnEnemy();
         gun.state = PART_DESTROYED;
         UpdateArea1Type03BeamCannonPart(gun);
       },
       {2}},
      {"a gun arm of AREA 1 firing its shot and casing",
       [] {
         EnemyPart& gun = PartOnEnemy();
         gun.trigger = 15;
         UpdateArea1Type01GunArmPart(gun);
       },
       {8}},
      {"a limb of AREA 2 breaking",
       [] {
         EnemyPart& limb = PartOnEnemy();
         limb.state = PART_DESTROYED;
         UpdateArea2Type04LimbPart(limb);
       },
       {2}},
      {"an armoured leg of AREA 2 sparking as it dies",
       [] {
         EnemyPart& leg = PartOnEnemy();
         leg.state = PART_CREATED;
         leg.frame = 8;  // a leg, not a shield
         UpdateArea2Type16ArmouredLegPart(leg);
         leg.state = PART_DESTROYED;
         leg.frameCount = 6;
         UpdateArea2Type16ArmouredLegPart(leg);
       },
       {3}},
      {"a walker's limb of AREA 3 breaking",
       [] {
         EnemyPart& limb = PartOnEnemy();
         limb.state = PART_DESTROYED;
         UpdateArea3Type03LimbPart(limb);
       },
       {2}},
      {"an upper leg of the twelve-legged walker breaking",
       [] {
         EnemyPart& leg = PartOnEnemy();
         leg.listSlot = 6;
         leg.state = PART_DESTROYED;
         UpdateArea3Type14ChainPart(leg);
       },
       {2}},
      {"a lower leg of the twelve-legged walker, on its first frame after death",
       [] {
         EnemyPart& leg = PartOnEnemy();
         leg.listSlot = 0;
         leg.state = PART_AFTER_DEATH;
         leg.frameCount = 1;
         UpdateArea3Type14ChainPart(leg);
       },
       {3}},
      {"a foot of the twelve-legged walker coming to rest",
       [] {
         EnemyPart& foot = PartOnEnemy();
         foot.listSlot = 0;
         foot.frame = 4;
         foot.state = PART_AFTER_DEATH;
         foot.frameCount = 2;
         foot.legFlag = 1;
         UpdateArea3Type14ChainPart(foot);
       },
       {3}},
      {"a tall walker's leg of AREA 4 sparking as it dies",
       [] {
         EnemyPart& leg = PartOnEnemy();
         leg.state = PART_CREATED;
         UpdateArea4Type04LegPart(leg);
         leg.state = PART_DESTROYED;
         leg.brightness = 255;
         leg.frameCount = 6;
         UpdateArea4Type04LegPart(leg);
       },
       {3}},
      {"a trooper's gun of AREA 4 firing its shot and casing",
       [] {
         EnemyPart& gun = PartOnEnemy();
         gun.state = PART_CREATED;
         gun.frame = 0;  // the trooper's gun
         gun.trigger = 15;
         UpdateArea4Type01MultiGunPart(gun);
       },
       {8}},
      // Breakable walls: a big wall throws a medium collapse fireball and four
      // small ones, a small wall one small one.
      {"a big breakable wall giving way",
       [] {
         Enemy& wall = EnemyPool[200];
         ResetEnemyRecord(wall);
         wall.state = ENEMY_DESTROYED;
         wall.frame = 1;
         wall.x = 300;
         wall.y = 150;
         UpdateType13BreakableWall(wall);
       },
       {11, 12}},
      {"a small breakable wall giving way",
       [] {
         Enemy& wall = EnemyPool[200];
         ResetEnemyRecord(wall);
         wall.state = ENEMY_DESTROYED;
         wall.frame = 0;
         wall.x = 300;
         wall.y = 150;
         UpdateType13BreakableWall(wall);
       },
       {12}},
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
