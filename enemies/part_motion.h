// How part behaviours move and animate a part against its owner: jet and
// dash flames, shell casings, recoil and sway offsets, mirrored aim, wheels,
// swinging limbs, one-picture legs, three-segment legs (a pair, walker legs
// and three walker variants) and the sway of a loose limb. Each routine works
// only on the part, its owner and its parent chain, and on the sounds, shakes
// and effects it requests.
//
// Three-segment legs tell their segments by `frame`: thighs (no parent),
// knees (parent: a thigh) and feet (parent: a knee). A segment's bend counter
// is its LegBend; the update in which a bend returns to 0 is the footstep.
// `brightness` 255 marks a front limb, anything else a back limb.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// ---- what the routines keep in a part's scratch fields -------------------------------

// Jet flame: whether its owner is in the air and how fast it rises this
// update (the flame burns while it climbs faster than 1.6 px), and the angle
// it was built with, mirrored when the owner faces right.
inline int32_t& FlameOwnerAirborne(EnemyPart& flame) { return flame.work0; }
inline double& FlameOwnerVy(EnemyPart& flame) { return flame.value0; }
inline double& FlameBaseAngle(EnemyPart& flame) { return flame.value1; }
// Thruster flame: 1 while it burns for a dash (its stop sound is still due).
inline int32_t& ThrusterBurning(EnemyPart& flame) { return flame.work0; }

// Leg segments: the bend of a knee or foot, counted up through the stepping
// window and back to 0 at the footstep.
inline int32_t& LegBend(EnemyPart& segment) { return segment.work0; }
inline int32_t LegBend(const EnemyPart& segment) { return segment.work0; }
// A walker knee: the angle it would take unbent (mirrored from its thigh's).
inline int32_t& KneeBaseAngle(EnemyPart& knee) { return knee.work1; }
// A knee of the leg pair: its thigh's y, from which the foot measures.
inline double& KneeThighY(EnemyPart& knee) { return knee.value3; }
inline double KneeThighY(const EnemyPart& knee) { return knee.value3; }
// A foot: its length (set by the part behaviour); and, in the leg pair, how
// far below its thigh the foot's tip reaches, which the body stands on.
inline double& FootLength(EnemyPart& foot) { return foot.value3; }
inline double FootLength(const EnemyPart& foot) { return foot.value3; }
inline double& FootReach(EnemyPart& foot) { return foot.value0; }
// The one-leg walker: how far the leg has drawn up under the body in the air.
inline double& LegDrawnUp(EnemyPart& segment) { return segment.value2; }

// A swaying part: the pivot it swings about, and the cosine and sine of the
// angle it started the sway at.
inline double& SwayPivotX(EnemyPart& part) { return part.value0; }
inline double& SwayPivotY(EnemyPart& part) { return part.value1; }
inline double& SwayStartCos(EnemyPart& part) { return part.value2; }
inline double& SwayStartSin(EnemyPart& part) { return part.value3; }

// ---- flames ----------------------------------------------------------------------

// A flame under a jumping enemy: lights while it rises faster than 1.6 px per
// update, then burns out through pictures 4 and 5 and hides. The spawn
// parameter is its size in per cent.
void AnimateJetFlamePart(EnemyPart& part);
// A dash flame that fades in and out with the owner's slide; on stage 11 it
// plays the dash sounds (start, loop, stop). The loop stops with the flame,
// and with its owner even when the owner is removed without a death.
void AnimateThrusterFlamePart(EnemyPart& part);
// Once per frame: stops the dash loop when the flame that started it (or its
// owner) is gone. The enemy-bullet pass calls it with its other books.
void KeepThrusterLoopWithItsOwner();

// ---- casings, recoil, mirroring ----------------------------------------------------

// A casing thrown up and back (±8 units of spread) from the owner's body or
// from the part's muzzle; effect kind, start picture and layer as given.
void EjectCasingFromOwner(EnemyPart& part, int16_t dx, int16_t dy, int16_t subType,
                          int16_t effectKind, int16_t layer);
void EjectCasingFromPart(EnemyPart& part, int16_t dx, int16_t dy, int16_t subType,
                         int16_t effectKind, int16_t layer);
// After a placement: the owner's vertical offset (or its second one), the
// recoil back along the aim, and a side sway with the owner's walk phase.
void ApplyPartRecoilAndOffsets(double sideOffset, EnemyPart& part, uint8_t useSecondOffset);
void ApplyPartRecoil(EnemyPart& part);
// Keeps aim and drawing angles on the side the owner faces; 256 and 768 stay.
void MirrorPartAngles(EnemyPart& part);

// ---- wheels and limbs ----------------------------------------------------------------

// Sets a wheel up, places it and rolls it with the owner's speed on the ground.
void AnimateWheelPart(int16_t radius, Enemy& owner, EnemyPart& part);
// Snaps a leg swing that crosses the horizontal onto it (0 or 512).
bool ClampLegAngle(int16_t previous, int16_t& angle);
// The triangle-wave swing of a limb between A (phase 0) and B (phase 512).
double GetLimbSwingAngle(int16_t phase, int16_t a, int16_t b);
// A limb that swings with the owner's vx (an airborne owner lifts front limbs
// to 768, back limbs to 256).
void SwingLimbByVx(int16_t radius, Enemy& owner, EnemyPart& part, int16_t a, int16_t b);
// Unmirrored placement, no airborne pose, active parts only.
void SwingLimbPart(int16_t radius, Enemy& owner, EnemyPart& part, int16_t a, int16_t b);
// SwingLimbPart driven by the owner's vy (climbing legs).
void SwingLimbByVy(int16_t radius, Enemy& owner, EnemyPart& part, int16_t a, int16_t b);

// ---- legs ---------------------------------------------------------------------------

// A short leg drawn as one picture per pose.
void AnimateLegPart(Enemy& owner, EnemyPart& part, int16_t radius, int16_t stride,
                    int16_t liftStep);
// The same, walking with the second set of pictures (13-15).
void AnimateLegPartSliding(Enemy& owner, EnemyPart& part, int16_t radius, int16_t stride,
                           int16_t liftStep);
// Two three-segment legs (frames 0-2 and 3-5) that stand the body on the ground.
void AnimateLegPair(Enemy& owner, EnemyPart& part, int16_t radius, int16_t a, int16_t b,
                    int16_t kneeAngle, int16_t maxBend, int16_t stepEffect, int16_t stepTimer,
                    int16_t probeOffsetX);
// Walker legs: thighs 0-1, knees 2-3, feet 4-5 (mirrored: hanging from a
// ceiling).
void AnimateWalkerLegs(Enemy& owner, EnemyPart& part, int16_t radius, int16_t a, int16_t b,
                       int16_t kneeBend, int16_t footBend, int16_t footAngle, int16_t stepEffect,
                       uint8_t solidOnly, double maxGap, uint8_t mirrored);
// One walker leg: thigh 0, knee 1, foot 2; the leg draws up in the air.
void AnimateWalkerLegsB(Enemy& owner, EnemyPart& part, int16_t radius, int16_t a, int16_t b,
                        int16_t kneeBend, int16_t stepEffect, double liftTarget,
                        uint8_t solidOnly);
// Climbing legs driven by the owner's vy.
void AnimateWalkerLegsC(Enemy& owner, EnemyPart& part, int16_t radius, int16_t a, int16_t b,
                        int16_t kneeBend, int16_t footBend, int16_t footAngle,
                        int16_t stepEffect);
void AnimateWalkerLegsD(Enemy& owner, EnemyPart& part, int16_t radius, int16_t a, int16_t b,
                        int16_t footPush, int16_t stepEffect, uint8_t mirrored);

// A loose part swinging about a pivot toward targetAngle, ever faster (1/4,
// 1/3, 1/2, 1, 2, 3 ... units per update, one step every rampPeriod updates).
EnemyPart& SwayPart(EnemyPart& part, int16_t radius, int16_t rampPeriod, int16_t targetAngle,
                    uint8_t keepY);
