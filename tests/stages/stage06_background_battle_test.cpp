// Stage 6's background battle and the falling debris: the anchor's staging,
// the craft's hops, stop, lasers and take-off, the mechs' fire and death on
// the laser line, the shots' bursts on the craft, the small sprites, the map
// spawners, the held stage clear, the allied flame and the debris that
// stages 6, 7, 8 and 35 share.
#include "stages/stage06_background_battle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/settings.h"
#include "core/sound.h"
#include "stage_harness.h"
#include "support/sound_spy.h"

namespace {

using stage_harness::Code;

constexpr int32_t kBattleAnchor = 25, kCraft = 26, kMech = 27, kShot = 28;
constexpr int32_t kBattleSpawner = 33;
constexpr int16_t kBursting = 4;

using test_support::SoundSpy;

struct Appearance {
  int frame;  // the step (1-based) in which the slot was first seen taken
  int16_t slot;
  int32_t type;
  double x, y;
  int16_t param;  // the record's picture when first seen
  double speed;
};

// Steps and records every slot that is taken in a step after being free.
class Recorder {
 public:
  Recorder() { Remember(); }
  std::vector<Appearance> seen;
  int frame = 0;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      stage_harness::StageSetTest::Step();
      ++frame;
      for (int16_t s = 0; s < kEnemyPoolSize; ++s) {
        const Enemy& e = EnemyPool[s];
        const bool taken = e.state != ENEMY_FREE;
        if (taken && !taken_[s]) seen.push_back({frame, s, e.type, e.x, e.y, e.frame, e.speed});
        taken_[s] = taken;
      }
    }
  }
  std::vector<Appearance> Of(int32_t type) const {
    std::vector<Appearance> out;
    for (const Appearance& a : seen) {
      if (a.type == type) out.push_back(a);
    }
    return out;
  }

 private:
  void Remember() {
    for (int16_t s = 0; s < kEnemyPoolSize; ++s) taken_[s] = EnemyPool[s].state != ENEMY_FREE;
  }
  bool taken_[kEnemyPoolSize] = {};
};

class BattleTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(6);
  }

  static EnemyPart* Front(const Enemy& e, int slot) { return GetListedPart(e, e.partListB[slot]); }
  static EnemyPart* Back(const Enemy& e, int slot) { return GetListedPart(e, e.partListA[slot]); }

  // A shot of the mechs at (x, y) flying along `angle`, set up.
  static Enemy* SpawnShot(double x, double y, int32_t angle) {
    Enemy* s = SpawnEnemyBasic(Code(0, kShot), x, y, angle, 0, 0, 0, 0, 0, 0, 0, 94);
    EXPECT_NE(s, nullptr);
    Step();
    return s;
  }

  // The laser line out of the way of every mech of a test.
  static void ParkLaserLine() {
    StageScratch[0] = StageScratch[2] = 5000;
    StageScratch[1] = StageScratch[3] = -5000;
    StageScratch[2] += 1;
  }
};

// ---- the anchor ---------------------------------------------------------------------

TEST_F(BattleTest, AnchorMovesToTheBackgroundAndStagesTheCraftThenEightMechs301FramesLater) {
  Enemy* anchor = Spawn(Code(0, kBattleAnchor), 1200, 600);
  ASSERT_NE(anchor, nullptr);
  Recorder r;
  r.Step();  // set-up
  EXPECT_DOUBLE_EQ(anchor->x, 1200.0 / 6 + 211);
  EXPECT_DOUBLE_EQ(anchor->y, 600.0 / 6 + 173);
  EXPECT_EQ(anchor->viewDivisor, 6);
  EXPECT_EQ(anchor->frame, -1);
  EXPECT_TRUE(r.Of(kCraft).empty());
  const double ax = anchor->x, ay = anchor->y;

  r.Step(400);
  const auto crafts = r.Of(kCraft);
  ASSERT_EQ(crafts.size(), 1u);
  EXPECT_EQ(crafts[0].frame, 2);  // the first frame after the set-up
  EXPECT_GE(crafts[0].slot, 93);
  EXPECT_LT(crafts[0].slot, 188);
  const Enemy& craft = EnemyPool[crafts[0].slot];
  EXPECT_DOUBLE_EQ(craft.point0X, ax + 320 + 64 - 224);  // it entered 64 px right of its spawn
  EXPECT_DOUBLE_EQ(craft.y, ay + 32);

  // The mechs: five of the first kind, then three of the second, in order.
  struct Want {
    double dx, dy;
    int16_t param;
    double speed;
  };
  const Want want[8] = {{-340, -48, 0, 1.1}, {-350, 45, 0, 1.1}, {-420, -40, 0, 1.1},
                        {-450, -56, 0, 1.1}, {-480, 44, 0, 1.1}, {-370, 0, 2, 1.4},
                        {-440, 34, 2, 1.4},  {-480, -16, 2, 1.4}};
  const auto mechs = r.Of(kMech);
  ASSERT_EQ(mechs.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mechs[i].frame, crafts[0].frame + 301);
    EXPECT_LT(mechs[i].slot, 188);
    if (i > 0) {
      EXPECT_GT(mechs[i].slot, mechs[i - 1].slot);
    }
    EXPECT_DOUBLE_EQ(mechs[i].x, ax + want[i].dx);
    EXPECT_DOUBLE_EQ(mechs[i].y, ay + want[i].dy);
    EXPECT_EQ(mechs[i].param, want[i].param);
    EXPECT_DOUBLE_EQ(mechs[i].speed, want[i].speed);
  }
  // The anchor stays, idle.
  EXPECT_EQ(anchor->state, ENEMY_ACTIVE);
  r.Step(300);
  EXPECT_EQ(r.Of(kMech).size(), 8u);
  EXPECT_EQ(r.Of(kCraft).size(), 1u);
}

// ---- the craft ----------------------------------------------------------------------

// The air frames of one hop, counted from the hop curve itself: the hop
// angle runs 128, 120, ... 0, 1016, ... 520 and the craft is off the ground
// while -6 cos of it, cut to whole pixels, lies below 0.
int AirFramesPerHop() {
  int air = 0;
  for (int k = 0; k < 80; ++k) {
    const int a = ((128 - 8 * k) % 1024 + 1024) % 1024;
    const double height = -6 * std::cos(a * 2 * std::numbers::pi / 1024);
    air += static_cast<int>(height) < 0 ? 1 : 0;
  }
  return air;
}

TEST_F(BattleTest, CraftHopsLeftEightyFramesAHopAndStandsSeventeenFramesAtItsStopBeforeTheLasers) {
  SoundSpy sound;
  Enemy* craft = Spawn(Code(0, kCraft), 600, 300);
  ASSERT_NE(craft, nullptr);
  Step();  // set-up
  ASSERT_EQ(craft->state, ENEMY_ACTIVE);
  EXPECT_DOUBLE_EQ(craft->x, 664);
  EXPECT_DOUBLE_EQ(craft->point0X, 440);
  EXPECT_EQ(craft->viewDivisor, 6);
  SoundSpy::Took(49);

  const int air = AirFramesPerHop();
  std::vector<int> landings;
  int airFrames = 0, lasersOn = 0;
  double x = craft->x;
  bool wasAir = false;
  for (int k = 1; k <= 600 && lasersOn == 0; ++k) {
    Step();
    const bool inAir = craft->visualOffsetY < 0;
    // The craft moves 1.2 px left on the frame after each frame in the air.
    EXPECT_DOUBLE_EQ(craft->x, wasAir ? x - 1.2 : x) << "frame " << k;
    x = craft->x;
    airFrames += inAir ? 1 : 0;
    const bool landed = wasAir && !inAir;
    EXPECT_EQ(SoundSpy::Took(49), landed) << "frame " << k;
    if (landed) landings.push_back(k);
    EXPECT_GE(craft->visualOffsetY, -6);
    if (Front(*craft, 0)->trigger == 1) {
      lasersOn = k;
      EXPECT_EQ(Front(*craft, 1)->trigger, 1);
      EXPECT_TRUE(SoundSpy::Took(50));
    } else {
      EXPECT_FALSE(SoundSpy::Took(50));
    }
    wasAir = inAir;
  }
  ASSERT_GT(lasersOn, 0);
  ASSERT_GE(landings.size(), 2u);
  for (size_t i = 1; i < landings.size(); ++i) EXPECT_EQ(landings[i] - landings[i - 1], 80);
  EXPECT_EQ(airFrames, air * static_cast<int>(landings.size()));
  // It stopped on the first landing at or past its stop point and stood
  // there 17 frames after the one it came down in.
  EXPECT_EQ(lasersOn - landings.back(), 17);
  EXPECT_LE(craft->x, craft->point0X);
  EXPECT_GT(craft->x + 1.2 * air, craft->point0X);
  // From the lasers on it stands.
  const double stopX = craft->x;
  Step(100);
  EXPECT_DOUBLE_EQ(craft->x, stopX);
  EXPECT_EQ(craft->visualOffsetY, 0);
}

TEST_F(BattleTest, LasersSweepUpThenFadeAndTheCraftOpensLightsItsJetAndClimbsAway) {
  SoundSpy sound;
  Enemy* craft = Spawn(Code(0, kCraft), 600, 300);
  ASSERT_NE(craft, nullptr);
  Step();
  int frame = 0;
  while (Front(*craft, 0)->trigger == 0 && frame < 600) {
    Step();
    ++frame;
  }
  ASSERT_LT(frame, 600);
  // From here on, frame L = 0 is the frame the lasers came on.
  struct Seen {
    int sweepDone = -1, faded = -1, picture1 = -1, picture2 = -1, picture3 = -1, jet = -1;
    int climb = -1, gone = -1;
  } seen;
  EnemyPart* laser[2] = {Front(*craft, 0), Front(*craft, 1)};
  EnemyPart* jet = Back(*craft, 0);
  int16_t lastPicture = craft->frame;
  SoundSpy::Took(52);
  for (int t = 1; t <= 600 && craft->state != ENEMY_FREE; ++t) {
    Step();
    if (craft->state == ENEMY_FREE) {
      seen.gone = t;
      break;
    }
    if (seen.sweepDone < 0) {
      // Lit pictures flicker 4-5 once the beam is up; the angle holds at 448
      // until the beam has been on 64 frames.
      for (EnemyPart* l : laser) {
        EXPECT_LE(l->frame, 5);
        EXPECT_TRUE(t < 65 || l->frame >= 4);
        EXPECT_DOUBLE_EQ(l->drawAngle, t < 64 ? 448 : std::min(544, 448 + 4 * (t - 63)));
      }
      if (laser[0]->trigger == 2) seen.sweepDone = t;
    }
    if (seen.faded < 0 && laser[0]->trigger == 3) seen.faded = t;
    if (craft->frame != lastPicture) {
      EXPECT_EQ(craft->frame, lastPicture + 1);
      (craft->frame == 1 ? seen.picture1 : craft->frame == 2 ? seen.picture2 : seen.picture3) = t;
      lastPicture = craft->frame;
    }
    if (seen.jet < 0 && jet->trigger == 1) {
      seen.jet = t;
      EXPECT_TRUE(SoundSpy::Took(52));
    }
    if (seen.climb < 0 && craft->vy != 0) {
      seen.climb = t;
      EXPECT_DOUBLE_EQ(craft->vy, -0.1);
    }
    EXPECT_GE(craft->vy, -3.2 - 1e-9);
  }
  // Lit 64 frames, then 24 turns of 4 from 448 to 544, then 32 fades of 8
  // from 255; the craft sees the finished lasers a frame later with its
  // count at 17 and opens at counts 50, 60 and 70; the climb starts at the
  // jet's count 33.
  EXPECT_EQ(seen.sweepDone, 64 + 24 - 1);
  EXPECT_EQ(laser[1]->trigger, 3);
  EXPECT_EQ(seen.faded, seen.sweepDone + 32 - 1);
  EXPECT_EQ(seen.picture1, seen.faded + 1 + (50 - 17));
  EXPECT_EQ(seen.picture2, seen.picture1 + 10);
  EXPECT_EQ(seen.picture3, seen.picture2 + 10);
  EXPECT_EQ(seen.jet, seen.picture3);
  EXPECT_EQ(seen.climb, seen.jet + 33);
  ASSERT_GT(seen.gone, seen.climb) << "the craft never left the view";
  // Its parts went with it.
  for (const EnemyPart& p : EnemyPartPool.records) EXPECT_EQ(p.state, PART_FREE);
}

TEST_F(BattleTest, JetThrowsABlastBelowItEverySixthFrameOnlyOnceLit) {
  Enemy* craft = Spawn(Code(0, kCraft), 600, 300);
  ASSERT_NE(craft, nullptr);
  Recorder r;
  r.Step(60);
  EXPECT_TRUE(r.Of(32).empty());
  EnemyPart* jet = Back(*craft, 0);
  EXPECT_EQ(jet->frame, -1);
  // Lit lasers hold the craft still, so the jet stays where it is.
  Front(*craft, 0)->trigger = Front(*craft, 1)->trigger = 1;
  r.Step();
  jet->trigger = 1;
  r.Step(36);
  const auto blasts = r.Of(32);
  ASSERT_EQ(blasts.size(), 6u);
  for (size_t i = 1; i < blasts.size(); ++i) EXPECT_EQ(blasts[i].frame - blasts[i - 1].frame, 6);
  EXPECT_DOUBLE_EQ(blasts.back().x, jet->x);
  EXPECT_DOUBLE_EQ(blasts.back().y, jet->y + 16);
  EXPECT_GE(jet->frame, 2);
  EXPECT_LE(jet->frame, 3);
}

TEST_F(BattleTest, CraftPublishesItsTwoTargetCirclesInWholePixels) {
  struct Case {
    double x, y;  // after the set-up's 64 px shift
    int16_t c0x, c0y, c1x, c1y;
  };
  // Truncation toward zero, not rounding down.
  const Case cases[] = {{664.7, 300.9, 684, 256, 732, 294}, {-10.5, -3.5, 10, -47, 58, -9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SetUp();
    Enemy* craft = Spawn(Code(0, kCraft), c.x - 64, c.y);
    ASSERT_NE(craft, nullptr);
    Step(2);
    ASSERT_DOUBLE_EQ(craft->x, c.x);
    EXPECT_EQ(StageEventFlags[0], c.c0x);
    EXPECT_EQ(StageEventFlags[1], c.c0y);
    EXPECT_DOUBLE_EQ(StageScratch[4], 25);
    EXPECT_EQ(StageEventFlags[2], c.c1x);
    EXPECT_EQ(StageEventFlags[3], c.c1y);
    EXPECT_DOUBLE_EQ(StageScratch[5], 56);
  }
}

// ---- the shots --------------------------------------------------------------------------

TEST_F(BattleTest, ShotBurstsWithinTheTargetCircleRadiusPlusOne) {
  struct Case {
    double x, y;
    int32_t angle;  // flying away from both circles
    bool bursts;
  };
  // Circle 0 at (100, 100) radius 25, circle 1 at (300, 300) radius 56.
  const Case cases[] = {
      {100, 100 - 25.9, 768, true},
      {100, 100 - 26, 768, false},
      {300 + 56.9, 300, 0, true},
      {300 + 57, 300, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    SetUp();
    StageEventFlags[0] = 100;
    StageEventFlags[1] = 100;
    StageScratch[4] = 25;
    StageEventFlags[2] = 300;
    StageEventFlags[3] = 300;
    StageScratch[5] = 56;
    Enemy* shot = SpawnShot(c.x, c.y, c.angle);
    ASSERT_EQ(shot->viewDivisor, 6);
    Step();
    if (c.bursts) {
      EXPECT_EQ(shot->state, ENEMY_DESTROYED);
      EXPECT_DOUBLE_EQ(shot->x, c.x);  // it stops where it met the circle
    } else {
      EXPECT_EQ(shot->state, ENEMY_ACTIVE);
      EXPECT_NEAR(std::hypot(shot->x - c.x, shot->y - c.y), 9.6, 1e-9);
    }
  }
}

TEST_F(BattleTest, ShotFliesAtNinePointSixAndBurstsThroughPicturesFourToEleven) {
  StageEventFlags[0] = 100;
  StageEventFlags[1] = 100;
  StageScratch[4] = 25;
  Enemy* shot = SpawnShot(40, 100, 0);
  int bursting = 0;
  std::vector<int32_t> pictures;
  for (int t = 0; t < 100 && shot->state != ENEMY_FREE; ++t) {
    const double xBefore = shot->x;
    Step();
    if (shot->state == ENEMY_ACTIVE) {
      EXPECT_DOUBLE_EQ(shot->x, xBefore + 9.6);
      EXPECT_LE(shot->frame, 3);
    }
    if (shot->state == kBursting) {
      EXPECT_DOUBLE_EQ(shot->x, xBefore);
      ++bursting;
      if (pictures.empty() || pictures.back() != shot->frame) pictures.push_back(shot->frame);
    }
  }
  EXPECT_EQ(shot->state, ENEMY_FREE);
  // It met the circle after four moves (60 px short of the centre), with its
  // flight picture at 3.
  EXPECT_EQ(pictures, (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // Picture 3 holds through the burst's first frame and three more.
  EXPECT_EQ(bursting, 9 * 4);
}

TEST_F(BattleTest, ShotThatMissesIsFreedOnceOutOfTheViewButNotBeforeItsThirtySecondFrame) {
  Enemy* shot = SpawnShot(630, 200, 0);  // leaves the view at once
  Step(31);
  EXPECT_NE(shot->state, ENEMY_FREE);
  Step(3);
  EXPECT_EQ(shot->state, ENEMY_FREE);
}

// ---- the mechs ----------------------------------------------------------------------------

TEST_F(BattleTest, DarkLaserLineRunsFromTheSecondLaserAndKillsAMechOnIt) {
  Enemy* craft = Spawn(Code(0, kCraft), 600, 300);
  ASSERT_NE(craft, nullptr);
  Step(2);
  ASSERT_EQ(Front(*craft, 1)->trigger, 0);
  // The second laser sits at (-8, -53) on the craft and writes last.
  const double x1 = craft->x - 8, y1 = craft->y - 53;
  const double a = 448 * 2 * std::numbers::pi / 1024;
  EXPECT_DOUBLE_EQ(StageScratch[0], x1);
  EXPECT_DOUBLE_EQ(StageScratch[1], y1);
  EXPECT_NEAR(StageScratch[2], x1 + 512 * std::cos(a), 1e-6);
  EXPECT_NEAR(StageScratch[3], y1 + 512 * std::sin(a), 1e-6);
  // The craft goes; the line stays where it was last drawn, and the hopping
  // craft cannot move it under the mechs.
  craft->state = ENEMY_FREE;
  Step();

  struct Case {
    double alongLine;  // px along the line from its start
    double off;        // px across it
    bool dies;
  };
  // A mech takes radius 5; the line moves on 1.1 px before the test.
  const Case cases[] = {{200, 0, true}, {200, 4.5, true}, {200, 8, false}, {530, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.alongLine << " " << c.off);
    const double mx = x1 + c.alongLine * std::cos(a) - c.off * std::sin(a) - 1.1;
    const double my = y1 + c.alongLine * std::sin(a) + c.off * std::cos(a);
    Enemy* mech = Spawn(Code(0, kMech), mx, my, 0);
    ASSERT_NE(mech, nullptr);
    Step(2);
    EXPECT_EQ(mech->state == ENEMY_DESTROYED, c.dies);
    EXPECT_DOUBLE_EQ(StageScratch[0], x1);
    mech->state = ENEMY_FREE;
    Step();
  }
}

TEST_F(BattleTest, MechWithoutAnyLaserYetMarchesOnEvenAtTheLinesResting) {
  // Before a craft exists the line is a point at the origin: nobody touches it.
  Enemy* mech = Spawn(Code(0, kMech), -1.1, 0, 2);
  ASSERT_NE(mech, nullptr);
  Step(30);
  EXPECT_EQ(mech->state, ENEMY_ACTIVE);
  EXPECT_NEAR(mech->x, -1.1 + 29 * 1.4, 1e-9);
}

TEST_F(BattleTest, MechCaughtByTheLaserBurnsSixtyFiveFramesSinkingThenBurstsWithItsFlame) {
  SoundSpy sound;
  StageScratch[0] = 200;
  StageScratch[1] = 100;
  StageScratch[2] = 200;
  StageScratch[3] = 300;
  Enemy* mech = Spawn(Code(0, kMech), 150, 200, 0);
  ASSERT_NE(mech, nullptr);
  Recorder r;
  r.Step();  // set-up
  const int16_t flame = mech->partListA[0];
  ASSERT_GE(flame, 0);
  EXPECT_EQ(EnemyPartPool[flame].state, PART_ACTIVE);
  // It walks into the line: 1.1 px a frame from 150 until within 5 of x 200.
  int walked = 0;
  while (mech->state == ENEMY_ACTIVE && walked < 100) {
    r.Step();
    ++walked;
  }
  ASSERT_EQ(mech->state, ENEMY_DESTROYED);
  EXPECT_EQ(walked, static_cast<int>(std::ceil((200 - 5 - 150) / 1.1)));
  EXPECT_EQ(EnemyPartPool[flame].state, PART_FREE);  // the flame goes out with the hit
  const double x0 = mech->x, y0 = mech->y;
  const int hitFrame = r.frame;

  double y = y0, vy = 0;
  int burning = 0;
  while (mech->state == ENEMY_DESTROYED && burning < 200) {
    r.Step();
    ++burning;
    y += vy;
    vy += static_cast<double>(0.03f);
    if (mech->state == ENEMY_DESTROYED) {
      EXPECT_DOUBLE_EQ(mech->y, y);
      EXPECT_NEAR(mech->x, x0 + 1.1 * burning, 1e-9);
      EXPECT_FALSE(SoundSpy::Took(51));
    }
  }
  EXPECT_EQ(burning, 65);
  EXPECT_EQ(mech->state, ENEMY_FREE);
  EXPECT_TRUE(SoundSpy::Took(51));
  // One small or medium burst per burning frame, alternating, around the
  // mech; then the large one.
  const auto small = r.Of(31), medium = r.Of(30), large = r.Of(29);
  EXPECT_EQ(small.size() + medium.size(), 65u);
  EXPECT_LE(
      small.size() > medium.size() ? small.size() - medium.size() : medium.size() - small.size(),
      1u);
  for (const auto* list : {&small, &medium}) {
    for (const Appearance& a : *list) {
      EXPECT_GT(a.frame, hitFrame);
      EXPECT_LE(std::fabs(a.x - (x0 + 1.1 * (a.frame - hitFrame))), 3 + 1e-9);
    }
  }
  ASSERT_EQ(large.size(), 1u);
  EXPECT_EQ(large[0].frame, hitFrame + 65);
}

TEST_F(BattleTest, MechFiresEverySixteenthFrameFromItsGunAtAnAngleOfMinus8To15) {
  ParkLaserLine();
  struct Case {
    int16_t param;
    double gunX, gunY;
  };
  const Case cases[] = {{0, 10, 0}, {2, 23, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    SetUp();
    ParkLaserLine();
    Enemy* mech = Spawn(Code(0, kMech), 100, 200, c.param);
    ASSERT_NE(mech, nullptr);
    Recorder r;
    std::vector<double> mechX;
    for (int i = 0; i < 81; ++i) {
      r.Step();
      mechX.push_back(mech->x);
    }
    const auto shots = r.Of(kShot);
    ASSERT_EQ(shots.size(), 5u);
    for (size_t i = 0; i < shots.size(); ++i) {
      SCOPED_TRACE(i);
      if (i > 0) {
        EXPECT_EQ(shots[i].frame - shots[i - 1].frame, 16);
      }
      EXPECT_GE(shots[i].slot, 94);
      EXPECT_DOUBLE_EQ(shots[i].x, mechX[static_cast<size_t>(shots[i].frame - 1)] + c.gunX);
      EXPECT_DOUBLE_EQ(shots[i].y, 200 + c.gunY);
      const int16_t angle = EnemyPool[shots[i].slot].bodyAngle;
      EXPECT_TRUE(angle <= 15 || angle >= 1024 - 8) << angle;
    }
  }
}

TEST_F(BattleTest, AllyFlameCyclesItsFourPicturesAndTheSmallKindDrawsItAtThreeQuarters) {
  ParkLaserLine();
  struct Case {
    int16_t param;
    double scale;
    double attachY;
  };
  const Case cases[] = {{0, 75, -3}, {2, 100, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    SetUp();
    ParkLaserLine();
    Enemy* mech = Spawn(Code(0, kMech), 100, 200, c.param);
    ASSERT_NE(mech, nullptr);
    Step();
    EnemyPart& flame = EnemyPartPool[mech->partListA[0]];
    EXPECT_DOUBLE_EQ(flame.drawScale, c.scale);
    EXPECT_DOUBLE_EQ(flame.attachY, c.attachY);
    EXPECT_EQ(flame.blendMode, 1);
    int32_t last = flame.frame;
    int changes = 0;
    for (int t = 0; t < 40; ++t) {
      Step();
      EXPECT_GE(flame.frame, 0);
      EXPECT_LE(flame.frame, 3);
      if (flame.frame != last) {
        EXPECT_EQ(flame.frame, (last + 1) % 4);
        ++changes;
      }
      last = flame.frame;
      EXPECT_DOUBLE_EQ(flame.x, mech->x - 15);
    }
    EXPECT_EQ(changes, 20);
  }
}

TEST_F(BattleTest, CraftOrMechFindingThePartPoolFullIsFreedWithoutBuildingAnything) {
  struct Case {
    int32_t type;
    int16_t param;
  };
  const Case cases[] = {{kCraft, 0}, {kMech, 0}, {kMech, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    for (EnemyPart& p : EnemyPartPool.records) p.state = PART_ACTIVE;
    Enemy* e = Spawn(Code(0, c.type), 300, 200, c.param);
    ASSERT_NE(e, nullptr);
    Step(3);
    EXPECT_EQ(e->state, ENEMY_FREE);
    EXPECT_EQ(CountEnemies(kShot) + CountEnemies(32), 0);
  }
}

// ---- small sprites and spawners -------------------------------------------------------------

TEST_F(BattleTest, ExplosionsAndJetBlastsPlayTheirPicturesInPlaceAndEnd) {
  struct Case {
    int32_t type;
    int period;  // frames per picture
    int pictures;
  };
  const Case cases[] = {{29, 4, 8}, {30, 4, 8}, {31, 4, 8}, {32, 10, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    Enemy* e = Spawn(Code(0, c.type), 300, 200);
    ASSERT_NE(e, nullptr);
    Step();  // set-up
    EXPECT_EQ(e->viewDivisor, 6);
    int t = 0;
    while (e->state != ENEMY_FREE && t < 200) {
      Step();
      ++t;
      if (e->state != ENEMY_FREE) {
        EXPECT_EQ(e->frame, t / c.period);
      }
      EXPECT_DOUBLE_EQ(e->x, 300);
    }
    EXPECT_EQ(t, c.period * c.pictures);
  }
}

TEST_F(BattleTest, SpawnerReleasesADroneOrABomberOnItsSixtyFourthFrameAndOtherParametersNothing) {
  struct Case {
    int16_t param;
    int32_t releases;  // standard type, -1 none
  };
  const Case cases[] = {{0, 7}, {1, 10}, {2, -1}, {7, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    SetUp();
    // The released enemies stand still so their place can be read.
    for (int32_t type = 0; type < kStandardTypeCount; ++type) RouteStandardEnemy(0, type, nullptr);
    Enemy* spawner = Spawn(Code(0, kBattleSpawner), 500, 150, c.param);
    ASSERT_NE(spawner, nullptr);
    Recorder r;
    r.Step();  // set-up
    EXPECT_EQ(spawner->frame, -1);
    r.Step(63);
    EXPECT_EQ(spawner->state, ENEMY_ACTIVE);
    EXPECT_TRUE(r.seen.empty());
    r.Step(200);
    if (c.releases < 0) {
      EXPECT_TRUE(r.seen.empty());
      EXPECT_EQ(spawner->state, ENEMY_ACTIVE);
      continue;
    }
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].frame, 65);
    EXPECT_EQ(r.seen[0].type, c.releases);
    EXPECT_GE(r.seen[0].slot, 288);  // band 2
    EXPECT_LT(r.seen[0].slot, 388);
    EXPECT_DOUBLE_EQ(r.seen[0].x, 500);
    EXPECT_DOUBLE_EQ(r.seen[0].y, 150);
    EXPECT_EQ(EnemyPool[r.seen[0].slot].mustKill, 0);
    EXPECT_EQ(spawner->state, ENEMY_FREE);
  }
}

// ---- the whole battle ---------------------------------------------------------------------

TEST_F(BattleTest, StageClearCountWaitsAtMost157UntilTheCraftHasFlownOffAndTheLaserKillsMechs) {
  Enemy* anchor = Spawn(Code(0, kBattleAnchor), 600, 600);
  ASSERT_NE(anchor, nullptr);
  StageClearFlag = 1;
  Recorder r;
  int craftGone = -1;
  int burstShots = 0;
  for (int t = 1; t <= 1500 && craftGone < 0; ++t) {
    StageClearCounter = 159;
    r.Step();
    const bool craftThere = CountEnemies(kCraft) > 0;
    if (t > 2 && !craftThere) craftGone = t;
    // From the craft's first frame in the sky (its set-up is on frame 2).
    if (t >= 3) {
      EXPECT_EQ(StageClearCounter, craftThere ? 157 : 159) << "frame " << t;
    }
    for (const Enemy& e : EnemyPool.records) {
      burstShots += e.state == ENEMY_DESTROYED && e.type == kShot ? 1 : 0;
    }
  }
  ASSERT_GT(craftGone, 0) << "the craft never left";
  StageClearCounter = 159;
  Step();
  EXPECT_EQ(StageClearCounter, 159);
  EXPECT_GT(burstShots, 0) << "no shot of the mechs reached the craft";
  EXPECT_GT(r.Of(29).size(), 0u) << "the lasers caught no mech";
}

// ---- the falling debris -----------------------------------------------------------------

TEST_F(BattleTest, DebrisFallsStraightDownFasterEachFrameAndEndsSixteenPixelsBelowTheView) {
  WindStrength = 3;
  WindAngle = 0;
  AutoScrollSpeed = 2;
  const int16_t slot = SpawnEffect(30, 200, 300, 0, 0, 0, 1, 1.0);
  ASSERT_GE(slot, 0);
  const Effect& d = EffectTable[slot];
  double y = 300, fall = 0;
  int frames = 0;
  int16_t picture = -1;
  while (d.state != EFFECT_FREE && frames < 100) {
    Step();
    ++frames;
    y += fall;
    fall += static_cast<double>(0.16f);
    if (frames == 1) {
      EXPECT_EQ(d.blendMode, 2);
      EXPECT_EQ(d.blendValue, 255);
      picture = d.frame;
    }
    EXPECT_DOUBLE_EQ(d.x, 200);  // no wind, no scroll
    EXPECT_DOUBLE_EQ(d.y, y);
    EXPECT_EQ(d.frame, (picture + frames / 5) % 6);
    EXPECT_EQ(d.state == EFFECT_FREE, y > 400 + 16);
  }
  EXPECT_EQ(d.state, EFFECT_FREE);
  EXPECT_GE(picture, 0);
  EXPECT_LE(picture, 5);
}

TEST_F(BattleTest, DebrisAndTheAllyFlameRunOnTheStagesThatShareThem) {
  struct Case {
    int16_t stage;
    bool debris;  // effect kind 30 is the falling debris
    bool flame;   // part type 33 is the allied flame
  };
  const Case cases[] = {{6, true, true},   {7, true, false},  {8, true, true},
                        {35, true, false}, {1, false, false}, {9, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    OnStage(c.stage);
    for (Effect& effect : EffectTable) effect = Effect{};
    const int16_t slot = SpawnEffect(30, 200, 100, 0, 0, 0, 1, 1.0);
    ASSERT_GE(slot, 0);
    Step(3);
    const Effect& d = EffectTable[slot];
    const bool falls = d.state == EFFECT_RUNNING && d.blendMode == 2 && d.margin == 16 &&
                       std::fabs(d.y - (100 + 0.16 + 0.32)) < 1e-6;
    EXPECT_EQ(falls, c.debris);
    EXPECT_EQ(StagePartBehaviours[c.stage][33 - 24] == &UpdateStage06AllyJetFlamePart, c.flame);
  }
}

}  // namespace
