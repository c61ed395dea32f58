// Stage 35: the giant walker's part tree and body, the body that takes no
// harm (only the core ends it), its entrance (wait, rise with slabs of ground
// thrown up, crouch, leap, drop onto the mech's place, impact, recovery),
// its six waypoints, the 1400-frame attack cycle with the beam cage and the
// vent volleys, its death and wreck; the guns' bursts, the launcher's bombs
// and the fires they split into, the shots that bounce inside the cage, the
// beams; the slabs, smoke and sinking buildings of the entrance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/part_tree.h"
#include "stage_harness.h"
#include "stages/stage35_giant_walker.h"
#include "world/enemy_hits.h"
#include "world/player.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"

namespace {

using stage_harness::Code;

// The arena's ground: row 18, its top at y 576.
constexpr int16_t kGiantWalkerGroundRow = 18;

class Stage35Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(35);
    for (int16_t col = 0; col < MapWidth; ++col) {
      SetTile(col, stage_harness::kFloorRow, 0);
      SetTile(col, kGiantWalkerGroundRow, 1);
    }
    CameraBoundLeft = 0;
    CameraBoundRight = 1280;  // the middle at 640: waypoints 128-1152
    SceneryDrawSwitch = 0;
    PutMechCircleAt(400, 540);
  }

 public:
  // A walker set up from a spawn at (x, y): it stands 16 px further left
  // and its centre 272 px higher (its box reaches 288 px below).
  static Enemy& SetUpWalker(double x = 656, double y = 972) {
    return SetUpObject(Code(1, kGiantWalkerType), x, y);
  }
  static EnemyPart* Back(const Enemy& e, int slot) { return GetOwnedPart(e, PartList::kBack, slot); }
  static EnemyPart* Front(const Enemy& e, int slot) {
    return GetOwnedPart(e, PartList::kFront, slot);
  }
  static void StepWithBullets(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Step();
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    }
  }
  // Frames until the walker's phase is `phase` (at most `limit`); the
  // frames it took.
  static int StepUntilPhase(const Enemy& e, int16_t phase, int limit = 2000) {
    int frames = 0;
    while (e.subState != phase && frames < limit) {
      Step();
      ++frames;
    }
    return frames;
  }
  // A walker past its entrance, walking at the start of its attack cycle.
  static Enemy& LandedWalker() {
    Enemy& e = SetUpWalker();
    StepUntilPhase(e, GIANT_WALKER_WALK_AND_FIRE);
    EXPECT_EQ(e.subState, GIANT_WALKER_WALK_AND_FIRE);
    return e;
  }
};

// ---- the build ----------------------------------------------------------------------

TEST_F(Stage35Test, WalkerBuildsItsThirtyFourPartsInBothLists) {
  RequestedSlot = -1;
  Enemy& e = SetUpWalker();
  ASSERT_EQ(e.state, ENEMY_ACTIVE);
  EXPECT_EQ(enemy_test::PartsInUse(), 34);
  using stage_harness::ExpectedPart;
  // Legs: hip, thigh, shin, foot chained, the jets hung on the feet.
  stage_harness::ExpectPartTree(
      e, {ExpectedPart{false, 0, 24, -116, 23, -1}, {false, 1, 24, 131, 0, 0, true},
          {false, 2, 24, 131, 0, 1, true},          {false, 3, 24, 116, 23, -1},
          {false, 4, 24, 131, 0, 3, true},          {false, 5, 24, 131, 0, 4, true},
          {false, 8, 24, 236, 0, 2, true},          {false, 9, 24, 236, 0, 5, true},
          {false, 6, 24, -20, 48, 8, true},         {false, 7, 24, 20, 48, 9, true},
          {false, 10, 25, 0, 0, -1},                {false, 11, 28, -60, 77, -1},
          {false, 12, 28, 60, 77, -1},              {false, 13, 29, 0, 84, -1},
          {false, 14, 21, 41, 0, 13, true},         {true, 0, 24, -122, 23, -1},
          {true, 1, 24, 131, 0, 0},                 {true, 2, 24, 131, 0, 1},
          {true, 3, 24, 122, 23, -1},               {true, 4, 24, 131, 0, 3},
          {true, 5, 24, 131, 0, 4},                 {true, 8, 24, 236, 0, 2},
          {true, 9, 24, 236, 0, 5},                 {true, 6, 24, -20, 48, 8},
          {true, 7, 24, 20, 48, 9},                 {true, 10, 26, 0, 56, -1},
          {true, 11, 27, -130, -72, -1},            {true, 12, 27, 130, -72, -1},
          {true, 13, 30, -47, 5, -1},               {true, 14, 30, 47, 5, -1},
          {true, 15, 30, -33, 18, -1},              {true, 16, 30, 33, 18, -1},
          {true, 17, 30, -22, 28, -1},              {true, 18, 30, 22, 28, -1}});
  // The legs' variants by start frame, the vents' angles by side.
  struct Variant {
    bool front;
    int slot;
    int32_t frame;
  };
  for (const Variant& v : {Variant{false, 0, 0}, {false, 4, 3}, {false, 9, 7}, {true, 2, 4},
                           {true, 6, 8}, {true, 3, 1}}) {
    SCOPED_TRACE(v.slot);
    const EnemyPart* p = v.front ? Front(e, v.slot) : Back(e, v.slot);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->frame, v.frame);
  }
  EXPECT_DOUBLE_EQ(Front(e, 13)->drawAngle, 384);
  EXPECT_DOUBLE_EQ(Front(e, 18)->drawAngle, 128);

  // The body: 16 px left of its spawn, standing 288 px deep, no circles.
  EXPECT_DOUBLE_EQ(e.x, 640);
  EXPECT_DOUBLE_EQ(e.y, 972 + 16 - 288);
  EXPECT_EQ(e.boxHalfWidth, 8);
  EXPECT_EQ(e.boxUp, 136);
  EXPECT_EQ(e.boxDown, 288);
  EXPECT_EQ(e.contactMode, 0);
  EXPECT_LT(e.hitRadius[0], 1);
  EXPECT_EQ(e.subState, GIANT_WALKER_WAIT);
  EXPECT_DOUBLE_EQ(GiantWalkerWaypointX(e), 640);
  EXPECT_EQ(SceneryDrawSwitch, 1);
  EXPECT_EQ(RequestedSlot, 0) << "the walker starts the boss track";
  EXPECT_EQ(StageEventFlags[0], 0);
  EXPECT_EQ(StageEventFlags[1], 0);

  // Its weapons' hit points, the shin's circles (the last one, 404 px at
  // 360 across, kept as built) mirrored for the right leg.
  EXPECT_EQ(Front(e, kGiantWalkerCoreSlot)->hp, 24000);
  EXPECT_EQ(Back(e, kGiantWalkerLeftGunSlot)->hp, 5200);
  EXPECT_EQ(Back(e, kGiantWalkerLauncherSlot)->hp, 6500);
  const EnemyPart& leftShin = *Front(e, 2);
  const EnemyPart& rightShin = *Front(e, 5);
  EXPECT_EQ(leftShin.hitRadius[5], 404);
  EXPECT_EQ(leftShin.hitOffsetX[5], 74);
  EXPECT_EQ(leftShin.hitOffsetY[5], 360);
  EXPECT_EQ(rightShin.hitOffsetY[5], -360);
  EXPECT_EQ(rightShin.hitOffsetY[0], 15);
  EXPECT_EQ(Front(e, 8)->hitOffsetX[1], -40);
  EXPECT_EQ(Front(e, 9)->hitOffsetX[1], 40);
  EXPECT_DOUBLE_EQ(FootLength(leftShin), 32);
}

TEST_F(Stage35Test, ThreeBuildingsStandInTheArenaLeaningTheirOwnWay) {
  SetUpWalker();
  const std::vector<Enemy*> buildings = LiveEnemies(kSinkingBuildingType);
  ASSERT_EQ(buildings.size(), 3u);
  struct Want {
    double x, y;
    int32_t lean;
  };
  const Want wants[] = {{576, 560, 960}, {800, 384, 64}, {1024, 544, 64}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(buildings[i]->x, wants[i].x);
    EXPECT_DOUBLE_EQ(buildings[i]->y, wants[i].y);
    EXPECT_EQ(buildings[i]->verticalVariant, 1);
    EXPECT_EQ(buildings[i]->work0, wants[i].lean);
  }
}

TEST_F(Stage35Test, AFullPartPoolFreesTheWalker) {
  Enemy* e = SetUpWithPartPoolRoom(33, Code(1, kGiantWalkerType), 656, 972);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->state, ENEMY_FREE);
}

// The body's 0 hit points would die at the first shot its armour stops:
// the body ignores every harm.
TEST_F(Stage35Test, TheBodyIgnoresDamageOnlyTheCoreEndsTheWalker) {
  Enemy& e = LandedWalker();
  DamageEnemy(e, 5000);
  Step();
  EXPECT_EQ(e.state, ENEMY_ACTIVE);
  EnemyPart& core = *Front(e, kGiantWalkerCoreSlot);
  DamageEnemyPart(core, 23999);
  Step();
  EXPECT_EQ(e.state, ENEMY_ACTIVE);
  DamageEnemyPart(core, 1);
  Step();
  EXPECT_GE(e.state, ENEMY_DESTROYED);
}

// ---- the entrance ---------------------------------------------------------------------

TEST_F(Stage35Test, EntranceWaitsRisesCrouchesLeapsAndDropsOntoTheMech) {
  Enemy& e = SetUpWalker();
  EnemyPart& core = *Front(e, kGiantWalkerCoreSlot);
  EXPECT_EQ(StepUntilPhase(e, GIANT_WALKER_RISE), 96);
  EXPECT_EQ(core.frame, -1);
  // The rise: 4 px a frame until 560 or higher, then braking by 0.1.
  const double startY = e.y;
  Step();
  EXPECT_DOUBLE_EQ(e.y, startY - 4);
  StepUntilPhase(e, GIANT_WALKER_CROUCH);
  EXPECT_LE(e.y, 560);
  // The crouch: 24 frames, 24 px down.
  const int16_t rest = e.visualOffsetY;
  EXPECT_EQ(StepUntilPhase(e, GIANT_WALKER_LEAP), 24);
  EXPECT_EQ(e.visualOffsetY, rest + 24);
  // The leap: up out of the view, held at -270 until its 64th frame.
  int leapFrames = StepUntilPhase(e, GIANT_WALKER_DROP);
  EXPECT_GE(leapFrames, 64);
  EXPECT_DOUBLE_EQ(e.y, -270);
  EXPECT_DOUBLE_EQ(e.x, 400) << "it comes down on the mech's x";
  EXPECT_EQ(e.visualOffsetY, rest);
  EXPECT_EQ(e.brightness, 192);
  EXPECT_EQ(SceneryDrawSwitch, 0);
  EXPECT_EQ(CountEnemies(kSinkingBuildingType), 0) << "the buildings go with the switch";
  // The drop lands its box on the ground with a heavy quake.
  StepUntilPhase(e, GIANT_WALKER_IMPACT);
  EXPECT_DOUBLE_EQ(e.y, 576 - 288);
  EXPECT_EQ(ShakeDuration, 64);
  EXPECT_EQ(core.shotTestMode, 0);
  StepUntilPhase(e, GIANT_WALKER_WALK_AND_FIRE);
  EXPECT_EQ(e.visualOffsetY, rest);
  Step();
  EXPECT_EQ(core.shotTestMode, 2) << "the core shows once the entrance is over";
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 1);
}

TEST_F(Stage35Test, TheLandingIsClampedToTheArenaAroundTheMiddleOfTheBounds) {
  struct Case {
    int32_t left, right;
    double mechX, landX;
  };
  const Case cases[] = {{0, 1280, 60, 128}, {0, 1280, 1250, 1152}, {640, 640, 1250, 1152},
                        {400, 800, 300, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "-" << c.right << " mech " << c.mechX);
    SetUp();
    CameraBoundLeft = c.left;
    CameraBoundRight = c.right;
    Enemy& e = SetUpWalker();
    StepUntilPhase(e, GIANT_WALKER_LEAP);
    PutMechCircleAt(c.mechX, 540);
    StepUntilPhase(e, GIANT_WALKER_DROP);
    EXPECT_DOUBLE_EQ(e.x, c.landX);
  }
}

TEST_F(Stage35Test, TheRiseThrowsUpSlabsOfGroundOfGrowingSizeEitherSide) {
  Enemy& e = SetUpWalker();
  StepUntilPhase(e, GIANT_WALKER_RISE);
  // frame of the rise, x offsets and sizes thrown that frame
  struct Throw {
    int32_t frame;
    std::vector<double> dx;
    int32_t size;
  };
  const Throw throws[] = {{1, {0}, 0},        {8, {-96, 96}, 1},   {16, {-192, 192}, 2},
                          {32, {-288, 288}, 1}, {48, {-384, 384}, 2}, {64, {-480, 480}, 3}};
  int seen = 0;
  for (const Throw& t : throws) {
    SCOPED_TRACE(t.frame);
    while (e.frameCount < t.frame) Step();
    const int before = seen;
    Step();  // the walker's frame at that count spawns, the slab sets up next
    std::vector<Enemy*> slabs = LiveEnemies(kStompDebrisType);
    int fresh = 0;
    for (Enemy* s : slabs) {
      if (s->frameCount > 1) continue;
      ++fresh;
      bool known = false;
      for (double dx : t.dx) known = known || std::fabs(s->x - (e.x + dx)) < 1e-9;
      EXPECT_TRUE(known) << s->x;
      EXPECT_EQ(s->work0, t.size);
      EXPECT_NEAR(s->vy, -(6.6 - 0.9 * t.size), 1e-12);
    }
    seen = before + fresh;
    EXPECT_EQ(fresh, static_cast<int>(t.dx.size()));
  }
  EXPECT_GE(CountEnemies(kSmokeCloudType), 1) << "each slab raises a cloud of smoke";
}

TEST_F(Stage35Test, ASlabRisesBreaksAtItsTopAndFallsApart) {
  struct Case {
    int16_t size;
    double vy;
  };
  for (const Case& c : {Case{0, -6.6}, {1, -5.7}, {2, -4.8}, {3, -3.9}}) {
    SCOPED_TRACE(c.size);
    SetUp();
    Enemy& slab = SetUpObject(Code(1, kStompDebrisType), 400, 380, c.size);
    EXPECT_NEAR(slab.vy, c.vy, 1e-12);
    EXPECT_EQ(slab.frame, 0);
    EXPECT_EQ(CountEnemies(kSmokeCloudType), 1);
    int frames = 0;
    while (slab.state == ENEMY_ACTIVE && frames < 200) {
      Step();
      ++frames;
    }
    // It breaks where it stops rising: three falling pieces.
    EXPECT_EQ(slab.state, ENEMY_DESTROYED);
    Step();
    EXPECT_EQ(slab.state, ENEMY_WRECK_FALLING);
    EXPECT_EQ(CountEffects(EFFECT_STAGE_A), 3);
    EXPECT_NEAR(frames, std::ceil(-c.vy / 0.12), 1);
  }
}

TEST_F(Stage35Test, ASinkingBuildingSinksFromItsEightiethFrameAndGoesDeepUnder) {
  SceneryDrawSwitch = 1;
  // A map deep enough for it to sink out of, the view over the ground.
  MapHeight = 30;
  CameraY = -420;
  CameraBoundBottom = 960;
  Enemy& b = SetUpObject(Code(1, kSinkingBuildingType), 400, 560);
  const double y0 = b.y;
  while (b.frameCount < 80) Step();
  EXPECT_DOUBLE_EQ(b.y, y0);
  Step(10);
  EXPECT_DOUBLE_EQ(b.y, y0 + 16) << "8 px every 5 frames";
  int frames = 0;
  while (b.state != ENEMY_FREE && frames < 500) {
    Step();
    ++frames;
  }
  EXPECT_EQ(b.state, ENEMY_FREE);
  EXPECT_GE(b.y, 832);
}

// ---- the walk ----------------------------------------------------------------------------

TEST_F(Stage35Test, ReachingAWaypointPausesSixtyFramesAndPicksTheNextOfSix) {
  struct Case {
    int32_t row;
    double mechX;
    double want;
  };
  // The arena's middle is 640: its ends 128 and 1152.
  const Case cases[] = {{0, 800, 416}, {0, 300, 128}, {1, 300, 684},  {1, 900, 1152},
                        {2, 40, 128},  {2, 700, 700}, {3, 700, 128},  {4, 700, 1152},
                        {5, 700, 640}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " mech " << c.mechX);
    SetUp();
    Enemy& e = LandedWalker();
    PutMechCircleAt(c.mechX, 540);
    GiantWalkerNextWaypoint(e) = c.row;
    GiantWalkerWaypointX(e) = e.x + 10;  // within 16 px: reached
    GiantWalkerPause(e) = 0;
    Step();
    EXPECT_DOUBLE_EQ(GiantWalkerWaypointX(e), c.want);
    EXPECT_EQ(GiantWalkerNextWaypoint(e), (c.row + 1) % 6);
    EXPECT_EQ(GiantWalkerPause(e), 60);
    const double x = e.x;
    Step(58);
    EXPECT_DOUBLE_EQ(e.x, x) << "it stands while it pauses";
  }
}

// Toward a far waypoint either side the walker takes up its stride and
// then covers 2 px every frame, never more.
TEST_F(Stage35Test, TheWalkerWalksTwoPxAFrameTowardItsWaypoint) {
  struct Case {
    double waypoint;
    double stride;
  };
  for (const Case c : {Case{1152, 2}, Case{128, -2}}) {
    SCOPED_TRACE(c.waypoint);
    SetUp();
    Enemy& e = LandedWalker();
    GiantWalkerWaypointX(e) = c.waypoint;
    GiantWalkerPause(e) = 0;
    for (int f = 0; f < 100; ++f) {
      SCOPED_TRACE(f);
      const double x = e.x;
      Step();
      const double moved = e.x - x;
      EXPECT_LE(std::fabs(moved), 2);
      EXPECT_GE(moved * c.stride, 0) << "toward the waypoint";
      if (f >= 10) {
        EXPECT_DOUBLE_EQ(moved, c.stride);
      }
    }
  }
}

// The frame the walker comes within 16 px of its waypoint it stops
// walking: it brakes to a stand within a few frames and stands through
// the 60-frame pause, the frame it arrived on counted; on the 61st it sets
// off toward the next point.
TEST_F(Stage35Test, AtAWaypointTheWalkerStandsSixtyFramesThenWalksOn) {
  Enemy& e = LandedWalker();
  GiantWalkerWaypointX(e) = e.x + 100;
  GiantWalkerNextWaypoint(e) = 3;  // then the arena's left end, x 128
  GiantWalkerPause(e) = 0;
  std::vector<double> moved;  // each frame's move, from the frame it arrived
  for (int f = 0; f < 200 && moved.size() < 64; ++f) {
    const bool within = std::fabs(e.x - GiantWalkerWaypointX(e)) <= 16;
    const double x = e.x;
    Step();
    if (within || !moved.empty()) moved.push_back(e.x - x);
  }
  ASSERT_EQ(moved.size(), 64u) << "it never came within 16 px";
  EXPECT_GT(moved[0], 0) << "it brakes from its stride";
  for (int f = 4; f < 60; ++f) EXPECT_EQ(moved[f], 0) << "stands on frame " << f;
  for (int f = 60; f < 64; ++f) EXPECT_LT(moved[f], 0) << "walks on, to the left, on frame " << f;
}

// From the frame the beam cage begins until the left beam gun's count has
// run out the walker stands (once it has braked from its stride); the
// first frame it finds the count at 0 it walks on.
TEST_F(Stage35Test, TheWalkerStandsWhileItsBeamGunsFireAndWalksOnOnceTheyAreDone) {
  Enemy& e = LandedWalker();
  const EnemyPart& left = *Front(e, kGiantWalkerLeftBeamGunSlot);
  GiantWalkerWaypointX(e) = 1152;
  GiantWalkerPause(e) = 0;
  StepWithBullets(20);  // in its stride
  e.frameCount = 701;   // the cage begins
  bool held = false, walkedOn = false;
  int stood = 0;
  for (int f = 0; f < 400 && !walkedOn; ++f) {
    SCOPED_TRACE(f);
    const int16_t count = left.trigger;  // as the walker finds it
    const double x = e.x;
    StepWithBullets();
    if (f == 0) {
      EXPECT_GT(left.trigger, 0) << "the beam guns started";
      continue;
    }
    if (count > 0 && f > 4) {
      EXPECT_EQ(e.x, x);
      ++stood;
    }
    if (count == 0) {
      EXPECT_GT(e.x, x) << "walks on";
      walkedOn = true;
    }
    // The beams held down, the cage's end comes at once.
    if (!held && left.trigger == 48) {
      held = true;
      e.frameCount = 1351;
    }
  }
  EXPECT_TRUE(held);
  EXPECT_TRUE(walkedOn);
  EXPECT_GT(stood, 100) << "stood through the sweep and the fade";
}

TEST_F(Stage35Test, AttackCycleRunsItsFourPhasesEvery1400Frames) {
  Enemy& e = LandedWalker();
  EnemyPart& left = *Front(e, kGiantWalkerLeftBeamGunSlot);
  EnemyPart& right = *Front(e, kGiantWalkerRightBeamGunSlot);
  struct Case {
    int32_t t;
    int16_t phase;
  };
  const Case cases[] = {{1400, 0}, {650, 0}, {651, 1}, {700, 1}, {701, 2}, {1350, 2}, {1351, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    e.frameCount = 2800 + c.t;
    left.trigger = right.trigger = 0;
    e.subState = static_cast<int16_t>(c.phase == 2 ? 1 : c.phase);
    Step();
    EXPECT_EQ(e.subState, c.phase);
    // The beam guns start on the frame the cage begins.
    EXPECT_EQ(left.trigger, c.phase == 2 ? 139 : 0);
    EXPECT_EQ(right.trigger, c.phase == 2 ? 139 : 0);
  }
}

TEST_F(Stage35Test, BeamGunsSweepOutThenStandDownAsTheCageWalls) {
  Enemy& e = LandedWalker();
  EnemyPart& left = *Front(e, kGiantWalkerLeftBeamGunSlot);
  EnemyPart& right = *Front(e, kGiantWalkerRightBeamGunSlot);
  StepWithBullets(40);  // the idle guns point outward
  EXPECT_DOUBLE_EQ(left.drawAngle, 512);
  EXPECT_DOUBLE_EQ(right.drawAngle, 0);
  e.frameCount = 701;
  StepWithBullets();  // the cage: both at 140, the sight lines
  EXPECT_EQ(CountBullets(kGiantWalkerBeamKind), 2);
  EXPECT_EQ(LiveBullets(kGiantWalkerBeamKind)[0]->beamWidth, 2);
  // At 90 the beams fire sideways; the sight lines go out.
  while (left.trigger > 89) StepWithBullets();
  StepWithBullets();
  const std::vector<EnemyBullet*> beams = LiveBullets(kGiantWalkerBeamKind);
  ASSERT_EQ(beams.size(), 2u);
  for (const EnemyBullet* b : beams) EXPECT_EQ(b->beamWidth, 32);
  EXPECT_EQ(SightLineDone(left), 1);
  // Turned straight down they hold: the walls of the cage.
  int frames = 0;
  while (left.trigger != 48 && frames < 200) {
    StepWithBullets();
    ++frames;
  }
  EXPECT_DOUBLE_EQ(left.drawAngle, 256);
  StepWithBullets(5);
  EXPECT_EQ(left.trigger, 48);
  EXPECT_DOUBLE_EQ(StageScratch[0], left.x);
  EXPECT_DOUBLE_EQ(StageScratch[1], right.x);
  EXPECT_GT(StageScratch[2], left.y) << "the left beam's lower end";
  EXPECT_DOUBLE_EQ(beams[0]->damage, 48);
  EXPECT_DOUBLE_EQ(e.x, e.prevX) << "the walker stands while the beams are down";
  // Past the cage they fade out over 48 frames; the walls are gone.
  e.frameCount = 1351;
  StepWithBullets(60);
  EXPECT_EQ(left.trigger, 0);
  EXPECT_DOUBLE_EQ(StageScratch[0], -1);
  EXPECT_DOUBLE_EQ(StageScratch[2], -1);
  EXPECT_EQ(CountBullets(kGiantWalkerBeamKind), 0);
}

TEST_F(Stage35Test, BeamDamageFollowsItsFadeAndNeverFallsBelowTwo) {
  Enemy& e = LandedWalker();
  EnemyPart& gun = *Front(e, kGiantWalkerLeftBeamGunSlot);
  PutMechCircleAt(1200, 100);  // out of the beam's way
  struct Case {
    int16_t trigger;
    int16_t damage;
  };
  const Case cases[] = {{48, 48}, {32, 48}, {20, 30}, {3, 4}, {1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    SetUp();
    Enemy& w = LandedWalker();
    EnemyPart& g = *Front(w, kGiantWalkerLeftBeamGunSlot);
    EnemyBullet* beam = SpawnEnemyBullet(40, 0, 15, 256, kGiantWalkerBeamKind, w.slot, -1, 1, 0,
                                         1, 0);
    LinkEnemyBulletToPart(beam, &g, 28, 0, 32);
    g.trigger = c.trigger;
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    if (c.trigger * 8 <= 16) {
      EXPECT_EQ(beam->state, BULLET_VANISHING);
    }
    EXPECT_EQ(beam->damage, c.damage);
  }
  (void)gun;
}

TEST_F(Stage35Test, VentVolleysFirePairsInTurnWhileTheBeamsAreDown) {
  struct Case {
    int16_t difficulty;
  };
  for (const Case& c : {Case{0}, {1}, {3}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& e = LandedWalker();
    EnemyPart& left = *Front(e, kGiantWalkerLeftBeamGunSlot);
    e.frameCount = 701;
    int frames = 0;
    while (left.trigger != 48 && frames < 300) {
      Step();
      ++frames;
    }
    // The held count reaches 1 next frame; the volley starts there.
    frames = 0;
    while (GiantWalkerVolleyClock(e) == 0 && frames < 10) {
      Step();
      ++frames;
    }
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(GiantWalkerVolleyClock(e), 2) << "started, and counted on the same frame";
    EXPECT_EQ(GiantWalkerVentPattern(e), 1);
    EXPECT_EQ(StageEventFlags[1], 2);
    const int32_t pairEvery = ScaleByDifficulty(40, 2, false);
    // The frame (counted from the volley's start) each vent lit.
    int lit[6] = {-1, -1, -1, -1, -1, -1};
    for (int f = 1; f <= 3 * pairEvery + 2; ++f) {
      Step();
      for (int v = 0; v < 6; ++v) {
        if (lit[v] < 0 && Front(e, 13 + v)->trigger != 0) lit[v] = f;
      }
    }
    // Pairs 13-14, 15-16, 17-18, each `pairEvery` frames after the last.
    for (int v = 0; v < 6; ++v) {
      SCOPED_TRACE(13 + v);
      EXPECT_EQ(lit[v], (v / 2 + 1) * pairEvery - 2);
    }
    EXPECT_EQ(GiantWalkerVolleyClock(e), 0) << "the volley is over";
  }
}

TEST_F(Stage35Test, AVentFadesInTurnsToItsPatternAndFiresAZoneShot32FramesLater) {
  Enemy& e = LandedWalker();
  struct Case {
    int32_t pattern;
    int slot;
    double angle;
  };
  const Case cases[] = {{1, 13, 384}, {2, 13, 448}, {2, 18, 64},  {3, 17, 448},
                        {4, 14, 128}, {5, 14, 64},  {7, 14, 192}, {7, 18, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " slot " << c.slot);
    EnemyPart& vent = *Front(e, c.slot);
    GiantWalkerVentPattern(e) = c.pattern;
    vent.trigger = 1;
    vent.blendValue = 0;
    for (int f = 0; f < 31; ++f) StepWithBullets();
    EXPECT_DOUBLE_EQ(vent.drawAngle, c.angle);
    EXPECT_EQ(vent.blendValue, 248);
    const int before = CountBullets(kZoneShotKind);
    StepWithBullets();
    EXPECT_EQ(vent.trigger, 0);
    EXPECT_EQ(CountBullets(kZoneShotKind), before + 1);
    for (EnemyBullet& b : EnemyBulletPool.records) b = EnemyBullet{};
  }
}

// ---- the guns and the launcher ----------------------------------------------------------

TEST_F(Stage35Test, GunsBurstInTurnByTheirThreePatterns) {
  Enemy& e = LandedWalker();
  EnemyPart& gun = *Back(e, kGiantWalkerLeftGunSlot);
  PutMechCircleAt(300, 540);
  struct Case {
    int32_t pattern;
    double startAngle, endAngle;
  };
  const Case cases[] = {{1, -1, -1}, {2, 448, 256}, {3, 256, 448}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    for (EnemyBullet& b : EnemyBulletPool.records) b = EnemyBullet{};
    GiantWalkerBurstClock(gun) = 1;
    GiantWalkerBurstPattern(gun) = c.pattern;
    GiantWalkerBurstShots(gun) = 0;
    GiantWalkerBurstStage(gun) = 0;
    gun.aimAngle = 300;
    bool sawStart = c.startAngle < 0;
    int frames = 0;
    while (GiantWalkerBurstClock(gun) != 0 && frames < 400) {
      e.frameCount = 10;  // keep it in the first phase
      const int32_t stage = GiantWalkerBurstStage(gun);
      StepWithBullets();
      // The frame it starts firing it stands at its start angle.
      if (c.startAngle >= 0 && stage == 0 && GiantWalkerBurstStage(gun) == 1) {
        sawStart = gun.aimAngle == c.startAngle;
      }
      ++frames;
    }
    EXPECT_TRUE(sawStart);
    EXPECT_EQ(GiantWalkerBurstClock(gun), 0) << "the burst ends";
    if (c.pattern == 1) {
      EXPECT_EQ(GiantWalkerBurstShots(gun), 6);
    } else {
      EXPECT_DOUBLE_EQ(gun.drawAngle, c.endAngle);
      EXPECT_GE(GiantWalkerBurstShots(gun), 2);
    }
  }
}

TEST_F(Stage35Test, LauncherLightsItsGlowAndDropsABombOnItsThirtySecondCount) {
  Enemy& e = LandedWalker();
  EnemyPart& launcher = *Back(e, kGiantWalkerLauncherSlot);
  EnemyPart& glow = *Back(e, kGiantWalkerGlowSlot);
  CameraY = -200;  // the launcher's muzzle in view
  for (EnemyBullet& b : EnemyBulletPool.records) b = EnemyBullet{};
  launcher.trigger = 1;
  for (int f = 0; f < 30; ++f) {
    e.frameCount = 10;
    StepWithBullets();
  }
  EXPECT_EQ(launcher.trigger, 31);
  EXPECT_EQ(glow.trigger, 30) << "the glow copies the count as the walker saw it";
  EXPECT_GT(glow.blendValue, 0);
  EXPECT_EQ(CountBullets(kGroundBombKind), 0);
  e.frameCount = 10;
  StepWithBullets();
  EXPECT_EQ(CountBullets(kGroundBombKind), 1) << "the bomb goes on count 32";
  EXPECT_EQ(launcher.trigger, 32);
  e.frameCount = 10;
  StepWithBullets();
  EXPECT_EQ(launcher.trigger, 0) << "the walker ends the count once the bomb is away";
}

// ---- the bullets ---------------------------------------------------------------------------

TEST_F(Stage35Test, ABombBurstsAtY568IntoTwoFiresCrawlingBothWays) {
  EnemyBullet* bomb = SpawnEnemyBullet(400, 500, 0, 256, kGroundBombKind, 200, -1, 1, 0, 0, 0);
  ASSERT_NE(bomb, nullptr);
  int frames = 0;
  while (bomb->state == BULLET_FLYING || bomb->state == BULLET_SPAWNED) {
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    if (++frames > 100) break;
  }
  EXPECT_DOUBLE_EQ(bomb->y, 568);
  const std::vector<EnemyBullet*> fires = LiveBullets(kGroundFireKind);
  ASSERT_EQ(fires.size(), 2u);
  const double speed = ScaleSpeedByDifficulty(2.4, 0);
  EXPECT_NEAR(fires[0]->vx, speed, 1e-9);
  EXPECT_NEAR(fires[1]->vx, -speed, 1e-9);
  EXPECT_DOUBLE_EQ(fires[0]->y, 568);
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  EXPECT_DOUBLE_EQ(fires[0]->y, 568) << "it crawls along the ground";
  EXPECT_GT(fires[0]->x, 400);
  EXPECT_LT(fires[1]->x, 400);
}

TEST_F(Stage35Test, ZoneShotsBounceOffTheBeamsAboveTheirEndsAndGoFreeBelow) {
  // The cage: walls at x 300 and 700, the left beam down to y 400, the
  // right to y 500.
  struct Case {
    double x, y;
    int16_t angle;
    bool bounces;
  };
  const Case cases[] = {{310, 300, 512, true},  {310, 450, 512, false},
                        {690, 300, 0, true},    {690, 520, 0, false},
                        {500, 300, 512, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    SetUp();
    StageScratch[0] = 300;
    StageScratch[1] = 700;
    StageScratch[2] = 400;
    StageScratch[3] = 500;
    EnemyBullet* shot = SpawnEnemyBullet(c.x, c.y, 3, c.angle, kZoneShotKind, 200, -1, 1, 0, 0, 0);
    ASSERT_NE(shot, nullptr);
    bool bounced = false;
    for (int f = 0; f < 8; ++f) {
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
      if (shot->moveAngle != c.angle) bounced = true;
    }
    EXPECT_EQ(bounced, c.bounces);
    const bool nearWall = c.x < 400 || c.x > 600;
    EXPECT_EQ(ZoneShotFree(*shot), nearWall && !c.bounces ? 1 : 0);
  }
}

TEST_F(Stage35Test, AZoneShotOnceFreeNeverBouncesAgain) {
  StageScratch[0] = 300;
  StageScratch[1] = 700;
  StageScratch[2] = 400;
  StageScratch[3] = 400;
  EnemyBullet* shot = SpawnEnemyBullet(310, 300, 3, 512, kZoneShotKind, 200, -1, 1, 0, 0, 0);
  ASSERT_NE(shot, nullptr);
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  ZoneShotFree(*shot) = 1;
  for (int f = 0; f < 8; ++f) UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  EXPECT_EQ(shot->moveAngle, 512);
  EXPECT_LT(shot->x, 300);
}

// ---- the death ------------------------------------------------------------------------------

TEST_F(Stage35Test, TheCoresDeathBurstsTheWalkerFor64FramesThenItFallsAndLies) {
  Enemy& e = LandedWalker();
  // Lifted off the ground so that it has a fall to make.
  EnemyPart& core = *Front(e, kGiantWalkerCoreSlot);
  DamageEnemyPart(core, 24000);
  Step();
  ASSERT_EQ(e.state, ENEMY_DESTROYED);
  Step();
  EXPECT_EQ(e.state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(e.frame, 1);
  EXPECT_EQ(e.visualOffsetY, 0);
  // The guns show their wrecks, the beam guns and vents are gone.
  Step(2);
  EXPECT_EQ(Back(e, kGiantWalkerLeftGunSlot)->frame, 1);
  EXPECT_EQ(Front(e, kGiantWalkerLeftBeamGunSlot), nullptr);
  EXPECT_EQ(Front(e, 13), nullptr);
  e.y -= 200;
  const double y0 = e.y;
  while (e.frameCount < 64) Step();
  EXPECT_DOUBLE_EQ(e.y, y0) << "it stands through 64 frames of blasts";
  Step();
  EXPECT_EQ(e.airborne, 1);
  EXPECT_EQ(e.boxDown, 64);
  // Net gravity 0.06: after n frames of the fall it has dropped 0.06 n(n+1)/2 or so.
  for (int f = 0; f < 20; ++f) Step();
  EXPECT_NEAR(e.vy, 0.06 * 21, 0.07);
  int frames = 0;
  while (e.state == ENEMY_WRECK_FALLING && frames < 400) {
    Step();
    ++frames;
  }
  EXPECT_EQ(e.state, ENEMY_WRECK);
  EXPECT_EQ(ProjectileClearTimer, 16);
  EXPECT_EQ(CountEffects(EFFECT_SHOCK_RING), 1);
  EXPECT_EQ(ScrollUnlockArmed, 1);
  EXPECT_EQ(ExitDirection, 0) << "the way on to the right";
  Step(30);
  EXPECT_EQ(e.state, ENEMY_WRECK) << "the wreck lies";
}

}  // namespace
