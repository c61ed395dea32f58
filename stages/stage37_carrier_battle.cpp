// Stage 37's carrier battle as a set: the spawns, drifting blasts and smoke
// its files throw, and the routes that hand each of its types to the file
// that runs it.
#include "stages/stage37_carrier_battle.h"

#include "core/game_random.h"
#include "enemies/stage_routing.h"
#include "stages/stage37_air_battle.h"
#include "stages/stage37_beams_and_directors.h"
#include "stages/stage37_carriers.h"
#include "stages/stage37_gunship_and_trooper.h"
#include "stages/stage37_wave_spawner.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/stage_flow.h"

// mustKill becomes the 1 or 0 SpawnEnemyBasic takes in its seventh argument; the other unused
// slots all go as 0.
Enemy* Stage37SpawnAt(int32_t code, double x, double y, int32_t angle, int16_t param, bool mustKill) {
  return SpawnEnemyBasic(code, x, y, angle, 0, 0, mustKill ? 1 : 0, param, 0, 0, 0, 0);
}

void Stage37DriftingBlast(int32_t code, double x, double y, int16_t param) {
  // GameRandom() % 129 adds 0 to 128, so the angle spans 448 to 576, an even spread either side of
  // 512.
  const int32_t angle = 448 + GameRandom() % 129;
  Stage37SpawnAt(code, x, y, angle, param);
}

void Stage37DriftingBlastNear(int32_t code, double x, double y, int16_t spread, int16_t param) {
  // The offset runs from -spread to +spread: with spread 8, % 17 gives 0-16, minus 8 gives -8..8.
  // A spread of 0 gives % 1, so no offset.
  const int32_t dx = GameRandom() % (2 * spread + 1) - spread;
  const int32_t dy = GameRandom() % (2 * spread + 1) - spread;
  Stage37DriftingBlast(code, x + dx, y + dy, param);
}

void Stage37SmokeNear(int16_t kind, double x, double y, double speed) {
  // Each axis moves by -4..4 px, from % 9 minus 4.
  const int32_t dx = GameRandom() % 9 - 4;
  const int32_t dy = GameRandom() % 9 - 4;
  // The picture turns at random, apart from the way the smoke moves.
  const int16_t drawAngle = RandomAngle();
  // 504 + 0..16 gives 504-520, within 8 either side of 512.
  const auto moveAngle = static_cast<int16_t>(504 + GameRandom() % 17);
  SpawnEffect(kind, x + dx, y + dy, drawAngle, moveAngle, speed, 1, 1);
}

// Enemy and part types share numbers (24 is both the carrier and the carrier jet), so each goes
// through its own routing call.
void RegisterStage37CarrierBattle() {
  RouteStageEnemy(kStage37, kStage37CarrierType, UpdateStage37Carrier);
  RouteStageEnemy(kStage37, kStage37DirectorType, UpdateStage37Director);
  RouteStageEnemy(kStage37, kStage37BeamSweepType, UpdateStage37BeamSweep);
  RouteStageEnemy(kStage37, kStage37GunshipType, UpdateStage37Gunship);
  RouteStageEnemy(kStage37, kStage37WaveSpawnerType, UpdateStage37WaveSpawner);
  RouteStageEnemy(kStage37, kStage37TrooperType, UpdateStage37Trooper);
  RouteStageEnemy(kStage37, kStage37AllyMechType, UpdateStage37AllyMech);
  RouteStageEnemy(kStage37, kStage37MissileSpriteType, UpdateStage37BackgroundMissileSprite);
  RouteStageEnemy(kStage37, kStage37DistantEnemyType, UpdateStage37DistantEnemy);
  RouteStagePart(kStage37, kStage37CarrierJetType, UpdateStage37CarrierJetPart);
  RouteStagePart(kStage37, kStage37HullPartType, UpdateStage37CarrierHullPart);
  RouteStagePart(kStage37, kStage37BeamPartType, UpdateStage37BeamPart);
  RouteStagePart(kStage37, kStage37GunshipPartType, UpdateStage37GunshipTurretPart);
  RouteStagePart(kStage37, kStage37AllyArmType, UpdateStage37AllyMechArmPart);
  RouteStagePart(kStage37, kStage37BackgroundJetType, UpdateStage37BackgroundJetPart);
}
