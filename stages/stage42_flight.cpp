// Stage 42: the boss lift and its shutters, the gate, the booster and the
// flight section (director, terrain chunks, sky layers).
#include "stages/stage42_flight.h"

#include <algorithm>

#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/gates_and_placers.h"
#include "stages/stage42_set.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/status_panel.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {


// The one flag that orders the boss entrance: the shutters start it and move it to rising, the
// lift moves it to arrived, and both read it each frame to know which step is running.
int16_t& LiftProgress() { return StageEventFlags[kStage42LiftProgressFlag]; }

// The enemy's frame holds its map parameter here, so variants 1 and 2 are the shutter halves and
// every other value runs as the lift.
bool IsShutter(const Enemy& e) {
  return e.frame == kStage42LeftShutterVariant || e.frame == kStage42RightShutterVariant;
}

// Counts the frames after an arrival; true on the frame the count reaches
// its end (31 frames after the arrival).
bool SettleAfterArrival(Enemy& e) {
  int32_t& frames = Stage42FramesSinceArrival(e);
  // Before an arrival the count is 0 and nothing happens; once it reaches 32 it stays there, so
  // the function returns true on a single frame only. Example: the arrival sets 1, the next calls
  // give 2, 3 … 32, and the 31st call returns true.
  if (frames <= 0 || frames >= kStage42SettleFrames) return false;
  ++frames;
  return frames == kStage42SettleFrames;
}

// ---- shutters ----------------------------------------------------------------------

void SetUpShutter(Enemy& shutter) {
  shutter.state = ENEMY_ACTIVE;
  // The shutter is a solid block for the mech: the body box sets its extent, and registering it as
  // a block makes the mech stand on it and push against it.
  SetEnemyHitPoints(shutter, -1, 0);
  shutter.viewMargin = 96;
  SetEnemyBodyBox(shutter, kStage42ShutterHalfWidth, kStage42ShutterUp, kStage42ShutterDown, -1);
  RegisterSolidEnemy(shutter, kSolidKindBlock);
  // Moves the centre 16 px right of and below the map cell's centre, as the header's figures give
  // it.
  shutter.x += 16;
  shutter.y += 16;
  KeepBlockPosition(shutter);
  const bool left = shutter.frame == kStage42LeftShutterVariant;
  // The goal is the spawn x moved 192 px: to the left for the left half and to the right for the
  // right half. At 2.4 px a frame the slide takes 80 frames.
  Stage42LiftGoal(shutter) = shutter.x + (left ? -kStage42ShutterTravel : kStage42ShutterTravel);
}

void RunShutter(Enemy& shutter) {
  KeepBlockPosition(shutter);
  // Speed is zeroed each frame, so the half only carries speed on the frames it actually slides.
  shutter.vx = 0;
  // The count after the arrival starts on the frame after it.
  if (SettleAfterArrival(shutter)) LiftProgress() = kStage42LiftRising;
  // The entrance starts only in scene 2, and only while the flag has not yet been set.
  if (LiftProgress() <= 0 && CurrentScene == 2) {
    LiftProgress() = kStage42ShuttersOpening;
    PlaySoundEffect(kStage42GearStartSound);
  }
  if (shutter.subState == 0 && LiftProgress() == kStage42ShuttersOpening) {
    // The looping gear sound begins once the start sound has finished, and is asked for again on
    // each frame of the slide.
    if (!IsSoundEffectPlaying(kStage42GearStartSound)) SetSoundEffectLoop(kStage42GearLoopSound, true);
    const bool left = shutter.frame == kStage42LeftShutterVariant;
    shutter.vx = left ? -kStage42LiftSpeed : kStage42LiftSpeed;
    // ApproachDouble steps at most 2.4 px and stops exactly on the goal, so the equality test
    // below does fire.
    shutter.x = ApproachDouble(shutter.x, kStage42LiftSpeed, Stage42LiftGoal(shutter));
    if (shutter.x == Stage42LiftGoal(shutter)) {
      shutter.subState = 1;
      // Starts the settle count. Sub-state 1 keeps the half from sliding again.
      Stage42FramesSinceArrival(shutter) = 1;
    }
  }
  // Until the lift is up the mech walks freely, but stands while a typed
  // message is open.
  if (LiftProgress() <= kStage42LiftRising) {
    // While a typed message is open the mech is held in place with its x speed zeroed; otherwise
    // control goes back to the player.
    if (MessageProgress >= kMessageOpenFrom) {
      ControlMode = 1;
      PlayerVX = 0;
    } else {
      ControlMode = 0;
    }
  }
}

// ---- lift --------------------------------------------------------------------------

void SetUpLift(Enemy& lift) {
  lift.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(lift, -1, 0);
  lift.viewMargin = 192;
  // A margin of -1 is also used for the lift, the booster and both fliers, none of which ever
  // despawns on its own.
  lift.despawnMargin = -1;
  SetEnemyBodyBox(lift, kStage42LiftHalfWidth, kStage42LiftUp, kStage42LiftDown, -1);
  RegisterSolidEnemy(lift, kSolidKindBlock);
  lift.x += 16;
  // The goal is the map's own y. The lift then starts 600 px lower and climbs back up to it, which
  // takes 250 frames at 2.4 px a frame.
  Stage42LiftGoal(lift) = lift.y;
  lift.y += kStage42LiftRise;
  KeepBlockPosition(lift);
}

// The row just above the lift's map cell becomes floor across the deck. A
// lift near the map's edge (or one spawned by code, with no map cell)
// writes nothing outside the grid.
void WriteLiftFloor(const Enemy& lift) {
  if (!HasMapCell(lift)) return;
  for (int32_t dc = kStage42LiftFloorFirstCol; dc <= kStage42LiftFloorLastCol; ++dc) {
    // Columns -5 to 6 make 12 cells, the width of the 384 px deck. The row above is solid from
    // then on, so the mech stands on map tiles after the lift has stopped.
    SetTileNear(lift.mapCol + dc, lift.mapRow - 1, kFullBlock);
  }
}

void RunLift(Enemy& lift) {
  KeepBlockPosition(lift);
  lift.vy = 0;
  // Thirty-one frames after its arrival the lift ends the entrance: the gear loop stops and the
  // stop sound plays.
  if (SettleAfterArrival(lift)) {
    LiftProgress() = kStage42LiftArrived;
    SetSoundEffectLoop(kStage42GearLoopSound, false);
    PlaySoundEffect(kStage42GearStopSound);
  }
  // The lift only moves once both shutters have settled and set rising.
  if (lift.subState == 0 && LiftProgress() == kStage42LiftRising) {
    lift.vy = -kStage42LiftSpeed;
    lift.y = ApproachDouble(lift.y, kStage42LiftSpeed, Stage42LiftGoal(lift));
    if (lift.y == Stage42LiftGoal(lift)) {
      // The floor is written on the frame of arrival, before the settle count starts.
      WriteLiftFloor(lift);
      lift.subState = 1;
      Stage42FramesSinceArrival(lift) = 1;
      StartScreenShake(kStage42LiftArrivalShake);
    }
  }
}

// ---- gate --------------------------------------------------------------------------

int16_t& GateRelease() { return StageEventFlags[kStage42GateReleaseFlag]; }

void OpenGateCells(const Enemy& gate) {
  if (!HasMapCell(gate)) return;
  // Opens the gate's own cell and the cells directly above and below it in the same column, making
  // a three-cell hole.
  for (int32_t row = gate.mapRow - 1; row <= gate.mapRow + 1; ++row) {
    SetTileNear(gate.mapCol, row, kEmptyTile);
  }
}

void RunGateRelease(Enemy& gate) {
  // The flying boss holds this flag at -1 until its climb reaches the gate's frame, then sets 0.
  // From then on the release runs here, and values above 1 leave the gate alone.
  if (GateRelease() != 0 && GateRelease() != 1) return;
  GateRelease() = 1;
  if (gate.state != ENEMY_ACTIVE) return;
  // Back slot 0 holds the release shot that UpdateStage42Gate attached when the gate spawned.
  EnemyPart* shot = GetBackPart(gate, 0);
  if (shot == nullptr) return;
  // The shot is set going only once; after that its trigger stays as the part itself leaves it.
  if (shot->trigger == 0) shot->trigger = 1;
  if (shot->state != PART_DESTROYED) return;
  // The shot has struck: the gate bursts and the booster comes through.
  gate.state = ENEMY_DESTROYED;
  OpenGateCells(gate);
  // The booster is spawned 256 px left of the gate at the mech's current height, so it flies in
  // level with the mech.
  SpawnEnemyBasic(kStage42BoosterCode, gate.x - kStage42BoosterStartLeft, PlayerY, 0, -1, -1, 0,
                  kStage42BoosterParam, 0, 0, 0, 0);
}

// ---- booster -----------------------------------------------------------------------

void SetUpBooster(Enemy& booster) {
  booster.state = ENEMY_ACTIVE;
  // The booster has contact mode 0 and is never shot down: it only flies and docks.
  booster.contactMode = 0;
  booster.viewMargin = 48;
  booster.despawnMargin = -1;
  booster.frame = 0;
  // The jet burns as back part 0 at (-43, -19) from the booster's centre.
  SpawnEnemyPartInBackList(0, kStage42BodyPartType, kStage42BoosterJetX, kStage42BoosterJetY, 0,
                           booster, nullptr, kStage42BoosterJetParam);
}

// ---- flight director ---------------------------------------------------------------

bool IsOnTick(int32_t frame, int32_t first, int32_t interval) {
  // Example: with first 268 and interval 20, this is true on frames 268, 288, 308 … and never
  // before 268.
  return frame >= first && (frame - first) % interval == 0;
}

void SpawnFlightObject(int32_t code, double x, double y, int16_t variant) {
  // The variant goes in the spawn's map-parameter slot, which the spawned object's update reads
  // back as its frame.
  SpawnEnemyBasic(code, x, y, 0, -1, -1, 0, variant, 0, 0, 0, 0);
}

void SendTerrain(Enemy& d) {
  int32_t& chunks = Stage42ChunksSpawned(d);
  // Stops for good after 19 chunks. Between ticks nothing is sent.
  if (chunks >= kStage42Chunks || !IsOnTick(d.frameCount, kStage42FirstChunkFrame, kStage42ChunkInterval)) {
    return;
  }
  // The director sits on the view's top line, so chunks appear 96 px above the view and fall into
  // it.
  const double y = d.y - kStage42ChunkAbove;
  const bool last = chunks == kStage42Chunks - 1;
  SpawnFlightObject(kStage42TerrainCode, kStage42WallChunkX, y,
                    last ? STAGE42_LAST_WALL_PIECE : STAGE42_WALL_PIECE);
  // With the 0-based count, platforms go with chunks 9, 12, 15 and 18 (four in all). Chunk 18 is
  // also the last wall piece, so the final platform comes in beside it.
  if (chunks > 8 && chunks % 3 == 0) {
    SpawnFlightObject(kStage42TerrainCode, kStage42PlatformX, y, STAGE42_WIDE_PLATFORM);
  }
  ++chunks;
}

void SendSkyRow(Enemy& d) {
  int32_t& rows = Stage42SkyRowsSpawned(d);
  if (rows >= kStage42SkyRows ||
      !IsOnTick(d.frameCount, kStage42FirstSkyRowFrame, kStage42SkyRowInterval)) {
    return;
  }
  // The last row is the horizon; the others the sky above the city.
  const bool horizon = rows == kStage42SkyRows - 1;
  for (int i = 0; i < 4; ++i) {
    // Cells alternate across the four tiles: 4, 5, 4, 5 for the sky rows and 0, 1, 0, 1 for the
    // horizon row.
    const int16_t cell = static_cast<int16_t>((horizon ? 0 : 4) + i % 2);
    SpawnFlightObject(kStage42SkyTileCode, kStage42SkyTileX[i], d.y - kStage42SkyRowAbove, cell);
  }
  ++rows;
}

void SendClouds(Enemy& d) {
  if (!IsOnTick(d.frameCount, kStage42FirstCloudFrame, kStage42CloudInterval)) return;
  const double y = d.y - kStage42CloudAbove;
  if (Stage42CloudPattern(d) == 0) {
    for (double x : {256.0, 768.0}) SpawnFlightObject(kStage42FarLayerCode, x, y, kStage42Cloud);
  } else {
    for (double x : {0.0, 512.0, 1024.0}) {
      SpawnFlightObject(kStage42FarLayerCode, x, y, kStage42Cloud);
    }
  }
  // Flips between the two-cloud and the three-cloud pattern on each cloud tick.
  Stage42CloudPattern(d) ^= 1;
}

// Once the climb has stopped, the near scenery goes and the far backdrop
// strip, scrolled by the flight counter, shows behind the flight.
void WatchTheClimb(Enemy& d) {
  const double climb = StageScratch[kStage42ClimbSpeed];
  // Watch state 0 turns into 1 on the first frame the climb speed is above zero.
  if (Stage42ClimbWatch(d) == 0 && climb > 0) Stage42ClimbWatch(d) = 1;
  // The clear-up happens only when a climb that had started has come back to exactly 0, and state
  // 2 stops it from running a second time.
  if (Stage42ClimbWatch(d) != 1 || climb != 0) return;
  // -1 in every cell of the near scenery grid empties it.
  for (auto& row : NearSceneryGrid) std::fill(std::begin(row), std::end(row), -1);
  Stage42ClimbWatch(d) = 2;
  SceneryBackdropOn = 1;
}

// ---- terrain chunk -----------------------------------------------------------------

bool IsPlatform(const Enemy& chunk) { return chunk.frame == STAGE42_WIDE_PLATFORM; }

void SetUpChunk(Enemy& chunk) {
  chunk.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(chunk, -1, 0);
  chunk.viewMargin = 96;
  chunk.despawnMargin = 960;
  if (IsPlatform(chunk)) {
    // A platform's view and despawn margins equal its half width, so it stays live while any part
    // of its 832 px span is near the view.
    chunk.viewMargin = kStage42PlatformHalfWidth;
    chunk.despawnMargin = kStage42PlatformHalfWidth;
    SetEnemyBodyBox(chunk, kStage42PlatformHalfWidth, kStage42PlatformUp, kStage42PlatformDown, -1);
    RegisterSolidEnemy(chunk, kSolidKindBlock);
  } else {
    // Wall pieces have no body and are not solid; the wall the mech meets is made of map tiles,
    // which the last piece opens.
    chunk.solidKind = kSolidKindNone;
    SetEnemyBodyBox(chunk, 0, 0, 0, -1);
  }
  KeepBlockPosition(chunk);
  // Moves the chunk up by one frame's climb so that it starts in step with the camera, which has
  // already moved this frame.
  chunk.y -= StageScratch[kStage42ClimbSpeed];
  chunk.vy = kStage42ChunkFallSpeed;
}

// The left wall ends above the last wall piece: every cell of its column
// from the piece's row up to the map's top is opened. Rows outside the grid
// are skipped, so a piece below the map (or above it) writes nothing there.
void OpenWallAbove(const Enemy& chunk) {
  // Runs on every frame the last piece falls, so the opened stretch of column 5 reaches lower as
  // the piece comes down. While the piece is above the map the start row is negative and the loop
  // writes nothing.
  const int32_t row = std::min(TruncateToInt(chunk.y) / kTileSize, kMapMaxRows - 1);
  for (int32_t r = row; r >= 0; --r) SetTileNear(kStage42WallColumn, r, kEmptyTile);
}

void SpawnCrashExplosion(bool large, double x, double y) {
  // Assuming GameRandom never returns a negative value, each offset is 0–32, and after the -16
  // below it becomes -16 to +16 about the given point.
  const int32_t rx = GameRandom() % kStage42CrashJitter;
  const int32_t ry = GameRandom() % kStage42CrashJitter;
  const double px = x + rx - 16;
  const double py = y + ry - 16;
  // Explosions that would land more than 64 px off screen are skipped.
  if (IsOffScreen(px, py, kStage42CrashMargin, 1)) return;
  if (large) {
    SpawnLargeCollapseExplosion(px, py, true);
  } else {
    SpawnMediumCollapseExplosion(px, py, true, 1);
  }
}

// The platform has come down on the flying form's body: it breaks up and
// tells the boss (the crash signal).
void CrashPlatform(Enemy& chunk) {
  // The crashed variant is no longer a platform, so IsPlatform is false from now on and the crash
  // fires only once per platform.
  chunk.frame = STAGE42_CRASHED_PLATFORM;
  chunk.solidKind = kSolidKindNone;
  SetEnemyBodyBox(chunk, 0, 0, 0, -1);
  StartScreenShake(kStage42CrashShake);
  // The flying boss reads this flag in its crashes state, counts one crash, throws itself back and
  // clears the flag.
  StageEventFlags[kStage42CrashFlag] = 1;
  SpawnCrashExplosion(true, chunk.x, chunk.y);
  // Seven blasts along the platform: large ones at 0 and ±256 px, medium ones at ±128 and ±384 px.
  for (int i = 1; i <= 3; ++i) {
    const bool large = i == 2;
    SpawnCrashExplosion(large, chunk.x - kStage42CrashSpacing * i, chunk.y);
    SpawnCrashExplosion(large, chunk.x + kStage42CrashSpacing * i, chunk.y);
  }
}

// ---- sky layer ---------------------------------------------------------------------

struct CityRow {
  int16_t divisor;
  double dx, dy;
};
// Each row is a parallax divisor with an x and y shift, listed from the far city (variant 8) to
// the near one (variant 10); higher divisors scroll more slowly.
constexpr CityRow kCities[] = {{9, 48, 80}, {6, 64, 120}, {3, 128, 240}};

void SetUpSkyLayer(Enemy& layer) {
  layer.state = ENEMY_ACTIVE;
  const double climb = StageScratch[kStage42ClimbSpeed];
  if (layer.frame <= kStage42LastSkyCell) {
    layer.contactMode = 0;
    layer.viewDivisor = 2;
    layer.viewMargin = 128;
    layer.despawnMargin = 1280;
    // Here the climb is scaled by 0.5, matching the divisor of 2, just as the cities below divide
    // it by their own divisor.
    layer.y -= climb * 0.5;
    layer.x -= 64;
    layer.y -= 512;
    layer.vy = kStage42ChunkFallSpeed;
  } else if (layer.frame <= kStage42NearCity) {
    // Variant 8 picks row 0 (divisor 9), variant 10 picks row 2 (divisor 3).
    const CityRow& city = kCities[layer.frame - kStage42FarCity];
    layer.contactMode = 0;
    layer.viewDivisor = city.divisor;
    layer.viewMargin = 448;
    layer.despawnMargin = 4480;
    layer.y -= climb / city.divisor;
    layer.x += city.dx;
    layer.y -= city.dy;
    layer.vy = kStage42ChunkFallSpeed;
  } else {
    layer.viewMargin = 256;
    layer.despawnMargin = 256;
  }
}

void RunSkyLayer(Enemy& layer) {
  if (layer.frame == kStage42Cloud) {
    // Clouds ignore the climb and the parallax, always dropping 12.8 px a frame.
    layer.y += kStage42CloudSpeed;
    if (layer.y > layer.viewMargin + kViewHeight) layer.state = ENEMY_FREE;
    return;
  }
  // The layer falls through the view at 9.6 px a frame, slowed by its
  // parallax.
  const int16_t divisor = layer.viewDivisor;
  // Example: with the climb at 0 and divisor 2 the layer falls 4.8 px a frame.
  layer.vy = (kStage42ChunkFallSpeed - StageScratch[kStage42ClimbSpeed]) / divisor;
  layer.y += layer.vy;
  // The free test is made in this layer's own parallax screen space, so slow layers stay until
  // they have scrolled out of their own view.
  if (ConvertWorldToScreenY(layer.y, divisor) > layer.viewMargin + kViewHeight) {
    layer.state = ENEMY_FREE;
  }
}

}  // namespace

void UpdateStage42BossLift(Enemy& e) {
  // The first frame only sets the piece up; it starts to move on the next frame.
  if (e.state == ENEMY_SPAWNED) {
    if (IsShutter(e)) {
      SetUpShutter(e);
    } else {
      SetUpLift(e);
    }
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  if (IsShutter(e)) {
    RunShutter(e);
  } else {
    RunLift(e);
  }
}

void UpdateStage42Gate(Enemy& gate) {
  if (gate.state == ENEMY_SPAWNED) {
    // The release shot is attached to back slot 0 before anything else, and RunGateRelease looks
    // for it there.
    SpawnEnemyPartInBackList(0, kStage42LauncherPartType, 0, 0, 0, gate, nullptr,
                             kStage42ReleaseShotParam);
    if (gate.state == ENEMY_FREE) return;  // the part pool was full
    gate.viewMargin = 48;
  }
  // RunGateRelease sets destroyed when the shot hits, so the gate blasts and is freed on the
  // following frame.
  if (gate.state == ENEMY_DESTROYED) {
    SpawnMediumExplosion(gate.x, gate.y, false);
    gate.state = ENEMY_FREE;
    return;
  }
  // The ordinary gate behaviour runs first, then the stage's release check.
  UpdateType12Gate(gate);
  RunGateRelease(gate);
}

void UpdateStage42BoosterLaunch(Enemy& booster) {
  if (booster.state == ENEMY_SPAWNED) {
    SetUpBooster(booster);
    return;
  }
  if (booster.state != ENEMY_ACTIVE) return;
  booster.x += kStage42BoosterSpeed;
  // The booster docks on the first frame its x reaches the mech's first hit circle.
  if (GetPlayerHitCircleX(0) > booster.x) return;
  // The booster docks: it vanishes into the mech, which takes off.
  SetSoundEffectLoop(kStage42FlightLoopSound, true);
  PlaySoundEffect(kStage42BoosterLaunchSound);
  booster.state = ENEMY_FREE;
  // Flight mode 1 starts the flight director's clock.
  FlightMode = 1;
  PlayerJointAngleA = kStage42FlightJointA;
  PlayerJointAngleB = kStage42FlightJointB;
}

void UpdateStage42FlightDirector(Enemy& d) {
  if (d.state == ENEMY_SPAWNED) {
    d.state = ENEMY_ACTIVE;
    // The director has no picture.
    d.frame = -1;
    Stage42ChunksSpawned(d) = 0;
    Stage42SkyRowsSpawned(d) = 0;
    Stage42ClimbWatch(d) = 0;
    Stage42CloudPattern(d) = 0;
  }
  if (d.state != ENEMY_ACTIVE) return;
  d.x = kStage42DirectorX;
  // The director sits on the view's top line in world coordinates, and every spawn position is
  // measured from it.
  d.y = -CameraY;
  // The clock stands until the booster has docked.
  if (FlightMode != 1) {
    // Holding the count at 0 makes every tick below count from the booster's docking.
    d.frameCount = 0;
    return;
  }
  SendTerrain(d);
  SendSkyRow(d);
  // The three city silhouettes are spawned together on a single frame.
  if (d.frameCount == kStage42CityFrame) {
    for (int16_t v = kStage42FarCity; v <= kStage42NearCity; ++v) {
      SpawnFlightObject(kStage42FarLayerCode, d.x, d.y, v);
    }
  }
  // From frame 610 the flight counter rises 0.6 a frame. The flying boss reads it both to open its
  // core and to decide when to dock, and the far backdrop is scrolled by it.
  if (d.frameCount >= kStage42CityFrame) StageScratch[kStage42FlightCounter] += kStage42FlightCounterStep;
  SendClouds(d);
  WatchTheClimb(d);
}

void UpdateStage42TerrainChunk(Enemy& chunk) {
  if (chunk.state == ENEMY_SPAWNED) {
    SetUpChunk(chunk);
    return;
  }
  if (chunk.state != ENEMY_ACTIVE) return;
  // Set against the climb, the chunk falls 9.6 px a frame on screen whatever the climb speed.
  chunk.vy = kStage42ChunkFallSpeed - StageScratch[kStage42ClimbSpeed];
  KeepBlockPosition(chunk);
  chunk.y += chunk.vy;
  if (chunk.frame == STAGE42_LAST_WALL_PIECE) OpenWallAbove(chunk);
  // A platform crashes once it reaches the ceiling line the flying boss keeps in StageScratch.
  if (IsPlatform(chunk) && chunk.y >= StageScratch[kStage42CeilingLine]) CrashPlatform(chunk);
  // Each chunk is freed once it is farther off screen than its own despawn margin: 960 px for wall
  // pieces, 416 px for platforms.
  if (IsOffScreen(chunk.x, chunk.y, chunk.despawnMargin, 1)) chunk.state = ENEMY_FREE;
}

void UpdateStage42SkyLayer(Enemy& layer) {
  if (layer.state == ENEMY_SPAWNED) {
    SetUpSkyLayer(layer);
    return;
  }
  if (layer.state == ENEMY_ACTIVE) RunSkyLayer(layer);
}

void RegisterStage42Flight() {
  RouteStageEnemy(kStage42, kStage42BoosterType, UpdateStage42BoosterLaunch);
  RouteStageEnemy(kStage42, kStage42GateType, UpdateStage42Gate);
  RouteStageEnemy(kStage42, kStage42FlightDirectorType, UpdateStage42FlightDirector);
  RouteStageEnemy(kStage42, kStage42TerrainChunkType, UpdateStage42TerrainChunk);
  RouteStageEnemy(kStage42, kStage42SkyLayerType, UpdateStage42SkyLayer);
  RouteStageEnemy(kStage42, kStage42BossLiftType, UpdateStage42BossLift);
}
