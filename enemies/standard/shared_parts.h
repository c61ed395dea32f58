// The part behaviours that several AREAs share: the short legs of the
// troopers and walkers (types 0 and 18), the grenade launcher (13), the
// bomber's exhaust (15, also a stage part), the glow light (21) and the jet
// and thruster flames (22, 23).
//
// Each takes the part record; only the part dispatcher (and a stage part
// that reuses one) calls them. RegisterSharedPartBehaviours routes them for
// every AREA that uses them: 0 and 18 in AREAs 1 and 2 (0 is also the
// walker leg type 4 of AREA 1), 13 in AREAs 1 and 3, 21 in AREAs 1, 2 and 4,
// 22 and 23 in every AREA, 15 in AREA 1.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// The types of the glow light, the jet flame and the thruster flame, which
// the standard enemies and the stage objects spawn alike.
inline constexpr int16_t kGlowPartType = 21;
inline constexpr int16_t kJetFlamePartType = 22;
inline constexpr int16_t kThrusterPartType = 23;
// ---- what the parts keep in their scratch fields ----------------------------------
// The meanings the parts of several AREAs give the same field are named here
// once; each AREA's header names the rest.

// A leg (the legs here and the trooper and walker legs of every AREA): the
// offset of its pictures, the spawn parameter. Some parts that are a leg or
// something else by their parameter keep the parameter here either way.
inline int32_t& LegPictureOffset(EnemyPart& leg) { return leg.work3; }
inline int32_t LegPictureOffset(const EnemyPart& leg) { return leg.work3; }

// A heavy walker's leg segment: which one it is (0 hip, 1 thigh, 2 shin or
// foot), the spawn parameter.
inline int32_t& LegSegment(EnemyPart& segment) { return segment.work1; }

// A foot that falls after its walker died: the ground height under its tip,
// where it comes to rest, and the height it has fallen to (also where it
// sways from).
inline int32_t& FootRestY(EnemyPart& foot) { return foot.work0; }
inline double& FallingFootY(EnemyPart& foot) { return foot.value1; }

// A grenade launcher or grenade gun: where its shell (the first of a salvo)
// is thrown, remembered when the trigger starts.
inline double& ShellTargetX(EnemyPart& gun) { return gun.value0; }
inline double& ShellTargetY(EnemyPart& gun) { return gun.value1; }
// 1 on the frame the shell (or the salvo) of this trigger is away.
inline int32_t& ShellAway(EnemyPart& gun) { return gun.work1; }

// The trooper's melee arm: 0 while it winds up, then the frames of the
// strike (counted while the arm is fully out).
inline int32_t& ArmStrikeFrames(EnemyPart& arm) { return arm.work1; }

// A beam cannon: the frames of slow aiming left after a beam (held at 40
// while the beam sequence runs, then counted down), and 1 while its firing
// beam burns (its aiming beam then goes out).
inline int32_t& BeamSlowAimFrames(EnemyPart& cannon) { return cannon.work2; }
inline int32_t& BeamBurning(EnemyPart& cannon) { return cannon.work3; }

// A twin gun: how far its barrel has swung across the aim while it sweeps.
inline double& TwinGunSweep(EnemyPart& gun) { return gun.value0; }

// A walker's missile hatch: the frames it has stood fully open.
inline int32_t& HatchOpenFrames(EnemyPart& hatch) { return hatch.work0; }

// The exhaust: 1 once its owner lights it (the bomber's dive).
inline int32_t& ExhaustLit(EnemyPart& exhaust) { return exhaust.work0; }

// The glow: its spawn parameter (12: the blinking light).
inline int32_t& GlowKind(EnemyPart& glow) { return glow.work3; }

// ---- the behaviours ----------------------------------------------------------------

// Trooper and walker leg (types 0 and 4 of AREA 1, type 0 of AREA 2): a
// one-picture leg; the back leg lifts its owner's body with the stride.
void UpdateArea1Type00LegPart(EnemyPart& part);
// The same leg with other pictures (type 18, AREAs 1 and 2).
void UpdateArea1Type18LegPart(EnemyPart& part);
// Grenade launcher (type 13, AREAs 1 and 3): lobs a grenade at where the
// mech stood when the trigger started.
void UpdateArea1Type13GunPart(EnemyPart& part);
// Bomber exhaust (type 15 of AREA 1; also stage 40's part type 24): hidden
// until its owner lights it (ExhaustLit), then burning in a loop.
void UpdateArea1Type15DecorPart(EnemyPart& part);
// Glow light (type 21 of AREAs 1, 2 and 4).
void UpdateArea1Type21GlowPart(EnemyPart& part);
// Jet flame and thruster flame (types 22 and 23 of every AREA).
void UpdateType22JetPart(EnemyPart& part);
void UpdateType23ThrusterPart(EnemyPart& part);

// The legs of a dead walker fold up (after-death state). The hips (frames 0
// and 1) hang on the body and the thighs (2 and 3) on their hips, placed
// without mirroring, turning by 4 per frame toward 704, 832, 384 and 128; a
// foot (4 or 5) falls toward its FootRestY, its fall speed growing by
// `footGravity` each frame, while it sways on `footRadius` toward 512 (the
// first foot) or 0 (the second), about the height it has fallen to.
void FoldDeadWalkerLeg(EnemyPart& part, int16_t footRadius, double footGravity);

void RegisterSharedPartBehaviours();
