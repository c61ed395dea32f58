// The breakable tile block as stages 22 and 39 build it: each stage's body
// box, hit circles and view margin, the fields a stage's own blocks start
// with, and the break: a 16-frame shake and its blasts (small ones 48 px
// either side, on stage 39 a medium one at the centre as well), shown only
// while the block lies within its stage's margin of the view.
#include <gtest/gtest.h>

#include <cstdint>

#include "stages/stage_harness.h"
#include "stages/stage22_tentacle_boss.h"
#include "stages/stage39_walker_boss.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

using stage_harness::Code;

// The block's map cell: its centre at (336, 272).
constexpr int kCol = 10;
constexpr int kRow = 8;
constexpr double kBlockX = kCol * 32 + 16;
constexpr double kBlockY = kRow * 32 + 16;

struct StageBlock {
  const char* name;
  int16_t stage;
  int32_t code;
  int16_t halfWidth, up, down;
  double viewMargin;
  int circles;  // hit circles of radius 17 along its middle
  double blastMargin;
  bool centreBlast;
};
constexpr StageBlock kStageBlocks[] = {
    {"stage 22", 22, Code(3, kStage22BlockType), 96, 17, 17, 96, 8, 192, false},
    {"stage 39", 39, Code(1, kStage39FloorBlockType), 48, 48, 48, 48, 0, 96, true},
};

class BreakableBlockTest : public stage_harness::StageSetTest {
 public:
  // A fresh block of the stage, after its set-up frame.
  static Enemy& PlaceBlock(const StageBlock& s, int32_t angle = 0) {
    ResetSolidEnemyList();
    ResetAllEnemies();
    for (Effect& effect : EffectTable) effect = Effect{};
    CameraX = 0;
    OnStage(s.stage);
    Enemy* e = SpawnEnemy(s.code, kBlockX, kBlockY, angle, kCol, kRow, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_NE(e, nullptr);
    Step();
    return *e;
  }
  // A live explosion core of this kind at (x, y) among the enemies' effects.
  static bool CoreAt(int32_t kind, double x, double y) {
    for (int16_t s = kEffectLayerFirst[1]; s < kEffectLayerEnd[1]; ++s) {
      const Effect& fx = EffectTable[s];
      if (fx.state > 0 && fx.kind == kind && fx.x == x && fx.y == y) return true;
    }
    return false;
  }
  static int LiveEffects() {
    int n = 0;
    for (const Effect& fx : EffectTable) n += fx.state > 0 ? 1 : 0;
    return n;
  }
};

TEST_F(BreakableBlockTest, EachStagesBlockStandsWithItsOwnBoxCirclesAndMargin) {
  for (const StageBlock& s : kStageBlocks) {
    SCOPED_TRACE(s.name);
    Enemy& block = PlaceBlock(s);
    ASSERT_EQ(block.state, ENEMY_ACTIVE);
    EXPECT_EQ(block.frame, -1) << "the terrain pictures show it";
    EXPECT_EQ(block.contactMode, 3);
    EXPECT_EQ(block.solidKind, kSolidKindCrushable);
    EXPECT_EQ(block.pushStrength, 0);
    EXPECT_EQ(block.boxHalfWidth, s.halfWidth);
    EXPECT_EQ(block.boxUp, s.up);
    EXPECT_EQ(block.boxDown, s.down);
    EXPECT_EQ(block.probeDistance, s.halfWidth);
    EXPECT_DOUBLE_EQ(block.viewMargin, s.viewMargin);
    int circles = 0;
    for (int i = 0; i < kEnemyHitCircles; ++i) {
      if (block.hitRadius[i] != 17) continue;
      EXPECT_EQ(block.hitOffsetX[i], -56 + 16 * i) << i;
      EXPECT_EQ(block.hitOffsetY[i], 0) << i;
      ++circles;
    }
    EXPECT_EQ(circles, s.circles);
  }
}

// Stage 22's block over a hole starts still and unturned whatever its spawn
// gave it; stage 39's floor block keeps its spawn's angle and starts uncracked.
TEST_F(BreakableBlockTest, AStagesOwnFieldsAreSetWithTheBlock) {
  const Enemy& hole = PlaceBlock(kStageBlocks[0], 300);
  EXPECT_EQ(hole.bodyAngle, 0);
  EXPECT_EQ(hole.spawnAngle, 0);
  EXPECT_DOUBLE_EQ(hole.speed, 2.0);
  EXPECT_EQ(hole.subState, 0);

  Enemy& floor = PlaceBlock(kStageBlocks[1], 300);
  EXPECT_EQ(floor.bodyAngle, 300);
  EXPECT_EQ(floor.spawnAngle, 300);
  EXPECT_DOUBLE_EQ(floor.speed, 0);
  EXPECT_EQ(Stage39BlockCracked(floor), 0);
}

// The view's right edge lies at screen x 640: a block whose centre is just
// within the stage's margin beyond it blasts, one a pixel further does not.
// The shake comes either way.
TEST_F(BreakableBlockTest, TheBreakShakesAndBlastsOnlyNearTheView) {
  for (const StageBlock& s : kStageBlocks) {
    for (const bool within : {true, false}) {
      SCOPED_TRACE(testing::Message() << s.name << (within ? ", within the margin" : ", beyond it"));
      Enemy& block = PlaceBlock(s);
      ASSERT_EQ(block.state, ENEMY_ACTIVE);
      ASSERT_EQ(LiveEffects(), 0);
      ShakeOn = 0;
      ShakeDuration = 0;
      ShakeX = 0;  // the shake's offset moves the view's edges
      ShakeY = 0;
      CameraX = kViewWidth + s.blastMargin - kBlockX + (within ? 0 : 1);
      block.state = ENEMY_DESTROYED;
      Step();
      EXPECT_EQ(block.state, ENEMY_WRECK_FALLING);
      EXPECT_EQ(ShakeOn, 1);
      EXPECT_EQ(ShakeDuration, 16);
      if (!within) {
        EXPECT_EQ(LiveEffects(), 0);
        continue;
      }
      EXPECT_TRUE(CoreAt(EFFECT_ALT_FIREBALL_SMALL, kBlockX - 48, kBlockY));
      EXPECT_TRUE(CoreAt(EFFECT_ALT_FIREBALL_SMALL, kBlockX + 48, kBlockY));
      EXPECT_EQ(CoreAt(EFFECT_ALT_FIREBALL_MEDIUM, kBlockX, kBlockY), s.centreBlast);
    }
  }
}

}  // namespace
