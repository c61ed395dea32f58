// Stage 38's background battle: the battle director and its waves, the gun
// batteries and smoking vents, the two lines of units with their engine
// flames, their shots and their fall, and the flak shells and smoke puffs.
#include "stages/stage38_background_battle.h"

#include <algorithm>

#include "core/angles.h"
#include "core/game_random.h"
#include "enemies/enemy_parts.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/standard_enemy_codes.h"
#include "stages/stage38_set.h"
#include "world/draw_calls.h"
#include "world/enemy_spawn.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

// Spawn codes: the battle in the background band.
constexpr int32_t kSparkParam = 2;
// Followers of both batteries and vents are spawned with this code, so they come back through
// UpdateStage38BattleDirector and are told apart only by the variant passed as their map
// parameter.
constexpr int32_t kBatteryCode = 24;
constexpr int32_t kEnemyUnitCode = 25;
constexpr int32_t kEnemyShotCode = 27;
constexpr int32_t kAllyShotCode = 28;
constexpr int32_t kShellCode = 30;
constexpr int32_t kPuffCode = 31;

// Type-24 variants.
constexpr int16_t kBatteryLead = 0;
constexpr int16_t kBatteryFollower = 1;
constexpr int16_t kVentLead = 2;
constexpr int16_t kVentFollower = 3;
// UpdateStage38BattleDirector splits type 24 by variant: 0-1 are batteries, 2-3 are vents, and
// this value and above are the director.
constexpr int16_t kFirstDirectorVariant = 4;

// A burst of a background shot and the fall of a shot-down unit.
constexpr int16_t kStage38ShotBursting = 4;
// Added to vy on each falling frame, so after 60 frames a unit falls 0.9 a frame faster than when
// it was hit.
constexpr double kUnitFallStep = 0.015;
// The shot keeps this speed all its flight; vx and vy are built from it once, at set-up.
constexpr double kBackgroundShotSpeed = 9.6;

// The layer of the battle: the near scenery's.
int16_t Layer() { return NearLayerDivisor; }

// Front lines and burst tests are compared in this screen x, not in the layer x the records move
// in.
double ScreenXOf(double x) { return ConvertWorldToScreenX(x, Layer()); }

// ---- the battle director, the batteries and the vents ----------------------------------

struct BatteryWindow {
  int16_t angle;
  int32_t open, close;
};
// A battery whose angle matches an entry takes its window. The lead at 672 gets 9..16, so it fires
// for p = 10..15, six shells each 160 frames.
constexpr BatteryWindow kBatteryWindows[] = {
    {640, 0, 8}, {656, 32, 40}, {672, 9, 16}, {688, 6, 12}, {704, 20, 28}};
// Any angle not in the table, such as the followers' 666, takes this window: p = 16..22, seven
// shells.
constexpr BatteryWindow kOtherAngleWindow = {0, 15, 23};
// The lead battery's six followers, 200 layer px apart, with their angles.
constexpr int16_t kFollowerAngles[6] = {666, 640, 688, 666, 656, 704};
constexpr int16_t kLeadAngle = 672;

void SetUpBattery(Enemy& e) {
  const int16_t d = Layer();
  e.state = ENEMY_ACTIVE;
  e.viewDivisor = d;
  if (Stage38ObjectVariant(e) == kBatteryLead) {
    e.bodyAngle = kLeadAngle;
    for (int k = 1; k <= 6; ++k) {
      // Followers are placed from the lead's undivided map x, 200*k*d apart, before the lead
      // converts its own x below. Each follower converts its own x in its own set-up. Followers
      // are variant 1, so they spawn no further followers.
      Stage38SpawnInBand(kBatteryCode, e.x + 200.0 * k * d, e.y, kFollowerAngles[k - 1], kBatteryFollower,
                  false);
    }
  }
  // The map position is divided by the layer divisor and offset into the layer's coordinates. The
  // y also takes an extra 160 that vents do not.
  e.x = e.x / d + 211;
  e.y = e.y / d + 173 + 160;
  // FireBattery aims around spawnAngle, and the window below is chosen by this same angle.
  e.spawnAngle = e.bodyAngle;
  BatteryWindow window = kOtherAngleWindow;
  for (const BatteryWindow& w : kBatteryWindows) {
    if (w.angle == e.bodyAngle) window = w;
  }
  BatteryWindowOpen(e) = window.open;
  BatteryWindowClose(e) = window.close;
}

// A burst of five to seven shells, one every 4 frames, every 160 frames.
void FireBattery(Enemy& e) {
  if (e.frameCount % 4 != 0) return;
  // Only frames divisible by 4 reach here, so p takes each value 0..39 once per 160 frames.
  const int32_t p = e.frameCount / 4 % 40;
  if (p <= BatteryWindowOpen(e) || p >= BatteryWindowClose(e) || !Stage38OnScreenInX(e, 96)) return;
  // The spread of 0..20 aims each shell 10 either side of the battery's angle; at 672 that is
  // 662..682.
  const int32_t spread = GameRandom() % 21;
  Stage38SpawnInBand(kShellCode, e.x, e.y, static_cast<int32_t>(e.spawnAngle) - 10 + spread, 0, false);
}

struct VentOffset {
  double dx, dy;
  int16_t angle;
};
// The offsets are in layer px: they are scaled by the divisor because the lead has not yet divided
// its own position.
constexpr VentOffset kFollowerVents[3] = {{171, 78, 666}, {323, 21, 640}, {280, 30, 666}};

void SetUpVent(Enemy& e) {
  const int16_t d = Layer();
  e.state = ENEMY_ACTIVE;
  e.viewDivisor = d;
  if (Stage38ObjectVariant(e) == kVentLead) {
    e.bodyAngle = kLeadAngle;
    for (const VentOffset& v : kFollowerVents) {
      Stage38SpawnInBand(kBatteryCode, e.x + v.dx * d, e.y + v.dy * d, v.angle, kVentFollower, false);
    }
  }
  e.x = e.x / d + 129;
  e.y = e.y / d + 91;
}

void PuffSmoke(Enemy& e) {
  // A puff goes out every 12 frames while the vent is within 96 of the view, into the upper
  // sub-range of the band.
  if (e.frameCount % 12 == 0 && Stage38OnScreenInX(e, 96)) Stage38SpawnInBand(kPuffCode, e.x, e.y, 0, 0, true);
}

// One unit of a wave: side, offset from the director, lifetime, variant.
struct WaveUnit {
  int32_t code;
  double dx, dy;
  int32_t lifetime;
  int16_t variant;
};
// Eight allied units start left of the director and eight enemy units start right of it.
// kStage38NoLifetime entries fly on until they leave the view.
constexpr WaveUnit kWave[] = {
    {kStage38AllyUnitCode, -440, -144, 320, 0},
    {kStage38AllyUnitCode, -350, -3, 100, 0},
    {kStage38AllyUnitCode, -740, -88, 360, 4},
    {kStage38AllyUnitCode, -650, -104, 300, 0},
    {kStage38AllyUnitCode, -580, -4, 180, 0},
    {kStage38AllyUnitCode, -370, -48, 120, 2},
    {kStage38AllyUnitCode, -540, -14, 160, 2},
    {kStage38AllyUnitCode, -580, -64, 240, 2},
    {kEnemyUnitCode, 440, -36, 400, 0},
    {kEnemyUnitCode, 650, -121, kStage38NoLifetime, 0},
    {kEnemyUnitCode, 520, -44, 260, 0},
    {kEnemyUnitCode, 550, -20, 180, 0},
    {kEnemyUnitCode, 780, -78, kStage38NoLifetime, 0},
    {kEnemyUnitCode, 370, -76, 128, 0},
    {kEnemyUnitCode, 790, -118, kStage38NoLifetime, 2},
    {kEnemyUnitCode, 680, -60, 380, 0},
};
// The timer counts once a frame, so the wave leaves on its 65th frame of waiting.
constexpr int32_t kWaveDelay = 64;
// On every multiple of 1000 of the director's counter the flag and timer are cleared, and a new
// wave follows 65 frames later.
constexpr int32_t kWaveRound = 1000;
constexpr double kFrontLineDistance = 340;

// The lifetime is handed to the unit's record right after its spawn: as a
// spawn angle it would be cut to 0-1023, and the 10000 of a unit that lives
// on would arrive as 784.
void SendWave(const Enemy& director) {
  for (const WaveUnit& u : kWave) {
    Enemy* unit = Stage38SpawnInBand(u.code, director.x + u.dx, director.y + u.dy, 0, u.variant, false);
    // A spawn that returns no record is skipped, and the rest of the wave still goes.
    if (unit != nullptr) UnitLifetime(*unit) = u.lifetime;
  }
}

void RunDirector(Enemy& e) {
  const int16_t d = Layer();
  // The first call comes from UpdateStage38BattleDirector while the record is still newly spawned;
  // it returns after set-up.
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = d;
    e.x = e.x / d + 211 + 21;
    e.y = e.y / d + 173;
    // The screen x is stored once; from then on e.x is rebuilt from it each frame.
    DirectorScreenX(e) = ConvertWorldToScreenX(e.x, d);
    // The carrier is spawned once, with the director's set-up and not with each wave.
    Stage38SpawnInBand(kStage38AllyUnitCode, 0, 0, 0, kStage38CarrierVariant, true);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // e.x is rebuilt from the stored value, the camera x over the divisor and the shake, so it does
  // not depend on its previous value.
  e.x = DirectorScreenX(e) - (CameraX / d + ShakeX);
  // The frameCount > 1 test keeps frame 0 from counting as a round boundary.
  if (e.frameCount > 1 && e.frameCount % kWaveRound == 0) {
    DirectorWaveSent(e) = 0;
    DirectorWaveTimer(e) = 0;
  }
  if (DirectorWaveSent(e) != 0) return;
  ++DirectorWaveTimer(e);
  if (DirectorWaveTimer(e) <= kWaveDelay) return;
  SendWave(e);
  DirectorWaveSent(e) = 1;
  // The front lines move only when a wave is sent, 340 either side of the director at that moment.
  StageScratch[kStage38LeftFrontLine] = ScreenXOf(e.x - kFrontLineDistance);
  StageScratch[kStage38RightFrontLine] = ScreenXOf(e.x + kFrontLineDistance);
}

// ---- the units ---------------------------------------------------------------------------

struct Point {
  double x, y;
};

// What tells the enemy and the allied units apart.
struct UnitSide {
  double march;  // -1 left, +1 right
  int32_t shotCode;
  double otherMargin;  // the view margin of variants past 2 (and past 0 for the enemy)
  bool enemy;
};
constexpr UnitSide kEnemySide = {-1, kEnemyShotCode, 96, true};
constexpr UnitSide kAllySide = {1, kAllyShotCode, 108, false};

struct Flame {
  bool present;
  double x, y;
  int16_t angle, scale;
};

// Enemy variants other than 0 and 2 get no flame. Every allied variant gets one, turned 512 (half
// of the 1024-step circle); variants past 2 get the largest.
Flame UnitFlame(const UnitSide& side, int32_t variant) {
  if (side.enemy) {
    if (variant == 0) return {true, 7, -2, 0, 30};
    if (variant == 2) return {true, 52, 10, 0, 100};
    return {false, 0, 0, 0, 0};
  }
  if (variant == 0) return {true, -4, 1, 512, 30};
  if (variant == 2) return {true, -19, 1, 512, 45};
  return {true, -50, 5, 512, 100};
}

void SetUpUnit(Enemy& e, const UnitSide& side) {
  // The map parameter given at the spawn arrives in e.frame.
  const int32_t variant = e.frame;
  e.state = ENEMY_ACTIVE;
  // Variant 0 takes 24 on either side and allied variant 2 takes 40. All else takes the side's
  // margin: 96 for the enemy, 108 for the ally.
  e.viewMargin = variant == 0 ? 24 : (!side.enemy && variant == 2) ? 40 : side.otherMargin;
  // A despawn margin of -1 stays until Stage38ArmDespawnWhenSeen finds the unit on screen.
  e.despawnMargin = -1;
  e.viewDivisor = Layer();
  e.speed = variant > 1 ? 1.4 : 0.8;
  // The lifetime was put on the record at the spawn (UnitLifetime).
  e.bodyAngle = 0;
  e.spawnAngle = 0;
  UnitVariant(e) = variant;
  // A random start of 0..63 keeps units from firing in step; each still fires once every 16
  // counts.
  UnitFireCount(e) = GameRandom() % 64;
  const Flame flame = UnitFlame(side, variant);
  if (flame.present) {
    SpawnEnemyPartInFrontList(0, kStage38UnitJetPartType, flame.x, flame.y, flame.angle, e, nullptr,
                              flame.scale);
  }
}

// The muzzle of a firing unit, drawn after the shot's angle; false for the
// variants that do not fire.
bool PickMuzzle(const UnitSide& side, int32_t variant, Point& muzzle) {
  if (side.enemy) {
    if (variant == 0) {
      static constexpr Point kPoints[2] = {{-13, -8}, {-7, 6}};
      muzzle = kPoints[GameRandom() % 2];
      return true;
    }
    if (variant == 2) {
      static constexpr Point kPoints[4] = {{-30, -14}, {-5, -17}, {21, -20}, {-24, 16}};
      muzzle = kPoints[GameRandom() % 4];
      return true;
    }
    return false;
  }
  if (variant == 0) {
    muzzle = {13, 0};
    return true;
  }
  if (variant == 2) {
    static constexpr Point kPoints[2] = {{-1, -6}, {4, 6}};
    muzzle = kPoints[GameRandom() % 2];
    return true;
  }
  if (variant == 4) {
    static constexpr Point kPoints[3] = {{-18, -24}, {27, -18}, {33, 11}};
    muzzle = kPoints[GameRandom() % 3];
    return true;
  }
  return false;
}

bool FiresShots(const UnitSide& side, int32_t variant) {
  return side.enemy ? variant == 0 || variant == 2 : variant == 0 || variant == 2 || variant == 4;
}

void FireUnitShot(Enemy& e, const UnitSide& side) {
  const int32_t variant = UnitVariant(e);
  // Only variants that fire pass this test, and these are exactly those PickMuzzle finds a muzzle
  // for, so the muzzle below is always set.
  if (!FiresShots(side, variant)) return;
  int16_t angle = 0;
  if (side.enemy) {
    // Enemy shots fly at 500..524, around 512, leftward toward the allied line. Allied shots use
    // -8..15, wrapped, around 0.
    const int32_t spread = GameRandom() % 25;
    angle = WrapAngleInt(static_cast<int16_t>(500 + spread));
  } else {
    const int32_t spread = GameRandom() % 24;
    angle = WrapAngleInt(static_cast<int16_t>(spread - 8));
  }
  Point muzzle{};
  PickMuzzle(side, variant, muzzle);
  Stage38SpawnInBand(side.shotCode, e.x + muzzle.x, e.y + muzzle.y, angle, 0, false);
}

// Sparks drift back along 528 (or 496 from left of the drift line).
void SpawnUnitSpark(const Enemy& e) {
  const bool odd = GameRandom() % 2 != 0;
  // dx and dy of 0..32, less 16 when spawned, scatter a spark up to 16 px either way.
  const int32_t dx = GameRandom() % 33;
  const int32_t dy = GameRandom() % 33;
  const int32_t drift = GameRandom() % 5;
  // Sparks right of the drift line take 528..532; those left of it take 492..496.
  const int32_t angle = e.x >= StageScratch[kStage38SparkDriftLine] ? 528 + drift : 496 - drift;
  Stage38SpawnInBand(odd ? kArea4TinyBlastCode : kArea4SmallBlastCode, e.x + dx - 16, e.y + dy - 16, angle, kSparkParam,
              false);
}

void StepUnit(Enemy& e, const UnitSide& side) {
  e.x += side.march * e.speed;
  ++UnitFireCount(e);
  // Enemy units stop firing from frame 364 of their life; allied units never stop.
  const bool mayFire = !side.enemy || e.frameCount < 364;
  if (UnitFireCount(e) % 16 == 0 && mayFire) FireUnitShot(e, side);
  // Sparks come only between frames 17 and 279, once per 32 frames, at a phase set by the slot.
  // Slot 5 sparks when frameCount % 32 is 15, so neighbouring records do not spark together.
  if (e.frameCount >= 17 && e.frameCount <= 279 && e.frameCount % 32 == e.slot * 3 % 32) {
    SpawnUnitSpark(e);
  }
  Stage38ArmDespawnWhenSeen(e);
  if (IsOffScreenX(e.x, e.despawnMargin, e.viewDivisor)) {
    e.state = ENEMY_FREE;
    return;
  }
  // A unit without a lifetime (none given, or the no-limit value) lives on.
  int32_t& life = UnitLifetime(e);
  // Only a lifetime between 1 and 9999 counts down. When it reaches 0 the unit is marked destroyed
  // and starts FallInFlames on its next update.
  if (life > 0 && life < kStage38NoLifetime) {
    --life;
    if (life == 0) e.state = ENEMY_DESTROYED;
  }
  if (side.enemy) {
    const int32_t speedUpAfter = UnitVariant(e) == 0 ? 400 : 432;
    // From 0.8 at 0.02 a frame, an enemy unit reaches its 4.8 cap after 200 frames.
    if (e.frameCount > speedUpAfter) e.speed = ApproachDouble(e.speed, 0.02, 4.8);
  }
}

void FallInFlames(Enemy& e, const UnitSide& side) {
  // A fire count of -1 marks the burst as done, so the hit blast comes only on the first falling
  // frame. Clearing the lifetime keeps StepUnit's count from mattering afterwards.
  if (UnitFireCount(e) != -1) {
    // Blasts fly at 448..576, a spread of 128 around 512.
    const int32_t spread = GameRandom() % 129;
    Stage38SpawnInBand(kArea4MediumBlastCode, e.x, e.y, 448 + spread, kSparkParam, false);
    UnitFireCount(e) = -1;
    UnitLifetime(e) = 0;
  }
  e.x += side.march * e.speed;
  e.y += e.vy;
  e.vy += kUnitFallStep;
  if (e.frameCount % 2 == 0) {
    const int32_t dx = GameRandom() % 7;
    const int32_t dy = GameRandom() % 7;
    const int32_t spread = GameRandom() % 129;
    // A trail blast goes out every other frame, alternating tiny and small.
    const int32_t code = e.frameCount % 4 == 0 ? kArea4TinyBlastCode : kArea4SmallBlastCode;
    Stage38SpawnInBand(code, e.x + dx - 3, e.y + dy - 3, 448 + spread, kSparkParam, false);
  }
  // A falling unit is freed only once it leaves the view vertically, not horizontally.
  if (IsOffScreenY(e.y, e.despawnMargin, e.viewDivisor)) e.state = ENEMY_FREE;
}

void RunUnit(Enemy& e, const UnitSide& side) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpUnit(e, side);
      break;
    case ENEMY_ACTIVE:
      StepUnit(e, side);
      break;
    case ENEMY_DESTROYED:
      FallInFlames(e, side);
      break;
    default:
      break;
  }
}

// ---- small background records ------------------------------------------------------------

// A background shot: 9.6 px a frame until it crosses its front line (moved
// by its own random offset), then it bursts where it is.
void RunBackgroundShot(Enemy& e, bool enemyShot) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = Layer();
    e.viewMargin = 16;
    e.despawnMargin = -1;
    e.speed = kBackgroundShotSpeed;
    e.spawnAngle = e.bodyAngle;
    e.vx = kBackgroundShotSpeed * CosTable[WrapAngleInt(e.bodyAngle)];
    e.vy = kBackgroundShotSpeed * SinTable[WrapAngleInt(e.bodyAngle)];
    // Each shot gets its own offset, so a volley bursts spread over about 256 units around the
    // front line rather than all on it.
    ShotBurstOffset(e) = GameRandom() % 256 - 128;
  }
  if (e.state == ENEMY_ACTIVE) {
    // The picture climbs to 3 during flight, and the burst counts on from there.
    if (e.frame < 3) ++e.frame;
    e.x += e.vx;
    e.y += e.vy;
    // Once seen, the shot may travel 32 past the view's edge before it is freed.
    if (e.despawnMargin < 0 && Stage38OnScreenInX(e, 0)) e.despawnMargin = 32;
    if (IsOffScreenX(e.x, e.despawnMargin, e.viewDivisor)) {
      e.state = ENEMY_FREE;
      return;
    }
    // With a positive offset an enemy shot (travelling left) bursts before reaching the left line;
    // with a negative offset it bursts past it. Allied shots mirror this at the right line.
    const bool burst = enemyShot
                           ? ScreenXOf(e.x - ShotBurstOffset(e)) < StageScratch[kStage38LeftFrontLine]
                           : ScreenXOf(e.x + ShotBurstOffset(e)) > StageScratch[kStage38RightFrontLine];
    if (burst) e.state = ENEMY_DESTROYED;
    return;
  }
  // The destroyed state lasts a single call: it resets the counter and hands over to the bursting
  // state.
  if (e.state == ENEMY_DESTROYED) {
    e.frameCount = 0;
    e.state = kStage38ShotBursting;
    return;
  }
  if (e.state != kStage38ShotBursting) return;
  // The picture advances once every 4 frames and the shot is freed past picture 11, about 36
  // frames after a burst that starts at 3.
  if (e.frameCount % 4 == 0) ++e.frame;
  if (e.frame > 11) e.state = ENEMY_FREE;
}

// A flak shell slows by 0.1 a frame, its picture following its speed, and
// bursts where it stops.
int16_t ShellPicture(double speed) {
  static constexpr double kSteps[7] = {3.5, 3.0, 2.5, 2.0, 1.5, 1.0, 0.5};
  int16_t picture = 0;
  for (int i = 0; i < 7; ++i) {
    // The steps fall, so the picture is the number of steps at or above the speed. At 2.2 it
    // passes 3.5, 3.0 and 2.5, giving 3; above 3.5 it is 0, and at 0.3 it is 7.
    if (speed <= kSteps[i]) picture = static_cast<int16_t>(i + 1);
  }
  return picture;
}

constexpr int16_t kShellBurstFirst = 8;
constexpr int16_t kShellBurstLast = 15;
constexpr double kShellMarginOut = 192;

}  // namespace

void UpdateStage38BattleDirector(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    // The map parameter is taken as the variant, and the picture is set to -1.
    Stage38ObjectVariant(e) = e.frame;
    e.frame = -1;
    // The director returns here so its set-up and first step do not both run in the same call.
    if (Stage38ObjectVariant(e) >= kFirstDirectorVariant) {
      RunDirector(e);
      return;
    }
    // Batteries and vents are now active, so they fall through and act in the same call.
    if (Stage38ObjectVariant(e) <= kBatteryFollower) {
      SetUpBattery(e);
    } else {
      SetUpVent(e);
    }
  }
  if (e.state != ENEMY_ACTIVE) return;
  const int16_t variant = Stage38ObjectVariant(e);
  if (variant >= kFirstDirectorVariant) {
    RunDirector(e);
  } else if (variant <= kBatteryFollower) {
    FireBattery(e);
  } else {
    PuffSmoke(e);
  }
}

void UpdateStage38EnemyTrooper(Enemy& e) { RunUnit(e, kEnemySide); }

void RunStage38AllyUnit(Enemy& e) { RunUnit(e, kAllySide); }

void UpdateStage38EnemyShotSprite(Enemy& e) { RunBackgroundShot(e, true); }

void UpdateStage38AllyShotSprite(Enemy& e) { RunBackgroundShot(e, false); }

void UpdateStage38ArtilleryShell(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = Layer();
    // The operands are integers, so this divides as integers: 20, 22 ... 30 over 3 give speeds 6,
    // 7, 8, 8, 9 or 10. At 0.1 a frame, a shell at 6 stops after about 60 frames.
    e.speed = (2 * (GameRandom() % 6) + 20) / 3;
    e.spawnAngle = e.bodyAngle;
    e.viewMargin = 16;
    e.despawnMargin = kShellMarginOut;
    // A shell spawned more than 16 outside the view is dropped at once.
    if (IsOffScreenX(e.x, 16, e.viewDivisor)) {
      e.state = ENEMY_FREE;
      return;
    }
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.speed -= 0.1;
  if (e.speed > 0) {
    e.frame = ShellPicture(e.speed);
  } else {
    e.speed = 0;
    // On the first stopped frame the picture jumps to 8, whatever it was. It then steps every
    // other frame, and the shell is freed past 15.
    e.frame = std::max(e.frame, kShellBurstFirst);
    if (e.frameCount % 2 == 0) ++e.frame;
    if (e.frame > kShellBurstLast) {
      e.state = ENEMY_FREE;
      return;
    }
  }
  const int16_t angle = WrapAngleInt(static_cast<int16_t>(e.spawnAngle));
  // With speed held at 0, the burst stays where the shell stopped.
  e.x += e.speed * CosTable[angle];
  e.y += e.speed * SinTable[angle];
  if (IsOffScreenX(e.x, kShellMarginOut, e.viewDivisor)) e.state = ENEMY_FREE;
}

void UpdateStage38SmokePuff(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = Layer();
    e.bodyAngle = RandomAngle();
    e.speed = 0.8;
    // Puffs drift at 699..709, at 0.8 a frame.
    e.spawnAngle = 699 + GameRandom() % 11;
    const int16_t angle = WrapAngleInt(static_cast<int16_t>(e.spawnAngle));
    e.vx = e.speed * CosTable[angle];
    e.vy = e.speed * SinTable[angle];
    e.viewMargin = 24;
    e.despawnMargin = 192;
    e.blendMode = kRecordBlendAlpha;
    e.blendValue = 255;
    if (IsOffScreenX(e.x, 24, e.viewDivisor)) {
      e.state = ENEMY_FREE;
      return;
    }
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.x += e.vx;
  e.y += e.vy;
  // The picture advances every 8 frames and stops at 12.
  if (e.frameCount % 8 == 0 && e.frame < 12) ++e.frame;
  // The last four pictures fade it out: to 192, 128, 64 by 8 a frame, then
  // to nothing by 16.
  switch (e.frame) {
    case 8:
      e.blendValue = ApproachShort(e.blendValue, 8, 192);
      break;
    case 9:
      e.blendValue = ApproachShort(e.blendValue, 8, 128);
      break;
    case 10:
      e.blendValue = ApproachShort(e.blendValue, 8, 64);
      break;
    case 11:
      e.blendValue = ApproachShort(e.blendValue, 16, 0);
      break;
    default:
      // The early pictures 0-7 also land here, but a puff is freed only at picture 12 or once its
      // alpha reaches 0.
      if (e.blendValue == 0 || e.frame == 12) e.state = ENEMY_FREE;
      break;
  }
  if (IsOffScreenX(e.x, 192, e.viewDivisor)) e.state = ENEMY_FREE;
}

// ---- the units' engine flames ---------------------------------------------------------------

void UpdateStage38AllyJetPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 48;
    part.blendMode = kRecordBlendAdditive;
    part.blendValue = 255;
    // The flame cycles pictures 0..3, one step every 2 frames.
    part.work0 = 0;
    part.work1 = 3;
    part.drawScale = part.frame;  // the spawn parameter: its size in per cent
    part.frame = 0;
  }
  if (part.state != PART_ACTIVE && part.state != PART_DESTROYED) return;
  PlacePartOnOwner(part);
  if (part.frameCount % 2 == 0) {
    ++part.frame;
    if (part.frame > part.work1) part.frame = part.work0;
  }
  if (part.state == PART_ACTIVE) {
    // A flame goes to its fading state as soon as its owner is missing or is no longer active, as
    // when the unit is shot down.
    if (part.owner == nullptr || part.owner->state != ENEMY_ACTIVE) part.state = PART_DESTROYED;
    return;
  }
  // The unit is going down: its flame dies away.
  part.blendValue = static_cast<int16_t>(part.blendValue - 1);
  if (part.blendValue <= 0) part.state = PART_FREE;
}

void RegisterStage38BackgroundBattle() {
  // The type numbers match the spawn codes at the top: 24, 25, 27, 28, 30 and 31. Type 26 is not
  // routed here.
  RouteStageEnemy(kStage38, 24, UpdateStage38BattleDirector);
  RouteStageEnemy(kStage38, 25, UpdateStage38EnemyTrooper);
  RouteStageEnemy(kStage38, 27, UpdateStage38EnemyShotSprite);
  RouteStageEnemy(kStage38, 28, UpdateStage38AllyShotSprite);
  RouteStageEnemy(kStage38, 30, UpdateStage38ArtilleryShell);
  RouteStageEnemy(kStage38, 31, UpdateStage38SmokePuff);
  // The units' flames are routed by part type.
  RouteStagePart(kStage38, kStage38UnitJetPartType, UpdateStage38AllyJetPart);
}
