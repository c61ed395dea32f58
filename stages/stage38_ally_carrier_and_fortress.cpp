// Stage 38: the background battle, the allied carrier and the fortress wall.
#include "stages/stage38_ally_carrier_and_fortress.h"

#include <algorithm>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/enemy_update.h"
#include "enemies/part_motion.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/ground_walker.h"
#include "world/draw_calls.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// The stage number every routing call at the end of the file registers under.
constexpr int16_t kStage38 = 38;

// Spawn codes: the battle in the background band, the big explosion and the
// trooper robots in the foreground.
constexpr int32_t kSparkSmallCode = 16;  // the AREA's drifting explosions 16-18
constexpr int32_t kSparkCodeA = 17;
constexpr int32_t kSparkCodeB = 18;
// Passed as the spawn parameter of every spark this file sends.
constexpr int32_t kSparkParam = 2;
constexpr int32_t kBatteryCode = 24;
constexpr int32_t kEnemyUnitCode = 25;
constexpr int32_t kAllyUnitCode = 26;
constexpr int32_t kEnemyShotCode = 27;
constexpr int32_t kAllyShotCode = 28;
constexpr int32_t kShellCode = 30;
constexpr int32_t kPuffCode = 31;
// Sent by the bomb when it reaches the wall; type 29 is routed to UpdateStage38BigExplosion.
constexpr int32_t kBigExplosionCode = SpawnCode(3, 29);
// Sent by the wall at each of kStage38TrooperTimes; type 33 is routed to UpdateStage38Trooper.
constexpr int32_t kTrooperCode = SpawnCode(1, 33);

// Type-24 variants, and the ally type-26 variants past the units.
constexpr int16_t kBatteryLead = 0;
constexpr int16_t kBatteryFollower = 1;
constexpr int16_t kVentLead = 2;
constexpr int16_t kVentFollower = 3;
// Type-24 variants 0-1 are batteries, 2-3 vents, and 4 and up run as the battle director.
constexpr int16_t kFirstDirectorVariant = 4;
// Ally variants below 6 are units, 6 the carrier, 7 up to 10 the flash pictures (the carrier sends
// variant 7) and 11 the shot a flash sends.
constexpr int16_t kCarrierVariant = 6;
constexpr int16_t kMainGunShotVariant = 11;
constexpr int16_t kLastFlashPicture = 10;

// Part types routed at the end of the file; the leg and grenade-gun types are only used in the
// trooper's part tree.
constexpr int16_t kStage38JetFlamePartType = 24;
constexpr int16_t kBombPartType = 25;
constexpr int16_t kCannonPartType = 26;
constexpr int16_t kUnitJetPartType = 27;
constexpr int16_t kLegPartType = 0;
constexpr int16_t kGrenadeGunPartType = 13;
// Front-list slot of the trooper's grenade gun, shared by the part tree and the walker's turn
// check.
constexpr int kTrooperGunSlot = 1;

// A burst of a background shot and the fall of a shot-down unit.
constexpr int16_t kStage38ShotBursting = 4;
// Added to a falling unit's vy every frame.
constexpr double kUnitFallStep = 0.015;
constexpr double kBackgroundShotSpeed = 9.6;

// The layer of the battle: the near scenery's.
int16_t Layer() { return NearLayerDivisor; }

// The spawn parameter goes in as the record's eighth argument and the upper flag as 1 or 0; the
// returned record can be null, which SendWave checks.
Enemy* SpawnInBand(int32_t code, double x, double y, int32_t angle, int16_t param, bool upper) {
  return SpawnEnemyBasic(code, x, y, angle, 0, 0, 0, param, 0, 0, upper ? 1 : 0, 0);
}

// The front lines in StageScratch are kept in this screen space, so shots compare against them
// through this.
double ScreenXOf(double x) { return ConvertWorldToScreenX(x, Layer()); }

bool OnScreenInX(const Enemy& e, double margin) { return !IsOffScreenX(e.x, margin, e.viewDivisor); }

// Once seen, an object may leave the view by its margin plus 64 and go.
void ArmDespawnWhenSeen(Enemy& e) {
  // A negative despawnMargin marks a record not yet seen; e.g. a variant-0 unit with margin 24
  // gets 88 on its first frame in view.
  if (e.despawnMargin < 0 && OnScreenInX(e, 0)) e.despawnMargin = e.viewMargin + 64;
}

// ---- the battle director, the batteries and the vents ----------------------------------

struct BatteryWindow {
  int16_t angle;
  // The firing window, in 4-frame steps of the 40-step round: shells go out on steps strictly
  // between open and close.
  int32_t open, close;
};
// Matched against a battery's bodyAngle; an angle listed in none of these rows, such as 666, uses
// kOtherAngleWindow.
constexpr BatteryWindow kBatteryWindows[] = {
    {640, 0, 8}, {656, 32, 40}, {672, 9, 16}, {688, 6, 12}, {704, 20, 28}};
constexpr BatteryWindow kOtherAngleWindow = {0, 15, 23};
// The lead battery's six followers, 200 layer px apart, with their angles.
constexpr int16_t kFollowerAngles[6] = {666, 640, 688, 666, 656, 704};
// The lead battery's own angle, which picks the {9, 16} window.
constexpr int16_t kLeadAngle = 672;

// Positions arrive unscaled; the lead sends its followers first, at x + 200·k·d, so after each
// divides by d they stand 200 layer px apart.
void SetUpBattery(Enemy& e) {
  const int16_t d = Layer();
  e.state = ENEMY_ACTIVE;
  e.viewDivisor = d;
  if (Stage38ObjectVariant(e) == kBatteryLead) {
    e.bodyAngle = kLeadAngle;
    // Followers spawn with kBatteryFollower, so they never send followers of their own.
    for (int k = 1; k <= 6; ++k) {
      SpawnInBand(kBatteryCode, e.x + 200.0 * k * d, e.y, kFollowerAngles[k - 1], kBatteryFollower,
                  false);
    }
  }
  // The world-to-layer conversion comes after the followers are sent, as they are placed from the
  // unconverted x.
  e.x = e.x / d + 211;
  e.y = e.y / d + 173 + 160;
  // FireBattery aims its shells along spawnAngle.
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
  // The round is 160 frames: p is the 4-frame step 0-39; e.g. the 688 window {6, 12} fires on
  // steps 7-11, five shells, and the 640 window {0, 8} on steps 1-7, seven.
  if (e.frameCount % 4 != 0) return;
  const int32_t p = e.frameCount / 4 % 40;
  if (p <= BatteryWindowOpen(e) || p >= BatteryWindowClose(e) || !OnScreenInX(e, 96)) return;
  // A spread of 0-20 puts each shell within 10 of the battery's angle.
  const int32_t spread = GameRandom() % 21;
  SpawnInBand(kShellCode, e.x, e.y, static_cast<int32_t>(e.spawnAngle) - 10 + spread, 0, false);
}

struct VentOffset {
  double dx, dy;
  int16_t angle;
};
// Follower vents go out on the battery code with kVentFollower, so the director's update routes
// them to the vent code; offsets are scaled by d like the battery spacing.
constexpr VentOffset kFollowerVents[3] = {{171, 78, 666}, {323, 21, 640}, {280, 30, 666}};

void SetUpVent(Enemy& e) {
  const int16_t d = Layer();
  e.state = ENEMY_ACTIVE;
  e.viewDivisor = d;
  if (Stage38ObjectVariant(e) == kVentLead) {
    e.bodyAngle = kLeadAngle;
    for (const VentOffset& v : kFollowerVents) {
      SpawnInBand(kBatteryCode, e.x + v.dx * d, e.y + v.dy * d, v.angle, kVentFollower, false);
    }
  }
  // Vents use their own offset to the layer, not the batteries' 211 and 333.
  e.x = e.x / d + 129;
  e.y = e.y / d + 91;
}

void PuffSmoke(Enemy& e) {
  // A puff every 12 frames, only while within 96 px of the view, spawned with the upper flag.
  if (e.frameCount % 12 == 0 && OnScreenInX(e, 96)) SpawnInBand(kPuffCode, e.x, e.y, 0, 0, true);
}

// One unit of a wave: side, offset from the director, lifetime, variant.
struct WaveUnit {
  int32_t code;
  double dx, dy;
  // Frames until the unit goes down; kStage38NoLifetime leaves it flying.
  int32_t lifetime;
  int16_t variant;
};
// Eight allied units start left of the director and march right, eight enemy units start right and
// march left; dx and dy are in layer px from the director.
constexpr WaveUnit kWave[] = {
    {kAllyUnitCode, -440, -144, 320, 0},
    {kAllyUnitCode, -350, -3, 100, 0},
    {kAllyUnitCode, -740, -88, 360, 4},
    {kAllyUnitCode, -650, -104, 300, 0},
    {kAllyUnitCode, -580, -4, 180, 0},
    {kAllyUnitCode, -370, -48, 120, 2},
    {kAllyUnitCode, -540, -14, 160, 2},
    {kAllyUnitCode, -580, -64, 240, 2},
    {kEnemyUnitCode, 440, -36, 400, 0},
    {kEnemyUnitCode, 650, -121, kStage38NoLifetime, 0},
    {kEnemyUnitCode, 520, -44, 260, 0},
    {kEnemyUnitCode, 550, -20, 180, 0},
    {kEnemyUnitCode, 780, -78, kStage38NoLifetime, 0},
    {kEnemyUnitCode, 370, -76, 128, 0},
    {kEnemyUnitCode, 790, -118, kStage38NoLifetime, 2},
    {kEnemyUnitCode, 680, -60, 380, 0},
};
// A round restarts every 1000 frames and its wave goes out once the round's timer passes 64, so on
// its 65th counted frame.
constexpr int32_t kWaveDelay = 64;
constexpr int32_t kWaveRound = 1000;
// The front lines stand this far either side of the director; background shots burst when they
// cross them.
constexpr double kFrontLineDistance = 340;

// The lifetime is handed to the unit's record right after its spawn: as a
// spawn angle it would be cut to 0-1023, and the 10000 of a unit that lives
// on would arrive as 784.
void SendWave(const Enemy& director) {
  for (const WaveUnit& u : kWave) {
    Enemy* unit = SpawnInBand(u.code, director.x + u.dx, director.y + u.dy, 0, u.variant, false);
    // SetUpUnit leaves UnitLifetime alone, so this value is the one StepUnit counts down.
    if (unit != nullptr) UnitLifetime(*unit) = u.lifetime;
  }
}

// The director stays at a fixed screen x on the near layer, sends a wave each round and publishes
// the two front lines for the background shots.
void RunDirector(Enemy& e) {
  const int16_t d = Layer();
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = d;
    e.x = e.x / d + 211 + 21;
    e.y = e.y / d + 173;
    // The screen x is taken once; every later frame the world x is worked back from it against the
    // camera and shake.
    DirectorScreenX(e) = ConvertWorldToScreenX(e.x, d);
    // The carrier is sent from here; its own set-up and wait fix its x and y, so 0, 0 is never
    // used.
    SpawnInBand(kAllyUnitCode, 0, 0, 0, kCarrierVariant, true);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.x = DirectorScreenX(e) - (CameraX / d + ShakeX);
  // e.g. at frame 1000 the flag and timer reset and the next wave goes out 65 frames later; frames
  // 0 and 1 are excluded by the frameCount > 1 test.
  if (e.frameCount > 1 && e.frameCount % kWaveRound == 0) {
    DirectorWaveSent(e) = 0;
    DirectorWaveTimer(e) = 0;
  }
  if (DirectorWaveSent(e) != 0) return;
  ++DirectorWaveTimer(e);
  if (DirectorWaveTimer(e) <= kWaveDelay) return;
  SendWave(e);
  DirectorWaveSent(e) = 1;
  // Stored in screen space on the battery layer, 340 layer px either side of the director.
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
// Enemy units march left, fire shot type 27 and use margin 96; allied units march right with type
// 28 and 108.
constexpr UnitSide kEnemySide = {-1, kEnemyShotCode, 96, true};
constexpr UnitSide kAllySide = {1, kAllyShotCode, 108, false};

struct Flame {
  bool present;
  double x, y;
  int16_t angle, scale;
};

// Gives each unit's jet flame offset, angle and size: enemy variants other than 0 and 2 get none,
// while every allied variant gets one, those past 2 the last row.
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

// The variant arrives in e.frame; e.g. an enemy variant 2 gets margin 96 and speed 1.4, an allied
// variant 4 margin 108 and speed 1.4, any variant 0 margin 24 and speed 0.8.
void SetUpUnit(Enemy& e, const UnitSide& side) {
  const int32_t variant = e.frame;
  e.state = ENEMY_ACTIVE;
  e.viewMargin = variant == 0 ? 24 : (!side.enemy && variant == 2) ? 40 : side.otherMargin;
  e.despawnMargin = -1;
  e.viewDivisor = Layer();
  e.speed = variant > 1 ? 1.4 : 0.8;
  // The lifetime was put on the record at the spawn (UnitLifetime).
  e.bodyAngle = 0;
  e.spawnAngle = 0;
  UnitVariant(e) = variant;
  // A random start of 0-63 staggers the 16-frame firing rhythm between units.
  UnitFireCount(e) = GameRandom() % 64;
  const Flame flame = UnitFlame(side, variant);
  if (flame.present) {
    // The jet part gets its size as the spawn parameter; UpdateStage38AllyJetPart reads it from
    // the part's frame into drawScale.
    SpawnEnemyPartInFrontList(0, kUnitJetPartType, flame.x, flame.y, flame.angle, e, nullptr,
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

// The same variants PickMuzzle returns true for, so FireUnitShot never fires from an unset muzzle.
bool FiresShots(const UnitSide& side, int32_t variant) {
  return side.enemy ? variant == 0 || variant == 2 : variant == 0 || variant == 2 || variant == 4;
}

void FireUnitShot(Enemy& e, const UnitSide& side) {
  const int32_t variant = UnitVariant(e);
  if (!FiresShots(side, variant)) return;
  int16_t angle = 0;
  if (side.enemy) {
    // Enemy shots leave at 500-524, allied shots at -8 to 15, each wrapped into the angle range.
    const int32_t spread = GameRandom() % 25;
    angle = WrapAngleInt(static_cast<int16_t>(500 + spread));
  } else {
    const int32_t spread = GameRandom() % 24;
    angle = WrapAngleInt(static_cast<int16_t>(spread - 8));
  }
  Point muzzle{};
  PickMuzzle(side, variant, muzzle);
  SpawnInBand(side.shotCode, e.x + muzzle.x, e.y + muzzle.y, angle, 0, false);
}

// Sparks drift back along 528 (or 496 from left of the drift line).
void SpawnUnitSpark(const Enemy& e) {
  // dx and dy of 0-32 minus 16 scatter the spark within 16 px of the unit; the drift line comes
  // from StageScratch.
  const bool odd = GameRandom() % 2 != 0;
  const int32_t dx = GameRandom() % 33;
  const int32_t dy = GameRandom() % 33;
  const int32_t drift = GameRandom() % 5;
  const int32_t angle = e.x >= StageScratch[kStage38SparkDriftLine] ? 528 + drift : 496 - drift;
  SpawnInBand(odd ? kSparkCodeB : kSparkCodeA, e.x + dx - 16, e.y + dy - 16, angle, kSparkParam,
              false);
}

void StepUnit(Enemy& e, const UnitSide& side) {
  e.x += side.march * e.speed;
  ++UnitFireCount(e);
  // Enemy units stop firing after frame 364; allied units fire for as long as they fly.
  const bool mayFire = !side.enemy || e.frameCount < 364;
  if (UnitFireCount(e) % 16 == 0 && mayFire) FireUnitShot(e, side);
  // Sparks only between frames 17 and 279, one per 32 frames on a phase set by the slot: e.g. slot
  // 5 gives 15, so frames 47, 79, 111 and on.
  if (e.frameCount >= 17 && e.frameCount <= 279 && e.frameCount % 32 == e.slot * 3 % 32) {
    SpawnUnitSpark(e);
  }
  ArmDespawnWhenSeen(e);
  // The despawn test comes before the lifetime, so a unit that has left the view is freed, not
  // sent down in flames.
  if (IsOffScreenX(e.x, e.despawnMargin, e.viewDivisor)) {
    e.state = ENEMY_FREE;
    return;
  }
  // A unit without a lifetime (none given, or the no-limit value) lives on.
  int32_t& life = UnitLifetime(e);
  // e.g. a lifetime of 100 puts the unit in ENEMY_DESTROYED on its 100th active frame; 0 or the
  // no-limit value never counts.
  if (life > 0 && life < kStage38NoLifetime) {
    --life;
    if (life == 0) e.state = ENEMY_DESTROYED;
  }
  if (side.enemy) {
    // Past frame 400 (variant 0) or 432 (others) enemy units speed up by 0.02 a frame toward 4.8,
    // e.g. from 0.8 that takes 200 frames.
    const int32_t speedUpAfter = UnitVariant(e) == 0 ? 400 : 432;
    if (e.frameCount > speedUpAfter) e.speed = ApproachDouble(e.speed, 0.02, 4.8);
  }
}

void FallInFlames(Enemy& e, const UnitSide& side) {
  // A fire count of -1 marks the first-frame work as done, so the opening spark and the lifetime
  // clear happen once.
  if (UnitFireCount(e) != -1) {
    // Sparks scatter at 448-576.
    const int32_t spread = GameRandom() % 129;
    SpawnInBand(kSparkSmallCode, e.x, e.y, 448 + spread, kSparkParam, false);
    UnitFireCount(e) = -1;
    UnitLifetime(e) = 0;
  }
  e.x += side.march * e.speed;
  e.y += e.vy;
  e.vy += kUnitFallStep;
  // A spark every other frame, code B on multiples of 4 and code A between.
  if (e.frameCount % 2 == 0) {
    const int32_t dx = GameRandom() % 7;
    const int32_t dy = GameRandom() % 7;
    const int32_t spread = GameRandom() % 129;
    const int32_t code = e.frameCount % 4 == 0 ? kSparkCodeB : kSparkCodeA;
    SpawnInBand(code, e.x + dx - 3, e.y + dy - 3, 448 + spread, kSparkParam, false);
  }
  // A falling unit is freed once it leaves the view in y, not in x.
  if (IsOffScreenY(e.y, e.despawnMargin, e.viewDivisor)) e.state = ENEMY_FREE;
}

// States past ENEMY_DESTROYED do nothing.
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

// ---- the carrier, its main gun and its bomb -------------------------------------------

constexpr double kCarrierSpeed = 8;
constexpr double kCarrierY = 600;
// The sink ends when the phase timer passes 200.
constexpr int32_t kSinkFrames = 200;
// The bomb lets go on this frame of the sink phase, read by UpdateStage38BombPart.
constexpr int32_t kBombDropFrame = 50;
// The climb's heading, set once as the sink ends.
constexpr int16_t kClimbAngle = 900;
constexpr double kMainGunShotSpeed = 28;
// While waiting the carrier sits viewMargin + 96 = 224 px left of the view's left edge.
constexpr double kCarrierMarginBehind = 96;

// The jet flame behind, the bomb under it, the bomb's rocket flame.
constexpr PartTreeRow kCarrierParts[] = {
    {PartList::kBack, 0, kStage38JetFlamePartType, -120, -13, 512, -1, 0},
    {PartList::kBack, 2, kBombPartType, 0, 0, 0, -1, 0},
    {PartList::kBack, 1, kStage38JetFlamePartType, 0, 0, 0, 2, 0},
};

// Speed and margins are set first; the y, angles, variant and fire count follow only if
// BuildPartTree succeeds.
void SetUpCarrier(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.viewMargin = 128;
  e.despawnMargin = -1;
  e.viewDivisor = 1;
  e.speed = kCarrierSpeed;
  if (!BuildPartTree(e, kCarrierParts)) return;
  e.y = kCarrierY;
  e.bodyAngle = 0;
  e.spawnAngle = 0;
  // Stored so UpdateStage38AllyTrooper keeps routing here once it stops reading the spawn
  // parameter.
  UnitVariant(e) = kCarrierVariant;
  UnitFireCount(e) = GameRandom() % 64;
}

// Velocity comes from speed and heading before the phase step, so a change made in this step moves
// the carrier from the next frame; e.g. braking from 8 by 0.1 a frame takes 80 frames.
void FlyCarrier(Enemy& e) {
  e.vx = e.speed * CosTable[WrapAngleInt(static_cast<int16_t>(e.spawnAngle))];
  e.vy = e.speed * SinTable[WrapAngleInt(static_cast<int16_t>(e.spawnAngle))];
  switch (e.subState) {
    case STAGE38_CARRIER_CRUISE:
      ++CarrierPhaseFrames(e);
      if (e.x > kStage38CarrierHaltX) e.subState = STAGE38_CARRIER_BRAKE;
      break;
    case STAGE38_CARRIER_BRAKE:
      ++CarrierPhaseFrames(e);
      e.speed = ApproachDouble(e.speed, 0.1, 0);
      if (e.speed == 0) {
        // The timer restarts so the sink's 200 frames and the bomb's frame 50 count from the stop.
        CarrierPhaseFrames(e) = 0;
        e.subState = STAGE38_CARRIER_SINK;
      }
      break;
    case STAGE38_CARRIER_SINK:
      e.spawnAngle = 256;
      // Sinking along 256, speeding up by 0.01 a frame to 0.2.
      e.speed = ApproachDouble(e.speed, 0.01, 0.2);
      ++CarrierPhaseFrames(e);
      if (CarrierPhaseFrames(e) > kSinkFrames) {
        e.spawnAngle = kClimbAngle;
        e.subState = STAGE38_CARRIER_CLIMB;
        PlaySoundEffect(SE_STAGE_0);
      }
      break;
    case STAGE38_CARRIER_CLIMB:
      // Climbing speeds up by 0.2 a frame back to 8, 40 frames from the sink's 0.2.
      e.speed = ApproachDouble(e.speed, 0.2, kCarrierSpeed);
      break;
    default:
      break;
  }
  e.x += e.vx;
  e.y += e.vy;
}

void RunCarrier(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpCarrier(e);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // It waits just left of the view, its clock held, until the wall calls it.
  if (StageEventFlags[0] < kStage38CarrierCalled) {
    // frameCount held at 0 makes frame 1 after the call the one that plays the sound.
    e.x = -CameraX - (e.viewMargin + kCarrierMarginBehind);
    e.frameCount = 0;
    return;
  }
  if (e.frameCount == 1) PlaySoundEffect(SE_STAGE_0);
  FlyCarrier(e);
  // While cruising and braking, a flash every 5 frames (frameCount % 5 == 4) at (83, -6), sent as
  // variant 7.
  if (e.subState < STAGE38_CARRIER_SINK && e.frameCount % 5 == 4) {
    SpawnInBand(kAllyUnitCode, e.x + 83, e.y - 6, 0, kCarrierVariant + 1, true);
  }
  ArmDespawnWhenSeen(e);
  // Margin 1 here is the divisor: the carrier flies on the world layer.
  if (IsOffScreenX(e.x, e.despawnMargin, 1)) e.state = ENEMY_FREE;
}

// A flash sends its shot on its first frame, then steps its picture every 3 frames from 7 until it
// passes 10, about 12 frames.
void RunMainGunFlash(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewMargin = 96;
    e.despawnMargin = -1;
    e.drawScale = 180;
    SpawnInBand(kAllyUnitCode, e.x, e.y, 0, kMainGunShotVariant, true);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  if (e.frameCount % 3 == 0) ++e.frame;
  if (e.frame > kLastFlashPicture) e.state = ENEMY_FREE;
}

// A main-gun shot flies to the arena's right edge; the furthest x any has
// reached is where the trooper robots are destroyed.
void RunMainGunShot(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewMargin = 96;
    e.despawnMargin = -1;
    e.speed = kMainGunShotSpeed;
    PlaySoundEffect(SE_RIFLE);
    e.drawScale = 180;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // The shot moves right by a fixed 28 a frame; its speed field and angle are not used.
  e.x += kMainGunShotSpeed;
  // Only the furthest x is kept; TrooperStep destroys any trooper left of it.
  StageScratch[kStage38MainGunReach] = std::max(StageScratch[kStage38MainGunReach], e.x);
  if (e.x > kStage38ArenaRight) e.state = ENEMY_FREE;
}

// ---- small background records ------------------------------------------------------------

// A background shot: 9.6 px a frame until it crosses its front line (moved
// by its own random offset), then it bursts where it is.
void RunBackgroundShot(Enemy& e, bool enemyShot) {
  // A background shot's velocity is fixed on its first frame from bodyAngle.
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = Layer();
    e.viewMargin = 16;
    e.despawnMargin = -1;
    e.speed = kBackgroundShotSpeed;
    e.spawnAngle = e.bodyAngle;
    e.vx = kBackgroundShotSpeed * CosTable[WrapAngleInt(e.bodyAngle)];
    e.vy = kBackgroundShotSpeed * SinTable[WrapAngleInt(e.bodyAngle)];
    // A per-shot offset of -128 to 127 shifts the line it bursts at, so bursts scatter.
    ShotBurstOffset(e) = GameRandom() % 256 - 128;
  }
  if (e.state == ENEMY_ACTIVE) {
    // The first three frames step the picture up to 3.
    if (e.frame < 3) ++e.frame;
    e.x += e.vx;
    e.y += e.vy;
    if (e.despawnMargin < 0 && OnScreenInX(e, 0)) e.despawnMargin = 32;
    if (IsOffScreenX(e.x, e.despawnMargin, e.viewDivisor)) {
      e.state = ENEMY_FREE;
      return;
    }
    // Enemy shots burst once past the left front line, allied shots once past the right one, each
    // tested at its offset x.
    const bool burst = enemyShot
                           ? ScreenXOf(e.x - ShotBurstOffset(e)) < StageScratch[kStage38LeftFrontLine]
                           : ScreenXOf(e.x + ShotBurstOffset(e)) > StageScratch[kStage38RightFrontLine];
    if (burst) e.state = ENEMY_DESTROYED;
    return;
  }
  // ENEMY_DESTROYED lasts one frame: it restarts the clock and enters the burst state.
  if (e.state == ENEMY_DESTROYED) {
    e.frameCount = 0;
    e.state = kStage38ShotBursting;
    return;
  }
  if (e.state != kStage38ShotBursting) return;
  // Burst pictures step every 4 frames; past 11 the shot is freed.
  if (e.frameCount % 4 == 0) ++e.frame;
  if (e.frame > 11) e.state = ENEMY_FREE;
}

// A flak shell slows by 0.1 a frame, its picture following its speed, and
// bursts where it stops.
int16_t ShellPicture(double speed) {
  static constexpr double kSteps[7] = {3.5, 3.0, 2.5, 2.0, 1.5, 1.0, 0.5};
  int16_t picture = 0;
  for (int i = 0; i < 7; ++i) {
    if (speed <= kSteps[i]) picture = static_cast<int16_t>(i + 1);
  }
  return picture;
}

constexpr int16_t kShellBurstFirst = 8;
constexpr int16_t kShellBurstLast = 15;
constexpr double kShellMarginOut = 192;

}  // namespace

// Type 24 covers the director, batteries and vents, told apart by the variant stored from the
// spawn parameter.
void UpdateStage38BattleDirector(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    Stage38ObjectVariant(e) = e.frame;
    e.frame = -1;
    // On its spawn frame the director only sets itself up inside RunDirector and returns, starting
    // its round the next frame.
    if (Stage38ObjectVariant(e) >= kFirstDirectorVariant) {
      RunDirector(e);
      return;
    }
    if (Stage38ObjectVariant(e) <= kBatteryFollower) {
      SetUpBattery(e);
    } else {
      SetUpVent(e);
    }
  }
  // Batteries and vents are active after their set-up, so they fire or puff on their first frame
  // too.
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

// Type 26 covers allied units, the carrier, flashes and shots; flashes and shots store their
// variant here, units and the carrier in their set-ups.
void UpdateStage38AllyTrooper(Enemy& e) {
  // The variant is the spawn parameter until the set-up keeps it.
  const int32_t variant = e.state == ENEMY_SPAWNED ? e.frame : UnitVariant(e);
  if (variant < kCarrierVariant) {
    RunUnit(e, kAllySide);
  } else if (variant == kCarrierVariant) {
    RunCarrier(e);
  } else if (variant == kMainGunShotVariant) {
    if (e.state == ENEMY_SPAWNED) UnitVariant(e) = kMainGunShotVariant;
    RunMainGunShot(e);
  } else {
    if (e.state == ENEMY_SPAWNED) UnitVariant(e) = variant;
    RunMainGunFlash(e);
  }
}

void UpdateStage38EnemyShotSprite(Enemy& e) { RunBackgroundShot(e, true); }

void UpdateStage38AllyShotSprite(Enemy& e) { RunBackgroundShot(e, false); }

// Shakes the screen every active frame; steps its picture every 6 frames, raises the wall flag
// once past picture 2 and is freed past 11.
void UpdateStage38BigExplosion(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.contactMode = 0;
    e.viewMargin = 100;
    e.despawnMargin = -1;
    e.frame = 0;
    e.bodyAngle = RandomAngle();
  }
  if (e.state != ENEMY_ACTIVE) return;
  StartScreenShake(4);
  if (e.frameCount % 6 == 0) ++e.frame;
  // The flag is only ever raised here, never lowered.
  if (e.frame > 2 && StageEventFlags[0] < kStage38WallBreaking) {
    StageEventFlags[0] = kStage38WallBreaking;
  }
  if (e.frame > 11) e.state = ENEMY_FREE;
}

void UpdateStage38ArtilleryShell(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = Layer();
    // Integer arithmetic: 0-5 gives speeds 6, 7, 8, 8, 9 or 10.
    e.speed = (2 * (GameRandom() % 6) + 20) / 3;
    e.spawnAngle = e.bodyAngle;
    e.viewMargin = 16;
    e.despawnMargin = kShellMarginOut;
    // A shell that spawns more than 16 px outside the view is freed at once.
    if (IsOffScreenX(e.x, 16, e.viewDivisor)) {
      e.state = ENEMY_FREE;
      return;
    }
  }
  if (e.state != ENEMY_ACTIVE) return;
  // Slowing 0.1 a frame, e.g. a speed-6 shell stops after 60 frames.
  e.speed -= 0.1;
  if (e.speed > 0) {
    e.frame = ShellPicture(e.speed);
  } else {
    e.speed = 0;
    // std::max starts the burst at picture 8 and lets it go on climbing; a picture every other
    // frame, freed past 15.
    e.frame = std::max(e.frame, kShellBurstFirst);
    if (e.frameCount % 2 == 0) ++e.frame;
    if (e.frame > kShellBurstLast) {
      e.state = ENEMY_FREE;
      return;
    }
  }
  // A stopped shell has speed 0, so it bursts where it stopped.
  const int16_t angle = WrapAngleInt(static_cast<int16_t>(e.spawnAngle));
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
    // Drifts at 0.8 along 699-709.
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
  // A picture every 8 frames up to 12; the fade rates below fit that, 255 down to 192 by 8 taking
  // 8 frames.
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
      // Pictures 0-7 and 12 land here; picture 12 or a faded blend frees the puff.
      if (e.blendValue == 0 || e.frame == 12) e.state = ENEMY_FREE;
      break;
  }
  if (IsOffScreenX(e.x, 192, e.viewDivisor)) e.state = ENEMY_FREE;
}

// ---- the fortress wall -----------------------------------------------------------------

namespace {

// The three cannons, retracted in the wall, with their first weapons.
constexpr PartTreeRow kWallCannons[] = {
    {PartList::kBack, 0, kCannonPartType, 0, -96, 512, -1, STAGE38_TWIN_GUN},
    {PartList::kBack, 1, kCannonPartType, 0, -32, 512, -1, STAGE38_SWEEP_GUN},
    {PartList::kBack, 2, kCannonPartType, 0, 32, 512, -1, STAGE38_TWIN_GUN},
};
// The passage cut through the wall, relative to its map cell.
constexpr struct {
  int32_t col, row;
} kPassageCells[] = {{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 3}, {1, 3}};

// The wall itself takes no contact; its cannons start retracted inside it, each with its first
// weapon as the part parameter.
void SetUpWall(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.contactMode = 0;
  e.frame = 0;
  e.viewMargin = 160;
  e.despawnMargin = 320;
  e.x += kStage38WallShiftX;
  e.y += kStage38WallShiftY;
  e.facing = 0;
  // The right edge is pinned at the arena's right until the passage is cut.
  CameraBoundRight = CameraTargetRight = kStage38ArenaRight;
  BuildPartTree(e, kWallCannons);
}

// The first frame in the arena shuts its left side: at 4192, or where the
// view's left edge stands when that is short of it, easing in from there.
void ShutArena(Enemy& e) {
  // The flag makes this run once; e.g. a view left edge at 4100 puts the left bound at 4100 while
  // the target stays at 4192.
  WallArenaShut(e) = 1;
  CameraTargetLeft = kStage38ArenaLeft;
  const double viewLeft = -CameraX;
  CameraBoundLeft = viewLeft >= kStage38ArenaLeft ? kStage38ArenaLeft : TruncateToInt(viewLeft);
}

// frameCount is held at 0 until the arena scene, so these times count from entering the arena.
void SendTroopers(const Enemy& e) {
  for (int32_t time : kStage38TrooperTimes) {
    if (e.frameCount == time) {
      SpawnEnemyBasic(kTrooperCode, kStage38TrooperX, kStage38TrooperY, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
  }
}

// Frame 1 opens with a large explosion and sound, medium ones follow every 16 frames within 32 px
// in x and 144 px in y, and kStage38BreakFrames ends it.
void BreakWall(Enemy& e) {
  if (e.frameCount == 1) {
    SpawnLargeExplosion(e.x, e.y, true, 1);
    PlaySoundEffect(SE_ENEMY_DEATH1);
  }
  if (e.frameCount % 16 == 0) {
    const int32_t dx = GameRandom() % 65;
    const int32_t dy = GameRandom() % 289;
    SpawnMediumExplosion(e.x + dx - 32, e.y + dy - 144, false);
  }
  if (e.frameCount != kStage38BreakFrames) return;
  SpawnLargeExplosion(e.x, e.y, true, 1);
  SpawnEffect(EFFECT_SHOCK_RING, e.x, e.y, 0, 0, 0.0, 0, 1.0);
  e.state = kWallBroken;
  // The cannons still in the wall go with its lists: freed, not left in the
  // pool with no owner to update or free them.
  FreeAllParts(e);
}

// Clears eight tiles next to the wall's map cell: columns 0-2 of rows 1 and 2, and columns 0-1 of
// row 3.
void CutPassage(Enemy& e) {
  for (const auto& cell : kPassageCells) SetTileNear(e.mapCol + cell.col, e.mapRow + cell.row, 0);
  e.state = kWallOpening;
  e.frame = 1;
}

}  // namespace

// Order of states: set-up, the arena fight that calls the carrier, the break once the flag moves
// past kStage38CarrierCalled, the passage cut, then the right bound slides open.
void UpdateStage38FortressWall(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpWall(e);
      return;
    case ENEMY_ACTIVE:
      // Before the arena scene the wall only holds its clock at 0.
      if (CurrentScene != kStage38ArenaScene) {
        e.frameCount = 0;
        return;
      }
      if (WallArenaShut(e) == 0) ShutArena(e);
      if (StageEventFlags[0] > kStage38CarrierCalled) {
        e.state = ENEMY_DESTROYED;
        e.frameCount = 0;
        return;
      }
      SendTroopers(e);
      // Raises the flag RunCarrier waits on, once the fight has lasted kStage38CallCarrierAfter
      // frames.
      if (e.frameCount > kStage38CallCarrierAfter && StageEventFlags[0] < kStage38CarrierCalled) {
        StageEventFlags[0] = kStage38CarrierCalled;
      }
      break;
    case ENEMY_DESTROYED:
      BreakWall(e);
      break;
    case kWallBroken:
      CutPassage(e);
      break;
    case kWallOpening:
      // Each frame the right target steps from the current bound toward kStage38WayOnRight by
      // kStage38BoundSlide, and the bound follows it.
      CameraTargetRight = ApproachInt(CameraBoundRight, kStage38BoundSlide, kStage38WayOnRight);
      CameraBoundRight = CameraTargetRight;
      break;
    default:
      break;
  }
  // It belongs to the scene it stands in, so no old scene's cleanup takes it.
  e.spawnScene = CurrentScene;
}

// ---- the cannons -----------------------------------------------------------------------

namespace {

constexpr double kStage38CannonTurn = 4.8;
constexpr double kBeamCannonTurn = 3.2;
constexpr double kCannonSlide = 2;
// A cannon can be shot once attachX is at -96 or less.
constexpr double kCannonShootableFrom = -96;
constexpr int16_t kCannonArcStart = 384;
// Aim is clamped to the arc from 384 to 640.
constexpr int16_t kCannonArcEnd = 640;

// The rest count starts at kStage38NewCannonRest, so a first cannon waits only the rest of the way
// to kStage38CannonRest; a rebuilt one starts at 0.
void SetUpCannon(EnemyPart& part) {
  part.state = PART_ACTIVE;
  part.viewMargin = 64;
  part.drawAngle = 512;
  part.brightness = kFrontBrightness;
  SetEnemyPartHitPoints(part, kStage38CannonHp, 1);
  static constexpr HitCircleRow kCircles[] = {{16, 0, 0}, {6, 19, 0}, {6, 27, 0}};
  SetPartHitCircles(part, kCircles);
  part.shotTestMode = 2;
  part.damageMode = 1;
  CannonRestFrames(part) = kStage38NewCannonRest;
}

// The muzzle is offset along and across the barrel, rotated by drawAngle about the part's visual
// point; the bullet flies along drawAngle.
void FireBullet(EnemyPart& part, double along, double across, double speed, int32_t kind) {
  const double y = GetPartVisualY(part);
  SpawnEnemyBullet(GetRotatedX(part.x, along, across, part.drawAngle),
                   GetRotatedY(y, along, across, part.drawAngle), speed, part.drawAngle, kind,
                   part.ownerSlot, 16, 0, 0, 1, 0);
  part.recoil = kGunRecoil;
}

// The start of a weapon's round on its own clock, counted from the moment
// the cannon stood fully out.
bool WeaponDue(const EnemyPart& part, int32_t period, int32_t at) {
  // True on one frame per scaled period: e.g. unscaled, the twin gun starts on frames 100, 260,
  // 420 after deploying.
  return part.frameCount % ScaleByDifficulty(period, 2, false) == ScaleByDifficulty(at, 2, false);
}

void TwinGun(EnemyPart& part, double target, bool onScreen) {
  // trigger is the round's clock; the aim only turns while it is 0, so a round fires along a fixed
  // aim.
  if (part.trigger == 0 && onScreen && WeaponDue(part, 160, 100)) part.trigger = 1;
  if (part.trigger == 0) {
    part.aimAngle = TurnAngleTowards(target, part.aimAngle, kStage38CannonTurn);
    return;
  }
  ++part.trigger;
  // Six volleys of two, five frames apart.
  if (part.trigger >= 32 && part.trigger <= 64 && part.trigger % 5 == 0) {
    FireBullet(part, 38, -6, 2.1, BULLET_PLAIN);
    FireBullet(part, 38, 6, 2.1, BULLET_PLAIN);
  }
  if (part.trigger == 80) part.trigger = 0;
}

void SweepGun(EnemyPart& part, double target, bool onScreen) {
  if (part.trigger == 0 && onScreen && WeaponDue(part, 190, 115)) part.trigger = 1;
  if (part.trigger == 0) {
    part.aimAngle = TurnAngleTowards(target, part.aimAngle, kStage38CannonTurn);
    // While idle the barrel swings back up toward +64 by 8 a frame.
    CannonSweep(part) = ApproachDouble(CannonSweep(part), 8, 64);
    return;
  }
  ++part.trigger;
  if (part.trigger > 7 && part.trigger % ScaleByDifficulty(20, 2, false) == 0) {
    FireBullet(part, 48, 0, 1.9, BULLET_HEAVY);
  }
  // The barrel sweeps from 64 above its aim to 64 below, then rests.
  if (CannonSweep(part) <= -64) part.trigger = 0;
  CannonSweep(part) =
      ApproachDouble(CannonSweep(part), ScaleInverseByDifficulty(1.5, 2), -64);
}

void BeamCannon(EnemyPart& part, double target, bool onScreen) {
  // The beam round counts trigger down from the charge: the first beam fires on the first frame,
  // the second at 50.
  const int32_t charge = ScaleIntervalLowDifficulty(120);
  if (part.trigger == 0 && onScreen && WeaponDue(part, 210, 130)) {
    part.trigger = static_cast<int16_t>(charge);
  }
  if (part.trigger == 0) {
    // CannonSecondBeam is 1 from the second beam until the round ends.
    CannonSecondBeam(part) = 0;
    part.aimAngle = TurnAngleTowards(target, part.aimAngle, kBeamCannonTurn);
    return;
  }
  if (part.trigger == charge) {
    PlaySoundEffect(SE_ENEMY_CHARGE);
    FireLinkedBeamAt(part, part.drawAngle, 24, 0, 0);
  }
  if (part.trigger == 50) {
    CannonSecondBeam(part) = 1;
    PlaySoundEffect(SE_ENEMY_BEAM2);
    FireLinkedBeamAt(part, part.drawAngle, 24, 0, 8);
  }
  // The beam's strength is the trigger: it fades faster at the end, and the
  // round ends at 0 (never below, or the cannon would never start again).
  part.trigger = ApproachShort(part.trigger, part.trigger < 41 ? 3 : 1, 0);
}

// The target is the angle from the cannon's visual point to the player's aim point, clamped to the
// arc; a round only starts within 64 px of the view.
void AimAndFire(EnemyPart& part) {
  const double visualY = GetPartVisualY(part);
  const double target = ClampAngleToArc(GetAngleTo(part.x, visualY, PlayerAimX(), PlayerAimY()),
                                        kCannonArcStart, kCannonArcEnd, 0);
  const bool onScreen = !IsOffScreen(part.x, visualY, 64, 1);
  switch (part.frame) {
    case STAGE38_TWIN_GUN:
      TwinGun(part, target, onScreen);
      break;
    case STAGE38_SWEEP_GUN:
      SweepGun(part, target, onScreen);
      break;
    default:
      BeamCannon(part, target, onScreen);
      break;
  }
  // The sweep gun points and fires at aim plus sweep; drawAngle is set after the weapon step, so
  // FireBullet uses last frame's angle.
  part.drawAngle = part.frame == STAGE38_SWEEP_GUN ? WrapAngle(part.aimAngle + CannonSweep(part))
                                                  : part.aimAngle;
}

// Out of the wall by 2 px a frame (shootable from 96 px out), once it has
// rested 400 frames and the arena is shut.
void SlideOut(EnemyPart& part) {
  // Each resting frame the cannon is made unshootable, pointed at 512 and kept from firing.
  part.shotTestMode = 0;
  part.drawAngle = part.aimAngle = 512;
  part.trigger = 0;
  ++CannonRestFrames(part);
  if (CannonRestFrames(part) < kStage38CannonRest || CurrentScene != kStage38ArenaScene) return;
  // attachX moves 2 px a frame toward kStage38CannonOutX, so it is shootable after 48 frames of
  // sliding.
  part.attachX = ApproachDouble(part.attachX, kCannonSlide, kStage38CannonOutX);
  if (part.attachX <= kCannonShootableFrom) part.shotTestMode = 2;
  if (part.attachX == kStage38CannonOutX) {
    // frameCount restarts so every WeaponDue round counts from this moment.
    CannonDeployed(part) = 1;
    part.frameCount = 0;
  }
}

// False once the wall has left ENEMY_ACTIVE, which is the state BreakWall runs in.
bool WallStands(const EnemyPart& part) {
  return part.owner != nullptr && part.owner->state == ENEMY_ACTIVE;
}

void BlowUpCannon(EnemyPart& part) {
  part.state = PART_FREE;
  SpawnSmallExplosion(part.x, part.y, true);
}

// Shot to pieces: it scores and comes back with its next weapon after a rest.
void RebuildCannon(EnemyPart& part) {
  // Back inside at attachX 0, resting from 0, with the next of three weapon values, (frame + 1) %
  // 3, and full hit points.
  CannonDeployed(part) = 0;
  CannonRestFrames(part) = 0;
  part.frame = (part.frame + 1) % 3;
  part.trigger = 0;
  part.state = PART_ACTIVE;
  SetEnemyPartHitPoints(part, kStage38CannonHp, 1);
  part.attachX = 0;
  SpawnSmallExplosion(part.x, part.y, true);
}

}  // namespace

void UpdateStage38WallCannonPart(EnemyPart& part) {
  if (part.state == PART_CREATED) SetUpCannon(part);
  if (part.state == PART_DESTROYED) {
    // The wall's end comes first: a cannon standing out blows up with it,
    // one inside stays where it is; only a cannon of a standing wall is
    // rebuilt.
    if (!WallStands(part)) {
      // A destroyed cannon inside a falling wall is left alone until BreakWall frees all the
      // wall's parts.
      if (CannonDeployed(part) == 1) BlowUpCannon(part);
      return;
    }
    RebuildCannon(part);
    return;
  }
  if (part.state != PART_ACTIVE) return;
  // A deployed cannon blows up with its wall even undamaged.
  if (CannonDeployed(part) == 1 && !WallStands(part)) {
    BlowUpCannon(part);
    return;
  }
  // Mounted on the wall every frame before it slides or aims, so attachX moves it.
  MountPartOnOwner(part, 0, 0);
  if (CannonDeployed(part) == 0) {
    SlideOut(part);
  } else {
    AimAndFire(part);
  }
}

// ---- the parts of the battle ---------------------------------------------------------------

namespace {

// A jet flame's pictures: 0, 1, 2, 3 from hidden, then 2-3 over and over.
void AnimateJetFlame(EnemyPart& part) {
  if (part.frameCount % 3 != 0) return;
  ++part.frame;
  if (part.frame > 3) part.frame = 2;
}

}  // namespace

// Serves both the carrier's engine and the bomb's rocket, told apart by whether the part has a
// parent.
void UpdateStage38JetFlamePart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 64;
    part.blendMode = kRecordBlendAdditive;
    part.blendValue = 255;
    part.drawAngle = 512;
    // Frame -1 keeps the flame out until AnimateJetFlame steps it to 0.
    part.frame = -1;
    part.drawScale = 120;
  }
  if (part.state != PART_ACTIVE || part.owner == nullptr) return;
  if (part.parent != nullptr) {
    // The bomb's rocket: lit only once the bomb has braked.
    part.drawScale = 80;
    PlacePartOnParent(part);
    // trigger past STAGE38_BOMB_BRAKING is the rocket phase.
    if (part.parent->trigger > STAGE38_BOMB_BRAKING) AnimateJetFlame(part);
    return;
  }
  PlacePartOnOwner(part);
  switch (part.owner->subState) {
    case STAGE38_CARRIER_CRUISE:
    case STAGE38_CARRIER_BRAKE:
      AnimateJetFlame(part);
      break;
    case STAGE38_CARRIER_SINK:
      // The engine runs down through pictures 4 and 5 and goes out.
      if (part.frameCount % 3 == 0 && part.frame >= 0) {
        ++part.frame;
        if (part.frame > 5) {
          // The flame moves by (7, 23) as it goes out, where it relights for the climb from frame
          // -1.
          part.attachX += 7;
          part.attachY += 23;
          part.frame = -1;
        }
      }
      break;
    default:
      // It relights pointing down and back for the climb.
      part.drawAngle = 448;
      AnimateJetFlame(part);
      break;
  }
}

void UpdateStage38BombPart(EnemyPart& bomb) {
  if (bomb.state == PART_CREATED) {
    bomb.state = PART_ACTIVE;
    bomb.viewMargin = 32;
    // While carried the speed is overwritten every frame with 1.6 anyway.
    BombSpeed(bomb) = bomb.owner != nullptr ? bomb.owner->speed : 0;
  }
  if (bomb.state != PART_ACTIVE || bomb.owner == nullptr) return;
  if (bomb.trigger == STAGE38_BOMB_CARRIED) {
    PlacePartOnOwner(bomb);
    BombHeading(bomb) = 256;
    BombSpeed(bomb) = 1.6;
    const Enemy& carrier = *bomb.owner;
    // The carrier's sink timer reaching kBombDropFrame releases the bomb.
    if (carrier.subState == STAGE38_CARRIER_SINK && CarrierPhaseFrames(carrier) == kBombDropFrame) {
      bomb.trigger = STAGE38_BOMB_FALLING;
    }
  } else {
    const int16_t heading = WrapAngleInt(BombHeading(bomb));
    // attachX and attachY hold the per-frame step here, not an offset from the owner.
    bomb.attachX = BombSpeed(bomb) * CosTable[heading];
    bomb.attachY = BombSpeed(bomb) * SinTable[heading];
    bomb.x += bomb.attachX;
    bomb.y += bomb.attachY;
    switch (bomb.trigger) {
      case STAGE38_BOMB_FALLING:
        // Falls 40 frames, then brakes by 0.1 a frame from 1.6, 16 frames, then the rocket turns
        // it to heading 0 and speeds it toward 9.6 by 0.4.
        if (++BombClock(bomb) == 40) bomb.trigger = STAGE38_BOMB_BRAKING;
        break;
      case STAGE38_BOMB_BRAKING:
        BombSpeed(bomb) = ApproachDouble(BombSpeed(bomb), 0.1, 0);
        if (BombSpeed(bomb) == 0) {
          bomb.trigger = STAGE38_BOMB_ROCKET;
          BombHeading(bomb) = 0;
        }
        break;
      default:
        BombSpeed(bomb) = ApproachDouble(BombSpeed(bomb), 0.4, 9.6);
        break;
    }
  }
  if (bomb.x < kStage38BombBurstX) return;
  // At the wall: four big explosions on four frames, gone eight frames on.
  bomb.frame = -1;
  bomb.value0 = 0;
  // BombClock is 40 after the fall, a multiple of 4, so it hits 44, 48, 52 on bursting frames 4,
  // 8, 12: four explosions while the blast count is 0, freed at count 3.
  if (BombBlasts(bomb) == 0) {
    SpawnEnemyBasic(kBigExplosionCode, bomb.x, bomb.y, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  ++BombClock(bomb);
  if (BombClock(bomb) % 4 == 0) ++BombBlasts(bomb);
  if (BombBlasts(bomb) > 2) bomb.state = PART_FREE;
}

// The jet's pictures cycle from work0 to work1, 0 to 3, stepping every other frame.
void UpdateStage38AllyJetPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 48;
    part.blendMode = kRecordBlendAdditive;
    part.blendValue = 255;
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
    // Once the owning unit leaves ENEMY_ACTIVE, e.g. shot down, the flame starts dying.
    if (part.owner == nullptr || part.owner->state != ENEMY_ACTIVE) part.state = PART_DESTROYED;
    return;
  }
  // The unit is going down: its flame dies away.
  part.blendValue = static_cast<int16_t>(part.blendValue - 1);
  if (part.blendValue <= 0) part.state = PART_FREE;
}

// ---- the trooper robots ---------------------------------------------------------------------

namespace {

// Two legs at 256 and 768, one per list, and the grenade gun in front slot 1.
constexpr PartTreeRow kTrooperParts[] = {
    {PartList::kBack, 0, kLegPartType, 0, 8, 256, -1, 0},
    {PartList::kFront, 0, kLegPartType, 0, 8, 768, -1, 0},
    {PartList::kFront, kTrooperGunSlot, kGrenadeGunPartType, 3, -24, 0, -1, 0},
};

void SetUpTrooper(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(e, kStage38TrooperHp, 1);
  e.scoreValue = kStage38TrooperScore;
  static constexpr HitCircleRow kCircles[] = {{19, 2, -15}, {14, 2, 12}, {14, 2, 28}};
  SetHitCircles(e, kCircles);
  SetEnemyBodyBox(e, 2, 16, 40, -1);
  e.contactHalfWidth = 8;
  e.frame = 0;
  e.speed = 0;
  e.viewMargin = 40;
  e.despawnMargin = 80;
  // Depends on the body box set above, since boxDown comes from it.
  e.y += 16 - e.boxDown;
  InitEnemyFacing(e);
  BuildPartTree(e, kTrooperParts);
}

// It keeps to where its grenades, lobbed at 7.6 px a frame at angle 640,
// come down at the mech's height, alerting itself every frame.
void TrooperStep(Enemy& e) {
  // Troopers are destroyed once the flag moves past kStage38CarrierCalled or a main-gun shot has
  // reached past their x.
  if (StageEventFlags[0] > kStage38CarrierCalled || e.x < StageScratch[kStage38MainGunReach]) {
    e.state = ENEMY_DESTROYED;
    return;
  }
  GroundWalkerStep step;
  // The near distance is the grenade's range for the height between the trooper and the player.
  step.nearDistance = ComputeBallisticRange(7.6, 640, PlayerY - e.y);
  step.spread = 0;
  step.visionHalfAngle = -1;
  step.alertsItself = 1;
  step.arriveNear = 4;
  step.lastSeenAtTarget = 1;
  step.turn = WalkerTurn::kFour;
  step.turnPeriod = 3;
  // The trooper may only turn while its gun's trigger is 0.
  step.turnAllowed = GetPartTrigger(GetFrontPart(e, kTrooperGunSlot)) == 0 ? 1 : 0;
  step.fastSpeed = 1.6;
  step.slowSpeed = 1.6;
  step.hintMode = 1;
  step.jumpSpeed = 0;
  RunGroundWalkerStep(e, step);
}

}  // namespace

void UpdateStage38Trooper(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpTrooper(e);
      break;
    case ENEMY_ACTIVE:
      TrooperStep(e);
      break;
    case ENEMY_DESTROYED:
      // One frame: an explosion only if within 40 px of the view, then freed with the death sound.
      if (!IsOffScreen(e.x, e.y, 40, 1)) SpawnSmallExplosion(e.x, e.y, true);
      e.state = ENEMY_FREE;
      PlaySoundEffect(SE_ENEMY_DEATH1);
      break;
    default:
      break;
  }
}

// Enemy types 24-33 and the four part types are bound to this stage.
void RegisterStage38AllyCarrierAndFortress() {
  RouteStageEnemy(kStage38, 24, UpdateStage38BattleDirector);
  RouteStageEnemy(kStage38, 25, UpdateStage38EnemyTrooper);
  RouteStageEnemy(kStage38, 26, UpdateStage38AllyTrooper);
  RouteStageEnemy(kStage38, 27, UpdateStage38EnemyShotSprite);
  RouteStageEnemy(kStage38, 28, UpdateStage38AllyShotSprite);
  RouteStageEnemy(kStage38, 29, UpdateStage38BigExplosion);
  RouteStageEnemy(kStage38, 30, UpdateStage38ArtilleryShell);
  RouteStageEnemy(kStage38, 31, UpdateStage38SmokePuff);
  RouteStageEnemy(kStage38, 32, UpdateStage38FortressWall);
  RouteStageEnemy(kStage38, 33, UpdateStage38Trooper);
  RouteStagePart(kStage38, kStage38JetFlamePartType, UpdateStage38JetFlamePart);
  RouteStagePart(kStage38, kBombPartType, UpdateStage38BombPart);
  RouteStagePart(kStage38, kCannonPartType, UpdateStage38WallCannonPart);
  RouteStagePart(kStage38, kUnitJetPartType, UpdateStage38AllyJetPart);
}
