// Stage 9: the descending gear lift (its start, descent, lower stop, break
// and crash); the spider's part tree, its idle hang, its drop and its
// distance over the deck, its fight cycle and what each phase fires (twin
// beams from the head, cannon bursts, fire bombs from the hatches); the fire
// bombs bursting into flame emitters that crawl along the deck laying
// flames; the circles that take its damage; the head's death, the wreck's
// fall onto the deck and its ride down with the broken lift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/difficulty.h"
#include "core/settings.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/standard/behaviour_kit.h"
#include "stage_harness.h"
#include "stages/stage09_spider_boss.h"
#include "support/sound_spy.h"
#include "world/player.h"

namespace {

using stage_harness::Code;
using test_support::SoundSpy;

// Enemy type codes for the lift and the spider, which reach the harness through Code with a group
// number, then the spider's part types and the bullet types. The part numbers share values with
// the enemy numbers but are only compared against part->type.
constexpr int32_t kDescendingLift = 24, kSpider = 25;
constexpr int32_t kLegUpper = 24, kLegLower = 25, kHead = 26, kSpiderCannon = 27, kHatch = 28;
constexpr int32_t kBeam = 9, kFireBomb = 16, kFlame = 17, kEmitter = 18, kSmallShot = 19;

class Stage09Test : public stage_harness::StageSetTest {
 protected:
  // Each test starts on stage 9 with the player at (640, 420). That is inside the lift's start
  // range for a lift at x 640, so a lift set up there begins its descent on its first step.
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(9);
    // A map 100 rows deep, as the shaft's: empty below the harness floor.
    MapHeight = 100;
    // Rows 20 to 99 are cleared to tile 0 so the lift, the wreck and falling bombs meet no map
    // tiles on their way down. Only the harness floor above row 20 stays solid.
    for (int16_t row = 20; row < MapHeight; ++row) {
      for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, row, 0);
    }
    // The stage and camera bottoms at 3200 lie below the lift's stop at 3008 and its crash line at
    // 3136, so the long descents traced below stay inside the stage.
    StageBoundBottom = 3200;
    CameraBoundTop = 0;
    CameraBoundBottom = 3200;
    PlayerX = 640;
    PlayerY = 420;
  }

 public:
  // A lift whose set-up has run, standing at (x, y).
  static Enemy& SetUpLift(double x, double y) {
    // The object is placed 16 left of and 16 above the wanted point. After its set-up it stands
    // exactly at (x, y), which the first lift test checks as (640, 600).
    return SetUpObject(Code(3, kDescendingLift), x - 16, y + 16);
  }
  // A spider whose set-up has run, hanging at (x, y).
  static Enemy& SetUpSpider(double x, double y) {
    // Only x is shifted by 16. The spider's set-up leaves it at x 640 for a spawn at 624, with y
    // unchanged.
    return SetUpObject(Code(1, kSpider), x - 16, y);
  }
  // A spider that has dropped in over a deck standing still at `deck`.
  static Enemy& SpiderOverDeck(double deck, double x = 640, double y = 100) {
    // A scratch speed of 0 together with the at-stop flag makes a deck that never moves.
    LiftLevel = deck;
    StageScratch[0] = 0;
    StageEventFlags[1] = STAGE09_LIFT_AT_STOP;
    Enemy& spider = SetUpSpider(x, y);
    // The start flag is raised only after the set-up has run, so the spider first sees it on the
    // first step. Entry states are negative, so the loop runs until the drop ends, or for at most
    // 200 frames.
    StageEventFlags[0] = 1;
    for (int i = 0; i < 200 && spider.subState < 0; ++i) Step();
    EXPECT_EQ(spider.subState, SPIDER_ATTACK);
    return spider;
  }
  // Whole frames with the bullet pass as well.
  static void StepAll(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Step();
      // Plain Step leaves the bullet pool alone. This pass moves every bullet slot, so emitters,
      // flames and bombs advance with the enemies.
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    }
  }
  static EnemyPart* Front(const Enemy& e, int slot) {
    // The front list holds the five body parts (hatches, cannons, head). The back list holds the
    // eighteen leg segments that Want rows with front false describe.
    return GetListedPart(e, e.partListB[slot]);
  }
  static EnemyPart* Back(const Enemy& e, int slot) {
    return GetListedPart(e, e.partListA[slot]);
  }
};

// ---- the lift ------------------------------------------------------------------------

TEST_F(Stage09Test, LiftWaitsForTheMechThenDescendsAtPoint8AndPublishesItsSpeed) {
  struct Case {
    double dx;
    bool starts;
  };
  // The mech's horizontal distance decides the start: 175.5 to the left starts the lift, 176 to
  // the right leaves it waiting. A mech standing on it (dx 0) starts it as well.
  for (const Case c : {Case{176, false}, Case{-175.5, true}, Case{0, true}}) {
    SCOPED_TRACE(c.dx);
    SetUp();
    PlayerX = 640 + c.dx;
    Enemy& lift = SetUpLift(640, 600);
    EXPECT_DOUBLE_EQ(lift.x, 640);
    EXPECT_DOUBLE_EQ(lift.y, 600);
    EXPECT_EQ(lift.solidKind, kSolidKindBlock);
    Step();
    EXPECT_EQ(StageEventFlags[0], c.starts ? 0 : -1);
    EXPECT_EQ(StageEventFlags[1], c.starts ? STAGE09_LIFT_DESCENDING : STAGE09_LIFT_WAITING);
    // The scratch speed reads 0.8 even for a lift that waits. The broken-lift test relies on a
    // waiting lift keeping this speed.
    EXPECT_DOUBLE_EQ(StageScratch[0], 0.8);
    Step(10);
    // Ten steps at 0.8 give 600 + 8 = 608 for a started lift.
    EXPECT_NEAR(lift.y, c.starts ? 608 : 600, 1e-9);
    // LiftLevel is the deck, 32 above the lift's y, published before that frame's move. For a
    // started lift it is 608 - 0.8 - 32 = 575.2; for a waiting one it is 600 - 32 = 568.
    EXPECT_DOUBLE_EQ(LiftLevel, (c.starts ? 608 - 0.8 : 600) - 32);
  }
}

TEST_F(Stage09Test, LiftStopsAt3008AndRaisesTheStopFlag) {
  SoundSpy spy;
  Enemy& lift = SetUpLift(640, 2900);
  Step();
  ASSERT_EQ(ShaftLiftPhase(lift), STAGE09_LIFT_DESCENDING);
  EXPECT_TRUE(SoundSpy::Took(49));
  int frames = 0;
  // This counts the 0.8 steps from 2900 that reach 3008, about 135. The first step above already
  // made one of them, hence frames - 1.
  for (double y = 2900; y < 3008; y += 0.8) ++frames;
  Step(frames - 1);
  EXPECT_EQ(StageEventFlags[0], 0);
  EXPECT_LT(lift.y, 3008);
  // Called only for its side effect: it clears any earlier record of sound 51, so the check after
  // the stopping step sees only that step's sound.
  SoundSpy::Took(51);
  Step();
  EXPECT_DOUBLE_EQ(lift.y, 3008);
  EXPECT_EQ(StageEventFlags[0], 1);
  EXPECT_EQ(StageEventFlags[1], STAGE09_LIFT_AT_STOP);
  EXPECT_DOUBLE_EQ(StageScratch[0], 0);
  // The lift keeps its stop height in point0X.
  EXPECT_DOUBLE_EQ(lift.point0X, 3008);
  EXPECT_TRUE(SoundSpy::Took(51));
  Step(20);
  EXPECT_DOUBLE_EQ(lift.y, 3008);
  // Deck at rest: 3008 - 32 = 2976.
  EXPECT_DOUBLE_EQ(LiftLevel, 2976);
}

TEST_F(Stage09Test, BrokenLiftFallsTo3136ThenCrashesWithFiveFireballs) {
  struct Case {
    int16_t difficulty;
    double topSpeed;
  };
  for (const Case c : {Case{1, 4.8}, Case{2, 6.4}, Case{3, 6.4}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    SoundSpy spy;
    CurrentDifficulty = c.difficulty;
    // A lift that never started breaks the same way, so the speed it keeps is the waiting 0.8.
    PlayerX = 100;  // the lift waits: a break from any phase
    Enemy& lift = SetUpLift(640, 2000);
    // A deck of -999 is the break signal. The lift publishes a real deck again once it is falling.
    LiftLevel = -999;
    Step();
    EXPECT_EQ(StageEventFlags[1], STAGE09_LIFT_FALLING);
    // It keeps the speed it had (a waiting lift's 0.8) and gathers 0.24 a
    // frame up to its top speed, until it passes y 3136.
    double y = 2000.8, vy = std::min(0.8 + static_cast<double>(0.24f), c.topSpeed);
    EXPECT_NEAR(lift.y, y, 1e-9);
    double fastest = 0;
    while (y < 3136) {
      SoundSpy::Took(45);
      Step();
      y += vy;
      vy = std::min(vy + static_cast<double>(0.24f), c.topSpeed);
      ASSERT_NEAR(lift.y, y, 1e-6);
      fastest = std::max(fastest, lift.vy);
      // The step that carries y past 3136 is the crash step itself, so the falling phase is
      // asserted only before it.
      if (y < 3136) {
        ASSERT_EQ(ShaftLiftPhase(lift), STAGE09_LIFT_FALLING) << y;
      }
    }
    EXPECT_DOUBLE_EQ(fastest, c.topSpeed);
    EXPECT_EQ(ShaftLiftPhase(lift), STAGE09_LIFT_CRASHED);
    EXPECT_EQ(StageEventFlags[1], STAGE09_LIFT_CRASHED);
    // The crash makes five type-11 effects and a 12-frame shake, once only: the next 30 frames add
    // none and leave the lift still.
    EXPECT_EQ(CountNewEffects(11), 5);
    EXPECT_TRUE(SoundSpy::Took(45));
    EXPECT_EQ(ShakeDuration, 12);
    const double restY = lift.y;
    Step(30);
    EXPECT_DOUBLE_EQ(lift.y, restY);
    EXPECT_EQ(CountNewEffects(11), 0);
  }
}

// ---- the spider's tree --------------------------------------------------------------------

TEST_F(Stage09Test, SpiderSetUpBuildsItsTwentyThreePartTree) {
  struct Want {
    bool front;
    int slot, type, attachX, attachY, angle, parentSlot, frame;
  };
  // Six legs of three segments (frames after set-up: leg starts from 6 on
  // fold back to 0-5), two hatches, two cannons and the head.
  const Want want[] = {
      {false, 0, 24, -83, 54, 256, -1, 0},  {false, 1, 24, 54, 0, 256, 0, 2},
      {false, 2, 24, 54, 0, 256, 1, 4},     {false, 3, 24, -83, -22, 768, -1, 1},
      {false, 4, 24, 54, 0, 768, 3, 3},     {false, 5, 24, 54, 0, 768, 4, 5},
      {false, 6, 25, -83, 16, 512, -1, 0},  {false, 7, 25, 54, 0, 512, 6, 2},
      {false, 8, 25, 54, 0, 512, 7, 4},     {false, 9, 24, 83, 54, 768, -1, 1},
      {false, 10, 24, 54, 0, 768, 9, 3},    {false, 11, 24, 54, 0, 768, 10, 5},
      {false, 12, 24, 83, -22, 256, -1, 0}, {false, 13, 24, 54, 0, 256, 12, 2},
      {false, 14, 24, 54, 0, 256, 13, 4},   {false, 15, 25, 83, 16, 0, -1, 1},
      {false, 16, 25, 54, 0, 0, 15, 3},     {false, 17, 25, 54, 0, 0, 16, 5},
      {true, 0, 28, -78, 29, 512, -1, 0},   {true, 1, 28, 78, 29, 0, -1, 0},
      {true, 2, 27, -43, 64, 256, -1, 0},   {true, 3, 27, 43, 64, 256, -1, 0},
      {true, 4, 26, 0, 16, 256, -1, 0},
  };
  // Cleared so that the set-up's music request for slot 0 is visible.
  RequestedSlot = -1;
  Enemy& spider = SetUpSpider(640, 300);
  ASSERT_EQ(spider.state, ENEMY_ACTIVE);
  EXPECT_DOUBLE_EQ(spider.x, 640);
  EXPECT_EQ(spider.subState, SPIDER_ENTRY);
  // The body itself has no hit points (-1). The 8000 points sit on the head part, checked below.
  EXPECT_EQ(spider.hp, -1);
  EXPECT_EQ(spider.contactMode, 0);
  EXPECT_EQ(RequestedSlot, 0);
  // Six body circles as radius and offset pairs, mirrored left and right. The spider's damage test
  // aims at {38, 59, 11}.
  const int16_t circles[6][3] = {{25, -31, -45}, {25, 31, -45}, {38, -59, 11},
                                 {38, 59, 11},   {27, -55, 48}, {27, 55, 48}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(spider.hitRadius[i], circles[i][0]) << i;
    EXPECT_EQ(spider.hitOffsetX[i], circles[i][1]) << i;
    EXPECT_EQ(spider.hitOffsetY[i], circles[i][2]) << i;
  }
  EXPECT_EQ(spider.boxHalfWidth, 116);
  for (const Want& w : want) {
    SCOPED_TRACE(testing::Message() << (w.front ? "front " : "back ") << w.slot);
    EnemyPart* part = w.front ? Front(spider, w.slot) : Back(spider, w.slot);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->owner, &spider);
    EXPECT_EQ(part->type, w.type);
    EXPECT_DOUBLE_EQ(part->attachX, w.attachX);
    EXPECT_DOUBLE_EQ(part->attachY, w.attachY);
    // Root segments (parentSlot -1) hang from the body. Each other segment chains to the previous
    // back slot, so 0 → 1 → 2 forms one leg.
    EXPECT_EQ(part->parent, w.parentSlot < 0 ? nullptr : Back(spider, w.parentSlot));
    if (w.type == kLegUpper || w.type == kLegLower) {
      EXPECT_EQ(part->frame, w.frame);
      EXPECT_EQ(part->shotTestMode, 0);  // shots pass the legs
      EXPECT_EQ(part->hp, -1);
    }
  }
  EnemyPart* head = Front(spider, 4);
  EXPECT_EQ(head->hp, 8000);
  EXPECT_EQ(head->hitRadius[0], 48);
  EXPECT_EQ(head->shotTestMode, 2);
  // Exactly one target marker exists, placed during the set-up.
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 1);
}

TEST_F(Stage09Test, FullPartPoolFreesTheSpiderDuringItsSetUp) {
  // Every part slot but ten is taken.
  for (int i = 10; i < kEnemyPartPoolSize; ++i) EnemyPartPool[i].state = PART_ACTIVE;
  Enemy* spider = Spawn(Code(1, kSpider), 624, 300);
  ASSERT_NE(spider, nullptr);
  Step();
  EXPECT_EQ(spider->state, ENEMY_FREE);
  // Slots are handed back so the pool does not stay full for later code.
  for (int i = 10; i < kEnemyPartPoolSize; ++i) EnemyPartPool[i].state = PART_FREE;
}

// ---- hanging, dropping in, keeping its distance ----------------------------------------------

TEST_F(Stage09Test, SpiderNeitherMovesNorFightsBeforeTheLiftStarts) {
  PlayerX = 640;
  Enemy& lift = SetUpLift(640, 600);
  // A start flag of -1 is what a waiting lift leaves, as the first test shows.
  StageEventFlags[0] = -1;
  PlayerX = 100;  // the lift keeps waiting
  Enemy& spider = SetUpSpider(640, 150);
  // In 800 frames of a lift that never starts, the spider does not move, wake, turn solid or fire.
  Step(800);
  EXPECT_EQ(ShaftLiftPhase(lift), STAGE09_LIFT_WAITING);
  EXPECT_DOUBLE_EQ(spider.y, 150);
  EXPECT_EQ(spider.awareness, kAwarenessIdle);
  EXPECT_EQ(spider.contactMode, 0);
  EXPECT_EQ(spider.subState, SPIDER_ENTRY);
  EXPECT_EQ(CountBullets(kBeam) + CountBullets(kFireBomb) + CountBullets(kSmallShot), 0);
}

TEST_F(Stage09Test, SpiderDropsInAt5Point6UntilWithin320OfTheDeck) {
  // 568 is the deck of a lift resting at 600.
  LiftLevel = 568;
  StageEventFlags[1] = STAGE09_LIFT_AT_STOP;
  Enemy& spider = SetUpSpider(640, 0);
  // Flag 0 holding 0 is the value a just-started lift writes, and it is enough to release the
  // spider.
  StageEventFlags[0] = 0;
  Step();
  EXPECT_DOUBLE_EQ(spider.vy, 5.6);
  EXPECT_EQ(spider.subState, SPIDER_ENTRY);
  EXPECT_EQ(spider.contactMode, 2);
  // Each frame it first moves by the speed of the frame before.
  double y = 0;
  int frames = 1;
  // The drop ends once the gap to the deck is at most 320. Forty-five moves of 5.6 give y 252, a
  // gap of 316; after 44 moves the gap is still 321.6. The first step only sets the speed, hence
  // frames counts from 1.
  while (std::fabs(568 - y) > 320) {
    y += 5.6;
    ++frames;
  }
  Step(frames - 2);
  EXPECT_EQ(spider.subState, SPIDER_ENTRY);
  Step();
  EXPECT_NEAR(spider.y, y, 1e-9);
  EXPECT_EQ(spider.subState, SPIDER_ATTACK);
  EXPECT_EQ(spider.awareness, kAwarenessAlerted);
}

TEST_F(Stage09Test, SpiderKeeps320To470AboveTheDescendingDeck) {
  PlayerX = 640;
  Enemy& lift = SetUpLift(640, 560);
  Enemy& spider = SetUpSpider(640, 0);
  for (int i = 0; i < 200 && spider.subState < 0; ++i) Step();
  ASSERT_EQ(spider.subState, SPIDER_ATTACK);
  // Out of the attack phase the head never charges and holds it still.
  spider.frameCount = 1160;
  Step(100);  // past the overshoot of the drop
  double nearest = 1e9, farthest = 0;
  for (int i = 0; i < 800; ++i) {
    Step();
    ASSERT_EQ(GetPartTrigger(Front(spider, 4)), 0);
    const double d = LiftLevel - spider.y;
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
  }
  EXPECT_EQ(ShaftLiftPhase(lift), STAGE09_LIFT_DESCENDING);
  EXPECT_GT(lift.y, 560 + 600);
  // Past each bound by a few frames' steps at most (it sees the deck of the
  // frame before and turns the frame after).
  EXPECT_GE(nearest, 320 - 3 * 0.8);
  EXPECT_LE(farthest, 470 + 3 * 0.8);
  EXPECT_LT(nearest, 322);
  EXPECT_GT(farthest, 468);
}

TEST_F(Stage09Test, WhileTheHeadChargesTheSpiderHoldsItsHeightAsTheLiftSinks) {
  PlayerX = 640;
  SetUpLift(640, 560);
  Enemy& spider = SetUpSpider(640, 0);
  for (int i = 0; i < 200 && spider.subState < 0; ++i) Step();
  EnemyPart* head = Front(spider, 4);
  // A nonzero head trigger is the charge. While it runs, the spider zeroes its own speed even
  // though the scratch speed shows the lift still sinking at 0.8.
  head->trigger = 60;
  Step();  // moves by the last frame's speed, then holds
  const double held = spider.y;
  Step(5);
  EXPECT_DOUBLE_EQ(spider.y, held);
  EXPECT_DOUBLE_EQ(spider.vy, 0);
  EXPECT_DOUBLE_EQ(StageScratch[0], 0.8);
}

// ---- the cycle and what it fires ------------------------------------------------------------

TEST_F(Stage09Test, CycleOf2100FramesStepsThroughAttackPauseBombingRest) {
  struct Case {
    int32_t frame;
    int16_t before, after;
  };
  // Each case sets the phase and frame count and takes one step. The cycle is attack to 1160, a
  // 100-frame pause, 700 frames of bombing to 1960, then rest until 2099. Counts past 2100 repeat
  // it, so 3260 pauses and 4199 returns to attack.
  const Case cases[] = {
      {1159, SPIDER_ATTACK, SPIDER_ATTACK}, {1160, SPIDER_ATTACK, SPIDER_PAUSE},
      {1259, SPIDER_PAUSE, SPIDER_PAUSE},   {1260, SPIDER_PAUSE, SPIDER_BOMBING},
      {1959, SPIDER_BOMBING, SPIDER_BOMBING}, {1960, SPIDER_BOMBING, SPIDER_REST},
      {2098, SPIDER_REST, SPIDER_REST},     {2099, SPIDER_REST, SPIDER_ATTACK},
      {2100 + 1160, SPIDER_ATTACK, SPIDER_PAUSE}, {4199, SPIDER_REST, SPIDER_ATTACK},
  };
  Enemy& spider = SpiderOverDeck(560);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    spider.subState = c.before;
    spider.frameCount = c.frame;
    Step();
    EXPECT_EQ(spider.subState, c.after);
  }
}

TEST_F(Stage09Test, HeadAndCannonsFireOnlyInTheAttackHatchesAlsoInTheBombing) {
  struct Case {
    int32_t heldFrame;  // a frame of the cycle held for the whole run
    int16_t phase;
    bool beams, shots, bombs;
  };
  const Case cases[] = {
      {100, SPIDER_ATTACK, true, true, true},
      {1200, SPIDER_PAUSE, false, false, false},
      {1500, SPIDER_BOMBING, false, false, true},
      {2000, SPIDER_REST, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    SetUp();
    PlayerX = 640;
    PlayerY = 420;
    Enemy& spider = SpiderOverDeck(600, 400, 150);
    spider.subState = c.phase;
    for (int i = 0; i < 800; ++i) {
      // The frame count is reset every frame so the spider never leaves the phase under test.
      spider.frameCount = c.heldFrame;
      Step();
      ASSERT_EQ(spider.subState, c.phase);
    }
    EXPECT_EQ(CountBullets(kBeam) > 0, c.beams);
    EXPECT_EQ(CountBullets(kSmallShot) > 0, c.shots);
    EXPECT_EQ(CountBullets(kFireBomb) > 0, c.bombs);
  }
}

TEST_F(Stage09Test, HatchesThrowByTurnsEvery90FramesAttackingEvery40Bombing) {
  struct Case {
    int16_t phase;
    int32_t interval;
  };
  for (const Case c : {Case{SPIDER_ATTACK, 90}, Case{SPIDER_BOMBING, 40}}) {
    SCOPED_TRACE(c.interval);
    SetUp();
    Enemy& spider = SpiderOverDeck(600, 400, 150);
    spider.subState = c.phase;
    // The period and the opening offset are both taken through the same difficulty scaling the
    // code uses.
    const int32_t period = ScaleByDifficulty(c.interval, 2, false);
    const int32_t offset = ScaleByDifficulty(10, 2, false);
    std::vector<int> opened;  // list slot of each hatch as it opens
    for (int i = 0; i < 4 * period; ++i) {
      spider.frameCount = c.phase == SPIDER_ATTACK ? 100 : 1500;
      // These values are read before the step because a hatch's opening is matched against the
      // count the step began with.
      const int32_t aware = spider.awareFrames;
      const int16_t left = Front(spider, 0)->trigger, right = Front(spider, 1)->trigger;
      Step();
      // A trigger going from 0 to 1 marks the frame a hatch opens. The last check asserts that
      // openings alternate between the two hatches.
      if (Front(spider, 0)->trigger == 1 && left == 0) {
        opened.push_back(0);
        EXPECT_EQ(aware % period, offset);
      }
      if (Front(spider, 1)->trigger == 1 && right == 0) {
        opened.push_back(1);
        EXPECT_EQ(aware % period, offset);
      }
    }
    ASSERT_GE(opened.size(), 3u);
    for (size_t i = 1; i < opened.size(); ++i) EXPECT_NE(opened[i], opened[i - 1]);
  }
}

TEST_F(Stage09Test, HeadChargesThenFiresTwinBeamsFromBothMuzzles) {
  struct Case {
    int16_t difficulty;
    int16_t start;
  };
  // Difficulties 0 and 1 start the charge at 149, difficulty 2 at 110.
  for (const Case c : {Case{0, 149}, Case{1, 149}, Case{2, 110}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    SoundSpy spy;
    CurrentDifficulty = c.difficulty;
    PlayerX = 400;
    PlayerY = 420;
    Enemy& spider = SpiderOverDeck(600, 400, 150);
    EnemyPart* head = Front(spider, 4);
    // A fire timer of 65 makes the next step begin the charge. The trigger is already one below
    // its start afterwards, and sound 33 plays.
    head->fireTimer = 65;
    SoundSpy::Took(33);
    Step();
    EXPECT_EQ(head->trigger, c.start - 1);
    EXPECT_TRUE(SoundSpy::Took(33));
    std::vector<EnemyBullet*> guides = LiveBullets(kBeam);
    ASSERT_EQ(guides.size(), 2u);
    for (EnemyBullet* b : guides) {
      EXPECT_EQ(b->anchorPart, head);
      EXPECT_DOUBLE_EQ(b->beamOffsetX, 68);
      EXPECT_DOUBLE_EQ(std::fabs(b->beamOffsetY), 22);
      // workA 0 marks the two guide beams. Live beams carry 14, and the guides stay alongside
      // them, which makes four below.
      EXPECT_EQ(b->workA, 0);
    }
    EXPECT_DOUBLE_EQ(guides[0]->beamOffsetY, -guides[1]->beamOffsetY);
    // Live beams once the charge has run down to 50.
    Step(c.start - 50 - 1);
    EXPECT_EQ(CountBullets(kBeam), 2);
    SoundSpy::Took(36);
    Step();
    EXPECT_TRUE(SoundSpy::Took(36));
    EXPECT_EQ(SpiderLiveBeamsOut(*head), 1);
    std::vector<EnemyBullet*> beams = LiveBullets(kBeam);
    ASSERT_EQ(beams.size(), 4u);
    int live = 0;
    for (EnemyBullet* b : beams) live += b->workA == 14 ? 1 : 0;
    EXPECT_EQ(live, 2);
    // Past 40 it runs out three a frame, then ends.
    Step(10);
    const int16_t t = head->trigger;
    Step();
    // After ten more steps the trigger is 39. From then on it falls three a frame, so 36 reaches 0
    // within the twenty steps that follow, and the live-beam count drops to 0.
    EXPECT_EQ(head->trigger, t - 3);
    Step(20);
    EXPECT_EQ(head->trigger, 0);
    EXPECT_EQ(SpiderLiveBeamsOut(*head), 0);
  }
}

TEST_F(Stage09Test, CannonBurstIsThreeShotsThreeFramesApart) {
  PlayerX = 400;
  PlayerY = 420;
  Enemy& spider = SpiderOverDeck(600, 400, 150);
  EnemyPart* cannon = Front(spider, 2);
  // A large cooldown keeps the right cannon silent, so every new small shot comes from the left
  // one.
  Front(spider, 3)->fireCooldown = 30000;  // only the left cannon
  // The burst counter starts at 1 and gains one each step, so after step f it holds f + 1. Shots
  // leave at counts 8, 11 and 14, and the counter returns to 0 at the end.
  SpiderCannonBurst(*cannon) = 1;
  std::vector<int> shotFrames;
  for (int f = 1; f <= 20; ++f) {
    const int before = CountBullets(kSmallShot);
    Step();
    if (CountBullets(kSmallShot) > before) {
      shotFrames.push_back(f + 1);  // the count the burst had reached
      // The recoil is kicked to 6 and eased by 0.5 within the same frame.
      EXPECT_DOUBLE_EQ(cannon->recoil, 6.0 - 0.5);
      EnemyBullet* b = LiveBullets(kSmallShot).back();
      const double dist = std::hypot(b->x - cannon->x, b->y - GetPartVisualY(*cannon));
      // Each shot appears about 19 from the cannon's drawn centre.
      EXPECT_NEAR(dist, 19, 1.0 + 1e-9);
    }
  }
  EXPECT_EQ(shotFrames, (std::vector<int>{8, 11, 14}));
  EXPECT_EQ(SpiderCannonBurst(*cannon), 0);
}

// ---- fire bombs, emitters and flames ---------------------------------------------------------

TEST_F(Stage09Test, FireBombSlowsFallsAndBurstsOnTheDeckIntoTwoCrawlingEmitters) {
  PlayerX = 100;
  LiftLevel = 400;  // above the harness floor
  StageEventFlags[1] = STAGE09_LIFT_AT_STOP;
  EnemyBullet* bomb = SpawnEnemyBullet(640, 200, 1.4, 0, kFireBomb, 0, -1, 1, 0, 1, 0);
  ASSERT_NE(bomb, nullptr);
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);  // set-up
  // The drift speed is taken from the spawn's vx.
  EXPECT_DOUBLE_EQ(FireBombDriftSpeed(*bomb), 1.4);
  double vx = 1.4, vy = 0, x = 640, y = 200;
  while (true) {
    vx = std::max(0.0, vx - static_cast<double>(0.04f));
    vy += static_cast<double>(0.08f);
    x += vx;
    y += vy;
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    ASSERT_NEAR(bomb->x, x, 1e-9);
    ASSERT_NEAR(bomb->y, y, 1e-9);
    if (y >= 400 - 5) break;
    ASSERT_EQ(bomb->state, BULLET_FLYING);
    ASSERT_EQ(CountBullets(kEmitter), 0);
  }
  EXPECT_EQ(bomb->state, BULLET_VANISHING);
  std::vector<EnemyBullet*> emitters = LiveBullets(kEmitter);
  ASSERT_EQ(emitters.size(), 2u);
  // The emitters start 6 below the bomb's last position, at about 404.8, and crawl in opposite
  // directions.
  EXPECT_DOUBLE_EQ(emitters[0]->y, y + 6);
  EXPECT_LT(emitters[0]->vx * emitters[1]->vx, 0);  // one each way
}

TEST_F(Stage09Test, EmittersRideTheDeckLayingAFlameEveryFiveFramesUntilTheShaftWall) {
  LiftLevel = 600;
  StageEventFlags[1] = STAGE09_LIFT_AT_STOP;
  EnemyBullet* right = SpawnEnemyBullet(640, 606, 1.2, 0, kEmitter, 0, 640, 0, 0, 1, 2);
  ASSERT_NE(right, nullptr);
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  // An emitter neither hurts nor shows a picture (frame -1); it only lays flames.
  EXPECT_EQ(right->hurts, 0);
  EXPECT_EQ(right->frame, -1);
  const double vx = right->vx;
  ASSERT_GT(vx, 0);
  int flames = 0;
  int frames = 0;
  double x = 640;
  while (right->state != BULLET_FREE && frames < 1000) {
    LiftLevel += 0.8;  // the deck sinks; the emitter stays on it
    const int before = CountBullets(kFlame);
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    ++frames;
    x += vx;
    if (right->state != BULLET_FREE) {
      // The emitter's y follows the sinking deck exactly every frame.
      EXPECT_DOUBLE_EQ(right->y, LiftLevel);
    }
    if (CountBullets(kFlame) > before) ++flames;
  }
  // Freed on the first frame past x 832.
  EXPECT_GT(x, 832);
  EXPECT_LE(x - vx, 832);
  EXPECT_NEAR(flames, frames / 5.0, 1.0);
}

TEST_F(Stage09Test, FlameBurnsEightPicturesOfThreeFramesFadingAtTheEnd) {
  LiftLevel = 600;
  StageEventFlags[1] = STAGE09_LIFT_AT_STOP;
  EnemyBullet* flame = SpawnEnemyBullet(640, 600, 0, 0, kFlame, 0, -1, 0, 0, 1, 0);
  ASSERT_NE(flame, nullptr);
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  EXPECT_EQ(flame->blendMode, 1);
  // One hit circle of radius 7, raised 10 above the deck the flame sits on.
  EXPECT_EQ(flame->hitRadius[0], 7);
  EXPECT_EQ(flame->hitOffsetY[0], -10);
  int frames = 1;
  // The flame shows eight pictures of three frames each. Full strength holds for five of them,
  // then fades through 192, 128 and 64.
  const int16_t fades[8] = {255, 255, 255, 255, 255, 192, 128, 64};
  while (flame->state != BULLET_FREE && frames < 100) {
    LiftLevel += 1;
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    ++frames;
    if (flame->state != BULLET_FREE) {
      EXPECT_DOUBLE_EQ(flame->y, LiftLevel);
      ASSERT_LE(flame->frame, 7);
      EXPECT_EQ(flame->blendValue, fades[flame->frame]) << flame->frame;
    }
  }
  EXPECT_EQ(frames, 25);  // its set-up, then 24 frames of burning
}

TEST_F(Stage09Test, BreakingLiftFreesEveryEmitterAndBurnsOutEveryFlame) {
  PlayerX = 100;
  Enemy& lift = SetUpLift(640, 360);
  StepAll();
  for (double x : {560.0, 700.0}) {
    // 328 is the deck of a lift at 360. Each x gets an emitter and a flame.
    SpawnEnemyBullet(x, 328, 1.2, 0, kEmitter, 0, 640, 0, 0, 1, 2);
    SpawnEnemyBullet(x, 328, 0, 0, kFlame, 0, -1, 0, 0, 1, 0);
  }
  StepAll(2);
  ASSERT_EQ(CountBullets(kEmitter), 2);
  ASSERT_GE(CountBullets(kFlame), 2);
  // The break signal. The lift turns to falling on the next frame, and one frame later every
  // emitter is freed and every flame switches to vanishing.
  LiftLevel = -999;
  StepAll();
  EXPECT_EQ(ShaftLiftPhase(lift), STAGE09_LIFT_FALLING);
  StepAll();
  EXPECT_EQ(CountBullets(kEmitter), 0);
  for (EnemyBullet* flame : LiveBullets(kFlame)) EXPECT_EQ(flame->state, BULLET_VANISHING);
  // A vanishing flame burns out within its 24 frames.
  StepAll(24);
  EXPECT_EQ(CountBullets(kFlame), 0);
}

// ---- damage and death -------------------------------------------------------------------------

TEST_F(Stage09Test, OnlyTheHeadTakesShotsTheBodyStopsThemTheLegsLetThemPass) {
  enum Target { kHeadCentre, kBodyCircle, kLegEnd };
  struct Case {
    Target target;
    bool stopped;
    bool hurts;
  };
  for (const Case c : {Case{kHeadCentre, true, true}, Case{kBodyCircle, true, false},
                       Case{kLegEnd, false, false}}) {
    SCOPED_TRACE(c.target);
    SetUp();
    PlayerX = 100;
    PlayerY = 420;
    Enemy& spider = SpiderOverDeck(600, 640, 150);
    // The spider moves each step by the previous frame's speed. Zeroing vy around the step keeps
    // it where the aim point is measured, so the placed shot meets the point it was aimed at.
    spider.vy = 0;
    Step();
    spider.vy = 0;
    EnemyPart* head = Front(spider, 4);
    double x = 0, y = 0;
    if (c.target == kHeadCentre) {
      x = head->x;
      y = GetPartVisualY(*head);
    } else if (c.target == kBodyCircle) {
      // This is the circle {38, 59, 11}, taken from the drawn body position.
      x = spider.x + 59;
      y = spider.y + spider.visualOffsetY + 11;
    } else {
      // The end segment of the first leg, checked to be well clear of the head so the head cannot
      // be the thing hit.
      EnemyPart* foot = Back(spider, 2);
      x = foot->x;
      y = GetPartVisualY(*foot);
      ASSERT_GT(std::hypot(x - head->x, y - head->y), 60);
    }
    const int32_t headHp = head->hp;
    // Each target gets a 100-point shot. Only the head loses points, the body stays at -1, and the
    // shot survives only when it hits a leg.
    PlaceShot(0, x, y, 100, 2);
    Step();
    EXPECT_EQ(head->hp, c.hurts ? headHp - 100 : headHp);
    EXPECT_EQ(spider.hp, -1);
    EXPECT_EQ(Shots.state[0] == SHOT_ACTIVE, !c.stopped);
  }
}

TEST_F(Stage09Test, HeadDeathDropsTheWreckOntoTheDeckWhichBreaksTheLift) {
  PlayerX = 640;
  PlayerY = 420;
  // The volume is saved, forced to 100 and restored at the end. PlayingSlot 3 makes the death's
  // music stop visible as -1.
  const int16_t musicVolume = MusicVolume;
  MusicVolume = 100;
  PlayingSlot = 3;
  Enemy& lift = SetUpLift(640, 2900);
  Enemy& spider = SetUpSpider(640, 2400);
  for (int i = 0; i < 200 && spider.subState < 0; ++i) Step();
  EnemyPart* head = Front(spider, 4);
  // One hit point, so the 100-point shot breaks the head at once.
  head->hp = 1;
  PlaceShot(0, head->x, GetPartVisualY(*head), 100, 2);
  Step();  // the head breaks
  EXPECT_EQ(head->state, PART_DESTROYED);
  Step();  // it ends the spider
  EXPECT_EQ(spider.state, ENEMY_DESTROYED);
  Step();  // which bursts and starts to fall
  EXPECT_EQ(spider.state, ENEMY_WRECK_FALLING);
  EXPECT_DOUBLE_EQ(spider.vy, 0);
  Step();  // its parts burst
  for (int slot = 0; slot < 18; ++slot) {
    const EnemyPart* leg = Back(spider, slot);
    EXPECT_TRUE(leg == nullptr || leg->state == PART_FREE) << slot;
  }
  // Two fireballs along each segment, a third on the last segment of each
  // leg: seven a leg.
  const bool wreckFireball = (spider.frameCount - 1) % 4 == 0;
  EXPECT_EQ(CountNewEffects(2), 6 * 7 + (wreckFireball ? 1 : 0));
  // Falls under 0.24 a frame until it meets the deck.
  double y = spider.y, vy = spider.vy;
  int frames = 0;
  while (spider.state == ENEMY_WRECK_FALLING && frames < 400) {
    // The deck is read before the step and compared with the traced y. While falling, the wreck
    // stays above the deck, gaining a float 0.24 of speed each frame.
    const double deck = LiftLevel;
    y += vy;
    vy += static_cast<double>(0.24f);
    Step();
    ++frames;
    if (spider.state == ENEMY_WRECK_FALLING) {
      ASSERT_LT(y, deck);
      ASSERT_NEAR(spider.y, y, 1e-6);
    }
  }
  ASSERT_EQ(spider.state, ENEMY_WRECK);
  EXPECT_EQ(spider.frame, 1);
  // Landing clears enemy shots and shakes the screen for 16 frames, and stops the music without
  // requesting another slot.
  EXPECT_EQ(ProjectileClearTimer, 16);
  EXPECT_EQ(ShakeDuration, 16);
  EXPECT_EQ(PlayingSlot, -1);
  EXPECT_EQ(RequestedSlot, -1);
  MusicVolume = musicVolume;
  Step();
  EXPECT_EQ(ShaftLiftPhase(lift), STAGE09_LIFT_FALLING);
  EXPECT_GT(LiftLevel, -999);  // the lift publishes its deck again
}

TEST_F(Stage09Test, WreckRidesTheFallingLiftAndStopsBelow3088WhileTheLiftGoesTo3136) {
  PlayerX = 640;
  PlayerY = 420;
  Enemy& lift = SetUpLift(640, 3008);
  Enemy& spider = SetUpSpider(640, 2950);
  // The wreck is forced directly, resting 58 above the lift at its stop. The break signal then
  // sends the lift down.
  spider.state = ENEMY_WRECK;
  spider.vy = 0;
  LiftLevel = -999;
  double wreckTop = 0;
  for (int i = 0; i < 200; ++i) {
    Step();
    wreckTop = std::max(wreckTop, spider.y);
  }
  EXPECT_EQ(ShaftLiftPhase(lift), STAGE09_LIFT_CRASHED);
  EXPECT_GE(lift.y, 3136);
  EXPECT_GT(spider.y, 3088);
  // The wreck stops past 3088 by at most one fall step: the top speed 4.8 plus one 0.24 gain. The
  // lift itself goes on to 3136 and crashes.
  EXPECT_LE(spider.y, 3088 + 4.8 + 0.24);
  const double rest = spider.y;
  Step(30);
  // After coming to rest the wreck creeps at most a quarter in 30 frames and stays a wreck.
  EXPECT_LE(spider.y - rest, 0.25);
  EXPECT_EQ(spider.state, ENEMY_WRECK);  // the wreck stays
}

TEST_F(Stage09Test, TheHeadFeedsTheBossGauge) {
  PlayerX = 640;
  Enemy& spider = SpiderOverDeck(600, 640, 150);
  EnemyPart* head = Front(spider, 4);
  // A quarter of the head's 8000 points.
  head->hp = 2000;
  Step();
  EXPECT_EQ(BossGaugeVisible, 1);
  // The gauge scales a full 150 by the head's share of 8000, rounding down: 150 / 4 = 37.
  EXPECT_EQ(BossGaugeValue, 150 / 4);  // a quarter of the full gauge
}

}  // namespace
