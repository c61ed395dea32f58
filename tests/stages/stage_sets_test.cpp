// The routing of the stage sets: every enemy, part, bullet and effect handler
// of the stages built so far sits in its table under the right type and stage,
// and nothing else is routed; and one call empties all four tables.
#include "stages/stage_sets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "enemies/stage_routing.h"
#include "enemies/standard/shared_parts.h"
#include "enemies/standard/standard_behaviours.h"
#include "stages/kit/collapsing_bridge.h"
#include "stages/stage01_lift_and_truck.h"
#include "stages/stage02_truck_ride.h"
#include "stages/stage03_trooper_generators.h"
#include "stages/stage04_gear_lift_and_flying_boss.h"
#include "stages/stage05_crushers_and_cannons.h"
#include "stages/stage06_background_battle.h"
#include "stages/stage07_walker_boss.h"
#include "stages/stage08_footholds_and_cliffs.h"
#include "stages/stage09_spider_boss.h"
#include "stages/stage10_conveyors_and_gear_lift.h"
#include "stages/stage11_pile_bunker_boss.h"
#include "stages/stage12_carrier_departure.h"
#include "stages/stage13_carrier_arrival.h"
#include "stages/stage14_bursting_buildings.h"
#include "stages/stage15_wire_arm_boss.h"
#include "stages/stage16_wave_generators.h"
#include "stages/stage17_four_legged_walker.h"
#include "stages/stage18_falling_platforms_and_saw.h"
#include "stages/stage19_gun_walker_boss.h"
#include "stages/stage19_train_and_wheel.h"
#include "stages/stage20_sliding_platforms.h"
#include "stages/stage21_leaping_boss.h"
#include "stages/stage22_tentacle_boss.h"
#include "stages/stage22_tentacles.h"
#include "stages/stage23_fire_climb.h"
#include "stages/stage24_fortress_escape.h"
#include "stages/stage25_catapult_and_flyers.h"
#include "stages/stage26_arm_and_hatches.h"
#include "stages/stage27_explosion_wall_and_hatches.h"
#include "stages/stage28_airship_scene.h"
#include "stages/stage29_aircraft_boss.h"
#include "stages/stage30_drop_ship.h"
#include "stages/stage31_belts_and_presses.h"
#include "stages/stage32_blade_boss.h"
#include "stages/stage34_timed_generators.h"
#include "stages/stage35_giant_walker.h"
#include "stages/stage37_air_battle.h"
#include "stages/stage37_beams_and_directors.h"
#include "stages/stage37_boss_mech.h"
#include "stages/stage37_carrier_battle.h"
#include "stages/stage37_carriers.h"
#include "stages/stage37_gunship_and_trooper.h"
#include "stages/stage37_wave_spawner.h"
#include "stages/stage38_allied_carrier.h"
#include "stages/stage38_background_battle.h"
#include "stages/stage38_fortress_wall.h"
#include "stages/stage38_trooper_robots.h"
#include "stages/stage38_wall_cannons.h"
#include "stages/stage39_walker_boss.h"
#include "stages/stage40_staircase_lift.h"
#include "stages/stage41_shaft_lift.h"
#include "stages/stage42_bullets_and_smoke.h"
#include "stages/stage42_flight.h"
#include "stages/stage42_flying_boss.h"
#include "stages/stage42_frame_parts.h"
#include "stages/stage42_walker_boss.h"
#include "stages/stage42_weapon_parts.h"
#include "stages/stage43_closing_scene.h"
#include "stages/kit/flyer_generator.h"
#include "stages/kit/wheel_parts.h"

namespace {

enum class Record { kEnemy, kPart, kBullet, kEffect };

// Handlers of the four tables compared as one pointer type.
using AnyHandler = void (*)();
template <typename Handler>
AnyHandler Any(Handler handler) {
  return reinterpret_cast<AnyHandler>(handler);
}

struct Route {
  Record record;
  int32_t type;  // enemy or part type, bullet or effect kind
  std::vector<int16_t> stages;
  AnyHandler handler;
  const char* name;
};

#define ROUTE(record, type, stages, handler) \
  Route { Record::record, type, stages, Any(handler), #handler }
#define STAGES(...) \
  std::vector<int16_t> { __VA_ARGS__ }

// One row per routing line of each stage set built so far. A handler that
// several stages reach lists them all, the later stages that reuse it (24's
// escape, 35's debris) included.
const std::vector<Route> kRoutes = {
    // Stage 1: drop container, leg pod, truck and lift.
    ROUTE(kEnemy, 24, STAGES(1), UpdateStage01DropContainer),
    ROUTE(kEnemy, 25, STAGES(1), UpdateStage01LegPod),
    ROUTE(kEnemy, 26, STAGES(1), UpdateStage01Truck),
    ROUTE(kEnemy, 27, STAGES(1), UpdateStage01Lift),
    ROUTE(kPart, 24, STAGES(1), UpdateStage01LiftDeckPart),
    ROUTE(kPart, 25, STAGES(1), UpdateStage01PodLegPart),
    ROUTE(kPart, 26, STAGES(1), UpdateStage01TruckWheelPart),
    ROUTE(kEffect, 30, STAGES(1, 12, 36), UpdateStage01DustEffect),
    // Stage 2: truck ride and wall.
    ROUTE(kEnemy, 26, STAGES(2), UpdateStage02Truck),
    ROUTE(kEnemy, 27, STAGES(2), UpdateStage02Wall),
    ROUTE(kPart, 24, STAGES(2), UpdateStage02TruckWheelPart),
    // Stage 3: trooper generators.
    ROUTE(kEnemy, 24, STAGES(3), UpdateStage03EnemyGeneratorH),
    ROUTE(kEnemy, 25, STAGES(3), UpdateStage03EnemyGeneratorV),
    // Stage 4: gear lift, riders and the flying boss.
    ROUTE(kEnemy, 24, STAGES(4), UpdateStage04GearLift),
    ROUTE(kEnemy, 25, STAGES(4), UpdateStage04Boss),
    ROUTE(kEnemy, 26, STAGES(4), UpdateStage04EnemyGenerator),
    ROUTE(kEnemy, 27, STAGES(4), UpdateStage04LiftDrone),
    ROUTE(kEnemy, 28, STAGES(4), UpdateStage04LiftBomber),
    ROUTE(kEnemy, 29, STAGES(4), UpdateStage04Trooper),
    ROUTE(kPart, 24, STAGES(4), UpdateStage04BossJetPart),
    ROUTE(kPart, 25, STAGES(4), UpdateStage04BossWingPart),
    ROUTE(kPart, 26, STAGES(4), UpdateStage04BossHatchPart),
    ROUTE(kPart, 27, STAGES(4), UpdateStage04BossGunPart),
    // Stage 5: lifts, cannons, launchers, crushers, generators, steam.
    ROUTE(kEnemy, 24, STAGES(5), UpdateStage05Lift),
    ROUTE(kEnemy, 25, STAGES(5), UpdateStage05TwinCannon),
    ROUTE(kEnemy, 26, STAGES(5), UpdateStage05MissileLauncher),
    ROUTE(kEnemy, 27, STAGES(5), UpdateStage05CeilingCrusher),
    ROUTE(kEnemy, 28, STAGES(5), UpdateStage05EnemyGeneratorA),
    ROUTE(kEnemy, 29, STAGES(5), UpdateStage05EnemyGeneratorB),
    ROUTE(kEnemy, 30, STAGES(5), UpdateStage05SteamVent),
    ROUTE(kPart, 24, STAGES(5), UpdateStage05TurretBarrelPart),
    ROUTE(kEffect, 30, STAGES(5), UpdateStage05SteamEffect),
    // Stage 6: the background battle and the falling debris.
    ROUTE(kEnemy, 25, STAGES(6), UpdateStage06BattleAnchor),
    ROUTE(kEnemy, 26, STAGES(6), UpdateStage06BackgroundBossCraft),
    ROUTE(kEnemy, 27, STAGES(6), UpdateStage06AllyMech),
    ROUTE(kEnemy, 28, STAGES(6), UpdateStage06BackgroundShotSprite),
    ROUTE(kEnemy, 29, STAGES(6), UpdateStage06BackgroundExplosion),
    ROUTE(kEnemy, 30, STAGES(6), UpdateStage06BackgroundExplosion),
    ROUTE(kEnemy, 31, STAGES(6), UpdateStage06BackgroundExplosion),
    ROUTE(kEnemy, 32, STAGES(6), UpdateStage06BackgroundBlast),
    ROUTE(kEnemy, 33, STAGES(6), UpdateStage06BattleSpawner),
    ROUTE(kPart, 24, STAGES(6), UpdateStage06BossCraftLaserPart),
    ROUTE(kPart, 25, STAGES(6), UpdateStage06BossCraftJetPart),
    ROUTE(kPart, 26, STAGES(6), UpdateStage06BossCraftGlowPart),
    ROUTE(kPart, 27, STAGES(6), UpdateStage06BossCraftOverlayPart),
    ROUTE(kPart, 33, STAGES(6, 8), UpdateStage06AllyJetFlamePart),
    ROUTE(kEffect, 30, STAGES(6, 7, 8, 35), UpdateStage06FallingDebrisEffect),
    // The collapsing bridge of stages 6 to 8.
    ROUTE(kEnemy, 24, STAGES(6, 7, 8), UpdateStage06CollapsingBridge),
    ROUTE(kPart, 31, STAGES(6, 7, 8), UpdateStage06BridgeGirderPart),
    ROUTE(kPart, 32, STAGES(6, 7, 8), UpdateStage06BridgeStrutPart),
    // Stage 7: the walker boss.
    ROUTE(kEnemy, 25, STAGES(7), UpdateStage07Boss),
    ROUTE(kPart, 24, STAGES(7), UpdateStage07BossLegSegmentPart),
    ROUTE(kPart, 25, STAGES(7), UpdateStage07BossArmPart),
    ROUTE(kPart, 26, STAGES(7), UpdateStage07BossBodyPart),
    ROUTE(kPart, 27, STAGES(7), UpdateStage07BossExtendingPart),
    ROUTE(kPart, 28, STAGES(7), UpdateStage07BossCorePart),
    ROUTE(kPart, 29, STAGES(7), UpdateStage07BossLaserCannonPart),
    ROUTE(kPart, 30, STAGES(7), UpdateStage07BossShoulderPart),
    ROUTE(kBullet, 16, STAGES(7), UpdateStage07BossShotBullet),
    // Stage 8: the flying boss's return, footholds, cliffs and the raid.
    ROUTE(kEnemy, 25, STAGES(8), UpdateStage08Boss),
    ROUTE(kEnemy, 26, STAGES(8), UpdateStage08DelayedSpawner),
    ROUTE(kEnemy, 27, STAGES(8), UpdateStage08Foothold),
    ROUTE(kEnemy, 28, STAGES(8), UpdateStage08BattleAnchor),
    ROUTE(kEnemy, 29, STAGES(8), UpdateStage08Cliff),
    ROUTE(kEnemy, 30, STAGES(8), UpdateStage08WallBlast),
    ROUTE(kEnemy, 31, STAGES(8), UpdateStage08AllyMech),
    ROUTE(kEnemy, 32, STAGES(8), UpdateStage08Bomb),
    ROUTE(kEnemy, 33, STAGES(8), UpdateStage08BombBlast),
    ROUTE(kPart, 24, STAGES(8), UpdateStage08BossJetPart),
    ROUTE(kPart, 25, STAGES(8), UpdateStage08BossWingPart),
    ROUTE(kPart, 26, STAGES(8), UpdateStage08BossHatchPart),
    ROUTE(kPart, 27, STAGES(8), UpdateStage08BossGunPart),
    ROUTE(kPart, 34, STAGES(8), UpdateStage08CliffFragmentPart),
    // Stage 9: the descending gear lift and the spider boss.
    ROUTE(kEnemy, 24, STAGES(9), UpdateStage09GearLift),
    ROUTE(kEnemy, 25, STAGES(9), UpdateStage09SpiderBoss),
    ROUTE(kPart, 24, STAGES(9), UpdateStage09SpiderLegUpperPart),
    ROUTE(kPart, 25, STAGES(9), UpdateStage09SpiderLegLowerPart),
    ROUTE(kPart, 26, STAGES(9), UpdateStage09SpiderHeadPart),
    ROUTE(kPart, 27, STAGES(9), UpdateStage09SpiderCannonPart),
    ROUTE(kPart, 28, STAGES(9), UpdateStage09SpiderHatchPart),
    ROUTE(kBullet, 16, STAGES(9), UpdateStage09FireBombBullet),
    ROUTE(kBullet, 17, STAGES(9), UpdateStage09FlameBullet),
    ROUTE(kBullet, 18, STAGES(9), UpdateStage09FlameEmitterBullet),
    ROUTE(kBullet, 19, STAGES(9), UpdateStage09SmallShotBullet),
    // Stage 10: conveyor platforms and the gear lift with its riders.
    ROUTE(kEnemy, 24, STAGES(10), UpdateStage10MovingPlatform),
    ROUTE(kEnemy, 25, STAGES(10), UpdateStage10GearLift),
    ROUTE(kEnemy, 26, STAGES(10), UpdateStage10EnemyGenerator),
    ROUTE(kEnemy, 27, STAGES(10), UpdateStage10LiftDrone),
    ROUTE(kEnemy, 28, STAGES(10), UpdateStage10LiftBomber),
    // Stage 11: the pile-bunker boss mech.
    ROUTE(kEnemy, 24, STAGES(11), UpdateStage11Boss),
    ROUTE(kPart, 24, STAGES(11), UpdateStage11BossLegPart),
    ROUTE(kPart, 25, STAGES(11), UpdateStage11BossArmPart),
    ROUTE(kPart, 26, STAGES(11), UpdateStage11BossPileBunkerPart),
    ROUTE(kPart, 27, STAGES(11), UpdateStage11BossMissilePodPart),
    ROUTE(kPart, 28, STAGES(11), UpdateStage11BossDecorPart),
    ROUTE(kPart, 29, STAGES(11), UpdateStage11BossShoulderPart),
    // Stages 12 and 36: departure by carrier and lift.
    ROUTE(kEnemy, 24, STAGES(12, 36), UpdateStage12DropContainer),
    ROUTE(kEnemy, 25, STAGES(12, 36), UpdateStage12LegPod),
    ROUTE(kEnemy, 26, STAGES(12, 36), UpdateStage12Lift),
    ROUTE(kPart, 24, STAGES(12, 24, 36), UpdateStage12LiftDeckPart),
    ROUTE(kPart, 25, STAGES(12, 13, 24, 36), UpdateStage12PodLegPart),
    // Stage 13: arrival by carrier and lift.
    ROUTE(kEnemy, 24, STAGES(13), UpdateStage13DropContainer),
    ROUTE(kEnemy, 25, STAGES(13), UpdateStage13ExitContainer),
    ROUTE(kEnemy, 26, STAGES(13), UpdateStage13Lift),
    ROUTE(kPart, 24, STAGES(13), UpdateStage13LiftDeckPart),
    // Stage 14: bursting buildings.
    ROUTE(kEnemy, 24, STAGES(14), UpdateStage14BurstingBuilding),
    // Stage 15: the wire-arm boss mech.
    ROUTE(kEnemy, 24, STAGES(15), UpdateStage15Boss),
    ROUTE(kPart, 24, STAGES(15), UpdateStage15BossLegPart),
    ROUTE(kPart, 25, STAGES(15), UpdateStage15BossArmPart),
    ROUTE(kPart, 26, STAGES(15), UpdateStage15BossGunPart),
    ROUTE(kPart, 27, STAGES(15), UpdateStage15BossCannonArmPart),
    ROUTE(kPart, 28, STAGES(15), UpdateStage15BossWirePart),
    // Stage 16: flyer and ground-troop generators.
    ROUTE(kEnemy, 24, STAGES(16), UpdateStage16EnemyGeneratorA),
    ROUTE(kEnemy, 25, STAGES(16), UpdateStage16EnemyGeneratorB),
    ROUTE(kEnemy, 26, STAGES(16), UpdateStage16EnemyGeneratorC),
    // Stage 19: the train cars, the giant wheel and its debris, on the wheels
    // of the railway stages.
    ROUTE(kEnemy, 24, STAGES(19), UpdateStage19TrainCar),
    ROUTE(kEnemy, 25, STAGES(19), UpdateStage19GiantWheel),
    ROUTE(kEnemy, 27, STAGES(19), UpdateStage19LargeDebris),
    ROUTE(kEnemy, 28, STAGES(19), UpdateStage19SmallDebris),
    ROUTE(kPart, 24, STAGES(19), UpdateStage18TrainWheelPart),
    ROUTE(kPart, 25, STAGES(19), UpdateStage18WheelHubPart),
    ROUTE(kPart, 26, STAGES(19), UpdateStage18WheelSpokePart),
    // Stage 19: the gun walker on the train.
    ROUTE(kEnemy, 26, STAGES(19), UpdateStage19TrainBoss),
    ROUTE(kPart, 27, STAGES(19), UpdateStage19BossLegPart),
    ROUTE(kPart, 28, STAGES(19), UpdateStage19BossAimedGunPart),
    ROUTE(kPart, 29, STAGES(19), UpdateStage19BossFixedGunPart),
    ROUTE(kPart, 30, STAGES(19), UpdateStage19BossCannonPart),
    // Stage 18: hanging platforms, scaffold lifts and the giant saw.
    ROUTE(kEnemy, 24, STAGES(18), UpdateStage18HangingPlatform),
    ROUTE(kEnemy, 25, STAGES(18), UpdateStage18Lift),
    ROUTE(kEnemy, 26, STAGES(18), UpdateStage18GiantSaw),
    ROUTE(kPart, 24, STAGES(18), UpdateStage18TrainWheelPart),
    ROUTE(kPart, 25, STAGES(18), UpdateStage18WheelHubPart),
    ROUTE(kPart, 26, STAGES(18), UpdateStage18WheelSpokePart),
    ROUTE(kPart, 27, STAGES(18), UpdateStage18ChainPart),
    ROUTE(kEffect, 30, STAGES(18), UpdateStage18ChainShardEffect),
    // Stage 20: sliding platforms, their generator, the sensors and the car.
    ROUTE(kEnemy, 24, STAGES(20), UpdateStage20MovingPlatform),
    ROUTE(kEnemy, 25, STAGES(20), UpdateStage20EnemyGenerator),
    ROUTE(kEnemy, 26, STAGES(20), UpdateStage20Sensor),
    ROUTE(kEnemy, 27, STAGES(20), UpdateStage20TrainCar),
    ROUTE(kPart, 24, STAGES(20), UpdateStage18TrainWheelPart),
    // Stage 21: the leaping boss, its parts, rockets and bombs.
    ROUTE(kEnemy, 24, STAGES(21), UpdateStage21Boss),
    ROUTE(kPart, 24, STAGES(21), UpdateStage21BossLegPart),
    ROUTE(kPart, 25, STAGES(21), UpdateStage21BossArmPart),
    ROUTE(kPart, 26, STAGES(21), UpdateStage21BossHeavyArmPart),
    ROUTE(kPart, 27, STAGES(21), UpdateStage21BossLauncherPart),
    ROUTE(kPart, 28, STAGES(21), UpdateStage21BossTurretPart),
    ROUTE(kBullet, 16, STAGES(21), UpdateStage21MissileBullet),
    ROUTE(kBullet, 17, STAGES(21), UpdateStage21SplitBombBullet),
    ROUTE(kBullet, 18, STAGES(21), UpdateStage21BombBullet),
    // Stage 22: the blocks over the holes, the boss in the wall with its core,
    // glow and burnt-out picture, its body's picture and the rising fire.
    ROUTE(kEnemy, 24, STAGES(22), UpdateStage22BreakableBlock),
    ROUTE(kEnemy, 25, STAGES(22), UpdateStage22TentacleBoss),
    ROUTE(kEnemy, 27, STAGES(22), UpdateStage22RisingFire),
    ROUTE(kEnemy, 28, STAGES(22), UpdateStage22BossAnchor),
    ROUTE(kPart, 29, STAGES(22), UpdateStage22BossCorePart),
    ROUTE(kPart, 30, STAGES(22), UpdateStage22BossGlowPart),
    ROUTE(kPart, 31, STAGES(22), UpdateStage22BossFlashPart),
    // Stage 22: the boss's tentacles and their shells.
    ROUTE(kEnemy, 26, STAGES(22), UpdateStage22Tentacle),
    ROUTE(kPart, 24, STAGES(22), UpdateStage22TentacleSegmentPart),
    ROUTE(kPart, 25, STAGES(22), UpdateStage22TentacleGunPart),
    ROUTE(kPart, 26, STAGES(22), UpdateStage22TentacleJointPart),
    ROUTE(kPart, 27, STAGES(22), UpdateStage22TentacleTipPart),
    ROUTE(kPart, 28, STAGES(22), UpdateStage22TentaclePincerPart),
    ROUTE(kBullet, 16, STAGES(22), UpdateStage22LobbedShellBullet),
    // Stage 24: the escape by carrier and lift from the fortress's collapse.
    ROUTE(kEnemy, 24, STAGES(24), UpdateStage24DropContainer),
    ROUTE(kEnemy, 25, STAGES(24), UpdateStage24ExitContainer),
    ROUTE(kEnemy, 26, STAGES(24), UpdateStage24Lift),
    ROUTE(kEnemy, 27, STAGES(24), UpdateStage24FireRain),
    ROUTE(kEnemy, 28, STAGES(24), UpdateStage24Fortress),
    ROUTE(kEnemy, 29, STAGES(24), UpdateStage24LargeDebris),
    ROUTE(kEnemy, 30, STAGES(24), UpdateStage24SmallDebris),
    // Stage 25: the catapult launch, the flyers and the gunship.
    ROUTE(kEnemy, 24, STAGES(25), UpdateStage25FallingDebris),
    ROUTE(kEnemy, 25, STAGES(25), UpdateStage25LaunchCatapult),
    ROUTE(kEnemy, 26, STAGES(25), UpdateStage25CarrierDeck),
    ROUTE(kEnemy, 27, STAGES(25), UpdateStage25SmallFlyer),
    ROUTE(kEnemy, 28, STAGES(25), UpdateStage25JetFlyer),
    ROUTE(kEnemy, 29, STAGES(25), UpdateStage25Drone),
    ROUTE(kEnemy, 30, STAGES(25), UpdateStage25Gunship),
    ROUTE(kPart, 24, STAGES(25), UpdateStage25JetFlamePart),
    ROUTE(kPart, 25, STAGES(25), UpdateStage25MissilePodPart),
    ROUTE(kPart, 26, STAGES(25), UpdateStage25CarrierPart),
    ROUTE(kPart, 27, STAGES(25), UpdateStage25GunCoverPart),
    ROUTE(kBullet, 16, STAGES(25), UpdateStage25ShotBullet),
    ROUTE(kBullet, 17, STAGES(25), UpdateStage25LargeShotBullet),
    ROUTE(kBullet, 18, STAGES(25), UpdateStage25BombBullet),
    // Stages 31 and 33: belts of four speeds, presses, hidden turrets, wall
    // guns and generators, with the belts' and the turret's parts.
    ROUTE(kEnemy, 24, STAGES(31, 33), UpdateStage31ConveyorBelt),
    ROUTE(kEnemy, 25, STAGES(31, 33), UpdateStage31ConveyorBelt),
    ROUTE(kEnemy, 26, STAGES(31, 33), UpdateStage31ConveyorBelt),
    ROUTE(kEnemy, 27, STAGES(31, 33), UpdateStage31ConveyorBelt),
    ROUTE(kEnemy, 28, STAGES(31, 33), UpdateStage31Press),
    ROUTE(kEnemy, 29, STAGES(31, 33), UpdateStage31HiddenTurret),
    ROUTE(kEnemy, 30, STAGES(31, 33), UpdateStage31WallGun),
    ROUTE(kEnemy, 31, STAGES(31, 33), UpdateFlyerGenerator),
    ROUTE(kPart, 24, STAGES(31, 33), UpdateStage31BeltSegmentPart),
    ROUTE(kPart, 25, STAGES(31, 33), UpdateStage31BeltEndPart),
    ROUTE(kPart, 26, STAGES(31, 33), UpdateStage31PopupGunPart),
    // Stage 17: the four-legged walker and the bridge.
    ROUTE(kEnemy, 24, STAGES(17), UpdateStage17Boss),
    ROUTE(kEnemy, 25, STAGES(17), UpdateStage17BridgeSpan),
    ROUTE(kPart, 24, STAGES(17), UpdateStage17BossLegUpperPart),
    ROUTE(kPart, 25, STAGES(17), UpdateStage17BossLegLowerPart),
    ROUTE(kPart, 26, STAGES(17), UpdateStage17BossGunPart),
    ROUTE(kPart, 27, STAGES(17), UpdateStage17BossCannonPart),
    ROUTE(kPart, 28, STAGES(17), UpdateStage17BossMissilePodPart),
    ROUTE(kPart, 29, STAGES(17), UpdateStage17BridgeSectionPart),
    ROUTE(kBullet, 16, STAGES(17), UpdateStage17MissileBullet),
    ROUTE(kBullet, 17, STAGES(17), UpdateStage17ClusterBombBullet),
    ROUTE(kBullet, 18, STAGES(17), UpdateStage17BombletBullet),
    // Stage 23: the rising fire and the wall flamethrowers.
    ROUTE(kEnemy, 24, STAGES(23), UpdateStage23RisingFire),
    ROUTE(kEnemy, 25, STAGES(23), UpdateStage23WallFlamethrower),
    // Stage 26: the arm, the hatches, the shutters and the end wall.
    ROUTE(kEnemy, 24, STAGES(26), UpdateStage26MechanicalArm),
    ROUTE(kEnemy, 25, STAGES(26), UpdateStage26SlidingDoor),
    ROUTE(kEnemy, 26, STAGES(26), UpdateStage26CollapsingWall),
    ROUTE(kEnemy, 27, STAGES(26), UpdateStage26Shutter),
    ROUTE(kEnemy, 28, STAGES(26), UpdateStage26WallHatch),
    ROUTE(kEnemy, 29, STAGES(26), UpdateStage26WallHatchB),
    ROUTE(kPart, 24, STAGES(26), UpdateStage26ArmSegmentPart),
    ROUTE(kPart, 25, STAGES(26), UpdateStage26ArmHandPart),
    ROUTE(kPart, 26, STAGES(26), UpdateStage26WallBeamPart),
    ROUTE(kPart, 27, STAGES(26), UpdateStage26ArmCorePart),
    // Stage 27: the jet and drifting platforms, the explosion wall, the
    // hatches and the wall pieces (no type 27).
    ROUTE(kEnemy, 24, STAGES(27), UpdateStage27JetPlatform),
    ROUTE(kEnemy, 25, STAGES(27), UpdateStage27ExplosionWall),
    ROUTE(kEnemy, 26, STAGES(27), UpdateStage27DriftingPlatform),
    ROUTE(kEnemy, 28, STAGES(27), UpdateStage27EnemyHatch),
    ROUTE(kEnemy, 29, STAGES(27), UpdateStage27DelayedHatch),
    ROUTE(kEnemy, 30, STAGES(27), UpdateStage27WallPiece),
    ROUTE(kPart, 24, STAGES(27), UpdateStage27JetPart),
    // Stage 30: the drop ship with its jet and rockets, the flyer generator.
    ROUTE(kEnemy, 24, STAGES(30), UpdateStage30DropShip),
    ROUTE(kEnemy, 25, STAGES(30), UpdateFlyerGenerator),
    ROUTE(kPart, 24, STAGES(30), UpdateStage30JetFlamePart),
    ROUTE(kPart, 25, STAGES(30), UpdateStage30RocketPart),
    // Stage 28: the airship scene.
    ROUTE(kEnemy, 24, STAGES(28), UpdateStage28Airship),
    ROUTE(kEnemy, 25, STAGES(28), UpdateStage28ShipTurret),
    ROUTE(kEnemy, 26, STAGES(28), UpdateStage28ShipGun),
    ROUTE(kEnemy, 27, STAGES(28), UpdateStage28Rocket),
    ROUTE(kEnemy, 28, STAGES(28), UpdateStage28SinkingShip),
    ROUTE(kEnemy, 29, STAGES(28), UpdateStage28SmokePuff),
    ROUTE(kEnemy, 30, STAGES(28), UpdateStage28BossFlyby),
    ROUTE(kPart, 24, STAGES(28), UpdateStage28JetFlamePart),
    ROUTE(kPart, 25, STAGES(28), UpdateStage28LaserPart),
    ROUTE(kPart, 26, STAGES(28), UpdateStage28BombBayPart),
    ROUTE(kPart, 27, STAGES(28), UpdateStage28ThrusterPart),
    ROUTE(kBullet, 16, STAGES(28), UpdateStage28ShotBullet),
    // Stage 34: the timed generators and the falling scaffolds.
    ROUTE(kEnemy, 24, STAGES(34), UpdateStage34EnemyGeneratorA),
    ROUTE(kEnemy, 25, STAGES(34), UpdateStage34EnemyGeneratorB),
    ROUTE(kEnemy, 26, STAGES(34), UpdateStage34EnemyGeneratorC),
    ROUTE(kEnemy, 27, STAGES(34), UpdateStage34FallingScaffold),
    // Stage 35: the giant walker with its parts, bullets and effects, and
    // the slabs, smoke and buildings of its entrance.
    ROUTE(kEnemy, 24, STAGES(35), UpdateStage35WalkerBoss),
    ROUTE(kEnemy, 25, STAGES(35), UpdateStage35StompDebris),
    ROUTE(kEnemy, 26, STAGES(35), UpdateStage35SmokeCloud),
    ROUTE(kEnemy, 27, STAGES(35), UpdateStage35SinkingBuilding),
    ROUTE(kPart, 24, STAGES(35), UpdateStage35BossLegPart),
    ROUTE(kPart, 25, STAGES(35), UpdateStage35BossBodyPart),
    ROUTE(kPart, 26, STAGES(35), UpdateStage35BossCorePart),
    ROUTE(kPart, 27, STAGES(35), UpdateStage35BossBeamGunPart),
    ROUTE(kPart, 28, STAGES(35), UpdateStage35BossGunPart),
    ROUTE(kPart, 29, STAGES(35), UpdateStage35BossLauncherPart),
    ROUTE(kPart, 30, STAGES(35), UpdateStage35BossVentPart),
    ROUTE(kBullet, 16, STAGES(35), UpdateStage35BeamBullet),
    ROUTE(kBullet, 17, STAGES(35), UpdateStage35ZoneShotBullet),
    ROUTE(kBullet, 18, STAGES(35), UpdateStage35GroundBombBullet),
    ROUTE(kBullet, 19, STAGES(35), UpdateStage35GroundFireBullet),
    ROUTE(kEffect, 31, STAGES(35), UpdateStage35DustEffect),
    ROUTE(kEffect, 32, STAGES(35), UpdateStage35SparkEffect),
    // Stage 39: the walker, its floor blocks, parts and bullets; its large
    // shell serves stage 42 too.
    ROUTE(kEnemy, 24, STAGES(39), UpdateStage39WalkerBoss),
    ROUTE(kEnemy, 25, STAGES(39), UpdateStage39BreakableBlock),
    ROUTE(kPart, 24, STAGES(39), UpdateStage39BossLegPart),
    ROUTE(kPart, 25, STAGES(39), UpdateStage39BossFootPart),
    ROUTE(kPart, 26, STAGES(39), UpdateStage39BossArmGunPart),
    ROUTE(kPart, 27, STAGES(39), UpdateStage39BossGunPart),
    ROUTE(kPart, 28, STAGES(39), UpdateStage39BossTurretPart),
    ROUTE(kPart, 29, STAGES(39), UpdateStage39BossAimedGunPart),
    ROUTE(kPart, 30, STAGES(39), UpdateStage39BossCorePart),
    ROUTE(kPart, 31, STAGES(39), UpdateStage39BossVentPart),
    ROUTE(kBullet, 16, STAGES(39), UpdateStage39MortarBullet),
    ROUTE(kBullet, 17, STAGES(39), UpdateStage39FireBullet),
    ROUTE(kBullet, 18, STAGES(39), UpdateStage39FallingShellBullet),
    ROUTE(kBullet, 19, STAGES(39), UpdateStage39FireBullet),
    ROUTE(kBullet, 20, STAGES(39, 42), UpdateStage39LargeBullet),
    // Stage 41: the shaft lift and the timed wave spawners.
    ROUTE(kEnemy, 24, STAGES(41), UpdateStage41Lift),
    ROUTE(kEnemy, 25, STAGES(41), UpdateStage41EnemyGeneratorA),
    ROUTE(kEnemy, 26, STAGES(41), UpdateStage41EnemyGeneratorB),
    ROUTE(kEnemy, 27, STAGES(41), UpdateStage41EnemyGeneratorC),
    // Stage 42: the walker, the final boss's first form.
    ROUTE(kEnemy, 24, STAGES(42), UpdateStage42WalkerBoss),
    // Stage 32: the falling platforms and the flying blade boss.
    ROUTE(kEnemy, 24, STAGES(32), UpdateStage32FallingPlatform),
    ROUTE(kEnemy, 25, STAGES(32), UpdateStage32BladeBoss),
    ROUTE(kPart, 24, STAGES(32), UpdateStage32BossArmorPart),
    ROUTE(kPart, 25, STAGES(32), UpdateStage32BossLegPart),
    ROUTE(kPart, 26, STAGES(32), UpdateStage32BossArmPart),
    ROUTE(kPart, 27, STAGES(32), UpdateStage32BossGunPart),
    ROUTE(kPart, 28, STAGES(32), UpdateStage32BossAimedGunPart),
    ROUTE(kPart, 29, STAGES(32), UpdateStage32BossBladePart),
    ROUTE(kPart, 30, STAGES(32), UpdateStage32BossVentPart),
    ROUTE(kBullet, 16, STAGES(32), UpdateStage32SpiralBullet),
    ROUTE(kBullet, 17, STAGES(32), UpdateStage32Kind17SpiralBullet),
    ROUTE(kEffect, 30, STAGES(32), UpdateStage32BladeFlashEffect),
    // Stage 29: the jet platforms and the aircraft boss.
    ROUTE(kEnemy, 24, STAGES(29), UpdateStage29JetPlatform),
    ROUTE(kEnemy, 25, STAGES(29), UpdateStage29AircraftBoss),
    ROUTE(kPart, 24, STAGES(29), UpdateStage29JetFlamePart),
    ROUTE(kPart, 25, STAGES(29), UpdateStage29BossHullPart),
    ROUTE(kPart, 26, STAGES(29), UpdateStage29BossTurretPart),
    ROUTE(kPart, 27, STAGES(29), UpdateStage29BossHatchPart),
    ROUTE(kPart, 28, STAGES(29), UpdateStage29BossFlapPart),
    ROUTE(kPart, 29, STAGES(29), UpdateStage29BossRudderPart),
    ROUTE(kPart, 30, STAGES(29), UpdateStage29BossCannonPart),
    ROUTE(kPart, 31, STAGES(29), UpdateStage29BossGunPart),
    ROUTE(kPart, 32, STAGES(29), UpdateStage29BossCorePart),
    ROUTE(kBullet, 16, STAGES(29), UpdateStage29ShellBullet),
    ROUTE(kBullet, 17, STAGES(29), UpdateStage29HomingMissileBullet),
    ROUTE(kBullet, 18, STAGES(29), UpdateStage29Kind18HomingMissileBullet),
    // Stage 37: the carrier ride, directors and beams, the waves, the gunship
    // and its troopers, and the air battle behind the play.
    ROUTE(kEnemy, 24, STAGES(37), UpdateStage37Carrier),
    ROUTE(kEnemy, 27, STAGES(37), UpdateStage37Director),
    ROUTE(kEnemy, 28, STAGES(37), UpdateStage37BeamSweep),
    ROUTE(kEnemy, 29, STAGES(37), UpdateStage37Gunship),
    ROUTE(kEnemy, 30, STAGES(37), UpdateStage37WaveSpawner),
    ROUTE(kEnemy, 31, STAGES(37), UpdateStage37Trooper),
    ROUTE(kEnemy, 32, STAGES(37), UpdateStage37AllyMech),
    ROUTE(kEnemy, 33, STAGES(37), UpdateStage37BackgroundMissileSprite),
    ROUTE(kEnemy, 34, STAGES(37), UpdateStage37DistantEnemy),
    ROUTE(kPart, 24, STAGES(37), UpdateStage37CarrierJetPart),
    ROUTE(kPart, 25, STAGES(37), UpdateStage37CarrierHullPart),
    ROUTE(kPart, 31, STAGES(37), UpdateStage37BeamPart),
    ROUTE(kPart, 32, STAGES(37), UpdateStage37GunshipTurretPart),
    ROUTE(kPart, 33, STAGES(37), UpdateStage37AllyMechArmPart),
    ROUTE(kPart, 34, STAGES(37), UpdateStage37BackgroundJetPart),
    // Stage 37: the boss mech, its bit, limbs, guns and blade.
    ROUTE(kEnemy, 25, STAGES(37), UpdateStage37Boss),
    ROUTE(kEnemy, 26, STAGES(37), UpdateStage37BossBit),
    ROUTE(kPart, 26, STAGES(37), UpdateStage37BossLegPart),
    ROUTE(kPart, 27, STAGES(37), UpdateStage37BossArmGunPart),
    ROUTE(kPart, 28, STAGES(37), UpdateStage37BossBladePart),
    ROUTE(kPart, 29, STAGES(37), UpdateStage37BossDropPart),
    ROUTE(kPart, 30, STAGES(37), UpdateStage37BossTiltPart),
    // Stage 38: the background battle, the allied carrier and the fortress.
    ROUTE(kEnemy, 24, STAGES(38), UpdateStage38BattleDirector),
    ROUTE(kEnemy, 25, STAGES(38), UpdateStage38EnemyTrooper),
    ROUTE(kEnemy, 26, STAGES(38), UpdateStage38AllyTrooper),
    ROUTE(kEnemy, 27, STAGES(38), UpdateStage38EnemyShotSprite),
    ROUTE(kEnemy, 28, STAGES(38), UpdateStage38AllyShotSprite),
    ROUTE(kEnemy, 29, STAGES(38), UpdateStage38BigExplosion),
    ROUTE(kEnemy, 30, STAGES(38), UpdateStage38ArtilleryShell),
    ROUTE(kEnemy, 31, STAGES(38), UpdateStage38SmokePuff),
    ROUTE(kEnemy, 32, STAGES(38), UpdateStage38FortressWall),
    ROUTE(kEnemy, 33, STAGES(38), UpdateStage38Trooper),
    ROUTE(kPart, 24, STAGES(38), UpdateStage38JetFlamePart),
    ROUTE(kPart, 25, STAGES(38), UpdateStage38BombPart),
    ROUTE(kPart, 26, STAGES(38), UpdateStage38WallCannonPart),
    ROUTE(kPart, 27, STAGES(38), UpdateStage38AllyJetPart),
    // Stage 40: the staircase lift, flyers, gate and diving drone; the
    // drone's engine flame is AREA 1's bomber exhaust.
    ROUTE(kEnemy, 24, STAGES(40), UpdateStage40DiagonalLift),
    ROUTE(kEnemy, 25, STAGES(40), UpdateStage40Flyer),
    ROUTE(kEnemy, 26, STAGES(40), UpdateStage40Gate),
    ROUTE(kEnemy, 27, STAGES(40), UpdateStage40DivingDrone),
    ROUTE(kPart, 24, STAGES(40), UpdateArea1Type15DecorPart),
    // Stage 42: the boss lift and shutters, the gate, the booster and the
    // flight's director, terrain and sky.
    ROUTE(kEnemy, 27, STAGES(42), UpdateStage42BoosterLaunch),
    ROUTE(kEnemy, 28, STAGES(42), UpdateStage42Gate),
    ROUTE(kEnemy, 29, STAGES(42), UpdateStage42FlightDirector),
    ROUTE(kEnemy, 30, STAGES(42), UpdateStage42TerrainChunk),
    ROUTE(kEnemy, 31, STAGES(42), UpdateStage42SkyLayer),
    ROUTE(kEnemy, 34, STAGES(42), UpdateStage42BossLift),
    // Stage 42: the flying form, the core drone, its bits and the final
    // flash; the backpack, drone segments, fists and armour.
    ROUTE(kEnemy, 25, STAGES(42), UpdateStage42FlyingBoss),
    ROUTE(kEnemy, 26, STAGES(42), UpdateStage42CoreDrone),
    ROUTE(kEnemy, 32, STAGES(42), UpdateStage42FinalFlash),
    ROUTE(kEnemy, 33, STAGES(42), UpdateStage42Bit),
    ROUTE(kPart, 31, STAGES(42), UpdateStage42BossBackpackPart),
    ROUTE(kPart, 32, STAGES(42), UpdateStage42CoreDronePart),
    ROUTE(kPart, 33, STAGES(42), UpdateStage42BossFistPart),
    ROUTE(kPart, 34, STAGES(42), UpdateStage42BossArmorPart),
    // Stage 42: the final boss's frame parts, its bullets and the smoke.
    ROUTE(kPart, 24, STAGES(42), UpdateStage42BossLegPart),
    ROUTE(kPart, 25, STAGES(42), UpdateStage42BossFramePart),
    ROUTE(kPart, 26, STAGES(42), UpdateStage42BossBodyPart),
    ROUTE(kPart, 27, STAGES(42), UpdateStage42BossLauncherPart),
    ROUTE(kPart, 28, STAGES(42), UpdateStage42BossCorePart),
    ROUTE(kPart, 29, STAGES(42), UpdateStage42BossLaserPart),
    ROUTE(kPart, 30, STAGES(42), UpdateStage42BossShoulderPart),
    ROUTE(kBullet, 16, STAGES(42), UpdateStage42BlastBullet),
    ROUTE(kBullet, 17, STAGES(42), UpdateStage42MissileBullet),
    ROUTE(kBullet, 18, STAGES(42), UpdateStage42ClusterShellBullet),
    ROUTE(kBullet, 19, STAGES(42), UpdateStage42BombletBullet),
    ROUTE(kBullet, 21, STAGES(42), UpdateStage42EnergyBallBullet),
    ROUTE(kBullet, 22, STAGES(42), UpdateStage42HomingMissileBullet),
    ROUTE(kEffect, 30, STAGES(42), UpdateStage42FallingSmokeEffect),
    ROUTE(kEffect, 31, STAGES(42), UpdateStage42LeftSmokeEffect),
    ROUTE(kEffect, 32, STAGES(42), UpdateStage42RightSmokeEffect),
    // Stage 43: the closing scene, the blast, the skyline's collapse and the
    // noise screen.
    ROUTE(kEnemy, 24, STAGES(43), UpdateStage43FinaleDirector),
    ROUTE(kEnemy, 25, STAGES(43), UpdateStage43EscapingMech),
    ROUTE(kEnemy, 26, STAGES(43), UpdateStage43BlastComposite),
    ROUTE(kEnemy, 27, STAGES(43), UpdateStage43SkylineComposite),
    ROUTE(kEnemy, 28, STAGES(43), UpdateStage43RisingFireball),
    ROUTE(kEnemy, 29, STAGES(43), UpdateStage43RisingSmoke),
    ROUTE(kEnemy, 30, STAGES(43), UpdateStage43SignalNoise),
    ROUTE(kEnemy, 31, STAGES(43), UpdateStage43SmokePlume),
    ROUTE(kEnemy, 32, STAGES(43), UpdateStage43Fire),
    ROUTE(kPart, 24, STAGES(43), UpdateStage43JetFlamePart),
    ROUTE(kPart, 25, STAGES(43), UpdateStage43BlastPillarPart),
    ROUTE(kPart, 26, STAGES(43), UpdateStage43FireballPart),
    ROUTE(kPart, 27, STAGES(43), UpdateStage43FireballGrowPart),
    ROUTE(kPart, 28, STAGES(43), UpdateStage43WhiteFlashPart),
    ROUTE(kPart, 29, STAGES(43), UpdateStage43SkylinePart),
    ROUTE(kPart, 30, STAGES(43), UpdateStage43SmokeLayerAPart),
    ROUTE(kPart, 31, STAGES(43), UpdateStage43SmokeLayerBPart),
    ROUTE(kPart, 32, STAGES(43), UpdateStage43NoiseTilePart),
    ROUTE(kEffect, 30, STAGES(43), UpdateStage43LargeDustEffect),
    ROUTE(kEffect, 31, STAGES(43), UpdateStage43MediumDustEffect),
    ROUTE(kEffect, 32, STAGES(43), UpdateStage43SmallDustEffect),
};

#undef ROUTE
#undef STAGES

// What the tables hold for one record, type and stage (null: nothing, or a
// pair outside the table).
AnyHandler Routed(Record record, int32_t type, int16_t stage) {
  switch (record) {
    case Record::kEnemy:
      return Any(StageEnemyBehaviours[stage][type - kFirstStageType]);
    case Record::kPart:
      return Any(StagePartBehaviours[stage][type - kFirstStageType]);
    case Record::kBullet:
      return Any(StageBulletHandlers[type - kFirstStageBulletKind][stage]);
    case Record::kEffect:
      return Any(StageEffectHandlers[type - kStageEffectKindFirst][stage]);
  }
  return nullptr;
}

struct TypeRange {
  Record record;
  int32_t first;
  int count;
  int stages;
};
constexpr TypeRange kTables[] = {
    {Record::kEnemy, kFirstStageType, kStageTypeCount, kStageSlots},
    {Record::kPart, kFirstStageType, kStageTypeCount, kStageSlots},
    {Record::kBullet, kFirstStageBulletKind, kStageBulletKinds, kStageBulletStages},
    {Record::kEffect, kStageEffectKindFirst, kStageEffectKinds, kStageEffectStages},
};

// Calls visit(record, type, stage) for every entry of the four stage tables.
template <typename Visit>
void ForEachStageEntry(Visit visit) {
  for (const TypeRange& table : kTables) {
    for (int32_t type = table.first; type < table.first + table.count; ++type) {
      for (int16_t stage = 0; stage < table.stages; ++stage) visit(table.record, type, stage);
    }
  }
}

class StageRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearBehaviourRoutes();
    RegisterStandardBehaviours();
    RegisterStageSets();
  }
  void TearDown() override { ClearBehaviourRoutes(); }
};

TEST_F(StageRoutingTest, EveryRoutingLineOfTheBuiltStagesIsInItsTable) {
  for (const Route& route : kRoutes) {
    for (int16_t stage : route.stages) {
      SCOPED_TRACE(testing::Message() << route.name << " as type/kind " << route.type
                                      << " on stage " << stage);
      EXPECT_EQ(Routed(route.record, route.type, stage), route.handler);
    }
  }
}

TEST_F(StageRoutingTest, NothingIsRoutedThatNoRoutingLineNames) {
  std::set<std::tuple<Record, int32_t, int16_t>> named;
  for (const Route& route : kRoutes) {
    for (int16_t stage : route.stages) named.insert({route.record, route.type, stage});
  }
  ForEachStageEntry([&](Record record, int32_t type, int16_t stage) {
    if (Routed(record, type, stage) == nullptr) return;
    EXPECT_TRUE(named.count({record, type, stage}) == 1)
        << "record " << static_cast<int>(record) << " type/kind " << type
        << " is routed on stage " << stage << " by no routing line";
  });
}

TEST_F(StageRoutingTest, OneClearEmptiesEveryTable) {
  ClearBehaviourRoutes();
  ForEachStageEntry([](Record record, int32_t type, int16_t stage) {
    EXPECT_EQ(Routed(record, type, stage), nullptr)
        << "record " << static_cast<int>(record) << " type/kind " << type << " stage " << stage;
  });
  for (int16_t area = 0; area < kAreaCount; ++area) {
    for (int32_t type = 0; type < kStandardTypeCount; ++type) {
      EXPECT_EQ(StandardEnemyBehaviours[area][type], nullptr) << area << " " << type;
      EXPECT_EQ(StandardPartBehaviours[area][type], nullptr) << area << " " << type;
    }
  }
}

TEST_F(StageRoutingTest, RoutesOutsideTheTablesAreIgnored) {
  ClearBehaviourRoutes();
  struct Case {
    int16_t stage;
    int32_t kind;
  };
  const Case bulletCases[] = {{-1, 16}, {44, 16}, {9, 15}, {9, 23}};
  for (const Case& c : bulletCases) {
    RouteStageBullet(c.stage, c.kind, UpdateStage09FlameBullet);
  }
  const Case effectCases[] = {{-1, 30}, {44, 30}, {5, 29}, {5, 33}};
  for (const Case& c : effectCases) {
    RouteStageEffect(c.stage, c.kind, UpdateStage05SteamEffect);
  }
  ForEachStageEntry([](Record record, int32_t type, int16_t stage) {
    EXPECT_EQ(Routed(record, type, stage), nullptr) << type << " " << stage;
  });
  // The edges of the tables themselves are reached.
  RouteStageBullet(43, 22, UpdateStage09FlameBullet);
  RouteStageEffect(0, 32, UpdateStage05SteamEffect);
  EXPECT_EQ(StageBulletHandlers[6][43], UpdateStage09FlameBullet);
  EXPECT_EQ(StageEffectHandlers[2][0], UpdateStage05SteamEffect);
}

// A stage set may take only the entries of the stage tables no other set
// has taken: one that changes another set's entry stops the program at
// registration, naming the set, the stage, the table and the type.
void PlantedEnemy(Enemy&) {}
void PlantedPart(EnemyPart&) {}
void PlantedBullet(EnemyBullet&) {}
void PlantedEffect(int16_t) {}

TEST_F(StageRoutingTest, ASetThatRetakesAnotherSetsEntryStopsTheProgramNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    void (*registration)();
    const char* message;
  };
  // Stage 39's walker (enemy 24), stage 7's walker body (part 26), stage 9's
  // fire bomb (bullet 16) and stage 5's steam (effect 30), each already routed.
  const Case cases[] = {
      {[] { RouteStageEnemy(39, 24, PlantedEnemy); },
       "the stage set Planted routes stage 39's enemy type 24, which another set of stage 39 "
       "already routes"},
      {[] { RouteStagePart(7, 26, PlantedPart); }, "Planted routes stage 7's part type 26"},
      {[] { RouteStageBullet(9, 16, PlantedBullet); }, "Planted routes stage 9's bullet kind 16"},
      {[] { RouteStageEffect(5, 30, PlantedEffect); }, "Planted routes stage 5's effect kind 30"},
      // Emptying another set's entry takes it as well.
      {[] { RouteStageEnemy(39, 24, nullptr); }, "Planted routes stage 39's enemy type 24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_DEATH(RegisterStageSet("Planted", c.registration), c.message);
  }
}

TEST_F(StageRoutingTest, ASetMayTakeAFreeEntryOrRouteAnEntryAgainAsItStands) {
  // A free entry: stage 33 has no enemy of type 34.
  ASSERT_EQ(StageEnemyBehaviours[33][34 - kFirstStageType], nullptr);
  RegisterStageSet("Planted", [] { RouteStageEnemy(33, 34, PlantedEnemy); });
  EXPECT_EQ(StageEnemyBehaviours[33][34 - kFirstStageType], PlantedEnemy);
  // Every set registered once more routes each entry as it already stands.
  RegisterStageSets();
  EXPECT_EQ(StageEnemyBehaviours[33][34 - kFirstStageType], PlantedEnemy);
}

}  // namespace
