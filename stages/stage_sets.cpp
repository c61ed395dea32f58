// Registration of every stage set, each checked as it fills the routing
// tables: a set may take only the entries no other set has taken.
#include "stages/stage_sets.h"

#include <cstdio>
#include <cstdlib>

#include "enemies/stage_routing.h"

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

namespace {

// The four routing tables of the stages as they stand.
struct StageRoutes {
  // Each field mirrors one global routing table with the same bounds, so a snapshot can be
  // compared with the live table entry by entry. The enemy and part tables are indexed by stage
  // and then type.
  EnemyBehaviour enemies[kStageSlots][kStageTypeCount];
  EnemyPartBehaviour parts[kStageSlots][kStageTypeCount];
  // The bullet and effect tables are indexed by kind first and stage second, the reverse of the
  // enemy and part tables above.
  EnemyBulletHandler bullets[kStageBulletKinds][kStageBulletStages];
  EffectHandler effects[kStageEffectKinds][kStageEffectStages];
};

// Takes a snapshot of all four global routing tables into to. It must run before a set's
// registration so that CheckNoRouteRetaken has the state from before that set to compare with.
void CopyStageRoutes(StageRoutes& to) {
  // The enemy and part tables have the same bounds, so one pair of loops fills both.
  for (int stage = 0; stage < kStageSlots; ++stage) {
    for (int type = 0; type < kStageTypeCount; ++type) {
      to.enemies[stage][type] = StageEnemyBehaviours[stage][type];
      to.parts[stage][type] = StagePartBehaviours[stage][type];
    }
  }
  // These loops run kind-major to match the table layout: bullets[kind][stage].
  for (int kind = 0; kind < kStageBulletKinds; ++kind) {
    for (int stage = 0; stage < kStageBulletStages; ++stage) {
      to.bullets[kind][stage] = StageBulletHandlers[kind][stage];
    }
  }
  for (int kind = 0; kind < kStageEffectKinds; ++kind) {
    for (int stage = 0; stage < kStageEffectStages; ++stage) {
      to.effects[kind][stage] = StageEffectHandlers[kind][stage];
    }
  }
}

// Reports the first conflict found and ends the program, so later conflicts are never reported.
// The type is printed in the headers' numbering, not as a table index. The stage number appears
// twice in the message because the clashing entry belongs to the same stage slot.
[[noreturn]] void FailTakenRoute(const char* set, int stage, const char* table, int type) {
  std::fprintf(stderr,
               "KELVARIN: the stage set %s routes stage %d's %s %d, which another set of "
               "stage %d already routes\n",
               set, stage, table, type, stage);
  // abort ends the process abnormally without running atexit handlers, so a conflicting
  // registration can never carry on into play.
  std::abort();
}

// An entry another set had filled that this one changed.
template <typename Behaviour>
bool Retaken(Behaviour before, Behaviour after) {
  // An entry that was empty may be filled freely. An entry rewritten with the same handler passes.
  // An entry that held a handler and now holds another, or has been cleared to null, counts as
  // retaken because after differs from before.
  return before != nullptr && after != before;
}

// Compares the snapshot with the live tables after a set has registered, and fails on the first
// entry that set took from an earlier set. The walk order is enemies, then parts, then bullets,
// then effects.
void CheckNoRouteRetaken(const StageRoutes& before, const char* set) {
  for (int stage = 0; stage < kStageSlots; ++stage) {
    for (int type = 0; type < kStageTypeCount; ++type) {
      if (Retaken(before.enemies[stage][type], StageEnemyBehaviours[stage][type])) {
        // The index is shifted back to a type number: table index 3 is reported as kFirstStageType
        // + 3.
        FailTakenRoute(set, stage, "enemy type", type + kFirstStageType);
      }
      if (Retaken(before.parts[stage][type], StagePartBehaviours[stage][type])) {
        FailTakenRoute(set, stage, "part type", type + kFirstStageType);
      }
    }
  }
  for (int kind = 0; kind < kStageBulletKinds; ++kind) {
    for (int stage = 0; stage < kStageBulletStages; ++stage) {
      if (Retaken(before.bullets[kind][stage], StageBulletHandlers[kind][stage])) {
        // Bullet kinds and effect kinds each carry their own first number, kFirstStageBulletKind
        // and kStageEffectKindFirst, so each table's index is shifted by its own offset.
        FailTakenRoute(set, stage, "bullet kind", kind + kFirstStageBulletKind);
      }
    }
  }
  for (int kind = 0; kind < kStageEffectKinds; ++kind) {
    for (int stage = 0; stage < kStageEffectStages; ++stage) {
      if (Retaken(before.effects[kind][stage], StageEffectHandlers[kind][stage])) {
        FailTakenRoute(set, stage, "effect kind", kind + kStageEffectKindFirst);
      }
    }
  }
}

// One entry of the registration list: the name shown in a conflict message and the function that
// fills the routing tables for that set.
struct StageSetRow {
  const char* name;
  // The function writes into the global routing tables directly, and RegisterStageSet checks its
  // writes afterwards.
  void (*registration)();
};

// In the order they register.
constexpr StageSetRow kStageSets[] = {
    {"Stage01LiftAndTruck", RegisterStage01LiftAndTruck},
    {"Stage02TruckRide", RegisterStage02TruckRide},
    {"Stage03TrooperGenerators", RegisterStage03TrooperGenerators},
    {"Stage04GearLiftAndFlyingBoss", RegisterStage04GearLiftAndFlyingBoss},
    {"Stage05CrushersAndCannons", RegisterStage05CrushersAndCannons},
    {"Stage06BackgroundBattle", RegisterStage06BackgroundBattle},
    {"CollapsingBridge", RegisterCollapsingBridge},
    {"Stage07WalkerBoss", RegisterStage07WalkerBoss},
    {"Stage08FootholdsAndCliffs", RegisterStage08FootholdsAndCliffs},
    {"Stage09SpiderBoss", RegisterStage09SpiderBoss},
    {"Stage10ConveyorsAndGearLift", RegisterStage10ConveyorsAndGearLift},
    {"Stage11PileBunkerBoss", RegisterStage11PileBunkerBoss},
    {"Stage12CarrierDeparture", RegisterStage12CarrierDeparture},
    {"Stage13CarrierArrival", RegisterStage13CarrierArrival},
    {"Stage14BurstingBuildings", RegisterStage14BurstingBuildings},
    {"Stage15WireArmBoss", RegisterStage15WireArmBoss},
    {"Stage16WaveGenerators", RegisterStage16WaveGenerators},
    {"Stage17FourLeggedWalker", RegisterStage17FourLeggedWalker},
    {"Stage18FallingPlatformsAndSaw", RegisterStage18FallingPlatformsAndSaw},
    {"Stage19TrainAndWheel", RegisterStage19TrainAndWheel},
    {"Stage19GunWalkerBoss", RegisterStage19GunWalkerBoss},
    {"Stage20SlidingPlatforms", RegisterStage20SlidingPlatforms},
    {"Stage21LeapingBoss", RegisterStage21LeapingBoss},
    {"Stage22TentacleBoss", RegisterStage22TentacleBoss},
    {"Stage22Tentacles", RegisterStage22Tentacles},
    {"Stage23FireClimb", RegisterStage23FireClimb},
    {"Stage24FortressEscape", RegisterStage24FortressEscape},
    {"Stage25CatapultAndFlyers", RegisterStage25CatapultAndFlyers},
    {"Stage31BeltsAndPresses", RegisterStage31BeltsAndPresses},
    {"Stage26ArmAndHatches", RegisterStage26ArmAndHatches},
    {"Stage27ExplosionWallAndHatches", RegisterStage27ExplosionWallAndHatches},
    {"Stage28AirshipScene", RegisterStage28AirshipScene},
    {"Stage34TimedGenerators", RegisterStage34TimedGenerators},
    {"Stage32BladeBoss", RegisterStage32BladeBoss},
    {"Stage29AircraftBoss", RegisterStage29AircraftBoss},
    {"Stage30DropShip", RegisterStage30DropShip},
    {"Stage37CarrierBattle", RegisterStage37CarrierBattle},
    {"Stage37BossMech", RegisterStage37BossMech},
    {"Stage38BackgroundBattle", RegisterStage38BackgroundBattle},
    {"Stage38AlliedCarrier", RegisterStage38AlliedCarrier},
    {"Stage38FortressWall", RegisterStage38FortressWall},
    {"Stage38TrooperRobots", RegisterStage38TrooperRobots},
    {"Stage38WallCannons", RegisterStage38WallCannons},
    {"Stage35GiantWalker", RegisterStage35GiantWalker},
    {"Stage41ShaftLift", RegisterStage41ShaftLift},
    {"Stage42Flight", RegisterStage42Flight},
    {"Stage40StaircaseLift", RegisterStage40StaircaseLift},
    {"Stage42WalkerBoss", RegisterStage42WalkerBoss},
    {"Stage42FrameParts", RegisterStage42FrameParts},
    {"Stage42BulletsAndSmoke", RegisterStage42BulletsAndSmoke},
    {"Stage42FlyingBoss", RegisterStage42FlyingBoss},
    {"Stage42WeaponParts", RegisterStage42WeaponParts},
    {"Stage43ClosingScene", RegisterStage43ClosingScene},
    {"Stage39WalkerBoss", RegisterStage39WalkerBoss},
};

}  // namespace

// Snapshot, register, check, in that order. Without the snapshot taken first, the check would
// compare the tables with themselves and find nothing. Only entries already filled before this set
// ran are guarded, so overlaps within one set's own registration pass unnoticed.
void RegisterStageSet(const char* name, void (*registration)()) {
  // The snapshot holds all four tables in full and is rebuilt for every set.
  StageRoutes before;
  CopyStageRoutes(before);
  registration();
  CheckNoRouteRetaken(before, name);
}

// Runs the sets in kStageSets order, which is not stage order; for example, Stage31BeltsAndPresses
// comes before Stage26ArmAndHatches. When two sets route the same entry, the earlier one keeps it
// and the later one's name appears in the failure message.
void RegisterStageSets() {
  // Each set is checked on its own, right after it registers, so a conflict stops the program
  // before any later set runs.
  for (const StageSetRow& set : kStageSets) RegisterStageSet(set.name, set.registration);
}
