// Which effect each standard enemy and part spawns: one row per caller, its
// kinds as the game's figures give them, so that a caller switched to
// another kind fails here.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "enemies/standard/area1_enemies.h"
#include "enemies/standard/area1_parts.h"
#include "enemies/standard/area2_enemies.h"
#include "enemies/standard/area2_parts.h"
#include "enemies/standard/area3_enemies.h"
#include "enemies/standard/area3_parts.h"
#include "enemies/standard/area4_enemies.h"
#include "enemies/standard/area4_parts.h"
#include "enemies/standard/gates_and_placers.h"
#include "standard_fixture.h"
#include "world/effects.h"
#include "world/live_effects.h"
#include "world/enemy_pools.h"

namespace {

using effect_test::ClearEffectsAndEnemies;
using effect_test::LiveEffectKinds;

using StandardEffectCallersTest = standard_test::StandardEnemyTest;

TEST_F(StandardEffectCallersTest, EachStandardCallerSpawnsTheKindsOfItsFigures) {
  // An enemy of slot 200 falling as a wreck through the empty map, on its
  // `frame`th frame of the fall.
  const auto WreckInTheAir = [](int32_t frame) -> Enemy& {
    Enemy& e = PlaceEnemy(200, 300, 150);
    e.state = ENEMY_WRECK_FALLING;
    e.airborne = 1;
    e.frameCount = frame;
    return e;
  };
  // An active enemy of slot 200 at (300, 150) with an active part in slot 0
  // of the part pool.
  const auto PartOnEnemy = []() -> EnemyPart& { return PlacePart(0, PlaceEnemy(200, 300, 150), 0, 0, 0); };
  struct Case {
    const char* caller;
    std::function<void()> run;
    std::set<int32_t> kinds;
  };
  const Case cases[] = {
      // The standard enemies' wrecks: fireballs every 8th frame of the fall.
      {"a walker's wreck of AREA 1", [&] { UpdateArea1Type03Walker(WreckInTheAir(8)); }, {1}},
      {"a walker's wreck of AREA 2", [&] { UpdateArea2Type03Walker(WreckInTheAir(8)); }, {2}},
      {"a heavy walker's wreck of AREA 2", [&] { UpdateArea2Type14HeavyWalker(WreckInTheAir(8)); }, {1}},
      {"a six-legged walker's wreck of AREA 3", [&] { UpdateArea3Type03Walker(WreckInTheAir(8)); }, {2}},
      {"a tall walker's wreck of AREA 4", [&] { UpdateArea4Type03HeavyWalker(WreckInTheAir(8)); }, {1}},
      // The standard parts breaking.
      {"the twin gun of AREA 1 breaking",
       [&] {
         EnemyPart& gun = PartOnEnemy();
         gun.state = PART_DESTROYED;
         UpdateArea1Type20TwinGunPart(gun);
       },
       {2}},
      {"the beam cannon of AREA 1 breaking",
       [&] {
         EnemyPart& gun = PartOnEnemy();
         gun.state = PART_DESTROYED;
         UpdateArea1Type03BeamCannonPart(gun);
       },
       {2}},
      {"a gun arm of AREA 1 firing its shot and casing",
       [&] {
         EnemyPart& gun = PartOnEnemy();
         gun.trigger = 15;
         UpdateArea1Type01GunArmPart(gun);
       },
       {8}},
      {"a limb of AREA 2 breaking",
       [&] {
         EnemyPart& limb = PartOnEnemy();
         limb.state = PART_DESTROYED;
         UpdateArea2Type04LimbPart(limb);
       },
       {2}},
      {"an armoured leg of AREA 2 sparking as it dies",
       [&] {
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
       [&] {
         EnemyPart& limb = PartOnEnemy();
         limb.state = PART_DESTROYED;
         UpdateArea3Type03LimbPart(limb);
       },
       {2}},
      {"an upper leg of the twelve-legged walker breaking",
       [&] {
         EnemyPart& leg = PartOnEnemy();
         leg.listSlot = 6;
         leg.state = PART_DESTROYED;
         UpdateArea3Type14ChainPart(leg);
       },
       {2}},
      {"a lower leg of the twelve-legged walker, on its first frame after death",
       [&] {
         EnemyPart& leg = PartOnEnemy();
         leg.listSlot = 0;
         leg.state = PART_AFTER_DEATH;
         leg.frameCount = 1;
         UpdateArea3Type14ChainPart(leg);
       },
       {3}},
      {"a foot of the twelve-legged walker coming to rest",
       [&] {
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
       [&] {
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
       [&] {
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
       [&] {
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
       [&] {
         Enemy& wall = EnemyPool[200];
         ResetEnemyRecord(wall);
         wall.state = ENEMY_DESTROYED;
         wall.frame = 0;
         wall.x = 300;
         wall.y = 150;
         UpdateType13BreakableWall(wall);
       },
       {12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller);
    ClearEffectsAndEnemies();
    c.run();
    EXPECT_EQ(LiveEffectKinds(), c.kinds);
  }
}

}  // namespace
