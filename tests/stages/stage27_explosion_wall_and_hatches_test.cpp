// Stage 27: the jet platform's engine, its boarding dip and take-off, the
// mech hidden only once aboard; the drifting platform flying off when seen;
// the explosion wall's start in scene 2 after the must-kill count has come
// back to 0, its speed per difficulty, its rush behind the view and its
// fireballs' draws (their small move angles wrapped into a turn); the enemy
// hatches' warnings, releases and hold on the must-kill count, the waits of
// the late and delayed hatches; the wall pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/standard/behaviour_kit.h"
#include "stage_harness.h"
#include "stages/kit/jet_platform.h"
#include "stages/stage27_explosion_wall_and_hatches.h"
#include "support/sound_spy.h"
#include "world/effects.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

using stage_harness::Code;
using stage_harness::ExpectPartTree;

class Stage27Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(27);
    ControlMode = 0;
    RiddenEnemy = -1;
    MustKillCount = 0;
    CurrentScene = 1;
    ShakeOn = 0;
    ShakeDuration = 0;
    HazardSwitch = kExplosionWallHazard;
    HazardWallDirection = kAngleLeft;
    HazardWallState = 96;
    HazardWallEdgeX = -1;
    PlayerX = 320;
    PlayerY = 300;
    PlayerAirState = 1;
  }
  void TearDown() override {
    ControlMode = 0;
    RiddenEnemy = -1;
    MustKillCount = 0;
    HazardSwitch = -1;
    CurrentScene = -1;
    StageSetTest::TearDown();
  }

 public:
  static Enemy& Platform(double x = 320, double y = 320) {
    return SetUpObject(Code(1, kStage27JetPlatformType), x, y);
  }
  static EnemyPart& Engine(const Enemy& platform) {
    return *GetFrontPart(platform, kJetEngineSlot);
  }
  // An object from map cell (col, row) in band 3.
  static Enemy& Hatch(int16_t type, int col, int row, int16_t param) {
    return Place(Code(3, type), col, row, param);
  }
  static std::vector<InfoMarker> Dangers() {
    std::vector<InfoMarker> found;
    for (const InfoMarker& m : InfoMarkerPool) {
      if (m.state != 0 && m.type == MARKER_DANGER) found.push_back(m);
    }
    return found;
  }
  static void ClearMarkers() {
    for (InfoMarker& m : InfoMarkerPool) m = InfoMarker{};
  }
  // Band-2 and band-1 enemies a hatch has let out, whatever their type.
  static std::vector<Enemy*> Released() {
    std::vector<Enemy*> found;
    for (Enemy& e : EnemyPool.records) {
      if (e.state != ENEMY_FREE && e.type < 24) found.push_back(&e);
    }
    return found;
  }
};

// ---- the jet platform ------------------------------------------------------------------------

TEST_F(Stage27Test, JetPlatformIsASolidDeckWithItsEngineDownAndItsFlameOnIt) {
  Enemy& platform = Platform(320, 320);
  EXPECT_EQ(platform.frame, 0);
  EXPECT_LT(platform.hp, 0) << "nothing harms it";
  EXPECT_EQ(platform.solidKind, kSolidKindBlock);
  EXPECT_EQ(platform.boxHalfWidth, 96);
  EXPECT_EQ(platform.boxUp, 16);
  EXPECT_EQ(platform.boxDown, 16);
  EXPECT_EQ(platform.viewMargin, 128);
  EXPECT_EQ(Stage27JetPhase(platform), kJetPlatformWaits);
  EXPECT_EQ(Stage27JetStartY(platform), 320);
  ExpectPartTree(platform, {{true, 0, kStage27JetPartType, -32, 8, -1},
                            {true, 1, kStage27JetPartType, 22, 0, 0}});
  EXPECT_EQ(Engine(platform).drawAngle, kAngleDown);
}

TEST_F(Stage27Test, AFullPartPoolFreesThePlatformsAtTheirSetUp) {
  for (const int16_t type : {kStage27JetPlatformType, kStage27DriftingPlatformType}) {
    SCOPED_TRACE(type);
    Enemy* starved = SetUpWithPartPoolRoom(1, Code(1, type), 320, 320);
    ASSERT_NE(starved, nullptr);
    EXPECT_EQ(starved->state, ENEMY_FREE);
  }
}

TEST_F(Stage27Test, JetPlatformSwaysInPlaceUntilTheMechBoardsIt) {
  Enemy& platform = Platform(320, 320);
  Step(400);
  EXPECT_EQ(Stage27JetPhase(platform), kJetPlatformWaits);
  EXPECT_EQ(ControlMode, 0);
  EXPECT_EQ(Engine(platform).trigger, 0);
  EXPECT_NEAR(platform.x, 320, 80) << "it sways about where it was put";
  EXPECT_NEAR(platform.y, 320, 40);
  EXPECT_LE(std::abs(platform.vx), 0.8 + 1e-9);
}

TEST_F(Stage27Test, BoardingDipsThePlatformPinsTheMechAndTakesOffToTheRight) {
  Enemy& platform = Platform(320, 320);
  Step(10);
  PlayerVX = 3;
  RiddenEnemy = platform.slot;
  Step();
  EXPECT_EQ(Stage27JetPhase(platform), kJetPlatformBoarded);
  // Boarded: the mech is pinned, the deck grows to 108 px either side and
  // the engine starts turning back.
  Step();
  EXPECT_EQ(ControlMode, 1);
  EXPECT_EQ(PlayerVX, 0);
  EXPECT_EQ(platform.boxHalfWidth, 108);
  EXPECT_EQ(platform.boxUp, 16);
  EXPECT_EQ(Engine(platform).trigger, 1);
  // The dip: down to 1.2 px a frame by 0.2 (six frames of the phase), then
  // back to 0 by 0.1 (twelve steps leave a trace of 3e-17 in doubles, the
  // thirteenth reaches 0), and it takes off.
  int boarded = 1;
  while (Stage27JetPhase(platform) == kJetPlatformBoarded && boarded < 100) {
    Step();
    ++boarded;
  }
  EXPECT_EQ(boarded, 6);
  EXPECT_DOUBLE_EQ(JetDriftVY(platform), 1.2);
  int climbing = 0;
  while (Stage27JetPhase(platform) == kJetPlatformClimbs && climbing < 100) {
    Step();
    ++climbing;
  }
  EXPECT_EQ(climbing, 13);
  EXPECT_EQ(JetDriftVY(platform), 0);
  EXPECT_EQ(Stage27JetPhase(platform), kJetPlatformFliesOff);
  // Flying off: 9.6 px a frame at most, gaining 0.1 a frame, its sway gone.
  const double vx = platform.vx;
  Step();
  EXPECT_NEAR(platform.vx, vx + 0.1, 1e-9);
  Step(120);
  EXPECT_DOUBLE_EQ(platform.vx, 9.6);
  EXPECT_EQ(JetSwayVY(platform), 0);
  EXPECT_EQ(Engine(platform).drawAngle, kAngleLeft) << "the engine points straight back";
}

TEST_F(Stage27Test, ThePlatformHidesTheMechOutOfViewOnlyOnceHeHasBoarded) {
  Enemy& platform = Platform(320, 320);
  // A mech jumping high above the view before boarding stays in play.
  PlayerY = -200;
  Step(20);
  EXPECT_EQ(ControlMode, 0);
  EXPECT_EQ(PlayerAirState, 1);
  // Aboard, the mech in the view stays shown; carried out of it, it hides.
  PlayerY = 300;
  RiddenEnemy = platform.slot;
  Step(3);
  EXPECT_EQ(ControlMode, 1);
  PlayerX = 640 + PlayerViewMargin + 60;
  Step();
  EXPECT_EQ(ControlMode, 2);
  EXPECT_EQ(PlayerAirState, 0);
}

TEST_F(Stage27Test, EngineTurnsBackAndTheJetSoundsOnceAsItComesRound) {
  test_support::SoundSpy spy;
  Enemy& platform = Platform(320, 320);
  RiddenEnemy = platform.slot;
  int sounds = 0;
  for (int i = 0; i < 80; ++i) {
    Step();
    sounds += spy.Took(SE_STAGE_0) ? 1 : 0;
  }
  EXPECT_EQ(sounds, 1);
  const EnemyPart& flame = *GetFrontPart(platform, kJetFlameSlot);
  EXPECT_EQ(flame.drawAngle, kAngleLeft);
  EXPECT_GE(flame.frame, 3);
  EXPECT_LE(flame.frame, 4);
}

// ---- the drifting platform ------------------------------------------------------------------

TEST_F(Stage27Test, DriftingPlatformWaitsOutOfSightThenFliesOffSettlingAt958) {
  // Out of sight, far right of the view.
  Enemy& drift = SetUpObject(Code(0, kStage27DriftingPlatformType), 1400, 200);
  EXPECT_EQ(drift.contactMode, 0);
  EXPECT_EQ(drift.solidKind, 0) << "nothing stands on it";
  EXPECT_EQ(drift.despawnMargin, -1);
  ExpectPartTree(drift, {{true, 0, kStage27JetPartType, -32, 8, -1},
                         {true, 1, kStage27JetPartType, 22, 0, 0}});
  Step(30);
  EXPECT_EQ(Stage27DriftPhase(drift), 0);
  EXPECT_NEAR(drift.vx, 0.6, 1e-9) << "swaying at 0.02 a frame";
  // Boarding the jet platform sends it off too.
  ControlMode = 1;
  Step();
  EXPECT_EQ(Stage27DriftPhase(drift), 1);
  // 0.12 a frame up to 8, then 0.08, settling at 9.58.
  drift.vx = 0;
  Step();
  EXPECT_NEAR(drift.vx, 0.12, 1e-9);
  drift.vx = 7.88;
  Step();
  EXPECT_NEAR(drift.vx, 8.0, 1e-9);
  Step();
  EXPECT_NEAR(drift.vx, 8.08, 1e-9);
  Step(40);
  EXPECT_NEAR(drift.vx, 9.58, 1e-9);
  EXPECT_EQ(Engine(drift).trigger, 1);
}

TEST_F(Stage27Test, DriftingPlatformFliesOffOnceWithinHalfItsMarginOfTheView) {
  Enemy& drift = SetUpObject(Code(0, kStage27DriftingPlatformType), 640 + 100, 200);
  Step(5);
  EXPECT_EQ(Stage27DriftPhase(drift), 0) << "100 px beyond the view's edge";
  drift.x = 640 + 60;
  Step();
  EXPECT_EQ(Stage27DriftPhase(drift), 1);
}

// ---- the explosion wall ---------------------------------------------------------------------

TEST_F(Stage27Test, WallStartsInSceneTwoOnlyOnceTheMustKillCountHasComeBackToZero) {
  Enemy& wall = SetUpObject(Code(1, kStage27ExplosionWallType), 100, 300);
  EXPECT_EQ(wall.frame, -1);
  EXPECT_EQ(wall.bodyAngle, kAngleDown);
  EXPECT_EQ(wall.despawnMargin, -1);
  // Scene 2 with no count seen yet: it stands, writing its edge.
  CurrentScene = 2;
  Step(10);
  EXPECT_EQ(wall.vx, 0);
  EXPECT_DOUBLE_EQ(HazardWallEdgeX, 100);
  EXPECT_DOUBLE_EQ(wall.y, 200) << "the view's middle";
  // The count rises and falls in scene 1: no start.
  CurrentScene = 1;
  MustKillCount = 3;
  Step();
  EXPECT_EQ(WallSeenMustKills(wall), 3);
  MustKillCount = 0;
  Step(10);
  EXPECT_EQ(wall.vx, 0);
  // In scene 2 it goes, gaining 0.05 a frame.
  CurrentScene = 2;
  Step();
  EXPECT_NEAR(wall.vx, 0.05, 1e-9);
  Step(60);
  EXPECT_NEAR(wall.vx, 2.4, 1e-9) << "NORMAL";
  // It keeps its speed in a later scene.
  CurrentScene = 3;
  Step(10);
  EXPECT_NEAR(wall.vx, 2.4, 1e-9);
  // Nothing at all without the stage's hazard switched on.
  HazardSwitch = -1;
  const double x = wall.x;
  Step(5);
  EXPECT_DOUBLE_EQ(wall.x, x);
}

TEST_F(Stage27Test, WallChasesFasterOnHardAndInsane) {
  struct Case {
    int16_t difficulty;
    double speed;
  };
  for (const Case c : {Case{0, 2.4}, Case{1, 2.4}, Case{2, 3.0}, Case{3, 3.0}}) {
    SCOPED_TRACE(c.difficulty);
    EXPECT_DOUBLE_EQ(ExplosionWallChaseSpeed(c.difficulty), c.speed);
  }
  CurrentDifficulty = 2;
  Enemy& wall = SetUpObject(Code(1, kStage27ExplosionWallType), 100, 300);
  MustKillCount = 1;
  Step();
  MustKillCount = 0;
  CurrentScene = 2;
  Step(100);
  EXPECT_NEAR(wall.vx, 3.0, 1e-9);
}

TEST_F(Stage27Test, OnceTheMechIsHiddenTheWallRushesOnFromBehindTheView) {
  Enemy& wall = SetUpObject(Code(1, kStage27ExplosionWallType), 100, 300);
  CameraX = -2000;  // the view from x 2000 to 2640
  ControlMode = 2;
  Step();
  EXPECT_NEAR(wall.x, 2000 - 96 + 0.05, 1e-9) << "raised to 96 px left of the view, then moved";
  EXPECT_DOUBLE_EQ(HazardWallEdgeX, 2000 - 96);
  Step(200);
  EXPECT_DOUBLE_EQ(wall.vx, 8);
}

TEST_F(Stage27Test, WallThrowsFireballsInViewWithTheirDrawsInOrderAndWrappedMoveAngles) {
  Enemy& wall = SetUpObject(Code(1, kStage27ExplosionWallType), 100, 300);
  wall.vx = 2.4;
  for (const Effect& e : EffectTable) ASSERT_EQ(e.state, EFFECT_FREE);
  // Step to the frame before a fireball frame (every 8).
  while ((wall.frameCount + 0) % kWallFireballEvery != 0) Step();
  const std::vector<int32_t> d = PeekDraws(5);
  Step();
  std::vector<const Effect*> fired;
  for (const Effect& e : EffectTable) {
    if (e.state != EFFECT_FREE) fired.push_back(&e);
  }
  ASSERT_EQ(fired.size(), 1u);
  const Effect& ball = *fired[0];
  EXPECT_DOUBLE_EQ(ball.speed, (d[0] % 40 + 80) / 20.0 + 2.4);
  EXPECT_EQ(ball.moveAngle, (d[1] % 17 - 8 + 1024) % 1024);
  EXPECT_EQ(ball.drawAngle, d[2] % 1024);
  EXPECT_EQ(ball.kind, d[4] % 3 + 1);
  EXPECT_GE(&ball - EffectTable, kEffectLayerFirst[2]) << "in the top layer";
  // Over many throws every move angle lies in one turn, the backward ones
  // (-8..-1) near 1024.
  int wrapped = 0;
  for (int i = 0; i < 400; ++i) {
    Step();
    for (Effect& e : EffectTable) {
      if (e.state == EFFECT_FREE) continue;
      EXPECT_GE(e.moveAngle, 0);
      EXPECT_LT(e.moveAngle, 1024);
      wrapped += e.moveAngle >= 1016 && e.age == 1 ? 1 : 0;
    }
  }
  EXPECT_GT(wrapped, 0);
}

TEST_F(Stage27Test, WallShakesTheViewHardWhenInItAndLightlyWhenNear) {
  struct Case {
    double edgeX;  // the view spans x 0-640, the margin is 96
    bool fireballs;
    int16_t shake;  // 0: none
  };
  for (const Case c : {Case{300, true, kWallNearShake}, Case{-90, true, kWallNearShake},
                       Case{-150, false, kWallFarShake}, Case{640 + 150, false, kWallFarShake},
                       Case{-300, false, 0}}) {
    SCOPED_TRACE(c.edgeX);
    for (Effect& e : EffectTable) e = Effect{};
    ShakeOn = 0;
    ShakeDuration = 0;
    Enemy& wall = SetUpObject(Code(1, kStage27ExplosionWallType), c.edgeX, 300);
    int fireballs = 0;
    int shake = 0;
    for (int i = 0; i < 64; ++i) {
      Step();
      if (ShakeDuration > shake) shake = ShakeDuration;
    }
    for (const Effect& e : EffectTable) fireballs += e.state != EFFECT_FREE ? 1 : 0;
    EXPECT_EQ(fireballs > 0, c.fireballs);
    EXPECT_EQ(shake, c.shake);
    wall.state = ENEMY_FREE;
  }
}

// ---- the hatches -------------------------------------------------------------------------------

TEST_F(Stage27Test, EnemyHatchReleaseCodesFollowTheirParameter) {
  struct Case {
    int32_t param;
    std::vector<int32_t> codes;
  };
  const Case cases[] = {
      {0, {134, 132, 134, 138}},
      {1, {133, 137, 133, 131}},
      {2, {138, 138}},
      {3, {137, 137}},
      {6, {138, 138}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    int n = 0;
    for (; n < 8 && Stage27HatchSpawnCode(c.param, n) >= 0; ++n) {
      ASSERT_LT(static_cast<size_t>(n), c.codes.size());
      EXPECT_EQ(Stage27HatchSpawnCode(c.param, n), c.codes[static_cast<size_t>(n)]);
    }
    EXPECT_EQ(static_cast<size_t>(n), c.codes.size());
  }
}

TEST_F(Stage27Test, CeilingHatchWarnsBelowReleasesFourTimesAndHoldsTheCountToItsLast) {
  Enemy& hatch = Hatch(kStage27EnemyHatchType, 10, 5, 0);
  EXPECT_EQ(MustKillCount, 1);
  EXPECT_EQ(hatch.frame, -1);
  EXPECT_EQ(GetTile(10, 5) % 1000, kFullBlock);
  const double x = hatch.x, y = hatch.y;
  std::vector<int> warnFrames, releaseFrames;
  for (int frame = 1; frame <= 900 && hatch.state == ENEMY_ACTIVE; ++frame) {
    const size_t before = Released().size();
    Step();
    if (!Dangers().empty()) {
      warnFrames.push_back(frame);
      const InfoMarker m = Dangers()[0];
      EXPECT_DOUBLE_EQ(m.x, x);
      EXPECT_DOUBLE_EQ(m.y, y + 96);
      EXPECT_EQ(m.angle, 768);
      ClearMarkers();
    }
    if (Released().size() > before) releaseFrames.push_back(frame);
  }
  EXPECT_EQ(warnFrames, (std::vector<int>{36, 236, 436, 636}));
  EXPECT_EQ(releaseFrames, (std::vector<int>{96, 296, 496, 696}));
  EXPECT_EQ(hatch.state, ENEMY_FREE) << "gone after its fourth release";
  // Each released enemy is must-kill and counted; the hatch's own count is
  // given back with its last release.
  const std::vector<Enemy*> out = Released();
  ASSERT_EQ(out.size(), 4u);
  for (const Enemy* e : out) {
    EXPECT_EQ(e->mustKill, 1);
    EXPECT_EQ(e->verticalVariant, 1);
  }
  EXPECT_EQ(MustKillCount, 4);
}

TEST_F(Stage27Test, FloorHatchWarnsAboveAndPushesItsEnemiesTheOtherWay) {
  Enemy& hatch = Hatch(kStage27EnemyHatchType, 10, 12, 1);
  Step(36);
  const std::vector<InfoMarker> signs = Dangers();
  ASSERT_EQ(signs.size(), 1u);
  EXPECT_DOUBLE_EQ(signs[0].y, hatch.y - 96);
  EXPECT_EQ(signs[0].angle, 256);
  Step(60);
  const std::vector<Enemy*> out = Released();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->type, 5);
  // The count never reaches 0 while the hatch works, even with all its
  // enemies so far killed.
  EndMustKill(*out[0]);
  out[0]->state = ENEMY_FREE;
  EXPECT_EQ(MustKillCount, 1);
}

TEST_F(Stage27Test, LateHatchWaits1200FramesAndForFewerThanFiveMustKillsThenReleasesTwice) {
  MustKillCount = 4;  // four must-kill enemies elsewhere
  Enemy& hatch = Hatch(kStage27EnemyHatchType, 10, 5, 2);
  EXPECT_EQ(MustKillCount, 5);
  Step(1300);
  EXPECT_TRUE(Released().empty()) << "five must-kills keep it shut";
  EXPECT_EQ(hatch.subState, 0);
  MustKillCount = 2;  // two of them die, with the hatch's own count
  Step();
  EXPECT_EQ(hatch.subState, 1);
  std::vector<int> releaseFrames;
  for (int frame = 1; frame <= 1300 && hatch.state == ENEMY_ACTIVE; ++frame) {
    const size_t before = Released().size();
    Step();
    if (Released().size() > before) releaseFrames.push_back(frame);
  }
  EXPECT_EQ(releaseFrames, (std::vector<int>{96, 696}));
  EXPECT_EQ(hatch.state, ENEMY_FREE);
  for (const Enemy* e : Released()) EXPECT_EQ(e->type, 10);
  EXPECT_EQ(MustKillCount, 1 + 2) << "its own count back, its two enemies counted";
}

TEST_F(Stage27Test, DelayedHatchLetsOneHeavyEnemyOutOnItsClock) {
  struct Case {
    int16_t param;
    int warnAt, releaseAt;
  };
  for (const Case c : {Case{0, 130, 190}, Case{1, 320, 380}, Case{3, 320, 380}}) {
    SCOPED_TRACE(c.param);
    for (Enemy& e : EnemyPool.records) {
      if (e.state != ENEMY_FREE) ReleaseEnemy(e);
    }
    MustKillCount = 0;
    ClearMarkers();
    Enemy& hatch = Hatch(kStage27DelayedHatchType, 12, 12, c.param);
    EXPECT_EQ(MustKillCount, 1);
    Step(kHatchWaitFrames);
    EXPECT_EQ(hatch.subState, 1) << "its wait of 1200 frames is over";
    int warned = -1, released = -1;
    for (int frame = 1; frame <= 400 && hatch.state == ENEMY_ACTIVE; ++frame) {
      Step();
      if (warned < 0 && !Dangers().empty()) warned = frame;
      if (released < 0 && !Released().empty()) released = frame;
    }
    EXPECT_EQ(warned, c.warnAt);
    EXPECT_EQ(released, c.releaseAt);
    ASSERT_EQ(Dangers().size(), 1u);
    EXPECT_DOUBLE_EQ(Dangers()[0].x, hatch.x - 112);
    EXPECT_EQ(Dangers()[0].angle, 0);
    const std::vector<Enemy*> out = Released();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->type, 14);
    EXPECT_EQ(out[0]->mustKill, 1);
    EXPECT_EQ(MustKillCount, 1) << "the hatch's count exchanged for its enemy's";
  }
}

TEST_F(Stage27Test, AFullEnemyPoolLosesTheReleaseButTheHatchCountsIt) {
  Enemy& hatch = Hatch(kStage27EnemyHatchType, 10, 5, 0);
  Step(kHatchReleaseAt - 1);  // its set-up frame was the first
  // Every other slot taken by the time the first enemy is due.
  std::vector<Enemy*> filled;
  for (Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_FREE) continue;
    e.state = ENEMY_ACTIVE;
    e.type = 60;
    filled.push_back(&e);
  }
  Step();
  EXPECT_EQ(Stage27HatchReleased(hatch), 1);
  EXPECT_TRUE(Released().empty());
  EXPECT_EQ(MustKillCount, 1) << "only the hatch's own count";
  for (Enemy* e : filled) *e = Enemy{};
  Step(kHatchCycle);
  EXPECT_EQ(Stage27HatchReleased(hatch), 2) << "the next release on its time";
  EXPECT_EQ(Released().size(), 1u);
}

TEST_F(Stage27Test, HatchClocksStandWhileAMessageIsOpen) {
  Enemy& hatch = Hatch(kStage27EnemyHatchType, 10, 5, 0);
  MessageProgress = -63;
  Step(200);
  EXPECT_TRUE(Released().empty());
  MessageProgress = -64;
  Step(96);
  EXPECT_EQ(Released().size(), 1u);
  EXPECT_EQ(hatch.state, ENEMY_ACTIVE);
}

// ---- the wall piece ----------------------------------------------------------------------------

TEST_F(Stage27Test, WallPieceStandsUpOrDownByItsParameterAndShowsIt) {
  for (const int16_t param : {0, 1, 2, 3}) {
    SCOPED_TRACE(param);
    Enemy& piece = SetUpObject(Code(1, kStage27WallPieceType), 320, 200, param);
    EXPECT_EQ(piece.frame, param);
    EXPECT_DOUBLE_EQ(piece.y, param % 2 == 0 ? 168 : 232);
    EXPECT_EQ(piece.viewMargin, 80);
    EXPECT_EQ(piece.despawnMargin, -1);
    Step(10);
    EXPECT_DOUBLE_EQ(piece.y, param % 2 == 0 ? 168 : 232) << "it stays";
  }
}

}  // namespace
