// Stage 10: the platforms drifting right at the difficulty's speed and
// carrying the mech, the generator's clock and its end at scene 5, the gear
// lift waiting for the mech and climbing to y 240 with its start, loop and
// stop sounds, the camera's bottom bound pulled up with it but never closer
// than a view's height below the top bound, and the drones and bombers held
// above the lift's deck unless a bomber is diving.
#include "stages/stage10_conveyors_and_gear_lift.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/angles.h"
#include "core/settings.h"
#include "core/sound.h"
#include "mech_on_stage.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "stage_harness.h"
#include "support/scratch_folder.h"
#include "tools/wav_writer.h"
#include "world/map_fixture.h"

namespace {

using stage_harness::Code;

// Figures of the stage as the game gives them.
constexpr double kPlatformEnd = 4464;
constexpr double kLiftStartX = 6336;
constexpr double kStretchEndX = 6816;
constexpr double kGearLiftTop = 240;
constexpr double kRise = 0.9;

// The map: 240 columns (7680 px) by 22 rows (704 px), a floor in row 16
// (top y 512) except over the pit of columns 100-139.
constexpr int kConveyorMapCols = 240;
constexpr int kConveyorMapRows = 22;
constexpr double kDeckY = map_test::kFloorRow * 32 + 16;  // a deck level with the floor: 528

class Stage10Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(10);
    map_test::UseEmptyMap(kConveyorMapCols, kConveyorMapRows);
    for (int col = 0; col < kConveyorMapCols; ++col) {
      if (col < 100 || col >= 140) SetTile(static_cast<int16_t>(col), map_test::kFloorRow, 1);
    }
    CameraBoundRight = CameraTargetRight = StageBoundRight = kConveyorMapCols * 32;
    CameraBoundBottom = StageBoundBottom = kConveyorMapRows * 32;
    CameraBoundTop = 0;
  }

  // Puts the mech's first hit circle at x (the lift watches the circle).
  static void PutMechCircleAt(double x) {
    PlayerX = 0;
    PlayerX = x - GetPlayerHitCircleX(0);
  }

  static Enemy& SpawnLift(double y = kDeckY) {
    return SetUpObject(Code(3, 25), 6352, y);
  }
};

// ---- platforms ----------------------------------------------------------------------

TEST_F(Stage10Test, PlatformsDriftRightAtTheDifficultysSpeedUntilPast4464) {
  struct Case {
    int16_t difficulty;
    double speed;
    int lastFrame;  // the frame on which it passes 4464 from 4300
  };
  const Case cases[] = {{0, 1.6, 103}, {1, 1.6, 103}, {2, 3.2, 52}, {3, 3.2, 52}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy* platform = Spawn(Code(3, 24), 4300, 300);
    ASSERT_NE(platform, nullptr);
    Step();
    EXPECT_EQ(platform->solidKind, kSolidKindBlock);
    EXPECT_EQ(platform->boxHalfWidth, 48);
    EXPECT_EQ(platform->boxUp, 16);
    EXPECT_EQ(platform->boxDown, 12);
    EXPECT_DOUBLE_EQ(platform->x, 4300) << "the set-up frame does not move it";
    double x = 4300;
    for (int frame = 1; frame < c.lastFrame; ++frame) {
      Step();
      EXPECT_DOUBLE_EQ(platform->lastSeenX, x);
      x += c.speed;
      ASSERT_EQ(platform->state, ENEMY_ACTIVE) << "frame " << frame;
      EXPECT_DOUBLE_EQ(platform->x, x);
      EXPECT_DOUBLE_EQ(platform->y, 300);
    }
    EXPECT_LE(platform->x, kPlatformEnd);
    Step();
    EXPECT_EQ(platform->state, ENEMY_FREE);
  }
}

TEST_F(Stage10Test, APlatformCarriesTheMechStandingOnItAtItsSpeed) {
  struct Case {
    int16_t difficulty;
    double speed;
  };
  for (const Case c : {Case{1, 1.6}, Case{3, 3.2}}) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    // Over the pit, its deck level with the floor's top (y 512).
    Enemy* platform = Spawn(Code(3, 24), 3300, kDeckY);
    ASSERT_NE(platform, nullptr);
    Step();
    mech_on_stage::PlaceMech(3300, kDeckY - 16 - 32);
    for (int i = 0; i < 5; ++i) mech_on_stage::WorldFrame();
    ASSERT_EQ(PlayerAirState, 0);
    const double fromMech = PlayerX;
    const double fromPlatform = platform->x;
    for (int i = 0; i < 50; ++i) mech_on_stage::WorldFrame();
    EXPECT_NEAR(platform->x - fromPlatform, 50 * c.speed, 1e-9);
    EXPECT_NEAR(PlayerX - fromMech, 50 * c.speed, 1e-9);
    EXPECT_DOUBLE_EQ(PlayerY, kDeckY - 16 - 32);
    EXPECT_EQ(RiddenEnemy, platform->slot);
    EXPECT_EQ(PlayerHp, 200);
  }
}

TEST_F(Stage10Test, TheGeneratorReleasesAPlatformEveryIntervalUntilSceneFive) {
  struct Case {
    int16_t difficulty;
    int32_t interval;
  };
  const Case cases[] = {{0, 200}, {1, 200}, {2, 100}, {3, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    CurrentScene = 4;
    Enemy* generator = Spawn(Code(3, 26), 3216, kDeckY);
    ASSERT_NE(generator, nullptr);
    // The generator's frame counts at which a new platform appeared.
    std::vector<int32_t> releases;
    for (int frame = 0; frame < 3 * c.interval + 20; ++frame) {
      const int32_t count = generator->frameCount;
      Step();
      for (const Enemy& e : EnemyPool.records) {
        if (e.state == ENEMY_ACTIVE && e.type == 24 && e.frameCount == 1) {
          releases.push_back(count);
          EXPECT_DOUBLE_EQ(e.x, 3216);
          EXPECT_DOUBLE_EQ(e.y, kDeckY);
          EXPECT_GE(e.slot, 388) << "a platform of the foreground band";
          EXPECT_EQ(e.mustKill, 0);
        }
      }
    }
    EXPECT_EQ(releases, (std::vector<int32_t>{c.interval, 2 * c.interval, 3 * c.interval}));
    EXPECT_EQ(MustKillCount, 0) << "the generator holds no gate";
    // Scene 5: the generator is gone and nothing more comes.
    CurrentScene = 5;
    Step();
    EXPECT_EQ(generator->state, ENEMY_FREE);
    const int before = CountEnemies(24);
    Step(2 * c.interval);
    EXPECT_LE(CountEnemies(24), before);
    EXPECT_EQ(CountEnemies(26), 0);
  }
}

// ---- the gear lift ------------------------------------------------------------------

TEST_F(Stage10Test, TheLiftStartsOnceTheMechIsRightOf6336AndStopsAtY240) {
  struct Case {
    double circleX;
    bool starts;
  };
  for (const Case c : {Case{6000, false}, Case{kLiftStartX, false}, Case{kLiftStartX + 1, true}}) {
    SCOPED_TRACE(testing::Message() << "mech at " << c.circleX);
    SetUp();
    Enemy& lift = SpawnLift();
    EXPECT_EQ(lift.solidKind, kSolidKindBlock);
    EXPECT_EQ(lift.boxHalfWidth, 48);
    PutMechCircleAt(c.circleX);
    // Once started it climbs 0.9 px a frame from the next frame on and
    // stops on the first frame its y is 240 or less. LiftLevel is the top
    // of the deck as the frame began.
    double y = kDeckY;
    double vy = 0;
    int frames = 0;
    bool arrived = false;
    while (!arrived && frames < 400) {
      const double before = y;
      Step();
      ++frames;
      y += vy;
      if (c.starts) vy = -kRise;
      if (y <= kGearLiftTop) {
        vy = 0;
        arrived = true;
      }
      ASSERT_DOUBLE_EQ(lift.y, y) << "frame " << frames;
      ASSERT_DOUBLE_EQ(LiftLevel, before - 16) << "frame " << frames;
    }
    EXPECT_EQ(arrived, c.starts);
    if (!c.starts) continue;
    EXPECT_GT(frames, 320);
    EXPECT_LE(lift.y, kGearLiftTop);
    EXPECT_GT(lift.y, kGearLiftTop - kRise);
    const double top = lift.y;
    PutMechCircleAt(7000);
    Step(60);
    EXPECT_DOUBLE_EQ(lift.y, top) << "it stays at the top";
    EXPECT_EQ(lift.vy, 0);
  }
}

// The camera's bottom bound: 5 px a frame toward 32 px below the lift while
// the mech is within x 6336-6816, else toward the map's own bottom; never
// less than 400 px below the top bound.
TEST_F(Stage10Test, TheCameraBottomFollowsTheLiftNeverCloserThanAViewBelowTheTop) {
  struct Case {
    const char* name;
    double mechX;
    int32_t top, bound;
    int32_t afterOne, afterMany;
  };
  const Case cases[] = {
      {"left of the stretch", 6000, 0, 600, 605, 704},
      {"at the stretch's start", kLiftStartX, 0, 704, 699, 400},
      {"in the stretch", 6500, 0, 704, 699, 400},
      {"at the stretch's end", kStretchEndX, 0, 704, 699, 400},
      {"past the stretch", kStretchEndX + 1, 0, 500, 505, 704},
      {"a top bound 350 px down", 6500, 350, 704, 750, 750},
      {"a top bound 320 px down, eased", 6500, 320, 760, 755, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enemy& lift = SpawnLift(kGearLiftTop);  // at the top: it does not move
    PlayerX = c.mechX;
    CameraBoundTop = c.top;
    CameraBoundBottom = c.bound;
    Step();
    EXPECT_EQ(CameraBoundBottom, c.afterOne);
    Step(100);
    EXPECT_EQ(CameraBoundBottom, c.afterMany);
    EXPECT_DOUBLE_EQ(lift.y, kGearLiftTop);
  }
}

TEST_F(Stage10Test, TheCameraBottomRisesWithTheClimbingLift) {
  Enemy& lift = SpawnLift();
  PutMechCircleAt(6400);
  int32_t previous = CameraBoundBottom;
  for (int frame = 1; frame <= 400; ++frame) {
    Step();
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    const int32_t follow = std::max<int32_t>(400, TruncateToInt(lift.y + 32));
    // Easing down by 5 a frame from the map's bottom until it has caught up
    // with the lift, then 32 px below it, then held 400 below the top.
    EXPECT_EQ(CameraBoundBottom, std::max(previous - 5, follow));
    EXPECT_GE(CameraBoundBottom, CameraBoundTop + 400);
    previous = CameraBoundBottom;
  }
  EXPECT_EQ(CameraBoundBottom, 400);
}

// ---- the flyers over the lift -------------------------------------------------------

TEST_F(Stage10Test, DronesAndBombersAreHeldAboveTheDeckUnlessABomberDives) {
  struct Case {
    const char* name;
    int type;
    int16_t subState;
    double liftLevel;
    double bottomBelowLevel;  // the body's bottom relative to LiftLevel (+ lower)
    bool held;
  };
  const Case cases[] = {
      {"a drone under the deck", 27, 0, 300, 20, true},
      {"a drone 2 px above it", 27, 0, 300, -2, true},
      {"a drone 3 px above it", 27, 0, 300, -3, false},
      {"a drone and no lift", 27, 0, 0, 20, false},
      {"a hovering bomber", 28, 0, 300, 10, true},
      {"a bomber turning to dive", 28, 1, 300, 10, true},
      {"a diving bomber", 28, 2, 300, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enemy* flyer = Spawn(Code(2, c.type), 600, 250);
    ASSERT_NE(flyer, nullptr);
    Step();
    ASSERT_EQ(flyer->state, ENEMY_ACTIVE);
    EXPECT_EQ(flyer->boxDown, 16);
    // Still this frame, so only the hold can move it.
    flyer->vx = flyer->vy = flyer->speed = 0;
    flyer->subState = c.subState;
    LiftLevel = c.liftLevel;
    const double y = (c.liftLevel > 0 ? c.liftLevel : 300) + c.bottomBelowLevel - 16;
    flyer->y = y;
    Step();
    if (c.held) {
      EXPECT_DOUBLE_EQ(flyer->y, c.liftLevel - 16 - 3);
      EXPECT_DOUBLE_EQ(flyer->speed, 2.2);
      EXPECT_DOUBLE_EQ(flyer->spawnAngle, 768);
    } else {
      EXPECT_DOUBLE_EQ(flyer->y, y);
    }
  }
}

// ---- the gear sounds --------------------------------------------------------------

// The lift's sounds through the headless sound device, each frame's
// requests started at its present and the clock moved on 17 ms.
class GearSoundTest : public Stage10Test {
 protected:
  void SetUp() override {
    Stage10Test::SetUp();
    oldFolder_ = std::filesystem::current_path();
    folder_ = test_support::MakeTempFolder();
    ASSERT_FALSE(folder_.empty());
    std::filesystem::current_path(folder_);
    platform::HeadlessConfig config;
    platform::UseHeadless(config);
    ASSERT_TRUE(platform::StartPlatform());
    savedVolume_ = SeVolume;
    SeVolume = 100;
    // The start sound lasts 250 ms (about 15 frames).
    const auto files = StageSoundEffectFiles(10);
    ASSERT_EQ(files.size(), 3u);
    const int lengths[3] = {5512, 2205, 4410};
    for (size_t i = 0; i < files.size(); ++i) {
      std::vector<int16_t> samples(static_cast<size_t>(lengths[i]), 512);
      test_support::WriteFile(files[i].path, tools::EncodeWav16Mono(22050, samples));
    }
    LoadStageSoundEffects(10);
    ASSERT_GT(SeHandles[49], 0);
    ASSERT_GT(SeHandles[50], 0);
    ASSERT_GT(SeHandles[51], 0);
  }
  void TearDown() override {
    FreeStageSoundEffects();
    SeVolume = savedVolume_;
    platform::StopPlatform();
    std::filesystem::current_path(oldFolder_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    Stage10Test::TearDown();
  }

  // What one frame did to the three sounds.
  struct Heard {
    bool startAsked = false;
    bool stopAsked = false;
    bool startPlayingBefore = false;
    bool loopPlaying = false;
  };
  static Heard Frame() {
    Heard heard;
    heard.startPlayingBefore = IsSoundEffectPlaying(49);
    Step();
    heard.startAsked = SeRequested[49] != 0;
    heard.stopAsked = SeRequested[51] != 0;
    heard.loopPlaying = IsSoundEffectPlaying(50);
    FlushSoundEffectRequests();
    platform::WaitUntilMs(platform::GetTimeMs() + 17);
    return heard;
  }

  std::filesystem::path oldFolder_, folder_;
  int16_t savedVolume_ = 0;
};

TEST_F(GearSoundTest, TheLoopWaitsForTheStartSoundAndStopsOnTheFrameTheLiftArrives) {
  Enemy& lift = SpawnLift();
  PutMechCircleAt(6400);
  std::vector<Heard> frames;
  int arrival = -1;
  for (int i = 0; i < 400 && arrival < 0; ++i) {
    frames.push_back(Frame());
    if (lift.y <= kGearLiftTop) arrival = i;
  }
  ASSERT_GT(arrival, 300);
  EXPECT_TRUE(frames[0].startAsked);
  EXPECT_FALSE(frames[0].loopPlaying) << "the start sound has not even begun";
  int loopBegins = -1;
  for (int i = 0; i < arrival && loopBegins < 0; ++i) {
    if (frames[static_cast<size_t>(i)].loopPlaying) loopBegins = i;
  }
  // The start sound plays for 250 ms from the first present; the loop
  // begins on the first frame that finds it ended.
  ASSERT_GT(loopBegins, 0);
  EXPECT_GE(loopBegins, 250 / 17);
  EXPECT_LE(loopBegins, 250 / 17 + 2);
  EXPECT_TRUE(frames[static_cast<size_t>(loopBegins - 1)].startPlayingBefore);
  EXPECT_FALSE(frames[static_cast<size_t>(loopBegins)].startPlayingBefore);
  for (int i = loopBegins; i < arrival; ++i) {
    EXPECT_TRUE(frames[static_cast<size_t>(i)].loopPlaying) << "frame " << i;
    EXPECT_FALSE(frames[static_cast<size_t>(i)].stopAsked) << "frame " << i;
  }
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_FALSE(frames[i].startAsked) << "frame " << i;
  const Heard& last = frames.back();
  EXPECT_FALSE(last.loopPlaying);
  EXPECT_TRUE(last.stopAsked);
  // At rest at the top: silence.
  for (int i = 0; i < 60; ++i) {
    const Heard heard = Frame();
    EXPECT_FALSE(heard.loopPlaying);
    EXPECT_FALSE(heard.startAsked);
    EXPECT_FALSE(heard.stopAsked);
  }
}

}  // namespace
