// Stage 28: the airship scene, played without the player's hand. The mech
// rides hidden aboard an airship drifting across the sky; its bomb bay opens
// and lets a stream of rockets go; an enemy fleet below fires lasers and
// shot bursts up at it; when the first turret's laser has burnt into it for
// 79 frames the airship breaks into two burning halves that tilt and sink to
// the bottom of the view, smoke rising from where they land; the boss's
// aircraft climbs past and speeds away, and 521 frames after the airship
// appeared the stage is cleared, hit or not.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// The airship: 999 once it has cleared the stage.
inline int32_t& AirshipClearMark(Enemy& ship) { return ship.work0; }
// A ship turret: the frame it fires on, 1 once it has fired, its variant
// (its map parameter, 0-2).
inline int32_t& ShipTurretFireFrame(Enemy& turret) { return turret.work0; }
inline int32_t& ShipTurretFired(Enemy& turret) { return turret.work1; }
inline int32_t& ShipTurretVariant(Enemy& turret) { return turret.work2; }
// A ship gun: the frame its clock starts, its clock, the frames its burst
// has run (0: idle) and the shots of the burst.
inline int32_t& ShipGunStartFrame(Enemy& gun) { return gun.work0; }
inline int32_t& ShipGunClock(Enemy& gun) { return gun.work1; }
inline int16_t& ShipGunBurstFrames(Enemy& gun) { return gun.subState; }
inline int32_t& ShipGunBurstShots(Enemy& gun) { return gun.work2; }
// A sinking half: its spin per frame, the spin it has gathered, the point
// the airship broke at (front half only) and its step (SinkingHalfStep).
inline double& SinkingHalfSpinSpeed(Enemy& half) { return half.point0X; }
inline double& SinkingHalfSpin(Enemy& half) { return half.spawnAngle; }
inline double& SinkingHalfBreakX(Enemy& half) { return half.point0Y; }
inline double& SinkingHalfBreakY(Enemy& half) { return half.point1X; }
inline int16_t& SinkingHalfStep(Enemy& half) { return half.subState; }
enum SinkingHalfSteps : int16_t { HALF_TILTING = 0, HALF_SINKING = 1, HALF_AT_REST = 2 };
// The boss's aircraft: climbing, levelling off, speeding away.
inline int16_t& FlybyStep(Enemy& aircraft) { return aircraft.subState; }
enum FlybySteps : int16_t { FLYBY_CLIMBING = 0, FLYBY_LEVELLING = 1, FLYBY_DASHING = 2 };
// A jet flame or thruster loops its pictures from the first to the one
// before the end.
inline int32_t& Stage28FlameFirstPicture(EnemyPart& flame) { return flame.work0; }
inline int32_t& Stage28FlamePictureEnd(EnemyPart& flame) { return flame.work1; }
// The bomb bay: its opening angle, its step (its trigger, BombBaySteps), its
// clock while it releases and the rockets it has let go.
inline double& BombBayOpening(EnemyPart& bay) { return bay.aimAngle; }
inline int32_t& BombBayClock(EnemyPart& bay) { return bay.work0; }
inline int32_t& BombBayRocketsOut(EnemyPart& bay) { return bay.work1; }
enum BombBaySteps : int16_t { BAY_CLOSED = 0, BAY_OPENING = 1, BAY_RELEASING = 2, BAY_DONE = 3 };
// A turret's laser: its trigger is the beam's timer; 1 while it burns.
inline int32_t& ShipLaserBurning(EnemyPart& laser) { return laser.work3; }
// A shot that has hit left its puff.
inline int32_t& ShipShotPuffDone(EnemyBullet& shot) { return shot.workA; }

// The scene's clock, in the airship's frames: the bay opens at 48, the
// aircraft climbs past from 275, the stage clears at 521.
inline constexpr int32_t kAirshipBayOpensFrame = 48;
inline constexpr int32_t kAirshipFlybyFrame = 275;
inline constexpr int32_t kAirshipClearFrame = 521;
// The bay opens its flap to 32 while it drops 50 px below its hinge, then
// lets nine rockets go 14 frames apart; the last shows picture 1.
inline constexpr double kBombBayOpenAngle = 32;
inline constexpr double kBombBayOpenDrop = 50;
inline constexpr int32_t kBombBayRocketEvery = 14;
inline constexpr int32_t kBombBayRockets = 9;
// A laser burns for 140 frames; the first turret's hits the airship when
// its timer comes down to 61, 79 frames after it fired.
inline constexpr int16_t kShipLaserBurnFrames = 140;
inline constexpr int16_t kShipLaserStrikesAt = 61;
// Each gun fires bursts of four shots, 8 frames apart, every 64 frames.
inline constexpr int32_t kShipGunBurstEvery = 64;
inline constexpr int16_t kShipGunShotEvery = 8;
inline constexpr int32_t kShipGunBurstShots = 4;
// The smoke rising from the wreck is drawn a quarter as far off the camera.
inline constexpr int16_t kStage28SmokeDivisor = 4;
// Spawn codes (band x 64 + type) and the shot's bullet kind.
inline constexpr int32_t kStage28RocketCode = SpawnCode(0, 27);
inline constexpr int32_t kStage28SinkingHalfCode = SpawnCode(2, 28);
inline constexpr int32_t kStage28SmokePuffCode = SpawnCode(2, 29);
inline constexpr int32_t kStage28FlybyCode = SpawnCode(2, 30);
inline constexpr int32_t kStage28ShotKind = 16;

void UpdateStage28Airship(Enemy& enemy);      // enemy type 24
void UpdateStage28ShipTurret(Enemy& enemy);   // enemy type 25
void UpdateStage28ShipGun(Enemy& enemy);      // enemy type 26
void UpdateStage28Rocket(Enemy& enemy);       // enemy type 27
void UpdateStage28SinkingShip(Enemy& enemy);  // enemy type 28
void UpdateStage28SmokePuff(Enemy& enemy);    // enemy type 29
void UpdateStage28BossFlyby(Enemy& enemy);    // enemy type 30
void UpdateStage28JetFlamePart(EnemyPart& part);  // part type 24
void UpdateStage28LaserPart(EnemyPart& part);     // part type 25
void UpdateStage28BombBayPart(EnemyPart& part);   // part type 26
void UpdateStage28ThrusterPart(EnemyPart& part);  // part type 27
void UpdateStage28ShotBullet(EnemyBullet& bullet);  // bullet kind 16

void RegisterStage28AirshipScene();
