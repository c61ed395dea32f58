// Flames, casings, recoil, wheels, limb swings and legs of enemy parts.
#include "enemies/part_motion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "world/effects.h"
#include "world/player_aim.h"
#include "world/stage_flow.h"
#include "world/terrain.h"

namespace {

// The stage whose dash flame has sounds: start, loop and stop.
constexpr int16_t kDashSoundStage = 11;
// These three sound slots are used only on kDashSoundStage: the thruster checks the stage before
// each start, loop or stop, and the loop is recorded only there.
constexpr int kDashStartSound = SE_STAGE_0;
constexpr int kDashLoopSound = SE_STAGE_1;
constexpr int kDashStopSound = SE_STAGE_2;
// Footstep sounds: the knee lifting, the walker's knee, a heavy footfall,
// a quiet one, a shaking one of the leg pair and of the walkers.
constexpr int16_t kLandingStun = 20;
// The same launch speed is given to every casing, whether it comes from the owner or from a turned
// part.
constexpr double kCasingSpeed = 3.6;

// The flame that started the dash loop, and its owner as it was then.
EnemyPart* DashLoopPart = nullptr;
// The owner and type are kept beside the part pointer so that KeepThrusterLoopWithItsOwner can
// tell whether that part slot still holds the same flame. A slot now used by another part would
// show a different owner or type.
Enemy* DashLoopOwner = nullptr;
int32_t DashLoopType = -1;

// Front and back parts differ only in brightness. The leg routines use this to give front and back
// legs opposite phases (768 and 256), so a pair starts out of step.
bool IsFront(const EnemyPart& part) { return part.brightness == kFrontBrightness; }
bool IsActiveOrDestroyed(int16_t state) { return state == PART_ACTIVE || state == PART_DESTROYED; }

// Every stop path comes through here, so the loop sound and all three records are always cleared
// together.
void StopDashLoop() {
  SetSoundEffectLoop(kDashLoopSound, false);
  DashLoopPart = nullptr;
  DashLoopOwner = nullptr;
  DashLoopType = -1;
}

// The footstep when a bend has come back to 0: a negative effect is silent,
// 0 a plain step, more a shaking one.
void Footstep(int16_t stepEffect, int shakingSound, int plainSound) {
  if (stepEffect < 0) return;
  // The same value that picked the shaking sound is also passed to the screen shake.
  StartScreenShake(stepEffect);
  PlaySoundEffect(stepEffect > 0 ? shakingSound : plainSound);
}

// Fits a foot to the ground: the foot takes the whole gap, its knee two
// thirds and the thigh one third.
void FitLegToGround(EnemyPart& foot, EnemyPart& knee, double dy) {
  // Example: dy 9 moves the foot 9, the knee 6 and the thigh 3, so the whole leg bends toward the
  // ground. Each share is truncated on its own, so dy 5 gives 5, 3 and 1.
  foot.visualOffsetY = static_cast<int16_t>(foot.visualOffsetY + TruncateToInt(dy));
  knee.visualOffsetY = static_cast<int16_t>(knee.visualOffsetY + TruncateToInt(2 * dy / 3));
  // A knee's parent is its thigh. A knee without a parent gets only its own share.
  if (knee.parent != nullptr) {
    knee.parent->visualOffsetY =
        static_cast<int16_t>(knee.parent->visualOffsetY + TruncateToInt(dy / 3));
  }
}

// Segment chains (thigh, knee, foot) place each segment on the one before it. A root segment hangs
// on the owner.
void PlaceOnParentOrOwner(EnemyPart& part) {
  if (part.parent != nullptr) {
    PlacePartOnParent(part);
  } else {
    PlacePartOnOwner(part);
  }
}

void PlaceOnParentOrOwnerUnmirrored(EnemyPart& part) {
  if (part.parent != nullptr) {
    PlacePartOnParentUnmirrored(part);
  } else {
    PlacePartOnOwnerUnmirrored(part);
  }
}

// The swing of SwingLimbPart and SwingLimbByVy, driven by one speed.
void SwingLimbUnmirrored(int16_t radius, Enemy& owner, EnemyPart& part, int16_t a, int16_t b,
                         double speed) {
  // Placement runs for every state from PART_ACTIVE upward. The swing itself runs only for
  // PART_ACTIVE.
  if (part.state >= PART_ACTIVE) PlaceOnParentOrOwnerUnmirrored(part);
  if (part.state != PART_ACTIVE) return;
  // Only a root segment advances its own phase. In the leg routines, child segments copy the phase
  // of their parent.
  if (part.parent == nullptr) {
    RotateBySpeed(radius, &part.phase, speed);
    part.drawAngle = GetLimbSwingAngle(part.phase, a, b);
  }
  part.visualOffsetY = owner.visualOffsetY2;
}

// A bend counter that grows toward `limit` by `grow` inside the stepping
// window and falls back by `shrink` outside it; true in the update in which
// it has come back to 0.
bool BendCounter(int32_t& bend, bool growing, int32_t limit, int32_t grow, int32_t shrink) {
  // Example with limit 12, grow 4 and shrink 8: while growing the counter goes 0, 4, 8, 12 and
  // stops. Afterwards it goes 4, then -4, which is clamped to 0 and reports true exactly once. A
  // counter that is already 0 never reports.
  if (growing) {
    if (bend < limit) bend = std::min(bend + grow, limit);
    return false;
  }
  if (bend <= 0) return false;
  bend -= shrink;
  if (bend > 0) return false;
  bend = 0;
  return true;
}

}  // namespace

// ---- flames ----------------------------------------------------------------------

void AnimateJetFlamePart(EnemyPart& part) {
  // A destroyed flame is freed at once, with no further placement.
  if (part.state == PART_DESTROYED) {
    part.state = PART_FREE;
    return;
  }
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.blendMode = 1;
    part.viewMargin = 48;
    part.blendValue = 255;
    // The creator passes the scale in frame. It moves to drawScale, and frame -1 hides the flame
    // until the owner rises.
    part.drawScale = part.frame;
    part.frame = -1;
    // The spawn angle is kept as the left-facing angle and is mirrored on every update.
    FlameBaseAngle(part) = part.drawAngle;
  }
  if (part.state != PART_ACTIVE || part.owner == nullptr) return;
  const Enemy& owner = *part.owner;
  FlameOwnerAirborne(part) = owner.airborne == 1 ? 1 : 0;
  FlameOwnerVy(part) = owner.vy;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
  // Example: a base of 100 shows as 100 while facing 0 or 1, and as 412 (512 - 100) otherwise.
  part.drawAngle = owner.facing <= 1 ? FlameBaseAngle(part) : WrapAngle(512 - FlameBaseAngle(part));
  // Pictures advance only on updates where the part's own frame counter is a multiple of 4.
  const bool tick = part.frameCount % 4 == 0;
  // The flame burns only while the owner is airborne with vy below -1.6. From -1 the first tick
  // shows picture 0.
  if (FlameOwnerAirborne(part) == 1 && FlameOwnerVy(part) < -1.6) {
    // Lights through pictures 0 and 1, then burns on with 2 and 3.
    if (tick && ++part.frame > 3) part.frame = 2;
  } else if (part.frame >= 0) {
    // Dies out through 4 and 5, then hides.
    if (tick && ++part.frame > 5) part.frame = -1;
  }
}

void AnimateThrusterFlamePart(EnemyPart& part) {
  // On the dash stage, freeing any thruster ends the loop, whether or not this flame started it.
  if (part.state == PART_DESTROYED) {
    if (StageNumber == kDashSoundStage) StopDashLoop();
    part.state = PART_FREE;
    return;
  }
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.blendMode = 1;
    part.viewMargin = 48;
    // The flame starts fully transparent. Its blend value rises toward 255 while the owner slides
    // and falls back to 0 otherwise.
    part.blendValue = 0;
    part.drawScale = part.frame;
    part.frame = 0;
    part.drawAngle = 0;
    ThrusterBurning(part) = 0;
  }
  if (part.state != PART_ACTIVE || part.owner == nullptr) return;
  Enemy& owner = *part.owner;
  part.facing = owner.facing;
  PlacePartOnOwner(part);
  // With a side offset of 0, the next call adds owner.visualOffsetY back. Together the two lines
  // leave only the recoil as the change in y.
  part.y -= owner.visualOffsetY;
  ApplyPartRecoilAndOffsets(0, part, 0);
  const bool dashStage = StageNumber == kDashSoundStage;
  if (owner.sliding) {
    ThrusterBurning(part) = 1;
    // The start sound plays only in the update in which a fully faded flame begins to burn.
    if (dashStage && part.blendValue == 0) PlaySoundEffect(kDashStartSound);
    // The blend value climbs 32 per update toward 255.
    part.blendValue = ApproachShort(part.blendValue, 32, 255);
    // The loop begins once the start sound has finished. It is re-armed on every sliding update,
    // so the recorded flame is the last one to reach this point.
    if (dashStage && !IsSoundEffectPlaying(kDashStartSound)) {
      SetSoundEffectLoop(kDashLoopSound, true);
      DashLoopPart = &part;
      DashLoopOwner = &owner;
      DashLoopType = part.type;
    }
    // While the owner slides, a puff with a random angle appears every 7 updates.
    if (part.frameCount % 7 == 0) {
      const int16_t drawAngle = RandomAngle();
      SpawnEffect(EFFECT_DASH_PUFF, part.x, part.y, drawAngle, 0, 0.0, 1, 1.0);
    }
  } else {
    // Only a flame that was burning stops the loop and plays the stop sound. Clearing
    // ThrusterBurning makes this happen once per dash.
    if (dashStage && ThrusterBurning(part) == 1) {
      StopDashLoop();
      PlaySoundEffect(kDashStopSound);
      ThrusterBurning(part) = 0;
    }
    // Fading runs at 16 per update, so a flame at 255 is gone after 16 updates.
    part.blendValue = ApproachShort(part.blendValue, 16, 0);
  }
  // Pictures 0 to 3 cycle every 3 updates while any part of the flame shows.
  if (part.blendValue > 0 && part.frameCount % 3 == 0 && ++part.frame > 3) part.frame = 0;
}

void KeepThrusterLoopWithItsOwner() {
  if (DashLoopPart == nullptr) return;
  // A flame is freed without a last update when its owner is removed
  // outright (despawned or freed by its behaviour); its loop must not outlive it.
  const EnemyPart& part = *DashLoopPart;
  // The loop stops on any mismatch: the part is no longer active, its owner or type changed, the
  // recorded owner is gone or freed, or the stage is not the dash stage.
  const bool alive = part.state == PART_ACTIVE && part.owner == DashLoopOwner &&
                     part.type == DashLoopType && DashLoopOwner != nullptr &&
                     DashLoopOwner->state != ENEMY_FREE;
  if (!alive || StageNumber != kDashSoundStage) StopDashLoop();
}

// ---- casings, recoil, mirroring ----------------------------------------------------

void EjectCasingFromOwner(EnemyPart& part, int16_t dx, int16_t dy, int16_t subType,
                          int16_t effectKind, int16_t layer) {
  if (part.owner == nullptr) return;
  const Enemy& owner = *part.owner;
  // dx is written for facing 0 and is negated for any other facing.
  const int16_t side = owner.facing == 0 ? dx : static_cast<int16_t>(-dx);
  // The spread 0 to 16 puts the angle between base - 8 and base + 8. Facing 3 uses base 704 and
  // any other facing 832.
  const int spread = GameRandom() % 17;
  const int base = owner.facing == 3 ? 704 : 832;
  const int16_t angle = WrapAngleInt(static_cast<int16_t>(base - 8 + spread));
  SpawnEffectAlignedAtFrame(effectKind, owner.x + side, GetEnemyVisualY(owner) + dy, angle,
                            kCasingSpeed, subType, layer);
}

void EjectCasingFromPart(EnemyPart& part, int16_t dx, int16_t dy, int16_t subType,
                         int16_t effectKind, int16_t layer) {
  // The same ejection as from the owner, but the offset is rotated by the part's drawAngle around
  // the part's position and visual height.
  const int16_t side = part.facing == 0 ? dx : static_cast<int16_t>(-dx);
  const double x = GetRotatedX(part.x, side, dy, part.drawAngle);
  const double y = GetRotatedY(GetPartVisualY(part), side, dy, part.drawAngle);
  const int spread = GameRandom() % 17;
  const int base = part.facing == 3 ? 704 : 832;
  const int16_t angle = WrapAngleInt(static_cast<int16_t>(base - 8 + spread));
  SpawnEffectAlignedAtFrame(effectKind, x, y, angle, kCasingSpeed, subType, layer);
}

void ApplyPartRecoil(EnemyPart& part) {
  // Recoil pushes the part back along its aim. Example: recoil 4 at an aimAngle whose cosine is 1
  // moves it 4 toward negative x.
  part.x -= part.recoil * CosOfAngle(part.aimAngle);
  part.y -= part.recoil * SinOfAngle(part.aimAngle);
}

void ApplyPartRecoilAndOffsets(double sideOffset, EnemyPart& part, uint8_t useSecondOffset) {
  if (part.owner == nullptr) return;
  const Enemy& owner = *part.owner;
  // The side offset is laid a quarter turn (256) from the owner's secondaryAngle, and a further
  // half turn (512) for facing 0 and 1.
  const int16_t theta = WrapAngleInt(
      static_cast<int16_t>(owner.secondaryAngle + 256 + (part.facing <= 1 ? 512 : 0)));
  const double v = useSecondOffset == 1 ? owner.visualOffsetY2 : owner.visualOffsetY;
  part.x += sideOffset * CosTable[theta] - part.recoil * CosOfAngle(part.aimAngle);
  // The vertical share of the side offset is always subtracted, doubled, whatever its sign. This
  // moves the part toward smaller y on either side of a tilt.
  part.y += v - 2 * std::fabs(sideOffset * SinTable[theta]) - part.recoil * SinOfAngle(part.aimAngle);
}

// An angle pointing against the owner's facing is reflected with 512 - angle. Exactly 256 or 768,
// and angles already on the facing side, are left alone. Example: facing left, 100 becomes 412.
void MirrorPartAngles(EnemyPart& part) {
  if (part.owner == nullptr) return;
  const bool facesLeft = part.owner->facing <= 1;
  auto mirror = [facesLeft](double& angle) {
    const bool pointsRight = angle < 256 || angle > 768;
    const bool pointsLeft = angle > 256 && angle < 768;
    if ((facesLeft && pointsRight) || (!facesLeft && pointsLeft)) angle = WrapAngle(512 - angle);
  };
  mirror(part.aimAngle);
  mirror(part.drawAngle);
}

// ---- wheels and limbs ----------------------------------------------------------------

void AnimateWheelPart(int16_t radius, Enemy& owner, EnemyPart& part) {
  // Creation also clears the leg fields, because AnimateLegPart goes through this routine.
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.scoreValue = 0;
    part.frameCount = 0;
    part.trigger = 0;
    // It starts straight and unbent, as every leg segment does.
    LegBend(part) = 0;
    KneeBaseAngle(part) = 0;
  }
  if (part.state < PART_ACTIVE) return;
  PlacePartOnOwner(part);
  // The wheel rolls by the owner's vx only on the ground and not while sliding, so it turns with
  // the distance walked.
  if (part.state == PART_ACTIVE && !owner.airborne && !owner.sliding) {
    RotateBySpeed(radius, &part.phase, owner.vx);
  }
}

// Stops a swing that has just crossed 512 or 0, in either direction, at that angle and returns
// true. Example: previous 500 and new 530 becomes 512. When previous is exactly 0, only the 512
// crossings are checked.
bool ClampLegAngle(int16_t previous, int16_t& angle) {
  if (previous < 512 && angle >= 512 && angle < 768) {
    angle = 512;
    return true;
  }
  if (previous > 512 && angle > 256 && angle <= 512) {
    angle = 512;
    return true;
  }
  if (previous == 0) return false;
  if (previous > 896 && angle >= 0 && angle < 256) {
    angle = 0;
    return true;
  }
  if (previous < 128 && (angle == 0 || angle > 768)) {
    angle = 0;
    return true;
  }
  return false;
}

// Folds the phase into a triangle wave: phase 0 gives a, 512 gives b, and 1024 gives a again.
// Example: a 100, b 300, phase 256 or 768 gives 100 + 256·200/512 = 200.
double GetLimbSwingAngle(int16_t phase, int16_t a, int16_t b) {
  const int p = phase <= 512 ? phase : 1024 - phase;
  return a + TruncateToInt(static_cast<double>(p) * (b - a) / 512);
}

// Unlike SwingLimbPart, this version uses mirrored placement and also swings a destroyed part. In
// the air it turns the phase 8 per update toward 768 (front) or 256 (back) instead of rolling.
void SwingLimbByVx(int16_t radius, Enemy& owner, EnemyPart& part, int16_t a, int16_t b) {
  if (part.state >= PART_ACTIVE) PlaceOnParentOrOwner(part);
  if (!IsActiveOrDestroyed(part.state)) return;
  if (part.parent == nullptr) {
    if (owner.airborne) {
      const int16_t pose = IsFront(part) ? 768 : 256;
      part.phase = TruncateAngle(TurnAngleTowards(pose, part.phase, 8));
    } else {
      RotateBySpeed(radius, &part.phase, owner.vx);
    }
    part.drawAngle = GetLimbSwingAngle(part.phase, a, b);
  }
  part.visualOffsetY = owner.visualOffsetY2;
}

void SwingLimbPart(int16_t radius, Enemy& owner, EnemyPart& part, int16_t a, int16_t b) {
  SwingLimbUnmirrored(radius, owner, part, a, b, owner.vx);
}

void SwingLimbByVy(int16_t radius, Enemy& owner, EnemyPart& part, int16_t a, int16_t b) {
  SwingLimbUnmirrored(radius, owner, part, a, b, owner.vy);
}

// ---- legs ---------------------------------------------------------------------------

void AnimateLegPart(Enemy& owner, EnemyPart& part, int16_t radius, int16_t stride,
                    int16_t liftStep) {
  // The leg is first a wheel: AnimateWheelPart places it and rolls its phase by vx. The rest
  // chooses a picture and moves the foot around the circle.
  part.facing = owner.facing;
  AnimateWheelPart(radius, owner, part);
  if (part.state != PART_ACTIVE) return;
  const int16_t p0 = part.phase;
  part.drawAngle = 0;
  // Pictures 13 and up are the sliding variants that AnimateLegPartSliding sets with frame + 8.
  // They are taken back here before a new pose is chosen.
  if (part.frame >= 13) part.frame -= 8;
  const bool front = IsFront(part);
  if (owner.airborne) {
    // On the first airborne update the leg snaps to its air phase and picture 0. After that it
    // climbs one picture every 4 updates, up to 2 while rising and 4 while falling.
    if (owner.airbornePrev == 0) {
      part.phase = front ? 768 : 256;
      part.frame = 0;
    } else if (part.frameCount % 4 == 0) {
      const int32_t last = owner.vy < 0 ? 2 : 4;
      if (part.frame < last) ++part.frame;
    }
  } else if (owner.sliding) {
    // Sliding uses pictures 8 to 10: entering the slide sets 8, then the picture advances one
    // every 3 updates.
    if (part.frame < 8) {
      part.phase = front ? 768 : 256;
      part.frame = 8;
    } else if (part.frameCount % 3 == 0 && part.frame < 10) {
      ++part.frame;
    }
  } else {
    // On landing, the phase snaps to the standing pose and the owner gets kLandingStun updates of
    // stun.
    if (owner.airbornePrev == 1) {
      part.phase = front ? 0 : 512;
      owner.landingStun = kLandingStun;
      // The landing sound is only for strides over 13 whose phase before this update was past 512.
      if (stride > 13 && p0 > 512) PlaySoundEffect(SE_ENEMY_WALK2);
    }
    // Leaving a slide, the picture counts down one every other update before the aim-based walking
    // pictures return.
    if (part.frame > 8) {
      if (part.frameCount % 2 == 1) --part.frame;
    } else {
      part.frame = SelectAimFrame(owner.facing, 6, part.phase, false);
    }
  }
  // The foot moves stride·cos(phase) along x. Example: stride 10 gives +10 at phase 0 and -10 at
  // phase 512.
  part.x += stride * CosTable[WrapAngleInt(part.phase)];
  // The foot lifts while the owner walks and the leg swings forward.
  part.footLiftedPrev = part.footLifted;
  part.footLifted = 0;
  if (std::fabs(owner.prevX - owner.x) > 0.5) {
    if (part.phase > 512) {
      part.footLifted = 1;
    } else {
      part.footLiftedPrev = 0;
    }
  }
  // The lift changes only while the foot is lifted, or when it was not lifted the update before.
  // It rises by liftStep up to 3·liftStep: with liftStep 2 it goes 2, 4, 6.
  if (part.footLifted == 1 || part.footLiftedPrev == 0) {
    const int16_t target = part.footLifted == 1 ? static_cast<int16_t>(3 * liftStep) : 0;
    part.footLift = ApproachShort(part.footLift, liftStep, target);
  }
  part.y -= part.footLift;
}

void AnimateLegPartSliding(Enemy& owner, EnemyPart& part, int16_t radius, int16_t stride,
                           int16_t liftStep) {
  // On the ground and walking, pictures 5 to 7 become 13 to 15. The next AnimateLegPart call takes
  // them back before choosing again.
  AnimateLegPart(owner, part, radius, stride, liftStep);
  if (part.state == PART_ACTIVE && !owner.airborne && !owner.sliding && owner.vx != 0 &&
      part.frame >= 5 && part.frame <= 7) {
    part.frame += 8;
  }
}

void AnimateLegPair(Enemy& owner, EnemyPart& part, int16_t radius, int16_t a, int16_t b,
                    int16_t kneeAngle, int16_t maxBend, int16_t stepEffect, int16_t stepTimer,
                    int16_t probeOffsetX) {
  // The legs freeze while the body turns.
  if (owner.facing == 1 || owner.facing == 2) return;
  // Facing 3 mirrors the swing limits. Example: a of 100 becomes 412.
  if (owner.facing == 3) {
    a = WrapAngleInt(static_cast<int16_t>(512 - a));
    b = WrapAngleInt(static_cast<int16_t>(512 - b));
  }
  const int sign = kneeAngle >= 0 ? 1 : -1;
  const int16_t p0 = part.phase;
  // Each thigh swings on its own. Knees and feet, told apart by frame, follow their parent below.
  SwingLimbByVx(radius, owner, part, a, b);

  // Frames 0 and 3 are thighs, 1 and 4 knees, and 2 and 5 feet. Each thigh has no parent, each
  // knee hangs on a thigh and each foot on a knee.
  switch (part.frame) {
    case 0:
    case 3: {
      // trigger counts the step timer down. It restarts whenever the swing is stopped at 0 or 512.
      if (part.trigger > 0) --part.trigger;
      int16_t phase = part.phase;
      if (ClampLegAngle(p0, phase)) {
        part.phase = phase;
        part.trigger = stepTimer;
      }
      break;
    }
    case 1:
    case 4: {
      // On stage 42 a destroyed knee also keeps its bend.
      const bool keepsBend = StageNumber == 42 ? IsActiveOrDestroyed(part.state)
                                               : part.state == PART_ACTIVE;
      if (!keepsBend) LegBend(part) = 0;
      if (part.parent == nullptr) return;
      const EnemyPart& thigh = *part.parent;
      part.phase = thigh.phase;
      const double bend = WrapAngle(kneeAngle + sign * LegBend(part));
      bool inWindow;
      if (part.frame == 1) {
        part.drawAngle = WrapAngle(bend + thigh.drawAngle);
        // The two knees bend in opposite phase windows: frame 1 between 576 and 960, frame 4
        // between 64 and 448.
        inWindow = part.phase > 576 && part.phase < 960;
      } else {
        part.drawAngle = WrapAngle(thigh.drawAngle - bend);
        inWindow = part.phase > 64 && part.phase < 448;
      }
      if (inWindow) {
        // While the owner walks on the ground, the bend grows 4 per update up to maxBend. The walk
        // sound plays in the update where a bend starting at 0 reaches 4.
        if (owner.vx != 0 && !owner.airborne && LegBend(part) < maxBend) {
          LegBend(part) += 4;
          if (stepEffect > 0 && LegBend(part) >= 1 && LegBend(part) <= 4) {
            PlaySoundEffect(SE_ENEMY_WALK0);
          }
        }
      } else if (LegBend(part) > 0) {
        // Outside the window the knee unbends 4 per update when standing and 6 when walking.
        // Reaching 0 is the footfall.
        LegBend(part) -= owner.vx == 0 ? 4 : 6;
        if (LegBend(part) <= 0) {
          LegBend(part) = 0;
          if (stepEffect < 0) {
            PlaySoundEffect(SE_ENEMY_WALK3);
          } else {
            StartScreenShake(stepEffect);
            PlaySoundEffect(stepEffect > 0 ? SE_QUAKE0 : SE_ENEMY_WALK2);
          }
        }
      }
      // The thigh's height is stored on the knee, and the foot reads it through its parent.
      KneeThighY(part) = thigh.y;
      break;
    }
    case 2:
    case 5: {
      if (part.parent == nullptr) return;
      EnemyPart& knee = *part.parent;
      part.phase = knee.phase;
      // The reach from thigh to foot caps the owner's visualOffsetY at boxDown minus this reach,
      // so the body cannot hang lower than the legs allow.
      FootReach(part) = part.y - KneeThighY(knee) + FootLength(part);
      if (owner.state == ENEMY_ACTIVE || owner.state == ENEMY_DESTROYED) {
        const int32_t standHeight = TruncateToInt(owner.boxDown - FootReach(part));
        if (owner.visualOffsetY > standHeight) owner.visualOffsetY = static_cast<int16_t>(standHeight);
      }
      const double kneeY = knee.y + part.visualOffsetY;
      int16_t slope = 0;
      // The ground is probed probeOffsetX to the side. If that probe finds a slope, the foot
      // probes again under itself.
      double ground =
          FindGroundYWithSlopeAngle(part.x + probeOffsetX, kneeY, 0, FootLength(part), slope, true);
      if (probeOffsetX != 0 && slope != 0) {
        ground = FindGroundYWithSlopeAngle(part.x, kneeY, 0, FootLength(part), slope, true);
      }
      // An angle outside 128 to 384 is reset to 256 first. The foot then turns 8 per update toward
      // the slope plus 256.
      if (part.drawAngle > 384 || part.drawAngle < 128) part.drawAngle = 256;
      part.drawAngle = TurnAngleTowards(WrapAngle(slope + 256), part.drawAngle, 8);
      double dy = ground - kneeY;
      // A gap of twice the foot length or more is dropped, and so is a NaN gap.
      if (!(std::fabs(dy) < 2 * FootLength(part))) dy = 0;
      // While its knee is bent, the leg is fitted only upward, to ground above the knee. A
      // straight leg follows the ground both ways.
      if (LegBend(knee) == 0 || dy < 0) FitLegToGround(part, knee, dy);
      // Each foot adds the landing dip once per update.
      owner.visualOffsetY = static_cast<int16_t>(owner.visualOffsetY + owner.landingStun);
      break;
    }
    default:
      break;
  }
}

void AnimateWalkerLegs(Enemy& owner, EnemyPart& part, int16_t radius, int16_t a, int16_t b,
                       int16_t kneeBend, int16_t footBend, int16_t footAngle, int16_t stepEffect,
                       uint8_t solidOnly, double maxGap, uint8_t mirrored) {
  // Hanging legs flip the sign of the knee bend.
  if (mirrored == 1) kneeBend = static_cast<int16_t>(-kneeBend);

  // In the air each segment turns toward a fixed pose for its frame: 12.8 per update for frames 0
  // and 1, 19.2 for 2 and 3, and 6.4 for any other frame.
  if (owner.airborne) {
    PlaceOnParentOrOwnerUnmirrored(part);
    if (owner.airbornePrev == 0) part.phase = IsFront(part) ? 768 : 256;
    // The pose each segment takes in the air, rising or falling.
    const bool rising = owner.vy < 0;
    double pose = 256, step = 6.4;
    switch (part.frame) {
      case 0:
        pose = rising ? 384 : 448, step = 12.8;
        break;
      case 1:
        pose = rising ? 128 : 64, step = 12.8;
        break;
      case 2:
        pose = rising ? 320 : 384, step = 19.2;
        break;
      case 3:
        pose = rising ? 192 : 128, step = 19.2;
        break;
      default:
        break;
    }
    if (mirrored == 1) pose = WrapAngle(1024 - pose);
    part.drawAngle = TurnAngleTowards(pose, part.drawAngle, step);
    return;
  }

  // The second leg swings mirrored.
  if (part.frame % 2 == 0) {
    SwingLimbPart(radius, owner, part, a, b);
  } else {
    SwingLimbPart(radius, owner, part, WrapAngleInt(static_cast<int16_t>(512 - a)),
                  WrapAngleInt(static_cast<int16_t>(512 - b)));
  }
  // Landing gives the owner kLandingStun.
  if (owner.airbornePrev == 1) owner.landingStun = kLandingStun;

  const bool moving = owner.vx != 0;
  // Here frames 2 and 3 are knees and 4 and 5 are feet. In the window a bend approaches its target
  // by 4 per update; outside it, it returns to 0 by 8 with a footstep.
  if (part.frame == 2 || part.frame == 3) {
    if (part.state != PART_ACTIVE) LegBend(part) = 0;
    if (part.parent == nullptr) return;
    const EnemyPart& thigh = *part.parent;
    part.phase = thigh.phase;
    const double base = WrapAngle(1024 - thigh.drawAngle);
    part.drawAngle = WrapAngle(base + (part.frame == 2 ? LegBend(part) : -LegBend(part)));
    KneeBaseAngle(part) = TruncateToInt(base);
    const bool inWindow = part.frame == 2 ? (part.phase > 64 && part.phase < 448)
                                          : (part.phase > 576 && part.phase < 960);
    if (inWindow) {
      if (moving) {
        LegBend(part) = ApproachInt(LegBend(part), 4, kneeBend);
        const int32_t size = std::abs(LegBend(part));
        // A bend size of 2 to 5 plays the walk sound. With steps of 4 from 0, only the first step
        // plays it.
        if (stepEffect > 0 && size >= 2 && size <= 5) PlaySoundEffect(SE_ENEMY_WALK1);
      }
    } else if (LegBend(part) != 0) {
      LegBend(part) = ApproachInt(LegBend(part), 8, 0);
      if (LegBend(part) == 0) Footstep(stepEffect, SE_QUAKE1, SE_ENEMY_WALK3);
    }
  } else if (part.frame == 4 || part.frame == 5) {
    if (part.state != PART_ACTIVE) LegBend(part) = 0;
    if (part.parent == nullptr) return;
    part.phase = part.parent->phase;
    part.drawAngle = part.frame == 4 ? WrapAngle(footAngle + LegBend(part))
                                     : WrapAngle(512 - footAngle - LegBend(part));
    const bool inWindow = part.frame == 4 ? (part.phase > 64 && part.phase < 448)
                                          : (part.phase > 576 && part.phase < 960);
    if (inWindow) {
      if (moving) LegBend(part) = ApproachInt(LegBend(part), 4, footBend);
    } else if (LegBend(part) != 0) {
      LegBend(part) = ApproachInt(LegBend(part), 8, 0);
      if (LegBend(part) == 0) Footstep(stepEffect, SE_QUAKE1, SE_ENEMY_WALK3);
    }
  }

  // A leg set hanging from a ceiling flips its thighs and feet.
  if (mirrored == 1 && part.frame != 2 && part.frame != 3) {
    part.drawAngle = WrapAngle(1024 - part.drawAngle);
  }

  if ((part.frame == 4 || part.frame == 5) && part.parent != nullptr) {
    EnemyPart& knee = *part.parent;
    // The toe direction adds the body tilt (secondaryAngle) to the foot's angle.
    const int16_t alpha = TruncateAndWrapAngle(WrapAngle(owner.secondaryAngle + part.drawAngle));
    const double length = FootLength(part);
    // A maxGap of 0 or less falls back to the foot length as the largest gap fitted.
    const double limit = maxGap > 0 ? maxGap : length;
    // A pushed-out vertical variant returns here, skipping the ground fitting, the ledge flag and
    // the tilt at the end.
    if (owner.verticalVariant == 1 && owner.pushOutDir != 0) return;
    const double toeX = part.x + length * CosTable[alpha];
    const double kneeY = knee.y + part.visualOffsetY;
    int16_t hint = 0;
    // Hanging legs search from the top, with the positive vertical reach of the toe.
    const double ground =
        mirrored == 1
            ? FindGroundYFromTop(toeX, kneeY, 0, std::fabs(length * SinTable[alpha]), hint, solidOnly)
            : FindGroundY(toeX, kneeY, 0, length * SinTable[alpha], hint, solidOnly);
    double dy = ground - kneeY;
    if (!(std::fabs(dy) < limit)) dy = 0;
    // Ground is closer when it lies above the knee for standing legs (dy < 0), or below it for
    // hanging ones.
    const bool groundCloser = mirrored == 1 ? dy > 0 : dy < 0;
    if (LegBend(knee) == 0 || groundCloser) FitLegToGround(part, knee, dy);
    // Example: a toe 40 from the owner gives a probe distance of 32. Anything under 20 gives the
    // floor of 16.
    owner.probeDistance = static_cast<int16_t>(
        TruncateToInt(std::max(16.0, 0.8 * std::fabs(toeX - owner.x))));
    // With turnAtLedge set, the flag marks the whole leg (foot, knee and thigh) when the owner
    // touched the wall on that leg's side.
    const uint8_t flag = owner.turnAtLedge == 1 && ((part.frame == 4 && owner.wallLeft == 1) ||
                                                    (part.frame == 5 && owner.wallRight == 1));
    part.legFlag = flag;
    knee.legFlag = flag;
    if (knee.parent != nullptr) knee.parent->legFlag = flag;
  }

  // The whole leg follows the body's tilt.
  if (!owner.airborne) part.drawAngle = WrapAngle(part.drawAngle + owner.secondaryAngle);
}

void AnimateWalkerLegsB(Enemy& owner, EnemyPart& part, int16_t radius, int16_t a, int16_t b,
                        int16_t kneeBend, int16_t stepEffect, double liftTarget,
                        uint8_t solidOnly) {
  // In the air the segments draw up a share of LegDrawnUp: a third for frame 0, two thirds for
  // frame 1 and all of it otherwise. LegDrawnUp eases 3.2 per update toward liftTarget while
  // rising and half of it while falling.
  SwingLimbPart(radius, owner, part, a, b);
  if (owner.airborne) {
    if (owner.airbornePrev == 0) part.phase = IsFront(part) ? 768 : 256;
    // The leg draws up under the body.
    LegDrawnUp(part) =
        ApproachDouble(LegDrawnUp(part), 3.2, owner.vy < 0 ? liftTarget : liftTarget / 2);
    double share = LegDrawnUp(part);
    if (part.frame == 0) share = LegDrawnUp(part) / 3;
    if (part.frame == 1) share = 2 * LegDrawnUp(part) / 3;
    part.visualOffsetY = static_cast<int16_t>(part.visualOffsetY + TruncateToInt(share));
    return;
  }
  // On the ground the drawn-up amount is cleared at once, not eased back.
  LegDrawnUp(part) = 0;
  if (part.frame == 1 && part.parent != nullptr) {
    part.phase = part.parent->phase;
    part.drawAngle = WrapAngle(1024 - part.parent->drawAngle);
  } else if (part.frame == 2 && part.parent != nullptr) {
    EnemyPart& knee = *part.parent;
    part.phase = knee.phase;
    part.drawAngle = 256;
    // The foot rises by its bend. The bend grows 2 per update while stepping (phase 64 to 384 and
    // moving) and falls 8 per update, with a footstep when it returns to 0.
    part.y -= LegBend(part);
    const bool stepping = part.phase > 64 && part.phase < 384 && owner.vx != 0;
    if (BendCounter(LegBend(part), stepping, kneeBend, 2, 8)) {
      Footstep(stepEffect, SE_QUAKE1, SE_ENEMY_WALK3);
    }
    const double kneeY = knee.y + part.visualOffsetY;
    int16_t hint = 0;
    double dy = FindGroundY(part.x, kneeY, 0, FootLength(part), hint, solidOnly) - kneeY;
    if (!(std::fabs(dy) < 2 * FootLength(part))) dy = 0;
    if (LegBend(knee) == 0 || dy < 0) FitLegToGround(part, knee, dy);
  }
}

void AnimateWalkerLegsC(Enemy& owner, EnemyPart& part, int16_t radius, int16_t a, int16_t b,
                        int16_t kneeBend, int16_t footBend, int16_t footAngle,
                        int16_t stepEffect) {
  SwingLimbByVy(radius, owner, part, a, b);
  // Only frames 2 to 5 bend here: 2 and 3 mirror their parent with 512 - angle, and 4 and 5 turn
  // around footAngle.
  if (part.frame < 2 || part.frame > 5) return;
  if (part.state != PART_ACTIVE) LegBend(part) = 0;
  if (part.parent == nullptr) return;
  const EnemyPart& parent = *part.parent;
  part.phase = parent.phase;
  const bool stepping = part.phase > 64 && part.phase < 448 && owner.vy != 0;
  if (part.frame <= 3) {
    const double base = WrapAngle(512 - parent.drawAngle);
    part.drawAngle = WrapAngle(base + (part.frame == 2 ? -LegBend(part) : LegBend(part)));
    KneeBaseAngle(part) = TruncateToInt(base);
    if (BendCounter(LegBend(part), stepping, kneeBend, 4, 8)) {
      Footstep(stepEffect, SE_QUAKE1, SE_ENEMY_WALK3);
    }
  } else {
    part.drawAngle = WrapAngle(footAngle + LegBend(part));
    // The foot's return to 0 makes no footstep; only the knee's return does.
    BendCounter(LegBend(part), stepping, footBend, 4, 8);
  }
}

void AnimateWalkerLegsD(Enemy& owner, EnemyPart& part, int16_t radius, int16_t a, int16_t b,
                        int16_t footPush, int16_t stepEffect, uint8_t mirrored) {
  SwingLimbByVy(radius, owner, part, a, b);
  // Frames 0 and 1 only swing, and are mirrored with 512 - angle when hanging. Frames 2 and 3 copy
  // their parent mirrored, and 4 and 5 push sideways by their bend.
  if (part.frame <= 1) {
    if (mirrored == 1) part.drawAngle = WrapAngle(512 - part.drawAngle);
    return;
  }
  if (part.parent == nullptr || part.frame > 5) return;
  const EnemyPart& parent = *part.parent;
  part.phase = parent.phase;
  if (part.frame <= 3) {
    part.drawAngle = WrapAngle(512 - parent.drawAngle);
    return;
  }
  part.drawAngle = mirrored == 1 ? 512 : 0;
  // The push goes toward +x when mirrored and toward -x otherwise.
  part.x += mirrored == 1 ? LegBend(part) : -LegBend(part);
  const bool stepping = part.phase > 64 && part.phase < 384 && owner.vy != 0;
  if (BendCounter(LegBend(part), stepping, footPush, 2, 8)) {
    Footstep(stepEffect, SE_QUAKE1, SE_ENEMY_WALK3);
  }
}

EnemyPart& SwayPart(EnemyPart& part, int16_t radius, int16_t rampPeriod, int16_t targetAngle,
                    uint8_t keepY) {
  // In the first two updates (frameCount 0 or 1) the pivot and the starting cosine and sine are
  // stored. With keepY 1, whatever pivot y is already stored stays.
  if (part.frameCount <= 1) {
    // A negative trigger is a divisor: -4 turns one unit every 4 updates. A positive trigger is
    // the step per update.
    part.trigger = -4;
    SwayPivotX(part) = part.x;
    if (keepY != 1) SwayPivotY(part) = part.y;
    SwayStartCos(part) = CosOfAngle(part.drawAngle);
    SwayStartSin(part) = SinOfAngle(part.drawAngle);
  }
  if (part.trigger < 0) {
    // Example: with trigger -3 the angle turns one unit on updates divisible by 3.
    if (part.frameCount % -part.trigger == 0) {
      part.drawAngle = TurnAngleTowards(targetAngle, part.drawAngle, 1);
    }
  } else {
    part.drawAngle = TurnAngleTowards(targetAngle, part.drawAngle, part.trigger);
  }
  // The swing speeds up: 1/4, 1/3, 1/2, then 1, 2, 3 ... units per update.
  if (rampPeriod > 0 && part.frameCount % rampPeriod == 0) {
    ++part.trigger;
    // Stepping from -1 gives 0, a step that would not turn at all, so it jumps to 1.
    if (part.trigger == 0) part.trigger = 1;
  }
  // The part moves around the pivot relative to its starting angle. y uses the absolute change in
  // sine, so for a positive radius it never drops below the pivot's y. The part is returned for
  // chaining.
  part.x = SwayPivotX(part) - (CosOfAngle(part.drawAngle) - SwayStartCos(part)) * radius;
  part.y = SwayPivotY(part) + radius * std::fabs(SwayStartSin(part) - SinOfAngle(part.drawAngle));
  return part;
}
