// Which effect each stage set's caller spawns: one row per caller, its kinds
// as the game's figures give them, so that a caller switched to another kind
// fails here. Callers that draw their kind at random are run until every
// kind they may draw has shown.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "core/game_state.h"
#include "stages/kit/collapsing_bridge.h"
#include "stages/kit/rising_fire.h"
#include "stages/stage02_truck_ride.h"
#include "stages/stage08_footholds_and_cliffs.h"
#include "stages/stage09_spider_boss.h"
#include "stages/stage11_pile_bunker_boss.h"
#include "stages/stage14_bursting_buildings.h"
#include "stages/stage15_wire_arm_boss.h"
#include "stages/stage17_four_legged_walker.h"
#include "stages/stage18_falling_platforms_and_saw.h"
#include "stages/stage19_train_and_wheel.h"
#include "stages/stage21_leaping_boss.h"
#include "stages/stage22_tentacle_boss.h"
#include "stages/stage22_tentacles.h"
#include "stages/stage23_fire_climb.h"
#include "stages/stage24_fortress_escape.h"
#include "stages/stage01_lift_and_truck.h"
#include "stages/stage04_gear_lift_and_flying_boss.h"
#include "stages/stage05_crushers_and_cannons.h"
#include "stages/stage07_walker_boss.h"
#include "stages/stage19_gun_walker_boss.h"
#include "stages/kit/walker_mech.h"
#include "stages/kit/wheel_parts.h"
#include "world/effects.h"
#include "world/live_effects.h"
#include "world/enemy_pools.h"
#include "world/enemy_spawn.h"
#include "world/stage_flow.h"
#include "stage_harness.h"

namespace {

using effect_test::ClearEffectsAndEnemies;
using effect_test::LiveEffectCounts;
using effect_test::LiveEffectKinds;

using stage_harness::StageSetTest;

// The kinds each explosion spawns: its two rings, its core and its debris.
struct Kinds : std::set<int32_t> {
  using std::set<int32_t>::set;
  // Returns the union of both sets, so `besides` can name two explosions at once; kinds they share
  // appear once, e.g. kSmallBlast + kMediumCollapse gives {2, 3, 5, 6, 7, 11, 12}.
  Kinds operator+(const Kinds& other) const {
    Kinds both = *this;
    both.insert(other.begin(), other.end());
    return both;
  }
};
// These sets only say which kinds an explosion leaves live, never how many pieces of each, so a
// kind that two pieces share is listed once; the counts live in the second test's tables.
const Kinds kSmallBlast = {3, 2, 6, 7};
const Kinds kMediumBlast = {2, 1, 5, 6, 7};
const Kinds kLargeBlast = {1, 0, 5, 6, 7};
const Kinds kLargeCollapse = {11, 10, 5, 6, 7};
const Kinds kMediumCollapse = {12, 11, 5, 6, 7};
const Kinds kSmallCollapse = {12, 6, 7};
// The flying-debris bursts of the wheels.
const Kinds kFlyingDebris = {5, 6, 7};

using StageEffectCallersTest = StageSetTest;

// Each case clears the effect and enemy pools, enters its stage, runs one caller, then compares
// the set of live effect kinds, after removing the `besides` kinds, with the case's exact set, so
// a missing kind or an extra one both fail.
TEST_F(StageEffectCallersTest, EachStageCallerSpawnsTheKindsOfItsFigures) {
  // A stage object of slot 200 in view, and a part of it in part slot 0.
  const auto StageObject = []() -> Enemy& { return PlaceEnemy(200, 300, 200); };
  // Captures StageObject by reference and places part 0 on a newly placed stage object, then
  // forces the part's state so the part update under test takes the branch for that state
  // (destroyed, active or after death).
  const auto PartOfStageObject = [&](int32_t state) -> EnemyPart& {
    EnemyPart& part = PlacePart(0, StageObject(), 0, 0, 0);
    part.state = state;
    return part;
  };
  // A flying enemy bullet of `kind` at (300, 200) on its `frame`th frame.
  const auto FlyingBullet = [](int32_t kind, int32_t frame) -> EnemyBullet& {
    // The spawn's result is dereferenced at once, and the state and frame count are then
    // overwritten so the bullet's update runs its flying branch on the chosen frame; the cases
    // pass 4 or 5 to land on the puff frame their caller names.
    EnemyBullet& b = *SpawnEnemyBullet(300, 200, 1, 0, kind, 200, -1, 1, 0, 0, 0);
    b.state = BULLET_FLYING;
    b.frameCount = frame;
    return b;
  };
  // `caller` labels failures through SCOPED_TRACE, `stage` is handed to OnStage before `run`, and
  // `kinds` must equal the live kinds exactly once `besides` has been taken out.
  struct Case {
    const char* caller;
    int16_t stage;
    std::function<void()> run;
    std::set<int32_t> kinds;
    // The kinds of the explosions the caller sets off in the same frame,
    // which another table pins: left out of the comparison.
    Kinds besides = {};
  };
  // Every `run` builds its own object and state from nothing, so the cases can run in any order;
  // shared globals set for one case (RiddenEnemy, WakeDormantFlag) are put back inside that same
  // case.
  const Case cases[] = {
      {"the truck's exhaust, every 5th frame above 3 px a frame", 1,
       [&] {
         Enemy& truck = StageObject();
         // Frame 5 with a speed of 4.0 meets both conditions in the caller's name: a multiple of
         // 5, and more than 3 px a frame.
         truck.frameCount = 5;
         ThrowTruckPuffs(truck, 4.0);
       },
       {19}},
      {"a carrier's landing dust", 1, [] { SpawnLandingDust(300, 200); }, {30}},
      {"a breaking gear lift's sparks, every 2nd frame", 4,
       [&] {
         Enemy& lift = StageObject();
         lift.frameCount = 2;
         ThrowGearLiftSparks(lift);
       },
       {9}},
      {"the flying boss's wings burning off its wreck", 4,
       [&] {
         EnemyPart& wing = PartOfStageObject(PART_DESTROYED);
         // The wing alone being destroyed is not enough; its owner must also be in the wreck state
         // for the wings to burn off.
         wing.owner->state = ENEMY_WRECK;
         UpdateStage04BossWingPart(wing);
       },
       {2}},
      {"a steam vent, every 2nd frame in view", 5,
       [&] {
         Enemy& vent = StageObject();
         vent.frameCount = 2;
         UpdateStage05SteamVent(vent);
       },
       {30}},
      {"a bridge span giving way: its falling debris", 6,
       [&] {
         Enemy& span = StageObject();
         span.state = ENEMY_DESTROYED;
         UpdateStage06CollapsingBridge(span);
       },
       {30}, kSmallCollapse},
      {"a great walker's sunk wreck blowing up", 7,
       [&] {
         Enemy& wreck = StageObject();
         wreck.state = ENEMY_WRECK_FALLING;
         // One pixel above the harness floor, so the sinking wreck is at the point where it blows
         // up rather than still falling.
         wreck.y = stage_harness::kFloorY - 1;
         SinkGreatWalkerWreck(wreck, SinkingWreckStyle{0.0, 0, 8, 0});
       },
       {4}, kLargeBlast},
      {"a bridge girder torn from its span", 6,
       [&] {
         EnemyPart& girder = PartOfStageObject(PART_ACTIVE);
         // Here the girder is still active and only its owning span is destroyed, which is what
         // tears the girder loose; the next case covers a girder already loose.
         girder.owner->state = ENEMY_DESTROYED;
         UpdateStage06BridgeGirderPart(girder);
       },
       {12}},
      {"a loose girder's trail, every 16th frame", 6,
       [&] {
         EnemyPart& girder = PartOfStageObject(PART_DESTROYED);
         // Set to 15 so this single update falls on the trail frame of the every-16th-frame trail
         // the case names.
         GirderLooseFrames(girder) = 15;
         UpdateStage06BridgeGirderPart(girder);
       },
       {11}},
      {"a train wheel's hub bursting", 18,
       [&] {
         EnemyPart& hub = PartOfStageObject(PART_DESTROYED);
         UpdateStage18WheelHubPart(hub);
       },
       {2}},
      {"a train wheel's spoke flying apart", 18,
       [&] {
         EnemyPart& hub = PartOfStageObject(PART_ACTIVE);
         // Part slot 1 because slot 0 already holds the hub; the record is reset before the spoke
         // is linked to the hub's owner and to the hub as its parent.
         EnemyPart& spoke = EnemyPartPool[1];
         ResetEnemyPartRecord(spoke);
         spoke.state = PART_DESTROYED;
         spoke.owner = hub.owner;
         spoke.parent = &hub;
         UpdateStage18WheelSpokePart(spoke);
       },
       {1}, kFlyingDebris},
      {"the flying debris of a wheel, whichever piece it draws", 18,
       [&] {
         // The piece is drawn at random, so forty spawns are run so that every kind of
         // kFlyingDebris shows; with fewer, a kind never drawn would fail the exact set
         // comparison.
         for (int i = 0; i < 40; ++i) SpawnFlyingDebris(300, 200, 32, 32, 8);
       },
       kFlyingDebris},
      {"the gun walker's wreck, its feet smoking every 8th frame", 19,
       [&] {
         EnemyPart& foot = PartOfStageObject(PART_AFTER_DEATH);
         WalkerLegRole(foot) = 2;
         foot.frameCount = 8;
         UpdateStage19BossLegPart(foot);
       },
       {1}},
      {"a rising fire's fireballs, whichever size it draws", 23,
       [&] {
         const Enemy& fire = StageObject();
         // Forty throws so that each of the three fireball sizes has been drawn at least once.
         for (int i = 0; i < 40; ++i) ThrowFireballFromFire(fire);
       },
       {1, 2, 3}},
      {"a wall bursting before the truck: a block and pieces", 2,
       [&] {
         Enemy& wall = StageObject();
         wall.state = ENEMY_DESTROYED;
         UpdateStage02Wall(wall);
       },
       {23, 24}, kSmallBlast + kMediumCollapse},
      {"the flying boss's wreck, every 4th frame of its fall", 4,
       [&] {
         Enemy& boss = StageObject();
         boss.state = ENEMY_WRECK_FALLING;
         boss.frameCount = 4;
         LiftLevel = 2000;
         UpdateStage04Boss(boss);
       },
       {2}},
      {"a ceiling crusher landing", 5,
       [&] {
         Enemy& crusher = StageObject();
         // Falling, with point0X given the crusher's own y, so the update takes its landing branch
         // in this frame.
         CrusherStep(crusher) = CRUSHER_FALLING;
         crusher.point0X = crusher.y;
         UpdateStage05CeilingCrusher(crusher);
       },
       {12}},
      {"a foothold splitting under the mech", 8,
       [&] {
         Enemy& foothold = StageObject();
         foothold.frame = FOOTHOLD_SPLITTING;
         // The foothold only splits while the mech rides it, so RiddenEnemy names its slot for the
         // one update and is set back to -1 at once so no later case sees a ridden enemy.
         RiddenEnemy = foothold.slot;
         UpdateStage08Foothold(foothold);
         RiddenEnemy = -1;
       },
       {19}},
      {"a falling foothold's fireballs at the view's foot, every 3rd frame", 8,
       [&] {
         Enemy& foothold = StageObject();
         foothold.frame = FOOTHOLD_DUSTY;
         // Marks the foothold as already given way; together with frame 3 this reaches the
         // every-3rd-frame branch.
         FootholdGivenWay(foothold) = 1;
         foothold.frameCount = 3;
         UpdateStage08Foothold(foothold);
       },
       {11}},
      {"a falling foothold's puffs, every 3rd frame", 8,
       [&] {
         Enemy& foothold = StageObject();
         foothold.frame = FOOTHOLD_PUFFING;
         FootholdGivenWay(foothold) = 1;
         foothold.frameCount = 3;
         UpdateStage08Foothold(foothold);
       },
       {19}},
      {"the spider's gear lift crashing at the shaft's floor", 9,
       [&] {
         Enemy& lift = StageObject();
         ShaftLiftPhase(lift) = STAGE09_LIFT_FALLING;
         lift.y = kStage09LiftFloorY;
         lift.frameCount = 1;  // no sparks on odd frames
         LiftLevel = 2000;
         UpdateStage09GearLift(lift);
       },
       {11}},
      {"the spider's wreck, every 4th frame of its fall", 9,
       [&] {
         Enemy& spider = StageObject();
         spider.state = ENEMY_WRECK_FALLING;
         spider.frameCount = 4;
         LiftLevel = 2000;
         UpdateStage09SpiderBoss(spider);
       },
       {2}},
      {"a dead spider's leg bursting along its length", 9,
       [&] { UpdateStage09SpiderLegLowerPart(PartOfStageObject(PART_DESTROYED)); }, {2}},
      // The walking bosses' wrecks: fireballs every 8th frame in the air,
      // every 12th on the ground.
      {"the pile-bunker boss's wreck in the air", 11,
       [&] {
         Enemy& boss = StageObject();
         boss.state = ENEMY_WRECK_FALLING;
         boss.airborne = 1;
         boss.frameCount = 8;
         UpdateStage11Boss(boss);
       },
       {1}},
      {"the pile-bunker boss's wreck on the ground", 11,
       [&] {
         Enemy& boss = StageObject();
         boss.state = ENEMY_WRECK_FALLING;
         boss.y = stage_harness::kFloorY - 1;
         // Ground frames one short of 12, matching the every-12th-frame fireball of a wreck on the
         // ground given in the comment above.
         WreckGroundFrames(boss) = 11;
         UpdateStage11Boss(boss);
       },
       {1}},
      {"a bursting building's rubble", 14,
       [&] {
         Enemy& building = StageObject();
         building.state = ENEMY_DESTROYED;
         UpdateStage14BurstingBuilding(building);
       },
       {22, 23, 24}, kMediumBlast + kLargeCollapse},
      {"the wire-arm boss's wreck in the air", 15,
       [&] {
         Enemy& boss = StageObject();
         boss.state = ENEMY_WRECK_FALLING;
         boss.airborne = 1;
         boss.frameCount = 8;
         UpdateStage15Boss(boss);
       },
       {2}},
      {"the wire-arm boss's wreck on the ground", 15,
       [&] {
         Enemy& boss = StageObject();
         boss.state = ENEMY_WRECK_FALLING;
         boss.y = stage_harness::kFloorY - 1;
         boss.frameCount = 12;
         UpdateStage15Boss(boss);
       },
       {1}},
      {"the four-legged walker's wreck coming to rest", 17,
       [&] {
         Enemy& boss = StageObject();
         boss.state = ENEMY_WRECK_FALLING;
         boss.y = stage_harness::kFloorY - 1;
         UpdateStage17Boss(boss);
       },
       {4}, kLargeBlast},
      {"the walker boss's salvo bomb falling, a puff every 4th frame", 7,
       [&] {
         EnemyBullet& bomb = FlyingBullet(16, 4);
         SalvoBombStep(bomb) = BOMB_FALLING;
         UpdateStage07BossShotBullet(bomb);
       },
       {17}},
      {"the four-legged walker's shell, a puff every 5th frame", 17,
       [&] { UpdateStage17MissileBullet(FlyingBullet(16, 5)); }, {16}},
      {"the four-legged walker's cluster bomb, a puff every 5th frame", 17,
       [&] { UpdateStage17ClusterBombBullet(FlyingBullet(17, 5)); }, {17}},
      {"a cluster bomb's bomblet, a puff every 5th frame", 17,
       [&] { UpdateStage17BombletBullet(FlyingBullet(18, 5)); }, {17}},
      {"a chain torn from a hanging platform", 18,
       [&] { UpdateStage18ChainPart(PartOfStageObject(PART_DESTROYED)); }, {30}},
      {"the giant saw grinding on the rails", 18,
       [&] {
         Enemy& saw = StageObject();
         SawRolling(saw) = 1;
         saw.frameCount = 1;  // no puff on odd frames
         UpdateStage18GiantSaw(saw);
       },
       {9}},
      {"the giant saw rolling on, a puff every 2nd frame", 18,
       [&] {
         Enemy& saw = StageObject();
         SawRolling(saw) = 1;
         SawRollingFrames(saw) = 60;
         saw.frameCount = 4;  // no sparks but every 3rd frame
         UpdateStage18GiantSaw(saw);
       },
       {19}},
      {"the giant wheel falling, every 4th frame", 19,
       [&] {
         Enemy& wheel = StageObject();
         wheel.state = ENEMY_WRECK_FALLING;
         wheel.frameCount = 4;
         UpdateStage19GiantWheel(wheel);
       },
       {0}},
      {"the small debris trailing fire, every 8th frame", 19,
       [&] {
         Enemy& debris = StageObject();
         debris.frameCount = 8;
         UpdateStage19SmallDebris(debris);
       },
       {3}},
      {"the large debris trailing nothing", 19,
       [&] {
         Enemy& debris = StageObject();
         debris.frameCount = 8;
         // An empty expected set: any effect spawned by the large debris fails the case.
         UpdateStage19LargeDebris(debris);
       },
       {}},
      {"the leaping boss's wreck in the air", 21,
       [&] {
         Enemy& boss = StageObject();
         boss.state = ENEMY_WRECK_FALLING;
         boss.airborne = 1;
         boss.frameCount = 8;
         UpdateStage21Boss(boss);
       },
       {2}},
      {"the leaping boss's wreck on the ground", 21,
       [&] {
         Enemy& boss = StageObject();
         boss.state = ENEMY_WRECK_FALLING;
         boss.y = stage_harness::kFloorY - 1;
         boss.frameCount = 12;
         UpdateStage21Boss(boss);
       },
       {1}},
      {"the tentacle boss burning out", 22,
       [&] {
         Enemy& boss = StageObject();
         boss.state = ENEMY_WRECK_FALLING;
         // Starts the boss at its death frame count, so the burn-out and its explosions happen in
         // this update.
         boss.frameCount = kStage22BossDeathFrames;
         UpdateStage22TentacleBoss(boss);
       },
       {4}, kLargeBlast + kMediumBlast},
      {"a tentacle's segment burning out", 22,
       [&] { UpdateStage22TentacleSegmentPart(PartOfStageObject(PART_DESTROYED)); }, {1}},
      {"the fortress bursting as it collapses", 24,
       [&] {
         Enemy& fortress = StageObject();
         // The first stage event flag is raised and the collapse count put one short of the burst
         // frame, so this update reaches the burst.
         StageEventFlags[0] = 1;
         FortressCollapseFrames(fortress) = kStage24BurstFrame - 1;
         fortress.frameCount = 1;
         UpdateStage24Fortress(fortress);
       },
       {4}},
  };
  // SCOPED_TRACE attaches the caller's text to any failure inside this pass; clearing first keeps
  // effects from earlier cases out of this case's kinds.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller);
    ClearEffectsAndEnemies();
    OnStage(c.stage);
    c.run();
    std::set<int32_t> kinds = LiveEffectKinds();
    // Erasing the `besides` kinds would also hide a caller's own kind if it shared one with its
    // explosions, so in each case here the two sets are kept apart.
    for (int32_t kind : c.besides) kinds.erase(kind);
    EXPECT_EQ(kinds, c.kinds);
  }
}

// Effects counted by kind. A falling debris piece draws its kind (5-7, or
// 6-7) at random, so the pieces are counted together under kAnyDebris.
constexpr int32_t kAnyDebris = -1;
// Kind-to-count map whose `+` adds counts kind by kind, e.g. kMediumCollapseWithDebris +
// kSmallCollapseWithDebris gives {12: 12, 11: 4, kAnyDebris: 14}.
struct Counts : std::map<int32_t, int> {
  using std::map<int32_t, int>::map;
  Counts operator+(const Counts& other) const {
    Counts both = *this;
    for (const auto& [kind, n] : other) both[kind] += n;
    return both;
  }
};
// Folds kinds 5 to 7 into the single kAnyDebris entry and keeps every other kind as it is, e.g.
// live counts {5: 2, 6: 3, 7: 1, 12: 6} become {kAnyDebris: 6, 12: 6}.
Counts CountLiveEffects() {
  Counts counts;
  for (const auto& [kind, n] : LiveEffectCounts()) {
    const bool debris = kind >= 5 && kind <= 7;
    counts[debris ? kAnyDebris : kind] += n;
  }
  return counts;
}
// What each explosion throws: ring A, ring B and the core fireball by kind,
// and its debris pieces.
const Counts kSmallBlastWithDebris = {{3, 3}, {2, 2 + 1}, {kAnyDebris, 6}};
const Counts kMediumBlastWithDebris = {{2, 6}, {1, 3 + 1}, {kAnyDebris, 8}};
// This collapse lists no debris entry, so in the flung-car case every debris piece counted comes
// from the car's own 5 * 4 entry.
const Counts kLargeCollapseBare = {{11, 6 + 4}, {10, 1}};
const Counts kMediumCollapseWithDebris = {{12, 6}, {11, 3 + 1}, {kAnyDebris, 8}};
const Counts kSmallCollapseWithDebris = {{12, 3 + 2 + 1}, {kAnyDebris, 6}};

// Callers that set off an explosion throwing fireballs of their own kinds in
// the same frame: the table must hold exactly the explosion's pieces and the
// caller's own, so that a caller switched to another kind (or one throwing
// one fireball more or fewer) fails here.
TEST_F(StageEffectCallersTest, CallersBesideTheirOwnExplosionSpawnTheCountsOfTheirFigures) {
  const auto StageObject = []() -> Enemy& { return PlaceEnemy(200, 300, 200); };
  const auto PartOfStageObject = [&](int32_t state) -> EnemyPart& {
    EnemyPart& part = PlacePart(0, StageObject(), 0, 0, 0);
    part.state = state;
    return part;
  };
  // The wreck of a walking boss with its front leg (drawn at full
  // brightness) on a frame the leg throws its fireball.
  const auto BurningFrontLeg = [&]() -> EnemyPart& {
    EnemyPart& leg = PartOfStageObject(PART_DESTROYED);
    leg.owner->state = ENEMY_WRECK_FALLING;
    leg.brightness = 255;
    leg.frameCount = 6;
    return leg;
  };
  // Builds a train car of the given layout and state; the layouts and states chosen decide between
  // no explosion, two collapse explosions and the flung car's burst.
  const auto TrainCar = [&](int32_t layout, EnemyState state) -> Enemy& {
    Enemy& car = StageObject();
    TrainCarLayout(car) = layout;
    car.state = state;
    return car;
  };
  struct Case {
    const char* caller;
    int16_t stage;
    std::function<void()> run;
    Counts own;
    Counts explosions = {};
  };
  // The expected map for each case is `own + explosions`, so the table must name every piece,
  // debris included, and no kind may be left out.
  const Case cases[] = {
      {"a crushed crate: one small fireball of the second set, no explosion", 19,
       [&] { UpdateStage19TrainCar(TrainCar(CAR_BLOCK, ENEMY_DESTROYED)); },
       {{12, 1}}},
      {"a crushed car: its two collapse explosions and nothing of its own", 19,
       [&] { UpdateStage19TrainCar(TrainCar(CAR_FLAT, ENEMY_DESTROYED)); },
       {}, kMediumCollapseWithDebris + kSmallCollapseWithDebris},
      {"a flung car bursting: large fireballs along it, medium ones of the second set "
       "either side, and five points of four debris bursts",
       19,
       [&] {
         Enemy& car = TrainCar(CAR_FLAT, ENEMY_WRECK_FALLING);
         // Gives the car a nonzero vertical speed before its update; with it the flung car bursts
         // in this frame.
         car.vy = 1.0;
         UpdateStage19TrainCar(car);
       },
       {{0, 3}, {11, 2}, {kAnyDebris, 5 * 4}}, kLargeCollapseBare},
      {"a nozzle waking: a small fireball in its small explosion", 23,
       [&] {
         Enemy& nozzle = StageObject();
         // Raised only around this one update and cleared straight after, so the nozzle wakes here
         // without other cases inheriting the flag.
         WakeDormantFlag = 1;
         UpdateStage23WallFlamethrower(nozzle);
         WakeDormantFlag = 0;
       },
       {{2, 1}}, kSmallBlastWithDebris},
      {"the walker boss's laser cannon breaking: a medium fireball at its muzzle", 7,
       [&] { UpdateStage07BossLaserCannonPart(PartOfStageObject(PART_DESTROYED)); },
       {{1, 1}}, kMediumBlastWithDebris},
      {"the four-legged walker's cannon breaking: medium fireballs at five points "
       "along its barrel",
       17, [&] { UpdateStage17BossCannonPart(PartOfStageObject(PART_DESTROYED)); },
       {{1, 5}}, kMediumBlastWithDebris},
      {"a ceiling crusher dropping: medium and small fireballs by turns at five points", 5,
       [&] {
         // Waiting, variant 2 with its count at 63, so this update is the count on which it drops.
         Enemy& crusher = StageObject();
         CrusherStep(crusher) = CRUSHER_WAITING;
         CrusherVariant(crusher) = 2;  // it drops on its 64th count under the mech
         CrusherCount(crusher) = 63;
         UpdateStage05CeilingCrusher(crusher);
       },
       {{1, 3}, {2, 2}}, kMediumBlastWithDebris},
      {"the pile-bunker boss's front leg burning on its wreck", 11,
       [&] { UpdateStage11BossLegPart(BurningFrontLeg()); }, {{2, 1}}},
      {"the wire-arm boss's front leg burning on its wreck", 15,
       [&] { UpdateStage15BossLegPart(BurningFrontLeg()); }, {{2, 1}}},
      {"the leaping boss's front leg burning on its wreck", 21,
       [&] { UpdateStage21BossLegPart(BurningFrontLeg()); }, {{2, 1}}},
      {"the pile-bunker boss's gun arm firing: a casing", 11,
       [&] {
         EnemyPart& arm = PartOfStageObject(PART_ACTIVE);
         arm.aimAngle = 512;  // straight ahead of the boss, which faces left
         GunArmBurstAim(arm) = 512;
         GunArmBurstCount(arm) = 0;
         arm.trigger = 7;  // its eighth count: the burst's first shot
         UpdateStage11BossArmPart(arm);
       },
       {{8, 1}}},
  };
  // Unlike the first test nothing is erased: the whole map must match, so a kind switched, one
  // fireball more or fewer, or one explosion piece too many all fail.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller);
    ClearEffectsAndEnemies();
    OnStage(c.stage);
    c.run();
    // Compares with `own + explosions`, e.g. the crushed car expects nothing of its own plus {12:
    // 12, 11: 4, kAnyDebris: 14} from its two collapses.
    EXPECT_EQ(CountLiveEffects(), c.own + c.explosions);
  }
}

}  // namespace
