// The enemy side's pictures: the AREA set (standard enemies, parts, missiles,
// bullets, beams and the AREA's blast and effects), kept while consecutive
// stages lie in one AREA, and the stage set (the stage-specific rows),
// replaced at every new stage. The lists are in core/picture_loads.h, the
// tables they fill in core/pictures.h.
#pragma once

#include <cstdint>

// 1 once a stage set has been loaded, 0 after its free.
inline uint8_t StagePicturesLoaded = 0;

// Loads the AREA set of the stage's AREA unless it is the loaded one
// (AreaIndex); another loaded AREA set is freed first.
void LoadAreaEnemyGraphics(int16_t stage);
// Frees the AREA set when one is loaded: the enemy, part, missile, bullet and
// beam tables whole (the stage rows of the first three with them), shot rows
// 3 and 15 and effect rows 16 and 17; AreaIndex -1.
void FreeAreaEnemyGraphics();
// Frees the stage set, loads the stage's own, and sets StagePicturesLoaded
// (also for a stage that loads nothing).
void LoadStageEnemyGraphics(int16_t stage);
// Frees the stage set when one is loaded: enemy and part rows 24-34, bullet
// rows 16-25, effect rows 30-32.
void FreeStageEnemyGraphics();
