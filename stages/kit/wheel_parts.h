// The wheels of the railway stages (18-20): the small train wheel that lifts
// and cars roll on, and the giant wheel's hub and sixteen spokes, which the
// stage-18 saw is built from as well. The parts keep their rolling angle in
// `phase`.
//
// Each stage that shows them routes the part types from its own
// registration (RouteWheelParts for the three, or the train wheel alone).
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"

// The part types on the stages that carry them.
inline constexpr int16_t kTrainWheelPartType = 24;
inline constexpr int16_t kWheelHubPartType = 25;
inline constexpr int16_t kWheelSpokePartType = 26;

// How far a body riding on train wheels is bobbed over its rails (px). The
// body moves, its wheels stay on the rails.
inline int32_t& RideBob(Enemy& body) { return body.work1; }
inline int32_t RideBob(const Enemy& body) { return body.work1; }

// Four wheels under a car or lift 192 px long, and eight under one twice
// that long, each group turned to its own four start angles.
inline constexpr PartTreeRow kFourTrainWheels[] = {
    {PartList::kBack, 0, kTrainWheelPartType, -80, 22, 0, -1, 0},
    {PartList::kBack, 1, kTrainWheelPartType, -27, 22, 128, -1, 0},
    {PartList::kBack, 2, kTrainWheelPartType, 27, 22, 192, -1, 0},
    {PartList::kBack, 3, kTrainWheelPartType, 80, 22, 368, -1, 0},
};
inline constexpr PartTreeRow kEightTrainWheels[] = {
    {PartList::kBack, 0, kTrainWheelPartType, -176, 22, 0, -1, 0},
    {PartList::kBack, 1, kTrainWheelPartType, -123, 22, 128, -1, 0},
    {PartList::kBack, 2, kTrainWheelPartType, -69, 22, 192, -1, 0},
    {PartList::kBack, 3, kTrainWheelPartType, -16, 22, 368, -1, 0},
    {PartList::kBack, 4, kTrainWheelPartType, 16, 22, 0, -1, 0},
    {PartList::kBack, 5, kTrainWheelPartType, 69, 22, 128, -1, 0},
    {PartList::kBack, 6, kTrainWheelPartType, 123, 22, 192, -1, 0},
    {PartList::kBack, 7, kTrainWheelPartType, 176, 22, 368, -1, 0},
};

// The giant wheel: its hub in back-list slot 0 and sixteen spokes in slots
// 1-16 hung on the hub, 128 px out and 64 units apart. False when the part
// pool ran full (the owner is then freed).
inline constexpr int16_t kWheelHubSlot = 0;
inline constexpr int16_t kWheelSpokeCount = 16;
inline constexpr double kWheelSpokeReach = 128;
bool BuildWheelHubAndSpokes(Enemy& owner);

// A fan of flying debris from left-up to right-up: one decelerating piece
// (effect kinds 5-7) at (x, y) in layer 1, its speed (random % speedRange +
// speedBase) / speedDivisor. Draws speed, way, spin, kind in that order.
void SpawnFlyingDebris(double x, double y, int32_t speedRange, int32_t speedBase,
                       int32_t speedDivisor);

void UpdateStage18TrainWheelPart(EnemyPart& wheel);  // part type 24, stages 18-20
void UpdateStage18WheelHubPart(EnemyPart& hub);      // part type 25, stages 18 and 19
void UpdateStage18WheelSpokePart(EnemyPart& spoke);  // part type 26, stages 18 and 19

// Routes the three wheel parts on a stage (18 and 19; 20 takes only the
// train wheel, routing it itself).
void RouteWheelParts(int16_t stage);
