// Whole-stage runs of the stages whose own objects stand on the generated
// maps: each stage is played through the game's loops from its load to its
// clear and on into the next stage. A run must show that the stage's own
// objects did their work (the stage's sign) and that the stage ended its own
// way: the carrier scenes by a stage object setting the clear count to 159
// while the mech is held or hidden, the others by the mech reaching the goal
// zone that the course builder put at the course's end.
//
// The stages with a walk are played with the runs' default steering: the
// mech walks right and hops.
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "core/game_state.h"
#include "game/stage_clear_run.h"
#include "stages/stage01_lift_and_truck.h"
#include "tools/stage_courses.h"
#include "world/enemy_pools.h"
#include "world/player.h"
#include "world/stage_flow.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;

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
  return truck != nullptr && ControlMode == 0 && truck->work0 > 0 && truck->frame == 0 &&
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

enum class Ending {
  GOAL,          // the mech reaches the goal zone
  STAGE_OBJECT,  // a stage object sets the clear count to 159
};

struct StageSetRun {
  int stage;
  const char* name;
  bool (*sign)();
  const char* signMeans;
  Ending ending;
  int16_t controlModeAtClear;
  bool areaResultFollows;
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
};

class StageSetRunTest : public stage_clear_run::StageClearRunTest,
                        public ::testing::WithParamInterface<StageSetRun> {};

TEST_P(StageSetRunTest, PlaysFromItsLoadToItsOwnClearAndOnToTheNextStage) {
  const StageSetRun& c = GetParam();
  Memory = SignMemory{};
  StageClearRun run;
  run.stage = c.stage;
  run.sign = c.sign;
  run.areaResultFollows = c.areaResultFollows;
  const StageClearResult seen = PlayStageToItsClear(run);

  ASSERT_TRUE(seen.started) << "stage " << c.stage << " never started";
  EXPECT_FALSE(seen.died) << "the mech died at x " << seen.diedAtX;
  ASSERT_TRUE(seen.cleared) << "not cleared after " << seen.stageFrames
                            << " frames; furthest x " << seen.furthestX;
  EXPECT_TRUE(seen.signSeen) << "never seen: " << c.signMeans;
  if (c.ending == Ending::STAGE_OBJECT) {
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
  EXPECT_TRUE(seen.nextStarted) << "the clear should lead into stage " << c.stage + 1
                                << "; at frame " << seen.frame << " the game was on stage "
                                << seen.lastStage;
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSetRunTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<StageSetRun>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
