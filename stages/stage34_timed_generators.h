// Stage 34: three kinds of invisible generators release the AREA's flyers
// and walkers on fixed clocks (the third warning of each release with a
// DANGER sign), each holding the must-kill count while it works; and
// scaffolds hang over the gaps as solid platforms that collapse as soon as
// the mech steps on them, bursting in a shower of dust and leaving their two
// broken uprights standing in front of the play. The stage ends at its goal.
//
// The generators keep the scratch fields every generator keeps
// (stages/kit/enemy_generator.h): GeneratorTicks, HandedWalkDir,
// HandedPushDir.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

inline constexpr int16_t kStage34GeneratorAType = 24;
inline constexpr int16_t kStage34GeneratorBType = 25;
inline constexpr int16_t kStage34GeneratorCType = 26;
inline constexpr int16_t kStage34ScaffoldType = 27;

// Generator A: a release every 200 frames of its clock at 160 (flyer,
// flyer, large flyer), done at the fourth (frame 760).
inline constexpr int32_t kStage34GeneratorACycle = 200;
inline constexpr int32_t kStage34GeneratorATick = 160;
// Generator B: every 400 frames at 120 (flyer, large flyer), done with its
// second (frame 520). It stands 16 px right of its map cell.
inline constexpr int32_t kStage34GeneratorBCycle = 400;
inline constexpr int32_t kStage34GeneratorBTick = 120;
inline constexpr double kStage34GeneratorBShiftX = 16;
// Generator C: every 200 frames at 110, five walkers and crawling bombs,
// done with the fifth (frame 910); the first four are warned of at 50. Its
// order depends on whether it stands at x 4480 or beyond.
inline constexpr int32_t kStage34GeneratorCCycle = 200;
inline constexpr int32_t kStage34GeneratorCTick = 110;
inline constexpr int32_t kStage34GeneratorCWarnTime = 50;
inline constexpr int32_t kStage34GeneratorCWarnings = 4;
inline constexpr double kStage34FarGeneratorX = 4480;

// Generator C: 1 when it stands at x 4480 or beyond, else 0.
inline int32_t& Stage34GeneratorStandsFar(Enemy& g) { return g.work3; }
inline int32_t Stage34GeneratorStandsFar(const Enemy& g) { return g.work3; }

// A scaffold's map parameter, which is its picture: 0 stands intact and
// bursts as it gives way, 1 is already collapsing and just drops; 2 and 3
// are the left and right broken uprights a burst leaves.
enum Stage34ScaffoldPicture : int16_t {
  SCAFFOLD_INTACT = 0,
  SCAFFOLD_COLLAPSING = 1,
  SCAFFOLD_LEFT_UPRIGHT = 2,
  SCAFFOLD_RIGHT_UPRIGHT = 3,
};
// 1 once the mech has stepped on it (it drops), else 0.
inline int32_t& ScaffoldGivenWay(Enemy& scaffold) { return scaffold.work0; }
inline int32_t ScaffoldGivenWay(const Enemy& scaffold) { return scaffold.work0; }

void UpdateStage34EnemyGeneratorA(Enemy& generator);  // enemy type 24
void UpdateStage34EnemyGeneratorB(Enemy& generator);  // enemy type 25
void UpdateStage34EnemyGeneratorC(Enemy& generator);  // enemy type 26
void UpdateStage34FallingScaffold(Enemy& scaffold);   // enemy type 27

void RegisterStage34TimedGenerators();
