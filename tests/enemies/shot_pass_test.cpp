// The shots a target walks in a band pass: every shot whose rings could reach
// the target's circles, every beam and every shot asking for a target, in
// slot order; and a shot asking for a target still ends up holding the
// nearest point in sight, whatever order the targets come in.
#include "enemies/shot_reach.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "world/enemy_fixture.h"
#include "world/map_fixture.h"

namespace {

class ShotPassTest : public enemy_test::EnemyWorldTest {
 protected:
  void SetUp() override {
    EnemyWorldTest::SetUp();
    ClearBehaviourRoutes();
  }
  void TearDown() override {
    CloseShotPass();
    ClearBehaviourRoutes();
  }

  static std::vector<int16_t> Gathered(const HitBox& box) {
    int16_t slots[kShotPoolSize];
    const int count = GatherShotsToTest(box, slots);
    return std::vector<int16_t>(slots, slots + count);
  }
};

TEST_F(ShotPassTest, ATargetWalksTheShotsThatReachItsBoxBeamsAndShotsAskingForTargets) {
  // The target's circles lie in [100, 140] x [100, 130]. A shot reaches as
  // far as its ring's distance, side and radius, plus one unit of slack.
  struct Case {
    const char* name;
    int16_t slot;
    double x, y;
    double distance;
    bool impact, beam, asks;
    bool walked;
  };
  const Case cases[] = {
      {"inside the box", 3, 120, 115, 0, false, false, false, true},
      {"reach ending on the left edge", 5, 95, 115, 0, false, false, false, true},
      {"reach ending short of the left edge", 6, 94.5, 115, 0, false, false, false, false},
      {"far off, a beam", 9, 600, 400, 0, false, true, false, true},
      {"far off, asking for a target", 10, 600, 400, 0, false, false, true, true},
      {"far off, neither", 11, 600, 400, 0, false, false, false, false},
      {"inside, but no longer flying", 12, 120, 115, 0, true, false, false, false},
      {"rings set far out reach back from below", 20, 120, 200, 70, false, false, false, true},
      {"touching the bottom right corner", 40, 145, 135, 0, false, false, false, true},
      {"below the box", 41, 120, 136, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    PlaceShot(c.slot, c.x, c.y, 10);
    Shots.ringDistance[c.slot][0] = c.distance;
    if (c.impact) Shots.state[c.slot] = SHOT_IMPACT;
    Shots.beam[c.slot] = c.beam ? 1 : 0;
    Shots.beamHitState[c.slot] = c.asks ? 1 : 0;
  }
  const HitBox box{100, 100, 140, 130};
  std::vector<int16_t> want, asking;
  for (const Case& c : cases) {
    if (c.walked) want.push_back(c.slot);
    if (c.beam || c.asks) asking.push_back(c.slot);
  }

  OpenShotPass();
  EXPECT_EQ(Gathered(box), want);
  // The rule each target applies shot by shot picks the same ones.
  std::vector<int16_t> touched;
  for (const Case& c : cases) {
    if (!c.impact && (c.beam || c.asks || ShotMayTouch(c.slot, box))) touched.push_back(c.slot);
  }
  EXPECT_EQ(touched, want);
  // A target with no circles only hears from beams and shots asking for one.
  EXPECT_EQ(Gathered(HitBox{}), asking);
  CloseShotPass();

  // Outside a pass every slot is walked.
  const std::vector<int16_t> all = Gathered(box);
  ASSERT_EQ(all.size(), static_cast<size_t>(kShotPoolSize));
  for (int16_t s = 0; s < kShotPoolSize; ++s) EXPECT_EQ(all[s], s);
}

// A band pass walks the list for hundreds of targets; however it speeds up
// the later walks, each must keep exactly the shots the plain rule keeps.
TEST_F(ShotPassTest, EveryWalkOfABusyPassKeepsTheShotsThePlainRuleKeeps) {
  uint32_t seed = 7;
  auto random = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  };
  for (int16_t s = 0; s < kShotPoolSize; ++s) {
    PlaceShot(s, random(1700) - 200 + random(100) / 100.0, random(900) - 100, 10,
              static_cast<int16_t>(1 + random(60)));
    Shots.ringDistance[s][0] = random(100);
    Shots.ringSide[s][0] = static_cast<int16_t>(random(9) - 4);
    if (random(8) == 0) Shots.state[s] = SHOT_IMPACT;
    Shots.beam[s] = random(20) == 0 ? 1 : 0;
    Shots.beamHitState[s] = random(20) == 0 ? 1 : 0;
  }
  // Shots far off, and positions that are no number at all.
  Shots.x[17] = 1e7;
  Shots.y[18] = -1e7;
  Shots.x[19] = std::numeric_limits<double>::quiet_NaN();
  Shots.y[20] = std::numeric_limits<double>::infinity();
  OpenShotPass();
  for (int walk = 0; walk < 600; ++walk) {
    HitBox box;
    const int kind = random(10);
    if (kind == 0) {
      box = HitBox{};  // no circles
    } else if (kind == 1) {
      box = HitBox{-std::numeric_limits<double>::infinity(), 0, 50, 50};
    } else if (kind == 2) {
      box = HitBox{5e6, 5e6, 2e7, 2e7};  // beyond every ordinary shot
    } else {
      const double left = random(1900) - 300 + random(100) / 100.0, top = random(1100) - 200;
      box = HitBox{left, top, left + random(200), top + random(150)};
    }
    std::vector<int16_t> want;
    for (int16_t s = 0; s < kShotPoolSize; ++s) {
      if (Shots.state[s] != SHOT_ACTIVE) continue;
      if (Shots.beam[s] == 1 || Shots.beamHitState[s] != 0 || ShotMayTouch(s, box)) want.push_back(s);
    }
    ASSERT_EQ(Gathered(box), want) << "walk " << walk << " box " << box.left << "," << box.top << " - "
                                   << box.right << "," << box.bottom;
  }
}

// Band 0 runs its enemies one after another in one shot pass, where each
// once opened a pass of its own. Twelve band-0 enemies with two armour-less
// parts each lie under a rain of shots, many of which could stop on more
// than one part: the shared pass must give every part the hits, and every
// shot the end, that the enemies' own passes gave.
TEST_F(ShotPassTest, Band0InOnePassHitsAsEachEnemyInItsOwnPass) {
  constexpr int kEnemies = 12;
  struct Outcome {
    std::vector<int32_t> partHp;
    std::vector<int16_t> shotState;
    std::vector<int16_t> shotAsked;
    int stopped = 0;
  };
  auto lay = [] {
    ResetAllEnemies();
    ResetAllEnemyParts();
    ResetAllShots();
    SeedGameRandom(1);
    for (int i = 0; i < kEnemies; ++i) {
      Enemy& e = PlaceEnemy(i, 100 + 40 * i, 200 + 10 * (i % 3));
      PlacePart(2 * i, e, 0, -10, -6, 8, 1000);
      PlacePart(2 * i + 1, e, 1, 10, 6, 8, 1000);
    }
    uint32_t seed = 11;
    for (int16_t s = 0; s < 60; ++s) {
      seed = seed * 1103515245u + 12345u;
      const double x = 80 + (seed >> 8) % 480;
      seed = seed * 1103515245u + 12345u;
      PlaceShot(s, x, 185 + (seed >> 8) % 50, 7, static_cast<int16_t>(2 + s % 14));
    }
    Shots.beamHitState[5] = 1;  // one asks for a target
  };
  auto outcome = [] {
    Outcome o;
    for (int i = 0; i < 2 * kEnemies; ++i) o.partHp.push_back(EnemyPartPool[i].hp);
    for (int16_t s = 0; s < 60; ++s) {
      o.shotState.push_back(Shots.state[s]);
      o.shotAsked.push_back(Shots.beamHitState[s]);
      o.stopped += Shots.state[s] == SHOT_IMPACT;
    }
    return o;
  };

  lay();
  for (int16_t slot = 0; slot < kEnemies; ++slot) UpdateEnemy(EnemyPool[slot], slot);
  const Outcome own = outcome();
  lay();
  UpdateEnemySlotRange(0, kEnemies);
  const Outcome shared = outcome();

  // Shots were stopped, and some could have met more than the one part
  // that took them.
  EXPECT_GT(own.stopped, 10);
  EXPECT_LT(own.stopped, 60);
  EXPECT_EQ(shared.partHp, own.partHp);
  EXPECT_EQ(shared.shotState, own.shotState);
  EXPECT_EQ(shared.shotAsked, own.shotAsked);
  EXPECT_FALSE(ShotPassOpen);
}

// A blast's rings share its centre and grow by 8 (8 to 64), each weaker by
// an eighth. An enemy of radius 16 at distance d is met by the rings of
// radius above d - 16 and takes the damage of the first of them.
TEST_F(ShotPassTest, ABlastHurtsByTheInnermostRingThatReachesTheEnemy) {
  struct Case {
    double distance;
    int32_t wantHp;  // 1000 less 80 times the first reaching ring's factor
  };
  const Case cases[] = {
      {10, 920},    // every ring: the first, factor 1
      {23.9, 920},  // 8 + 16 reaches past 23.9
      {24, 930},    // ring 1 (16): factor 0.875
      {50, 960},    // ring 4 (40): factor 0.5
      {79.9, 990},  // ring 7 (64): factor 0.125
      {80, 1000},   // none reaches
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    ResetAllEnemies();
    ResetAllShots();
    Enemy& e = PlaceEnemy(200, 300, 200, 16, 1000);
    e.contactMode = 2;
    PlaceShot(3, 300 + c.distance, 200, 80);
    Shots.projectile[3] = 0;
    for (int16_t ring = 0; ring < kShotRings; ++ring) {
      SetShotRing(3, ring, static_cast<int16_t>(8 * (ring + 1)), 0, 0, 1.0 - ring * 0.125);
    }
    UpdateEnemyRange(PlayerX, PlayerY, 200, 201);
    EXPECT_EQ(e.hp, c.wantHp);
  }
}

// A homing shot at (320, 100) asks for a target. Column 7 (x 224-256) is a
// wall. The enemies, in slot order as the table gives them:
//   far    (320, 350), in sight, 250 away;
//   hidden (200, 100), behind the wall, 120 away;
//   near   (520, 100), in sight, 200 away;
//   low    (320, 380) drawn 200 higher, so it offers (320, 180), 80 away,
//          though it is seen along the line to (320, 380), 280 away.
TEST_F(ShotPassTest, AShotAskingForATargetHoldsTheNearestPointInSightInAnyOrder) {
  map_test::FillTileColumn(7);
  struct Target {
    double x, y, visualOffsetY;
  };
  const Target far{320, 350, 0}, hidden{200, 100, 0}, near{520, 100, 0}, low{320, 380, -200};
  struct Case {
    const char* name;
    std::vector<Target> order;
    double wantX, wantY;
  };
  const Case cases[] = {
      {"far first", {far, hidden, near}, 520, 100},
      {"near first", {near, hidden, far}, 520, 100},
      {"hidden last", {far, near, hidden}, 520, 100},
      {"the lowered one offers its drawn place", {near, far, low, hidden}, 320, 180},
      {"the lowered one first", {low, near, hidden, far}, 320, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAllEnemies();
    ResetAllShots();
    PlaceShot(0, 320, 100, 10);
    Shots.beamHitState[0] = 1;
    int slot = 200;
    for (const Target& t : c.order) {
      Enemy& e = PlaceEnemy(slot++, t.x, t.y, 16, 50);
      e.visualOffsetY = t.visualOffsetY;
    }
    UpdateEnemyRange(PlayerX, PlayerY, 200, static_cast<int16_t>(slot));
    EXPECT_EQ(Shots.beamHitState[0], 2);
    EXPECT_EQ(Shots.beamHitX[0], c.wantX);
    EXPECT_EQ(Shots.beamHitY[0], c.wantY);
  }
}

}  // namespace
