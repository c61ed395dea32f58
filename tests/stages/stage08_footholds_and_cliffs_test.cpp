// Stage 8: footholds that give way under the mech or a walker (the split one
// leaving its halves), the cliffs' scene started from far enough into the
// stage, the cliffs' bombers, bombs, craters, breaks and slides at their set
// times, the delayed missile-carrier spawners, and the returning boss on its
// fixed patrol stretch with its wreck bursting at y 576.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/settings.h"
#include "core/angles.h"
#include "core/sound.h"
#include "mech_on_stage.h"
#include "stage_harness.h"
#include "stages/stage04_gear_lift_and_flying_boss.h"
#include "stages/stage08_footholds_and_cliffs.h"
#include "support/sound_spy.h"
#include "world/map_fixture.h"
#include "world/player.h"
#include "world/stage_config.h"

namespace {

using stage_harness::Code;

// Kind numbers of this stage's handlers. Code(band, kind) combines a kind with a spawn band, while
// CountEnemies, FindEnemy and LiveEnemies look objects up by kind alone.
constexpr int32_t kReturningBoss = 25, kCarrierSpawner = 26, kFoothold = 27, kCliffAnchor = 28, kCliff = 29,
                  kWallBlast = 30, kCliffBomber = 31, kBomb = 32, kBombBlast = 33;
// Kind of the carrier that a delayed spawner produces. It is counted by kind only, so the band it
// lands in is checked separately.
constexpr int32_t kMissileCarrier = 11;

class Stage08Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(8);
    ConfigureStageScenery(8);  // the stage's sub-ranges
    // Expectations that use the view's foot depend on this bound: falling-foothold throws near y
    // 640, and wall blasts at 640 / 4 + 440 = 600. The wall-blast test sets the bound again before
    // it starts.
    CameraBoundBottom = 640;
  }

 public:
  // A foothold (variant `variant`) from the map at (x, y), standing in map
  // column `mapCol`, its set-up run.
  static Enemy& SetUpFoothold(double x, double y, int16_t variant, int32_t mapCol) {
    // Spawns in band 1, with the map column as the fifth argument and the variant as the eleventh.
    // gtest's ASSERT_* macros need a void function, so the null check here is the non-fatal EXPECT
    // form.
    Enemy* e = SpawnEnemy(Code(1, kFoothold), x, y, 0, mapCol, 10, 0, 0, 0, variant, 0, 0, 0, 0);
    EXPECT_NE(e, nullptr);
    // This one Step is the handler's set-up frame, so callers get an already active block. For
    // example, a block spawned at y 400 is already at 464.
    Step();
    return *e;
  }
  static Enemy& SetUpCliff(double x, double y, int16_t variant) {
    // Cliffs are band-0 objects. The variant picks which of the two cliffs it is: 0 is on the
    // layer with divisor 5, and 1 is on the quarter layer.
    return SetUpObject(Code(0, kCliff), x, y, variant);
  }
  // A map as wide as the stage: the boss patrols past x 5504.
  static void WideMap() { map_test::UseEmptyMap(220, 20); }
  static EnemyPart* Fragment(const Enemy& cliff, int slot) {
    // Fragments are reached through the cliff's partListB table. The cliff's set-up fills slots 0
    // to 4.
    return GetListedPart(cliff, cliff.partListB[slot]);
  }
};

// ---- footholds ---------------------------------------------------------------------

TEST_F(Stage08Test, FootholdIsAnUndamageableBlockHangingHalfAColumnLower) {
  // Each variant reruns SetUp, so the three blocks never share slots, flags or the camera.
  for (int16_t variant : {0, 1, 2}) {
    SCOPED_TRACE(variant);
    SetUp();
    Enemy& f = SetUpFoothold(640, 400, variant, 20);
    EXPECT_EQ(f.state, ENEMY_ACTIVE);
    // The set-up moves the block 64 px below where it was spawned (400 to 464).
    EXPECT_DOUBLE_EQ(f.y, 464);
    EXPECT_LT(f.hp, -1);  // a block: shots pass it by
    EXPECT_EQ(f.scoreValue, 0);
    EXPECT_EQ(f.boxHalfWidth, 48);
    EXPECT_EQ(f.boxUp, 80);
    EXPECT_EQ(f.boxDown, 96);
    EXPECT_EQ(f.solidKind, kSolidKindBlock);
    // The block's despawn margin is -1, and the split halves below are checked for the same value.
    EXPECT_EQ(f.despawnMargin, -1);
    Step(30);  // nobody on it: it hangs where it is
    EXPECT_DOUBLE_EQ(f.y, 464);
    // FootholdGivenWay returns a reference into the enemy (the fireball test writes through it). 0
    // means the block still hangs, and 1 means it has given way.
    EXPECT_EQ(FootholdGivenWay(f), 0);
  }
}

TEST_F(Stage08Test, FootholdGivesWayUnderTheMechAndStartsTheSceneOnlyFromColumn164) {
  struct Case {
    int32_t mapCol;
    int16_t flagBefore;
    int16_t flagAfter;
  };
  // Columns below 164 leave the flag at -1. Columns 164 and up (164, 200) change it to 0. When the
  // flag is already 0, it stays 0 whatever the column (10, 170).
  const Case cases[] = {{163, -1, -1}, {164, -1, 0}, {200, -1, 0}, {10, 0, 0}, {170, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.mapCol << " flag " << c.flagBefore);
    SetUp();
    test_support::SoundSpy sounds;
    // -1 means the scene has not started, and 0 means it has. The cliff clocks count only while
    // the flag is 0.
    StageEventFlags[0] = c.flagBefore;
    // The block's top is 16 px above its map cell's centre: at y 288.
    Enemy& f = SetUpFoothold(640, 304, 2, c.mapCol);
    // The mech is placed 32 px above the block's top at 288, so the first world frame lands it on
    // the block.
    mech_on_stage::PlaceMech(640, 288 - 32);
    SeVolume = 100;
    mech_on_stage::WorldFrame();
    // The first frame only records the ride in RiddenEnemy. The block gives way on the frame
    // after, and that frame brings a 64-frame shake and sound 49.
    ASSERT_EQ(RiddenEnemy, f.slot);
    EXPECT_EQ(FootholdGivenWay(f), 0);
    mech_on_stage::WorldFrame();
    EXPECT_EQ(FootholdGivenWay(f), 1);
    EXPECT_EQ(StageEventFlags[0], c.flagAfter);
    EXPECT_EQ(ShakeDuration, 64);
    EXPECT_TRUE(sounds.Took(49));
    // It drops, 0.1 px a frame faster each frame up to 4.8.
    double y = f.y, vy = 0;
    for (int i = 0; i < 40; ++i) {
      vy = std::min(vy + 0.1, 4.8);
      y += vy;
      mech_on_stage::WorldFrame();
      ASSERT_NEAR(f.y, y, 1e-9) << i;
    }
    EXPECT_DOUBLE_EQ(f.vy, 4.0);
    EXPECT_FALSE(sounds.Took(49));  // it gave way once
  }
}

TEST_F(Stage08Test, TheSceneFlagChangesOnceFromTheFirstFootholdFarEnoughIn) {
  // Both blocks start hanging. Only the one at column 170 (not below 164) may start the scene.
  Enemy& nearStart = SetUpFoothold(300, 100, 0, 40);
  Enemy& farIn = SetUpFoothold(900, 100, 0, 170);
  // Walkers of the main bands count as standing on it, as the mech does.
  Enemy* walker = Spawn(Code(1, 0), 2000, 100);
  ASSERT_NE(walker, nullptr);
  walker->standingOnSlot = nearStart.slot;
  Step();
  EXPECT_EQ(FootholdGivenWay(nearStart), 1);
  EXPECT_EQ(FootholdGivenWay(farIn), 0);
  // The block at column 40 gave way but left the flag at its initial -1.
  EXPECT_EQ(StageEventFlags[0], -1);
  walker->standingOnSlot = farIn.slot;
  Step();
  EXPECT_EQ(FootholdGivenWay(farIn), 1);
  EXPECT_EQ(StageEventFlags[0], 0);
}

TEST_F(Stage08Test, AWalkerLandingOnAFootholdMakesItGiveWay) {
  // Writes tile 0 over the harness floor row across the whole map before the trooper drops onto
  // the block.
  for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, stage_harness::kFloorRow, 0);
  Enemy& f = SetUpFoothold(640, 300, 0, 170);  // its top at y 284
  Enemy* trooper = Spawn(Code(1, 0), 640, 200);
  ASSERT_NE(trooper, nullptr);
  // Up to 60 frames for the trooper, spawned 84 px above the block's top, to come down. The loop
  // stops on the frame the block gives way.
  for (int i = 0; i < 60 && FootholdGivenWay(f) == 0; ++i) Step();
  EXPECT_EQ(FootholdGivenWay(f), 1);
  // Column 170 is at least 164, so a walker's landing starts the scene just as the mech's does.
  EXPECT_EQ(StageEventFlags[0], 0);
}

TEST_F(Stage08Test, ASplitFootholdLeavesTwoHalvesThatSetUpOnceAndStay) {
  // Variant 1 is the splitting block. Set up at 304, it sits at 368, with its top 80 px higher
  // (boxUp).
  Enemy& f = SetUpFoothold(640, 304, 1, 20);  // at y 368, its top at 288
  mech_on_stage::PlaceMech(640, 288 - 32);
  mech_on_stage::WorldFrame();
  ASSERT_EQ(RiddenEnemy, f.slot);
  mech_on_stage::WorldFrame();
  ASSERT_EQ(FootholdGivenWay(f), 1);
  // After giving way, the original shows picture 2 and has left twelve effects of kind 19.
  EXPECT_EQ(f.frame, 2);
  EXPECT_EQ(CountNewEffects(19), 12);
  std::vector<Enemy*> halves;
  // LiveEnemies finds the original block plus the two halves it spawned with the same kind.
  for (Enemy* e : LiveEnemies(kFoothold)) {
    if (e != &f) halves.push_back(e);
  }
  ASSERT_EQ(halves.size(), 2u);
  mech_on_stage::WorldFrame();  // the halves' own first frame
  for (Enemy* half : halves) {
    SCOPED_TRACE(half->frame);
    EXPECT_GE(half->slot, Band3Split);  // band 3, upper sub-range
    // Their set-up has run and ended: active, hence drawn, and left alone.
    EXPECT_EQ(half->state, ENEMY_ACTIVE);
    EXPECT_EQ(half->hp, -1);
    EXPECT_EQ(half->contactMode, 0);
    EXPECT_EQ(half->solidKind, kSolidKindNone);
    EXPECT_EQ(half->viewMargin, 112);
    EXPECT_EQ(half->despawnMargin, -1);
    EXPECT_DOUBLE_EQ(half->y, 368);
    // The half showing picture 3 sits 48 px left of the original's x 640, and the other half sits
    // 48 px right. That is the block's box half-width on each side.
    EXPECT_DOUBLE_EQ(half->x, half->frame == 3 ? 640 - 48 : 640 + 48);
  }
  EXPECT_NE(halves[0]->frame, halves[1]->frame);
  // Forty more frames: unlike the original, the halves neither fall nor despawn.
  for (int i = 0; i < 40; ++i) mech_on_stage::WorldFrame();
  for (Enemy* half : halves) {
    EXPECT_EQ(half->state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(half->y, 368);
  }
}

TEST_F(Stage08Test, FallingFootholdsThrowFireballsOrPuffsEveryThirdFrameAndGoOffScreen) {
  struct Case {
    int16_t variant;
    int32_t kind;
    int perThrow;
  };
  // Variant 0 throws one effect of kind 11 per throw, and variant 2 throws two of kind 19. Only
  // variant 0's positions are checked (the skip below).
  for (const Case c : {Case{0, 11, 1}, Case{2, 19, 2}}) {
    SCOPED_TRACE(c.variant);
    SetUp();
    Enemy& f = SetUpFoothold(320, 200, c.variant, 20);
    // Sets the given-way state directly, so the block falls without any rider.
    FootholdGivenWay(f) = 1;
    int throws = 0;
    for (int i = 0; i < 30; ++i) {
      Step();
      // CountNewEffects counts the effects of that kind created during this Step.
      const int n = CountNewEffects(c.kind);
      for (const Effect& e : EffectTable) {
        if (e.state == EFFECT_FREE || e.kind != c.kind || e.age != 1 || c.variant != 0) continue;
        // Thrown from the view's foot, within 30 px of the block's centre.
        EXPECT_NEAR(e.y, 640, 4);
        EXPECT_NEAR(e.x, 320, 30 + 4);
      }
      // The count the handler saw is one less: it advances after the handler.
      if ((f.frameCount - 1) % 3 == 0) {
        EXPECT_EQ(n, c.perThrow) << f.frameCount;
        ++throws;
      } else {
        EXPECT_EQ(n, 0) << f.frameCount;
      }
    }
    // Over 30 steps, frameCount - 1 is a multiple of 3 on exactly 10 of them.
    EXPECT_EQ(throws, 10);
    // Up to 400 frames for the falling block to leave the view and be freed.
    for (int i = 0; i < 400 && f.state != ENEMY_FREE; ++i) Step();
    EXPECT_EQ(f.state, ENEMY_FREE);
    EXPECT_GT(f.y, 400 + 112);  // below the 400-px view by more than 112
  }
}

// ---- delayed spawners -----------------------------------------------------------

TEST_F(Stage08Test, DelayedSpawnerDropsOneMissileCarrierAt160FramesPerParameterStep) {
  struct Case {
    int16_t param;
    int frame;  // -1: never
  };
  // The delay is 160 frames per parameter step: 0 never spawns, 1 spawns after 160 frames, and 2
  // after 320.
  for (const Case c : {Case{0, -1}, Case{1, 160}, Case{2, 320}}) {
    SCOPED_TRACE(c.param);
    SetUp();
    Enemy* spawner = Spawn(Code(0, kCarrierSpawner), 500, 200, c.param);
    ASSERT_NE(spawner, nullptr);
    int seenAt = -1;
    // The loop stops at the first frame a carrier exists. 500 frames cover parameter 2's spawn on
    // frame 321.
    for (int frame = 1; frame <= 500 && seenAt < 0; ++frame) {
      Step();
      if (CountEnemies(kMissileCarrier) > 0) seenAt = frame;
    }
    if (c.frame < 0) {
      EXPECT_EQ(seenAt, -1);
      // With parameter 0, the spawner stays active indefinitely instead of freeing itself.
      EXPECT_EQ(spawner->state, ENEMY_ACTIVE);
      continue;
    }
    // Frame 1 is the set-up; the count reads 1 on the first active frame.
    EXPECT_EQ(seenAt, c.frame + 1);
    EXPECT_EQ(spawner->state, ENEMY_FREE);
    const Enemy* carrier = FindEnemy(kMissileCarrier);
    ASSERT_NE(carrier, nullptr);
    // The carrier's slot lies in band 2, the range [BandEnd[1], BandEnd[2]).
    EXPECT_GE(carrier->slot, BandEnd[1]);  // band 2
    EXPECT_LT(carrier->slot, BandEnd[2]);
    EXPECT_EQ(carrier->verticalVariant, 1);
    // Four hundred more frames never show a second carrier: the spawner freed itself after its one
    // drop.
    Step(400);
    EXPECT_LE(CountEnemies(kMissileCarrier), 1);
  }
}

// ---- the scene -------------------------------------------------------------------------

TEST_F(Stage08Test, AnchorMovesToTheQuarterLayerAndPlacesBothCliffs) {
  Enemy* anchor = Spawn(Code(0, kCliffAnchor), 4800, 240);
  ASSERT_NE(anchor, nullptr);
  Step();
  // With divisor 4, the anchor sits on the quarter layer. Its position becomes (4800 / 4 + 371,
  // 240 / 4 + 173) = (1571, 233).
  EXPECT_EQ(anchor->viewDivisor, 4);
  EXPECT_EQ(anchor->frame, -1);
  EXPECT_DOUBLE_EQ(anchor->x, 4800 / 4 + 371);
  EXPECT_DOUBLE_EQ(anchor->y, 240 / 4 + 173);
  // The cliffs appear only on the anchor's next frame, one step after its set-up.
  EXPECT_EQ(CountEnemies(kCliff), 0);
  Step();
  std::vector<Enemy*> cliffs = LiveEnemies(kCliff);
  ASSERT_EQ(cliffs.size(), 2u);
  for (Enemy* cliff : cliffs) {
    // The picture-0 cliff sits 300 px left of and 36 px below the anchor, at (1271, 269). The
    // picture-1 cliff sits 120 px right, at (1691, 233).
    if (cliff->frame == 0) {
      EXPECT_DOUBLE_EQ(cliff->x, 1571 - 300);
      EXPECT_DOUBLE_EQ(cliff->y, 233 + 36);
    } else {
      EXPECT_EQ(cliff->frame, 1);
      EXPECT_DOUBLE_EQ(cliff->x, 1571 + 120);
      EXPECT_DOUBLE_EQ(cliff->y, 233);
    }
  }
  // Twenty more frames still show two cliffs, so the anchor places them only once.
  Step(20);
  EXPECT_EQ(CountEnemies(kCliff), 2);
}

TEST_F(Stage08Test, CliffsSetUpOnTheirLayersWithFiveHiddenFragments) {
  struct Case {
    int16_t variant;
    int16_t divisor;
    double margin;
    int32_t breakTime;
    double slide;
    double fragments[5][2];
  };
  // Per variant: layer divisor, view margin, break clock, slide speed, and the five fragments'
  // attach offsets from the cliff.
  const Case cases[] = {
      {0, 5, 240, 231, 1.0, {{-97, -97}, {-49, -89}, {15, -71}, {-86, -38}, {-32, -36}}},
      {1, 4, 256, 301, 1.25, {{13, -75}, {75, -112}, {126, -143}, {77, -41}, {134, -68}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    SetUp();
    // Preset to -1 so the test can see which variant writes the bombing line. Variant 0 writes x -
    // 120 (200), and variant 1 leaves it alone.
    StageScratch[2] = -1;
    Enemy& cliff = SetUpCliff(320, 300, c.variant);
    EXPECT_EQ(cliff.state, ENEMY_ACTIVE);
    EXPECT_EQ(cliff.viewDivisor, c.divisor);
    EXPECT_DOUBLE_EQ(cliff.viewMargin, c.margin);
    EXPECT_EQ(CliffBreakTime(cliff), c.breakTime);
    EXPECT_DOUBLE_EQ(cliff.point0X, 320);
    EXPECT_DOUBLE_EQ(cliff.point0Y, 300);
    // Down and a little left, at 288 of 1024.
    const double a = 288.0 * 2 * M_PI / 1024;
    EXPECT_NEAR(cliff.point1X, std::cos(a) * c.slide, 1e-3);
    EXPECT_NEAR(cliff.point1Y, std::sin(a) * c.slide, 1e-3);
    EXPECT_DOUBLE_EQ(StageScratch[2], c.variant == 0 ? 320 - 120 : -1);
    for (int slot = 0; slot < 5; ++slot) {
      const EnemyPart* p = Fragment(cliff, slot);
      ASSERT_NE(p, nullptr) << slot;
      EXPECT_EQ(p->type, 34);
      EXPECT_DOUBLE_EQ(p->attachX, c.fragments[slot][0]);
      EXPECT_DOUBLE_EQ(p->attachY, c.fragments[slot][1]);
      // -1 marks a fragment not yet opened. Opening writes picture 0 for variant 0 or picture 1
      // for variant 1.
      EXPECT_EQ(p->frame, -1);
    }
  }
}

TEST_F(Stage08Test, CliffClocksWaitForTheSceneFlag) {
  Enemy& cliff = SetUpCliff(320, 300, 0);
  // With the flag still at -1, a hundred frames pass without the clock moving, without bombers and
  // without a slide.
  Step(100);
  EXPECT_EQ(CliffClock(cliff), 0);
  EXPECT_EQ(CountEnemies(kCliffBomber), 0);
  EXPECT_DOUBLE_EQ(cliff.x, 320);
  StageEventFlags[0] = 0;
  Step(10);
  // Once the flag is 0, the clock counts one per frame: 10 after ten steps.
  EXPECT_EQ(CliffClock(cliff), 10);
}

TEST_F(Stage08Test, FirstCliffSendsFiveBombersAtClockOneThenBreaksAt231AndCratersOpen260To280) {
  test_support::SoundSpy sounds;
  Enemy& cliff = SetUpCliff(320, 300, 0);
  StageEventFlags[0] = 0;
  Step();
  EXPECT_EQ(CliffClock(cliff), 1);
  // On clock 1, the variant-0 cliff writes y - 105 (195) to StageScratch[1] and x - 120 (200) to
  // StageScratch[0].
  EXPECT_DOUBLE_EQ(StageScratch[1], 300 - 105);
  EXPECT_DOUBLE_EQ(StageScratch[0], 320 - 120);
  // The bombers enter far to the cliff's left.
  const double entries[5][2] = {{-1024, -200}, {-1104, -240}, {-1224, -220}, {-1304, -190},
                                {-1384, -230}};
  std::vector<Enemy*> bombers = LiveEnemies(kCliffBomber);
  ASSERT_EQ(bombers.size(), 5u);
  for (const auto& at : entries) {
    int found = 0;
    for (const Enemy* b : bombers) {
      // Exact double equality holds because every offset is a whole number.
      found += b->x == 320 + at[0] && b->y == 300 + at[1] ? 1 : 0;
    }
    EXPECT_EQ(found, 1) << at[0];
  }
  for (const Enemy* b : bombers) EXPECT_GE(b->slot, Band0Split);  // upper sub-range
  // The clock runs to the break: the cliff rests until then.
  for (int clock = 2; clock < 231; ++clock) Step();
  EXPECT_EQ(CliffClock(cliff), 230);
  EXPECT_DOUBLE_EQ(cliff.x, 320);
  EXPECT_DOUBLE_EQ(cliff.y, 300);
  EXPECT_FALSE(sounds.Took(50));
  Step();
  EXPECT_EQ(CliffClock(cliff), 231);
  // Clock 231 is variant 0's break time from its set-up. It plays sound 50 and shakes the cliff by
  // at most 3 px.
  EXPECT_TRUE(sounds.Took(50));
  EXPECT_LE(std::fabs(cliff.x - 320), 3);
  EXPECT_LE(std::fabs(cliff.y - 300), 3);
  // The variant-0 craters open five frames apart, from clock 260 to clock 280.
  const int openAt[5] = {260, 265, 270, 275, 280};
  for (int clock = 232; clock <= 285; ++clock) {
    Step();
    for (int slot = 0; slot < 5; ++slot) {
      EXPECT_EQ(Fragment(cliff, slot)->frame, clock >= openAt[slot] ? 0 : -1)
          << "slot " << slot << " clock " << clock;
    }
  }
  // Sliding down and a little left (288 of 1024, a little past straight down).
  EXPECT_LT(cliff.point0X, 320);
  EXPECT_GT(cliff.point0Y, 300);
  // Sound 50 came on the break frame only, not during the slide.
  EXPECT_FALSE(sounds.Took(50));
}

TEST_F(Stage08Test, SecondCliffDropsFifteenBombsFrom217To283AndCratersOpenAround301) {
  Enemy& cliff = SetUpCliff(320, 300, 1);
  StageEventFlags[0] = 0;
  // (frames before the break, x to the cliff's left), break at 301.
  const int bombs[15][2] = {{84, 80}, {80, 70}, {76, 0},  {70, 110}, {66, 160},
                            {62, 80}, {58, 190}, {54, 0}, {50, 130}, {38, 160},
                            {34, 80}, {30, 70}, {26, 0},  {22, 110}, {18, 160}};
  // Variant 1's fragments open twenty frames apart. The first two (277, 297) open before the break
  // at 301.
  const int openAt[5] = {277, 297, 317, 337, 357};
  int dropped = 0;
  for (int clock = 1; clock <= 360; ++clock) {
    Step();
    ASSERT_EQ(CliffClock(cliff), clock);
    int fresh = 0;
    // A bomb counts as fresh when its frameCount is 1, meaning it was created on this step.
    for (const Enemy* b : LiveEnemies(kBomb)) fresh += b->frameCount == 1 ? 1 : 0;
    int want = 0;
    for (const auto& b : bombs) want += clock == 301 - b[0] ? 1 : 0;
    ASSERT_EQ(fresh, want) << "clock " << clock;
    if (want == 1) {
      ++dropped;
      bool placed = false;
      for (const Enemy* b : LiveEnemies(kBomb)) {
        if (b->frameCount != 1) continue;
        int dx = -1;
        for (const auto& w : bombs) {
          if (clock == 301 - w[0]) dx = w[1];
        }
        placed = b->frame == 1 && b->y == 300 - 320 &&
                 std::fabs(b->x - (320 - dx)) < 1e-9 && b->slot >= Band0Split + 7;
      }
      EXPECT_TRUE(placed) << "clock " << clock;
    }
    for (int slot = 0; slot < 5; ++slot) {
      ASSERT_EQ(Fragment(cliff, slot)->frame, clock >= openAt[slot] ? 1 : -1)
          << "slot " << slot << " clock " << clock;
    }
    // Until the break at clock 301, the cliff holds its x while bombs fall and craters open.
    if (clock < 301) {
      ASSERT_DOUBLE_EQ(cliff.x, 320) << clock;
    }
  }
  EXPECT_EQ(dropped, 15);
}

TEST_F(Stage08Test, AnOpeningCraterBurstsOnceWithItsLayersBlasts) {
  struct Case {
    int16_t variant;
    int16_t picture;
    int16_t blastDivisor;
    double blastScale;
    int16_t wallDivisor;
    double wallScale;
  };
  // Variant 0 bursts on divisor 5 at scales 100 and 25. Variant 1 bursts on divisor 4 at scales
  // 200 and 50.
  for (const Case c : {Case{0, 0, 5, 100, 5, 25}, Case{1, 1, 4, 200, 4, 50}}) {
    SCOPED_TRACE(c.variant);
    SetUp();
    Enemy& cliff = SetUpCliff(320, 300, c.variant);
    EnemyPart* fragment = Fragment(cliff, 2);
    // Writing a picture to fragment 2 is what opens it, and the next Step bursts it.
    fragment->frame = c.picture;
    Step();
    // trigger 1 marks the crater as burst. Three more steps still show one blast and one wall
    // blast, so it bursts once.
    EXPECT_EQ(fragment->trigger, 1);
    const Enemy* blast = FindEnemy(kBombBlast);
    const Enemy* wall = FindEnemy(kWallBlast);
    ASSERT_NE(blast, nullptr);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(blast->viewDivisor, c.blastDivisor);
    EXPECT_DOUBLE_EQ(blast->drawScale, c.blastScale);
    EXPECT_EQ(wall->viewDivisor, c.wallDivisor);
    EXPECT_DOUBLE_EQ(wall->drawScale, c.wallScale);
    EXPECT_EQ(wall->brightness, 128);
    EXPECT_DOUBLE_EQ(blast->x, fragment->x);
    Step(3);
    EXPECT_EQ(CountEnemies(kBombBlast), 1);
    EXPECT_EQ(CountEnemies(kWallBlast), 1);
  }
}

TEST_F(Stage08Test, ASlidingCliffRaisesWallBlastsAtItsFootEightFramesApart) {
  CameraBoundBottom = 640;
  Enemy& cliff = SetUpCliff(320, 300, 1);
  // Clock 400 is long past variant 1's break at 301, so the cliff is sliding.
  CliffClock(cliff) = 400;  // long past its break; the clock stands still
  int blastFrames = 0;
  for (int i = 0; i < 32; ++i) {
    Step();
    std::vector<Enemy*> fresh;
    for (Enemy* w : LiveEnemies(kWallBlast)) {
      if (w->frameCount == 1) fresh.push_back(w);
    }
    const int32_t seen = cliff.frameCount - 1;  // as the handler saw it
    // Blasts come when the seen count is a multiple of 8. 32 consecutive steps hold four such
    // counts.
    if (seen % 8 == 0) {
      ASSERT_EQ(fresh.size(), 1u) << cliff.frameCount;
      ++blastFrames;
      // Parameter 0: on the quarter layer, dim, pushed 440 px down.
      const double lo = seen % 16 == 0 ? 200 : 40;
      EXPECT_GE(fresh[0]->x - cliff.x, lo - 3);
      EXPECT_LE(fresh[0]->x - cliff.x, lo + 160 + 3);
      EXPECT_DOUBLE_EQ(fresh[0]->y, 640.0 / 4 + 440);
      EXPECT_EQ(fresh[0]->brightness, 96);
      EXPECT_EQ(fresh[0]->viewDivisor, 4);
    } else {
      ASSERT_TRUE(fresh.empty()) << seen;
    }
    // The shake is renewed to 4 frames on every sliding frame, not just the blast frames.
    EXPECT_EQ(ShakeDuration, 4);
  }
  EXPECT_EQ(blastFrames, 4);
}

// ---- bombers and bombs ----------------------------------------------------------

TEST_F(Stage08Test, BomberDropsEightBombsFiveFramesApartOncePastTheBombingLine) {
  StageScratch[2] = 1000;  // the line: x 864
  Enemy* bomber = SpawnEnemyBasic(kCliffBomber, 700, 100, 0, 0, 0, 0, 0, 0, 0, 1, 0);
  ASSERT_NE(bomber, nullptr);
  Step();
  EXPECT_EQ(bomber->viewDivisor, 5);
  EXPECT_DOUBLE_EQ(bomber->speed, 5.6);
  // For example, slot 5 gives a delay of 35 % 16 = 3.
  EXPECT_EQ(BombingDelay(*bomber), (bomber->slot * 7) % 16);
  const EnemyPart* flame = GetListedPart(*bomber, bomber->partListA[0]);
  ASSERT_NE(flame, nullptr);
  EXPECT_EQ(flame->type, 33);
  EXPECT_DOUBLE_EQ(flame->attachX, -15);
  EXPECT_DOUBLE_EQ(flame->attachY, 3);
  // Frame by frame: x += 5.6; past the line the count runs, and a bomb
  // falls when it has run past its delay by a multiple of 5, eight at most.
  double x = 700;
  int32_t count = 0, dropped = 0;
  for (int i = 0; i < 120; ++i) {
    x += 5.6;
    if (x >= 1000 - 136) ++count;
    const int32_t delay = BombingDelay(*bomber);
    bool drops = count > delay && (count - delay) % 5 == 0 && dropped < 8;
    const int before = CountEnemies(kBomb);
    Step();
    ASSERT_NEAR(bomber->x, x, 1e-9);
    ASSERT_EQ(CountEnemies(kBomb) - before >= 1, drops) << i;
    if (drops) ++dropped;
    // The bombs burst far below (StageScratch[1] 0 makes the line y -32 or so):
    // keep them alive.
    StageScratch[1] = 1e9;
  }
  EXPECT_EQ(dropped, 8);
  // The bomber's own counter stops at 8 along with the drops.
  EXPECT_EQ(BombsDropped(*bomber), 8);
}

TEST_F(Stage08Test, BombsFallNoseDownAndBurstAtTheirCliffsLine) {
  struct Case {
    int16_t variant;
    double speed;
    int16_t divisor;
    int16_t wallParam;
  };
  for (const Case c : {Case{0, 1.6, 5, 1}, Case{1, 2.4, 4, 2}}) {
    SCOPED_TRACE(c.variant);
    SetUp();
    // Both scratch lines are set to 300, so each variant's burst line is measured from 300.
    StageScratch[1] = 300;
    StageScratch[3] = 300;
    Enemy* bomb = Spawn(Code(0, kBomb), 500, 100, c.variant);
    ASSERT_NE(bomb, nullptr);
    Step();
    // For example, slot 3 gives spread 5 and extra 5. Variant 0 then falls at 1.6 + 1.0 = 2.6 and
    // bursts at 268 + 15 = 283.
    const int32_t spread = (bomb->slot * 7) % 16;
    const int32_t extra = (bomb->slot * 7) % 8;
    EXPECT_EQ(bomb->viewDivisor, c.divisor);
    EXPECT_NEAR(bomb->speed, c.speed + 0.2 * extra, 1e-9);
    const double line = c.variant == 0 ? 300 - 32 + 3 * spread : 300 + 3 * spread;
    double y = 100, vy = 0, angle = 0;
    int frames = 0;
    while (true) {
      y += vy;
      // 0.12f widened to double is the float constant's exact value, so the traced y matches the
      // handler's to within 1e-9.
      vy += static_cast<double>(0.12f);
      // The nose turns 2 units a frame and stays at 256, straight down on the 1024-unit circle.
      angle = std::min(angle + 2, 256.0);
      ++frames;
      // The trace stops on the frame y reaches the line. The handler bursts on that Step, freeing
      // the bomb.
      if (y >= line) break;
      Step();
      ASSERT_NEAR(bomb->y, y, 1e-9) << frames;
      ASSERT_EQ(bomb->bodyAngle, static_cast<int16_t>(angle));
    }
    EXPECT_EQ(CountEnemies(kBombBlast), 0);
    Step();
    EXPECT_EQ(bomb->state, ENEMY_FREE);
    const Enemy* blast = FindEnemy(kBombBlast);
    const Enemy* wall = FindEnemy(kWallBlast);
    ASSERT_NE(blast, nullptr);
    ASSERT_NE(wall, nullptr);
    EXPECT_NEAR(blast->y, y, 1e-9);
    // A far wall blast rises from 24 px lower; a near one (scale 50) too.
    EXPECT_NEAR(wall->y, y + 24 - 0, 2.0 + 1e-9);
    EXPECT_EQ(wall->viewDivisor, c.wallParam == 1 ? 5 : 4);
    EXPECT_DOUBLE_EQ(wall->drawScale, c.wallParam == 1 ? 25 : 50);
  }
}

TEST_F(Stage08Test, BombBlastGrowsAndPlaysEightPicturesFiveFramesEach) {
  struct Case {
    int16_t param;
    double scale, growth;
    int16_t divisor;
  };
  for (const Case c : {Case{0, 100, 1.6, 5}, Case{1, 200, 2.4, 4}}) {
    SCOPED_TRACE(c.param);
    SetUp();
    test_support::SoundSpy sounds;
    Enemy* blast = Spawn(Code(0, kBombBlast), 500, 100, c.param);
    ASSERT_NE(blast, nullptr);
    Step();
    EXPECT_TRUE(sounds.Took(51));
    EXPECT_EQ(blast->contactMode, 0);
    EXPECT_EQ(blast->blendMode, 1);
    EXPECT_EQ(blast->blendValue, 128);
    EXPECT_EQ(blast->viewDivisor, c.divisor);
    EXPECT_DOUBLE_EQ(blast->drawScale, c.scale);
    int frames = 0;
    while (blast->state == ENEMY_ACTIVE && frames < 100) {
      Step();
      ++frames;
    }
    // Pictures 0-7 five frames each: past the last on its 40th active frame.
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(blast->state, ENEMY_FREE);
  }
}

// ---- the boss ------------------------------------------------------------------------

TEST_F(Stage08Test, ReturningBossKeepsItsSpawnXAndTheStageFourPartTree) {
  WideMap();
  PlayerX = 100;
  PlayerY = 500;
  // With the player far off at (100, 500), the spawn x stays both the boss's x and point0X.
  Enemy* boss = Spawn(Code(1, kReturningBoss), 5776, 200);
  ASSERT_NE(boss, nullptr);
  Step();
  EXPECT_DOUBLE_EQ(boss->x, 5776);
  EXPECT_DOUBLE_EQ(boss->point0X, 5776);
  EXPECT_EQ(boss->hp, 4100);
  // The three back parts and four front parts are the same part types 24 to 27 that the stage-four
  // boss uses.
  const int32_t backTypes[3] = {24, 24, 25};
  const int32_t frontTypes[4] = {26, 26, 27, 27};
  for (int slot = 0; slot < 3; ++slot) {
    const EnemyPart* p = GetListedPart(*boss, boss->partListA[slot]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, backTypes[slot]);
    EXPECT_EQ(p->state, PART_ACTIVE);  // routed on this stage: their set-up ran
  }
  for (int slot = 0; slot < 4; ++slot) {
    const EnemyPart* p = GetListedPart(*boss, boss->partListB[slot]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, frontTypes[slot]);
    EXPECT_EQ(p->state, PART_ACTIVE);
  }
}

TEST_F(Stage08Test, BossTurnsBackAt5504And6080WhereverItWasPlaced) {
  struct Case {
    double home, x, heading;
    int16_t flag;
    double want;  // -1: still chasing
  };
  // At 5503, heading 512, the boss turns to 896 with the flag at -1 or to 0 with it at 0. At 6081,
  // it turns to 640 or 512. Homes of 3000 and 6800 change nothing. Inside the stretch, the heading
  // barely moves.
  const Case cases[] = {
      {5776, 5503, 512, -1, 896}, {5776, 5503, 512, 0, 0},   {5776, 6081, 0, -1, 640},
      {5776, 6081, 0, 0, 512},    {3000, 5503, 512, 0, 0},   {6800, 6081, 0, 0, 512},
      {5776, 5505, 512, 0, -1},   {5776, 6079, 0, 0, -1},    {3000, 3024, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "home " << c.home << " x " << c.x << " heading "
                                    << c.heading << " flag " << c.flag);
    SetUp();
    WideMap();
    PlayerX = 5776;
    PlayerY = 560;
    Enemy* boss = Spawn(Code(1, kReturningBoss), c.home, 200);
    ASSERT_NE(boss, nullptr);
    Step();
    // Forces the hunting sub-state at speed 0.05 from rest, so x stays on its bound side for the
    // checked frame.
    boss->subState = 1;
    BossPhaseFrames(*boss) = 0;
    boss->vx = boss->vy = 0;
    boss->speed = 0.05;
    boss->x = c.x;
    boss->spawnAngle = c.heading;
    StageEventFlags[0] = c.flag;
    Step();
    if (c.want >= 0) {
      EXPECT_DOUBLE_EQ(boss->spawnAngle, c.want);
    } else {
      // While chasing, the heading turns by at most 4 of 1024 units in one frame.
      EXPECT_LE(std::fabs(GetAngleDifference(boss->spawnAngle, c.heading)), 4.0);
    }
  }
}

TEST_F(Stage08Test, BossHuntsNoLowerThan352AndBrakesWithin112AboveTheMech) {
  WideMap();
  // The mech far below: the goal stays at y 352, straight under a boss at
  // (5776, 352 - 100) it turns toward 256 (down).
  PlayerX = 5776 + 64;
  PlayerY = 2000;
  Enemy* boss = Spawn(Code(1, kReturningBoss), 5776, 252);
  ASSERT_NE(boss, nullptr);
  Step();
  boss->subState = 1;
  boss->speed = 1;
  boss->spawnAngle = 0;
  Step();
  EXPECT_GT(boss->spawnAngle, 0);  // turning down toward y 352, not 1800
  // Brake distance: after this frame's 2-px move down, a boss 112 px above
  // the mech's circle flies on (speeding up by 0.1), one 111 px above brakes.
  for (const double above : {114.0, 113.0}) {
    SCOPED_TRACE(above);
    SetUp();
    WideMap();
    PlayerX = 5776;
    PlayerY = 560;
    Enemy* b = Spawn(Code(1, kReturningBoss), 5776, 200);
    ASSERT_NE(b, nullptr);
    Step();
    b->subState = 1;
    // GetPlayerHitCircleY(0) is the mech's hit circle. The boss starts 114 or 113 px above it,
    // heading straight down at speed 2.
    b->y = GetPlayerHitCircleY(0) - above;
    b->spawnAngle = 256;
    b->speed = 2;
    b->vy = 2;
    b->vx = 0;
    Step();
    // 114 minus the 2-px move leaves 112 above, so the boss speeds up by 0.1. 113 leaves 111, so
    // it brakes by 0.2.
    if (above > 113) {
      EXPECT_NEAR(b->speed, 2 + 0.1, 1e-9);
    } else {
      EXPECT_NEAR(b->speed, 2 - 0.2, 1e-9);
    }
  }
}

TEST_F(Stage08Test, ShotDownTheBossWreckBurstsAtY576AndLeavesLiftLevelAlone) {
  WideMap();
  PlayerX = 5776;
  PlayerY = 540;
  Enemy* boss = Spawn(Code(1, kReturningBoss), 5776, 200);
  ASSERT_NE(boss, nullptr);
  Step();
  // An arbitrary level that the wreck's landing must leave untouched.
  LiftLevel = 123;
  // A shot placed right on the boss destroys it on the next frame.
  PlaceShot(0, boss->x, boss->y, 5000, 2);
  Step();
  EXPECT_EQ(boss->state, ENEMY_DESTROYED);
  Step();
  // One frame after being destroyed, the boss is a falling wreck, and the boss gauge is hidden.
  EXPECT_EQ(boss->state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(BossGaugeVisible, 0);
  // Traces the wreck's fall with float gravity 0.24f from its current y and vy, until y reaches
  // 576.
  double y = boss->y, vy = boss->vy;
  int frames = 0;
  while (true) {
    y += vy;
    vy += static_cast<double>(0.24f);
    ++frames;
    if (576 <= y) break;
  }
  // All but the last traced frame keep it falling. The next Step lands it at the traced y, with a
  // 16-frame shake.
  Step(frames - 1);
  EXPECT_EQ(boss->state, ENEMY_WRECK_FALLING);
  Step();
  EXPECT_EQ(boss->state, ENEMY_WRECK);
  EXPECT_DOUBLE_EQ(boss->y, y);
  EXPECT_EQ(ShakeDuration, 16);
  EXPECT_DOUBLE_EQ(LiftLevel, 123);
  Step();
  // The landed wreck is freed on the following frame.
  EXPECT_EQ(boss->state, ENEMY_FREE);
}

}  // namespace
