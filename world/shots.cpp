// The shot pool and its sixteen kinds.
#include "world/shots.h"

#include <algorithm>
#include <cstdlib>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "world/effects.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/view.h"
#include "world/weapons.h"
#include "world/world_draw.h"

namespace {

// Effect kinds the shots leave behind.
constexpr int16_t kEffectLayerMiddle = 1;
// A muzzle flash frame of 4 or more shows no flash.
constexpr int16_t kMuzzleFlashFrames = 4;
// Both values are at or above kMuzzleFlashFrames, so a shot given either never shows a flash and
// EndProjectile frees it outright instead of playing an impact; TickShotCounter only raises the
// value, so it never falls back below 4.
constexpr int16_t kNoMuzzleFlash = 100;
constexpr int16_t kNoMuzzleFlashTrail = 99;
// The blast's damage falls off over 32 counts.
constexpr int16_t kBlastCounts = 32;

// Every exported function that takes a slot tests it here first, so an out-of-range index is
// ignored rather than used to index the pool.
bool IsSlot(int slot) { return slot >= 0 && slot < kShotPoolSize; }

// Only the state changes; the slot's other fields keep their values until SpawnShotAt resets it
// for the next shot.
void FreeShot(int16_t slot) { Shots.state[slot] = SHOT_FREE; }

// The aim points into the left half (the muzzle's side offset changes sign).
bool IsAimingLeft() { return PlayerAimAngle > 256 && PlayerAimAngle <= 768; }

// First free slot of [first, end), -1 when all are taken.
int16_t FindFreeShotSlot(int16_t first, int16_t end) {
  // Scans upward, so the lowest free slot of the range is reused first; end is exclusive.
  for (int16_t slot = first; slot < end; ++slot) {
    if (Shots.state[slot] == SHOT_FREE) return slot;
  }
  return -1;
}

void SetVelocityFromAngle(int16_t slot, int16_t angle) {
  // Wrapping keeps the table index valid for any angle passed in. The components are fixed at the
  // current speed, so a shot changes course only when this is called again, as UpdateMissile does
  // every frame.
  const int16_t a = WrapAngleInt(angle);
  Shots.vx[slot] = Shots.speed[slot] * CosTable[a];
  Shots.vy[slot] = Shots.speed[slot] * SinTable[a];
}

// The set-up every flying projectile shares.
void SetUpProjectile(int16_t slot, double speed) {
  Shots.state[slot] = SHOT_ACTIVE;
  Shots.cullMargin[slot] = 64;
  Shots.viewMargin[slot] = 16;
  Shots.projectile[slot] = 1;
  Shots.hitsEnemies[slot] = 1;
  Shots.drawScale[slot] = 0;
  Shots.speed[slot] = speed;
  SetVelocityFromAngle(slot, Shots.moveAngle[slot]);
}

void Fly(int16_t slot) {
  Shots.frame[slot] = 4;
  Shots.x[slot] += Shots.vx[slot];
  Shots.y[slot] += Shots.vy[slot];
}

// The set-up of a glowing piece that follows the shot in its spawn parameter
// (a beam's pulse, a rail shot's trail): it neither flies nor hits anything.
void SetUpTrailPiece(int16_t slot, double cullMargin) {
  // Callers pass the owning shot's slot as spawnParam (UpdateLightningBeam and UpdateRailShot both
  // do), and it becomes parentSlot; with projectile 0 the piece is skipped by UpdateShot's
  // off-screen and terrain tests.
  Shots.state[slot] = SHOT_ACTIVE;
  Shots.blendMode[slot] = 1;
  Shots.blendValue[slot] = 255;
  Shots.parentSlot[slot] = Shots.spawnParam[slot];
  Shots.hitsEnemies[slot] = 0;
  Shots.projectile[slot] = 0;
  Shots.muzzleFlashFrame[slot] = kNoMuzzleFlashTrail;
  Shots.cullMargin[slot] = cullMargin;
  Shots.viewMargin[slot] = 48;
}

// Two small rings ahead of and behind the shot's centre.
void SetTwinRings(int16_t slot, double distance) {
  // Both rings have radius 4 and lie on the shot's axis; a level-3 rifle bullet passes distance 4,
  // placing them 4 px behind and 4 px ahead of its position, rotated by drawAngle in GetShotRingX
  // and GetShotRingY.
  SetShotRing(slot, 0, 4, -distance, 0, 1.0);
  SetShotRing(slot, 1, 4, distance, 0, 1.0);
}

// A smoke puff left behind a rocket or missile every second frame.
void LeaveSmokeTrail(int16_t slot, double behind) {
  if (Shots.frameCount[slot] % 2 != 0) return;
  const double px = GetRotatedX(Shots.x[slot], -behind, 0, Shots.drawAngle[slot]);
  const double py = GetRotatedY(Shots.y[slot], -behind, 0, Shots.drawAngle[slot]);
  const int16_t angle = RandomAngle();
  SpawnEffect(EFFECT_SMOKE_TRAIL, px, py, angle, 0, 0.0, kEffectLayerMiddle, 1.0);
}

// ---- bullets, pellets -------------------------------------------------------------

// Rifle bullets, shotgun pellets and handgun bullets: fly straight, puff at the end.
void UpdateBullet(int16_t slot) {
  // The set-up branch leaves the state at SHOT_ACTIVE, so a bullet already moves in the call that
  // sets it up. Damage grows with level: a level-1 rifle bullet deals 53 and a level-1 handgun
  // bullet 36, while a pellet always deals 34.
  const int16_t level = Shots.level[slot];
  if (Shots.state[slot] == SHOT_SPAWNED) {
    switch (Shots.kind[slot]) {
      case RIFLE_BULLET:
        SetUpProjectile(slot, 15);
        SetTwinRings(slot, level + 1);
        Shots.damage[slot] = 5 * level + 48;
        Shots.muzzleFlashScale[slot] = 3 * level + 68;
        PlaySoundEffect(SE_RIFLE);
        break;
      case SHOTGUN_PELLET: {
        const int spread = GameRandom() % 30;
        SetUpProjectile(slot, 12 + spread / 10.0);
        SetTwinRings(slot, level + 1);
        Shots.damage[slot] = 34;
        Shots.muzzleFlashScale[slot] = 70;
        PlaySoundEffect(SE_SHOTGUN);
        break;
      }
      default:  // HANDGUN_BULLET
        SetUpProjectile(slot, 13);
        SetTwinRings(slot, 2);
        Shots.damage[slot] = 4 * level + 32;
        Shots.muzzleFlashScale[slot] = 4 * level + 72;
        PlaySoundEffect(SE_HANDGUN);
        break;
    }
  }
  if (Shots.state[slot] == SHOT_ACTIVE) {
    Fly(slot);
  } else if (Shots.state[slot] == SHOT_IMPACT) {
    AnimateShotImpact(slot, EFFECT_IMPACT_PUFF);
  }
}

// ---- grenade, rocket and the blasts ------------------------------------------------

// The grenade falls in an arc and the rocket flies straight; either leaves a
// blast in the slot 24 above its own.
void UpdateGrenadeOrRocket(int16_t slot) {
  // Rocket speed is 0.8 * level + 6.4, 7.2 at level 1, and the grenade flies at 8.4 under gravity.
  // Neither body does damage (damage is 0); the harm comes from the GRENADE_BLAST spawned on
  // impact.
  const int16_t level = Shots.level[slot];
  const bool rocket = Shots.kind[slot] == ROCKET;
  if (Shots.state[slot] == SHOT_SPAWNED) {
    if (rocket) {
      SetUpProjectile(slot, 0.8 * level + 6.4);
      SetTwinRings(slot, 2);
      PlaySoundEffect(SE_ROCKET);
    } else {
      SetUpProjectile(slot, 8.4);
      Shots.cullMargin[slot] = 128;
      Shots.viewMargin[slot] = 128;
      SetShotRing(slot, 0, 4, 0, 0, 1.0);
      PlaySoundEffect(SE_GRENADE);
      Shots.frame[slot] = 4;
    }
    Shots.damage[slot] = 0;
    Shots.muzzleFlashScale[slot] = 3 * level + 68;
  }
  switch (Shots.state[slot]) {
    case SHOT_ACTIVE:
      if (rocket) {
        Fly(slot);
        LeaveSmokeTrail(slot, 18);
      } else {
        Shots.vy[slot] += static_cast<double>(0.24f);
        Shots.drawAngle[slot] = GetAngleTo(0, 0, Shots.vx[slot], Shots.vy[slot]);
        Fly(slot);
      }
      break;
    case SHOT_IMPACT: {
      // Rocket blasts count their level from 4 and grow a little faster.
      const int16_t blastLevel = rocket ? static_cast<int16_t>(level + 3) : level;
      // SpawnShotAt resets whatever occupies the target slot, and does nothing when slot +
      // kBlastSlotOffset lies outside the pool. The blast keeps the projectile's groupId; its 1.0
      // scale is replaced by UpdateBlast for this kind.
      SpawnShotAt(static_cast<int16_t>(slot + kBlastSlotOffset), GRENADE_BLAST, blastLevel,
                  Shots.x[slot], Shots.y[slot], 0, 0, 1.0, Shots.groupId[slot]);
      // With SHOT_DONE set before the impact animation, later frames take the SHOT_DONE case, so
      // the blast is spawned once; the -1 makes AnimateShotImpact spawn no puff.
      Shots.state[slot] = SHOT_DONE;
      AnimateShotImpact(slot, -1);
      break;
    }
    case SHOT_DONE:
      AnimateShotImpact(slot, -1);
      break;
    default:
      break;
  }
}

void UpdateBlast(int16_t slot) {
  if (Shots.kind[slot] == GRENADE_BLAST && Shots.state[slot] == SHOT_SPAWNED) {
    const int16_t level = Shots.level[slot];
    // Level 1 gives 1.0 and level 3 gives 1.4; from level 4 the formula restarts at 1.05, so a
    // level-1 rocket (blast level 4) gets 1.05 and a level-2 rocket 1.26. BLAST and HOSTILE_BLAST
    // keep the scale given at spawn.
    Shots.blastScale[slot] = level <= 3 ? 0.8 + 0.2 * level : 0.84 + 0.21 * (level - 3);
  }
  const double scale = Shots.blastScale[slot];
  UpdateBlastRings(slot, 10 * scale, 100 * scale, 80);
}

// ---- lightning ---------------------------------------------------------------------

void UpdateLightningBeam(int16_t slot) {
  const int16_t level = Shots.level[slot];
  if (Shots.state[slot] == SHOT_SPAWNED) {
    Shots.state[slot] = SHOT_ACTIVE;
    Shots.blendMode[slot] = 1;
    Shots.blendValue[slot] = 255;
    Shots.hitsEnemies[slot] = 1;
    Shots.cullMargin[slot] = -1;
    Shots.viewMargin[slot] = 96;
    Shots.frame[slot] = 4;
    Shots.muzzleFlashFrame[slot] = 0;
    // Width is 16 at level 1, so ring 0's radius is 3. A beamWidth of 1 or more also makes
    // UpdateShot skip its culling, terrain and player-hit tests for this slot.
    Shots.beamWidth[slot] = static_cast<int16_t>(4 * level + 12);
    Shots.ringRadius[slot][0] = static_cast<int16_t>(Shots.beamWidth[slot] / 5);
    Shots.damage[slot] = 0;
    Shots.beam[slot] = 1;
    Shots.beamLength[slot] = 0;
    Shots.muzzleFlashScale[slot] = 4 * level + 68;
    PlaySoundEffect(SE_LIGHTNING);
  }
  if (Shots.state[slot] == SHOT_ACTIVE) {
    // The beam's brightness and bite follow the gun's charge.
    const int32_t blend = std::abs(static_cast<int32_t>(LightningCharge)) * 8;
    Shots.blendValue[slot] = static_cast<int16_t>(std::min<int32_t>(blend, INT16_MAX));
    // Brightness is |LightningCharge| * 8, capped at INT16_MAX; the bite takes that brightness,
    // capped at 255, as a share of (5 * level + 54) / 2. At level 1 that is 29: brightness 255
    // bites 29, 100 bites 11, 24 bites 2, and 16 or less is raised to the floor of 2.
    const int32_t bite = std::min<int32_t>(255, Shots.blendValue[slot]) * ((5 * level + 54) / 2) / 255;
    Shots.damage[slot] = std::max<int32_t>(2, bite);
    // The beam stays only while the mech lives and brightness exceeds 16, that is while
    // |LightningCharge| is at least 3; otherwise it moves to SHOT_IMPACT.
    if (PlayerHp > 0 && Shots.blendValue[slot] > 16) {
      const int16_t aim = PlayerAimAngle;
      Shots.drawAngle[slot] = aim;
      const double startX = GetRotatedX(GunPivotX, Shots.muzzleDistance[slot], Shots.muzzleSide[slot], aim);
      const double startY = GetRotatedY(GunPivotY, Shots.muzzleDistance[slot], Shots.muzzleSide[slot], aim);
      // The beam is re-anchored to the muzzle every frame, and the end-point fields start at the
      // muzzle before CastRayMaxLength receives them with the aim and the length.
      Shots.x[slot] = Shots.beamEndX[slot] = startX;
      Shots.y[slot] = Shots.beamEndY[slot] = startY;
      // While the muzzle is clear the length grows by 32 a frame, but only when the lengthened tip
      // is still within the view margin; a blocked muzzle drops it to 0.
      if (MuzzleClear == 1) {
        const double longer = Shots.beamLength[slot] + 32;
        const double endX = GetRotatedX(startX, longer, 0, aim);
        const double endY = GetRotatedY(startY, longer, 0, aim);
        if (!IsOffScreen(endX, endY, Shots.viewMargin[slot], 1)) Shots.beamLength[slot] = longer;
      } else {
        Shots.beamLength[slot] = 0;
      }
      CastRayMaxLength(aim, Shots.beamEndX[slot], Shots.beamEndY[slot], Shots.beamLength[slot]);
      // One pulse a frame is started 32 px out along the aim in the first free player-gun slot,
      // with this beam as parent; when no slot is free that frame gets no pulse.
      const int16_t segment = FindFreeShotSlot(0, kPlayerGunSlotsEnd);
      if (segment >= 0) {
        SpawnShotAt(segment, BEAM_SEGMENT, level, GetRotatedX(startX, 32, 0, aim),
                    GetRotatedY(startY, 32, 0, aim), aim, slot, 0, -1);
      }
      if (Shots.frameCount[slot] % 2 == 0) {
        Shots.muzzleFlashFrame[slot] = static_cast<int16_t>((Shots.muzzleFlashFrame[slot] + 1) % 4);
      }
      Shots.muzzleAngleOffset[slot] = 0;
    } else {
      Shots.state[slot] = SHOT_IMPACT;
    }
  } else if (Shots.state[slot] == SHOT_IMPACT) {
    // The beam lingers three frames after its charge has run out.
    ++Shots.spawnParam[slot];
    if (Shots.spawnParam[slot] >= 3) FreeShot(slot);
  }
}

// A pulse travelling out along its beam, 32 px a frame.
void UpdateBeamSegment(int16_t slot) {
  if (Shots.state[slot] == SHOT_SPAWNED) {
    SetUpTrailPiece(slot, -1);
    Shots.frame[slot] = GameRandom() % 4;
    Shots.beamLength[slot] = 0;
    const int16_t parent = Shots.parentSlot[slot];
    // The parent's width * 99 / 48, 33 for a level-1 beam of width 16; a parent index outside the
    // pool gives 0.
    Shots.drawScale[slot] = IsSlot(parent) ? Shots.beamWidth[parent] * 99 / 48.0 : 0;
  }
  if (Shots.state[slot] == SHOT_ACTIVE) {
    Shots.beamLength[slot] += 32;
    const int16_t parent = Shots.parentSlot[slot];
    // The pulse is freed once it comes within 32 px of the beam's length: with the beam at 96, a
    // pulse reaching 64 goes. The brightness tested is the one copied from the parent on the
    // previous frame.
    if (!IsSlot(parent) || Shots.beamLength[parent] - 32 <= Shots.beamLength[slot] ||
        Shots.state[parent] != SHOT_ACTIVE || Shots.blendValue[slot] <= 8) {
      FreeShot(slot);
      return;
    }
    Shots.blendValue[slot] = Shots.blendValue[parent];
    Shots.drawScale[slot] = Shots.beamWidth[parent] * 99 / 48.0;
    Shots.drawAngle[slot] = Shots.drawAngle[parent];
    Shots.x[slot] = GetRotatedX(Shots.x[parent], Shots.beamLength[slot], 0, Shots.drawAngle[parent]);
    Shots.y[slot] = GetRotatedY(Shots.y[parent], Shots.beamLength[slot], 0, Shots.drawAngle[parent]);
    if (Shots.frameCount[slot] % 4 == 0) Shots.frame[slot] = (Shots.frame[slot] + 1) % 4;
  } else if (Shots.state[slot] == SHOT_IMPACT) {
    FreeShot(slot);
  }
}

// ---- rail ------------------------------------------------------------------------------

void FadeRailTrail(int16_t slot) {
  Shots.trailAlpha[slot] = ApproachShort(Shots.trailAlpha[slot], 6, 0);
}

// The rail shot pierces every enemy and leaves a glowing trail that fades.
void UpdateRailShot(int16_t slot) {
  // Level 1 deals 18 * 59 = 1062. The four rings of radius 11 sit 0, 7, 14 and 21 px behind the
  // head along its axis.
  const int16_t level = Shots.level[slot];
  if (Shots.state[slot] == SHOT_SPAWNED) {
    SetUpProjectile(slot, 32);
    Shots.cullMargin[slot] = -1;
    Shots.piercing[slot] = 1;
    Shots.trailAlpha[slot] = 255;
    const double ringDistances[4] = {0, -7, -14, -21};
    for (int16_t ring = 0; ring < 4; ++ring) SetShotRing(slot, ring, 11, ringDistances[ring], 0, 1.0);
    Shots.damage[slot] = 18 * (5 * level + 54);
    Shots.muzzleFlashScale[slot] = 10 * level + 80;
    Shots.beamEndX[slot] = Shots.x[slot];
    Shots.beamEndY[slot] = Shots.y[slot];
    PlaySoundEffect(SE_RAILGUN);
  }
  switch (Shots.state[slot]) {
    case SHOT_ACTIVE: {
      Fly(slot);
      if (Shots.frameCount[slot] % 2 == 1) {
        const int16_t trail = FindFreeShotSlot(kRailTrailSlotsFirst, kRailTrailSlotsEnd);
        if (trail >= 0) {
          SpawnShotAt(trail, RAIL_TRAIL, level, Shots.x[slot], Shots.y[slot], Shots.drawAngle[slot],
                      slot, 0, -1);
        }
      }
      // Leaving the view by more than 64 px ends the flight without an impact; the slot stays in
      // SHOT_DONE while the trail fades.
      if (IsOffScreen(Shots.x[slot], Shots.y[slot], 64, 1)) Shots.state[slot] = SHOT_DONE;
      FadeRailTrail(slot);
      break;
    }
    case SHOT_IMPACT:
      AnimateShotImpact(slot, EFFECT_IMPACT_PUFF);
      FadeRailTrail(slot);
      // AnimateShotImpact frees the slot when its animation ends; switching back to SHOT_DONE
      // keeps the slot alive for its trail, with frame -1 for the shot itself.
      if (Shots.state[slot] == SHOT_FREE) {
        // The impact is over but the trail still glows.
        Shots.frame[slot] = -1;
        Shots.state[slot] = SHOT_DONE;
      }
      break;
    case SHOT_DONE:
      Shots.frame[slot] = -1;
      FadeRailTrail(slot);
      // Freed only when the trail has fully faded and the muzzle flash has run its frames.
      if (Shots.trailAlpha[slot] == 0 && Shots.muzzleFlashFrame[slot] >= kMuzzleFlashFrames) {
        FreeShot(slot);
      }
      break;
    default:
      break;
  }
}

void UpdateRailTrail(int16_t slot) {
  if (Shots.state[slot] == SHOT_SPAWNED) {
    SetUpTrailPiece(slot, 48);
    Shots.frame[slot] = 0;
    Shots.drawScale[slot] = 20 * Shots.level[slot] + 80;
  }
  if (Shots.state[slot] == SHOT_FREE) return;
  const int16_t parent = Shots.parentSlot[slot];
  // All pieces of one shot take their brightness from the parent's trailAlpha, clamped to 0 to
  // 255, so they fade together. The frame steps every 20: alpha 200 gives frame 0, 160 gives 2,
  // below 130 gives 4.
  const int16_t alpha = IsSlot(parent) ? std::clamp<int16_t>(Shots.trailAlpha[parent], 0, 255) : 0;
  Shots.blendValue[slot] = alpha;
  Shots.frame[slot] = alpha >= 190 ? 0 : alpha >= 170 ? 1 : alpha >= 150 ? 2 : alpha >= 130 ? 3 : 4;
  if (alpha == 0) {
    FreeShot(slot);
    return;
  }
  // The low-level rail leaves a dimmer trail.
  if (Shots.level[slot] == 1) Shots.blendValue[slot] = static_cast<int16_t>(alpha / 3);
  if (Shots.level[slot] == 2) Shots.blendValue[slot] = static_cast<int16_t>(alpha * 2 / 3);
}

// ---- blade ---------------------------------------------------------------------------------

// The slash sweeps over the mech's head to its end angle, hits once on
// arrival, holds a moment and fades.
void UpdateBladeSlash(int16_t slot) {
  // The leftward kind starts at angle 896 and ends at 448, the other starts at 640 and ends at 64.
  // Each active frame the slot's state is mirrored into BladeFrame and BladeArcAngle[1].
  const bool leftward = Shots.kind[slot] == BLADE_SLASH;
  if (Shots.state[slot] == SHOT_SPAWNED) {
    Shots.state[slot] = SHOT_ACTIVE;
    Shots.projectile[slot] = 0;
    Shots.bladeHit[slot] = 1;
    Shots.hitsEnemies[slot] = 0;
    Shots.frame[slot] = 0;
    Shots.blendMode[slot] = 1;
    Shots.blendValue[slot] = 255;
    Shots.drawAngle[slot] = leftward ? 896 : 640;
    for (int16_t ring = 0; ring < kShotRings; ++ring) {
      SetShotRing(slot, ring, BladeRingRadius[ring], BladeRingDistance[ring], BladeRingSide[ring], 1.0);
    }
    Shots.damage[slot] = 576;
    Shots.drawScale[slot] = 100;
    Shots.muzzleFlashFrame[slot] = kNoMuzzleFlash;
    BladeDirection = leftward ? -1 : 1;
    PlaySoundEffect(SE_BLADE);
  }
  if (Shots.state[slot] != SHOT_ACTIVE) return;

  // The phase lives in spawnParam, 0 as FirePlayerShot leaves it. Phase 0 raises frame from 0 to 4
  // over four frames, phase 1 holds four more through subCounter, phase 2 lowers frame every
  // second frame until 0, when the blade globals are cleared and the slot freed.
  int16_t& phase = Shots.spawnParam[slot];
  if (phase == 0) {
    ++Shots.frame[slot];
    if (Shots.frame[slot] > 3) phase = 1;
  } else if (phase == 1) {
    ++Shots.subCounter[slot];
    if (Shots.subCounter[slot] > 3) phase = 2;
  } else if (Shots.frameCount[slot] % 2 == 0) {
    --Shots.frame[slot];
    if (Shots.frame[slot] <= 0) {
      BladeFrame = -1;
      BladeDirection = 0;
      FreeShot(slot);
      return;
    }
  }

  // hitsEnemies is 1 only on the frame the sweep first reaches the end angle, so the slash hits
  // once; on every other frame the comparison leaves it 0.
  const int16_t endAngle = leftward ? 448 : 64;
  const bool wasThere = Shots.drawAngle[slot] == endAngle;
  Shots.drawAngle[slot] = TruncateAndWrapAngle(TurnAngleTowards(endAngle, Shots.drawAngle[slot], 64));
  Shots.hitsEnemies[slot] = (!wasThere && Shots.drawAngle[slot] == endAngle) ? 1 : 0;
  Shots.x[slot] = BladeOriginX;
  Shots.y[slot] = BladeOriginY;
  BladeFrame = static_cast<int16_t>(Shots.frame[slot]);
  BladeArcAngle[1] = Shots.drawAngle[slot];
}

// ---- missile -------------------------------------------------------------------------------

// Offsets of the launch fan, for a missile launched to the right, by launch
// index (index 3 homes at once). The first row while the missile is still
// fast, the second once it slows.
constexpr int16_t kFanOffsetFast[7] = {320, -128, -320, 0, 64, -192, 168};
// The slow row is the fast row in reverse order, so the missile with launch index 0 swings from
// offset 320 to 168 once it slows.
constexpr int16_t kFanOffsetSlow[7] = {168, -192, 64, 0, -320, -128, 320};
constexpr int16_t kHomingPhase = 3;

void UpdateMissile(int16_t slot) {
  const int16_t level = Shots.level[slot];
  if (Shots.state[slot] == SHOT_SPAWNED) {
    // Level 1 starts at 6.4 and turns at 14, with a tightest turn of 56 and a gain of 0.175.
    // MissileLaunchIndex is shared by all missiles and cycles 0 to 6, so successive missiles take
    // different fan offsets; spawnParam keeps the launch angle.
    SetUpProjectile(slot, 0.8 * level + 5.6);
    SetTwinRings(slot, 2);
    Shots.damage[slot] = 210;
    Shots.muzzleFlashScale[slot] = 3 * level + 68;
    Shots.subCounter[slot] = MissileLaunchIndex;
    MissileLaunchIndex = static_cast<int16_t>((MissileLaunchIndex + 1) % 7);
    Shots.spawnParam[slot] = Shots.drawAngle[slot];
    PlaySoundEffect(SE_MISSILE);
    Shots.blastScale[slot] = 0;
    const double turnRate = 6 * level + 8;
    MissileBaseTurn(slot) = turnRate;
    MissileTurn(slot) = turnRate;
    MissileTightestTurn(slot) = 4 * turnRate;
    MissileTurnGain(slot) = turnRate / 80;
  }
  if (Shots.state[slot] == SHOT_ACTIVE) {
    const int16_t baseAngle = Shots.spawnParam[slot];
    const int16_t index = Shots.subCounter[slot];
    if (index != kHomingPhase) {
      const double slowStep = 0.06 * level + 0.3;
      if (index >= 0 && index < 7) {
        // At level 1 the slow step is 0.36 and the threshold 5.14: from a launch at 6.4 the slow
        // row is used from the fifth frame, when speed has fallen to 4.96, and after 17 steps
        // speed is 0.28, no longer above the step, so homing starts.
        const bool fast = Shots.speed[slot] > 0.6428571428571429 * level + 4.5;
        int16_t offset = fast ? kFanOffsetFast[index] : kFanOffsetSlow[index];
        // Offsets are given for a launch to the right; a launch angle in the left half (above 256
        // up to 768) mirrors them.
        if (baseAngle > 256 && baseAngle <= 768) offset = static_cast<int16_t>(-offset);
        Shots.drawAngle[slot] =
            TruncateAndWrapAngle(TurnAngleTowards(WrapAngleInt(static_cast<int16_t>(baseAngle + offset)),
                                     Shots.drawAngle[slot], 4 * level + 32));
      }
      Shots.speed[slot] -= slowStep;
      if (!(Shots.speed[slot] > slowStep)) Shots.subCounter[slot] = kHomingPhase;
    } else {
      if (Shots.speed[slot] < 1.2 * level + 8.4) Shots.speed[slot] += 0.1 * level + 0.7;
      // blastScale serves as a flag here: 0 while the missile turns back to its launch angle, 1
      // once within 5 of it. From then it steers at the point recorded through RecordBeamHit, or
      // resets its turn rate when no point was recorded.
      if (Shots.blastScale[slot] == 0) {
        Shots.drawAngle[slot] = TruncateAndWrapAngle(
            TurnAngleTowards(baseAngle, Shots.drawAngle[slot], MissileTurn(slot)));
        if (std::abs(GetAngleDifferenceInt(baseAngle, Shots.drawAngle[slot])) <= 5) {
          Shots.blastScale[slot] = 1;
        }
      } else if (Shots.beamHitState[slot] == 2) {
        const int16_t toTarget =
            GetAngleTo(Shots.x[slot], Shots.y[slot], Shots.beamHitX[slot], Shots.beamHitY[slot]);
        Shots.drawAngle[slot] = TruncateAndWrapAngle(
            TurnAngleTowards(toTarget, Shots.drawAngle[slot], MissileTurn(slot)));
      } else {
        MissileTurn(slot) = MissileBaseTurn(slot);
      }
      // A missile that has flown a while turns ever tighter.
      if (Shots.frameCount[slot] >= 180) {
        MissileTurn(slot) =
            ApproachDouble(MissileTurn(slot), MissileTurnGain(slot), MissileTightestTurn(slot));
      }
    }
    SetVelocityFromAngle(slot, Shots.drawAngle[slot]);
    Fly(slot);
    LeaveSmokeTrail(slot, 8);
  } else if (Shots.state[slot] == SHOT_IMPACT) {
    AnimateShotImpact(slot, EFFECT_IMPACT_PUFF);
  }
  // The enemy passes of the coming frame offer their positions.
  Shots.beamHitState[slot] = 1;
}

// ---- hostile shot ----------------------------------------------------------------------

// A slow glowing shot made by enemies; it passes through terrain until it has
// travelled 96 px in x or y, so it can leave a gun buried in a wall.
void UpdateHostileShot(int16_t slot) {
  // Moves at 5.6 and deals 32, both to the mech and to enemies; its drawAngle is random and
  // independent of its moveAngle.
  if (Shots.state[slot] == SHOT_SPAWNED) {
    Shots.state[slot] = SHOT_ACTIVE;
    Shots.cullMargin[slot] = 128;
    Shots.viewMargin[slot] = 16;
    Shots.hitsTerrain[slot] = 0;
    Shots.projectile[slot] = 1;
    Shots.hitsEnemies[slot] = 1;
    Shots.muzzleFlashFrame[slot] = kNoMuzzleFlash;
    Shots.hurtsPlayer[slot] = 1;
    Shots.blendMode[slot] = 1;
    Shots.blendValue[slot] = 255;
    Shots.speed[slot] = 5.6;
    SetShotRing(slot, 0, 6, 0, 0, 1.0);
    Shots.damage[slot] = 32;
    SetVelocityFromAngle(slot, Shots.moveAngle[slot]);
    Shots.drawAngle[slot] = RandomAngle();
  }
  if (Shots.state[slot] == SHOT_ACTIVE) {
    // frame starts at 0 (SpawnHostileShot sets it) and rises every fifth frame; at 8 the shot is
    // freed, about 40 frames after spawning.
    if (Shots.frameCount[slot] % 5 == 0) ++Shots.frame[slot];
    if (Shots.frame[slot] < 8) {
      Shots.x[slot] += Shots.vx[slot];
      Shots.y[slot] += Shots.vy[slot];
      // blastScale totals the x distance, starting from the value given to SpawnHostileShot; from
      // 0 at 5.6 px a frame along x, terrain hits switch on after 18 frames.
      Shots.blastScale[slot] += std::abs(Shots.vx[slot]);
      HostileShotTravelledY(slot) += std::abs(Shots.vy[slot]);
      if (Shots.blastScale[slot] >= 96 || HostileShotTravelledY(slot) >= 96)
        Shots.hitsTerrain[slot] = 1;
    } else {
      FreeShot(slot);
    }
  } else if (Shots.state[slot] == SHOT_IMPACT) {
    Shots.hitsEnemies[slot] = 0;
    if (Shots.frameCount[slot] % 2 == 0) ++Shots.frame[slot];
    if (Shots.frame[slot] >= 8) FreeShot(slot);
  }
}

void RunShotKind(int16_t slot) {
  switch (Shots.kind[slot]) {
    case RIFLE_BULLET:
    case SHOTGUN_PELLET:
    case HANDGUN_BULLET:
      UpdateBullet(slot);
      break;
    case GRENADE:
    case ROCKET:
      UpdateGrenadeOrRocket(slot);
      break;
    case GRENADE_BLAST:
    case BLAST:
    case HOSTILE_BLAST:
      UpdateBlast(slot);
      break;
    case LIGHTNING_BEAM:
      UpdateLightningBeam(slot);
      break;
    case BEAM_SEGMENT:
      UpdateBeamSegment(slot);
      break;
    case RAIL_SHOT:
      UpdateRailShot(slot);
      break;
    case RAIL_TRAIL:
      UpdateRailTrail(slot);
      break;
    case BLADE_SLASH:
    case BLADE_SLASH_REVERSE:
      UpdateBladeSlash(slot);
      break;
    case MISSILE:
      UpdateMissile(slot);
      break;
    case HOSTILE_SHOT:
      UpdateHostileShot(slot);
      break;
    default:
      break;  // no such kind: the shot does nothing
  }
}

// A projectile ends (or is freed outright once its muzzle flash is over).
// Returns true when the slot was freed.
bool EndProjectile(int16_t slot) {
  // Returns true only when the flash has run out: the slot is then already free, and the caller
  // must not go on updating it.
  if (Shots.muzzleFlashFrame[slot] >= kMuzzleFlashFrames) {
    Shots.state[slot] = SHOT_FREE;
    return true;
  }
  Shots.state[slot] = SHOT_IMPACT;
  return false;
}

// The shot against the mech's three hit circles. True when a projectile hit.
bool HitPlayerWithShot(int16_t slot) {
  // No damage while the mech is dying, while ControlMode is not 0, or from a shot not marked
  // hurtsPlayer; a mech outside the view is not tested either.
  if (PlayerDeathCounter != 0 || ControlMode != 0 || Shots.hurtsPlayer[slot] != 1) return false;
  if (IsOffScreen(PlayerX, PlayerY, PlayerViewMargin, 1)) return false;
  const bool projectile = Shots.projectile[slot] == 1;
  int16_t ring = -1;
  for (int circle = 0; circle < 3; ++circle) {
    const int16_t found = HitTestShotRings(GetPlayerHitCircleX(circle), GetPlayerHitCircleY(circle),
                                           PlayerHitRadius[circle], slot);
    if (found < 0) continue;
    // The lowest ring index wins, which for a blast is the innermost ring with the highest factor;
    // a projectile stops at the first circle it touches.
    if (ring < 0 || found < ring) ring = found;
    if (projectile) break;
  }
  if (ring < 0) return false;
  // Damage is truncated after the ring factor: a blast biting 80 on ring 2 (factor 0.75) deals 60.
  // Only projectiles end on a hit; other shots return false and may hit again.
  const double amount = Shots.damage[slot] * Shots.ringFactor[slot][ring];
  DamagePlayer(static_cast<int16_t>(TruncateToInt(amount)), false);
  if (!projectile) return false;
  EndProjectile(slot);
  return true;
}

void UpdateShot(int16_t slot) {
  Shots.muzzleSide[slot] = IsAimingLeft() ? -Shots.muzzleSideRaw[slot] : Shots.muzzleSideRaw[slot];
  // Drawing comes before the kind update, so it shows the state left by the previous frame; prevX
  // and prevY give the terrain test the segment moved this frame.
  DrawShot(slot);
  const double prevX = Shots.x[slot];
  const double prevY = Shots.y[slot];
  RunShotKind(slot);
  // A slot its kind has freed takes no further part in this frame.
  if (Shots.state[slot] == SHOT_FREE) return;
  Shots.frameCount[slot] = (Shots.frameCount[slot] + 1) % kFrameCountWrap;
  if (Shots.beamWidth[slot] >= 1) return;  // beams answer none of the tests below

  if (Shots.projectile[slot] == 1 && IsOffScreen(Shots.x[slot], Shots.y[slot], Shots.cullMargin[slot], 1)) {
    Shots.culledOffScreen[slot] = 1;
    if (EndProjectile(slot)) return;
  }
  if (Shots.state[slot] == SHOT_ACTIVE && Shots.projectile[slot] == 1 && Shots.hitsTerrain[slot] == 1) {
    // Cells placed at run time (gates, breakable walls) do not stop shots;
    // the enemies behind them take the hit.
    if (TestAnySolidEnemy(Shots.x[slot], Shots.y[slot], prevX, prevY) != kHitNothing ||
        TestTerrainPointSimple(Shots.x[slot], Shots.y[slot], prevX, prevY, true) != kHitNothing) {
      Shots.state[slot] = SHOT_IMPACT;
    }
  }
  // MuzzleClear is copied in by FirePlayerShot; a shot fired with it 0 bursts on its first active
  // frame, and the flag is then set so this happens once.
  if (Shots.state[slot] == SHOT_ACTIVE && Shots.muzzleClear[slot] == 0) {
    // Fired with the muzzle inside a wall: it bursts there.
    Shots.state[slot] = SHOT_IMPACT;
    Shots.muzzleClear[slot] = 1;
  }
  if (HitPlayerWithShot(slot)) return;
  if (Shots.muzzleFlashScale[slot] > 0 && Shots.frameCount[slot] > 2) {
    Shots.drawScale[slot] = Shots.muzzleFlashScale[slot];
  }
  TickShotCounter(slot);
}

}  // namespace

void ResetAllShots() {
  for (int16_t slot = 0; slot < kShotPoolSize; ++slot) ResetShot(slot);
}

void ResetShot(int16_t slot) {
  if (!IsSlot(slot)) return;
  // muzzleSideRaw is the only field carried across a reset.
  const double keptSideRaw = Shots.muzzleSideRaw[slot];
  Shots.state[slot] = SHOT_FREE;
  // Defaults: a level-1 rifle bullet, drawScale 100, a projectile that hits terrain and enemies
  // but not the mech, with parentSlot and groupId at -1.
  Shots.kind[slot] = RIFLE_BULLET;
  Shots.level[slot] = 1;
  Shots.x[slot] = Shots.y[slot] = 0;
  Shots.moveAngle[slot] = Shots.drawAngle[slot] = 0;
  Shots.damage[slot] = 0;
  Shots.speed[slot] = Shots.vx[slot] = Shots.vy[slot] = 0;
  for (int ring = 0; ring < kShotRings; ++ring) {
    Shots.ringRadius[slot][ring] = 0;
    Shots.ringDistance[slot][ring] = 0;
    Shots.ringSide[slot][ring] = 0;
    Shots.ringFactor[slot][ring] = 1.0;
  }
  Shots.hurtsPlayer[slot] = 0;
  Shots.cullMargin[slot] = 0;
  Shots.viewMargin[slot] = 0;
  Shots.culledOffScreen[slot] = 0;
  Shots.frameCount[slot] = 0;
  Shots.frame[slot] = 0;
  Shots.blendMode[slot] = Shots.blendValue[slot] = 0;
  Shots.drawScale[slot] = 100.0;
  Shots.muzzleFlashScale[slot] = 0;
  Shots.spawnParam[slot] = 0;
  Shots.subCounter[slot] = 0;
  Shots.blastScale[slot] = 0;
  Shots.value0[slot] = Shots.value1[slot] = Shots.value2[slot] = Shots.value3[slot] = 0;
  Shots.hitsTerrain[slot] = 1;
  Shots.projectile[slot] = 1;
  Shots.bladeHit[slot] = 0;
  Shots.hitsEnemies[slot] = 1;
  Shots.groupId[slot] = -1;
  Shots.muzzleClear[slot] = 1;
  Shots.muzzleDistance[slot] = Shots.muzzleSide[slot] = 0;
  Shots.muzzleSideRaw[slot] = keptSideRaw;
  Shots.muzzleAngleOffset[slot] = 0;
  Shots.muzzleFlashFrame[slot] = 0;
  Shots.impactDone[slot] = 0;
  Shots.beamWidth[slot] = 0;
  Shots.beam[slot] = 0;
  Shots.beamLength[slot] = 0;
  Shots.beamEndX[slot] = Shots.beamEndY[slot] = 0;
  Shots.parentSlot[slot] = -1;
  Shots.beamHitState[slot] = 0;
  Shots.beamHitX[slot] = Shots.beamHitY[slot] = 0;
  Shots.piercing[slot] = 0;
  Shots.trailAlpha[slot] = 0;
}

void SpawnShotAt(int16_t slot, int32_t kind, int16_t level, double x, double y, int16_t angle,
                 int16_t spawnParam, double blastScale, int16_t group) {
  if (!IsSlot(slot)) return;
  // The full reset comes first, so no field of the slot's previous shot carries into the new one;
  // SHOT_SPAWNED makes the kind's set-up run on its next update.
  ResetShot(slot);
  Shots.state[slot] = SHOT_SPAWNED;
  Shots.kind[slot] = kind;
  Shots.level[slot] = level;
  Shots.x[slot] = x;
  Shots.y[slot] = y;
  Shots.moveAngle[slot] = Shots.drawAngle[slot] = WrapAngleInt(angle);
  Shots.spawnParam[slot] = spawnParam;
  Shots.blastScale[slot] = blastScale;
  Shots.groupId[slot] = group;
  Shots.frame[slot] = 4;
  Shots.muzzleFlashFrame[slot] = 0;
  Shots.impactDone[slot] = 0;
}

void FirePlayerShot(int16_t slot, int32_t kind, int16_t level, double muzzleDistance,
                    double muzzleSide, int16_t angleOffset) {
  if (!IsSlot(slot)) return;
  const int16_t aim = PlayerAimAngle;
  // The muzzle point is the gun pivot offset by muzzleDistance along the aim and muzzleSide across
  // it, the side mirrored when aiming left; the raw values are kept so UpdateShot and the
  // lightning beam can recompute it.
  const double side = IsAimingLeft() ? -muzzleSide : muzzleSide;
  const double x = GetRotatedX(GunPivotX, muzzleDistance, side, aim);
  const double y = GetRotatedY(GunPivotY, muzzleDistance, side, aim);
  SpawnShotAt(slot, kind, level, x, y, static_cast<int16_t>(aim + angleOffset), 0, 0, -1);
  Shots.muzzleDistance[slot] = muzzleDistance;
  Shots.muzzleSideRaw[slot] = muzzleSide;
  Shots.muzzleAngleOffset[slot] = angleOffset;
  Shots.muzzleClear[slot] = MuzzleClear;
}

void SpawnHostileShot(int32_t kind, double x, double y, int16_t angle, double value) {
  // Hostile shots take level 1 and only the hostile range, and are dropped when it is full. value
  // becomes blastScale: the size of a blast or, for HOSTILE_SHOT, its starting x distance.
  const int16_t slot = FindFreeShotSlot(kHostileShotSlotsFirst, kHostileShotSlotsEnd);
  if (slot < 0) return;
  SpawnShotAt(slot, kind, 1, x, y, angle, 0, value, -1);
  // Shots the enemies spawn start at their first picture.
  Shots.frame[slot] = 0;
}

void SetShotRing(int16_t slot, int16_t ring, int16_t radius, double distance, int16_t side,
                 double factor) {
  // HitTestShotRings stops at the first ring of radius 0 or less, so rings must be filled from
  // index 0 upward.
  if (!IsSlot(slot) || ring < 0 || ring >= kShotRings) return;
  Shots.ringRadius[slot][ring] = radius;
  Shots.ringDistance[slot][ring] = distance;
  Shots.ringSide[slot][ring] = side;
  Shots.ringFactor[slot][ring] = factor;
}

double GetShotRingX(int16_t slot, int16_t ring) {
  if (!IsSlot(slot) || ring < 0 || ring >= kShotRings) return 0;
  return GetRotatedX(Shots.x[slot], Shots.ringDistance[slot][ring], Shots.ringSide[slot][ring],
                     Shots.drawAngle[slot]);
}

double GetShotRingY(int16_t slot, int16_t ring) {
  if (!IsSlot(slot) || ring < 0 || ring >= kShotRings) return 0;
  return GetRotatedY(Shots.y[slot], Shots.ringDistance[slot][ring], Shots.ringSide[slot][ring],
                     Shots.drawAngle[slot]);
}

int16_t HitTestShotRings(double x, double y, double radius, int16_t slot) {
  if (!IsSlot(slot) || PlayerDeathCounter > 0) return -1;
  for (int16_t ring = 0; ring < kShotRings; ++ring) {
    const int16_t ringRadius = Shots.ringRadius[slot][ring];
    if (ringRadius <= 0) break;
    const double reach = ringRadius + radius;
    // The comparison is strict, so circles that only touch do not hit: a radius-4 ring against a
    // radius-10 circle hits only when the distance squared is below 196.
    if (reach * reach > GetDistanceSquared(GetShotRingX(slot, ring), GetShotRingY(slot, ring), x, y)) {
      return ring;
    }
  }
  return -1;
}

bool WouldTakeBeamHit(int16_t slot, double x, double y) {
  if (!IsSlot(slot)) return false;
  // State 1 accepts any position, state 2 only one nearer the shot than the point already
  // recorded, and any other state none.
  if (Shots.beamHitState[slot] == 1) return true;
  if (Shots.beamHitState[slot] != 2) return false;
  const double sx = Shots.x[slot], sy = Shots.y[slot];
  return GetDistanceSquared(sx, sy, x, y) <
         GetDistanceSquared(sx, sy, Shots.beamHitX[slot], Shots.beamHitY[slot]);
}

void RecordBeamHit(int16_t slot, double x, double y) {
  if (!WouldTakeBeamHit(slot, x, y)) return;
  Shots.beamHitX[slot] = x;
  Shots.beamHitY[slot] = y;
  Shots.beamHitState[slot] = 2;
}

void TickShotCounter(int16_t slot) {
  if (!IsSlot(slot)) return;
  // Advances on even frameCount values, so the flash moves one frame every two; the cap keeps
  // long-lived shots from overflowing the value.
  if (Shots.frameCount[slot] % 2 == 0 && Shots.muzzleFlashFrame[slot] < INT16_MAX) {
    ++Shots.muzzleFlashFrame[slot];
  }
}

void AnimateShotImpact(int16_t slot, int16_t effectKind) {
  if (!IsSlot(slot)) return;
  // The first call restarts frameCount at 1 and jumps to frame 8, spawning the effect unless the
  // shot was culled off screen or effectKind is negative. Frame then rises when frameCount is a
  // multiple of 3 (9 at 3, 10 at 6, 11 at 9, 12 at 12), and the slot is freed on that twelfth
  // call.
  if (Shots.impactDone[slot] == 0) {
    Shots.impactDone[slot] = 1;
    Shots.frameCount[slot] = 1;
  }
  if (Shots.frame[slot] < 8) {
    if (Shots.culledOffScreen[slot] == 0 && effectKind >= 0) {
      const int16_t angle = RandomAngle();
      SpawnEffect(effectKind, Shots.x[slot], Shots.y[slot], angle, 0, 0.0, kEffectLayerMiddle, 1.0);
    }
    Shots.frame[slot] = 8;
  } else if (Shots.frameCount[slot] % 3 == 0) {
    ++Shots.frame[slot];
  }
  if (Shots.frame[slot] > 11) FreeShot(slot);
}

void UpdateBlastRings(int16_t slot, double s0, double s1, int32_t dmg) {
  if (!IsSlot(slot)) return;
  if (Shots.state[slot] == SHOT_SPAWNED) {
    Shots.damage[slot] = 0;
    Shots.cullMargin[slot] = -1;
    Shots.state[slot] = SHOT_ACTIVE;
    Shots.frameCount[slot] = 0;
    Shots.drawScale[slot] = s0;
    Shots.projectile[slot] = 0;
    Shots.hitsEnemies[slot] = 1;
    Shots.blendMode[slot] = 1;
    Shots.blendValue[slot] = 192;
    Shots.frame[slot] = 0;
    // Eight rings, each 8 % of the full size wider than the last, the outer
    // ones dealing less.
    for (int16_t ring = 0; ring < kShotRings; ++ring) {
      // At s1 = 100 the eight radii are 8, 16, up to 64 px, with factors from 1.0 down to 0.125.
      const auto radius = static_cast<int16_t>(TruncateToInt(s1 * (8 * (ring + 1)) / 100));
      SetShotRing(slot, ring, radius, 0, 0, 1.0 - 0.125 * ring);
    }
    Shots.viewMargin[slot] = 96;
    BlastGrowth(slot) = s1 / 10;
    BlastFullScale(slot) = s1;
    Shots.muzzleFlashFrame[slot] = kNoMuzzleFlash;
    // The player's own grenade and rocket blasts spare the mech.
    Shots.hurtsPlayer[slot] = Shots.kind[slot] == GRENADE_BLAST ? 0 : 1;
    Shots.drawAngle[slot] = RandomAngle();
    PlaySoundEffect(Shots.kind[slot] == GRENADE_BLAST ? SE_GRENADE_BLAST : SE_ENEMY_GRENADE_BLAST);
    const int16_t smokeAngle = RandomAngle();
    SpawnEffect(EFFECT_BIG_SMOKE, Shots.x[slot], Shots.y[slot], smokeAngle, 0, 0.0, kEffectLayerMiddle,
                s1 / 100);
  }
  if (Shots.state[slot] != SHOT_ACTIVE) return;
  int16_t& count = Shots.spawnParam[slot];
  // The count lives in spawnParam, 0 from spawn; frame advances every 4 counts up to 7, and the
  // blast is freed after count 32.
  ++count;
  if (count % 4 == 0 && Shots.frame[slot] < 7) ++Shots.frame[slot];
  if (count > kBlastCounts) {
    FreeShot(slot);
    return;
  }
  // drawScale climbs from s0 toward s1 by s1 / 10 a frame. Damage, set on odd frameCount values
  // only, falls linearly: with dmg 80, count 1 bites 80 and count 32 bites 2.
  Shots.drawScale[slot] = ApproachDouble(Shots.drawScale[slot], BlastGrowth(slot), s1);
  // The blast bites on every second frame, weaker as it spreads.
  Shots.damage[slot] = Shots.frameCount[slot] % 2 == 1 ? dmg * (kBlastCounts + 1 - count) / kBlastCounts : 0;
}

void UpdateShotRange(int16_t first, int16_t end) {
  const int16_t from = std::max<int16_t>(first, 0);
  const int16_t to = std::min<int16_t>(end, kShotPoolSize);
  for (int16_t slot = from; slot < to; ++slot) {
    if (Shots.state[slot] != SHOT_FREE) UpdateShot(slot);
  }
}
