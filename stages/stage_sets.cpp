// Registration of every stage set.
#include "stages/stage_sets.h"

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
#include "stages/stage37_boss_mech.h"
#include "stages/stage37_carrier_battle.h"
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

void RegisterStageSets() {
  RegisterStage01LiftAndTruck();
  RegisterStage02TruckRide();
  RegisterStage03TrooperGenerators();
  RegisterStage04GearLiftAndFlyingBoss();
  RegisterStage05CrushersAndCannons();
  RegisterStage06BackgroundBattle();
  RegisterCollapsingBridge();
  RegisterStage07WalkerBoss();
  RegisterStage08FootholdsAndCliffs();
  RegisterStage09SpiderBoss();
  RegisterStage10ConveyorsAndGearLift();
  RegisterStage11PileBunkerBoss();
  RegisterStage12CarrierDeparture();
  RegisterStage13CarrierArrival();
  RegisterStage14BurstingBuildings();
  RegisterStage15WireArmBoss();
  RegisterStage16WaveGenerators();
  RegisterStage17FourLeggedWalker();
  RegisterStage18FallingPlatformsAndSaw();
  RegisterStage19TrainAndWheel();
  RegisterStage19GunWalkerBoss();
  RegisterStage20SlidingPlatforms();
  RegisterStage21LeapingBoss();
  RegisterStage22TentacleBoss();
  RegisterStage22Tentacles();
  RegisterStage23FireClimb();
  RegisterStage24FortressEscape();
  RegisterStage25CatapultAndFlyers();
  RegisterStage31BeltsAndPresses();
  RegisterStage26ArmAndHatches();
  RegisterStage27ExplosionWallAndHatches();
  RegisterStage28AirshipScene();
  RegisterStage34TimedGenerators();
  RegisterStage32BladeBoss();
  RegisterStage29AircraftBoss();
  RegisterStage30DropShip();
  RegisterStage37CarrierBattle();
  RegisterStage37BossMech();
  RegisterStage38BackgroundBattle();
  RegisterStage38AlliedCarrier();
  RegisterStage38FortressWall();
  RegisterStage38TrooperRobots();
  RegisterStage38WallCannons();
  RegisterStage35GiantWalker();
  RegisterStage41ShaftLift();
  RegisterStage42Flight();
  RegisterStage40StaircaseLift();
  RegisterStage42WalkerBoss();
  RegisterStage42FrameParts();
  RegisterStage42BulletsAndSmoke();
  RegisterStage42FlyingBoss();
  RegisterStage42WeaponParts();
  RegisterStage43ClosingScene();
  RegisterStage39WalkerBoss();
}
