// Stages 31 and 33: the factory floors. Conveyor belts are solid blocks
// that carry whoever stands on them; hydraulic presses stamp on a period
// (a DANGER sign warns of the stroke on the easier difficulties); turrets
// hidden in the floor rise when the mech comes near; flame guns are built
// into the walls; and generators send two flyers each after a warning,
// holding the gates shut while they work. Both stages share the set.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

inline constexpr int16_t kStage31BeltType = 24;  // 24-27: the belt's speed
inline constexpr int16_t kStage31PressType = 28;
inline constexpr int16_t kStage31HiddenTurretType = 29;
inline constexpr int16_t kStage31WallGunType = 30;
inline constexpr int16_t kStage31GeneratorType = 31;
inline constexpr int16_t kStage31BeltTreadPart = 24;
inline constexpr int16_t kStage31BeltStandPart = 25;
inline constexpr int16_t kStage31PopupGunPart = 26;

// ---- belts ---------------------------------------------------------------------------

// The belt's speed: 2 px a frame, right for the even types and left for the
// odd, twice that for types 26 and 27.
inline constexpr double kStage31BeltSpeed = 2;

// ---- presses ------------------------------------------------------------------------

// A press's map parameter: its orientation (0 pressing down, 1 up, 2 left,
// 3 right) plus 4 x its mode: 0 a rod stamping from the start, 1 the plate
// (spawned by its rod), 2 a rod half a period out of step, 3 a rod that
// waits for the mech to come near.
inline constexpr int16_t kPressRodMode = 0;
inline constexpr int16_t kPressPlateMode = 1;
inline constexpr int16_t kPressLateMode = 2;
inline constexpr int16_t kPressArmedMode = 3;
// The rod travels 160 px; the plate hangs 96 px beyond it.
inline constexpr double kPressTravel = 160;
// The period is the scaled 220 frames, never less; a rod armed by the mech
// coming within 96 px starts its cycle the scaled 40 frames before its end.
inline constexpr int32_t kPressPeriod = 220;
inline constexpr double kPressArmReach = 96;
inline constexpr int32_t kPressArmLead = 40;
// The rod moves once its motion count reaches 32: 31 frames of rest before
// each stroke, 16 of hold at the pressing end.
inline constexpr int32_t kPressMoveCount = 32;
inline constexpr int32_t kPressHoldStart = 16;
// The DANGER sign comes 60 frames before a period's end, 144 px below the
// rod whatever its orientation.
inline constexpr int32_t kPressWarnLead = 60;
inline constexpr double kPressWarnBelow = 144;
// Stroke speeds by difficulty, and the way back.
inline constexpr double kPressStrokeSpeed[4] = {2.4, 3.2, 4.8, 4.8};
inline constexpr double kPressReturnSpeed = 2.0;
// The first stroke of a press armed by the mech runs 1.2 times as fast.
inline constexpr double kPressFirstStrokeFactor = 1.2;

// What a press keeps in its scratch fields.
inline int32_t& PressOrientation(Enemy& press) { return press.work0; }
inline int32_t PressOrientation(const Enemy& press) { return press.work0; }
// The way it moves along its axis now (+1 or -1), and the way it presses.
inline int32_t& PressHeading(Enemy& press) { return press.work1; }
inline int32_t& PressPressingHeading(Enemy& press) { return press.work3; }
// Counts up from 1 each frame; the rod moves from 32 on.
inline int32_t& PressMotionCount(Enemy& press) { return press.work2; }
inline int32_t PressMotionCount(const Enemy& press) { return press.work2; }
// The rod's travel on its axis (y pressing down or up, x left or right).
inline double& PressTravelLow(Enemy& rod) { return rod.point0X; }
inline double& PressTravelHigh(Enemy& rod) { return rod.point0Y; }
// The plate's offset from its rod.
inline double& PlateOffsetX(Enemy& plate) { return plate.point0X; }
inline double& PlateOffsetY(Enemy& plate) { return plate.point0Y; }
// 1.0, or 1.2 until the first stroke of a press armed by the mech is over.
inline double& PressSpeedFactor(Enemy& press) { return press.point1X; }
inline double PressSpeedFactor(const Enemy& press) { return press.point1X; }

// ---- hidden turrets -------------------------------------------------------------------

// It rises 30 px for each step of its map parameter, plus 30, once the mech
// comes within 256 px, 2 px a frame.
inline constexpr double kTurretRisePerStep = 30;
inline constexpr double kTurretWakeReach = 256;
inline constexpr double kTurretRiseSpeed = 2;
enum HiddenTurretStep : int16_t { TURRET_HIDDEN = 0, TURRET_RISING = 1, TURRET_UP = 2 };
// The y it rises to.
inline double& TurretRiseY(Enemy& turret) { return turret.point0X; }
// The pop-up gun's frames since its turret stood up (0 before).
inline int32_t& PopupGunUpFrames(EnemyPart& gun) { return gun.work0; }

// ---- wall guns -----------------------------------------------------------------------

// A wall gun's map parameter: orientation (0 firing down, 1 up, 2 right,
// 3 left) plus 4 x its timing mode: 0 late in the period, 1 at its start,
// 2 at the start from HARD on, 3 at the start below HARD.
inline constexpr int32_t kWallGunPeriod = 96;
inline constexpr int32_t kWallGunLateOffset = 48;
// A burst ends when its count reaches 27 + 3 x difficulty (7 flames on
// EASY, 8 on NORMAL and HARD, 9 on INSANE).
inline constexpr int32_t kWallGunBurstFrames = 27;
inline constexpr int32_t kWallGunBurstFramesPerStep = 3;
// It starts a burst only within 560 px of the view.
inline constexpr double kWallGunReach = 560;
inline int32_t& WallGunClock(Enemy& gun) { return gun.work0; }
inline int32_t& WallGunMode(Enemy& gun) { return gun.work1; }
inline int32_t WallGunMode(const Enemy& gun) { return gun.work1; }
inline int32_t& WallGunBurstFrame(Enemy& gun) { return gun.work2; }
inline int32_t& WallGunOrientation(Enemy& gun) { return gun.work3; }

// ---- generators -------------------------------------------------------------------------

// The generators are the sky and factory stages' flyer generators
// (stages/kit/flyer_generator.h).

// ---- belt parts ---------------------------------------------------------------------------

// A tread piece: frames stepped per frame (+-1, +-2), its first frame and
// where it is in its eight-frame cycle.
inline int32_t& TreadStep(EnemyPart& tread) { return tread.work0; }
inline int32_t& TreadFirstFrame(EnemyPart& tread) { return tread.work1; }
inline int32_t& TreadCyclePosition(EnemyPart& tread) { return tread.work2; }

void UpdateStage31ConveyorBelt(Enemy& belt);         // enemy types 24-27
void UpdateStage31Press(Enemy& press);               // enemy type 28
void UpdateStage31HiddenTurret(Enemy& turret);       // enemy type 29
void UpdateStage31WallGun(Enemy& gun);               // enemy type 30
void UpdateStage31BeltSegmentPart(EnemyPart& part);  // part type 24
void UpdateStage31BeltEndPart(EnemyPart& part);      // part type 25
void UpdateStage31PopupGunPart(EnemyPart& part);     // part type 26

// Routes the set on stages 31 and 33.
void RegisterStage31BeltsAndPresses();
