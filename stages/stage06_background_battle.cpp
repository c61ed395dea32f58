// Stage 6: the background battle and the falling debris.
#include "stages/stage06_background_battle.h"

#include "core/angles.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/standard_enemy_codes.h"
#include "world/draw_calls.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// Spawn codes of the battle: all below 64, so all in the background band.
constexpr int32_t kCraftCode = 26;
constexpr int32_t kMechCode = 27;
constexpr int32_t kShotCode = 28;
constexpr int32_t kLargeBlastCode = 29;
constexpr int32_t kMediumBlastCode = 30;
constexpr int32_t kSmallBlastCode = 31;
constexpr int32_t kJetBlastCode = 32;
// The craft and the shots start their slot search this far into the band,
// clear of the anchor, the spawners and the mechs.
constexpr int16_t kCraftSlotStart = 93;
constexpr int16_t kShotSlotStart = 94;
// A map spawner of kind 0 releases a drone, one of kind 1 a bomber, on this
// frame of its clock.
constexpr int32_t kSpawnerDelay = 64;

constexpr int16_t kLaserPartType = 24;
constexpr int16_t kJetPartType = 25;
constexpr int16_t kCraftGlowPartType = 26;
constexpr int16_t kOverlayPartType = 27;


// The craft's phases (CraftPhase).
constexpr int32_t kCraftAdvancing = 0;
constexpr int32_t kCraftAfterLasers = 1;
constexpr int32_t kCraftTakingOff = 2;
// Laser `trigger` values.
constexpr int16_t kLaserOff = 0;
constexpr int16_t kLaserOn = 1;
constexpr int16_t kLaserFading = 2;
constexpr int16_t kLaserDone = 3;
// The lasers open at angle 448 (left and a little down) and sweep up to 544.
constexpr int16_t kLaserStartAngle = 448;
constexpr int16_t kLaserEndAngle = 544;
// The craft stops this far left of where it entered.
constexpr double kCraftAdvance = 224;
// A hop: the hop angle runs from 128 down through 0 to 512 and starts again.
constexpr int32_t kHopAngleStart = 128;
constexpr int32_t kHopAngleEnd = 512;
constexpr double kHopSpeed = -1.2;
constexpr double kHopHeight = 6;
constexpr double kCraftClimbSpeed = 3.2;
constexpr double kClimbStep = 0.1;

// The shot's and the mech's own states.
constexpr int16_t kShotBursting = 4;
constexpr double kShotSpeed = 9.6;
// A mech staggers this long after the laser caught it.
constexpr int32_t kMechBurnFrames = 64;
constexpr float kMechFallAcceleration = 0.03f;

constexpr float kDebrisAcceleration = 0.16f;
constexpr int16_t kDebrisMargin = 16;
constexpr int16_t kDebrisPictures = 6;

// A battle object's spawn: every argument but the code, the place, the
// angle, the parameter and the slot start is 0.
void SpawnBattleObject(int32_t code, double x, double y, int32_t angle, int16_t param,
                       int16_t slotStart) {
  SpawnEnemyBasic(code, x, y, angle, 0, 0, 0, param, 0, 0, 0, slotStart);
}

// The two circles the mechs' shots burst on, in whole pixels.
void PublishTargetCircles(const Enemy& e) {
  const int32_t x = TruncateToInt(e.x);
  const int32_t y = TruncateToInt(e.y);
  StageEventFlags[0] = static_cast<int16_t>(x + 20);
  StageEventFlags[1] = static_cast<int16_t>(y - 44);
  StageScratch[4] = 25;
  StageEventFlags[2] = static_cast<int16_t>(x + 68);
  StageEventFlags[3] = static_cast<int16_t>(y - 6);
  StageScratch[5] = 56;
}

// The craft's advance: hop after hop to the left until it has stood 17
// frames at its stop point, then the lasers. The hop height follows the hop
// angle; the craft moves only while it is off the ground, and the frame it
// comes down the quake sounds.
void AdvanceCraft(Enemy& e) {
  EnemyPart* firstLaser = GetFrontPart(e, 0);
  if (GetPartTrigger(firstLaser) == kLaserOff && e.x <= e.point0X && e.visualOffsetY == 0) {
    ++CraftPhaseFrames(e);
    e.vx = 0;
    if (CraftPhaseFrames(e) > 16) {
      for (int16_t slot = 0; slot < 2; ++slot) {
        if (EnemyPart* laser = GetFrontPart(e, slot)) laser->trigger = kLaserOn;
      }
      PlaySoundEffect(SE_STAGE_1);
    }
  }
  if (GetPartTrigger(firstLaser) == kLaserDone) CraftPhase(e) = kCraftAfterLasers;

  const int16_t heightBefore = e.visualOffsetY;
  e.visualOffsetY = static_cast<int16_t>(
      TruncateToInt(-CosTable[WrapAngleInt(static_cast<int16_t>(HopAngle(e)))] * kHopHeight));
  HopAngle(e) = WrapAngleInt(static_cast<int16_t>(HopAngle(e) - 8));
  if (HopAngle(e) == kHopAngleEnd) HopAngle(e) = kHopAngleStart;
  e.vx = kHopSpeed;
  if (e.visualOffsetY >= 0 || GetPartTrigger(firstLaser) > kLaserOff) {
    if (heightBefore < 0) PlaySoundEffect(SE_STAGE_0);
    e.visualOffsetY = 0;
    e.vx = 0;
  }
}

// After the lasers the craft opens up over three pictures, ten frames apart,
// and lights its jet.
void OpenCraft(Enemy& e) {
  ++CraftPhaseFrames(e);
  if (CraftPhaseFrames(e) > 40 && CraftPhaseFrames(e) % 10 == 0) ++e.frame;
  if (e.frame == 3) {
    if (EnemyPart* jet = GetBackPart(e, 0)) jet->trigger = 1;
    CraftPhase(e) = kCraftTakingOff;
    CraftPhaseFrames(e) = 0;
    PlaySoundEffect(SE_STAGE_3);
  }
}

void TakeOff(Enemy& e) {
  ++CraftPhaseFrames(e);
  if (CraftPhaseFrames(e) >= 33) e.vy = ApproachDouble(e.vy, kClimbStep, -kCraftClimbSpeed);
  if (IsOffScreen(e.x, e.y, e.viewMargin, kBattleViewDivisor)) e.state = ENEMY_FREE;
}

// The craft's picture (`frame` 0-3) moves its cockpit: the glow and the
// overlay follow it.
void FollowCraftPicture(EnemyPart& part, const double (&attachX)[4], const double (&attachY)[4]) {
  const int16_t f = part.owner != nullptr ? part.owner->frame : 0;
  const int16_t i = f >= 0 && f < 4 ? f : 0;
  part.attachX = attachX[i];
  part.attachY = attachY[i];
}

// A light of the craft (a laser, the jet): set up additive, always drawn,
// at full strength and dark; while active it rides the craft unmirrored
// (true).
bool RunCraftLight(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.blendMode = kRecordBlendAdditive;
    part.viewMargin = -1;
    part.blendValue = 255;
    part.frame = -1;
  }
  if (part.state != PART_ACTIVE) return false;
  PlacePartOnOwnerUnmirrored(part);
  return true;
}

void PlaceOnCraft(EnemyPart& part) {
  PlacePartOnOwnerUnmirrored(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
}

// The small animations of the battle: each plays its pictures in place and
// frees itself at the last.
void AnimateBattleSprite(Enemy& e, int32_t framePeriod, int16_t endFrame) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = kBattleViewDivisor;
    e.bodyAngle = RandomAngle();
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  if (e.frameCount % framePeriod == 0) ++e.frame;
  if (e.frame >= endFrame) e.state = ENEMY_FREE;
}

}  // namespace

void SetUpSceneAnchor(Enemy& e, int16_t divisor, double dx, double dy) {
  e.state = ENEMY_ACTIVE;
  e.viewDivisor = divisor;
  e.frame = -1;
  e.x = e.x / divisor + dx;
  e.y = e.y / divisor + dy;
}

void UpdateStage06BattleAnchor(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpSceneAnchor(e, kBattleViewDivisor, 211, 173);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  if (e.subState == 0) {
    SpawnBattleObject(kCraftCode, e.x + 320, e.y + 32, 0, 0, kCraftSlotStart);
    e.subState = 1;
  } else if (e.subState == 1) {
    ++MechWaveClock(e);
    if (MechWaveClock(e) <= 300) return;
    // Five mechs of the first kind, then three of the second.
    static constexpr struct {
      double dx, dy;
      int16_t param;
    } kMechs[8] = {{-340, -48, 0}, {-350, 45, 0}, {-420, -40, 0}, {-450, -56, 0},
                   {-480, 44, 0},  {-370, 0, 2},  {-440, 34, 2},  {-480, -16, 2}};
    for (const auto& mech : kMechs) {
      SpawnBattleObject(kMechCode, e.x + mech.dx, e.y + mech.dy, 0, mech.param, 0);
    }
    e.subState = 2;
  }
}

// The jet, the overlay and the glow behind the craft, its two lasers in front.
constexpr PartTreeRow kCraftParts[] = {
    {PartList::kBack, 0, kJetPartType, 0, -28, 0, -1, 0},
    {PartList::kBack, 1, kOverlayPartType, 0, 0, 0, -1, 0},
    {PartList::kBack, 2, kCraftGlowPartType, 0, 0, 0, -1, 0},
    {PartList::kFront, 0, kLaserPartType, -29, -52, kLaserStartAngle, -1, 0},
    {PartList::kFront, 1, kLaserPartType, -8, -53, kLaserStartAngle, -1, 0},
};

void UpdateStage06BackgroundBossCraft(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = kBattleViewDivisor;
    e.vx = e.vy = 0;
    e.x += 64;
    e.viewMargin = 80;
    HopAngle(e) = kHopAngleStart;
    // A full part pool frees the craft; it builds nothing more then.
    if (!BuildPartTree(e, kCraftParts)) return;
    e.point0X = e.x - kCraftAdvance;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.x += e.vx;
  e.y += e.vy;
  if (CraftPhase(e) == kCraftAdvancing) {
    AdvanceCraft(e);
  } else if (CraftPhase(e) == kCraftAfterLasers) {
    OpenCraft(e);
  } else if (CraftPhase(e) == kCraftTakingOff) {
    TakeOff(e);
  }
  if (e.state != ENEMY_ACTIVE) return;  // gone from the sky
  PublishTargetCircles(e);
  // The stage may not end while the craft is still in the sky.
  HoldStageClearCounter();
}

void UpdateStage06BossCraftLaserPart(EnemyPart& part) {
  if (!RunCraftLight(part)) return;
  if (part.trigger > kLaserOff) {
    ++LaserOnFrames(part);
    if (part.frameCount % 3 == 0) {
      ++part.frame;
      if (part.frame > 5) part.frame = 4;  // the beam flickers between 4 and 5
    }
    if (part.frame >= 4 && LaserOnFrames(part) > 64 && part.drawAngle < kLaserEndAngle) {
      part.drawAngle = ApproachDouble(part.drawAngle, 4, kLaserEndAngle);
      if (part.drawAngle == kLaserEndAngle) part.trigger = kLaserFading;
    }
  }
  if (part.trigger == kLaserFading) {
    part.blendValue = ApproachShort(part.blendValue, 8, 0);
    if (part.blendValue == 0) part.trigger = kLaserDone;
  }
  // Dark or lit, the line is where the mechs die.
  StageScratch[0] = part.x;
  StageScratch[1] = part.y;
  StageScratch[2] = GetRotatedX(part.x, kLaserLineLength, 0, part.drawAngle);
  StageScratch[3] = GetRotatedY(part.y, kLaserLineLength, 0, part.drawAngle);
}

void UpdateStage06BossCraftJetPart(EnemyPart& part) {
  if (!RunCraftLight(part)) return;
  if (part.trigger <= 0) return;
  if (part.frameCount % 4 == 0) {
    ++part.frame;
    if (part.frame > 3) part.frame = 2;  // the flame burns on pictures 2 and 3
  }
  if (part.frameCount % 6 == 0) {
    SpawnBattleObject(kJetBlastCode, part.x, part.y + 16, 0, 0, 0);
  }
}

void UpdateStage06BossCraftGlowPart(EnemyPart& part) {
  static constexpr double kAttachX[4] = {-3, -22, -18, 0};
  static constexpr double kAttachY[4] = {-63, -62, -57, -56};
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.blendMode = kRecordBlendAdditive;
    part.viewMargin = -1;
    part.blendValue = 255;
    part.attachX = kAttachX[0];
    part.attachY = kAttachY[0];
  }
  if (part.state != PART_ACTIVE) return;
  FollowCraftPicture(part, kAttachX, kAttachY);
  if (part.frameCount % 4 == 0) part.frame = (part.frame + 1) % 4;
  PlaceOnCraft(part);
}

void UpdateStage06BossCraftOverlayPart(EnemyPart& part) {
  static constexpr double kAttachX[4] = {-4, -22, -18, 0};
  static constexpr double kAttachY[4] = {-55, -55, -55, -55};
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = -1;
    part.attachX = kAttachX[0];
    part.attachY = kAttachY[0];
  }
  if (part.state != PART_ACTIVE) return;
  FollowCraftPicture(part, kAttachX, kAttachY);
  PlaceOnCraft(part);
}

void UpdateStage06AllyMech(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = kBattleViewDivisor;
    // The first kind is smaller and slower, its flame drawn at 3/4 size.
    if (e.frame < 2) {
      e.speed = 1.1;
      SpawnEnemyPartInBackList(0, kAllyFlamePartType, -15, -3, 512, e, nullptr, 1);
    } else {
      e.speed = 1.4;
      SpawnEnemyPartInBackList(0, kAllyFlamePartType, -15, 3, 512, e, nullptr, 0);
    }
    if (e.state == ENEMY_FREE) return;
    MechFireCount(e) = GameRandom() % 64;
    return;
  }
  if (e.state == ENEMY_ACTIVE) {
    e.x += e.speed;
    if (IsSegmentTouchingCircle(StageScratch[0], StageScratch[1], StageScratch[2], StageScratch[3],
                                e.x, e.y, 5)) {
      e.state = ENEMY_DESTROYED;
      return;
    }
    ++MechFireCount(e);
    if (MechFireCount(e) % 16 != 0) return;
    const int16_t angle = WrapAngleInt(static_cast<int16_t>(GameRandom() % 24 - 8));
    if (e.frame == 0) {
      SpawnBattleObject(kShotCode, e.x + 10, e.y, angle, 0, kShotSlotStart);
    } else {
      SpawnBattleObject(kShotCode, e.x + 23, e.y + 3, angle, 0, kShotSlotStart);
    }
    return;
  }
  if (e.state != ENEMY_DESTROYED) return;
  // Caught by the laser: it drifts on, sinking and burning, then bursts.
  e.x += e.speed;
  e.y += e.vy;
  e.vy += kMechFallAcceleration;
  const int32_t jitterX = GameRandom() % 7 - 3;
  const int32_t jitterY = GameRandom() % 7 - 3;
  const int32_t code = e.frameCount % 2 == 0 ? kSmallBlastCode : kMediumBlastCode;
  SpawnBattleObject(code, e.x + jitterX, e.y + jitterY, 0, 0, 0);
  ++MechBurntFrames(e);
  if (MechBurntFrames(e) > kMechBurnFrames) {
    SpawnBattleObject(kLargeBlastCode, e.x, e.y, 0, 0, 0);
    PlaySoundEffect(SE_STAGE_2);
    e.state = ENEMY_FREE;
  }
}

void UpdateStage06BackgroundShotSprite(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = kBattleViewDivisor;
    e.viewMargin = 16;
    e.speed = kShotSpeed;
    e.vx = GetRotatedX(0, kShotSpeed, 0, e.bodyAngle);
    e.vy = GetRotatedY(0, kShotSpeed, 0, e.bodyAngle);
    return;
  }
  if (e.state == ENEMY_ACTIVE) {
    if (e.frame < 3) ++e.frame;
    for (int i = 0; i < 2; ++i) {
      const double cx = StageEventFlags[2 * i];
      const double cy = StageEventFlags[2 * i + 1];
      const auto r = static_cast<int16_t>(TruncateToInt(StageScratch[4 + i]));
      if (IsCircleOverlapping(e.x, e.y, 1, cx, cy, r)) {
        e.state = ENEMY_DESTROYED;
        return;
      }
    }
    e.x += e.vx;
    e.y += e.vy;
    if (e.frameCount > 32 && IsOffScreen(e.x, e.y, 16, kBattleViewDivisor)) e.state = ENEMY_FREE;
    return;
  }
  if (e.state == ENEMY_DESTROYED) {
    e.frameCount = 0;
    e.state = kShotBursting;
    return;
  }
  if (e.state != kShotBursting) return;
  // The burst: pictures 4-11, four frames each.
  if (e.frameCount % 4 == 0) ++e.frame;
  if (e.frame > 11) e.state = ENEMY_FREE;
}

void UpdateStage06BackgroundExplosion(Enemy& e) { AnimateBattleSprite(e, 4, 8); }

void UpdateStage06BackgroundBlast(Enemy& e) { AnimateBattleSprite(e, 10, 6); }

void UpdateStage06BattleSpawner(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    SpawnerKind(e) = e.frame;
    SpawnerClock(e) = 0;
    e.frame = -1;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  ++SpawnerClock(e);
  if (SpawnerClock(e) != kSpawnerDelay) return;
  if (SpawnerKind(e) == 0 || SpawnerKind(e) == 1) {
    const int32_t code = SpawnerKind(e) == 0 ? kFlyerCode : kArea1BomberCode;
    SpawnEnemyBasic(code, e.x, e.y, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    e.state = ENEMY_FREE;
  }
}

void UpdateStage06AllyJetFlamePart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 64;
    part.blendMode = kRecordBlendAdditive;
    part.blendValue = 255;
    FlameFirstPicture(part) = 0;
    FlameLastPicture(part) = 3;
    if (part.frame != 0) part.drawScale = 75;
  }
  if (part.state == PART_DESTROYED || part.owner == nullptr || part.owner->state != ENEMY_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  if (part.state != PART_ACTIVE) return;
  PlacePartOnOwner(part);
  StepFlamePictures(part, FlameFirstPicture(part), FlameLastPicture(part));
}

void UpdateStage06FallingDebrisEffect(int16_t slot) {
  Effect& debris = EffectTable[slot];
  if (debris.state == EFFECT_SPAWNED) {
    debris.state = EFFECT_RUNNING;
    debris.blendMode = kEffectBlendAlpha;
    debris.blendValue = 255;
    debris.frame = static_cast<int16_t>(GameRandom() % kDebrisPictures);
    debris.margin = kDebrisMargin;
    debris.deceleration = 0;  // here: the fall speed
  }
  if (debris.age % 5 == 0) {
    ++debris.frame;
    if (debris.frame >= kDebrisPictures) debris.frame = 0;
  }
  debris.y += debris.deceleration;
  debris.deceleration += kDebrisAcceleration;
  if (IsOffScreen(debris.x, debris.y, debris.margin, 1)) debris.state = EFFECT_FREE;
}

void RegisterStage06BackgroundBattle() {
  constexpr int16_t kBattleStage = 6;
  RouteStageEnemy(kBattleStage, 25, UpdateStage06BattleAnchor);
  RouteStageEnemy(kBattleStage, 26, UpdateStage06BackgroundBossCraft);
  RouteStageEnemy(kBattleStage, 27, UpdateStage06AllyMech);
  RouteStageEnemy(kBattleStage, 28, UpdateStage06BackgroundShotSprite);
  RouteStageEnemy(kBattleStage, 29, UpdateStage06BackgroundExplosion);
  RouteStageEnemy(kBattleStage, 30, UpdateStage06BackgroundExplosion);
  RouteStageEnemy(kBattleStage, 31, UpdateStage06BackgroundExplosion);
  RouteStageEnemy(kBattleStage, 32, UpdateStage06BackgroundBlast);
  RouteStageEnemy(kBattleStage, 33, UpdateStage06BattleSpawner);
  RouteStagePart(kBattleStage, kLaserPartType, UpdateStage06BossCraftLaserPart);
  RouteStagePart(kBattleStage, kJetPartType, UpdateStage06BossCraftJetPart);
  RouteStagePart(kBattleStage, kCraftGlowPartType, UpdateStage06BossCraftGlowPart);
  RouteStagePart(kBattleStage, kOverlayPartType, UpdateStage06BossCraftOverlayPart);
  // The allied flame also burns behind stage 8's bombers.
  for (int16_t stage : {int16_t{6}, int16_t{8}}) {
    RouteStagePart(stage, kAllyFlamePartType, UpdateStage06AllyJetFlamePart);
  }
  // Every stage whose bridges or buildings break drops the same debris.
  for (int16_t stage : {int16_t{6}, int16_t{7}, int16_t{8}, int16_t{35}}) {
    RouteStageEffect(stage, 30, UpdateStage06FallingDebrisEffect);
  }
}
