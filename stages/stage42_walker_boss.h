// Stage 42: the final boss's first form, the walker. It rises on the boss
// lift 600 px below its map cell and types its name into the status line;
// once the lift has arrived it strides about on two legs, keeping 540 or
// 400 px from the mech, while its parts attack: two lasers, the front arm's
// gatling, cluster shell and shotgun fist, and the back arm's rocket fist.
// Its body takes no harm; the core on its chest is its only weak point.
// When the core dies the walker staggers left to x 736 in explosions,
// collapses and falls, and 48 frames into the fall it lets the flying form
// out of its wreck into a fixed slot of band 1, opening the floor under it.
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"

// Where the walker keeps its parts: back list (drawn behind the body).
inline constexpr int16_t kStage42WalkerBackUpperArmSlot = 0;
inline constexpr int16_t kStage42WalkerBackForearmSlot = 1;
inline constexpr int16_t kStage42WalkerBackFistSlot = 2;
inline constexpr int16_t kStage42WalkerBackFistJetSlot = 3;
inline constexpr int16_t kStage42WalkerBackLauncherSlot = 4;  // the rocket fist
inline constexpr int16_t kStage42WalkerBackHipSlot = 5;
inline constexpr int16_t kStage42WalkerBackThighSlot = 6;
inline constexpr int16_t kStage42WalkerBackFootSlot = 7;
inline constexpr int16_t kStage42WalkerCoreFrameSlot = 8;
inline constexpr int16_t kStage42WalkerCoreSlot = 9;  // the weak point
inline constexpr int16_t kStage42WalkerCoverSlot = 10;
inline constexpr int16_t kStage42WalkerBodySlot = 11;
inline constexpr int16_t kStage42WalkerWaistSlot = 12;
inline constexpr int16_t kStage42WalkerFirstLaserSlot = 13;
inline constexpr int16_t kStage42WalkerSecondLaserSlot = 14;
// Front list (drawn in front of the body).
inline constexpr int16_t kStage42WalkerFrontHipSlot = 0;
inline constexpr int16_t kStage42WalkerFrontThighSlot = 1;
inline constexpr int16_t kStage42WalkerFrontFootSlot = 2;
inline constexpr int16_t kStage42WalkerFrontUpperArmSlot = 3;
inline constexpr int16_t kStage42WalkerFrontForearmSlot = 4;
inline constexpr int16_t kStage42WalkerFrontFistSlot = 5;
inline constexpr int16_t kStage42WalkerFrontFistJetSlot = 6;
inline constexpr int16_t kStage42WalkerFrontLauncherSlot = 7;
inline constexpr int16_t kStage42WalkerShoulderSlot = 8;

// The 24 parts, in the order they are built (a parent before its child).
inline constexpr int kStage42WalkerPartCount = 24;
extern const PartTreeRow kStage42WalkerParts[kStage42WalkerPartCount];

// The name it types into the status line, one character every 4 frames
// from frame 8; the line is emptied at frame 320.
inline constexpr char kStage42WalkerCaption[] = "& ZANDERKOVIRALT";
inline constexpr int32_t kStage42CaptionFirstFrame = 8;
inline constexpr int32_t kStage42CaptionEvery = 4;
inline constexpr int32_t kStage42CaptionClearFrame = 320;

// It keeps 540 px from the mech for the first half of every 1200 frames,
// 400 px for the second, and never walks left of x 672.
inline constexpr int32_t kStage42WalkerDistanceCycle = 1200;
inline constexpr int32_t kStage42WalkerFarHalf = 600;
inline constexpr double kStage42WalkerFarDistance = 540;
inline constexpr double kStage42WalkerNearDistance = 400;
inline constexpr double kStage42WalkerLeftmostTarget = 672;
// With its core gone it staggers left to this x and collapses there.
inline constexpr double kStage42WalkerCollapseX = 736;
// The walker stands 600 px below its map cell, on the lowered lift.
inline constexpr double kStage42WalkerBelowCell = 600;
// The flying form leaves the wreck on this frame of the collapse, into the
// fixed slot 45 places after the start of band 1.
inline constexpr int32_t kStage42ReleaseFrame = 48;
inline constexpr int16_t kStage42FlyingBossSlotParam = -45;
// The floor it leaves through: columns 7-17 of rows 89-96 are opened.
inline constexpr int16_t kStage42OpenedFirstCol = 7, kStage42OpenedLastCol = 17;
inline constexpr int16_t kStage42OpenedFirstRow = 89, kStage42OpenedLastRow = 96;
// The wreck is gone once the flight has begun and the view's top has
// climbed above this y.
inline constexpr double kStage42WreckGoneAboveY = 2450;

// What the walker keeps in its scratch fields. 1: choose a new point to
// walk to this frame; the sum of its lasers' triggers (non-zero while one
// charges or fires); the back launcher's trigger (the rocket fist is out);
// the front forearm's trigger (its attack, 0 idle).
inline int32_t& Stage42WalkerChooseTarget(Enemy& walker) { return walker.work0; }
inline int32_t& Stage42WalkerLasersBusy(Enemy& walker) { return walker.work1; }
inline int32_t Stage42WalkerLasersBusy(const Enemy& walker) { return walker.work1; }
inline int32_t& Stage42WalkerRocketFistOut(Enemy& walker) { return walker.work2; }
inline int32_t Stage42WalkerRocketFistOut(const Enemy& walker) { return walker.work2; }
inline int32_t& Stage42WalkerArmAttack(Enemy& walker) { return walker.work3; }
inline int32_t Stage42WalkerArmAttack(const Enemy& walker) { return walker.work3; }
// Its subState: 1 once the flying form has left the wreck (the parts then
// remove themselves).
inline constexpr int16_t kStage42WalkerReleased = 1;

// A thigh's foot lift (non-zero while its foot is off the ground), and the
// front hip's step pause (24 frames counted down): the leg animation keeps
// both, the walker reads them to time its strides.
inline int32_t Stage42ThighFootLift(const EnemyPart& thigh) { return thigh.work0; }

void UpdateStage42WalkerBoss(Enemy& walker);  // enemy type 24

void RegisterStage42WalkerBoss();
