// Stage 9: down the shaft under the spider. The gear lift of stage 4 here
// rides down, from the upper landing to its lower stop at y 3008. When it
// starts, a six-legged spider drops in from above and hangs over the deck,
// between 320 and 470 px above it, sinking with it. Its head (the weak
// point) charges and fires twin beams, two cannons under the body fire short
// bursts and two hatches throw fire bombs that burst on the deck into flame
// emitters crawling along it. A fight runs through a 2100-frame cycle:
// beams, bursts and bombs; a pause; bombs at a faster rate; a pause. When the
// head is destroyed the spider's wreck falls onto the deck and breaks the
// lift: lift and wreck plunge to the shaft's floor.
//
// Stage-script values on stage 9:
//   StageEventFlags[0]  -1 from the load; 0 once the lift starts, 1 at its
//                       lower stop. The spider hangs idle while it is -1.
//   StageEventFlags[1]  the lift's phase: 0 waiting, 1 descending, 2 at the
//                       lower stop, 3 falling, 4 crashed on the shaft floor
//   StageScratch[0]     the lift's vertical speed this frame
//   LiftLevel           the deck's height (the lift's y less 32 at the frame
//                       start); the wreck writes -999 when it lands on it
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"

void UpdateStage09GearLift(Enemy& lift);                   // enemy type 24
void UpdateStage09SpiderBoss(Enemy& spider);               // enemy type 25
void UpdateStage09SpiderLegUpperPart(EnemyPart& part);     // part type 24
void UpdateStage09SpiderLegLowerPart(EnemyPart& part);     // part type 25
void UpdateStage09SpiderHeadPart(EnemyPart& part);         // part type 26
void UpdateStage09SpiderCannonPart(EnemyPart& part);       // part type 27
void UpdateStage09SpiderHatchPart(EnemyPart& part);        // part type 28
void UpdateStage09FireBombBullet(EnemyBullet& bullet);     // bullet kind 16
void UpdateStage09FlameBullet(EnemyBullet& bullet);        // bullet kind 17
void UpdateStage09FlameEmitterBullet(EnemyBullet& bullet); // bullet kind 18
void UpdateStage09SmallShotBullet(EnemyBullet& bullet);    // bullet kind 19

// The lift's lower stop, and where a broken lift comes to rest on the shaft's
// floor.
inline constexpr double kStage09LiftLowerStopY = 3008.0;
inline constexpr double kStage09LiftFloorY = 3136.0;
// The stretch of the deck the flame emitters crawl along (the shaft's walls).
inline constexpr double kStage09DeckLeftX = 448.0;
inline constexpr double kStage09DeckRightX = 832.0;

// Phases of the descending lift (ShaftLiftPhase, copied into StageEventFlags[1]).
enum Stage09LiftPhase : int32_t {
  STAGE09_LIFT_WAITING = 0,
  STAGE09_LIFT_DESCENDING = 1,
  STAGE09_LIFT_AT_STOP = 2,
  STAGE09_LIFT_FALLING = 3,
  STAGE09_LIFT_CRASHED = 4,
};

// What the stage's records keep in their scratch fields.
// The lift's phase.
inline int32_t& ShaftLiftPhase(Enemy& lift) { return lift.work0; }
// The spider: 1 while it rises against the lift (it has come within 320 px
// of the deck), 0 while it sinks faster than the lift (from 470 px).
inline int32_t& SpiderRising(Enemy& spider) { return spider.work0; }
// The hatch that throws next: 0 the one of front slot 0, 1 that of slot 1.
inline int32_t& SpiderNextHatch(Enemy& spider) { return spider.work1; }
// A leg segment's start frame, the parameter it was built with: it tells
// the side (odd on the far side of the body) and the end (6 and up on the
// right) of its leg.
inline int32_t& SpiderLegStartFrame(EnemyPart& leg) { return leg.work3; }
// The reach of a foot segment to the ground, 54 px.
inline double& SpiderFootReach(EnemyPart& foot) { return foot.value3; }
// The head: 40 while it charges or fires; nothing in the fight reads it.
inline int32_t& SpiderHeadBusyMark(EnemyPart& head) { return head.work2; }
// 1 once its live beams are out: the guide beams linked to it then go out.
inline int32_t& SpiderLiveBeamsOut(EnemyPart& head) { return head.work3; }
// A cannon's count through its burst (0: no burst under way).
inline int32_t& SpiderCannonBurst(EnemyPart& cannon) { return cannon.work0; }
// Frames since a hatch was told to throw (0 while it is shut or closing).
inline int32_t& SpiderHatchOpenFrames(EnemyPart& hatch) { return hatch.work0; }
// A fire bomb's horizontal speed, worn down by the air.
inline double& FireBombDriftSpeed(EnemyBullet& bomb) { return bomb.value0; }

// The spider's fight cycle (`subState` once it has dropped in; -1 before).
enum Stage09SpiderPhase : int16_t {
  SPIDER_ENTRY = -1,
  SPIDER_ATTACK = 0,
  SPIDER_PAUSE = 1,
  SPIDER_BOMBING = 2,
  SPIDER_REST = 3,
};

// The spider's tree in build order; a row's parameter is the part's start
// frame. Front rows hang on the body.
inline constexpr int kSpiderPartCount = 23;
extern const PartTreeRow kSpiderParts[kSpiderPartCount];

void RegisterStage09SpiderBoss();
