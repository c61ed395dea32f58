// Stage 34: the three timed generators (their release clocks and orders,
// generator C's DANGER signs and its order by where it stands, the clocks
// standing while a typed message is open, releases lost to a full pool or
// a cleared stage still counted, the must-kill count each holds) and the
// scaffolds that only the mech brings down, bursting into dust and leaving
// their uprights, then dropping out of the view.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/game_random.h"
#include "core/settings.h"
#include "enemies/enemy_locomotion.h"
#include "mech_on_stage.h"
#include "stage_harness.h"
#include "stages/kit/enemy_generator.h"
#include "stages/stage34_timed_generators.h"
#include "support/sound_spy.h"
#include "world/map_fixture.h"
#include "world/stage_config.h"

namespace {

using stage_harness::Code;

class Stage34Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(34);
    ConfigureStageScenery(34);
    // The released enemies stand still, so only the generators change the
    // count of must-kill enemies and nothing else draws random numbers.
    for (int16_t area = 0; area < kAreaCount; ++area) {
      for (int32_t type = 0; type < kStandardTypeCount; ++type) {
        RouteStandardEnemy(area, type, nullptr);
      }
    }
  }

 public:
  // A generator placed at (x, 200) with its map parameter, its set-up run:
  // the next step shows its clock 1.
  static Enemy& StartGenerator(int type, double x, int16_t param = 0, uint8_t vertical = 0) {
    Enemy* g = SpawnEnemy(Code(1, type), x, 200, 0, 0, 0, 0, 0, 0, param, vertical, 0, 0, 0);
    EXPECT_NE(g, nullptr);
    Step();
    return *g;
  }

  static std::vector<const Effect*> NewEffects(int32_t kind) {
    std::vector<const Effect*> found;
    for (const Effect& e : EffectTable) {
      if (e.state != EFFECT_FREE && e.kind == kind && e.age == 1) found.push_back(&e);
    }
    return found;
  }
};

struct TimedRelease {
  int atFrame;
  int32_t type;
};

// Steps frame by frame and records the standard enemies that appear in
// slots that were free when it began; `generator` is watched for the frame
// it is freed on (0: still there).
struct TimedRecording {
  std::vector<TimedRelease> releases;
  int freedAt = 0;
};
TimedRecording RecordTimedGenerator(int frames, const Enemy& generator) {
  TimedRecording seen;
  std::vector<bool> known(kEnemyPoolSize, false);
  for (int s = 0; s < kEnemyPoolSize; ++s) known[s] = EnemyPool[s].state != ENEMY_FREE;
  for (int k = 1; k <= frames; ++k) {
    stage_harness::StageSetTest::Step();
    if (seen.freedAt == 0 && generator.state == ENEMY_FREE) seen.freedAt = k;
    for (int s = 0; s < kEnemyPoolSize; ++s) {
      const Enemy& e = EnemyPool[s];
      if (e.state != ENEMY_FREE && e.type < kStandardTypeCount && !known[s]) {
        known[s] = true;
        seen.releases.push_back({k, e.type});
      }
    }
  }
  return seen;
}

void ExpectTimedReleases(const std::vector<TimedRelease>& seen, const std::vector<TimedRelease>& want) {
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].atFrame, want[i].atFrame);
    EXPECT_EQ(seen[i].type, want[i].type);
  }
}

// ---- generators ---------------------------------------------------------------------

TEST_F(Stage34Test, GeneratorsReleaseOnTheirClocksInTheirOrderAndEndOnTime) {
  struct Case {
    const char* name;
    int type;
    double x;
    std::vector<TimedRelease> want;
    int endsAt;
    int markers;
  };
  // Flyers are band 2 types 7 and 11; walkers band 1 types 3 and 9, the
  // crawling bomb type 5.
  const Case cases[] = {
      {"A", 24, 640, {{160, 7}, {360, 7}, {560, 11}}, 760, 0},
      {"B", 25, 640, {{120, 7}, {520, 11}}, 520, 0},
      {"C short of x 4480", 26, 4479, {{110, 5}, {310, 3}, {510, 5}, {710, 9}, {910, 3}}, 910, 4},
      {"C from x 4480", 26, 4480, {{110, 9}, {310, 5}, {510, 3}, {710, 5}, {910, 9}}, 910, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    map_test::UseEmptyMap(160, 20);  // as wide as the stage's far generators
    CameraX = -(c.x - 320);          // the generator in the view
    Enemy& g = StartGenerator(c.type, c.x);
    EXPECT_EQ(g.state, ENEMY_ACTIVE);
    EXPECT_EQ(MustKillCount, 1);
    const TimedRecording seen = RecordTimedGenerator(1000, g);
    ExpectTimedReleases(seen.releases, c.want);
    EXPECT_EQ(seen.freedAt, c.endsAt);
    EXPECT_EQ(CountMarkers(2), c.markers);
    // The generator's own count went back as it ended; its releases hold
    // theirs.
    EXPECT_EQ(MustKillCount, static_cast<int16_t>(c.want.size()));
    for (Enemy* e : LiveEnemies(c.want.back().type)) EXPECT_EQ(e->mustKill, 1);
  }
}

TEST_F(Stage34Test, GeneratorAHoldsTheCountUntilItsFourthTimePoint) {
  Enemy& g = StartGenerator(24, 640);
  Step(759);
  EXPECT_EQ(g.state, ENEMY_ACTIVE);
  EXPECT_EQ(MustKillCount, 1 + 3);
  Step();
  EXPECT_EQ(g.state, ENEMY_FREE);
  EXPECT_EQ(MustKillCount, 3);
}

TEST_F(Stage34Test, GeneratorBStandsSixteenPixelsRightOfItsCellAndReleasesThere) {
  Enemy& g = StartGenerator(25, 640);
  EXPECT_DOUBLE_EQ(g.x, 656);
  Step(120);
  const Enemy* flyer = FindEnemy(7);
  ASSERT_NE(flyer, nullptr);
  EXPECT_DOUBLE_EQ(flyer->x, 656);
  EXPECT_DOUBLE_EQ(flyer->y, 200);
}

TEST_F(Stage34Test, GeneratorCWarnsBeforeItsFirstFourReleasesOnTheSideItPushes) {
  struct Case {
    int16_t param;
    double markerDY;
    int16_t markerAngle;
  };
  for (const Case c : {Case{0, 112, 768}, Case{1, 112, 768}, Case{2, -112, 256}, Case{3, -112, 256}}) {
    SCOPED_TRACE(c.param);
    SetUp();
    StartGenerator(26, 640, c.param);
    Step(49);
    EXPECT_EQ(CountMarkers(2), 0);
    Step();  // clock 50
    ASSERT_EQ(CountMarkers(2), 1);
    EXPECT_DOUBLE_EQ(InfoMarkerPool[0].x, 640);
    EXPECT_DOUBLE_EQ(InfoMarkerPool[0].y, 200 + c.markerDY);
    EXPECT_EQ(InfoMarkerPool[0].angle, c.markerAngle);
    Step(600);  // clock 650: the fourth sign
    EXPECT_EQ(CountMarkers(2), 4);
    for (InfoMarker& m : InfoMarkerPool) m = InfoMarker{};
    Step(200);  // clock 850: no sign before the fifth release
    EXPECT_EQ(CountMarkers(2), 0);
  }
}

TEST_F(Stage34Test, ReleasesTakeTheGeneratorsDirectionsAndVariant) {
  struct Case {
    int16_t param;
    uint8_t placedVertical;
    int16_t moveDir, pushDir;
    uint8_t vertical;
  };
  const Case cases[] = {
      {0, 0, 1, 2, 0},   {1, 0, 0, 2, 1},  {2, 0, -1, -2, 0}, {3, 0, 0, -2, 1},
      {4, 0, 0, 0, 0},   // no directions at all
      {0, 1, 0, 2, 1},   // placed in its vertical variant: the releases keep it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "param " << c.param << " vertical " << int{c.placedVertical});
    SetUp();
    StartGenerator(26, 640, c.param, c.placedVertical);
    Step(110);
    const Enemy* bomb = FindEnemy(5);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->mustKill, 1);
    EXPECT_EQ(bomb->moveDir, c.moveDir);
    EXPECT_EQ(bomb->pushOutDir, c.pushDir);
    EXPECT_EQ(bomb->verticalVariant, c.vertical);
  }
}

TEST_F(Stage34Test, AnOpenMessageStopsTheClocksAndShiftsEveryLaterRelease) {
  Enemy& g = StartGenerator(26, 640);
  Step(20);
  MessageProgress = -63;  // a message opens for 30 frames
  Step(30);
  MessageProgress = -64;
  Step(29);  // clock 49, 79 frames on: the sign shifted by the message's 30
  EXPECT_EQ(CountMarkers(2), 0);
  Step();
  EXPECT_EQ(CountMarkers(2), 1);
  // Clock 50 + k on the k-th frame from here: releases at clocks 110, 310...
  const TimedRecording seen = RecordTimedGenerator(900, g);
  ExpectTimedReleases(seen.releases, {{60, 5}, {260, 3}, {460, 5}, {660, 9}, {860, 3}});
  EXPECT_EQ(seen.freedAt, 860);
}

TEST_F(Stage34Test, ReleasesLostAfterTheClearStillCountAndTheGeneratorEndsOnTime) {
  for (int type : {24, 25, 26}) {
    SCOPED_TRACE(type);
    SetUp();
    Enemy& g = StartGenerator(type, 640);
    StageClearFlag = 1;  // bands 1 and 2 refuse every spawn
    const TimedRecording seen = RecordTimedGenerator(1000, g);
    EXPECT_TRUE(seen.releases.empty());
    EXPECT_EQ(seen.freedAt, type == 24 ? 760 : type == 25 ? 520 : 910);
    EXPECT_EQ(MustKillCount, 0);
    StageClearFlag = 0;
  }
}

TEST_F(Stage34Test, AGeneratorFreedEarlyGivesItsCountBack) {
  for (int type : {24, 25, 26}) {
    SCOPED_TRACE(type);
    SetUp();
    Enemy& g = StartGenerator(type, 640);
    EXPECT_EQ(MustKillCount, 1);
    g.x = 3000;  // the scene's clean-up frees it once it is out of the view
    CleanupScene = CurrentScene;
    Step();
    EXPECT_EQ(g.state, ENEMY_FREE);
    EXPECT_EQ(MustKillCount, 0);
  }
}

// ---- scaffolds ----------------------------------------------------------------------

// A scaffold from the map at (640, 304), its set-up run: it hangs at y 368,
// its top at 288.
Enemy& SetUpScaffold(int16_t picture) {
  return stage_harness::StageSetTest::SetUpObject(Code(1, 27), 640, 304, picture);
}

// The mech stands on the scaffold's top; true once it rides it.
bool MechStepsOn(const Enemy& scaffold) {
  mech_on_stage::PlaceMech(scaffold.x, scaffold.y - 80 - 32);
  SeVolume = 100;
  mech_on_stage::WorldFrame();
  return RiddenEnemy == scaffold.slot;
}

TEST_F(Stage34Test, ScaffoldHangsAsAnUndamageableBlockUntilTheMechStepsOnIt) {
  for (int16_t picture : {0, 1}) {
    SCOPED_TRACE(picture);
    SetUp();
    Enemy& s = SetUpScaffold(picture);
    EXPECT_EQ(s.state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(s.y, 368);
    EXPECT_LT(s.hp, -1);  // a block: shots pass it by
    EXPECT_EQ(s.scoreValue, 0);
    EXPECT_EQ(s.boxHalfWidth, 48);
    EXPECT_EQ(s.boxUp, 80);
    EXPECT_EQ(s.boxDown, 96);
    EXPECT_EQ(s.probeDistance, 48);
    EXPECT_EQ(s.solidKind, kSolidKindBlock);
    EXPECT_EQ(s.viewMargin, 112);
    EXPECT_EQ(s.despawnMargin, -1);
    EXPECT_DOUBLE_EQ(s.lastSeenY, 368);
    Step(30);
    EXPECT_DOUBLE_EQ(s.y, 368);
    EXPECT_EQ(ScaffoldGivenWay(s), 0);
    EXPECT_EQ(s.frame, picture);
  }
}

TEST_F(Stage34Test, AWalkerStandingOnAScaffoldDoesNotBringItDown) {
  Enemy& s = SetUpScaffold(SCAFFOLD_INTACT);
  Enemy* walker = Spawn(Code(1, 3), 2000, 100);
  ASSERT_NE(walker, nullptr);
  walker->state = ENEMY_ACTIVE;
  walker->standingOnSlot = s.slot;
  ASSERT_TRUE(IsEnemyStoodOn(s));
  Step(10);
  EXPECT_EQ(ScaffoldGivenWay(s), 0);
  EXPECT_DOUBLE_EQ(s.y, 368);
}

TEST_F(Stage34Test, TheMechBringsAnIntactScaffoldDownInAShowerOfDustLeavingItsUprights) {
  test_support::SoundSpy sounds;
  Enemy& s = SetUpScaffold(SCAFFOLD_INTACT);
  ASSERT_TRUE(MechStepsOn(s));
  EXPECT_EQ(ScaffoldGivenWay(s), 0);
  const std::vector<int32_t> draws = PeekDraws(12);
  mech_on_stage::WorldFrame();
  EXPECT_EQ(ScaffoldGivenWay(s), 1);
  EXPECT_EQ(s.frame, SCAFFOLD_COLLAPSING);
  EXPECT_EQ(ShakeDuration, 64);
  EXPECT_TRUE(sounds.Took(49));
  // Twelve puffs in six pairs up its sides, left before right, each at its
  // own random angle in that order.
  const std::vector<const Effect*> puffs = NewEffects(19);
  ASSERT_EQ(puffs.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const int k = i / 2;
    EXPECT_DOUBLE_EQ(puffs[i]->x, i % 2 == 0 ? 640 - 48 : 640 + 48);
    EXPECT_DOUBLE_EQ(puffs[i]->y, 368 - 72 + 32 * k);
    EXPECT_EQ(puffs[i]->drawAngle, draws[i] % 1024);
  }
  // The uprights: band 3's upper sub-range, left picture 2 and right 3.
  std::vector<Enemy*> uprights;
  for (Enemy* e : LiveEnemies(27)) {
    if (e != &s) uprights.push_back(e);
  }
  ASSERT_EQ(uprights.size(), 2u);
  mech_on_stage::WorldFrame();  // their own set-up
  for (Enemy* u : uprights) {
    SCOPED_TRACE(u->frame);
    EXPECT_GE(u->slot, Band3Split);
    EXPECT_EQ(u->state, ENEMY_ACTIVE);
    EXPECT_EQ(u->hp, -1);
    EXPECT_EQ(u->contactMode, 0);
    EXPECT_EQ(u->solidKind, kSolidKindNone);
    EXPECT_EQ(u->viewMargin, 112);
    EXPECT_EQ(u->despawnMargin, -1);
    EXPECT_DOUBLE_EQ(u->y, 368);
    EXPECT_DOUBLE_EQ(u->x, u->frame == SCAFFOLD_LEFT_UPRIGHT ? 640 - 48 : 640 + 48);
  }
  EXPECT_NE(uprights[0]->frame, uprights[1]->frame);
  for (int i = 0; i < 60; ++i) mech_on_stage::WorldFrame();
  for (Enemy* u : uprights) {
    EXPECT_EQ(u->state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(u->y, 368);
  }
}

TEST_F(Stage34Test, ACollapsingScaffoldJustDropsWithoutBurstOrUprights) {
  test_support::SoundSpy sounds;
  Enemy& s = SetUpScaffold(SCAFFOLD_COLLAPSING);
  ASSERT_TRUE(MechStepsOn(s));
  mech_on_stage::WorldFrame();
  EXPECT_EQ(ScaffoldGivenWay(s), 1);
  EXPECT_EQ(ShakeDuration, 64);
  EXPECT_TRUE(sounds.Took(49));
  EXPECT_EQ(CountNewEffects(19), 0);
  EXPECT_EQ(CountEnemies(27), 1);
}

TEST_F(Stage34Test, AFallingScaffoldSpeedsUpTo4Point8PuffingEveryThirdFrameThenGoes) {
  test_support::SoundSpy sounds;
  Enemy& s = SetUpScaffold(SCAFFOLD_COLLAPSING);
  ASSERT_TRUE(MechStepsOn(s));
  mech_on_stage::WorldFrame();
  ASSERT_EQ(ScaffoldGivenWay(s), 1);
  EXPECT_TRUE(sounds.Took(49));
  double y = s.y, vy = 0;
  int throws = 0;
  // From y 368 it is 4.8 px a frame fast after 48 frames, at y 485.6.
  for (int i = 0; i < 50; ++i) {
    vy = std::min(vy + 0.1, 4.8);
    y += vy;
    Step();
    ASSERT_NEAR(s.y, y, 1e-9) << i;
    EXPECT_DOUBLE_EQ(s.lastSeenY, y - vy) << "the block's position before its move";
    // The count the handler saw is one less: it advances after the handler.
    const std::vector<const Effect*> puffs = NewEffects(19);
    if ((s.frameCount - 1) % 3 == 0) {
      ASSERT_EQ(puffs.size(), 2u) << s.frameCount;
      EXPECT_DOUBLE_EQ(puffs[0]->x, 640 - 48);
      EXPECT_DOUBLE_EQ(puffs[1]->x, 640 + 48);
      EXPECT_DOUBLE_EQ(puffs[0]->y, s.y - 72);
      ++throws;
    } else {
      EXPECT_TRUE(puffs.empty()) << s.frameCount;
    }
  }
  EXPECT_EQ(throws, 17);  // one frame in three of fifty
  EXPECT_DOUBLE_EQ(s.vy, 4.8);
  EXPECT_FALSE(sounds.Took(49)) << "it gave way once";
  for (int i = 0; i < 400 && s.state != ENEMY_FREE; ++i) Step();
  EXPECT_EQ(s.state, ENEMY_FREE);
  EXPECT_GT(s.y, 400 + 112);  // below the 400-px view by more than 112
}

}  // namespace
