// The standard enemies of AREA 1 (stages 1-12): the troopers (types 0 and 1),
// the heavy walker (2), the walker (3), the heavy gunner (4), the crawler
// bomb (5), the turrets (6 and 16) and the fliers: drone (7), bomber (10) and
// missile carrier (11); and the heavy trooper with its mortar (type 8), which
// AREAs 1, 2 and 3 share.
//
// Each takes its enemy record once per frame: state 1 sets it up (state 2
// first, then its body, then its parts), state 2 is its life, state 3 its
// death, and the walkers that leave a wreck fall in state 4 (the turrets lie
// in state 5). The map parameter arrives in `frame`.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// What the bomber keeps in its record's scratch fields (beside the frames of
// its phase and whether it has been on screen, as every flier): the angle
// of its dive, taken when it decides to dive; 1 once it hovers above the mech.
inline int32_t& BomberDiveAngle(Enemy& bomber) { return bomber.work1; }
inline int32_t& BomberHovering(Enemy& bomber) { return bomber.work2; }

// The missile carrier: 4 once its bomb has gone (the empty carrier's
// pictures lie 4 further on), else 0; the frames counted since it last
// passed over the mech, toward the drop.
inline int32_t& CarrierBombDropped(Enemy& carrier) { return carrier.work1; }
inline int32_t& CarrierDropCount(Enemy& carrier) { return carrier.work2; }

void UpdateArea1Type00Trooper(Enemy& enemy);
void UpdateArea1Type01Trooper(Enemy& enemy);
void UpdateArea1Type02HeavyWalker(Enemy& enemy);
void UpdateArea1Type03Walker(Enemy& enemy);
void UpdateArea1Type04HeavyGunner(Enemy& enemy);
void UpdateArea1Type05CrawlerBomb(Enemy& enemy);
void UpdateArea1Type06Turret(Enemy& enemy);
void UpdateArea1Type07Drone(Enemy& enemy);
void UpdateArea1Type08HeavyTrooper(Enemy& enemy);
void UpdateArea1Type10Bomber(Enemy& enemy);
void UpdateArea1Type11MissileCarrier(Enemy& enemy);

// The crawler's and the bomber's end, which stage 40's diving drone shares:
// a blast that hurts the mech (a shake, a hostile blast shot at the body,
// an explosion where it can be seen, a sound), and the record is freed.
void DieInBlast(Enemy& enemy);

// The bomber's steps that stage 40's diving drone shares. The bob on the
// spot: its speed swings between +0.8 and -0.8 by 0.02 a frame along its
// heading, `lowGravity` keeping the way it swings.
void BobBomberOnTheSpot(Enemy& bomber);
// Phase 1: it brakes to a stop, then turns its body onto its dive angle by
// 24 a frame, heading as it faces; aligned, it lights its exhaust (back
// part 0) and dives (phase 2).
void TurnBomberIntoDive(Enemy& bomber);
// One frame of the dive: it keeps turning onto its dive angle and speeds up
// toward 8, by 1.6, 0.8, 0.4, 0.2 and then 0.1 a frame.
void SpeedBomberDive(Enemy& bomber);
void UpdateArea1Type16Turret(Enemy& enemy);

// Routes the AREA-1 enemies and parts, the heavy trooper for every AREA that
// uses it (AREAs 1-3) and the part behaviours several AREAs share.
void RegisterArea1Behaviours();
