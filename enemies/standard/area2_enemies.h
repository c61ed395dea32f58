// The standard enemies of AREA 2 (stages 13-24): the trooper (type 1), the
// heavy walker with its missile hatch (2), the six-legged walker (3), the
// leaping crawler bomb (5), the turrets (6 and 16), the drone (7), the
// leaping trooper (9), the gunship (10), the shielded heavy walker (14) and
// the alarm system: the sensor (17), the pod (18) and the sensor car (19).
//
// Each handler takes its enemy record and runs its set-up on state 1, its
// life on state 2 and its death from state 3 on. The enemy update calls them
// through the routing tables (and a few stage objects run one on their own
// record). Type 8 of AREA 2 is the heavy trooper of AREA 1; the gates, walls,
// mines, message triggers and item placers are the furniture of every AREA.
#pragma once

#include "world/enemy_pools.h"

void UpdateArea2Type01Trooper(Enemy& enemy);
void UpdateArea2Type02HeavyWalker(Enemy& enemy);
void UpdateArea2Type03Walker(Enemy& enemy);
void UpdateArea2Type05CrawlerBomb(Enemy& enemy);
void UpdateArea2Type06Turret(Enemy& enemy);
void UpdateArea2Type07Drone(Enemy& enemy);
void UpdateArea2Type09Trooper(Enemy& enemy);
void UpdateArea2Type10Gunship(Enemy& enemy);
void UpdateArea2Type14HeavyWalker(Enemy& enemy);
void UpdateArea2Type16Turret(Enemy& enemy);
void UpdateArea2Type17Sensor(Enemy& enemy);
void UpdateArea2Type18Pod(Enemy& enemy);
void UpdateArea2Type19SensorCar(Enemy& enemy);

// Routes the enemy and part behaviours of AREA 2 (AreaIndex 1) that are its
// own; RegisterStandardBehaviours runs it once at start-up.
void RegisterArea2Behaviours();
