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

#include <cstdint>

#include "world/enemy_pools.h"

// What the enemies of AREA 2 keep in their records' scratch fields.
// The wrecks of the walkers (types 3 and 14): 1 once the wreck has landed on
// the scrolling floor and rides it.
inline int32_t& WreckOnScrollingFloor(Enemy& wreck) { return wreck.work0; }
// The shielded heavy walker (14): which of its guns may fire next (0 the
// grenade gun, 1 the machine gun; the guns hand it over), and a copy of the
// machine gun's trigger taken at the start of every frame.
inline int32_t& ShieldWalkerGunTurn(Enemy& walker) { return walker.work0; }
inline int32_t& MachineGunTriggerCopy(Enemy& walker) { return walker.work3; }
// The pod (18): where it is (POD_HIDDEN, POD_COMING_OUT, POD_OUT), and the
// frames of a nearby alarm counted toward coming out.
inline int32_t& PodPosition(Enemy& pod) { return pod.work0; }
inline int32_t& PodAlarmFrames(Enemy& pod) { return pod.work1; }
// The sensor car (19): its map parameter (0 drives left, else right), its
// wheel count 0-11, the frames left of the pause after it reverses, and the
// offset of its blinking pictures (0 or 4).
inline int32_t& CarStartParam(Enemy& car) { return car.work0; }
inline int32_t& CarWheelCount(Enemy& car) { return car.work1; }
inline int32_t& CarPauseLeft(Enemy& car) { return car.work2; }
inline int32_t CarPauseLeft(const Enemy& car) { return car.work2; }
inline int32_t& CarBlinkOffset(Enemy& car) { return car.work3; }
inline int32_t CarBlinkOffset(const Enemy& car) { return car.work3; }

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
