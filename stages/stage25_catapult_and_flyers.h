// Stage 25: the catapult launch and the flight. The mech kneels on the
// carrier's deck; the catapult lifts it 85 px, runs it up to the flight
// speed of 9.6 px a frame while sparks fly, slows the flight to 2.0 once it
// is clear of the deck and hands control back when the mech has risen from
// its kneel. Then small flyers, jet flyers, drones and a gunship come at it
// from the view's edges, scene by scene; scene 4 sends them away and blows
// the drones up. At the fifth scene the stage events drop the booster and
// the mech lands.
//
// The stage events fly the view (world/stage_scripts.cpp); the objects here
// share with them:
//   StageEventFlags[0]  the launch: 0 on the deck, 1 launching, 2 airborne
//   StageScratch[0]     the flight speed, which every flyer adds to its x
//   ControlMode         1 while the catapult holds the mech
//   PlayerMoveMode      the mech's flight pose, raised by the catapult
//
// The flyers keep their heading in spawnAngle and their speed along it in
// speed; subState is their phase (-1 entering, then each type's own).
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"

inline constexpr int16_t kStage25BoosterType = 24;  // enemy types
inline constexpr int16_t kStage25CatapultType = 25;
inline constexpr int16_t kStage25DeckType = 26;
inline constexpr int16_t kStage25SmallFlyerType = 27;
inline constexpr int16_t kStage25JetFlyerType = 28;
inline constexpr int16_t kStage25DroneType = 29;
inline constexpr int16_t kStage25GunshipType = 30;
inline constexpr int16_t kStage25JetFlameType = 24;  // part types
inline constexpr int16_t kStage25MissilePodType = 25;
inline constexpr int16_t kStage25CarrierPartType = 26;
inline constexpr int16_t kStage25GunCoverType = 27;
inline constexpr int32_t kStage25ShotKind = 16;  // bullet kinds
inline constexpr int32_t kStage25LargeShotKind = 17;
inline constexpr int32_t kStage25BombKind = 18;

// The launch phases the catapult shares through StageEventFlags[0].
inline constexpr int16_t kLaunchOnDeck = 0;
inline constexpr int16_t kLaunchRunning = 1;
inline constexpr int16_t kLaunchAirborne = 2;
// The lift raises the mech this far above the catapult, one px a frame.
inline constexpr double kCatapultLift = 85;
// The run: up to 9.6 px a frame by 0.8; airborne once the mech has passed
// x 432, the climb-out from x 442 on, slowing by 0.2 to the cruise of 2.0.
inline constexpr double kLaunchTopSpeed = 9.6;
inline constexpr double kLaunchAcceleration = 0.8;
inline constexpr double kAirborneX = 432;
inline constexpr double kClimbOutX = 442;
inline constexpr double kFlightCruiseSpeed = 2.0;
inline constexpr double kClimbOutDeceleration = 0.2;
// The mech's flight pose counts up to 19; control returns past 18.
inline constexpr int16_t kFlightPoseTop = 19;

// The catapult's step: -1 before its first frame, 0 the lift, 1 the run,
// 2 the climb-out, 3 the hand-over, 4 done.
inline int32_t& CatapultStep(Enemy& catapult) { return catapult.work0; }
inline constexpr int32_t kCatapultDone = 4;

// The flyers: a speed factor of 0.70-1.30 drawn at the set-up, the entry
// stagger (48 px per map parameter) and half of it, the frames of a burst,
// and a small flyer's 20 frames of held-back aim after a push-back.
inline double& FlyerSpeedFactor(Enemy& flyer) { return flyer.point0X; }
inline double& FlyerEntryStagger(Enemy& flyer) { return flyer.point1X; }
inline int32_t& FlyerHalfStagger(Enemy& flyer) { return flyer.work1; }
inline int32_t& FlyerBurstFrames(Enemy& flyer) { return flyer.work0; }
inline int32_t& FlyerPushedBackFrames(Enemy& flyer) { return flyer.work3; }
// The drone: the vertical speed it drifts toward and the step it drifts by,
// and the speed it dashed in with.
inline double& DroneDriftSpeed(Enemy& drone) { return drone.point0X; }
inline double& DroneDriftStep(Enemy& drone) { return drone.point0Y; }
inline double& DroneDashSpeed(Enemy& drone) { return drone.point1Y; }
// The gunship: the frames of a bomb run (0 none), 1 while its gun cover is
// held open (it counts on to 16 after the run), the bombs dropped in the
// run and the heading of the next; which half of the view it keeps to (its
// map parameter: 0 the upper, else the lower).
inline int32_t& GunshipBombRun(Enemy& gunship) { return gunship.work0; }
inline int32_t& GunshipCoverHeld(Enemy& gunship) { return gunship.work1; }
inline int32_t& GunshipBombsDropped(Enemy& gunship) { return gunship.work2; }
inline int32_t& GunshipLowerHalf(Enemy& gunship) { return gunship.work3; }
inline double& GunshipBombHeading(Enemy& gunship) { return gunship.point0Y; }
// The gun cover: 1 while it stands open.
inline int32_t& GunCoverOpen(EnemyPart& cover) { return cover.work0; }

// The gunship drops seven bombs a run, at headings 544 to 736 in steps of 32.
inline constexpr double kGunshipFirstBombHeading = 544;
inline constexpr double kGunshipBombHeadingStep = 32;
inline constexpr double kGunshipLastBombHeading = 736;

// Where the parts hang (list slots).
inline constexpr int16_t kJetFlyerPodSlots[2] = {2, 3};
inline constexpr int16_t kGunshipCoverSlot = 0;  // back list
inline constexpr int16_t kGunshipFlameSlot = 0;  // front list
inline constexpr int16_t kGunshipCarrierSlot = 1;

inline constexpr int kJetFlyerPartCount = 4;
inline constexpr int kDronePartCount = 2;
inline constexpr int kGunshipPartCount = 3;
extern const PartTreeRow kJetFlyerParts[kJetFlyerPartCount];
extern const PartTreeRow kDroneParts[kDronePartCount];
extern const PartTreeRow kGunshipParts[kGunshipPartCount];

void UpdateStage25FallingDebris(Enemy& enemy);     // enemy type 24, the dropped booster
void UpdateStage25LaunchCatapult(Enemy& enemy);    // enemy type 25
void UpdateStage25CarrierDeck(Enemy& enemy);       // enemy type 26
void UpdateStage25SmallFlyer(Enemy& enemy);        // enemy type 27
void UpdateStage25JetFlyer(Enemy& enemy);          // enemy type 28
void UpdateStage25Drone(Enemy& enemy);             // enemy type 29
void UpdateStage25Gunship(Enemy& enemy);           // enemy type 30
void UpdateStage25JetFlamePart(EnemyPart& part);   // part type 24
void UpdateStage25MissilePodPart(EnemyPart& part); // part type 25
void UpdateStage25CarrierPart(EnemyPart& part);    // part type 26
void UpdateStage25GunCoverPart(EnemyPart& part);   // part type 27
void UpdateStage25ShotBullet(EnemyBullet& bullet);       // bullet kind 16
void UpdateStage25LargeShotBullet(EnemyBullet& bullet);  // bullet kind 17
void UpdateStage25BombBullet(EnemyBullet& bullet);       // bullet kind 18

void RegisterStage25CatapultAndFlyers();
