// The standard enemies of AREA 3 (stages 25-36): the walking enemies (the
// rifle trooper, the two-legged heavy walker, the six-legged walkers on floor
// and ceiling, the crawler bombs, the large six-legged walkers and the
// twelve-legged heavy walker) and the two flyers (the drone that rams the
// mech in a spinning dash and the gunship that fires a fan of lobbed
// bullets). The heavy trooper of type 8 is shared with AREAs 1 and 2, the
// sky lightning of types 0 and 16 lives in sky_lightning.h.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// What the enemies of AREA 3 keep in their records' scratch fields (the
// flyers' phase frames, spin and strike counts are every flyer's, in
// flier_frame.h).
// The rifle trooper (1): frames of its rifle's recoil, set at each shot.
inline int32_t& RifleRecoilFrames(Enemy& trooper) { return trooper.work0; }
// The walkers that may hang from ceilings and walls: the previous frame's
// pushOutDir, so the frame it ends can hold the walker still (their wrecks
// clear it).
inline int32_t& PushOutDirBefore(Enemy& walker) { return walker.work0; }
// The gunship (11): frames left before it may line up another volley.
inline int32_t& GunshipVolleyPause(Enemy& gunship) { return gunship.work1; }

void UpdateArea3Type01Trooper(Enemy& enemy);
void UpdateArea3Type02HeavyWalker(Enemy& enemy);
void UpdateArea3Type03Walker(Enemy& enemy);
void UpdateArea3Type04CeilingWalker(Enemy& enemy);
void UpdateArea3Type05CrawlerBomb(Enemy& enemy);
void UpdateArea3Type06CeilingCrawler(Enemy& enemy);
void UpdateArea3Type07Flyer(Enemy& enemy);
void UpdateArea3Type09Walker(Enemy& enemy);
void UpdateArea3Type10CeilingWalker(Enemy& enemy);
void UpdateArea3Type11Flyer(Enemy& enemy);
void UpdateArea3Type14HeavyWalker(Enemy& enemy);

// Routes every standard enemy and part behaviour of AREA 3 (AreaIndex 2).
void RegisterArea3Behaviours();
