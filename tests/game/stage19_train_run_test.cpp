// Stage 19 on the generated game folder, from its load to its clear: the
// mech walks and hops along the train to the gate at its end and waits
// there; the wheel comes after it from the left, crushing the cars on its
// way, drops off at x 7620 and bursts into the gun walker and eight heavy
// pieces. The walker is met worn down (its hit points cut when it first
// stands) and shot down by the marksman's handgun; its wreck's blast arms
// the clear, which waits for the heavy pieces to fall out of the stage, and
// the run goes on into stage 20.
//
// With KELVARIN_KEEP_FRAMES set the run leaves a frame 24 frames after the
// burst as stage19_wheel_burst.png in the build's golden_frames folder.
#include <algorithm>
#include <cstdlib>

#include "game/golden_frames.h"
#include "game/stage_clear_run.h"
#include "stages/stage19_train_and_wheel.h"
#include "game/walk_steering.h"
#include "world/stage_flow.h"

namespace {

using stage_clear_run::FindLiveEnemy;
using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using StageNineteenRunTest = stage_clear_run::StageClearRunTest;

constexpr int32_t kCar = 24;
constexpr int32_t kWheel = 25;
constexpr int32_t kBoss = 26;
constexpr int32_t kLargeDebris = 27;
// Where the mech waits: on the last car, short of the gate, well beyond
// the reach of the wheel's spokes at its drop.
constexpr double kWaitX = 7900;
constexpr int kFramesAfterBurst = 24;
// The walker's hit points when it first stands: a few handgun shots' worth.
constexpr int32_t kWornDownHp = 320;
constexpr int kShotInterval = 6;

struct Watch {
  int carsAtStart = 0;
  int fewestCars = 1000;
  bool wheelSeen = false;
  int burstFrame = -1;
  int bosses = 0;
  int heavyPieces = 0;
  double wheelLastX = 0;
  bool bossActive = false;
  bool wreckFell = false;
  bool armedWhilePiecesLived = false;  // the blast armed the clear before the pieces were gone
};

int CountLive(int32_t type) {
  int n = 0;
  for (const Enemy& e : EnemyPool.records) n += e.state != ENEMY_FREE && e.type == type;
  return n;
}

TEST_F(StageNineteenRunTest, TheWheelBurstsIntoTheWalkerWhoseDeathClearsTheStage) {
  Watch watch;
  StageClearRun run;
  run.stage = 19;
  run.frameLimit = 6000;
  run.steer = [&](StageClearSteer& steer) {
    const int cars = CountLive(kCar);
    if (steer.stageFrame == 10) watch.carsAtStart = cars;
    if (steer.stageFrame > 10) watch.fewestCars = std::min(watch.fewestCars, cars);
    if (const Enemy* wheel = FindLiveEnemy(kWheel)) {
      watch.wheelSeen = true;
      watch.wheelLastX = wheel->x;
    } else if (watch.wheelSeen && watch.burstFrame < 0) {
      watch.burstFrame = steer.stageFrame;
      watch.bosses = CountLive(kBoss);
      watch.heavyPieces = CountLive(kLargeDebris);
    }
    if (watch.burstFrame >= 0 && steer.stageFrame == watch.burstFrame + kFramesAfterBurst &&
        std::getenv("KELVARIN_KEEP_FRAMES") != nullptr) {
      golden_frames::WriteNewFrame("stage19_wheel_burst", golden_frames::TakeFrame());
    }
    for (Enemy& e : EnemyPool.records) {
      if (e.state == ENEMY_FREE || e.type != kBoss) continue;
      if (e.state == ENEMY_ACTIVE && !watch.bossActive) {
        watch.bossActive = true;
        e.hp = kWornDownHp;
      }
      if (e.state == ENEMY_WRECK_FALLING) watch.wreckFell = true;
    }
    if (ScrollUnlockArmed != 0 && CountLive(kLargeDebris) > 0) watch.armedWhilePiecesLived = true;
    if (PlayerX < kWaitX) {
      stage_clear_run::WalkRightAndHop(steer);
    } else {
      stage_clear_run::StandAndFireAt(false, 0, 0);
      if (watch.bossActive && steer.stageFrame % kShotInterval == 0) {
        area1_steering::ShootNearestWithTheHandgun();
      }
    }
  };
  const StageClearResult seen = PlayStageToItsClear(run);
  ASSERT_TRUE(seen.started);
  EXPECT_FALSE(seen.died) << "the mech died at x " << seen.diedAtX << " (the wheel at "
                          << watch.wheelLastX << ")";
  EXPECT_GE(watch.carsAtStart, 40) << "the train stands from the stage's first frame";
  EXPECT_TRUE(watch.wheelSeen);
  ASSERT_GE(watch.burstFrame, 0) << "the wheel never burst; last seen at x " << watch.wheelLastX;
  EXPECT_GT(watch.wheelLastX, kStage19WheelDropX);
  EXPECT_LT(watch.fewestCars, watch.carsAtStart - 10) << "the wheel crushed the cars on its way";
  EXPECT_EQ(watch.bosses, 1);
  EXPECT_EQ(watch.heavyPieces, 8);
  EXPECT_TRUE(watch.bossActive);
  EXPECT_TRUE(watch.wreckFell) << "the walker dies through its own death";
  EXPECT_TRUE(watch.armedWhilePiecesLived) << "the blast armed the clear while heavy pieces fell";
  EXPECT_TRUE(seen.cleared);
  EXPECT_TRUE(seen.nextStarted);
}

}  // namespace
