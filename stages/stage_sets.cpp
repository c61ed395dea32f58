// Registration of every stage set.
#include "stages/stage_sets.h"

#include "stages/stage01_lift_and_truck.h"
#include "stages/stage02_truck_ride.h"
#include "stages/stage03_trooper_generators.h"
#include "stages/stage12_carrier_departure.h"
#include "stages/stage13_carrier_arrival.h"
#include "stages/stage14_bursting_buildings.h"
#include "stages/stage16_wave_generators.h"

void RegisterStageSets() {
  RegisterStage01LiftAndTruck();
  RegisterStage02TruckRide();
  RegisterStage03TrooperGenerators();
  RegisterStage12CarrierDeparture();
  RegisterStage13CarrierArrival();
  RegisterStage14BurstingBuildings();
  RegisterStage16WaveGenerators();
}
