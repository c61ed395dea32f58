// Stage 37's gunship and its troopers: the gunship flies in from the left,
// brakes, hovers while its three turrets fire bursts and it drops troopers,
// and leaves; it goes down once its turrets are gone. The troopers it drops
// fall facing left, then walk and dash at the mech.
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "stages/stage37_carrier_battle.h"
#include "world/enemy_pools.h"

// ---- the gunship --------------------------------------------------------------------------------
// Its flight step is its subState: 0 entering, 1 braking, 2 hovering and
// dropping troopers, 3 leaving; vy holds the hover's base line.
inline int32_t& Stage37GunshipStepFrames(Enemy& gunship) { return gunship.work0; }
inline double& Stage37GunshipHoverPhase(Enemy& gunship) { return gunship.point0X; }
inline double& Stage37GunshipBaseLine(Enemy& gunship) { return gunship.vy; }
inline constexpr int16_t kStage37GunshipHovering = 2;
inline constexpr int16_t kStage37GunshipLeaving = 3;
inline constexpr int32_t kStage37TrooperDrops[6] = {60, 140, 220, 660, 740, 820};
inline constexpr int32_t kStage37GunshipLifetime = 1200;
inline constexpr double kStage37GunshipHoverEndX = 2016;
inline constexpr int kStage37TurretCount = 3;
// The gunship's parts: its turrets (front slots 0-2), the damage overlay
// (front slot 3), the jet (back slot 0).
inline constexpr int16_t kStage37OverlaySlot = 3;
inline constexpr int16_t kStage37TurretParam = 0;
inline constexpr int16_t kStage37GunshipJetParam = 2;
inline constexpr int16_t kStage37OverlayParam = 6;
// A turret's burst counter (0 idle).
inline int32_t& Stage37TurretBurst(EnemyPart& turret) { return turret.work0; }

// ---- the trooper -----------------------------------------------------------------------------------
// The frames it walks after a dash before it dashes again.
inline int32_t& Stage37TrooperPause(Enemy& trooper) { return trooper.work0; }
inline constexpr int32_t kStage37TrooperPauseFrames = 80;
inline constexpr int16_t kStage37TrooperArmSlot = 1;  // front list

// The part trees.
inline constexpr int kStage37GunshipPartCount = 5;
inline constexpr int kStage37TrooperPartCount = 5;
extern const PartTreeRow kStage37GunshipParts[kStage37GunshipPartCount];
extern const PartTreeRow kStage37TrooperParts[kStage37TrooperPartCount];

void UpdateStage37Gunship(Enemy& enemy);                  // enemy type 29
void UpdateStage37Trooper(Enemy& enemy);                  // enemy type 31
void UpdateStage37GunshipTurretPart(EnemyPart& part);     // part type 32
