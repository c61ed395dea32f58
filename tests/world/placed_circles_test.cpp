// The quick forms of the enemy hit tests that the busy passes use: circles
// placed once and kept while their owner stands still, and a reach test that
// rules a far circle out without placing any. Each must answer exactly as
// the plain test does, hit point and all, for enemies and parts turned,
// flipped and offset every way.
#include <gtest/gtest.h>

#include <cstdint>

#include "world/enemy_fixture.h"
#include "world/enemy_hits.h"

namespace {

class PlacedCirclesTest : public enemy_test::EnemyWorldTest {
 protected:
  uint32_t seed_ = 5;
  int Random(int n) {
    seed_ = seed_ * 1103515245u + 12345u;
    return static_cast<int>((seed_ >> 8) % static_cast<uint32_t>(n));
  }

  // Circles of random size and offset; a radius of -1 ends the list early.
  template <size_t N>
  void RandomCircles(int16_t (&radius)[N], int16_t (&offsetX)[N], int16_t (&offsetY)[N]) {
    const int count = 1 + Random(static_cast<int>(N));
    for (size_t i = 0; i < N; ++i) {
      radius[i] = static_cast<int16_t>(static_cast<int>(i) < count ? Random(30) : -1);
      offsetX[i] = static_cast<int16_t>(Random(81) - 40);
      offsetY[i] = static_cast<int16_t>(Random(81) - 40);
    }
  }

  Enemy& RandomEnemy(int slot) {
    Enemy& e = PlaceEnemy(slot, 200 + Random(200) + Random(100) / 64.0, 150 + Random(150), 10, 40);
    RandomCircles(e.hitRadius, e.hitOffsetX, e.hitOffsetY);
    e.facing = static_cast<int16_t>(Random(4));
    e.bodyAngle = static_cast<int16_t>(Random(1024));
    e.visualOffsetY = static_cast<int16_t>(Random(41) - 20);
    e.contactMode = static_cast<int16_t>(Random(4));
    return e;
  }

  void RandomizePart(EnemyPart& p) {
    RandomCircles(p.hitRadius, p.hitOffsetX, p.hitOffsetY);
    p.facing = static_cast<int16_t>(Random(5) == 0 ? 1 : 3 * Random(2));
    p.drawAngle = static_cast<int16_t>(Random(1024));
    p.visualOffsetY = static_cast<int16_t>(Random(21) - 10);
    p.shotTestMode = static_cast<int16_t>(Random(4));
    p.damageMode = static_cast<int16_t>(Random(3) - 1);
    if (Random(6) == 0) p.state = PART_DESTROYED;
  }
};

TEST_F(PlacedCirclesTest, AShotRingMeetsThePlacedTargetExactlyAsThePlainTest) {
  int hits = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Enemy& e = RandomEnemy(200);
    // Up to a dozen parts, more armour than the placed target keeps.
    const int parts = Random(13);
    for (int i = 0; i < parts; ++i) {
      EnemyPart& p = PlacePart(i, e, i, Random(61) - 30, Random(61) - 30, 8, 20);
      RandomizePart(p);
    }
    PlacedShotTarget placed;
    for (int ring = 0; ring < 40; ++ring) {
      const double x = e.x + Random(161) - 80 + Random(100) / 100.0, y = e.y + Random(161) - 80;
      const auto radius = static_cast<int16_t>(Random(40) - 2);
      double wantX = -1, wantY = -1, gotX = -1, gotY = -1;
      int16_t wantR = -1, gotR = -1, wantPart = -2, gotPart = -2;
      const int16_t want = HitTestEnemyAndParts(0, x, y, radius, e, wantPart, 1, wantX, wantY, wantR, 0);
      const int16_t got = HitTestPlacedShotTarget(x, y, radius, e, placed, gotPart, gotX, gotY, gotR);
      ASSERT_EQ(got, want);
      ASSERT_EQ(gotPart, wantPart);
      ASSERT_EQ(gotX, wantX);
      ASSERT_EQ(gotY, wantY);
      ASSERT_EQ(gotR, wantR);
      hits += want >= -1;
    }
  }
  EXPECT_GT(hits, 1000);  // the cases meet their targets often enough to count
}

TEST_F(PlacedCirclesTest, APartMeetsACircleExactlyAsThePlainTest) {
  Enemy& owner = PlaceEnemy(200, 300, 200);
  int hits = 0;
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE(round);
    EnemyPart& p = PlacePart(0, owner, 0, Random(61) - 30, Random(61) - 30);
    RandomizePart(p);
    const PlacedPartCircles placed = PlacePartCircles(p);
    const double x = p.x + Random(121) - 60, y = p.y + Random(121) - 60 + Random(100) / 100.0;
    const auto radius = static_cast<int16_t>(Random(30));
    double wantX = -1, wantY = -1, gotX = -1, gotY = -1;
    int16_t wantR = -1, gotR = -1;
    const int16_t want = HitTestEnemyPartCircles(x, y, radius, p, wantX, wantY, wantR);
    ASSERT_EQ(HitTestPlacedPartCircles(x, y, radius, p, placed, gotX, gotY, gotR), want);
    ASSERT_EQ(gotX, wantX);
    ASSERT_EQ(gotY, wantY);
    ASSERT_EQ(gotR, wantR);
    hits += want >= -1;
  }
  EXPECT_GT(hits, 300);
}

// Whatever the turn, a circle the reach test rules out touches none of the
// enemy's circles; and it does rule out circles well clear of the enemy.
TEST_F(PlacedCirclesTest, TheReachTestRulesOutOnlyCirclesThatTouchNothing) {
  int ruledOut = 0, hits = 0;
  for (int round = 0; round < 20000; ++round) {
    SCOPED_TRACE(round);
    Enemy& e = RandomEnemy(200);
    e.contactMode = 2;
    const double x = e.x + Random(301) - 150 + Random(100) / 100.0, y = e.y + Random(301) - 150;
    const auto radius = static_cast<int16_t>(1 + Random(30));
    double hx = 0, hy = 0;
    int16_t hr = 0;
    const bool touches = HitTestEnemyCircles(x, y, radius, e, hx, hy, hr);
    const bool beyond = GetEnemyCircleReach(e).Excludes(x, y, radius);
    ASSERT_FALSE(beyond && touches);
    ruledOut += beyond;
    hits += touches;
  }
  EXPECT_GT(ruledOut, 2000);
  EXPECT_GT(hits, 2000);
}

}  // namespace
