// The shot pool: spawning, damage rings, the kinds' flight and ends, and
// their meetings with terrain, solid enemies and the mech.
#include "world/shots.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "world/enemy_pools.h"
#include "world/map_fixture.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"
#include "world/weapons.h"
#include "world/world_draw.h"

namespace {

using map_test::FillTileColumn;
using map_test::FillTileRow;

// A 40 x 20 map (1280 x 640 px), every cell empty, the camera at the origin so
// the view covers x 0-640 and y 0-400. The mech stands at (320, 200).
class ShotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildSinCosTables();
    map_test::UseEmptyMap(40, 20);
    ResetAllEnemies();
    ResetAllShots();
    CameraX = CameraY = 0;
    ShakeX = ShakeY = 0;
    StageNumber = 1;
    ControlMode = 0;
    FrameCounter = 100;
    PlayerX = 320;
    PlayerY = 200;
    PlayerHp = 200;
    PlayerDeathCounter = 0;
    PlayerInvulnerable = 0;
    PlayerBob = 0;
    PlayerBodyFlag = 0;
    PlayerHipHeight = 0;
    PlayerAimAngle = 0;
    PlayerPose = 3;
    GunPivotX = 100;
    GunPivotY = 200;
    MuzzleClear = 1;
    LightningCharge = 0;
    SeedGameRandom(1);
  }

  // Updates the whole pool once, player shots first, as the world step does.
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      UpdateShotRange(0, 97);
      UpdateShotRange(97, 193);
    }
  }

  // The wall kinds a shot may meet; map cells and solid enemies stop shots,
  // cells placed at run time do not.
  enum Wall { MAP_CELL, PLACED_CELL, SOLID_ENEMY };
  struct WallCase {
    const char* name;
    Wall wall;
    bool stops;
  };
  static constexpr WallCase kWallCases[] = {{"map cell", MAP_CELL, true},
                                            {"placed cell", PLACED_CELL, false},
                                            {"solid enemy", SOLID_ENEMY, true}};
  void BuildWall(Wall wall, int col) {
    if (wall == MAP_CELL) FillTileColumn(col);
    if (wall == PLACED_CELL) FillTileColumn(col, kPlacedTile + 1);
    if (wall == SOLID_ENEMY) map_test::AddSolidBlock(400, col * 32 + 16, 320, 16, 320, 320);
  }
};

// ---- spawning -------------------------------------------------------------------------

TEST_F(ShotsTest, SpawnRefusesSlotsOutsideThePoolAndWritesNothing) {
  for (int16_t slot : {int16_t{-1}, int16_t{-2}, int16_t{-32768}, int16_t{193}, int16_t{32767}}) {
    SCOPED_TRACE(slot);
    SpawnShotAt(slot, HANDGUN_BULLET, 1, 50, 60, 0, 0, 0, -1);
    FirePlayerShot(slot, RIFLE_BULLET, 1, 32, 6, 0);
    SetShotRing(slot, 0, 4, 0, 0, 1.0);
  }
  for (int slot = 0; slot < kShotPoolSize; ++slot) {
    ASSERT_EQ(Shots.state[slot], SHOT_FREE) << slot;
    ASSERT_EQ(Shots.kind[slot], 0) << slot;
    ASSERT_EQ(Shots.ringRadius[slot][0], 0) << slot;
  }
}

// Spawning must overwrite a used slot's leftovers. An angle of -24 wraps to 1000, so a full turn
// is 1024 units. Frame 4, ring factor 1.0, draw scale 100 and parent -1 are the values every fresh
// slot is expected to get.
TEST_F(ShotsTest, SpawnResetsTheSlotAndWrapsTheAngle) {
  // These stale values are planted so the assertions below prove SpawnShotAt clears them rather
  // than finding them already zero.
  Shots.trailAlpha[5] = 200;
  Shots.ringRadius[5][3] = 9;
  SpawnShotAt(5, RIFLE_BULLET, 2, 10.5, 20.5, -24, 7, 1.5, 3);
  EXPECT_EQ(Shots.state[5], SHOT_SPAWNED);
  EXPECT_EQ(Shots.kind[5], RIFLE_BULLET);
  EXPECT_EQ(Shots.level[5], 2);
  EXPECT_EQ(Shots.moveAngle[5], 1000);
  EXPECT_EQ(Shots.drawAngle[5], 1000);
  EXPECT_EQ(Shots.spawnParam[5], 7);
  EXPECT_EQ(Shots.blastScale[5], 1.5);
  EXPECT_EQ(Shots.groupId[5], 3);
  EXPECT_EQ(Shots.frame[5], 4);
  EXPECT_EQ(Shots.trailAlpha[5], 0);
  EXPECT_EQ(Shots.ringRadius[5][3], 0);
  EXPECT_EQ(Shots.ringFactor[5][3], 1.0);
  EXPECT_EQ(Shots.drawScale[5], 100.0);
  EXPECT_EQ(Shots.parentSlot[5], -1);
}

// Traced from pivot (100, 200), barrel 32, side 6. Aim 0 gives (132, 206). Aim 512 gives (68,
// 206), so the side offset stays below the pivot. Aim 256 (down) gives (94, 232). Aim 768 (up)
// gives (94, 168). Facing down or up, the side offset moves x left by 6.
TEST_F(ShotsTest, PlayerShotLeavesTheMuzzleOnTheSideTheMechFaces) {
  struct Case {
    int16_t aim;
    double wantX, wantY;
  };
  // Gun pivot (100, 200), barrel 32, side offset 6: aiming right the muzzle
  // lies 6 px below the barrel line, aiming left the side flips.
  const Case cases[] = {{0, 132, 206}, {512, 68, 206}, {256, 94, 232}, {768, 94, 168}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aim);
    PlayerAimAngle = c.aim;
    FirePlayerShot(3, HANDGUN_BULLET, 1, 32, 6, 10);
    EXPECT_NEAR(Shots.x[3], c.wantX, 1e-9);
    EXPECT_NEAR(Shots.y[3], c.wantY, 1e-9);
    // The move angle is the aim plus the spread argument (10 here), wrapped into the 1024-unit
    // turn.
    EXPECT_EQ(Shots.moveAngle[3], WrapAngleInt(static_cast<int16_t>(c.aim + 10)));
    // The raw side offset is kept exactly as passed, whichever side it ends up on.
    EXPECT_EQ(Shots.muzzleSideRaw[3], 6);
  }
}

// Hostile spawns scan upward from slot 97, the start of the second range that Step updates. The
// first goes to 97 and the next to 98.
TEST_F(ShotsTest, HostileShotsTakeTheFirstFreeSlotAboveThePlayersAndNothingWhenFull) {
  SpawnHostileShot(HOSTILE_SHOT, 10, 20, 300, 5);
  EXPECT_EQ(Shots.state[97], SHOT_SPAWNED);
  EXPECT_EQ(Shots.blastScale[97], 5);
  SpawnHostileShot(HOSTILE_BLAST, 10, 20, 0, 1);
  EXPECT_EQ(Shots.kind[98], HOSTILE_BLAST);
  // With every hostile slot busy, the spawn must be dropped. The loop below checks that it did not
  // spill into the player range 0-96.
  for (int slot = 97; slot < 193; ++slot) Shots.state[slot] = SHOT_ACTIVE;
  SpawnHostileShot(HOSTILE_SHOT, 10, 20, 0, 0);
  for (int slot = 0; slot < 97; ++slot) EXPECT_EQ(Shots.state[slot], SHOT_FREE);
}

// ---- rings ------------------------------------------------------------------------------

TEST_F(ShotsTest, RingsTurnWithTheShotAndTouchOnlyWhenOverlapping) {
  // Angle 256 points down, so a ring's distance runs along +y and a positive side offset moves x
  // left. Ring 1 (distance -10, side 5) therefore sits at (95, 90).
  SpawnShotAt(0, HANDGUN_BULLET, 1, 100, 100, 256, 0, 0, -1);  // pointing down
  SetShotRing(0, 0, 4, 10, 0, 1.0);   // centre (100, 110)
  SetShotRing(0, 1, 6, -10, 5, 0.5);  // centre (95, 90)
  struct Case {
    double x, y, radius;
    int16_t want;
  };
  const Case cases[] = {
      {100, 120, 6.5, 0},  // overlaps ring 0
      {100, 120, 6, -1},   // just touching: no hit
      {95, 80, 5, 1},      // only ring 1
      {100, 100, 20, 0},   // both: the lowest index counts
      {300, 300, 10, -1},
  };
  // Traced: (100, 120) is 10 px from ring 0's centre. Radius 6.5 gives 4 + 6.5 = 10.5 > 10, a hit.
  // Radius 6 gives exactly 10, so the overlap test is strict. (95, 80) is 10 px from ring 1 (6 + 5
  // = 11) and about 30 px from ring 0, so only ring 1 counts.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " r" << c.radius);
    EXPECT_EQ(HitTestShotRings(c.x, c.y, c.radius, 0), c.want);
  }
  // While the death counter is nonzero, the hit test reports no hit even for a circle sitting on
  // ring 0.
  PlayerDeathCounter = 1;
  EXPECT_EQ(HitTestShotRings(100, 110, 5, 0), -1);
}

// Ring 0 keeps the zero radius that spawning left, so the search stops there. Ring 1, radius 8 and
// centred on the point, is never reached.
TEST_F(ShotsTest, ARingListEndsAtTheFirstZeroRadius) {
  SpawnShotAt(0, HANDGUN_BULLET, 1, 100, 100, 0, 0, 0, -1);
  SetShotRing(0, 1, 8, 0, 0, 1.0);
  EXPECT_EQ(HitTestShotRings(100, 100, 4, 0), -1);
}

// A beam-hit state of 0 ignores offers. State 1 takes the first offer and moves to 2. From then on
// an offer replaces the stored point only if it lies nearer the shot at (0, 0). Here 80 loses to
// 50, and (0, -30), 30 px away, wins.
TEST_F(ShotsTest, RecordBeamHitKeepsTheNearestOfferedPointOnlyWhenAsked) {
  SpawnShotAt(0, MISSILE, 1, 0, 0, 0, 0, 0, -1);
  RecordBeamHit(0, 50, 0);
  EXPECT_EQ(Shots.beamHitState[0], 0);  // not asking
  Shots.beamHitState[0] = 1;
  RecordBeamHit(0, 50, 0);
  EXPECT_EQ(Shots.beamHitState[0], 2);
  RecordBeamHit(0, 80, 0);
  EXPECT_EQ(Shots.beamHitX[0], 50);
  RecordBeamHit(0, 0, -30);
  EXPECT_EQ(Shots.beamHitX[0], 0);
  EXPECT_EQ(Shots.beamHitY[0], -30);
}

// ---- blasts --------------------------------------------------------------------------------

TEST_F(ShotsTest, BlastBitesOnOddFramesFadingOver32CountsThenEnds) {
  // The blast is placed at (600, 40), far from the mech at (320, 200), so only its own timing is
  // observed. The loop records the damage on each update that leaves it alive.
  SpawnHostileShot(BLAST, 600, 40, 0, 1.0);
  std::vector<int32_t> damage;
  for (int update = 1; update <= 40 && Shots.state[97] != SHOT_FREE; ++update) {
    Step();
    if (Shots.state[97] != SHOT_FREE) damage.push_back(Shots.damage[97]);
  }
  ASSERT_EQ(damage.size(), 32u);
  // 80 x (33 - count) / 32 on frames with an odd frame count, 0 between.
  for (size_t i = 0; i < damage.size(); ++i) {
    // The bite falls on updates 2, 4, … 32. Update 2: 80 × 31 / 32 = 77.5, truncated to 77. Update
    // 32: 80 × 1 / 32 = 2.5, truncated to 2.
    const int count = static_cast<int>(i) + 1;
    const bool odd = (count - 1) % 2 == 1;
    EXPECT_EQ(damage[i], odd ? 80 * (33 - count) / 32 : 0) << "count " << count;
  }
  EXPECT_EQ(damage[1], 77);
  EXPECT_EQ(damage[31], 2);
}

// At blast scale 1.0, after one update ring i has radius 8 (i + 1) and factor 1 - i / 8.
TEST_F(ShotsTest, BlastRingsWidenBy8PercentAndWeakenOutward) {
  SpawnHostileShot(BLAST, 600, 40, 0, 1.0);
  Step();
  const int16_t wantRadius[8] = {8, 16, 24, 32, 40, 48, 56, 64};
  const double wantFactor[8] = {1, 0.875, 0.75, 0.625, 0.5, 0.375, 0.25, 0.125};
  for (int ring = 0; ring < 8; ++ring) {
    EXPECT_EQ(Shots.ringRadius[97][ring], wantRadius[ring]) << ring;
    EXPECT_EQ(Shots.ringFactor[97][ring], wantFactor[ring]) << ring;
  }
}

TEST_F(ShotsTest, OuterRingOfAHostileBlastHurtsTheMechByItsFactor) {
  // The blast sits 40 px right of the middle circle (radius 12): ring 3
  // (radius 32, factor 0.625) is the lowest that reaches any circle.
  SpawnHostileShot(HOSTILE_BLAST, PlayerX + 40, PlayerY + 2, 0, 1.0);
  Step();  // count 1: an even frame, no bite
  EXPECT_EQ(PlayerHp, 200);
  Step();  // count 2: 77 x 0.625
  // 77 × 0.625 = 48.125, truncated to 48.
  EXPECT_EQ(PlayerHp, 200 - 48);
}

// Player-side blasts go into slot 72 and enemy ones into slot 120, in the hostile range. All are
// centred on the mech. 34 updates outlast the 32-update life of a blast.
TEST_F(ShotsTest, GrenadeAndRocketBlastsNeverHurtTheMechButEnemyBlastsDo) {
  struct Case {
    const char* name;
    int32_t kind;
    int16_t level;
    bool hurts;
  };
  const Case cases[] = {{"grenade blast", GRENADE_BLAST, 1, false},
                        {"rocket blast", GRENADE_BLAST, 4, false},
                        {"blast", BLAST, 1, true},
                        {"hostile blast", HOSTILE_BLAST, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAllShots();
    PlayerHp = 200;
    PlayerInvulnerable = 0;
    SpawnShotAt(c.kind == GRENADE_BLAST ? 72 : 120, c.kind, c.level, PlayerX, PlayerY, 0, 0, 1.0, -1);
    Step(34);
    EXPECT_EQ(PlayerHp < 200, c.hurts);
  }
}

// Worked sizes. Grenade L2 is 1.2, giving rings 9.6 → 9 and 76.8 → 76. Grenade L3 is 1.4, giving
// 11 and 89. Rocket L1 becomes blast level 4 with size 1.05, giving 8 and 67. Rocket L3 becomes
// level 6 with size 1.47, giving 11.76 → 11 and 94.08 → 94.
TEST_F(ShotsTest, GrenadeFallsAndLeavesABlastSizedByItsLevel) {
  FillTileRow(12);  // floor at y 384
  struct Case {
    int32_t kind;
    int16_t level, blastLevel, innerRadius, outerRadius;
  };
  // Blast size 0.8 + 0.2 L for grenades, 0.84 + 0.21 (L - 3) for rockets,
  // whose blasts count from level 4; ring i is trunc(100 x size x 8 (i + 1) / 100).
  const Case cases[] = {{GRENADE, 1, 1, 8, 64},  {GRENADE, 2, 2, 9, 76}, {GRENADE, 3, 3, 11, 89},
                        {ROCKET, 1, 4, 8, 67},   {ROCKET, 3, 6, 11, 94}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " L" << c.level);
    ResetAllShots();
    // The grenade is lobbed up and right, the rocket flies straight down.
    const int16_t angle = c.kind == GRENADE ? 896 : 256;
    // Angle 896 is 128 units short of a full turn, 45° up and right. The group id 7 must be
    // carried over to the blast.
    SpawnShotAt(50, c.kind, c.level, 200, 300, angle, 0, 0, 7);
    if (c.kind == GRENADE) {
      Step();
      EXPECT_GT(Shots.vy[50], -8.4 * std::sin(M_PI / 4));  // gravity already pulls
    }
    // The blast is expected in slot 74 while the projectile in slot 50 becomes SHOT_DONE. Its y
    // must land within 12 px of the floor at 12 × 32 = 384.
    for (int i = 0; i < 200 && Shots.state[74] == SHOT_FREE; ++i) Step();
    ASSERT_EQ(Shots.kind[74], GRENADE_BLAST);
    EXPECT_EQ(Shots.level[74], c.blastLevel);
    EXPECT_EQ(Shots.groupId[74], 7);
    EXPECT_GE(Shots.y[74], 384 - 12);
    EXPECT_LE(Shots.y[74], 384 + 12);
    EXPECT_EQ(Shots.state[50], SHOT_DONE);
    EXPECT_EQ(Shots.ringRadius[74][0], c.innerRadius);
    EXPECT_EQ(Shots.ringRadius[74][7], c.outerRadius);
    // 40 more updates must free both the done projectile and the 32-update blast.
    Step(40);
    EXPECT_EQ(Shots.state[50], SHOT_FREE);
    EXPECT_EQ(Shots.state[74], SHOT_FREE);
  }
}

// ---- terrain and solid enemies ---------------------------------------------------------------

TEST_F(ShotsTest, ProjectilesPassPlacedCellsButStopAtMapCellsAndSolidEnemies) {
  // SetUp is rerun for each case so the previous case's wall and shot do not remain. Column 12
  // spans x 384-416, and the bullet starts at x 100 heading right.
  for (const WallCase& c : kWallCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    BuildWall(c.wall, 12);  // x 384-416
    SpawnShotAt(0, HANDGUN_BULLET, 1, 100, 100, 0, 0, 0, -1);
    Step(30);
    if (c.stops) {
      EXPECT_NE(Shots.state[0], SHOT_ACTIVE);
      EXPECT_GE(Shots.x[0], 384);
      // A stopped bullet must come to rest inside the first 13 px of the wall. One that passes
      // must be past the wall's right edge after 30 updates.
      EXPECT_LT(Shots.x[0], 384 + 13);
    } else {
      EXPECT_EQ(Shots.state[0], SHOT_ACTIVE);
      EXPECT_GT(Shots.x[0], 416);
    }
  }
}

// Barrel 32 with side offset 0 puts the beam start at (132, 200), so a blocked beam may not exceed
// 416 - 132 = 284 px.
TEST_F(ShotsTest, LightningBeamReachesThroughPlacedCellsButNotMapCellsOrSolidEnemies) {
  for (const WallCase& c : kWallCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    BuildWall(c.wall, 12);
    LightningCharge = 128;
    FirePlayerShot(60, LIGHTNING_BEAM, 1, 32, 0, 0);  // starts at x 132
    Step(25);
    ASSERT_EQ(Shots.state[60], SHOT_ACTIVE);
    if (c.stops) {
      EXPECT_LE(Shots.beamEndX[60], 416);
      EXPECT_LE(Shots.beamLength[60], 416 - 132);
    } else {
      // It grows until its end would leave the view by more than 96 px.
      EXPECT_EQ(Shots.beamLength[60], 576);
      EXPECT_GT(Shots.beamEndX[60], 640);
    }
  }
}

// With the global MuzzleClear at 0, the shot skips flight and is in impact after its first update.
// Its own muzzleClear flag then reads 1.
TEST_F(ShotsTest, ShotFiredWithTheMuzzleInsideAWallBurstsAtOnce) {
  MuzzleClear = 0;
  FirePlayerShot(0, RIFLE_BULLET, 1, 32, 6, 0);
  Step();
  EXPECT_EQ(Shots.state[0], SHOT_IMPACT);
  EXPECT_EQ(Shots.muzzleClear[0], 1);
}

// The mech is moved to (600, 360) so the shot's path cannot meet it.
TEST_F(ShotsTest, HostileShotsPassTerrainForTheirFirst96PxOfTravel) {
  PlayerX = 600;
  PlayerY = 360;
  struct Case {
    const char* name;
    int16_t angle;
    double value;  // distance already travelled at spawn
    bool vertical;
    double stopAt;
  };
  // Walls at 96-128 and 224-256 across the shot's path; it starts at 60.
  const Case cases[] = {{"rightward", 0, 0, false, 224},
                        {"downward", 256, 0, true, 224},
                        {"rightward, 90 px counted", 0, 90, false, 96}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    PlayerX = 600;
    PlayerY = 360;
    if (c.vertical) {
      FillTileRow(3);
      FillTileRow(7);
      SpawnHostileShot(HOSTILE_SHOT, 300, 60, c.angle, c.value);
    } else {
      FillTileColumn(3);
      FillTileColumn(7);
      SpawnHostileShot(HOSTILE_SHOT, 60, 60, c.angle, c.value);
    }
    Step();
    for (int i = 0; i < 40 && Shots.state[97] == SHOT_ACTIVE; ++i) Step();
    ASSERT_EQ(Shots.state[97], SHOT_IMPACT);
    const double reached = c.vertical ? Shots.y[97] : Shots.x[97];
    // The stop point may overshoot the wall's face by less than 6 px. Twenty more updates must
    // then free the slot.
    EXPECT_GE(reached, c.stopAt);
    EXPECT_LT(reached, c.stopAt + 6);
    Step(20);
    EXPECT_EQ(Shots.state[97], SHOT_FREE);
  }
}

// The shot starts 40 px left of the mech and slightly below, flying right. It must take exactly 32
// hit points and free its slot on the update it hits.
TEST_F(ShotsTest, HostileShotHurtsTheMechAndVanishes) {
  SpawnHostileShot(HOSTILE_SHOT, PlayerX - 40, PlayerY + 2, 0, 0);
  for (int i = 0; i < 10 && PlayerHp == 200; ++i) Step();
  EXPECT_EQ(PlayerHp, 200 - 32);
  EXPECT_EQ(Shots.state[97], SHOT_FREE);
}

// In control mode 1, the same shot as above gets 12 updates, enough to reach the mech, yet takes
// no hit points.
TEST_F(ShotsTest, ShotsSpareTheMechDuringScriptedScenes) {
  ControlMode = 1;
  SpawnHostileShot(HOSTILE_SHOT, PlayerX - 40, PlayerY + 2, 0, 0);
  Step(12);
  EXPECT_EQ(PlayerHp, 200);
}

// ---- off screen ---------------------------------------------------------------------------------

TEST_F(ShotsTest, ProjectileLeavingTheViewDuringItsMuzzleFlashStaysInImpactWithoutAnEffect) {
  // Leaves the view (margin 64) on its 6th update, muzzle flash frame 2.
  SpawnShotAt(0, HANDGUN_BULLET, 1, 630, 100, 0, 0, 0, -1);
  Step(6);
  ASSERT_EQ(Shots.state[0], SHOT_IMPACT);
  EXPECT_EQ(Shots.culledOffScreen[0], 1);
  EXPECT_LT(Shots.muzzleFlashFrame[0], 4);
  const double x = Shots.x[0];
  // The random state is saved so the next update can be shown to draw no number. A drawn number
  // would mean an impact effect was spawned.
  const uint32_t random = GameRandomState;
  Step();
  EXPECT_EQ(Shots.x[0], x);             // no longer flies
  EXPECT_EQ(GameRandomState, random);   // no impact effect, so no angle drawn for one
  for (int i = 0; i < 6 && Shots.state[0] != SHOT_FREE; ++i) Step();
  EXPECT_EQ(Shots.state[0], SHOT_FREE);
}

// The guard on updates == 0 forces at least one update, since the shot starts as SHOT_SPAWNED
// rather than SHOT_ACTIVE. From x 500 the flash ends before the shot passes 640 + 64 = 704, and it
// is freed with no impact stage.
TEST_F(ShotsTest, ProjectileLeavingTheViewAfterItsFlashIsFreedAtOnce) {
  SpawnShotAt(0, HANDGUN_BULLET, 1, 500, 100, 0, 0, 0, -1);
  int updates = 0;
  while (Shots.state[0] == SHOT_ACTIVE || updates == 0) {
    Step();
    ++updates;
  }
  EXPECT_EQ(Shots.state[0], SHOT_FREE);
  EXPECT_GT(Shots.x[0], 704);
}

// Column 5 spans x 160-192. The first loop runs the bullet until it leaves flight.
TEST_F(ShotsTest, ImpactOnTerrainSpawnsItsPuffAtARandomAngle) {
  FillTileColumn(5);
  SpawnShotAt(0, HANDGUN_BULLET, 1, 100, 100, 0, 0, 0, -1);
  while (Shots.state[0] == SHOT_ACTIVE || Shots.state[0] == SHOT_SPAWNED) Step();
  ASSERT_EQ(Shots.state[0], SHOT_IMPACT);
  const uint32_t before = GameRandomState;
  Step();
  const uint32_t after = GameRandomState;
  EXPECT_EQ(Shots.frame[0], 8);
  // Replaying one GameRandom from the saved state must reproduce the state after the update. That
  // proves the impact took exactly one draw.
  GameRandomState = before;
  GameRandom();
  EXPECT_EQ(after, GameRandomState);  // one draw: the puff's picture angle
  // Frames 8-11, one every third frame, then the slot is free.
  int updates = 1;
  while (Shots.state[0] != SHOT_FREE && updates < 40) {
    Step();
    ++updates;
  }
  EXPECT_EQ(updates, 12);
}

// ---- rail ---------------------------------------------------------------------------------------

TEST_F(ShotsTest, RailShotPiercesAndEndsOnlyOffScreenOrOnTerrain) {
  // A placed-cell column at x 256-288 lies across the rail's path and must not stop it.
  FillTileColumn(8, kPlacedTile + 1);
  FirePlayerShot(0, RAIL_SHOT, 2, 32, 0, 0);
  Step();
  EXPECT_EQ(Shots.piercing[0], 1);
  // Level 2 gives 18 × (5 × 2 + 54) = 1152.
  EXPECT_EQ(Shots.damage[0], 18 * (5 * 2 + 54));
  int trails = 0;
  for (int i = 0; i < 30 && Shots.state[0] == SHOT_ACTIVE; ++i) Step();
  EXPECT_EQ(Shots.state[0], SHOT_DONE);  // off screen, no impact
  EXPECT_GT(Shots.x[0], 640 + 64);
  // Trails are expected only in slots 48-95, and slots 1-47 must stay free. A nonzero state counts
  // a trail as live.
  for (int slot = 48; slot < 96; ++slot) trails += Shots.kind[slot] == RAIL_TRAIL && Shots.state[slot] != 0;
  EXPECT_GT(trails, 3);
  for (int slot = 1; slot < 48; ++slot) EXPECT_EQ(Shots.state[slot], SHOT_FREE) << slot;
  // The trail fades by 6 a frame and the shot frees itself once it is dark.
  Step(50);
  EXPECT_EQ(Shots.state[0], SHOT_FREE);
  for (int slot = 48; slot < 96; ++slot) EXPECT_EQ(Shots.state[slot], SHOT_FREE) << slot;
}

// The map column at x 256-288 stops the rail short of 288. After SHOT_DONE its frame is -1, but
// its trail alpha is still above zero.
TEST_F(ShotsTest, RailShotStopsAtAMapWallAndItsTrailOutlivesTheImpact) {
  FillTileColumn(8);
  FirePlayerShot(0, RAIL_SHOT, 1, 32, 0, 0);
  int impactUpdates = 0;
  for (int i = 0; i < 30 && Shots.state[0] != SHOT_DONE; ++i) {
    Step();
    if (Shots.state[0] == SHOT_IMPACT) ++impactUpdates;
  }
  EXPECT_GT(impactUpdates, 0);
  EXPECT_LT(Shots.x[0], 256 + 32);
  EXPECT_EQ(Shots.state[0], SHOT_DONE);
  EXPECT_EQ(Shots.frame[0], -1);
  EXPECT_GT(Shots.trailAlpha[0], 0);
}

// A trail's blend is the rail's trail alpha × level / 3: 255 × 1 / 3 = 85, 180 × 2 / 3 = 120, and
// level 3 keeps the alpha. The frame index falls as the alpha falls.
TEST_F(ShotsTest, RailTrailShowsTheRailsFadeDimmerAtLowLevels) {
  struct Case {
    int16_t level, alpha, wantBlend, wantFrame;
  };
  const Case cases[] = {{1, 255, 85, 0}, {2, 180, 120, 1}, {3, 160, 160, 2},
                        {3, 140, 140, 3}, {3, 100, 100, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "L" << c.level << " alpha " << c.alpha);
    ResetAllShots();
    // Slot 0 is set up by hand as a finished rail shot. The trail in slot 50 reads its fade from
    // this slot.
    Shots.state[0] = SHOT_DONE;
    Shots.kind[0] = RAIL_SHOT;
    Shots.trailAlpha[0] = c.alpha;
    SpawnShotAt(50, RAIL_TRAIL, c.level, 10, 10, 0, 0, 0, -1);
    UpdateShotRange(50, 51);
    EXPECT_EQ(Shots.blendValue[50], c.wantBlend);
    EXPECT_EQ(Shots.frame[50], c.wantFrame);
  }
  // Once slot 0's alpha reaches zero, the trail frees itself on its next update.
  Shots.trailAlpha[0] = 0;
  UpdateShotRange(50, 51);
  EXPECT_EQ(Shots.state[50], SHOT_FREE);
}

// ---- blade ------------------------------------------------------------------------------------

TEST_F(ShotsTest, BladeSlashHitsInExactlyOneUpdateWhenItReachesItsEndAngle) {
  struct Case {
    int32_t kind;
    int16_t startAngle, endAngle, direction;
  };
  // The slash sweeps from 896 down to 448; the reverse sweeps from 640 up through 1024 to 64. Each
  // covers 448 units.
  const Case cases[] = {{BLADE_SLASH, 896, 448, -1}, {BLADE_SLASH_REVERSE, 640, 64, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ResetAllShots();
    BladeOriginX = 300;
    BladeOriginY = 190;
    SpawnShotAt(kBladeSlot, c.kind, 1, BladeOriginX, BladeOriginY, 448, 0, 0, -1);
    int hits = 0, updates = 0, hitUpdate = -1;
    while (updates < 60) {
      UpdateShotRange(kBladeSlot, kBladeSlot + 1);
      ++updates;
      if (Shots.state[kBladeSlot] == SHOT_FREE) break;
      // The direction and the 576 damage are already set after the first update.
      if (updates == 1) {
        EXPECT_EQ(BladeDirection, c.direction);
        EXPECT_EQ(Shots.damage[kBladeSlot], 576);
      }
      if (Shots.hitsEnemies[kBladeSlot] == 1) {
        ++hits;
        hitUpdate = updates;
        EXPECT_EQ(Shots.drawAngle[kBladeSlot], c.endAngle);
      }
      // Each update copies the blade's current draw angle into BladeArcAngle[1], and the slash
      // stays at the blade origin x.
      EXPECT_EQ(BladeArcAngle[1], Shots.drawAngle[kBladeSlot]);
      EXPECT_EQ(Shots.x[kBladeSlot], 300);
    }
    EXPECT_EQ(hits, 1);
    // 448 units at 64 a step.
    EXPECT_EQ(hitUpdate, 7);
    // After the sweep the slot is freed, BladeFrame is -1 and BladeDirection is 0.
    EXPECT_EQ(Shots.state[kBladeSlot], SHOT_FREE);
    EXPECT_EQ(BladeFrame, -1);
    EXPECT_EQ(BladeDirection, 0);
  }
}

TEST_F(ShotsTest, BladeRingsComeFromTheBladeTable) {
  // BladeRingSide is global and is not reset by SetUp. The line at the end restores 55 so later
  // tests see it unchanged.
  BladeRingSide[0] = -55;
  SpawnShotAt(kBladeSlot, BLADE_SLASH, 1, 0, 0, 0, 0, 0, -1);
  UpdateShotRange(kBladeSlot, kBladeSlot + 1);
  const int16_t radius[8] = {16, 16, 16, 16, 16, 16, 38, 30};
  const int16_t distance[8] = {-7, 21, 49, 74, 81, 79, 20, 48};
  for (int ring = 0; ring < 8; ++ring) {
    EXPECT_EQ(Shots.ringRadius[kBladeSlot][ring], radius[ring]);
    EXPECT_EQ(Shots.ringDistance[kBladeSlot][ring], distance[ring]);
  }
  EXPECT_EQ(Shots.ringSide[kBladeSlot][0], -55);
  BladeRingSide[0] = 55;
}

// ---- missile --------------------------------------------------------------------------------

TEST_F(ShotsTest, MissilesTakeTheLaunchIndicesInTurn) {
  // Each missile takes the current launch index and advances it. From 5 the indices run 5, 6, 0,
  // 1, so they wrap after 6 and leave 2 behind.
  MissileLaunchIndex = 5;
  for (int16_t want : {5, 6, 0, 1}) {
    ResetAllShots();
    SpawnShotAt(0, MISSILE, 1, 200, 200, 0, 0, 0, -1);
    Step();
    EXPECT_EQ(Shots.subCounter[0], want);
  }
  EXPECT_EQ(MissileLaunchIndex, 2);
}

// Launch index 0 is the fanning case. SubCounter reaching 3 marks the homing phase.
TEST_F(ShotsTest, MissileFansOutThenHomesOnTheNearestOfferedTarget) {
  MissileLaunchIndex = 0;
  SpawnShotAt(0, MISSILE, 1, 100, 200, 0, 0, 0, -1);
  Step();
  // Launch index 0, fast: the fan pulls it toward 0 + 320 (down and back).
  EXPECT_EQ(Shots.drawAngle[0], 36);
  for (int i = 0; i < 40 && Shots.subCounter[0] != 3; ++i) Step();
  ASSERT_EQ(Shots.subCounter[0], 3);
  // Homing begins by swinging back onto the launch angle.
  for (int i = 0; i < 60 && Shots.blastScale[0] == 0; ++i) Step();
  ASSERT_EQ(Shots.blastScale[0], 1);
  EXPECT_LE(std::abs(GetAngleDifferenceInt(Shots.drawAngle[0], 0)), 5);
  EXPECT_EQ(Shots.beamHitState[0], 1);  // asks for a target after every update
  // Two targets offered: the nearer one, straight above, is chased at 6L + 8.
  const int16_t before = Shots.drawAngle[0];
  RecordBeamHit(0, Shots.x[0] + 400, Shots.y[0]);
  RecordBeamHit(0, Shots.x[0], Shots.y[0] - 150);
  Step();
  // Both targets are offered before the update. The one 150 px straight up beats the one 400 px to
  // the right. Up is 768 (or -256), so the missile turns by -(6 × 1 + 8) = -14.
  EXPECT_EQ(GetAngleDifferenceInt(Shots.drawAngle[0], before), -14);
  EXPECT_EQ(Shots.state[0], SHOT_ACTIVE);
}

TEST_F(ShotsTest, MissileWithLaunchIndexThreeHomesAtOnce) {
  MissileLaunchIndex = 3;
  SpawnShotAt(0, MISSILE, 1, 100, 200, 0, 0, 0, -1);
  Step();
  EXPECT_EQ(Shots.subCounter[0], 3);
  EXPECT_EQ(Shots.drawAngle[0], 0);
  // Index 3 skips the fan entirely: the draw angle stays 0 and speed exceeds 0.8 + 5.6 = 6.4.
  EXPECT_GT(Shots.speed[0], 0.8 + 5.6);  // it speeds up instead of slowing
}

// ---- lightning ----------------------------------------------------------------------------------

TEST_F(ShotsTest, LightningBeamFollowsTheChargeAndDiesWithIt) {
  // Slot 60 holds the beam. Its -35 spread is ignored, and beam width is 4L + 12 = 20.
  LightningCharge = 128;
  FirePlayerShot(60, LIGHTNING_BEAM, 2, 32, 0, -35);
  Step();
  EXPECT_EQ(Shots.beamWidth[60], 4 * 2 + 12);
  EXPECT_EQ(Shots.ringRadius[60][0], 4);
  EXPECT_EQ(Shots.drawAngle[60], 0);  // the beam follows the aim, not the spread
  // Bite: min(255, 8 x charge) x ((5L + 54) / 2) / 255, at least 2.
  EXPECT_EQ(Shots.damage[60], 255 * 32 / 255);
  LightningCharge = 10;
  Step();
  EXPECT_EQ(Shots.damage[60], 80 * 32 / 255);
  LightningCharge = 2;  // blend 16: the beam goes out and lingers 3 frames
  Step();
  EXPECT_EQ(Shots.state[60], SHOT_IMPACT);
  // Charge 2 gives 16 × 32 / 255 ≈ 2.0, so the beam ends at the minimum bite of 2. It stays in
  // impact for two more updates and is freed on the third.
  EXPECT_EQ(Shots.damage[60], 2);
  Step(2);
  EXPECT_EQ(Shots.state[60], SHOT_IMPACT);
  Step();
  EXPECT_EQ(Shots.state[60], SHOT_FREE);
}

// Segments live in slots 0-47. Each names beam slot 60 in spawnParam.
TEST_F(ShotsTest, LightningBeamSendsOneSegmentAFrameAlongItself) {
  LightningCharge = 128;
  FirePlayerShot(60, LIGHTNING_BEAM, 1, 32, 0, 0);
  Step(6);
  int segments = 0;
  for (int slot = 0; slot < 48; ++slot) {
    if (Shots.state[slot] == SHOT_FREE) continue;
    ++segments;
    EXPECT_EQ(Shots.kind[slot], BEAM_SEGMENT);
    EXPECT_EQ(Shots.spawnParam[slot], 60);
    // The newest was spawned this frame and sets itself up in the next.
    if (Shots.state[slot] == SHOT_ACTIVE) {
      EXPECT_EQ(Shots.parentSlot[slot], 60);
    }
    // With aim 0 and side 0 the beam runs along y 200, so every segment sits on that line past the
    // start at x 132.
    EXPECT_NEAR(Shots.y[slot], 200, 1e-9);
    EXPECT_GT(Shots.x[slot], 132);
  }
  EXPECT_GE(segments, 4);
  // With charge 0 the beam dies, and within 2 updates no segment is left.
  LightningCharge = 0;
  Step(2);
  for (int slot = 0; slot < 48; ++slot) EXPECT_EQ(Shots.state[slot], SHOT_FREE) << slot;
}

}  // namespace
