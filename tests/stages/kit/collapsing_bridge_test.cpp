// The collapsing bridge of stages 6-8: spans standing on their three cells,
// holding while one end of their chain leads to ground (the map's side edges
// count as ground), falling when shot down, crushed or cut off, with their
// debris, their break pictures, their end struts and their girder; and the
// mech on a bridge falling with the span under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "stages/mech_on_stage.h"
#include "stages/stage_harness.h"
#include "stages/kit/collapsing_bridge.h"
#include "world/enemy_hits.h"
#include "support/sound_spy.h"

namespace {

using stage_harness::Code;
using stage_harness::kFloorRow;

// Figures of the bridge as the game gives them.
constexpr int32_t kSpanHp = 768;
constexpr int16_t kStandingCell = 1001;
const double kFallStep = 0.12f;
constexpr double kViewTop = 150;

using test_support::SoundSpy;

class BridgeTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(6);
    // The view shows y 150-550: the floor row (y 448-480) lies inside it,
    // and a falling span leaves the view before it leaves the 640-px map.
    CameraY = -kViewTop;
  }

  // Opens the floor row from column `from` to column `to`.
  static void OpenGap(int from, int to) {
    for (int col = from; col <= to; ++col) SetTile(static_cast<int16_t>(col), kFloorRow, 0);
  }

  // A span placed by the map in the floor row, as the stage's scene spawn
  // puts it: at the centre of its cell.
  static Enemy* SpawnSpan(int col, int16_t param = 0) {
    return SpawnEnemy(Code(3, 24), col * 32 + 16, kFloorRow * 32 + 16, 0, col, kFloorRow, 0, 0, 0,
                      param, 0, 0, 0, 0);
  }

  static int16_t Cell(int col) { return GetTile(static_cast<int16_t>(col), kFloorRow); }

  static bool Standing(const Enemy* span) { return span->state == ENEMY_ACTIVE; }

  static EnemyPart* BackPart(const Enemy& span, int slot) {
    return GetListedPart(span, span.partListA[slot]);
  }
};

// ---- standing and falling -------------------------------------------------------

TEST_F(BridgeTest, ASpanBetweenTwoGroundCellsStandsUntilShotDownOrCrushed) {
  struct Case {
    const char* name;
    int32_t damage;
    bool crushed;
    bool falls;
  };
  const Case cases[] = {
      {"left alone", 0, false, false},
      {"one hit point short", kSpanHp - 1, false, false},
      {"shot down", kSpanHp, false, true},
      {"crushed by a walker", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    OpenGap(11, 13);  // ground at 10 and 14
    Enemy* span = SpawnSpan(12);
    ASSERT_NE(span, nullptr);
    Step();
    EXPECT_EQ(span->hp, kSpanHp);
    EXPECT_EQ(span->solidKind, kSolidKindCrushable);
    for (int col : {11, 12, 13}) EXPECT_EQ(Cell(col), kStandingCell) << "column " << col;
    Step(300);
    ASSERT_TRUE(Standing(span)) << "a span with ground on both sides never falls by itself";
    if (c.damage > 0) DamageEnemy(*span, c.damage);
    if (c.crushed) {
      // A walker of the foreground band treading on the span.
      Enemy& walker = PlaceEnemy(450, span->x + 20, span->y - 10, 24);
      CrushOverlappingEnemies(walker, kSolidKindCrushable, -1);
    }
    Step(2);
    EXPECT_EQ(span->state != ENEMY_ACTIVE, c.falls);
    for (int col : {11, 12, 13}) {
      EXPECT_EQ(Cell(col), c.falls ? 0 : kStandingCell) << "column " << col;
    }
  }
}

TEST_F(BridgeTest, AChainHoldsWhileOneOfItsEndsLeadsToGroundOrTheMapEdge) {
  // The 40-column map: a gap in the floor row from `gapFrom` to `gapTo`,
  // spans at `cols` (three cells each), the spans at `destroyed` (indexes)
  // shot down; which of them still stand afterwards.
  struct Case {
    const char* name;
    int gapFrom, gapTo;
    std::vector<int> cols;
    std::vector<int> destroyed;
    std::vector<bool> standing;
  };
  const Case cases[] = {
      {"the middle of a chain between two grounds", 11, 22, {12, 15, 18, 21}, {1},
       {true, false, true, true}},
      {"both ends of a chain between two grounds", 11, 25, {12, 15, 18, 21, 24}, {0, 4},
       {false, false, false, false, false}},
      {"nothing, a chain open on its right", 11, 20, {12, 15, 18}, {}, {true, true, true}},
      {"the grounded end of a chain open on its right", 11, 20, {12, 15, 18}, {0},
       {false, false, false}},
      {"nothing, a chain run off the map's left edge", 0, 9, {1, 4, 7}, {}, {true, true, true}},
      {"the span at the left edge", 0, 9, {1, 4, 7}, {0}, {false, false, false}},
      {"nothing, a chain run off the map's right edge", 30, 39, {32, 35, 38}, {},
       {true, true, true}},
      {"the span at the right edge", 30, 39, {32, 35, 38}, {2}, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    OpenGap(c.gapFrom, c.gapTo);
    std::vector<Enemy*> spans;
    for (int col : c.cols) {
      spans.push_back(SpawnSpan(col));
      ASSERT_NE(spans.back(), nullptr);
    }
    Step(10);
    for (const Enemy* span : spans) ASSERT_TRUE(Standing(span));
    for (int i : c.destroyed) DamageEnemy(*spans[static_cast<size_t>(i)], kSpanHp);
    Step(3);
    for (size_t i = 0; i < spans.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "span at column " << c.cols[i]);
      EXPECT_EQ(Standing(spans[i]), c.standing[i]);
      EXPECT_EQ(Cell(c.cols[i]), c.standing[i] ? kStandingCell : 0);
    }
  }
}

// Each span that falls does its own collapse: its cells, its three debris
// pieces, its sound; the spans cut off fall at their next standing update.
TEST_F(BridgeTest, CuttingAChainOffDropsItSpanBySpanEachWithItsOwnDebris) {
  SoundSpy sound;
  OpenGap(11, 21);  // ground at 10 only, open at 20 and 21
  std::vector<Enemy*> spans;
  for (int col : {12, 15, 18}) spans.push_back(SpawnSpan(col));
  Step();
  DamageEnemy(*spans[0], kSpanHp);
  // The shot-down span collapses on its next update: its cells go, then
  // the two beyond it find no ground either way and give up standing.
  Step();
  EXPECT_EQ(spans[0]->state, 4);
  EXPECT_EQ(Cell(12), 0);
  EXPECT_EQ(CountEffects(30), 3);
  EXPECT_EQ(SeRequested[SE_WALL_COLLAPSE0], 1);
  EXPECT_EQ(spans[1]->state, ENEMY_DESTROYED);
  EXPECT_EQ(spans[2]->state, ENEMY_DESTROYED);
  EXPECT_EQ(Cell(15), kStandingCell) << "a span clears its cells as it collapses, not before";
  Step();
  EXPECT_EQ(spans[1]->state, 4);
  EXPECT_EQ(spans[2]->state, 4);
  EXPECT_EQ(Cell(15), 0);
  EXPECT_EQ(Cell(18), 0);
  EXPECT_EQ(CountEffects(30), 9);
}

TEST_F(BridgeTest, ACollapsingSpanThrowsThreeDebrisPiecesAcrossItsWidth) {
  OpenGap(11, 13);
  Enemy* span = SpawnSpan(12);
  Step();
  const double x = span->x, y = span->y;
  DamageEnemy(*span, kSpanHp);
  Step();
  std::vector<double> xs;
  for (const Effect& e : EffectTable) {
    if (e.state == EFFECT_FREE || e.kind != 30) continue;
    xs.push_back(e.x);
    EXPECT_GE(e.y, y - 16);
    EXPECT_LE(e.y, y + 16);
    EXPECT_EQ(e.speed, 0);
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<double>{x - 40, x, x + 40}));
}

TEST_F(BridgeTest, AFallingSpanBreaksThroughThreePicturesAndDropsOutOfTheView) {
  struct Case {
    int16_t param;
    int16_t restFrame;
    bool girder;
  };
  for (const Case c : {Case{0, 0, false}, Case{1, 4, true}, Case{7, 4, true}}) {
    SCOPED_TRACE(testing::Message() << "parameter " << c.param);
    SetUp();
    OpenGap(11, 13);
    Enemy* span = SpawnSpan(12, c.param);
    Step();
    EXPECT_EQ(span->frame, c.restFrame);
    EXPECT_EQ(BackPart(*span, 2) != nullptr, c.girder);
    const double startY = span->y;
    DamageEnemy(*span, kSpanHp);
    Step();  // the collapse
    ASSERT_EQ(span->state, 4);
    // Falling from rest: half the speed a frame, the speed growing by 0.12;
    // a new break picture at counts 18, 36 and 54, then no more.
    double y = startY, vy = 0;
    bool freed = false;
    for (int count = 1; count <= 200 && !freed; ++count) {
      Step();
      y += vy / 2;
      vy += kFallStep;
      const int16_t wantFrame =
          static_cast<int16_t>(c.restFrame + std::min(3, count / 18));
      // Off screen below the view's bottom by more than 48 px.
      if (static_cast<int>(y - kViewTop) > 400 + 48) {
        EXPECT_EQ(span->state, ENEMY_FREE) << "count " << count;
        freed = true;
        break;
      }
      ASSERT_EQ(span->state, 4) << "count " << count;
      EXPECT_EQ(span->frame, wantFrame) << "count " << count;
      EXPECT_DOUBLE_EQ(span->y, y) << "count " << count;
    }
    EXPECT_TRUE(freed);
  }
}

// ---- struts and girder ----------------------------------------------------------

TEST_F(BridgeTest, EndStrutsShowWhereTheNeighbouringCellIsOpenAndNeverOffTheMap) {
  // The 40-column map; a gap, one span; the strut frames after a standing
  // update (-1 hidden, 0 the left end, 1 the right end).
  struct Case {
    const char* name;
    int gapFrom, gapTo;
    int col;
    int32_t left, right;
  };
  const Case cases[] = {
      {"ground on both sides", 11, 13, 12, -1, -1},
      {"open on the right", 11, 14, 12, -1, 1},
      {"open on the left", 10, 13, 12, 0, -1},
      {"at column 1, the map's edge on its left", 0, 3, 1, -1, 1},
      {"at column 0, reaching off the map", 0, 2, 0, -1, 1},
      {"at the last column but one", 36, 39, 38, 0, -1},
      {"at the last column, reaching off the map", 37, 39, 39, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    OpenGap(c.gapFrom, c.gapTo);
    Enemy* span = SpawnSpan(c.col);
    ASSERT_NE(span, nullptr);
    Step(2);
    ASSERT_TRUE(Standing(span));
    const EnemyPart* left = BackPart(*span, 0);
    const EnemyPart* right = BackPart(*span, 1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->frame, c.left);
    EXPECT_EQ(right->frame, c.right);
    EXPECT_DOUBLE_EQ(left->x, span->x - 48);
    EXPECT_DOUBLE_EQ(right->x, span->x + 48);
  }
}

TEST_F(BridgeTest, StrutsGoWithTheCollapseAndTheGirderDropsInElevenPixelSteps) {
  OpenGap(11, 14);
  Enemy* span = SpawnSpan(12, 1);
  Step(2);
  EnemyPart* left = BackPart(*span, 0);
  EnemyPart* right = BackPart(*span, 1);
  EnemyPart* girder = BackPart(*span, 2);
  ASSERT_NE(girder, nullptr);
  EXPECT_EQ(right->frame, 1);
  EXPECT_DOUBLE_EQ(girder->x, span->x);
  EXPECT_DOUBLE_EQ(girder->y, span->y + 80);
  EXPECT_EQ(girder->frame, 0);
  const double girderY = girder->y;
  const double angle = girder->drawAngle;
  DamageEnemy(*span, kSpanHp);
  Step();  // the collapse
  EXPECT_EQ(girder->state, PART_DESTROYED);
  EXPECT_EQ(girder->frame, 1);
  // One fireball on the girder, in layer 0 (the span's own collapse
  // explosions burn in layer 1).
  int flames = 0;
  for (int slot = 0; slot < 256; ++slot) {
    const Effect& e = EffectTable[slot];
    flames += e.state != EFFECT_FREE && e.kind == 12 && e.x == girder->x ? 1 : 0;
  }
  EXPECT_EQ(flames, 1);
  Step();
  EXPECT_EQ(left->state, PART_FREE);
  EXPECT_EQ(right->state, PART_FREE);
  // Counted from the collapse: 11 px and 11 units at every 8th count, a
  // fireball at the camera's bottom bound every 16th.
  for (int count = 1; count <= 16; ++count) {
    if (count > 1) Step();
    SCOPED_TRACE(testing::Message() << "count " << count);
    EXPECT_EQ(GirderLooseFrames(*girder), count);
    EXPECT_DOUBLE_EQ(girder->y, girderY + 11 * (count / 8));
    EXPECT_DOUBLE_EQ(girder->drawAngle, angle + 11 * (count / 8));
  }
  int trail = 0;
  for (int slot = 256; slot < 600; ++slot) {
    const Effect& e = EffectTable[slot];
    trail += e.state != EFFECT_FREE && e.kind == 11 && e.x == girder->x &&
                     std::abs(e.y - CameraBoundBottom) < 4
                 ? 1
                 : 0;
  }
  EXPECT_EQ(trail, 1);
  ASSERT_EQ(span->state, 4);
  span->state = ENEMY_FREE;  // gone out of the view
  Step(2);
  EXPECT_EQ(girder->state, PART_FREE) << "the girder goes with its span";
}

// ---- failures ----------------------------------------------------------------------

TEST_F(BridgeTest, ASpanThatFindsThePartPoolFullLeavesNoCellsBehind) {
  // Free part slots before the span's set-up: none (its first strut fails)
  // or two (its girder fails).
  for (int freeSlots : {0, 2}) {
    SCOPED_TRACE(testing::Message() << freeSlots << " free part slots");
    SetUp();
    OpenGap(11, 13);
    for (int i = freeSlots; i < kEnemyPartPoolSize; ++i) EnemyPartPool[i].state = PART_ACTIVE;
    Enemy* span = SpawnSpan(12, 1);
    Step(2);  // the set-up, then the release of what it built
    EXPECT_EQ(span->state, ENEMY_FREE);
    for (int col : {11, 12, 13}) EXPECT_EQ(Cell(col), 0) << "column " << col;
    for (int i = 0; i < freeSlots; ++i) EXPECT_EQ(EnemyPartPool[i].state, PART_FREE);
  }
}

// ---- the stages it serves ------------------------------------------------------------

TEST_F(BridgeTest, SpansWithTheirStrutsAndGirderStandOnStagesSixSevenAndEight) {
  for (int16_t stage : {6, 7, 8}) {
    SCOPED_TRACE(testing::Message() << "stage " << stage);
    SetUp();
    OnStage(stage);
    OpenGap(11, 14);
    Enemy* span = SpawnSpan(12, 1);
    Step(2);
    EXPECT_EQ(Cell(12), kStandingCell);
    ASSERT_NE(BackPart(*span, 1), nullptr);
    EXPECT_EQ(BackPart(*span, 1)->frame, 1);
    ASSERT_NE(BackPart(*span, 2), nullptr);
    EXPECT_DOUBLE_EQ(BackPart(*span, 2)->y, span->y + 80);
  }
}

// ---- the mech on the bridge ----------------------------------------------------------

TEST_F(BridgeTest, TheMechStandsOnABridgeAndFallsWithTheSpanUnderIt) {
  using mech_on_stage::WorldFrame;
  OpenGap(11, 21);  // ground at 10 only
  std::vector<Enemy*> spans;
  for (int col : {12, 15, 18}) spans.push_back(SpawnSpan(col));
  Step();
  // Standing on the last span, its feet on the floor row's top.
  const double standY = kFloorRow * 32 - 32;
  mech_on_stage::PlaceMech(18 * 32 + 16, standY);
  for (int i = 0; i < 30; ++i) WorldFrame();
  EXPECT_EQ(PlayerAirState, 0);
  EXPECT_DOUBLE_EQ(PlayerY, standY);
  // The span nearest the ground is shot down: the chain beyond is cut off
  // and goes, and the mech with it.
  DamageEnemy(*spans[0], kSpanHp);
  for (int i = 0; i < 20; ++i) WorldFrame();
  EXPECT_EQ(spans[2]->state, 4);
  EXPECT_NE(PlayerAirState, 0);
  EXPECT_GT(PlayerY, standY + 20);
}

}  // namespace
