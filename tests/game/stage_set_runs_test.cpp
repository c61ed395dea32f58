// Whole-stage runs of the stages whose own objects stand on the generated
// maps: each stage is played through the game's loops from its load to its
// clear and on into the next stage, one row of the table per stage. A run
// must show that the stage's own objects did their work (the stage's sign)
// and that the stage ended its own way: the carrier scenes by a stage object
// setting the clear count to 159 while the mech is held or hidden, the walks
// by the mech reaching the goal zone that the course builder put at the
// course's end, and the set pieces and boss fights as their row's own checks
// say, from what their steering and watching saw.
//
// The stages with a plain walk are played with the runs' default steering:
// the mech walks right and hops. The others steer as the AREA runs do
// (game/area1_steering.h, game/area2_steering.h, game/area3_steering.h,
// game/area4_steering.h).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/difficulty.h"
#include "core/game_state.h"
#include "enemies/enemy_missiles.h"
#include "enemies/part_tree.h"
#include "game/area1_steering.h"
#include "game/area2_steering.h"
#include "game/area3_steering.h"
#include "game/area4_steering.h"
#include "game/golden_frames.h"
#include "game/stage_clear_run.h"
#include "platform/headless.h"
#include "stages/stage01_lift_and_truck.h"
#include "stages/stage02_truck_ride.h"
#include "stages/stage05_crushers_and_cannons.h"
#include "stages/stage09_spider_boss.h"
#include "stages/stage18_falling_platforms_and_saw.h"
#include "stages/stage22_tentacle_boss.h"
#include "stages/stage25_catapult_and_flyers.h"
#include "stages/stage28_airship_scene.h"
#include "stages/stage29_aircraft_boss.h"
#include "stages/stage43_closing_scene.h"
#include "support/effect_counts.h"
#include "tools/stage_courses.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/stage_config.h"
#include "world/player.h"
#include "world/stage_flow.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using test_support::CountEffects;

// Bands 1-3 of the enemy pool: the bodies the mech meets.
constexpr int kFirstBodySlot = 188;
constexpr int kBand2FirstSlot = 288;
constexpr int kBand3FirstSlot = 388;

// The carrier scenes' floor: its top at y 384 (row 12 of their 14-row maps).
constexpr double kCarrierFloorY = 384;
// The carrier scenes' lifts stand at x 416, where the departing lift also
// stops the mech it walks on board (stages 12 and 36).
constexpr double kLiftX = 416;

const Enemy* FindLive(int32_t type, int first = kFirstBodySlot, int end = kEnemyPoolSize) {
  for (int i = first; i < end; ++i) {
    const Enemy& e = EnemyPool[i];
    if (e.state != ENEMY_FREE && e.type == type) return &e;
  }
  return nullptr;
}

// What the signs have seen so far in the current run.
struct SignMemory {
  bool first = false;
  bool second = false;
};
SignMemory Memory;

// Stage 1: the lift has set the truck down on the floor and the truck
// drives off at full speed, the mech hidden all along.
bool TruckDrivesOffTheLift() {
  const Enemy* truck = FindLive(26);
  return truck != nullptr && ControlMode == 2 && LiftLevel > kLiftRideOver &&
         truck->point0X == 6.4 && truck->airborne == 0 &&
         std::fabs(truck->y + truck->boxDown - kCarrierFloorY) < 0.5;
}

// Stage 2: the truck rode into the wall, braked, threw the mech off and
// now stands as a solid block; the wall is gone and play is the mech's.
bool TruckRideEndedAtTheWall() {
  const Enemy* truck = FindLive(26);
  return truck != nullptr && ControlMode == 0 && TruckBrakingFrames(*truck) > 0 && truck->frame == 0 &&
         truck->solidKind == kSolidKindBlock && FindLive(27) == nullptr;
}

// Stage 3: both generators have released must-kill troopers, the
// sideways one upright, the vertical one in its vertical variant.
bool BothGeneratorsReleasedTroopers() {
  for (int i = kFirstBodySlot; i < kEnemyPoolSize; ++i) {
    const Enemy& e = EnemyPool[i];
    if (e.state != ENEMY_ACTIVE || e.mustKill == 0 || (e.type != 0 && e.type != 1)) continue;
    (e.verticalVariant == 0 ? Memory.first : Memory.second) = true;
  }
  return Memory.first && Memory.second;
}

// Stages 12 and 36: the lift walked the mech on board at x 416, carried it
// up and was removed there, hiding the mech; the ride is over.
bool MechCarriedUpAndHidden() {
  return ControlMode == 2 && LiftLevel > kLiftRideOver && FindLive(26) == nullptr &&
         PlayerX == kLiftX && PlayerY < 128;
}

// Stage 13: the lift set the held mech down, the mech walked off and
// jumped, and the lift went back up empty.
bool MechSetDownAndLiftGone() {
  return ControlMode == 1 && StageEventFlags[0] == 1 && LiftLevel > kLiftRideOver &&
         FindLive(26) == nullptr && PlayerX > kLiftX + 180;
}

// Stage 14: every building has burst into its broken picture, and the
// large one released the heavy walker of band 2.
bool EveryBuildingBurst() {
  if (FindLive(14, kBand2FirstSlot, kBand3FirstSlot) != nullptr) Memory.first = true;
  int ruins = 0, standing = 0;
  for (int i = kFirstBodySlot; i < kEnemyPoolSize; ++i) {
    const Enemy& e = EnemyPool[i];
    if (e.state == ENEMY_FREE || e.type != 24) continue;
    ++(e.state == 4 && e.frame >= 2 ? ruins : standing);
  }
  return Memory.first && ruins == 4 && standing == 0;
}

// Stage 16: the flyer generators released must-kill drones and the ground
// generator must-kill ground troops.
bool GeneratorsReleasedFlyersAndTroops() {
  for (int i = kFirstBodySlot; i < kEnemyPoolSize; ++i) {
    const Enemy& e = EnemyPool[i];
    if (e.state != ENEMY_ACTIVE || e.mustKill == 0) continue;
    if (e.type == 7) Memory.first = true;
    if (e.type == 3 || e.type == 5 || e.type == 9) Memory.second = true;
  }
  return Memory.first && Memory.second;
}

// ---- the steered stages of AREA 1 ----------------------------------------------------

// Each stage's progress, as the AREA-1 run keeps it.
area1_steering::AreaOneSteering Area1;

// Stage 4: the mech walks down to the lift shaft and onto the gear lift,
// rides it up under the flying boss, shoots the boss down once it has been
// weakened to its last hit point, rides the broken lift down in its plunge,
// climbs out onto the upper landing and walks to the goal.
void SteerStageFour(StageClearSteer& steer) {
  area1_steering::SteerThroughStageFour(steer, Area1.four);
}
bool StageFourSign() { return Area1.four.liftAtRest; }
void CheckStageFour(const StageClearResult& result) {
  EXPECT_TRUE(Area1.four.boarded) << "the lift never started; furthest x " << result.furthestX;
  EXPECT_TRUE(Area1.four.reachedTop);
  EXPECT_TRUE(Area1.four.bossShotDown);
}

// Stage 5, on NORMAL (its easier map): the mech waits for a crusher about to
// drop ahead of it, stands still on the lift while it climbs the shaft, and
// holds at the start of the last fight until both generators have released
// all they hold and their troops are beaten. Its gun is a marksman's
// handgun: every tenth frame the nearest live enemy or missile in the view
// takes a handgun bullet's 32 damage through its hit points.
constexpr int32_t kTwinCannon = 25;
constexpr int32_t kSteamVent = 30;

struct StageFiveWatch {
  std::set<int16_t> crushersLanded;  // by slot
  bool liftAtTopWithMech = false;
  bool generatorsHeldTheCount = false;
  bool countBackToZeroBeforeClear = false;
  bool cannonSeen = false;
  std::set<int16_t> steamVents;  // by slot
  bool riserFlew = false;
};
StageFiveWatch Five;

void WatchStageFive() {
  using area1_steering::kStageFiveCrusher;
  using area1_steering::kStageFiveGeneratorA;
  using area1_steering::kStageFiveGeneratorB;
  using area1_steering::kStageFiveLift;
  int generators = 0;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE) continue;
    if (e.type == kStageFiveCrusher && CrusherStep(e) == CRUSHER_LANDED) {
      Five.crushersLanded.insert(e.slot);
    }
    if (e.type == kTwinCannon) Five.cannonSeen = true;
    if (e.type == kSteamVent) Five.steamVents.insert(e.slot);
    const bool liftAtTop = e.type == kStageFiveLift && ShaftLiftStep(e) == SHAFT_LIFT_AT_TOP;
    if (liftAtTop && RiddenEnemy == e.slot) {
      Five.liftAtTopWithMech = true;
    }
    if (e.type == kStageFiveGeneratorA || e.type == kStageFiveGeneratorB) ++generators;
  }
  for (const EnemyMissile& m : EnemyMissilePool.records) {
    if (m.state == MISSILE_FLYING && m.type == MISSILE_RISER) Five.riserFlew = true;
  }
  if (generators == 2 && MustKillCount >= 2) Five.generatorsHeldTheCount = true;
  if (Five.generatorsHeldTheCount && MustKillCount == 0 && generators == 0) {
    Five.countBackToZeroBeforeClear = true;
  }
}
// The steering looks at the stage every frame it plays; the sign reads what
// it saw.
void SteerStageFive(StageClearSteer& steer) {
  WatchStageFive();
  area1_steering::SteerThroughStageFive(steer, Area1.five);
  area1_steering::WalkOverRepairKitsAhead(steer);
}
bool StageFiveSign() { return Five.liftAtTopWithMech; }
void CheckStageFive(const StageClearResult&) {
  EXPECT_EQ(Five.crushersLanded.size(), 3u) << "every crusher of the way drops and lands";
  EXPECT_EQ(Five.steamVents.size(), 3u) << "each landed crusher leaves a steaming wreck";
  EXPECT_TRUE(Five.cannonSeen);
  EXPECT_TRUE(Five.riserFlew) << "the launcher by the shaft fires at the mech";
  EXPECT_TRUE(Five.generatorsHeldTheCount);
  EXPECT_TRUE(Five.countBackToZeroBeforeClear);
}

// Stage 6: the mech walks and hops over both collapsing bridges to the goal
// while the battle behind is fought to its end.
constexpr int32_t kCraft = 26, kBattleMech = 27, kBattleShot = 28, kSpawner = 33;
constexpr int32_t kSpan = 24;

struct BattleWatch {
  bool craftSeen = false;
  bool lasersLit = false;
  bool shotBurst = false;
  int mechsSeen = 0;
  int mechsCaught = 0;  // mechs burning after the laser line touched them
  bool craftGone = false;
  int spawnersSeen = 0;
  int released = 0;  // drones and bombers the spawners let out
  int spansSeen = 0;
};
BattleWatch Battle;

bool WatchTheBattle() {
  int mechs = 0, caught = 0, crafts = 0, spawners = 0, released = 0, spans = 0;
  for (int slot = 0; slot < kEnemyPoolSize; ++slot) {
    const Enemy& e = EnemyPool[slot];
    if (e.state == ENEMY_FREE) continue;
    const bool background = slot < kFirstBodySlot;
    if (background && e.type == kCraft) {
      ++crafts;
      for (int i = 0; i < e.partCountB; ++i) {
        const EnemyPart* laser = GetListedPart(e, e.partListB[i]);
        if (laser != nullptr && laser->trigger == 1 && laser->frame >= 4) Battle.lasersLit = true;
      }
    }
    if (background && e.type == kBattleMech) {
      ++mechs;
      caught += e.state == ENEMY_DESTROYED ? 1 : 0;
    }
    if (background && e.type == kBattleShot && e.state >= ENEMY_DESTROYED) Battle.shotBurst = true;
    if (background && e.type == kSpawner) ++spawners;
    if (slot >= kBand2FirstSlot && slot < kBand3FirstSlot && (e.type == 7 || e.type == 10)) {
      ++released;
    }
    if (slot >= kBand3FirstSlot && e.type == kSpan) ++spans;
  }
  if (crafts > 0) Battle.craftSeen = true;
  if (Battle.craftSeen && crafts == 0) Battle.craftGone = true;
  Battle.mechsSeen = std::max(Battle.mechsSeen, mechs);
  Battle.mechsCaught = std::max(Battle.mechsCaught, caught);
  Battle.spawnersSeen = std::max(Battle.spawnersSeen, spawners);
  Battle.released = std::max(Battle.released, released);
  Battle.spansSeen = std::max(Battle.spansSeen, spans);
  return false;  // watched on every frame to the end
}
void CheckStageSix(const StageClearResult&) {
  EXPECT_GT(Battle.spansSeen, 0) << "no bridge span stood";
  EXPECT_TRUE(Battle.craftSeen);
  EXPECT_TRUE(Battle.lasersLit);
  EXPECT_EQ(Battle.mechsSeen, 8);
  EXPECT_GT(Battle.mechsCaught, 0);
  EXPECT_TRUE(Battle.shotBurst) << "no shot of the mechs burst on the craft";
  EXPECT_TRUE(Battle.craftGone) << "the craft was still in the sky at the clear";
  EXPECT_GT(Battle.spawnersSeen, 0);
  EXPECT_GT(Battle.released, 0);
}

// Stage 7: the mech walks and hops over the collapsing bridge and the
// walkway over the trench on toward the gate before the goal; the walker
// drops in behind it, stomps through the walkway, lands on the trench's
// floor with a quake and chases it down there; its core, glowing above the
// walkway, comes into the view and the mech shoots it down (weakened to a
// few shots' worth first); the walker collapses, sinks and bursts, and its
// death opens the way on.
void SteerStageSeven(StageClearSteer& steer) {
  area1_steering::SteerThroughStageSeven(steer, Area1.seven);
  area1_steering::WalkOverRepairKitsAhead(steer);
}
bool StageSevenSign() { return area1_steering::WatchStageSevenWalker(Area1.seven); }
void CheckStageSeven(const StageClearResult& result) {
  const area1_steering::StageSevenProgress& seen = Area1.seven;
  EXPECT_TRUE(seen.walkerSeen);
  EXPECT_TRUE(seen.landed) << "the walker never landed";
  // The walker walked the trench's floor, far below the mech's way, and the
  // core died of the mech's shots, several of them.
  EXPECT_TRUE(seen.weakened) << "the core never came into the view above the mech's gun";
  EXPECT_GT(seen.walkerYAtFire - seen.mechYAtFire, 500) << "the walker was not down in the trench";
  EXPECT_GE(seen.coreHits, 2);
  EXPECT_TRUE(seen.coreShot) << "the core never died";
  EXPECT_TRUE(seen.collapsed) << "the walker never went down";
  EXPECT_TRUE(seen.unlockArmed);
  // The gate before the goal (column 181) held the mech until the walker died.
  EXPECT_LT(seen.furthestXWhileAlive, 181 * 32) << "the mech walked past the gate; furthest x "
                                                 << result.furthestX;
}

// Stage 8: the mech starts the cliff raid from a foothold, downs the boss
// and reaches the goal.
void SteerStageEight(StageClearSteer& steer) {
  area1_steering::SteerThroughStageEight(steer, Area1.eight);
  area1_steering::WalkOverRepairKitsAhead(steer);
}
bool StageEightSign() { return Area1.eight.bossShotDown; }
void CheckStageEight(const StageClearResult& result) {
  const area1_steering::StageEightProgress& seen = Area1.eight;
  EXPECT_GE(seen.footholdsGiven, 1);
  EXPECT_TRUE(seen.sceneStarted) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.cliffsSeen);
  EXPECT_TRUE(seen.bombersSeen);
  EXPECT_TRUE(seen.bombsSeen);
  EXPECT_TRUE(seen.cliffSliding);
  EXPECT_TRUE(seen.carrierSeen);
  EXPECT_TRUE(seen.bossSeen);
  // It kept to its stretch, give or take its braking run.
  EXPECT_GT(seen.bossLeftmost, 5504 - 200);
  EXPECT_LT(seen.bossRightmost, 6080 + 200);
}

// Stage 9: the mech rides the gear lift down, shoots the spider through its
// head and walks out.
void SteerStageNine(StageClearSteer& steer) {
  area1_steering::SteerThroughStageNine(steer, Area1.nine);
  area1_steering::WalkOverRepairKitsAhead(steer);
}
bool StageNineSign() { return Area1.nine.liftCrashed && Area1.nine.wreckOnDeck; }
void CheckStageNine(const StageClearResult& result) {
  EXPECT_TRUE(Area1.nine.boarded) << "the lift never started; furthest x " << result.furthestX;
  EXPECT_TRUE(Area1.nine.spiderIn);
  EXPECT_TRUE(Area1.nine.headShot);
  EXPECT_GE(Area1.nine.crashY, kStage09LiftFloorY);
}

// Stage 10: the mech rides a platform across the pit and the gear lift up
// to the goal.
void SteerStageTen(StageClearSteer& steer) {
  area1_steering::SteerThroughStageTen(steer, Area1.ten);
  area1_steering::WalkOverRepairKitsAhead(steer);
}
bool StageTenSign() { return Area1.ten.rodePlatform && Area1.ten.rodeLift; }
void CheckStageTen(const StageClearResult& result) {
  EXPECT_TRUE(Area1.ten.rodePlatform) << "furthest x " << result.furthestX;
  EXPECT_TRUE(Area1.ten.rodeLift) << "furthest x " << result.furthestX;
}

// Stage 11: the mech shoots down the pile-bunker boss and its wreck opens
// the way on.
void SteerStageEleven(StageClearSteer& steer) {
  area1_steering::SteerThroughStageEleven(steer, Area1.eleven);
  area1_steering::WalkOverRepairKitsAhead(steer);
}
bool StageElevenSign() {
  area1_steering::WatchStageEleven(Area1.eleven);
  return Area1.eleven.bossGone;
}
void CheckStageEleven(const StageClearResult& result) {
  EXPECT_TRUE(Area1.eleven.bossMet) << "furthest x " << result.furthestX;
  EXPECT_TRUE(Area1.eleven.bossShotDown);
  EXPECT_TRUE(Area1.eleven.wreckBurning);
  // The clear came from the opened way, not from walking into the goal.
  EXPECT_LT(result.clearX, Area1.eleven.goalLeft);
}

// ---- the steered stages of AREA 2 ----------------------------------------------------

// Each stage's progress, as the AREA-2 run keeps it.
area2_steering::AreaTwoSteering Area2;
// AREA 3 stages steer through the same routines as the run through AREA 3.
area3_steering::AreaThreeSteering Area3;
area4_steering::AreaFourSteering Area4;

// Stage 15, on NORMAL: the mech holds its ground at the last fight and
// shoots the wire-arm boss down (met worn down); its wreck falls and burns
// out, the gate behind it opens and the mech walks on to the goal.
void SteerStageFifteen(StageClearSteer& steer) {
  area2_steering::SteerThroughStageFifteen(steer, Area2.fifteen);
}
bool StageFifteenSign() { return Area2.fifteen.bossFreed; }
void CheckStageFifteen(const StageClearResult&) {
  const area2_steering::StageFifteenProgress& seen = Area2.fifteen;
  EXPECT_TRUE(seen.bossActive);
  EXPECT_TRUE(seen.wreckFell) << "the boss dies through its own death sequence";
  EXPECT_TRUE(seen.mustKillHeldWhileBurning);
  EXPECT_TRUE(seen.gateOpenedAfterBoss);
}

// Stage 17: the mech holds on the near bank while the four-legged walker
// (met worn down) keeps beyond the bridge's far end, shoots it down, then
// stands on the bridge until it gives way and hops out of the pit on to the
// goal.
void SteerStageSeventeen(StageClearSteer& steer) {
  area2_steering::SteerThroughStageSeventeen(steer, Area2.seventeen);
}
bool StageSeventeenSign() { return Area2.seventeen.wreckLay; }
void CheckStageSeventeen(const StageClearResult&) {
  const area2_steering::StageSeventeenProgress& seen = Area2.seventeen;
  EXPECT_TRUE(seen.bossActive);
  EXPECT_TRUE(seen.wreckFell) << "the walker dies through its own death sequence";
  EXPECT_TRUE(seen.mustKillHeldWhileFalling);
  EXPECT_TRUE(seen.bossStayedOffTheBridge);
  EXPECT_TRUE(seen.gateOpenedAfterWreck);
  EXPECT_TRUE(seen.bridgeDropped) << "the mech crossed a bridge that gave way";
}

// Stage 18: the mech crosses the gaps on hanging platforms that give way
// under it, jumps at the escape onto the lifts and is carried through the
// goal with the saw rolling after them; the clear runs to its end only once
// lifts and saw have gone.
void SteerStageEighteen(StageClearSteer& steer) {
  area2_steering::SteerThroughStageEighteen(steer, Area2.eighteen);
}
void WatchStageEighteen() { area2_steering::WatchStageEighteen(Area2.eighteen); }
bool StageEighteenSign() { return Area2.eighteen.gaveWayUnderMech && Area2.eighteen.rodeLift; }
void CheckStageEighteen(const StageClearResult&) {
  const area2_steering::StageEighteenProgress& seen = Area2.eighteen;
  EXPECT_TRUE(seen.gaveWayUnderMech) << "no platform gave way under the mech";
  EXPECT_TRUE(seen.jumped) << "the escape never made the mech jump";
  EXPECT_TRUE(seen.rodeLift);
  EXPECT_DOUBLE_EQ(seen.liftTopSpeed, kStage18LiftTopSpeed);
  EXPECT_TRUE(seen.sawSeen) << "the lead car never let the saw loose";
  EXPECT_TRUE(seen.sawLanded);
  EXPECT_GT(seen.sawTopSpeed, 4.8) << "it rolled after the lifts";
  EXPECT_TRUE(seen.countHeld) << "the clear ran on while a lift or the saw was there";
  EXPECT_TRUE(seen.goneBeforeEnd);
}

// Stage 20, on NORMAL: the mech rides a sliding platform across the pit,
// its gun ending a sensor, which raises the alarm, and walks on past the
// car parked on its wheels to the goal.
void SteerStageTwenty(StageClearSteer& steer) {
  area2_steering::SteerThroughStageTwenty(steer, Area2.twenty);
}
bool StageTwentySign() { return Area2.twenty.crossed && Area2.twenty.sensorEndRaisedAlarm; }
void CheckStageTwenty(const StageClearResult& result) {
  const area2_steering::StageTwentyProgress& seen = Area2.twenty;
  EXPECT_TRUE(seen.rodePlatform) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.crossed);
  EXPECT_TRUE(seen.sensorEndRaisedAlarm);
  EXPECT_TRUE(seen.sensorsDrawnBack);
  EXPECT_TRUE(seen.carOnWheels);
}

// Stage 21: the leaping boss met worn down and shot; its wreck burns out and
// the gate behind it opens.
void SteerStageTwentyOne(StageClearSteer& steer) {
  area2_steering::SteerThroughStageTwentyOne(steer, Area2.twentyOne);
  area1_steering::WalkOverRepairKitsAhead(steer);
}
bool StageTwentyOneSign() { return Area2.twentyOne.bossFreed; }
void CheckStageTwentyOne(const StageClearResult&) {
  const area2_steering::StageTwentyOneProgress& seen = Area2.twentyOne;
  EXPECT_TRUE(seen.bossActive);
  EXPECT_TRUE(seen.wreckFell) << "the boss dies through its own death sequence";
  EXPECT_TRUE(seen.mustKillHeldWhileBurning);
  EXPECT_TRUE(seen.gateOpenedAfterBoss);
}

// Stage 22: down to the arena, the boss's core shot down once it opened
// (worn down), the boss burnt out and the fire rising behind the mech as it
// climbs out to the goal.
// With KELVARIN_KEEP_FRAMES set it writes two frames to look at: the fight
// as the core opens, and the fire rising over the arena.
void SteerStageTwentyTwo(StageClearSteer& steer) {
  const bool wasOpen = Area2.twentyTwo.coreOpened;
  const bool wasOverFloor = Area2.twentyTwo.fireTop < area2_steering::kStage22ArenaFloorY;
  area2_steering::SteerThroughStageTwentyTwo(steer, Area2.twentyTwo);
  if (std::getenv("KELVARIN_KEEP_FRAMES") == nullptr) return;
  if (!wasOpen && Area2.twentyTwo.coreOpened) {
    golden_frames::WriteNewFrame("stage22_core_open", golden_frames::TakeFrame());
  }
  if (!wasOverFloor && Area2.twentyTwo.fireTop < area2_steering::kStage22ArenaFloorY) {
    golden_frames::WriteNewFrame("stage22_fire_rising", golden_frames::TakeFrame());
  }
}
bool StageTwentyTwoSign() { return Area2.twentyTwo.burntOut && Area2.twentyTwo.fireRose; }
void CheckStageTwentyTwo(const StageClearResult& result) {
  const area2_steering::StageTwentyTwoProgress& seen = Area2.twentyTwo;
  EXPECT_TRUE(seen.coreOpened) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.coreShotDown);
  EXPECT_TRUE(seen.burntOut);
  EXPECT_TRUE(seen.fireRose);
  EXPECT_FALSE(seen.fireMovedEarly) << "the fire rose while the boss still burnt";
  // It had risen over the arena's floor (y 608) to its top behind the mech.
  EXPECT_DOUBLE_EQ(seen.fireTop, kStage22FireTopY);
}

// ---- stage 24 ------------------------------------------------------------------------

// The script holds the mech from the carrier's arrival to the clear.
void SteerStageTwentyFour(StageClearSteer& steer) {
  area2_steering::SteerThroughStageTwentyFour(steer, Area2.twentyFour);
}

// Watches on through the clear; with KELVARIN_KEEP_FRAMES set, the frames
// of the burst and the white-out are written out to be looked at.
void WatchStageTwentyFour() {
  area2_steering::StageTwentyFourProgress& seen = Area2.twentyFour;
  const bool burst = seen.largeDebris > 0;
  const bool white = seen.fullestWhite >= 160;
  area2_steering::WatchStageTwentyFour(seen);
  if (std::getenv("KELVARIN_KEEP_FRAMES") == nullptr) return;
  if (!burst && seen.largeDebris > 0) {
    golden_frames::WriteNewFrame("stage24_burst", golden_frames::TakeFrame());
  }
  if (!white && seen.fullestWhite >= 160) {
    golden_frames::WriteNewFrame("stage24_white_out", golden_frames::TakeFrame());
  }
}

// The mech jumped at the cue, was walked on board and carried up above
// y 128 while the fortress burst into its twenty pieces.
bool StageTwentyFourSign() {
  const area2_steering::StageTwentyFourProgress& seen = Area2.twentyFour;
  return seen.jumped && seen.carriedUp && seen.largeDebris == 12 && seen.smallDebris == 8;
}

// The fire rose from below the view to y 512 behind the mech, the screen
// turned white, and the held mech was cleared by the exit carrier.
void CheckStageTwentyFour(const StageClearResult& result) {
  const area2_steering::StageTwentyFourProgress& seen = Area2.twentyFour;
  EXPECT_EQ(seen.lowestFire, kFireRainTopY);
  EXPECT_GT(seen.fullestWhite, 128);
  EXPECT_EQ(result.clearCount, 159);
  EXPECT_EQ(result.clearControlMode, 1);
  EXPECT_DOUBLE_EQ(result.clearX, kLiftX);
}

// ---- stage 25 ------------------------------------------------------------------------

// The catapult holds the mech, lifts it and launches it; in flight the
// marksman's handgun meets the flyers of scenes 2 and 3 (the gunship worn
// down), scene 4 sends the rest away, the booster drops at scene 5 and the
// mech lands and walks into the goal (area3_steering.h). With
// KELVARIN_KEEP_FRAMES set, a frame of the launch run and one of the
// fight in the sky are written out to be looked at.
int TwentyFiveFlyersInView = 0;  // the most flyers seen in the view at once
void SteerStageTwentyFive(StageClearSteer& steer) {
  const bool wasLaunched = Area3.twentyFive.launched;
  const bool wasLanded = Area3.twentyFive.landed;
  Area3.Steer(25, steer);
  if (std::getenv("KELVARIN_KEEP_FRAMES") == nullptr) return;
  if (!wasLaunched && StageEventFlags[0] == 1 && StageScratch[0] >= 4) {
    golden_frames::WriteNewFrame("stage25_launch", golden_frames::TakeFrame());
  }
  int inView = 0;
  for (const Enemy& e : EnemyPool.records) {
    const bool flyer = e.type >= kStage25SmallFlyerType && e.type <= kStage25GunshipType;
    inView += e.state == ENEMY_ACTIVE && flyer && !IsOffScreen(e.x, e.y, 0, 1) ? 1 : 0;
  }
  if (inView > TwentyFiveFlyersInView && inView >= 3) {
    golden_frames::WriteNewFrame("stage25_flight", golden_frames::TakeFrame());
  }
  TwentyFiveFlyersInView = std::max(TwentyFiveFlyersInView, inView);
  if (!wasLanded && Area3.twentyFive.landed) {
    golden_frames::WriteNewFrame("stage25_landing", golden_frames::TakeFrame());
  }
}
bool StageTwentyFiveSign() {
  const area3_steering::StageTwentyFiveProgress& seen = Area3.twentyFive;
  return seen.launched && seen.controlBack && seen.boosterDropped;
}
void CheckStageTwentyFive(const StageClearResult&) {
  const area3_steering::StageTwentyFiveProgress& seen = Area3.twentyFive;
  EXPECT_TRUE(seen.held) << "the catapult never held the mech";
  EXPECT_DOUBLE_EQ(seen.cruise, kFlightCruiseSpeed) << "control came back at the cruise";
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(seen.flyerTypes[i]) << "flyer type " << 27 + i;
  EXPECT_TRUE(seen.gunshipShotDown) << "the gunship dies its own death";
  EXPECT_TRUE(seen.missilesFlew) << "no jet flyer's pod fired";
  EXPECT_EQ(seen.flyersLeftAtLanding, 0) << "scene 4 sent every flyer away";
  EXPECT_TRUE(seen.landed);
}

// ---- stage 30 ------------------------------------------------------------------------

// The drop ship carries the mech in, is wrecked by its third rocket, falls,
// bounces three times and throws the mech; control comes back as it lands,
// the view no longer going back behind it; the generators send their
// flyers while the mech walks to the goal (area3_steering.h). With
// KELVARIN_KEEP_FRAMES set, a frame of the ride and one of the wreck on the
// ground are written out to be looked at.
void SteerStageThirty(StageClearSteer& steer) {
  const bool wasWrecked = Area3.thirty.wrecked;
  const bool wasThrown = Area3.thirty.thrown;
  Area3.Steer(30, steer);
  if (std::getenv("KELVARIN_KEEP_FRAMES") == nullptr) return;
  if (steer.stageFrame == 100) golden_frames::WriteNewFrame("stage30_ride", golden_frames::TakeFrame());
  if (!wasWrecked && Area3.thirty.wrecked) {
    golden_frames::WriteNewFrame("stage30_hit", golden_frames::TakeFrame());
  }
  if (!wasThrown && Area3.thirty.thrown) {
    golden_frames::WriteNewFrame("stage30_throw", golden_frames::TakeFrame());
  }
}
bool StageThirtySign() {
  const area3_steering::StageThirtyProgress& seen = Area3.thirty;
  return seen.thrown && seen.controlBack;
}
void CheckStageThirty(const StageClearResult&) {
  const area3_steering::StageThirtyProgress& seen = Area3.thirty;
  EXPECT_TRUE(seen.rode);
  EXPECT_TRUE(seen.pinnedOverShip) << "the mech rides 56 px over the ship's centre";
  EXPECT_TRUE(seen.wrecked);
  EXPECT_EQ(seen.mostBounces, kDropShipThrowBounce) << "thrown on the third bounce, no more";
  EXPECT_TRUE(seen.shipBlewUp) << "the wreck never came to a stop";
  EXPECT_GT(seen.landingX, seen.throwX + 200) << "the throw carries the mech well ahead";
  EXPECT_LE(seen.cameraLeftAtLanding, seen.landingX - kDropShipCameraLead);
  EXPECT_GE(seen.cameraLeftAtLanding, seen.landingX - kDropShipCameraLead - 8);
  EXPECT_TRUE(seen.generatorHeldCount);
  EXPECT_EQ(seen.flyers.size(), 4u) << "two flyers from each generator";
}

// ---- stages 31 and 33 ----------------------------------------------------------------

// The factory: the mech waits out the presses and walks under them, rides a
// belt, passes the hidden turrets and the wall gun, and the generator's two
// flyers are released while it holds the gates. With KELVARIN_KEEP_FRAMES
// set, the first frame on a belt and the first wait before a press are
// written out to be looked at.
void SteerTheFactory(StageClearSteer& steer, area3_steering::FactoryProgress& seen,
                     const char* stageName) {
  const bool rode = seen.rodeBelt;
  const bool waited = seen.waitedForAPress;
  Area3.Steer(StageNumber, steer);
  if (std::getenv("KELVARIN_KEEP_FRAMES") == nullptr) return;
  if (!rode && seen.rodeBelt) {
    golden_frames::WriteNewFrame(std::string(stageName) + "_belt", golden_frames::TakeFrame());
  }
  if (!waited && seen.waitedForAPress) {
    golden_frames::WriteNewFrame(std::string(stageName) + "_press", golden_frames::TakeFrame());
  }
}
void SteerStageThirtyOne(StageClearSteer& steer) { SteerTheFactory(steer, Area3.thirtyOne, "stage31"); }
void SteerStageThirtyThree(StageClearSteer& steer) {
  SteerTheFactory(steer, Area3.thirtyThree, "stage33");
}
bool FactorySign(const area3_steering::FactoryProgress& seen) {
  return seen.rodeBelt && seen.passedPresses.size() == 2 && seen.turretRose;
}
bool StageThirtyOneSign() { return FactorySign(Area3.thirtyOne); }
bool StageThirtyThreeSign() { return FactorySign(Area3.thirtyThree); }
void CheckTheFactory(const area3_steering::FactoryProgress& seen, const StageClearResult& result) {
  EXPECT_TRUE(seen.rodeBelt) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.pressStamped) << "no stroke reached its pressing end";
  EXPECT_TRUE(seen.waitedForAPress);
  EXPECT_EQ(seen.passedPresses.size(), 2u) << "the mech walked under both presses";
  EXPECT_TRUE(seen.turretRose);
  EXPECT_TRUE(seen.wallGunFired);
  EXPECT_TRUE(seen.generatorHeldGates);
  EXPECT_EQ(seen.flyers.size(), 2u) << "the generator's two flyers";
}
void CheckStageThirtyOne(const StageClearResult& result) { CheckTheFactory(Area3.thirtyOne, result); }
void CheckStageThirtyThree(const StageClearResult& result) {
  CheckTheFactory(Area3.thirtyThree, result);
}

// ---- stage 35 ------------------------------------------------------------------------

// Stage 35: the giant walker rises, leaps and drops onto the mech's place;
// the mech shoots its core (worn down) from below, the wreck falls and lies,
// and its landing opens the way on: the whole map the goal, the stage clears
// where the mech stands. With KELVARIN_KEEP_FRAMES
// set, the first frames of the walker's rise and of its fight are written
// out to be looked at.
void SteerStageThirtyFive(StageClearSteer& steer) { Area3.Steer(35, steer); }
void WatchStageThirtyFive() {
  const area3_steering::StageThirtyFiveProgress before = Area3.thirtyFive;
  area3_steering::WatchStageThirtyFive(Area3.thirtyFive);
  if (std::getenv("KELVARIN_KEEP_FRAMES") == nullptr) return;
  if (!before.rose && Area3.thirtyFive.rose) {
    golden_frames::WriteNewFrame("stage35_rise", golden_frames::TakeFrame());
  }
  if (!before.landed && Area3.thirtyFive.landed) {
    golden_frames::WriteNewFrame("stage35_landed", golden_frames::TakeFrame());
  }
}
bool StageThirtyFiveSign() { return Area3.thirtyFive.wreckLay; }
void CheckStageThirtyFive(const StageClearResult& result) {
  const area3_steering::StageThirtyFiveProgress& seen = Area3.thirtyFive;
  EXPECT_TRUE(seen.rose) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.leapt);
  EXPECT_TRUE(seen.landed);
  EXPECT_TRUE(seen.coreWornDown);
  EXPECT_TRUE(seen.coreShot);
  EXPECT_TRUE(seen.wreckLay);
  EXPECT_TRUE(seen.unlockArmed);
  EXPECT_EQ(result.clearCount, 0) << "the clear was not the goal zone's";
  EXPECT_EQ(result.clearControlMode, 0);
}

// ---- stage 34 ------------------------------------------------------------------------

// Stage 34: the mech walks onto both scaffolds, which give way under it (the
// intact one bursting and leaving its uprights) and hops off them, while the
// generators release their must-kill flyers and troops, generator C warning
// first; the stage ends at the goal. With KELVARIN_KEEP_FRAMES set, the
// first frame with the uprights standing is written out to be looked at.
void SteerStageThirtyFour(StageClearSteer& steer) {
  const bool burst = Area3.thirtyFour.burst;
  Area3.Steer(34, steer);
  if (std::getenv("KELVARIN_KEEP_FRAMES") != nullptr && !burst && Area3.thirtyFour.burst) {
    golden_frames::WriteNewFrame("stage34_scaffold", golden_frames::TakeFrame());
  }
}
bool StageThirtyFourSign() {
  const area3_steering::StageThirtyFourProgress& seen = Area3.thirtyFour;
  return seen.scaffoldsGiven.size() == 2 && seen.flyersReleased && seen.troopsReleased;
}
void CheckStageThirtyFour(const StageClearResult& result) {
  const area3_steering::StageThirtyFourProgress& seen = Area3.thirtyFour;
  EXPECT_EQ(seen.scaffoldsGiven.size(), 2u) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.burst);
  EXPECT_EQ(seen.uprights, 2) << "the intact scaffold's two uprights";
  EXPECT_TRUE(seen.generatorsHeld);
  EXPECT_TRUE(seen.flyersReleased);
  EXPECT_TRUE(seen.troopsReleased);
  EXPECT_TRUE(seen.farGeneratorReleased);
  EXPECT_TRUE(seen.dangerShown);
}

// ---- stage 39 ------------------------------------------------------------------------

// Stage 39: the mech fights the walker from the arena's floor of blocks
// until a mortar volley has cracked a block, then meets its core worn
// down, watches the wreck fall and lie, and walks on through the opened
// gate to the goal. With KELVARIN_KEEP_FRAMES set, frames of the fight, of
// the first crack and of the wreck are written out to be looked at.
void SteerStageThirtyNine(StageClearSteer& steer) {
  const bool lay = Area4.thirtyNine.wreckLay;
  const bool cracked = Area4.thirtyNine.blockCracked;
  Area4.Steer(39, steer);
  if (std::getenv("KELVARIN_KEEP_FRAMES") == nullptr) return;
  if (steer.stageFrame == 90) golden_frames::WriteNewFrame("stage39_fight", golden_frames::TakeFrame());
  if (!cracked && Area4.thirtyNine.blockCracked) {
    golden_frames::WriteNewFrame("stage39_cracked", golden_frames::TakeFrame());
  }
  if (!lay && Area4.thirtyNine.wreckLay) {
    golden_frames::WriteNewFrame("stage39_wreck", golden_frames::TakeFrame());
  }
}
bool StageThirtyNineSign() { return Area4.thirtyNine.wreckLay; }
void CheckStageThirtyNine(const StageClearResult& result) {
  const area4_steering::StageThirtyNineProgress& seen = Area4.thirtyNine;
  EXPECT_EQ(seen.mostBlocks, 6) << "the arena's floor of six blocks";
  EXPECT_TRUE(seen.volleyFired);
  EXPECT_TRUE(seen.blockCracked) << "a mortar burst cracked a floor block";
  EXPECT_TRUE(seen.walkerStood) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.coreWornDown);
  EXPECT_TRUE(seen.coreShot);
  EXPECT_TRUE(seen.wreckFell);
  EXPECT_TRUE(seen.wreckLay);
  EXPECT_TRUE(seen.bulletsCleared);
  EXPECT_TRUE(seen.gateOpened);
}

// ---- stage 41 ------------------------------------------------------------------------

// Stage 41: the mech rides the lift 416 px down the shaft and walks off its
// new ground onto the lower landing, where it holds until the three
// spawners have released all their waves (spawner C's second after the
// count fell) and every must-kill enemy is beaten; then on to the goal.
// With KELVARIN_KEEP_FRAMES set, a frame of the ride and one of the fight
// are written out to be looked at.
void SteerStageFortyOne(StageClearSteer& steer) {
  const bool riding = Area4.fortyOne.rideStarted;
  const bool warned = Area4.fortyOne.dangerShown;
  Area4.Steer(41, steer);
  if (std::getenv("KELVARIN_KEEP_FRAMES") == nullptr) return;
  if (!riding && Area4.fortyOne.rideStarted) {
    golden_frames::WriteNewFrame("stage41_lift", golden_frames::TakeFrame());
  }
  if (!warned && Area4.fortyOne.dangerShown) {
    golden_frames::WriteNewFrame("stage41_danger", golden_frames::TakeFrame());
  }
}
bool StageFortyOneSign() { return Area4.fortyOne.rideEnded && Area4.fortyOne.fightOver; }
void CheckStageFortyOne(const StageClearResult& result) {
  const area4_steering::StageFortyOneProgress& seen = Area4.fortyOne;
  EXPECT_TRUE(seen.rideStarted) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.shaftFloorOpened);
  EXPECT_DOUBLE_EQ(seen.rideBottomY - seen.rideTopY, 416);
  EXPECT_TRUE(seen.mechStoodOnGround);
  EXPECT_TRUE(seen.spawnersHeld);
  EXPECT_TRUE(seen.dangerShown);
  EXPECT_TRUE(seen.flyersReleased);
  EXPECT_TRUE(seen.troopersReleased);
  EXPECT_TRUE(seen.heavyWalkerReleased);
  EXPECT_TRUE(seen.secondWaveStarted);
  EXPECT_TRUE(seen.fightOver);
}

// ---- stage 26 ------------------------------------------------------------------------

// Stage 26, on EASY: the mech shoots the arm's cores from the start (met
// worn down), waits while the arm travels, bends and drops its load, the
// floor hatches sliding aside and back and the shutters rising, then walks
// over the hatches, through the shutters, which slam shut behind it, and
// past the wall hatches into the goal, where the end wall holds the clear
// count at 157 while its beam fires and it collapses, then ends the stage.
// With KELVARIN_KEEP_FRAMES set, a frame of the arm with its cores and one
// of the collapse are written out to be looked at.
void SteerStageTwentySix(StageClearSteer& steer) {
  area3_steering::SteerThroughStageTwentySix(steer, Area3.twentySix);
}
void WatchStageTwentySix() {
  area3_steering::StageTwentySixProgress& seen = Area3.twentySix;
  const bool collapsing = seen.collapseFrames >= 56;
  area3_steering::WatchStageTwentySix(seen);
  if (std::getenv("KELVARIN_KEEP_FRAMES") == nullptr) return;
  if (FrameCounter == 60) golden_frames::WriteNewFrame("stage26_arm", golden_frames::TakeFrame());
  if (!collapsing && seen.collapseFrames >= 56) {
    golden_frames::WriteNewFrame("stage26_collapse", golden_frames::TakeFrame());
  }
}
bool StageTwentySixSign() {
  return Area3.twentySix.loadDropped && Area3.twentySix.shutterSlammedBehind;
}
void CheckStageTwentySix(const StageClearResult& result) {
  const area3_steering::StageTwentySixProgress& seen = Area3.twentySix;
  EXPECT_TRUE(seen.coresWornDown) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.armWaitedForCores);
  EXPECT_TRUE(seen.coresShot);
  EXPECT_TRUE(seen.armStopped);
  EXPECT_TRUE(seen.hatchesAside);
  EXPECT_TRUE(seen.hatchesBack);
  EXPECT_TRUE(seen.shuttersOpen);
  EXPECT_TRUE(seen.shutterSlammedBehind);
  EXPECT_EQ(seen.wallHatchesBurst, 2);
  // The goal reached, the wall held the count at 157 through the 96
  // frames of its collapse, and set it back on its last frames: the stage
  // time was booked once, about 145 + 96 frames after the goal.
  EXPECT_EQ(result.clearCount, 0) << "the clear was not the goal zone's";
  EXPECT_EQ(result.clearControlMode, 0);
  EXPECT_FALSE(seen.countPassed157Early);
  EXPECT_EQ(seen.collapseFrames, 98) << "frame 98 sets 160 and the world freezes";
  EXPECT_EQ(seen.bookings, 1);
  EXPECT_NEAR(seen.framesWhenBooked, result.stageFrames + 145 + 96, 3);
  // The wall's long shake still ran as the stage was left; stage 27's load
  // put it out.
  EXPECT_EQ(seen.lastShakeDuration, kEndWallSecondShake);
  EXPECT_EQ(ShakeOn, 0);
  EXPECT_EQ(ShakeDuration, 0);
}

// ---- stage 27 ------------------------------------------------------------------------

// Stage 27, on EASY: the hatch in the ceiling warns and lets its must-kill
// enemies out, holding the count above 0 until its last; the mech shoots
// them standing past it, the gate opens, the explosion wall chases the mech
// to the jet platform, which takes it aboard and flies it into the goal.
// With KELVARIN_KEEP_FRAMES set, a frame of the chase and one of the
// take-off are written out.
void SteerStageTwentySeven(StageClearSteer& steer) {
  const bool tookOff = Area3.twentySeven.tookOff;
  area3_steering::SteerThroughStageTwentySeven(steer, Area3.twentySeven);
  if (std::getenv("KELVARIN_KEEP_FRAMES") == nullptr) return;
  if (Area3.twentySeven.wallChased && !Memory.first && PlayerX - HazardWallEdgeX < 400) {
    Memory.first = true;
    golden_frames::WriteNewFrame("stage27_wall", golden_frames::TakeFrame());
  }
  if (!tookOff && Area3.twentySeven.tookOff) {
    golden_frames::WriteNewFrame("stage27_takeoff", golden_frames::TakeFrame());
  }
}
bool StageTwentySevenSign() { return Area3.twentySeven.wallChased && Area3.twentySeven.tookOff; }
void CheckStageTwentySeven(const StageClearResult& result) {
  const area3_steering::StageTwentySevenProgress& seen = Area3.twentySeven;
  EXPECT_TRUE(seen.hatchWarned) << "furthest x " << result.furthestX;
  // The ceiling hatch's four releases, all must-kill, hanging walkers and
  // the heavy one last.
  EXPECT_EQ(seen.hatchEnemies, (std::vector<int32_t>{6, 4, 6, 10}));
  EXPECT_TRUE(seen.countHeldByHatch);
  EXPECT_TRUE(seen.wallChased);
  EXPECT_GT(seen.closestWall, 2) << "the wall never passed the mech";
  EXPECT_TRUE(seen.boarded);
  EXPECT_TRUE(seen.tookOff);
  EXPECT_FALSE(seen.hiddenBeforeBoarding);
  EXPECT_TRUE(seen.drifterFlew);
  // The platform carried the mech, pinned, into the goal zone.
  const tools::StageCourse course = tools::BuildStageCourse(27, true);
  EXPECT_EQ(result.clearCount, 0) << "the clear was the goal zone's";
  EXPECT_GE(result.clearX, course.goal.x1);
  EXPECT_EQ(result.clearControlMode, 1);
}

// ---- stage 28 ------------------------------------------------------------------------

// What the airship scene showed: the rockets from the bay, the break, both
// halves at rest, the aircraft's pass.
struct AirshipSceneWatch {
  int rockets = 0;
  bool broke = false;
  int halvesAtRest = 0;
  bool flyby = false;
  bool hiddenThroughout = true;
};
AirshipSceneWatch Airship;

// Every frame; with KELVARIN_KEEP_FRAMES set, a frame of the bay's rockets
// and one of the sinking halves with the aircraft climbing past are written
// out to be looked at.
void WatchStageTwentyEight() {
  int rockets = 0, resting = 0;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE) continue;
    if (e.type == 27 && e.frameCount == 1) ++rockets;
    if (e.type == 28 && e.subState == HALF_AT_REST) ++resting;
    if (e.type == 30) Airship.flyby = true;
    if (e.type == 24 && e.state != ENEMY_ACTIVE) Airship.broke = true;
  }
  Airship.rockets += rockets;
  Airship.halvesAtRest = std::max(Airship.halvesAtRest, resting);
  if (StageClearCounter < 160 && FrameCounter > 2 && ControlMode != 2) {
    Airship.hiddenThroughout = false;
  }
  if (std::getenv("KELVARIN_KEEP_FRAMES") == nullptr) return;
  if (FrameCounter == 150) golden_frames::WriteNewFrame("stage28_rockets", golden_frames::TakeFrame());
  if (FrameCounter == 330) golden_frames::WriteNewFrame("stage28_break", golden_frames::TakeFrame());
}

bool StageTwentyEightSign() {
  return Airship.broke && Airship.halvesAtRest == 2 && Airship.flyby;
}

// The nine rockets flew, and the mech stayed hidden aboard to the clear.
void CheckStageTwentyEight(const StageClearResult& result) {
  EXPECT_EQ(Airship.rockets, kBombBayRockets);
  EXPECT_TRUE(Airship.hiddenThroughout);
  EXPECT_EQ(result.clearCount, 159);
}

// ---- stage 29 ------------------------------------------------------------------------

void SteerStageTwentyNine(StageClearSteer& steer) {
  Area3.Steer(29, steer);
  // A look at the fight: the boss in view over the sky.
  static bool written = false;
  if (steer.stageFrame == 0) written = false;
  const Enemy* boss = stage_clear_run::FindLiveEnemy(kStage29AircraftBossType);
  if (steer.stageFrame == 60) {
    golden_frames::WriteNewFrame("stage29_start", golden_frames::TakeFrame());
  }
  if (!written && boss != nullptr && boss->x + 192 > -CameraX + 40) {
    golden_frames::WriteNewFrame("stage29_boss", golden_frames::TakeFrame());
    written = true;
  }
}
void WatchStageTwentyNine() { area3_steering::WatchStageTwentyNine(Area3.twentyNine); }
bool StageTwentyNineSign() {
  const area3_steering::StageTwentyNineProgress& seen = Area3.twentyNine;
  return seen.bossCame && seen.bossFell;
}
// The nine platforms flew and swayed, the boss fell from where it was shot
// and its crash cleared the enemy shots and the stage at once.
void CheckStageTwentyNine(const StageClearResult& result) {
  const area3_steering::StageTwentyNineProgress& seen = Area3.twentyNine;
  EXPECT_EQ(seen.platforms, 9);
  EXPECT_TRUE(seen.platformSwayed);
  EXPECT_TRUE(seen.coreWornDown);
  EXPECT_TRUE(seen.clearTimerSet);
  EXPECT_EQ(result.clearCount, 0) << "the crash clears at once, with no stage object's count";
}

// ---- stage 37 ------------------------------------------------------------------------

// Stage 37 (area4_steering.h): the mech rides the carrier's deck through the
// four waves (flyers, the gunship with its troopers, the boss met worn down
// and shot down through its own death); then the finale walks the mech in,
// the beams strike the hull, the carrier falls and crashes, and the stage
// clears once the forced scroll has run down. A frame of the ride and one
// of the crash are written as stage37_ride.png and stage37_crash.png when
// KELVARIN_KEEP_FRAMES is set.
void SteerStageThirtySeven(StageClearSteer& steer) {
  Area4.Steer(37, steer);
  if (std::getenv("KELVARIN_KEEP_FRAMES") == nullptr) return;
  static bool crashWritten = false;
  if (steer.stageFrame == 0) crashWritten = false;
  if (steer.stageFrame == 400) golden_frames::WriteNewFrame("stage37_ride", golden_frames::TakeFrame());
  if (!crashWritten && Area4.thirtySeven.carrierCrashed) {
    golden_frames::WriteNewFrame("stage37_crash", golden_frames::TakeFrame());
    crashWritten = true;
  }
}
void WatchStageThirtySeven() { area4_steering::WatchStageThirtySeven(Area4.thirtySeven); }
bool StageThirtySevenSign() {
  const area4_steering::StageThirtySevenProgress& seen = Area4.thirtySeven;
  return seen.bossDied && seen.carrierCrashed;
}
void CheckStageThirtySeven(const StageClearResult& result) {
  const area4_steering::StageThirtySevenProgress& seen = Area4.thirtySeven;
  EXPECT_TRUE(seen.gunshipCame);
  EXPECT_TRUE(seen.trooperDropped);
  EXPECT_TRUE(seen.bossCame);
  EXPECT_TRUE(seen.battleBehind);
  EXPECT_TRUE(seen.walkedIn) << "the finale walks the mech to the carrier";
  EXPECT_TRUE(seen.sweepSeen);
  EXPECT_TRUE(seen.carrierFell);
  EXPECT_EQ(result.clearControlMode, 1) << "the mech is still held as the stage clears";
}

// ---- the table -----------------------------------------------------------------------

enum class Ending {
  GOAL,          // the mech reaches the goal zone
  STAGE_OBJECT,  // a stage object sets the clear count to 159
  BY_ROW,        // the row's own checks say how the stage ended
};

// Stage 23, on NORMAL (its easier map): the mech climbs the shaft ledge by
// ledge ahead of the fire (area2_steering.h). The fire first writes its
// edge below the view and below the mech and climbs 0.41 px a frame, never
// reaching the mech's feet; the wake trigger on the second ledge wakes every
// nozzle and they fire their flames. A frame at the start, one mid-climb and
// the first with a flame in the view are written as stage23_start.png,
// stage23_climb.png and stage23_flame.png into the build's golden_frames
// folder, to look at.
bool TwentyThreeMidClimbWritten = false;

void SteerStageTwentyThree(StageClearSteer& steer) {
  area2_steering::SteerThroughStageTwentyThree(steer, Area2.twentyThree);
}
bool StageTwentyThreeSign() { return Area2.twentyThree.nozzlesWoke && Area2.twentyThree.flameFired; }
int32_t TwentyThreeFlameFrame = 0;  // the frame the first flame was seen in the view
void WatchStageTwentyThree() {
  if (FrameCounter == 40) golden_frames::WriteNewFrame("stage23_start", golden_frames::TakeFrame());
  for (int slot = kHostileShotSlotsFirst; slot < kShotPoolSize && TwentyThreeFlameFrame == 0; ++slot) {
    if (Shots.state[slot] != SHOT_FREE && Shots.kind[slot] == HOSTILE_SHOT &&
        !IsOffScreen(Shots.x[slot], Shots.y[slot], 0, 1)) {
      TwentyThreeFlameFrame = FrameCounter;
    }
  }
  // A few frames into the burst.
  if (TwentyThreeFlameFrame > 0 && FrameCounter == TwentyThreeFlameFrame + 12) {
    golden_frames::WriteNewFrame("stage23_flame", golden_frames::TakeFrame());
  }
  if (!TwentyThreeMidClimbWritten && Area2.twentyThree.ledgesTaken == 5) {
    golden_frames::WriteNewFrame("stage23_climb", golden_frames::TakeFrame());
    TwentyThreeMidClimbWritten = true;
  }
}
void CheckStageTwentyThree(const StageClearResult& result) {
  const area2_steering::StageTwentyThreeProgress& seen = Area2.twentyThree;
  EXPECT_TRUE(seen.fireStartedBelowView);
  EXPECT_TRUE(seen.fireAlwaysBelowMech);
  // The fire climbed at NORMAL's 0.41 px a frame for every frame it played,
  // give or take the frames around the load and the clear.
  const double climbed = seen.fireStartY - seen.fireEdgeY;
  EXPECT_NEAR(climbed, 0.41 * result.stageFrames, 0.41 * 4) << "over " << result.stageFrames;
  EXPECT_EQ(seen.ledgesTaken, tools::kClimbLedges) << "every ledge on the way up";
  EXPECT_LE(seen.highestFeet, tools::kClimbTopFloor * 32);
}

// Stage 32: the mech crosses a gap on a platform that gives way under it;
// at the end the blade boss (met worn down in its chase) is shot down, its
// wreck falls in flames to the camera's bottom bound and bursts there, the
// gate opens and the mech walks on to the goal.
// A frame as the mech stands on the first platform and one as the boss
// comes into its chase are written as stage32_platform.png and
// stage32_boss.png into the build's golden_frames folder, to look at.
void SteerStageThirtyTwo(StageClearSteer& steer) {
  const bool rode = Area3.thirtyTwo.platformRidden >= 0;
  const bool met = Area3.thirtyTwo.bossWornDown;
  Area3.Steer(32, steer);
  if (!rode && Area3.thirtyTwo.platformRidden >= 0) {
    golden_frames::WriteNewFrame("stage32_platform", golden_frames::TakeFrame());
  }
  if (!met && Area3.thirtyTwo.bossWornDown) {
    golden_frames::WriteNewFrame("stage32_boss", golden_frames::TakeFrame());
  }
}
bool StageThirtyTwoSign() { return Area3.thirtyTwo.gaveWayUnderMech && Area3.thirtyTwo.bossGone; }
void CheckStageThirtyTwo(const StageClearResult&) {
  const area3_steering::StageThirtyTwoProgress& seen = Area3.thirtyTwo;
  EXPECT_TRUE(seen.gaveWayUnderMech) << "no platform gave way under the mech";
  EXPECT_TRUE(seen.bossActive);
  EXPECT_TRUE(seen.bossShotDown) << "the boss dies through its own death sequence";
  EXPECT_TRUE(seen.wreckFell);
  EXPECT_TRUE(seen.wreckBurst);
  EXPECT_GE(seen.wreckBurstY, seen.bottomAtBurst) << "it bursts at the camera's bottom bound";
  EXPECT_TRUE(seen.mustKillHeldWhileFalling);
  EXPECT_TRUE(seen.bossGone);
}

// ---- stage 38 ------------------------------------------------------------------------

// Stage 38: the mech fights its way to the fortress wall, holds the arena
// against the cannons and the trooper robots until the wall calls the
// allied carrier, whose bomb breaks the wall; the view slides on and the
// mech walks on to the goal. With KELVARIN_KEEP_FRAMES set, the frame the
// carrier first shows in the view is written out to be looked at.
void SteerStageThirtyEight(StageClearSteer& steer) {
  const bool cameIn = Area4.thirtyEight.carrierCameIn;
  Area4.Steer(38, steer);
  if (std::getenv("KELVARIN_KEEP_FRAMES") != nullptr && !cameIn && Area4.thirtyEight.carrierCameIn) {
    golden_frames::WriteNewFrame("stage38_carrier", golden_frames::TakeFrame());
  }
}
bool StageThirtyEightSign() {
  const area4_steering::StageThirtyEightProgress& seen = Area4.thirtyEight;
  return seen.wallBroken && seen.passageCut;
}
void CheckStageThirtyEight(const StageClearResult& result) {
  const area4_steering::StageThirtyEightProgress& seen = Area4.thirtyEight;
  EXPECT_TRUE(seen.wavesSeen) << "the background battle's waves";
  EXPECT_TRUE(seen.arenaShut) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.cannonsOut);
  EXPECT_GE(seen.robotsSeen, 1);
  EXPECT_TRUE(seen.carrierCalled);
  EXPECT_TRUE(seen.carrierCameIn);
  EXPECT_TRUE(seen.wallBroken);
  EXPECT_TRUE(seen.passageCut);
  EXPECT_TRUE(seen.boundSlidOn);
}

// ---- stage 40 ------------------------------------------------------------------------

// Stage 40: the mech walks onto the staircase lift, which rides down the
// diagonal shaft with the camera's bottom bound pulled along, flyers and
// drones kept out of its zone, to its stop at y 3088, where its zone is
// gone; the must-kill drone over the landing dives, its end opens the gate
// and the mech walks on to the goal. A frame of the ride is written as
// stage40_ride.png into the build's golden_frames folder, to look at.
void SteerStageForty(StageClearSteer& steer) {
  const bool rode = Area4.forty.rodeTheDeck;
  Area4.Steer(40, steer);
  if (!rode && Area4.forty.rodeTheDeck && std::getenv("KELVARIN_KEEP_FRAMES") != nullptr) {
    golden_frames::WriteNewFrame("stage40_ride", golden_frames::TakeFrame());
  }
}
bool StageFortySign() { return Area4.forty.arrived && Area4.forty.gateOpened; }
void CheckStageForty(const StageClearResult& result) {
  const area4_steering::StageFortyProgress& seen = Area4.forty;
  EXPECT_TRUE(seen.rideStarted) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.rodeTheDeck);
  EXPECT_TRUE(seen.cameraFollowed);
  EXPECT_TRUE(seen.arrived);
  EXPECT_GE(seen.stopY, kStage40LiftEndY);
  EXPECT_LT(seen.stopY, kStage40LiftEndY + kStage40LiftSpeed);
  EXPECT_TRUE(seen.zoneGoneAfterStop);
  EXPECT_TRUE(seen.droneDived);
  EXPECT_TRUE(seen.gateOpened);
}

// ---- stage 42 ------------------------------------------------------------------------

// Stage 42: the shutters open with scene 2 and the lift raises the walker
// 600 px; its core is shot (met worn down), it staggers back to x 736,
// collapses and releases the flying form; the gate bursts, the booster docks
// and the flight climbs past the falling terrain and sky; the flying form is
// struck by the four platforms, fights, is shot through its core (met worn
// down) and falls, and on EASY its end clears the stage. Frames of the lift,
// the ground fight, the climb and the flight are written as stage42_*.png
// into the build's golden_frames folder, to look at.
void SteerStageFortyTwo(StageClearSteer& steer) {
  const bool worn = Area4.fortyTwo.walkerCoreWornDown;
  const bool flightWorn = Area4.fortyTwo.flyingCoreWornDown;
  Area4.Steer(42, steer);
  if (std::getenv("KELVARIN_KEEP_FRAMES") == nullptr) return;
  // Frames as the lift nears the top, a second after the walker's core
  // opened, into the climb, and as the flying form's core opened.
  static int liftFrame = 0, groundFrame = 0, climbFrame = 0, flightFrame = 0;
  if (steer.stageFrame == 0) liftFrame = groundFrame = climbFrame = flightFrame = 0;
  if (liftFrame == 0 && Area4.fortyTwo.liftRose) liftFrame = steer.stageFrame + 200;
  if (!worn && Area4.fortyTwo.walkerCoreWornDown) groundFrame = steer.stageFrame + 60;
  if (climbFrame == 0 && Area4.fortyTwo.docked) climbFrame = steer.stageFrame + 460;
  if (!flightWorn && Area4.fortyTwo.flyingCoreWornDown) flightFrame = steer.stageFrame + 10;
  const struct {
    int frame;
    const char* name;
  } shots[] = {{liftFrame, "stage42_lift"}, {groundFrame, "stage42_ground"},
               {climbFrame, "stage42_climb"},
               {flightFrame, "stage42_flight"}};
  for (const auto& shot : shots) {
    if (shot.frame > 0 && steer.stageFrame == shot.frame) {
      golden_frames::WriteNewFrame(shot.name, golden_frames::TakeFrame());
    }
  }
}
bool StageFortyTwoSign() { return Area4.fortyTwo.walkerCollapsed && Area4.fortyTwo.flyingFormFell; }
void WatchStageFortyTwo() { area4_steering::WatchStageFortyTwo(Area4.fortyTwo); }
void CheckStageFortyTwo(const StageClearResult& result) {
  const area4_steering::StageFortyTwoProgress& seen = Area4.fortyTwo;
  EXPECT_TRUE(seen.sceneTwo) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.shuttersOpened);
  EXPECT_TRUE(seen.liftRose);
  EXPECT_TRUE(seen.liftUp);
  // The lift stands with its deck's top on the floor line, y 3104.
  EXPECT_DOUBLE_EQ(seen.liftUpY - kStage42LiftUp, kStage42ArenaFloorY);
  EXPECT_TRUE(seen.walkerCoreWornDown);
  EXPECT_TRUE(seen.walkerStaggered);
  EXPECT_TRUE(seen.walkerCollapsed);
  EXPECT_LE(seen.collapseX, kStage42WalkerCollapseX);
  EXPECT_TRUE(seen.flyingFormCame);
  EXPECT_TRUE(seen.gateReleased);
  EXPECT_TRUE(seen.boosterCame);
  EXPECT_TRUE(seen.docked);
  EXPECT_EQ(seen.crashes, 4);
  EXPECT_TRUE(seen.climbOver);
  EXPECT_TRUE(seen.skyCame);
  EXPECT_TRUE(seen.flyingCoreWornDown);
  EXPECT_TRUE(seen.flyingFormShot);
  EXPECT_TRUE(seen.flyingFormFell);
  // A scroll unlock cleared it, not a goal zone or a stage object.
  EXPECT_EQ(result.clearCount, 0);
}

// ---- stage 43 ------------------------------------------------------------------------

// Stage 43 plays by itself, the mech hidden from its first frame to the end:
// on EASY and NORMAL the wreck falls and crashes, the blast and the skyline
// rise, the skyline collapses under the whitening flash and the noise screen
// comes up, and 307 frames after the crash the stage is cleared; on HARD and
// INSANE the mushroom cloud and the city stand among fires and plumes, and
// the stage is cleared 33 frames after the mech has flown out of the view.
// Either way the clear leads into the ending. With KELVARIN_KEEP_FRAMES
// set, frames of the crash, the collapse and the noise screen (or of the
// city finale) are written out to be looked at.
struct ClosingSceneWatch {
  int frame = 0;  // frames of the stage seen
  bool hiddenThroughout = true;
  int crashFrame = 0;
  double crashY = 0, viewBottomAtCrash = 0;
  int noiseFrame = 0;
  int clearFrame = 0;
  int32_t clearCount = -1;
  int mechTakeOff = 0;
  int mechGone = 0;
  bool blastSeen = false;
  int skylinePicture = -1;  // the highest seen
  bool quakeInCollapse = false;
  int risersSeen = 0;
  int dustSeen = 0;
  int cloudAndCity = 0;  // directors standing at the view's centre
  int fires = 0, plumes = 0;
  bool wreckFell = false;
};
ClosingSceneWatch Closing;

void WatchStageFortyThree() {
  ClosingSceneWatch& w = Closing;
  ++w.frame;
  if (StageClearCounter < 160 && w.frame > 2 && ControlMode != 2) w.hiddenThroughout = false;
  int centred = 0, fires = 0, plumes = 0, risers = 0;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE) continue;
    switch (e.type) {
      case kStage43DirectorType:
        if (e.state == ENEMY_ACTIVE && e.frame == STAGE43_WRECK && e.frameCount > 1) w.wreckFell = true;
        if (e.state == kStage43WreckHidden && w.crashFrame == 0) {
          w.crashFrame = w.frame;
          w.crashY = e.y;
          w.viewBottomAtCrash = -CameraY + 400;
        }
        if (e.frame >= STAGE43_MUSHROOM_CLOUD && e.x == -CameraX + 320 && e.y == -CameraY + 200) {
          ++centred;
        }
        break;
      case kStage43EscapingMechType:
        if (e.frameCount == kStage43MechTakeOffFrame + 1) w.mechTakeOff = w.frame;
        if (e.state == ENEMY_DESTROYED && w.mechGone == 0) w.mechGone = w.frame;
        break;
      case kStage43BlastType:
        w.blastSeen = true;
        break;
      case kStage43SkylineHolderType:
        if (const EnemyPart* skyline = GetListedPart(e, e.partListB[0])) {
          if (skyline->frame > w.skylinePicture && skyline->frame > 0 && ShakeOn != 0) {
            w.quakeInCollapse = true;
          }
          w.skylinePicture = std::max<int>(w.skylinePicture, skyline->frame);
        }
        break;
      case kStage43RisingFireballType:
      case kStage43RisingSmokeType:
        if (e.state == ENEMY_ACTIVE) ++risers;
        break;
      case kStage43FireType:
        ++fires;
        break;
      case kStage43SmokePlumeType:
        ++plumes;
        break;
      default:
        break;
    }
  }
  // The mech left the view on EASY and NORMAL: it is freed.
  if (w.mechTakeOff > 0 && w.mechGone == 0 && stage_clear_run::FindLiveEnemy(25) == nullptr) {
    w.mechGone = w.frame;
  }
  w.cloudAndCity = std::max(w.cloudAndCity, centred);
  w.fires = std::max(w.fires, fires);
  w.plumes = std::max(w.plumes, plumes);
  w.risersSeen = std::max(w.risersSeen, risers);
  w.dustSeen = std::max(w.dustSeen, CountEffects(kStage43LargeDustKind) +
                                        CountEffects(kStage43MediumDustKind) +
                                        CountEffects(kStage43SmallDustKind));
  if (w.noiseFrame == 0 && StageEventFlags[0] == 1) w.noiseFrame = w.frame;
  if (w.clearFrame == 0 && StageClearFlag == 1) {
    w.clearFrame = w.frame;
    w.clearCount = StageClearCounter;
  }
  if (std::getenv("KELVARIN_KEEP_FRAMES") == nullptr) return;
  const char* name = nullptr;
  if (w.crashFrame > 0 && w.frame == w.crashFrame + 3) name = "stage43_crash";
  if (w.crashFrame > 0 && w.frame == w.crashFrame + 120) name = "stage43_blast";
  if (w.crashFrame > 0 && w.frame == w.crashFrame + 245) name = "stage43_collapse";
  if (w.crashFrame > 0 && w.frame == w.crashFrame + 290) name = "stage43_noise";
  if (w.cloudAndCity > 0 && w.frame == 80) name = "stage43_city";
  if (w.cloudAndCity > 0 && w.frame == 200) name = "stage43_city_escape";
  if (w.crashFrame == 0 && w.frame == 100) name = "stage43_fall";
  if (name != nullptr) {
    golden_frames::WriteNewFrame(std::string(name) + "_d" + std::to_string(CurrentDifficulty),
                                 golden_frames::TakeFrame());
  }
}

bool StageFortyThreeSign() {
  if (GetDifficulty() >= 2) return Closing.cloudAndCity == 2 && Closing.mechGone > 0;
  return Closing.skylinePicture == kStage43LastSkylinePicture && Closing.noiseFrame > 0;
}

void CheckStageFortyThree(const StageClearResult& result) {
  const ClosingSceneWatch& w = Closing;
  EXPECT_TRUE(w.hiddenThroughout) << "the mech is hidden from the director's set-up to the end";
  EXPECT_EQ(result.clearCount, 159);
  EXPECT_EQ(w.clearCount, 159);
  // The mech waits 96 frames, takes off and flies out of the view.
  EXPECT_GT(w.mechTakeOff, 96);
  EXPECT_GT(w.mechGone, w.mechTakeOff);
  if (GetDifficulty() >= 2) {
    EXPECT_EQ(w.cloudAndCity, 2) << "the mushroom cloud and the city at the view's centre";
    EXPECT_EQ(w.fires, 5);
    EXPECT_EQ(w.plumes, 26);
    EXPECT_EQ(w.crashFrame, 0) << "nothing falls on HARD and INSANE";
    EXPECT_FALSE(w.wreckFell);
    EXPECT_FALSE(w.blastSeen);
    EXPECT_EQ(w.clearFrame, w.mechGone + 33);
    EXPECT_EQ(SceneryBackdropOn, 0);
    return;
  }
  EXPECT_TRUE(w.wreckFell);
  ASSERT_GT(w.crashFrame, 0) << "the wreck never crashed";
  EXPECT_GT(w.crashY, w.viewBottomAtCrash) << "it crashes once past the view's bottom";
  EXPECT_TRUE(w.blastSeen);
  EXPECT_EQ(w.skylinePicture, kStage43LastSkylinePicture);
  EXPECT_TRUE(w.quakeInCollapse);
  EXPECT_GT(w.risersSeen, 0);
  EXPECT_GT(w.dustSeen, 0);
  EXPECT_EQ(w.noiseFrame, w.crashFrame + 275);
  EXPECT_EQ(w.clearFrame, w.crashFrame + 307);
  EXPECT_LT(w.mechGone, w.clearFrame) << "the mech is long gone when the stage ends";
}

struct StageSetRun {
  int stage;
  const char* name;
  bool (*sign)();
  const char* signMeans;  // null: the sign only watches, for the row's checks
  Ending ending;
  int16_t controlModeAtClear;
  bool areaResultFollows;
  int frameLimit = 6000;
  void (*steer)(StageClearSteer&) = nullptr;  // null: walk right and hop
  void (*check)(const StageClearResult&) = nullptr;
  void (*watch)() = nullptr;  // every frame of the stage, its clear included
  int16_t difficulty = -1;    // -1: the title menu's first row, EASY
  // The last stage: its clear leads into the ending, not a next stage.
  bool endingFollows = false;
};

void PrintTo(const StageSetRun& run, std::ostream* out) { *out << "stage " << run.stage; }

const StageSetRun kRuns[] = {
    {1, "Stage01ContainerLiftAndTruck", TruckDrivesOffTheLift,
     "the truck set down on the floor by the lift drives off at 6.4", Ending::STAGE_OBJECT, 2,
     false},
    {2, "Stage02TruckRide", TruckRideEndedAtTheWall,
     "the truck braked at the wall and stands as a solid block", Ending::GOAL, 0, false},
    {3, "Stage03TrooperGenerators", BothGeneratorsReleasedTroopers,
     "both generators released must-kill troopers", Ending::GOAL, 0, false},
    {12, "Stage12Departure", MechCarriedUpAndHidden,
     "the lift carried the mech up from x 416 and hid it", Ending::STAGE_OBJECT, 2, true},
    {13, "Stage13Arrival", MechSetDownAndLiftGone,
     "the mech walked off the lift and jumped, the lift went back up", Ending::STAGE_OBJECT, 1,
     false},
    {14, "Stage14BurstingBuildings", EveryBuildingBurst,
     "all four buildings burst, the large one releasing a heavy walker", Ending::GOAL, 0, false},
    {16, "Stage16WaveGenerators", GeneratorsReleasedFlyersAndTroops,
     "the generators released must-kill drones and ground troops", Ending::GOAL, 0, false},
    {36, "Stage36Departure", MechCarriedUpAndHidden,
     "the lift carried the mech up from x 416 and hid it", Ending::STAGE_OBJECT, 2, true},
    {4, "Stage04GearLiftAndFlyingBoss", StageFourSign, "the broken lift came to rest",
     Ending::BY_ROW, 0, false, 6000, SteerStageFour, CheckStageFour},
    {5, "Stage05CrushersLiftAndGenerators", StageFiveSign,
     "the lift carries the mech to its top stop", Ending::BY_ROW, 0, false, 9000,
     SteerStageFive, CheckStageFive},
    {6, "Stage06BridgesAndBackgroundBattle", WatchTheBattle, nullptr, Ending::BY_ROW, 0, false,
     6000, nullptr, CheckStageSix},
    {7, "Stage07WalkerBoss", StageSevenSign, "the wreck burst on the ground", Ending::BY_ROW, 0,
     false, 8000, SteerStageSeven, CheckStageSeven},
    {8, "Stage08FootholdsCliffsAndFlyingBoss", StageEightSign, "the boss was shot down",
     Ending::BY_ROW, 0, false, 6000, SteerStageEight, CheckStageEight},
    {9, "Stage09SpiderBoss", StageNineSign, "the wreck broke the lift down to the floor",
     Ending::BY_ROW, 0, false, 5000, SteerStageNine, CheckStageNine},
    {10, "Stage10ConveyorsAndGearLift", StageTenSign, "the mech rode a platform and the lift",
     Ending::BY_ROW, 0, false, 9000, SteerStageTen, CheckStageTen},
    {11, "Stage11PileBunkerBoss", StageElevenSign, "the wreck was freed", Ending::BY_ROW, 0,
     false, 6000, SteerStageEleven, CheckStageEleven},
    {15, "Stage15WireArmBoss", StageFifteenSign, "the wreck burns out and is gone",
     Ending::BY_ROW, 0, false, 9000, SteerStageFifteen, CheckStageFifteen},
    {17, "Stage17FourLeggedWalker", StageSeventeenSign, "the walker's wreck lay on the ground",
     Ending::GOAL, 0, false, 6000, SteerStageSeventeen, CheckStageSeventeen},
    {18, "Stage18PlatformsLiftsAndSaw", StageEighteenSign,
     "a platform gave way under the mech, and a lift carried it", Ending::GOAL, 0, false,
     4000, SteerStageEighteen, CheckStageEighteen, WatchStageEighteen},
    {20, "Stage20SlidingPlatformsAndSensors", StageTwentySign,
     "the mech crossed on a platform and a sensor's end raised the alarm", Ending::GOAL, 0, false,
     5000, SteerStageTwenty, CheckStageTwenty},
    {21, "Stage21LeapingBoss", StageTwentyOneSign, "the wreck burns out and is gone",
     Ending::GOAL, 0, false, 4000, SteerStageTwentyOne, CheckStageTwentyOne},
    {23, "Stage23FireClimb", StageTwentyThreeSign,
     "every nozzle woke and a flame flew", Ending::GOAL, 0, false, 3000, SteerStageTwentyThree,
     CheckStageTwentyThree, WatchStageTwentyThree, kNormal},
    {22, "Stage22TentacleBossAndRisingFire", StageTwentyTwoSign,
     "the boss burnt out and its fire rose", Ending::GOAL, 0, false, 4000, SteerStageTwentyTwo,
     CheckStageTwentyTwo},
    {31, "Stage31BeltsPressesTurretsAndGenerators", StageThirtyOneSign,
     "the mech rode a belt, walked under both presses and a turret rose", Ending::GOAL, 0, false,
     5000, SteerStageThirtyOne, CheckStageThirtyOne},
    {33, "Stage33BeltsPressesTurretsAndGenerators", StageThirtyThreeSign,
     "the mech rode a belt, walked under both presses and a turret rose", Ending::GOAL, 0, false,
     5000, SteerStageThirtyThree, CheckStageThirtyThree},
    {34, "Stage34TimedGeneratorsAndScaffolds", StageThirtyFourSign,
     "both scaffolds gave way under the mech while the generators released", Ending::GOAL, 0,
     false, 4000, SteerStageThirtyFour, CheckStageThirtyFour},
    {35, "Stage35GiantWalker", StageThirtyFiveSign, "the walker's wreck came to rest",
     Ending::BY_ROW, 0, false, 3000, SteerStageThirtyFive, CheckStageThirtyFive,
     WatchStageThirtyFive},
    {41, "Stage41ShaftLiftAndWaveSpawners", StageFortyOneSign,
     "the lift carried the mech down and every wave was beaten", Ending::GOAL, 0, false, 9000,
     SteerStageFortyOne, CheckStageFortyOne},
    {26, "Stage26ArmHatchesAndEndWall", StageTwentySixSign,
     "the arm dropped its load and a shutter slammed shut behind the mech", Ending::BY_ROW, 0,
     false, 4000,
     SteerStageTwentySix, CheckStageTwentySix, WatchStageTwentySix},
    {27, "Stage27ExplosionWallAndJetPlatform", StageTwentySevenSign,
     "the explosion wall chased the mech and the jet platform flew it off", Ending::BY_ROW, 0,
     false, 4000, SteerStageTwentySeven, CheckStageTwentySeven},
    {24, "Stage24FortressEscape", StageTwentyFourSign,
     "the lift carried the mech up while the fortress burst into twenty pieces", Ending::BY_ROW, 1,
     true, 3000, SteerStageTwentyFour, CheckStageTwentyFour, WatchStageTwentyFour},
    {25, "Stage25CatapultLaunchAndFlight", StageTwentyFiveSign,
     "the catapult launched the mech, handed control back and the booster dropped", Ending::GOAL,
     0, false, 2500, SteerStageTwentyFive, CheckStageTwentyFive},
    {32, "Stage32PlatformsAndBladeBoss", StageThirtyTwoSign,
     "a platform gave way under the mech and the boss's wreck burst", Ending::GOAL, 0, false,
     5000, SteerStageThirtyTwo, CheckStageThirtyTwo},
    {30, "Stage30DropShipAndGenerators", StageThirtySign,
     "the drop ship threw the mech and handed control back as it landed", Ending::GOAL, 0, false,
     3000, SteerStageThirty, CheckStageThirty},
    {28, "Stage28AirshipScene", StageTwentyEightSign,
     "the airship broke, both halves came to rest and the aircraft climbed past",
     Ending::STAGE_OBJECT, 2, false, 1200, nullptr, CheckStageTwentyEight, WatchStageTwentyEight},
    {29, "Stage29JetPlatformsAndAircraftBoss", StageTwentyNineSign,
     "the aircraft came and fell, shot through its core", Ending::BY_ROW, 0, false, 2000,
     SteerStageTwentyNine, CheckStageTwentyNine, WatchStageTwentyNine},
    {37, "Stage37CarrierBattle", StageThirtySevenSign,
     "the boss died and the carrier crashed", Ending::BY_ROW, 1, false, 9000,
     SteerStageThirtySeven, CheckStageThirtySeven, WatchStageThirtySeven},
    {38, "Stage38FortressWallAndAllyCarrier", StageThirtyEightSign,
     "the carrier's bomb broke the fortress wall and the passage opened", Ending::GOAL, 0, false,
     7000, SteerStageThirtyEight, CheckStageThirtyEight},
    {39, "Stage39WalkerBossAndFloorBlocks", StageThirtyNineSign,
     "the walker's wreck lay on the arena's floor", Ending::GOAL, 0, false, 6000,
     SteerStageThirtyNine, CheckStageThirtyNine},
    {40, "Stage40StaircaseLiftFlyersAndGate", StageFortySign,
     "the deck carried the mech down to its stop and the gate opened", Ending::GOAL, 0, false,
     5000, SteerStageForty, CheckStageForty},
    {42, "Stage42FinalBossLiftWalkerAndFlight", StageFortyTwoSign,
     "the walker collapsed and the flying form fell", Ending::BY_ROW, 0, false, 9000,
     SteerStageFortyTwo, CheckStageFortyTwo, WatchStageFortyTwo},
    {43, "Stage43ClosingScene", StageFortyThreeSign,
     "the skyline collapsed and the noise screen came up", Ending::STAGE_OBJECT, 2, false, 2200,
     nullptr, CheckStageFortyThree, WatchStageFortyThree, -1, true},
    {43, "Stage43ClosingSceneOnHard", StageFortyThreeSign,
     "the mushroom cloud and the city stood and the mech flew off", Ending::STAGE_OBJECT, 2,
     false, 2200, nullptr, CheckStageFortyThree, WatchStageFortyThree, kHard, true},
};

class StageSetRunTest : public stage_clear_run::StageClearRunTest,
                        public ::testing::WithParamInterface<StageSetRun> {};

TEST_P(StageSetRunTest, PlaysFromItsLoadToItsOwnClearAndOnToTheNextStage) {
  const StageSetRun& c = GetParam();
  Memory = SignMemory{};
  Area1 = area1_steering::AreaOneSteering{};
  Area2 = area2_steering::AreaTwoSteering{};
  Area3 = area3_steering::AreaThreeSteering{};
  Area4 = area4_steering::AreaFourSteering{};
  Battle = BattleWatch{};
  Five = StageFiveWatch{};
  Airship = AirshipSceneWatch{};
  Closing = ClosingSceneWatch{};
  TwentyThreeMidClimbWritten = false;
  TwentyThreeFlameFrame = 0;
  TwentyFiveFlyersInView = 0;
  StageClearRun run;
  run.stage = c.stage;
  run.frameLimit = c.frameLimit;
  run.sign = c.sign;
  if (c.steer != nullptr) run.steer = c.steer;
  if (c.watch != nullptr) run.watch = c.watch;
  run.areaResultFollows = c.areaResultFollows;
  run.difficulty = c.difficulty;
  // The ending is seen for this many frames before the run ends.
  constexpr int kEndingFramesSeen = 90;
  if (c.endingFollows) run.endingFramesToSee = kEndingFramesSeen;
  const StageClearResult seen = PlayStageToItsClear(run);
  area1_steering::ReleaseKeysAndMouse();

  ASSERT_TRUE(seen.started) << "stage " << c.stage << " never started";
  EXPECT_FALSE(seen.died) << "the mech died at x " << seen.diedAtX << ", furthest "
                          << seen.furthestX;
  ASSERT_TRUE(seen.cleared) << "not cleared after " << seen.stageFrames
                            << " frames; furthest x " << seen.furthestX;
  if (c.signMeans != nullptr) {
    EXPECT_TRUE(seen.signSeen) << "never seen: " << c.signMeans;
  }
  if (c.check != nullptr) c.check(seen);
  if (c.ending == Ending::BY_ROW) {
    // The row's own checks say how the stage ended.
  } else if (c.ending == Ending::STAGE_OBJECT) {
    EXPECT_EQ(seen.clearCount, 159) << "the clear was not a stage object's";
    EXPECT_EQ(seen.clearControlMode, c.controlModeAtClear);
  } else {
    // The goal zone of the course as the builder made it (the easier map,
    // where the stage has one, is the one a NORMAL game loads).
    const tools::StageCourse course =
        tools::BuildStageCourse(c.stage, tools::StageHasEasyMap(c.stage));
    EXPECT_EQ(seen.clearCount, 0) << "the clear was not the goal zone's";
    EXPECT_GE(seen.clearX, course.goal.x1 + 16);
    EXPECT_LE(seen.clearX, course.goal.x2 - 16);
    EXPECT_EQ(seen.clearControlMode, 0);
  }
  if (c.endingFollows) {
    // The last stage's clear leads into the ending after the stage loop.
    EXPECT_GE(seen.endingFrames, kEndingFramesSeen)
        << "the ending never showed; at frame " << seen.frame << " the game was on stage "
        << seen.lastStage;
    EXPECT_FALSE(seen.nextStarted);
  } else {
    EXPECT_TRUE(seen.nextStarted) << "the clear should lead into stage " << c.stage + 1
                                  << "; at frame " << seen.frame << " the game was on stage "
                                  << seen.lastStage;
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSetRunTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<StageSetRun>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
