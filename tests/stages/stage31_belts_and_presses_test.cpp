// Stages 31 and 33: the belts' speeds, tread steps and layouts, and the mech
// carried along one; the presses' strokes by difficulty, the first stroke of
// a press armed by the mech, the DANGER sign of the easier difficulties and
// a plate that stands still once its rod is gone; the hidden turrets' rise,
// their guns and wrecks; the wall guns' walls, phases and bursts. The
// flyer generators are tested with stage 30's (flyer_generator_test.cpp).
#include "stages/stage31_belts_and_presses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/difficulty.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "mech_on_stage.h"
#include "stage_harness.h"
#include "stages/kit/wall_flame_bursts.h"
#include "support/sound_spy.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/terrain.h"

namespace {

using stage_harness::Code;
using stage_harness::ExpectPartTree;
using stage_harness::ListedPart;

class Stage31Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(31);
    // Cleared so that no case starts with the stage already marked clear or with kills still owed.
    StageClearFlag = 0;
    MustKillCount = 0;
    // The mech's circle starts at (100, 300). Tests that need it far from or near an enemy move it
    // again.
    PutMechCircleAt(100, 300);
  }

 public:
  // The pop-up guns' bullets (not the debris of a wreck).
  static int LiveBullets() {
    int n = 0;
    for (const EnemyBullet& b : EnemyBulletPool.records) {
      // A record counts only while it is in use and of the plain kind. Freed records and every
      // other kind add 0.
      n += b.state != BULLET_FREE && b.kind == BULLET_PLAIN ? 1 : 0;
    }
    return n;
  }
  // Only the hostile-shot range is scanned, from kHostileShotSlotsFirst to the pool's end. Slots
  // below it are never looked at.
  static int LiveFlames() {
    int n = 0;
    for (int slot = kHostileShotSlotsFirst; slot < kShotPoolSize; ++slot) {
      n += Shots.state[slot] != SHOT_FREE && Shots.kind[slot] == HOSTILE_SHOT ? 1 : 0;
    }
    return n;
  }
  static void ClearFlames() {
    // Frees that same range, so a following LiveFlames count starts at 0 and shows only flames
    // made after this call.
    for (int slot = kHostileShotSlotsFirst; slot < kShotPoolSize; ++slot) Shots.state[slot] = SHOT_FREE;
  }
};

// ---- belts ---------------------------------------------------------------------------------

TEST_F(Stage31Test, BeltsRunAtTheirTypesSpeedWithTheTreadSteppingTheSameWay) {
  // One belt type's expected carrying speed, its tread's step per frame and the frames its first
  // tread piece shows.
  struct Case {
    int type;
    double speed;
    int treadStep;
    std::vector<int> treadFrames;  // the first tread piece's frames after its set-up
  };
  // Frames move by the tread step each Step and wrap within 0 to 7. Type 24 runs 1 to 7 and back
  // to 0, 1. Type 26 runs 2, 4, 6, then wraps to 0 and goes on to 2.
  const Case cases[] = {
      {24, 2, 1, {1, 2, 3, 4, 5, 6, 7, 0, 1}},
      {25, -2, -1, {7, 6, 5, 4, 3, 2, 1, 0, 7}},
      {26, 4, 2, {2, 4, 6, 0, 2}},
      // Stepping down by 2 from 0 wraps to 7, and runs on the odd frames.
      {27, -4, -2, {7, 5, 3, 1, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    // Re-runs the fixture's set-up so that each type starts on a fresh stage 31.
    SetUp();
    // Placed at cell (10, 10). Its centre is 10 * 32 + 16 = 336, and the end of the loop checks
    // that it is still there.
    Enemy& belt = Place(Code(3, c.type), 10, 10, 0);
    ASSERT_EQ(belt.state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(belt.vx, c.speed);
    EXPECT_EQ(belt.solidKind, kSolidKindBlock);
    EXPECT_EQ(belt.hp, -99) << "undamageable, a solid block";
    EXPECT_EQ(belt.frame, -1) << "its parts draw it";
    // The first back-list tread piece. Its frame is checked once right after placing, then once
    // after each Step.
    EnemyPart* tread = ListedPart(belt, false, 0);
    ASSERT_NE(tread, nullptr);
    EXPECT_EQ(TreadStep(*tread), c.treadStep);
    EXPECT_EQ(tread->frame, c.treadFrames[0]);
    // Starts at 1 because index 0 was checked before any Step.
    for (size_t i = 1; i < c.treadFrames.size(); ++i) {
      Step();
      EXPECT_EQ(tread->frame, c.treadFrames[i]) << "frame " << i;
    }
    EXPECT_DOUBLE_EQ(belt.x, 10 * 32 + 16) << "a belt never moves itself";
    // The recorded last-seen x matches x, so nothing nudges the belt between frames either.
    EXPECT_DOUBLE_EQ(belt.lastSeenX, belt.x);
  }
}

TEST_F(Stage31Test, BeltsTakeTheirSizeAndPartsFromTheirMapParameter) {
  // The size, centre shift and part layout that one map parameter should give.
  struct Case {
    int16_t param;
    double despawnMargin;
    int16_t halfWidth;
    double shiftX;
    std::vector<stage_harness::ExpectedPart> parts;
    std::vector<int> firstFrames;  // each part's start frame, in the order above
    std::vector<int> angles;
  };
  // For parameter 6: half-width 96 and a 16 px shift right. It has three treads 64 px apart along
  // the top at y -24 and two front type-25 pieces at x -48 and 48. Parameters 7 and 10 add end
  // treads with start frame 8, and angle 512 on the right end piece and on the row at y 24.
  const Case cases[] = {
      {6, 96, 96, 16,
       {{false, 0, 24, -64, -24, -1}, {false, 1, 24, 0, -24, -1}, {false, 2, 24, 64, -24, -1},
        {true, 0, 25, -48, 0, -1}, {true, 1, 25, 48, 0, -1}},
       {0, 0, 0, 1, 1},
       {0, 0, 0, 0, 0}},
      {7, 96, 97, 16,
       {{false, 0, 24, -88, 0, -1}, {false, 1, 24, 88, 0, -1}, {false, 2, 24, -48, -24, -1},
        {false, 3, 24, 0, -24, -1}, {false, 4, 24, 48, -24, -1}, {false, 5, 24, -48, 24, -1},
        {false, 6, 24, 0, 24, -1}, {false, 7, 24, 48, 24, -1}, {true, 0, 25, -48, 0, -1},
        {true, 1, 25, 48, 0, -1}},
       {8, 8, 0, 0, 0, 0, 0, 0, 0, 2},
       {0, 512, 0, 0, 0, 512, 512, 512, 0, 0}},
      {9, 144, 144, 0,
       {{false, 0, 24, -112, -24, -1}, {false, 1, 24, -48, -24, -1}, {false, 2, 24, 0, -24, -1},
        {false, 3, 24, 48, -24, -1}, {false, 4, 24, 112, -24, -1}, {true, 0, 25, -96, 0, -1},
        {true, 1, 25, 0, 0, -1}, {true, 2, 25, 96, 0, -1}},
       {0, 0, 0, 0, 0, 1, 1, 1},
       {0, 0, 0, 0, 0, 0, 0, 0}},
      {10, 144, 145, 0,
       {{false, 0, 24, -136, 0, -1}, {false, 1, 24, 136, 0, -1}, {false, 2, 24, -96, -24, -1},
        {false, 3, 24, -32, -24, -1}, {false, 4, 24, 32, -24, -1}, {false, 5, 24, 96, -24, -1},
        {false, 6, 24, -96, 24, -1}, {false, 7, 24, -32, 24, -1}, {false, 8, 24, 32, 24, -1},
        {false, 9, 24, 96, 24, -1}, {true, 0, 25, -96, 0, -1}, {true, 1, 25, 0, 0, -1},
        {true, 2, 25, 96, 0, -1}},
       {8, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2},
       {0, 512, 0, 0, 0, 0, 512, 512, 512, 512, 0, 0, 0}},
      // Any other parameter: the short belt.
      {0, 48, 48, 0,
       {{false, 0, 24, -16, -24, -1}, {false, 1, 24, 16, -24, -1}, {true, 0, 25, 0, 0, -1}},
       {0, 0, 1},
       {0, 0, 0}},
      {8, 48, 48, 0,
       {{false, 0, 24, -16, -24, -1}, {false, 1, 24, 16, -24, -1}, {true, 0, 25, 0, 0, -1}},
       {0, 0, 1},
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "parameter " << c.param);
    SetUp();
    // c.param goes in as the spawn's map parameter. The following Step runs the set-up that reads
    // it.
    Enemy* spawned = SpawnEnemy(Code(3, 24), 336, 336, 0, 10, 10, 0, 0, 0, c.param, 0, 0, 0, 0);
    ASSERT_NE(spawned, nullptr);
    Step();
    Enemy& belt = *spawned;
    EXPECT_DOUBLE_EQ(belt.despawnMargin, c.despawnMargin);
    EXPECT_EQ(belt.boxHalfWidth, c.halfWidth);
    // The probe distance follows the half-width, including the odd 97 and 145 of parameters 7 and
    // 10.
    EXPECT_EQ(belt.probeDistance, c.halfWidth);
    EXPECT_EQ(belt.boxUp, 32);
    EXPECT_EQ(belt.boxDown, 32);
    // Only parameters 6 and 7 shift the centre, by 16 px right. In every case y moves down 16.
    EXPECT_DOUBLE_EQ(belt.x, 336 + c.shiftX);
    EXPECT_DOUBLE_EQ(belt.y, 336 + 16);
    // Each expected part is checked against the tree on its own.
    for (const stage_harness::ExpectedPart& part : c.parts) ExpectPartTree(belt, {part});
    int backs = 0, fronts = 0;
    for (size_t i = 0; i < c.parts.size(); ++i) {
      SCOPED_TRACE(i);
      EnemyPart* part = ListedPart(belt, c.parts[i].front, c.parts[i].slot);
      ASSERT_NE(part, nullptr);
      // A tread's frame field moves every step, so its start frame comes from TreadFirstFrame.
      // Other parts are read from frame directly.
      const int first = part->type == kStage31BeltTreadPart ? TreadFirstFrame(*part) : part->frame;
      EXPECT_EQ(first, c.firstFrames[i]);
      EXPECT_DOUBLE_EQ(part->aimAngle, c.angles[i]);
      // Tallies back and front parts so the totals can be compared with the belt's own part
      // counters.
      ++(c.parts[i].front ? fronts : backs);
    }
    EXPECT_EQ(belt.partCountA, backs) << "no back parts beyond the layout's";
    EXPECT_EQ(belt.partCountB, fronts);
  }
}

TEST_F(Stage31Test, TheMechStandingOnABeltIsCarriedAtItsSpeed) {
  struct Case {
    int type;
    double perFrame;
  };
  // Each type's carry per frame equals the vx that the first belt test expects for it.
  for (const Case& c : {Case{24, 2}, Case{25, -2}, Case{26, 4}, Case{27, -4}}) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    SetUp();
    // A long belt whose top (y 336 + 16 - 32 = 320) the mech stands on.
    Enemy* belt = Spawn(Code(3, c.type), 640, 336, 9);
    ASSERT_NE(belt, nullptr);
    Step();
    // The mech is put 32 px above the belt's top at 320, so it settles onto the belt.
    mech_on_stage::PlaceMech(640, 320 - 32);
    // Twenty world frames let the mech land before the ridden enemy is checked.
    for (int i = 0; i < 20; ++i) mech_on_stage::WorldFrame();
    ASSERT_EQ(RiddenEnemy, belt->slot) << "the mech stands on the belt";
    const double before = PlayerX;
    for (int i = 0; i < 10; ++i) mech_on_stage::WorldFrame();
    // Ten frames carry it exactly ten times the speed, for example 40 px for type 26 or -20 for
    // type 25.
    EXPECT_NEAR(PlayerX - before, 10 * c.perFrame, 1e-9);
    EXPECT_DOUBLE_EQ(belt->x, 640) << "the belt stays where it stands";
  }
}

// ---- presses ------------------------------------------------------------------------------

// The rod of a press (map parameter = orientation + 4 x mode) and its plate.
struct PressPair {
  Enemy* rod;
  // Found only after the rod's first Step. It is null if no linked plate exists.
  Enemy* plate;
};

// Spawns the rod and steps once so its set-up spawns the plate. It then takes the plate to be a
// live press-type enemy linked to the rod. Failures are non-fatal expectations, so callers check
// the plate themselves.
PressPair PlacePress(int16_t param, double x = 640, double y = 200) {
  Enemy* rod = stage_harness::StageSetTest::Spawn(Code(3, kStage31PressType), x, y, param);
  EXPECT_NE(rod, nullptr);
  stage_harness::StageSetTest::Step();
  Enemy* plate = nullptr;
  for (Enemy& e : EnemyPool.records) {
    // If more than one record matched, the last in pool order would be the one returned.
    if (e.state != ENEMY_FREE && e.type == kStage31PressType && e.linkedEnemy == rod) plate = &e;
  }
  EXPECT_NE(plate, nullptr) << "the rod spawns its plate";
  return {rod, plate};
}

// Orientations 0 and 1 travel vertically, so their position along the travel is y. Orientations 2
// and 3 use x.
double Along(const Enemy& e, int orientation) { return orientation < 2 ? e.y : e.x; }

TEST_F(Stage31Test, APressHangsItsPlateAndTravelsBy160AlongItsOrientation) {
  struct Case {
    int orientation;
    double placedY;
    double rodX, rodY;  // placed at x 640
    double low, high;   // the travel
    double plateX, plateY;
    int16_t rodHalfWidth, rodUp, plateHalfWidth, plateUp;
    int16_t bodyAngle;
    int pressing;
  };
  // Take orientation 0, placed at y 200. The rod sits at (656, 208) and travels from 208 to 368,
  // which is 160 px, with its plate 96 px below. A heading of +1 means it presses toward the high
  // end. Orientation 1 starts at its high end, 392, and presses toward 232.
  const Case cases[] = {
      {0, 200, 656, 208, 208, 368, 0, 96, 8, 88, 96, 8, 0, 1},
      {1, 400, 656, 392, 232, 392, 0, -96, 8, 88, 96, 8, 512, -1},
      {2, 200, 632, 216, 472, 632, -96, 0, 88, 8, 8, 96, 256, -1},
      {3, 200, 648, 216, 648, 808, 96, 0, 88, 8, 8, 96, 768, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orientation " << c.orientation);
    SetUp();
    // Orientation alone as the parameter, so the mode is 0.
    const PressPair press = PlacePress(static_cast<int16_t>(c.orientation), 640, c.placedY);
    ASSERT_NE(press.plate, nullptr);
    Step();  // the plate's set-up, then it follows
    Enemy& rod = *press.rod;
    Enemy& plate = *press.plate;
    EXPECT_EQ(rod.frame, kPressRodMode);
    EXPECT_EQ(plate.frame, kPressPlateMode);
    EXPECT_DOUBLE_EQ(rod.x, c.rodX);
    EXPECT_DOUBLE_EQ(rod.y, c.rodY);
    EXPECT_DOUBLE_EQ(PressTravelLow(rod), c.low);
    EXPECT_DOUBLE_EQ(PressTravelHigh(rod), c.high);
    EXPECT_EQ(rod.boxHalfWidth, c.rodHalfWidth);
    EXPECT_EQ(rod.boxUp, c.rodUp);
    EXPECT_EQ(plate.boxHalfWidth, c.plateHalfWidth);
    EXPECT_EQ(plate.boxUp, c.plateUp);
    EXPECT_EQ(rod.bodyAngle, c.bodyAngle);
    EXPECT_EQ(plate.bodyAngle, c.bodyAngle);
    EXPECT_EQ(PressPressingHeading(rod), c.pressing);
    EXPECT_EQ(rod.solidKind, kSolidKindBlock);
    EXPECT_EQ(plate.solidKind, kSolidKindBlock);
    EXPECT_DOUBLE_EQ(plate.x, rod.x + c.plateX);
    EXPECT_DOUBLE_EQ(plate.y, rod.y + c.plateY);
    // A whole stroke and the way back: it reaches the far end of its
    // travel and comes back to where it started, its plate with it.
    double furthest = Along(rod, c.orientation);
    double nearest = furthest;
    // Over 300 frames the extremes along the travel are tracked, and the plate must keep its fixed
    // offset on every frame.
    for (int i = 0; i < 300; ++i) {
      Step();
      // furthest is the extreme in the pressing direction and nearest the opposite one. For
      // heading -1, min and max swap roles.
      furthest = c.pressing > 0 ? std::max(furthest, Along(rod, c.orientation))
                                : std::min(furthest, Along(rod, c.orientation));
      nearest = c.pressing > 0 ? std::min(nearest, Along(rod, c.orientation))
                               : std::max(nearest, Along(rod, c.orientation));
      ASSERT_DOUBLE_EQ(plate.x, rod.x + c.plateX) << "frame " << i;
      ASSERT_DOUBLE_EQ(plate.y, rod.y + c.plateY) << "frame " << i;
    }
    // The far extreme is the high end for +1 and the low end for -1. After 300 frames the rod is
    // back at its starting end.
    EXPECT_DOUBLE_EQ(furthest, c.pressing > 0 ? c.high : c.low);
    EXPECT_DOUBLE_EQ(nearest, c.pressing > 0 ? c.low : c.high);
    EXPECT_DOUBLE_EQ(Along(rod, c.orientation), c.pressing > 0 ? c.low : c.high);
  }
}

// The frames of a rod's stroke from its set-up: when it first moves, its
// step then, when it reaches the end, how long it holds there and its step
// on the way back.
struct StrokeSeen {
  // -1 means not seen. Frame numbers count from 1, the first Step inside WatchStroke.
  int firstMove = -1;
  double strokeStep = 0;
  int reachedEnd = -1;
  int retractStart = -1;
  double returnStep = 0;
  // Set if SE_STAGE_1 is heard on any watched frame.
  bool thud = false;
};

// Steps the given number of frames and measures the rod's y change on each. Only a positive step
// counts as the stroke, which fits the orientation-0 presses this is used on.
StrokeSeen WatchStroke(Enemy& rod, int frames) {
  StrokeSeen seen;
  test_support::SoundSpy sounds;
  for (int f = 1; f <= frames; ++f) {
    const double before = rod.y;
    stage_harness::StageSetTest::Step();
    const double step = rod.y - before;
    if (sounds.Took(SE_STAGE_1)) seen.thud = true;
    // The first frame with a downward step records both the stroke's start and its speed.
    if (step > 0 && seen.firstMove < 0) {
      seen.firstMove = f;
      seen.strokeStep = step;
    }
    // Exact equality can be used because the stroke's last step is cut short to land on the high
    // end.
    if (seen.reachedEnd < 0 && seen.firstMove > 0 && rod.y == PressTravelHigh(rod)) seen.reachedEnd = f;
    // The first upward step marks the return. Later upward steps leave both fields as they are.
    if (step < 0 && seen.retractStart < 0) {
      seen.retractStart = f;
      seen.returnStep = step;
    }
  }
  return seen;
}

TEST_F(Stage31Test, ARodStrokesAtTheDifficultysSpeedHoldsAndReturnsAt2) {
  struct Case {
    int16_t difficulty;
    double stroke;
  };
  // Difficulties 2 and 3 share the 4.8 px stroke.
  for (const Case& c : {Case{0, 2.4}, Case{1, 3.2}, Case{2, 4.8}, Case{3, 4.8}}) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    const PressPair press = PlacePress(0);  // pressing down, stamping from the start
    Enemy& rod = *press.rod;
    const StrokeSeen seen = WatchStroke(rod, 200);
    // Its count starts at 1 on the set-up frame and counts on each frame
    // after; it moves once it reaches 32.
    EXPECT_EQ(seen.firstMove, 31);
    EXPECT_NEAR(seen.strokeStep, c.stroke, 1e-9);
    // 160 px at the stroke's speed, the last step cut short at the end.
    EXPECT_NEAR(seen.reachedEnd, seen.firstMove + 160 / c.stroke, 1.0);
    EXPECT_TRUE(seen.thud) << "the stroke ends with a thud";
    // At the pressing end its count starts again at 16: it holds there
    // until the count reaches 32, then goes back at 2 px a frame.
    EXPECT_EQ(seen.retractStart - seen.reachedEnd, 16);
    EXPECT_NEAR(seen.returnStep, -2.0, 1e-9);
  }
}

TEST_F(Stage31Test, APressArmedByTheMechMakesItsFirstStrokeFasterAfterAShorterRest) {
  PutMechCircleAt(2000, 300);
  // The mode sits above the orientation in the parameter, as mode * 4 + orientation. Here that
  // gives the armed mode with orientation 0.
  const PressPair press = PlacePress(kPressArmedMode * 4);  // pressing down, armed by the mech
  Enemy& rod = *press.rod;
  // An armed press starts with its cycle count at -1 and, as the next 100 frames show, stays at
  // the top of its travel.
  EXPECT_EQ(rod.subState, -1);
  Step(100);
  EXPECT_DOUBLE_EQ(rod.y, 208) << "it waits while the mech is far";
  // The factor is 1.2 until the first reversal and 1.0 after it.
  EXPECT_DOUBLE_EQ(PressSpeedFactor(rod), 1.2);
  PutMechCircleAt(rod.x - 96, 300);  // 96 px: near enough
  Step();
  // The difficulty-scaled 220, but never below 220.
  const int32_t period = std::max(ScaleByDifficulty(220, 2, false), 220);
  // Once armed, the cycle count jumps to the period less the scaled 40, so that many frames of the
  // cycle remain.
  ASSERT_EQ(rod.subState, period - ScaleByDifficulty(40, 1, false));
  // The cycle ends the scaled 40 frames on. Its count then starts at 2, not
  // 1: 30 counts to 32 instead of 31, the first of them on the cycle's last
  // frame.
  const int toCycleEnd = ScaleByDifficulty(40, 1, false);
  // The rest of the cycle plus 300 frames covers the first stroke and its way back.
  const StrokeSeen first = WatchStroke(rod, toCycleEnd + 300);
  EXPECT_EQ(first.firstMove, toCycleEnd + 29);
  // 3.2 is difficulty 1's stroke from the test above. With the factor it becomes 3.84 px a frame.
  EXPECT_NEAR(first.strokeStep, 3.2 * 1.2, 1e-9);
  EXPECT_NEAR(first.returnStep, -2.0, 1e-9) << "the way back runs at the usual speed";
  // After its first reversal it runs like the others: 31 counts of rest
  // from the next cycle's end, strokes of 3.2.
  EXPECT_DOUBLE_EQ(PressSpeedFactor(rod), 1.0);
  int cycleEnd = -1;
  // Steps until the cycle count wraps to 0, bounded by one period.
  for (int f = 1; f <= period && cycleEnd < 0; ++f) {
    Step();
    if (rod.subState == 0) cycleEnd = f;
  }
  ASSERT_GT(cycleEnd, 0);
  // Watched from the frame after the wrap, so firstMove counts from the cycle's end.
  const StrokeSeen next = WatchStroke(rod, 100);
  EXPECT_EQ(next.firstMove, 30);
  EXPECT_NEAR(next.strokeStep, 3.2, 1e-9);
}

TEST_F(Stage31Test, APressHalfAPeriodOutOfStepStartsItsCycleHalfway) {
  const PressPair press = PlacePress(kPressLateMode * 4);
  Enemy& rod = *press.rod;
  const int32_t period = std::max(ScaleByDifficulty(220, 2, false), 220);
  EXPECT_EQ(rod.subState, ScaleByDifficulty(220, 2, false) / 2);
  const StrokeSeen seen = WatchStroke(rod, period);
  // Its cycle ends after the other half; the stroke follows the usual rest.
  EXPECT_EQ(seen.firstMove, period - ScaleByDifficulty(220, 2, false) / 2 + 30);
}

TEST_F(Stage31Test, TheDangerSignOfAPressComesOnlyOnTheEasierDifficulties) {
  struct Case {
    int16_t difficulty;
    int orientation;
    bool warned;
  };
  // Difficulties 0 and 1 warn in every orientation tried here. Difficulties 2 and 3 never warn.
  const Case cases[] = {{0, 0, true},  {1, 0, true},  {1, 1, true},  {1, 2, true},
                        {0, 3, true},  {2, 0, false}, {3, 0, false}, {2, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", orientation "
                                    << c.orientation);
    SetUp();
    CurrentDifficulty = c.difficulty;
    const PressPair press = PlacePress(static_cast<int16_t>(c.orientation));
    Enemy& rod = *press.rod;
    // Two periods are watched, so one warning per period gives exactly two.
    const int32_t period = std::max(ScaleByDifficulty(220, 2, false), 220);
    int warnedAt = -1;
    double markerX = 0, markerY = 0, rodX = 0, rodY = 0;
    int markers = 0;
    for (int f = 1; f <= 2 * period; ++f) {
      const int before = CountMarkers(MARKER_DANGER);
      Step();
      // A rise in the DANGER marker count means a sign appeared on this frame.
      if (CountMarkers(MARKER_DANGER) > before) {
        ++markers;
        if (warnedAt < 0) {
          // The rod's cycle count at the first sign. The test expects it 60 frames before the
          // period ends.
          warnedAt = rod.subState;
          rodX = rod.x;
          rodY = rod.y;
          // Takes the last live DANGER marker in the pool as the sign's position.
          for (const InfoMarker& m : InfoMarkerPool) {
            if (m.state != 0 && m.type == MARKER_DANGER) {
              markerX = m.x;
              markerY = m.y;
            }
          }
        }
      }
    }
    if (!c.warned) {
      EXPECT_EQ(markers, 0);
      continue;
    }
    EXPECT_EQ(markers, 2) << "once a period";
    EXPECT_EQ(warnedAt, period - 60);
    EXPECT_DOUBLE_EQ(markerX, rodX);
    EXPECT_DOUBLE_EQ(markerY, rodY + 144) << "below the rod whatever its orientation";
  }
}

TEST_F(Stage31Test, APlateWhoseRodIsGoneStandsStill) {
  struct Case {
    const char* what;
    // Each case leaves the plate's rod gone. The second case puts another enemy into the rod's
    // freed slot, so the plate's link points at a live record that is not its rod.
    void (*breakRod)(Enemy& rod);
  };
  const Case cases[] = {
      {"the rod freed", [](Enemy& rod) { ReleaseEnemy(rod); }},
      {"its slot taken by a turret", [](Enemy& rod) {
         const int16_t slot = rod.slot;
         ReleaseEnemy(rod);
         Enemy* other = SpawnEnemy(Code(3, kStage31HiddenTurretType), 100, 100, 0, -1, -1, 0, 0,
                                   0, 0, 0, 0, 0, 0);
         ASSERT_NE(other, nullptr);
         ASSERT_EQ(other->slot, slot) << "the turret takes the rod's slot";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const PressPair again = PlacePress(0);
    Step(40);  // the rod on its stroke, the plate riding with it
    Enemy& p = *again.plate;
    // The rod must be moving down with the plate's vy matching it, so the plate standing still
    // afterwards is a change the break caused.
    ASSERT_GT(again.rod->vy, 0);
    ASSERT_DOUBLE_EQ(p.vy, again.rod->vy);
    // The plate's y at the break. It must keep that y with zero velocity for 30 frames.
    const double held = p.y;
    c.breakRod(*again.rod);
    for (int i = 0; i < 30; ++i) {
      Step();
      ASSERT_DOUBLE_EQ(p.y, held);
      ASSERT_DOUBLE_EQ(p.vy, 0);
      ASSERT_DOUBLE_EQ(p.vx, 0);
    }
  }
}

TEST_F(Stage31Test, ARodWithNoRoomForItsPlateFreesItself) {
  Enemy* rod = Spawn(Code(3, kStage31PressType), 640, 200, 0);
  ASSERT_NE(rod, nullptr);
  // Every other slot of the foreground band is taken.
  for (int slot = kBandFirstSlot[BAND_FOREGROUND]; slot < kBandEndSlot[BAND_FOREGROUND]; ++slot) {
    // Free slots are marked as wrecks so the plate's spawn finds none. The rod already holds its
    // own slot.
    if (EnemyPool[slot].state == ENEMY_FREE) EnemyPool[slot].state = ENEMY_WRECK;
  }
  // The rod's set-up runs here and cannot place its plate.
  Step();
  EXPECT_EQ(rod->state, ENEMY_FREE);
  int solidEntries = 0;
  // Counts non-negative entries in the solid list. Empty entries are negative, so a total of zero
  // means the rod left no entry behind.
  for (int i = 0; i < kSolidEnemyListSize; ++i) solidEntries += SolidEnemyList[i] >= 0 ? 1 : 0;
  EXPECT_EQ(solidEntries, 0) << "its solid-list entry is given back";
}

// ---- hidden turrets -----------------------------------------------------------------------

TEST_F(Stage31Test, AHiddenTurretRises30PxPerStepOfItsParameterPlus30) {
  struct Case {
    int16_t param;
    double rise;
  };
  // The rise is 30 * (parameter + 1): 30, 60, 90 and 150.
  for (const Case& c : {Case{0, 30}, Case{1, 60}, Case{2, 90}, Case{4, 150}}) {
    SCOPED_TRACE(testing::Message() << "parameter " << c.param);
    SetUp();
    // The mech is kept far away so the turret stays hidden.
    PutMechCircleAt(2000, 300);
    Enemy& turret = Place(Code(1, kStage31HiddenTurretType), 20, 13, c.param);
    const double startY = turret.y;
    EXPECT_EQ(turret.contactMode, 0) << "neither touched nor shot while hidden";
    EXPECT_EQ(GetTileNear(20, 13), kFullBlock) << "its own cell closes over it";
    EXPECT_EQ(turret.hp, 32);
    // The top height is fixed at set-up as the start y less the rise.
    EXPECT_DOUBLE_EQ(TurretRiseY(turret), startY - c.rise);
    Step(50);
    EXPECT_DOUBLE_EQ(turret.y, startY) << "hidden while the mech is far";
    // The mech's circle 256 px away wakes it.
    PutMechCircleAt(turret.x - 256, turret.y);
    test_support::SoundSpy sounds;
    Step();
    EXPECT_EQ(turret.subState, TURRET_RISING);
    // Contact goes from 0 to 2 on the frame it wakes.
    EXPECT_EQ(turret.contactMode, 2);
    EXPECT_TRUE(sounds.Took(SE_STAGE_2)) << "it rises with a whir";
    int frames = 0;
    // Bounded at 200 frames in case it never reaches the top.
    while (turret.subState == TURRET_RISING && frames < 200) {
      const double before = turret.y;
      Step();
      ++frames;
      // It rises 2 px a frame, or less on the last frame so that it stops exactly at the top.
      EXPECT_DOUBLE_EQ(before - turret.y, std::min(2.0, before - (startY - c.rise)));
    }
    EXPECT_EQ(turret.subState, TURRET_UP);
    EXPECT_DOUBLE_EQ(turret.y, startY - c.rise);
    // For parameter 4 that is 150 / 2 = 75 frames, and for parameter 0 it is 15.
    EXPECT_EQ(frames, static_cast<int>(c.rise / 2));
  }
}

TEST_F(Stage31Test, ARisenTurretsGunFiresAlongItsFacingOnTheDifficultysPhase) {
  struct Case {
    int16_t difficulty;
    bool mechLeft;
    double angle;
  };
  // The turret stands at column 12, so the mech at x 200 is to its left and at 600 to its right.
  // The gun aims at 512 and 0 respectively.
  const Case cases[] = {{1, true, 512}, {1, false, 0}, {2, true, 512}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << (c.mechLeft ? " left" : " right"));
    SetUp();
    CurrentDifficulty = c.difficulty;
    PutMechCircleAt(c.mechLeft ? 200 : 600, 300);
    Enemy& turret = Place(Code(1, kStage31HiddenTurretType), 12, 13, 1);
    EnemyPart* gun = ListedPart(turret, false, 0);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->type, kStage31PopupGunPart);
    EXPECT_DOUBLE_EQ(gun->attachX, -8);
    EXPECT_DOUBLE_EQ(gun->attachY, -32);
    // Up, then the first shot: the phase into the gun's scaled 40 frames.
    int upAt = -1, firedAt = -1;
    // Bounded at 400 frames. It stops at the first frame on which any plain bullet is live.
    for (int f = 1; f <= 400 && firedAt < 0; ++f) {
      Step();
      if (upAt < 0 && turret.subState == TURRET_UP) upAt = f;
      if (LiveBullets() > 0) firedAt = f;
    }
    ASSERT_GT(upAt, 0);
    ASSERT_GT(firedAt, 0);
    EXPECT_DOUBLE_EQ(gun->aimAngle, c.angle);
    EXPECT_DOUBLE_EQ(gun->drawAngle, c.angle);
    // Difficulties 0 and 1 use the scaled 10 as the phase, and higher ones use 2.
    const int phase = c.difficulty <= 1 ? ScaleByDifficulty(10, 0, false) : 2;
    // The up-count is 1 on the frame the turret stands; the trigger is 2 on
    // the frame the count meets the phase and fires from 7.
    EXPECT_EQ(firedAt - upAt, phase + 5);
    // Written so that a failure shows 0 against 6. Any recoil after firing passes.
    EXPECT_DOUBLE_EQ(gun->recoil > 0 ? 6.0 : 0.0, 6.0);
  }
}

TEST_F(Stage31Test, ADestroyedTurretLeavesAWreckThatDrawsNothingAndGivesItsGunBack) {
  PutMechCircleAt(200, 300);
  Enemy& turret = Place(Code(1, kStage31HiddenTurretType), 12, 13, 1);
  // With the mech near, 120 frames let it rise fully and fire.
  Step(120);
  ASSERT_EQ(turret.subState, TURRET_UP);
  EnemyPart* gun = ListedPart(turret, false, 0);
  ASSERT_NE(gun, nullptr);
  // Bullets already out. The count must not grow once the turret is a wreck.
  const int shots = LiveBullets();
  // Marked destroyed by hand, and its next update turns it into a wreck.
  turret.state = ENEMY_DESTROYED;
  test_support::SoundSpy sounds;
  Step();
  EXPECT_EQ(turret.state, ENEMY_WRECK);
  EXPECT_EQ(turret.frame, 4) << "nothing drawn";
  EXPECT_EQ(turret.partCountA, 0);
  EXPECT_EQ(turret.partCountB, 0);
  EXPECT_EQ(gun->state, PART_FREE) << "the gun's record is back in the pool";
  EXPECT_TRUE(sounds.Took(SE_ENEMY_DEATH1));
  Step(30);
  EXPECT_EQ(turret.state, ENEMY_WRECK) << "the wreck stays";
  EXPECT_EQ(LiveBullets(), shots) << "and fires no more";
}

// ---- wall guns -----------------------------------------------------------------------------

TEST_F(Stage31Test, AWallGunBuildsSixCellsOfWallBehindItAndFiresAwayFromThem) {
  struct Case {
    int16_t orientation;
    double angle;
    std::vector<std::pair<int, int>> cells;  // (column, row) offsets
  };
  // For example, orientation 0 fires at 256 with its wall on row offsets -1 and 0, while
  // orientation 2 fires at 0 with its wall on column offsets -1 and 0.
  const Case cases[] = {
      {0, 256, {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}}},
      {1, 768, {{-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}},
      {2, 0, {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0}, {0, 1}}},
      {3, 512, {{0, -1}, {0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orientation " << c.orientation);
    SetUp();
    // The parameter 4 + orientation gives mode 1 with that orientation, since the mode sits above
    // the orientation.
    Enemy& gun = Place(Code(1, kStage31WallGunType), 12, 8, static_cast<int16_t>(4 + c.orientation));
    EXPECT_DOUBLE_EQ(gun.spawnAngle, c.angle);
    EXPECT_EQ(gun.frame, -1);
    EXPECT_EQ(gun.contactMode, 0);
    int solid = 0;
    // Scans the 5 by 5 block around the gun's cell. Exactly 6 solid cells means nothing outside
    // the listed cells was filled.
    for (int dc = -2; dc <= 2; ++dc) {
      for (int dr = -2; dr <= 2; ++dr) solid += GetTileNear(12 + dc, 8 + dr) == kFullBlock ? 1 : 0;
    }
    EXPECT_EQ(solid, 6);
    for (const auto& [dc, dr] : c.cells) {
      EXPECT_EQ(GetTileNear(12 + dc, 8 + dr), kFullBlock) << dc << ", " << dr;
    }
    // Mode 1: a burst from its first counted frame, the flames leaving
    // 18 px out along its angle.
    ClearFlames();
    Step();
    // The pool was cleared just before, so this single flame is the first burst's.
    ASSERT_EQ(LiveFlames(), 1);
    for (int slot = kHostileShotSlotsFirst; slot < kShotPoolSize; ++slot) {
      if (Shots.state[slot] == SHOT_FREE || Shots.kind[slot] != HOSTILE_SHOT) continue;
      // Each flame starts within half a pixel of 18 px from the gun's centre.
      EXPECT_NEAR(std::hypot(Shots.x[slot] - gun.x, Shots.y[slot] - gun.y), 18, 0.5);
    }
  }
}

TEST_F(Stage31Test, WallGunModesTwoAndThreeSwapTheirPhaseByDifficulty) {
  struct Case {
    int16_t mode;
    int16_t difficulty;
    bool early;  // bursts at the period's start (else the scaled 48 frames on)
    int flames;  // a burst's flames
  };
  // Modes 0 and 1 keep one phase on every difficulty. Mode 2 bursts early only on difficulties 2
  // and 3, and mode 3 only on 0 and 1. Flames per burst run 7, 8, 8 and 9 by difficulty.
  const Case cases[] = {
      {0, 0, false, 7}, {0, 2, false, 8}, {1, 1, true, 8},  {1, 3, true, 9},
      {2, 0, false, 7}, {2, 1, false, 8}, {2, 2, true, 8},  {2, 3, true, 9},
      {3, 0, true, 7},  {3, 1, true, 8},  {3, 2, false, 8}, {3, 3, false, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", difficulty " << c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Place(Code(1, kStage31WallGunType), 12, 8, static_cast<int16_t>(4 * c.mode));
    // Its clock counted 0 on the set-up frame; frame f counts f.
    const int32_t period = ScaleByDifficulty(96, 1, false);
    // An early gun's first burst comes on frame 1, and a late one the scaled 48 frames later.
    const int32_t start = (c.early ? 0 : ScaleByDifficulty(48, 1, false)) + 1;
    ClearFlames();
    test_support::SoundSpy sounds;
    int firstBurst = -1, flames = 0;
    for (int f = 1; f <= period; ++f) {
      const int before = LiveFlames();
      Step();
      // The wall flame sound marks the burst's first frame.
      if (sounds.Took(kWallFlameSound) && firstBurst < 0) firstBurst = f;
      // Within 40 frames of the burst, each frame on which the live total rose counts as one
      // flame.
      if (firstBurst > 0 && f < firstBurst + 40) flames += LiveFlames() > before ? 1 : 0;
    }
    EXPECT_EQ(firstBurst, start);
    EXPECT_EQ(flames, c.flames);
  }
}

TEST_F(Stage31Test, AWallGunFarFromTheViewStartsNoBurst) {
  Enemy& gun = Place(Code(1, kStage31WallGunType), 12, 8, 4);
  Step(5);
  gun.x = 640 + 560 + 40;  // beyond 560 px of the view
  gun.work2 = 0;
  ClearFlames();
  Step(200);
  EXPECT_EQ(LiveFlames(), 0);
  // 640 + 500 lies inside the 560 px margin that 640 + 600 exceeded, so bursts resume within 200
  // frames.
  gun.x = 640 + 500;
  Step(200);
  EXPECT_GT(LiveFlames(), 0);
}

}  // namespace
