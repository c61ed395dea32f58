// The part motion routines: flames, the stage-11 dash sounds and their loop
// ending with its owner, casings, recoil, mirroring, wheels, limb swings, the
// one-picture leg, the leg pair's footstep, walker feet on the ground and the
// sway of a loose limb. Parts are placed on small test owners; a part's age
// is advanced by the test as the part dispatcher would.
#include "enemies/part_motion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/settings.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "support/scratch_folder.h"
#include "tools/wav_writer.h"
#include "world/effects.h"
#include "world/enemy_fixture.h"
#include "support/sound_spy.h"

namespace {

using enemy_test::EnemyWorldTest;

using test_support::SoundSpy;

class PartMotionTest : public EnemyWorldTest {
 protected:
  void SetUp() override {
    EnemyWorldTest::SetUp();
    for (Effect& e : EffectTable) e = Effect{};
    ShakeOn = 0;
    ShakeDuration = 0;
  }

  // A part of `owner` created this frame with a spawn parameter.
  static EnemyPart& CreatePart(int index, Enemy& owner, int32_t param, EnemyPart* parent = nullptr) {
    EnemyPart& p = PlacePart(index, owner, index, 0, 0);
    p.state = PART_CREATED;
    p.frame = param;
    p.parent = parent;
    return p;
  }
};

// ---- flames ----------------------------------------------------------------------

TEST_F(PartMotionTest, AJetFlameBurnsOnlyWhileTheOwnerRisesFastThenBurnsOutAndHides) {
  Enemy& owner = PlaceEnemy(300, 200, 200);
  owner.airborne = 1;
  owner.vy = -3;
  EnemyPart& flame = CreatePart(0, owner, 80);
  flame.drawAngle = 200;
  std::vector<int32_t> frames;
  for (int update = 0; update < 40; ++update) {
    if (update == 24) owner.vy = -1.6;  // no longer faster than 1.6 px
    AnimateJetFlamePart(flame);
    frames.push_back(flame.frame);
    ++flame.frameCount;
  }
  EXPECT_EQ(flame.drawScale, 80) << "the spawn parameter is its size";
  EXPECT_EQ(flame.blendMode, 1);
  // A picture step every 4 updates: 0, 1 to light, 2-3 looping; then 4, 5
  // and hidden.
  const int32_t want[10] = {0, 1, 2, 3, 2, 3, 4, 5, -1, -1};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(frames[4 * i], want[i]) << 4 * i;
  EXPECT_EQ(flame.drawAngle, 200);
  owner.facing = 3;
  AnimateJetFlamePart(flame);
  EXPECT_EQ(flame.drawAngle, 312) << "mirrored for an owner facing right";
  flame.state = PART_DESTROYED;
  AnimateJetFlamePart(flame);
  EXPECT_EQ(flame.state, PART_FREE);
}

TEST_F(PartMotionTest, AThrusterFlameFadesInWithTheSlideAndOutAfterIt) {
  Enemy& owner = PlaceEnemy(300, 200, 200);
  owner.sliding = 1;
  EnemyPart& flame = CreatePart(0, owner, 100);
  std::vector<int16_t> blend;
  for (int update = 0; update < 12; ++update) {
    if (update == 9) owner.sliding = 0;
    AnimateThrusterFlamePart(flame);
    blend.push_back(flame.blendValue);
    ++flame.frameCount;
  }
  const int16_t want[12] = {32, 64, 96, 128, 160, 192, 224, 255, 255, 239, 223, 207};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(blend[i], want[i]) << i;
}

TEST_F(PartMotionTest, TheThrusterIsSilentOffStageEleven) {
  SoundSpy spy;
  StageNumber = 5;
  Enemy& owner = PlaceEnemy(300, 200, 200);
  owner.sliding = 1;
  EnemyPart& flame = CreatePart(0, owner, 100);
  AnimateThrusterFlamePart(flame);
  owner.sliding = 0;
  AnimateThrusterFlamePart(flame);
  EXPECT_FALSE(SoundSpy::Took(49));
  EXPECT_FALSE(SoundSpy::Took(51));
}

// The stage-11 dash sounds played through the headless sound device.
class DashSoundTest : public PartMotionTest {
 protected:
  void SetUp() override {
    PartMotionTest::SetUp();
    oldFolder_ = std::filesystem::current_path();
    folder_ = test_support::MakeTempFolder();
    ASSERT_FALSE(folder_.empty());
    std::filesystem::current_path(folder_);
    platform::HeadlessConfig config;
    platform::UseHeadless(config);
    ASSERT_TRUE(platform::StartPlatform());
    savedVolume_ = SeVolume;
    SeVolume = 100;
    std::vector<int16_t> samples(22050, 512);
    for (const SoundEffectFile& file : StageSoundEffectFiles(11)) {
      test_support::WriteFile(file.path, tools::EncodeWav16Mono(22050, samples));
    }
    LoadStageSoundEffects(11);
    ASSERT_GT(SeHandles[50], 0);
    StageNumber = 11;
  }
  void TearDown() override {
    FreeStageSoundEffects();
    SeVolume = savedVolume_;
    platform::StopPlatform();
    std::filesystem::current_path(oldFolder_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path oldFolder_, folder_;
  int16_t savedVolume_ = 0;
};

TEST_F(DashSoundTest, TheDashLoopRunsWithTheSlideAndStopsWhenItEnds) {
  Enemy& owner = PlaceEnemy(300, 200, 200);
  owner.sliding = 1;
  EnemyPart& flame = CreatePart(0, owner, 100);
  AnimateThrusterFlamePart(flame);
  EXPECT_EQ(SeRequested[49], 1) << "the start sound";
  EXPECT_TRUE(IsSoundEffectPlaying(50));
  owner.sliding = 0;
  ++flame.frameCount;
  AnimateThrusterFlamePart(flame);
  EXPECT_FALSE(IsSoundEffectPlaying(50));
  EXPECT_EQ(SeRequested[51], 1) << "the stop sound";
}

TEST_F(DashSoundTest, TheDashLoopStopsWhenTheFlameDies) {
  Enemy& owner = PlaceEnemy(300, 200, 200);
  owner.sliding = 1;
  EnemyPart& flame = CreatePart(0, owner, 100);
  AnimateThrusterFlamePart(flame);
  ASSERT_TRUE(IsSoundEffectPlaying(50));
  flame.state = PART_DESTROYED;
  AnimateThrusterFlamePart(flame);
  EXPECT_FALSE(IsSoundEffectPlaying(50));
  EXPECT_EQ(flame.state, PART_FREE);
}

TEST_F(DashSoundTest, TheDashLoopStopsWithAnOwnerRemovedWithoutADeath) {
  Enemy& owner = PlaceEnemy(300, 200, 200);
  owner.sliding = 1;
  EnemyPart& flame = CreatePart(0, owner, 100);
  AnimateThrusterFlamePart(flame);
  ASSERT_TRUE(IsSoundEffectPlaying(50));
  // Despawned mid-dash: the owner and its parts are freed at once and the
  // flame never sees its own end.
  ReleaseEnemy(owner);
  ASSERT_EQ(flame.state, PART_FREE);
  UpdateEnemyBulletRange(0, 128);  // the frame's books
  EXPECT_FALSE(IsSoundEffectPlaying(50));

  // A flame that lives on keeps its loop.
  Enemy& other = PlaceEnemy(301, 200, 200);
  other.sliding = 1;
  EnemyPart& second = CreatePart(1, other, 100);
  AnimateThrusterFlamePart(second);
  UpdateEnemyBulletRange(0, 128);
  EXPECT_TRUE(IsSoundEffectPlaying(50));
}

// ---- casings, recoil, mirroring ----------------------------------------------------

TEST_F(PartMotionTest, ACasingIsThrownUpAndBackWithASpreadOfEightEitherWay) {
  Enemy& owner = PlaceEnemy(300, 200, 200);
  owner.visualOffsetY = 4;
  EnemyPart& gun = PlacePart(0, owner, 0, 0, 0);
  struct Case {
    int16_t facing;
    double wantX;
    int base;
  };
  const Case cases[] = {{0, 210, 832}, {3, 190, 704}};
  for (const Case& c : cases) {
    for (Effect& e : EffectTable) e = Effect{};
    owner.facing = c.facing;
    SeedGameRandom(3);
    uint32_t state = 3u * 214013u + 2531011u;
    const int spread = static_cast<int>((state >> 16) & 0x7fff) % 17;
    EjectCasingFromOwner(gun, 10, -6, 2, 8, 0);
    const Effect& casing = EffectTable[0];
    EXPECT_EQ(casing.kind, 8);
    EXPECT_EQ(casing.x, c.wantX);
    EXPECT_EQ(casing.y, 198);
    EXPECT_EQ(casing.moveAngle, c.base - 8 + spread);
    EXPECT_EQ(casing.frame, 2);
  }
}

TEST_F(PartMotionTest, RecoilPullsBackAlongTheAimAndTheSwayLiftsThePart) {
  Enemy& owner = PlaceEnemy(300, 200, 200);
  owner.visualOffsetY = 3;
  owner.visualOffsetY2 = 7;
  EnemyPart& gun = PlacePart(0, owner, 0, 0, 0);
  gun.recoil = 4;
  gun.aimAngle = 0;
  ApplyPartRecoil(gun);
  EXPECT_EQ(gun.x, 196);
  EXPECT_EQ(gun.y, 200);

  // Facing right with the walk phase 0: the sway angle is 256, so all of a
  // 10-px sway goes into the lift (2 x 10).
  gun.x = 200;
  gun.y = 200;
  gun.facing = 3;
  gun.aimAngle = 256;
  ApplyPartRecoilAndOffsets(10, gun, 1);
  EXPECT_NEAR(gun.x, 200, 1e-9);
  EXPECT_NEAR(gun.y, 200 + 7 - 20 - 4, 1e-9);
}

TEST_F(PartMotionTest, MirroringKeepsAnglesOnTheFacedSideAndLeavesStraightUpAndDown) {
  struct Case {
    int16_t facing;
    double angle, want;
  };
  const Case cases[] = {{0, 100, 412}, {0, 900, 636}, {0, 256, 256}, {0, 768, 768},
                        {0, 600, 600}, {3, 300, 212}, {3, 600, 936}, {3, 100, 100},
                        {3, 768, 768}, {1, 50, 462},  {2, 400, 112}};
  Enemy& owner = PlaceEnemy(300, 200, 200);
  EnemyPart& gun = PlacePart(0, owner, 0, 0, 0);
  for (const Case& c : cases) {
    owner.facing = c.facing;
    gun.aimAngle = gun.drawAngle = c.angle;
    MirrorPartAngles(gun);
    EXPECT_EQ(gun.aimAngle, c.want) << c.facing << " " << c.angle;
    EXPECT_EQ(gun.drawAngle, c.want);
  }
}

// ---- wheels and limbs ----------------------------------------------------------------

TEST_F(PartMotionTest, AWheelRollsWithTheOwnerOnTheGroundOnly) {
  Enemy& owner = PlaceEnemy(300, 200, 200);
  owner.vx = 3;
  EnemyPart& wheel = CreatePart(0, owner, 0);
  wheel.scoreValue = 500;
  AnimateWheelPart(20, owner, wheel);
  EXPECT_EQ(wheel.state, PART_ACTIVE);
  EXPECT_EQ(wheel.scoreValue, 0);
  EXPECT_EQ(wheel.phase, 10) << "trunc(3 / 3 x 9 x 20 / 20) + 1";
  owner.airborne = 1;
  AnimateWheelPart(20, owner, wheel);
  EXPECT_EQ(wheel.phase, 10);
  owner.airborne = 0;
  owner.vx = -3;
  AnimateWheelPart(20, owner, wheel);
  AnimateWheelPart(20, owner, wheel);
  EXPECT_EQ(wheel.phase, 1014);
}

TEST_F(PartMotionTest, ALegSnapsToTheHorizontalWhenItsSwingCrossesIt) {
  struct Case {
    int16_t previous, angle;
    bool snapped;
    int16_t want;
  };
  const Case cases[] = {{500, 600, true, 512}, {600, 300, true, 512}, {0, 600, true, 512},
                        {0, 1000, false, 1000}, {0, 100, false, 100}, {900, 100, true, 0},
                        {100, 1000, true, 0},   {100, 0, true, 0},    {300, 400, false, 400},
                        {500, 800, false, 800}};
  for (const Case& c : cases) {
    int16_t angle = c.angle;
    EXPECT_EQ(ClampLegAngle(c.previous, angle), c.snapped) << c.previous << " " << c.angle;
    EXPECT_EQ(angle, c.want);
  }
}

TEST_F(PartMotionTest, ALimbSwingsAsATriangleWaveBetweenItsTwoAngles) {
  struct Case {
    int16_t phase;
    double want;
  };
  const Case cases[] = {{0, 100}, {256, 200}, {512, 300}, {768, 200}, {1000, 109}};
  for (const Case& c : cases) EXPECT_EQ(GetLimbSwingAngle(c.phase, 100, 300), c.want) << c.phase;

  // In the air a front limb lifts toward 768 and a back limb toward 256.
  Enemy& owner = PlaceEnemy(300, 200, 200);
  owner.airborne = 1;
  EnemyPart& front = PlacePart(0, owner, 0, 0, 0);
  EnemyPart& back = PlacePart(1, owner, 1, 0, 0);
  back.brightness = 192;
  front.phase = back.phase = 512;
  SwingLimbByVx(24, owner, front, 100, 300);
  SwingLimbByVx(24, owner, back, 100, 300);
  EXPECT_EQ(front.phase, 520);
  EXPECT_EQ(back.phase, 504);
}

// ---- legs ---------------------------------------------------------------------------

TEST_F(PartMotionTest, AOnePictureLegTakesItsAirAndLandingPoses) {
  SoundSpy spy;
  Enemy& owner = PlaceEnemy(300, 200, 200);
  EnemyPart& leg = PlacePart(0, owner, 0, 0, 0);
  leg.phase = 600;
  owner.airborne = 1;
  owner.airbornePrev = 0;
  owner.vy = -2;
  AnimateLegPart(owner, leg, 20, 16, 2);
  EXPECT_EQ(leg.phase, 768) << "a front leg at take-off";
  EXPECT_EQ(leg.frame, 0);
  owner.airbornePrev = 1;
  for (int update = 1; update <= 12; ++update) {
    leg.frameCount = update;
    AnimateLegPart(owner, leg, 20, 16, 2);
  }
  EXPECT_EQ(leg.frame, 2) << "rising: up to picture 2";

  // Landing after a swing past 512: the landing stun and the heavy step.
  owner.airborne = 0;
  owner.airbornePrev = 1;
  AnimateLegPart(owner, leg, 20, 16, 2);
  EXPECT_EQ(leg.phase, 0);
  EXPECT_EQ(owner.landingStun, 20);
  EXPECT_TRUE(SoundSpy::Took(39));
  // A short stride lands silently.
  owner.landingStun = 0;
  leg.phase = 700;
  AnimateLegPart(owner, leg, 20, 12, 2);
  EXPECT_FALSE(SoundSpy::Took(39));
}

TEST_F(PartMotionTest, AWalkingLegLiftsItsFootOnTheForwardSwing) {
  Enemy& owner = PlaceEnemy(300, 200, 200);
  EnemyPart& leg = PlacePart(0, owner, 0, 0, 0);
  leg.state = PART_ACTIVE;
  leg.phase = 700;
  owner.prevX = 198;  // it moved 2 px
  std::vector<int16_t> lifts;
  for (int update = 0; update < 5; ++update) {
    AnimateLegPart(owner, leg, 2000, 0, 2);  // a huge radius: the phase stays put
    lifts.push_back(leg.footLift);
  }
  const int16_t want[5] = {2, 4, 6, 6, 6};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lifts[i], want[i]) << i;
  EXPECT_EQ(leg.y, 200 - 6);
}

TEST_F(PartMotionTest, ALegPairMakesOneFootstepWhenTheBendComesBackAndFreezesWhileTurning) {
  SoundSpy spy;
  Enemy& owner = PlaceEnemy(300, 200, 200);
  owner.vx = 2;
  EnemyPart& thigh = PlacePart(0, owner, 0, 0, 0);
  EnemyPart& knee = PlacePart(1, owner, 1, 0, 0);
  knee.parent = &thigh;
  knee.frame = 1;
  thigh.frame = 0;
  thigh.phase = 700;  // inside the front knee's stepping window 577-959

  int sounds37 = 0;
  for (int update = 0; update < 5; ++update) {
    AnimateLegPair(owner, knee, 24, 100, 300, 64, 12, 3, 10, 0);
    sounds37 += SoundSpy::Took(37);
  }
  EXPECT_EQ(LegBend(knee), 12) << "bent by 4 per update up to 12";
  EXPECT_EQ(sounds37, 1) << "one lift sound as the bend starts";

  thigh.phase = 100;  // outside the window: 6 back per update
  int steps = 0;
  for (int update = 0; update < 4; ++update) {
    AnimateLegPair(owner, knee, 24, 100, 300, 64, 12, 3, 10, 0);
    steps += SoundSpy::Took(41);
  }
  EXPECT_EQ(LegBend(knee), 0);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(ShakeOn, 1);
  EXPECT_EQ(ShakeDuration, 3);

  // A leg that never bends makes no step; a turning owner freezes the legs.
  ShakeOn = 0;
  for (int update = 0; update < 4; ++update) {
    AnimateLegPair(owner, knee, 24, 100, 300, 64, 12, 3, 10, 0);
  }
  EXPECT_FALSE(SoundSpy::Took(41));
  EXPECT_EQ(ShakeOn, 0);
  owner.facing = 1;
  thigh.phase = 700;
  AnimateLegPair(owner, knee, 24, 100, 300, 64, 12, 3, 10, 0);
  EXPECT_EQ(LegBend(knee), 0);
}

TEST_F(PartMotionTest, AWalkerFootRestsOnTheGroundAndSetsTheOwnersProbeDistance) {
  for (int c = 0; c < 40; ++c) TileMap[10][c] = 1;  // ground at y 320
  Enemy& owner = PlaceEnemy(300, 200, 250);
  owner.turnAtLedge = 1;
  owner.wallLeft = 1;
  EnemyPart& thigh = PlacePart(0, owner, 0, 0, 0);
  thigh.attachX = 40;  // 40 px right of the body (walker legs are never mirrored)
  thigh.attachY = 40;
  thigh.frame = 0;
  EnemyPart& knee = PlacePart(1, owner, 1, 0, 0);
  knee.parent = &thigh;
  knee.frame = 2;
  EnemyPart& foot = PlacePart(2, owner, 2, 0, 0);
  foot.parent = &knee;
  foot.frame = 4;
  FootLength(foot) = 20;  // the foot's length, pointing straight down
  for (EnemyPart* p : {&thigh, &knee, &foot}) {
    AnimateWalkerLegs(owner, *p, 24, 300, 200, 32, 16, 256, 2, 0, 0, 0);
  }
  // The knee stands at y 290; 20 px of foot leave 10 px to the ground.
  EXPECT_EQ(knee.y, 290);
  EXPECT_EQ(foot.visualOffsetY, 10);
  EXPECT_EQ(knee.visualOffsetY, 6);
  EXPECT_EQ(thigh.visualOffsetY, 3);
  EXPECT_EQ(owner.probeDistance, 32) << "0.8 x the toe's 40 px from the body";
  EXPECT_EQ(foot.legFlag, 1);
  EXPECT_EQ(knee.legFlag, 1);
  EXPECT_EQ(thigh.legFlag, 1);
}

TEST_F(PartMotionTest, ALooseLimbSwaysEverFasterSkippingTheStandstill) {
  Enemy& owner = PlaceEnemy(300, 200, 200);
  EnemyPart& limb = PlacePart(0, owner, 0, 0, 0);
  limb.state = PART_AFTER_DEATH;
  limb.x = 300;
  limb.y = 100;
  limb.drawAngle = 0;
  std::vector<int16_t> triggers;
  std::vector<double> angles;
  for (int f = 0; f < 8; ++f) {
    limb.frameCount = f;
    SwayPart(limb, 40, 1, 256, 0);
    triggers.push_back(limb.trigger);
    angles.push_back(limb.drawAngle);
  }
  // The speed after each update: 1/4, 1/4 again (the set-up runs twice),
  // 1/3, 1/2, then 1, 2, 3 and 4 units per update.
  const int16_t wantTriggers[8] = {-3, -3, -2, -1, 1, 2, 3, 4};
  const double wantAngles[8] = {1, 1, 1, 1, 2, 3, 5, 8};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(triggers[i], wantTriggers[i]) << i;
    EXPECT_EQ(angles[i], wantAngles[i]) << i;
  }
  // Hinged 40 px away, about the place and angle recorded in its second
  // update (after one unit of swing): x = x1 - (cos a - cos 1) x 40,
  // y = y1 + 40 |sin 1 - sin a|.
  const double x1 = 300 - (CosTable[1] - 1) * 40;
  const double y1 = 100 + 40 * SinTable[1];
  EXPECT_DOUBLE_EQ(limb.x, x1 - (CosTable[8] - CosTable[1]) * 40);
  EXPECT_DOUBLE_EQ(limb.y, y1 + 40 * (SinTable[8] - SinTable[1]));
}

}  // namespace
