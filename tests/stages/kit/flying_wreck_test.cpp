// The flying bosses share their wreck: the stage-29 aircraft, the stage-32
// blade boss, and the stage-42 flying form and core drone each fall by their
// own gravity, throw their own flames from their own box with the draws in
// the game's order, and burst at their own line with their own blast, ring
// and quake.
#include <gtest/gtest.h>

#include <vector>

#include "core/difficulty.h"
#include "core/sound.h"
#include "stages/kit/flying_wreck.h"
#include "stages/stage29_aircraft_boss.h"
#include "stages/stage32_blade_boss.h"
#include "stages/stage42_flying_boss.h"
#include "stages/stage_harness.h"
#include "support/sound_spy.h"
#include "world/effects.h"
#include "world/stage_flow.h"

namespace {

class FlyingWreckTest : public stage_harness::StageSetTest {
 public:
  // A flier's wreck in a band slot of its own, no parts on it.
  static Enemy& Wreck(int16_t stage, int16_t type, int16_t state, double x, double y) {
    OnStage(stage);
    Enemy& e = EnemyPool[300];
    e = Enemy{};
    e.slot = 300;
    e.type = type;
    e.state = state;
    e.x = x;
    e.y = y;
    e.viewMargin = 128;
    e.despawnMargin = -1;
    return e;
  }

  static void RunFrame(Enemy& e) {
    switch (StageNumber) {
      case 29:
        UpdateStage29AircraftBoss(e);
        return;
      case 32:
        UpdateStage32BladeBoss(e);
        return;
      default:
        if (e.type == kStage42CoreDroneType) {
          UpdateStage42CoreDrone(e);
        } else {
          UpdateStage42FlyingBoss(e);
        }
    }
  }

  static void ClearEffects() {
    for (Effect& effect : EffectTable) effect = Effect{};
  }

  // The live effects of a kind at exactly (x, y), in one slot range.
  static int EffectsAt(int32_t kind, double x, double y, int16_t layer) {
    int n = 0;
    for (int slot = kEffectLayerFirst[layer]; slot < kEffectLayerEnd[layer]; ++slot) {
      const Effect& effect = EffectTable[slot];
      n += effect.state != EFFECT_FREE && effect.kind == kind && effect.x == x && effect.y == y;
    }
    return n;
  }
};

// A flame as the game describes it: its kind, the centre of its box above
// the wreck, the box (0: on the wreck, no draws), whether the draw counts
// from the box's corner (x - half + draw) rather than being centred after
// it (x + draw - half), and how it is blown off the wreck.
constexpr int16_t kNone = -1;
struct Flame {
  int16_t kind = kNone;
  double above = 0;
  int32_t spreadX = 0, spreadY = 0;
  bool fromCorner = false;
  int16_t moveFrom = 0, moveSpread = 0;
  double speed = 0.0;
};

// Where a flame thrown with these draws lands and how it moves; `used`
// counts the draws it takes (move angle, angle, y, x).
struct Thrown {
  double x, y;
  int16_t drawAngle, moveAngle;
  size_t used;
};
Thrown Throw(const Flame& f, const Enemy& wreck, const std::vector<int32_t>& draws) {
  Thrown t{wreck.x, wreck.y - f.above, 0, 0, 0};
  if (f.moveSpread > 0) {
    t.moveAngle = static_cast<int16_t>(f.moveFrom + draws[t.used++] % f.moveSpread);
  }
  t.drawAngle = static_cast<int16_t>(draws[t.used++] % 1024);
  if (f.spreadX > 0) {
    const int32_t drawY = draws[t.used++];
    const int32_t drawX = draws[t.used++];
    const int32_t halfX = f.spreadX / 2, halfY = f.spreadY / 2;
    if (f.fromCorner) {
      t.x = t.x - halfX + drawX % f.spreadX;
      t.y = t.y - halfY + drawY % f.spreadY;
    } else {
      t.x = t.x + drawX % f.spreadX - halfX;
      t.y = t.y + drawY % f.spreadY - halfY;
    }
  }
  return t;
}

// The thrown flame among the live effects: one of its kind on layer 1, where
// and as it was thrown.
int FlamesLike(const Flame& f, const Thrown& t) {
  int n = 0;
  for (int slot = kEffectLayerFirst[1]; slot < kEffectLayerEnd[1]; ++slot) {
    const Effect& effect = EffectTable[slot];
    n += effect.state != EFFECT_FREE && effect.kind == f.kind && effect.x == t.x &&
         effect.y == t.y && effect.drawAngle == t.drawAngle && effect.moveAngle == t.moveAngle &&
         effect.speed == f.speed;
  }
  return n;
}

// A braking flier bursts where it is every frame before its flames: the
// draws that explosion takes.
void DrawAsTheBrakeBlast(double x, double y) {
  SpawnLargeExplosion(x, y, true, 1);
  for (Effect& effect : EffectTable) effect = Effect{};
}

TEST_F(FlyingWreckTest, EachFlierThrowsItsFlamesOnItsBeatsFromItsBoxInTheGamesDrawOrder) {
  struct Case {
    const char* what;
    int16_t stage, type, state;
    int32_t every;
    Flame onBeat, offBeat;  // on frameCount % every == 0 and == every / 2
    bool blastsFirst;       // braking, it bursts where it is first
  };
  constexpr Flame kAircraftFlame = {EFFECT_FIREBALL_LARGE, 0, 321, 257, true, 480, 65, 4.8};
  constexpr auto body = [](int16_t kind) { return Flame{kind, 128, 97, 129}; };
  constexpr Flame kSpark = {EFFECT_FIREBALL_TINY, 128, 49, 65};
  const Case cases[] = {
      {"29 aircraft falling", 29, kStage29AircraftBossType, ENEMY_WRECK_FALLING, 4,
       kAircraftFlame, {}, false},
      {"32 blade boss falling", 32, kStage32BossType, ENEMY_WRECK_FALLING, 4,
       {EFFECT_FIREBALL_MEDIUM}, {EFFECT_FIREBALL_SMALL, 0, 81, 81}, false},
      {"42 flying form braking", 42, kStage42FlyingBossType, ENEMY_DESTROYED, 4,
       body(EFFECT_FIREBALL_MEDIUM), body(EFFECT_FIREBALL_SMALL), true},
      {"42 flying form falling", 42, kStage42FlyingBossType, ENEMY_WRECK_FALLING, 4,
       body(EFFECT_FIREBALL_LARGE), body(EFFECT_FIREBALL_MEDIUM), false},
      {"42 core drone braking", 42, kStage42CoreDroneType, ENEMY_DESTROYED, 2, kSpark, {}, true},
      {"42 core drone falling", 42, kStage42CoreDroneType, ENEMY_WRECK_FALLING, 2, kSpark, {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CameraBoundBottom = 100000;  // far below: it never bursts here
    Enemy& e = Wreck(c.stage, c.type, c.state, 1000.1, 300.7);
    e.speed = 5;  // braking, it keeps braking through these frames
    for (int32_t frame = 0; frame < 8; ++frame) {
      SCOPED_TRACE(frame);
      const int32_t beat = frame % c.every;
      const Flame none;
      const Flame& flame = beat == 0 ? c.onBeat : beat == c.every / 2 ? c.offBeat : none;
      const uint32_t seed = 7919u * static_cast<uint32_t>(frame + 1);
      SeedGameRandom(seed);
      if (c.blastsFirst) DrawAsTheBrakeBlast(e.x, e.y);
      const std::vector<int32_t> draws = PeekDraws(4);
      const uint32_t beforeFlame = GameRandomState;
      ClearEffects();
      SeedGameRandom(seed);
      e.frameCount = frame;
      RunFrame(e);
      ASSERT_EQ(e.state, c.state);
      const uint32_t afterFrame = GameRandomState;
      size_t used = 0;
      if (flame.kind != kNone) {
        const Thrown t = Throw(flame, e, draws);
        EXPECT_EQ(FlamesLike(flame, t), 1) << "kind " << flame.kind << " at " << t.x << ", " << t.y;
        used = t.used;
      }
      GameRandomState = beforeFlame;
      for (size_t i = 0; i < used; ++i) GameRandom();
      EXPECT_EQ(afterFrame, GameRandomState) << "the flame's draws and no more";
    }
  }
}

TEST_F(FlyingWreckTest, EachFlierFallsByItsGravityAndBurstsAtItsLineWithItsBlastRingAndQuake) {
  struct Case {
    const char* what;
    int16_t stage, type;
    double gravity;
    double line;          // below the camera's bottom bound
    bool mustPass;        // standing on its line it still falls
    int32_t blastKind;    // the kind at the explosion's core
    bool blastBelowView;  // the blast 32 px below the bottom bound, else `above` over the wreck
    double above;
    bool debris;
    bool ringed;          // a ring `above` over the wreck, the boss-death sound, bullets cleared
    int16_t ringLayer;
    int32_t shake;
    int16_t endState;
    int16_t endFrame;     // -1: hidden
    // The flame on the beat of the frame it bursts on, and whether it is
    // thrown (before the blast, with the frame's first draws).
    Flame beatFlame;
    bool burnsAsItBursts;
  };
  const Case cases[] = {
      {"29 aircraft", 29, kStage29AircraftBossType, 0.12, 192, true, EFFECT_FIREBALL_LARGE, true,
       0, false, true, 1, 60, ENEMY_FREE, 0,
       {EFFECT_FIREBALL_LARGE, 0, 321, 257, true, 480, 65, 4.8}, true},
      {"32 blade boss", 32, kStage32BossType, static_cast<double>(0.24f), 0, false,
       EFFECT_FIREBALL_MEDIUM, false, 0, true, false, 0, 16, ENEMY_WRECK, -1,
       {EFFECT_FIREBALL_MEDIUM}, true},
      {"42 flying form", 42, kStage42FlyingBossType, 0.048, 240, false, EFFECT_FIREBALL_LARGE,
       false, 128, true, true, 0, 60, ENEMY_FREE, 0, {EFFECT_FIREBALL_LARGE, 128, 97, 129}, false},
      {"42 core drone", 42, kStage42CoreDroneType, 0.048, 96, false, EFFECT_FIREBALL_SMALL, false,
       128, true, true, 0, 60, ENEMY_FREE, 0, {EFFECT_FIREBALL_TINY, 128, 49, 65}, false},
  };
  test_support::SoundSpy spy;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CurrentDifficulty = kEasy;
    CameraBoundBottom = 400;
    const double line = 400 + c.line;
    // A frame of the fall: y by vy, then vy by the gravity.
    Enemy& e = Wreck(c.stage, c.type, ENEMY_WRECK_FALLING, 700.5, line - 50);
    e.frameCount = 1;
    e.vy = 2.5;
    RunFrame(e);
    EXPECT_EQ(e.y, line - 50 + 2.5);
    EXPECT_EQ(e.vy, 2.5 + c.gravity);
    ASSERT_EQ(e.state, ENEMY_WRECK_FALLING);
    // Standing on its line: a wreck that must pass it falls on, to burst on
    // the next frame, the others burst there.
    e.y = line;
    e.vy = 0;
    ShakeDuration = 0;
    ProjectileClearTimer = 0;
    test_support::SoundSpy::Took(SE_BOSS_DEATH);
    if (c.mustPass) {
      e.frameCount = 3;
      RunFrame(e);
      ASSERT_EQ(e.state, ENEMY_WRECK_FALLING) << "on its line it falls on";
      EXPECT_EQ(ShakeDuration, 0);
    }
    // The frame it bursts on, on the flames' beat.
    e.frameCount = 4;
    ClearEffects();
    const std::vector<int32_t> draws = PeekDraws(4);
    RunFrame(e);
    ASSERT_EQ(e.state, c.endState);
    EXPECT_EQ(e.frame, c.endFrame);
    EXPECT_EQ(ShakeDuration, c.shake);
    const double blastY = c.blastBelowView ? 400 + 32 : e.y - c.above;
    EXPECT_GE(EffectsAt(c.blastKind, e.x, blastY, 1), 1) << "the blast's core at y " << blastY;
    const int debris = CountEffects(EFFECT_DEBRIS_LARGE) + CountEffects(EFFECT_DEBRIS_SMALL) +
                       CountEffects(EFFECT_DEBRIS_SMALL_B);
    EXPECT_EQ(debris > 0, c.debris);
    EXPECT_EQ(test_support::SoundSpy::Took(SE_BOSS_DEATH), c.ringed);
    EXPECT_EQ(ProjectileClearTimer, c.ringed ? 16 : 0);
    EXPECT_EQ(EffectsAt(EFFECT_SHOCK_RING, e.x, e.y - c.above, c.ringLayer), c.ringed ? 1 : 0);
    EXPECT_EQ(CountEffects(EFFECT_SHOCK_RING), c.ringed ? 1 : 0);
    EXPECT_EQ(FlamesLike(c.beatFlame, Throw(c.beatFlame, e, draws)), c.burnsAsItBursts ? 1 : 0);
  }
}

}  // namespace
