// Gates, breakable walls, mines, the trapped-message trigger and the item
// placer.
#include "enemies/standard/gates_and_placers.h"

#include <algorithm>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/pictures.h"
#include "core/sound.h"
#include "enemies/standard/shared_parts.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/status_panel.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// Tile values written by the furniture: an empty cell, a full block, and a
// full block placed at run time (which the walls watch).
constexpr int16_t kPlacedBlock = kPlacedTile + 1;
// Walker hints: jump over the mine, stop at a wall's foot.
constexpr int16_t kHintJumpMine = 71;
constexpr int16_t kHintWallFoot = 72;
constexpr int16_t kHintClearedAlso = 45;

// The stages with the second set of gate and wall pictures.
bool UsesSecondFurniturePictures() { return StageNumber == 26 || StageNumber == 27; }

void WriteTile(const Enemy& owner, int32_t col, int32_t row, int16_t value) {
  if (HasMapCell(owner)) SetTileNear(col, row, value);
}

bool IsOnScreen(const Enemy& enemy) { return !IsOffScreen(enemy.x, enemy.y, enemy.viewMargin, 1); }

// ---- gate -------------------------------------------------------------------

constexpr double kGateRise = 96.0;

void SetUpGate(Enemy& gate) {
  const int16_t p = gate.frame;
  gate.subState = 0;
  if (p == 2) {
    // Only a marker spot.
    gate.frame = -1;
    gate.contactMode = 0;
  } else {
    GateSide(gate) = p % 2;
    GatePhase(gate) = p / 4;
    if (p / 4 > 1) {
      gate.subState = 1;
      GatePhase(gate) = p / 4 - 2;
    }
    gate.frame = UsesSecondFurniturePictures() ? 1 : 0;
    SetEnemyBodyBox(gate, 16, 48, 48, -1);
    RegisterSolidEnemy(gate, kSolidKindBlock);
  }
  // A gate the full solid list refused lives on unlisted.
  gate.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(gate, -1, 0);
  gate.speed = 0;
  gate.viewMargin = 48;
  gate.despawnMargin = -1;
  gate.point0X = gate.y;
  gate.point0Y = gate.y - kGateRise;
  gate.point1X = gate.lastSeenX = gate.x;
  gate.point1Y = gate.lastSeenY = gate.y;
}

// The shut gate keeps the camera from passing it.
void PinCameraAtGate(const Enemy& gate) {
  const int32_t x = TruncateToInt(gate.x);
  if (GateSide(gate) == 1) {
    CameraTargetLeft = std::max(CameraTargetLeft, x);
    if (CameraTargetRight - kViewWidth < CameraTargetLeft) CameraTargetLeft = CameraTargetRight - kViewWidth;
    CameraBoundLeft = std::min(CameraTargetLeft, TruncateToInt(-CameraX));
  } else {
    CameraTargetRight = std::min(CameraTargetRight, x);
    if (CameraTargetRight < CameraTargetLeft + kViewWidth) CameraTargetRight = CameraTargetLeft + kViewWidth;
    CameraBoundRight = std::max(CameraTargetRight, TruncateToInt(ViewRightEdgeX()));
  }
}

// The gate that shut behind the mech pins the camera on its other side.
void PinCameraBehindGate(const Enemy& gate) {
  const int32_t x = TruncateToInt(gate.x);
  if (GateSide(gate) == 0) {
    CameraTargetLeft = std::min(x, CameraTargetRight - kViewWidth);
    CameraBoundLeft = std::min(CameraTargetLeft, TruncateToInt(-CameraX));
  } else {
    CameraTargetRight = std::max(x, CameraTargetLeft + kViewWidth);
    CameraBoundRight = std::max(CameraTargetRight, TruncateToInt(ViewRightEdgeX()));
  }
}

void RunGate(Enemy& gate) {
  const int32_t wasPhase = GatePhase(gate);
  const int32_t wasClosing = GateShuttingBehind(gate);
  const bool keepsCamera = gate.subState != 1;

  if (wasPhase == 0) {
    if (keepsCamera) PinCameraAtGate(gate);
    // One ended group of must-kill enemies opens one gate.
    if (MustKillCount == 0 && MustKillEnded == 1) {
      GatePhase(gate) = 1;
      GateOpened(gate) = 1;
      MustKillEnded = 0;
      ShowGateMarkers(gate);
    }
  }
  gate.lastSeenX = gate.x;
  gate.lastSeenY = gate.y;

  if (GatePhase(gate) == 1) {
    if (wasPhase == 0) {
      PlaySoundEffect(SE_GATE_OPEN);
      if (keepsCamera) {
        if (GateSide(gate) == 0) {
          CameraTargetRight = StageBoundRight;
        } else {
          CameraTargetLeft = StageBoundLeft;
        }
      }
    }
    gate.y = ApproachDouble(gate.y, 2.0, gate.point0Y);
    if (gate.y == gate.point0Y) GatePhase(gate) = 2;
  }

  if (GatePhase(gate) == 2) {
    if (GateSide(gate) == 0 ? gate.x + 32 <= PlayerX : PlayerX <= gate.x - 32) {
      GateShuttingBehind(gate) = 1;
    }
    if (GateShuttingBehind(gate) == 1) {
      if (wasClosing == 0) {
        PlaySoundEffect(SE_GATE_CLOSE);
        if (keepsCamera) PinCameraBehindGate(gate);
      }
      gate.y = ApproachDouble(gate.y, 16.0, gate.point0X);
    }
  }

  HoldWayAtGate(gate);
}

// ---- breakable wall -----------------------------------------------------------


bool IsSmallWall(const Enemy& wall) { return wall.frame == 0 || wall.frame == 2; }
bool IsBigWall(const Enemy& wall) { return wall.frame == 1 || wall.frame == 3; }

void SpawnWallDebris(int16_t kind, double x, double y) {
  const int16_t angle = RandomAngle();
  SpawnEffect(kind, x, y, angle, 0, 0.0, 1, 1.0);
}

// Writes `value` into the wall's cells, row by row: one cell for a small
// wall, two by two for a big one.
void WriteWallTiles(const Enemy& wall, int16_t value) {
  const int32_t cells = IsBigWall(wall) ? 2 : 1;
  for (int32_t dy = 0; dy < cells; ++dy) {
    for (int32_t dx = 0; dx < cells; ++dx) {
      WriteTile(wall, wall.mapCol + dx, wall.mapRow + dy, value);
    }
  }
}

// A square wall 4 x q pixels wide: a circle of radius q in each quarter, one
// of radius 2q in the middle, and a body box reaching a pixel past it above
// and below.
void ShapeWall(Enemy& wall, int32_t hp, int16_t q) {
  SetEnemyHitPoints(wall, hp, 0);
  wall.viewMargin = 2 * q;
  SetEnemyHitCircle(wall, 0, q, -q, -q);
  SetEnemyHitCircle(wall, 1, q, -q, q);
  SetEnemyHitCircle(wall, 2, q, q, -q);
  SetEnemyHitCircle(wall, 3, q, q, q);
  SetEnemyHitCircle(wall, 4, 2 * q, 0, 0);
  SetEnemyBodyBox(wall, 2 * q, 2 * q + 1, 2 * q + 1, -1);
}

void SetUpWall(Enemy& wall) {
  wall.subState = 0;
  wall.state = ENEMY_ACTIVE;
  wall.contactMode = 3;
  RegisterSolidEnemy(wall, kSolidKindCrushable);
  wall.pushStrength = 0;
  wall.frameCount = 0;
  wall.speed = 2;
  wall.bodyAngle = 0;
  wall.spawnAngle = 0;
  if (UsesSecondFurniturePictures()) wall.frame = static_cast<int16_t>(wall.frame + 2);
  const int32_t c = wall.mapCol;
  const int32_t r = wall.mapRow;
  if (IsSmallWall(wall)) {
    ShapeWall(wall, 256, 8);
    WriteWallTiles(wall, kPlacedBlock);
    if (HasMapCell(wall)) {
      SetHintNear(c - 1, r + 1, kHintWallFoot);
      SetHintNear(c + 1, r + 1, kHintWallFoot);
    }
  } else if (IsBigWall(wall)) {
    ShapeWall(wall, 1024, 16);
    WriteWallTiles(wall, kPlacedBlock);
    if (HasMapCell(wall)) {
      SetHintNear(c - 1, r + 1, kHintWallFoot);
      SetHintNear(c + 2, r + 1, kHintWallFoot);
      SetHintNear(c - 1, r + 2, kHintTallWall);
      SetHintNear(c + 2, r + 2, kHintTallWall);
    }
    wall.x += 16;
    wall.y += 16;
  }
}

// A wall breaks when its cells were taken from it or its support is gone.
void WatchWall(Enemy& wall) {
  const int32_t c = wall.mapCol;
  const int32_t r = wall.mapRow;
  if (IsSmallWall(wall)) {
    if (GetTileNear(c, r) != kPlacedBlock || GetTileNear(c, r + 1) == kEmptyTile) {
      wall.state = ENEMY_DESTROYED;
    }
  } else if (IsBigWall(wall)) {
    const bool whole = GetTileNear(c, r) == kPlacedBlock && GetTileNear(c + 1, r) == kPlacedBlock &&
                       GetTileNear(c, r + 1) == kPlacedBlock &&
                       GetTileNear(c + 1, r + 1) == kPlacedBlock;
    const bool supported =
        GetTileNear(c, r + 2) != kEmptyTile && GetTileNear(c + 1, r + 2) != kEmptyTile;
    if (!whole || !supported) wall.state = ENEMY_DESTROYED;
  }
}

void BreakWall(Enemy& wall) {
  if (IsBigWall(wall)) {
    if (IsOnScreen(wall)) {
      SpawnWallDebris(EFFECT_ALT_FIREBALL_MEDIUM, wall.x, wall.y);
      SpawnWallDebris(EFFECT_ALT_FIREBALL_SMALL, wall.x - 32, wall.y);
      SpawnWallDebris(EFFECT_ALT_FIREBALL_SMALL, wall.x + 32, wall.y);
      SpawnWallDebris(EFFECT_ALT_FIREBALL_SMALL, wall.x - 16, wall.y - 32);
      SpawnWallDebris(EFFECT_ALT_FIREBALL_SMALL, wall.x + 16, wall.y - 32);
    }
    WriteWallTiles(wall, kEmptyTile);
    PlaySoundEffect(SE_WALL_COLLAPSE1);
  } else if (IsSmallWall(wall)) {
    if (IsOnScreen(wall)) SpawnWallDebris(EFFECT_ALT_FIREBALL_SMALL, wall.x, wall.y);
    WriteWallTiles(wall, kEmptyTile);
    PlaySoundEffect(SE_WALL_COLLAPSE2);
  }
  // The hint cells keep their codes.
  wall.state = ENEMY_FREE;
}

// ---- mine ---------------------------------------------------------------------

constexpr int16_t kMineGlowParam = 12;

// The hint cells beside the mine's column, rows 1-5 below its cell.
template <typename Visit>
void ForEachMineHintCell(const Enemy& mine, Visit visit) {
  if (!HasMapCell(mine)) return;
  for (int32_t i = 1; i <= 5; ++i) {
    visit(mine.mapCol - 1, mine.mapRow + i);
    visit(mine.mapCol + 1, mine.mapRow + i);
  }
}

void SetUpMine(Enemy& mine) {
  if (mine.frame == 1) mine.x -= 11;
  if (mine.frame == 2) mine.x += 11;
  mine.subState = 0;
  mine.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(mine, -1, 0);
  SetEnemyHitCircle(mine, 0, 8, 0, 0);
  mine.boxDown = 4;
  mine.contactMode = 1;
  mine.frame = 0;
  mine.viewMargin = 8;
  mine.contactDamage = 1;
  mine.spawnAngle = 0;
  mine.bodyAngle = 0;
  mine.pushStrength = 0;
  mine.y = FindGroundYWithSlopeAngle(mine.x, mine.y + 16 - 4, mine.boxHalfWidth, 4, mine.bodyAngle,
                                     false);
  SpawnEnemyPartInFrontList(0, kGlowPartType, 0, 0, 0, mine, nullptr, kMineGlowParam);
  ForEachMineHintCell(mine, [](int32_t col, int32_t row) {
    if (GetHintNear(col, row) == 0) SetHintNear(col, row, kHintJumpMine);
  });
  // Another enemy that touches the mine sets it off.
  mine.thrown = 1;
}

void BlastMine(Enemy& mine) {
  StartScreenShake(8);
  SpawnHostileShot(BLAST, mine.x, mine.y + mine.visualOffsetY, 0, 0.8);
  if (IsOnScreen(mine)) SpawnSmallExplosion(mine.x, mine.y, true);
  mine.state = ENEMY_FREE;
  ForEachMineHintCell(mine, [](int32_t col, int32_t row) {
    const int16_t hint = GetHintNear(col, row);
    if (hint == kHintJumpMine || hint == kHintClearedAlso) SetHintNear(col, row, 0);
  });
  PlaySoundEffect(SE_ENEMY_DEATH2);
}

// ---- trapped message ------------------------------------------------------------


}  // namespace

void ShowGateMarkers(const Enemy& gate) {
  SpawnInfoMarker(MARKER_BOSS_CURSOR, gate.x, gate.y, 0, nullptr, nullptr, 0, 0);
  SpawnInfoMarker(MARKER_GO, gate.x, gate.y, 0, nullptr, nullptr, 0, 0);
}

void HoldWayAtGate(Enemy& gate) {
  // The shut gate blocks with three tiles; a moving one with its body.
  const bool shut = gate.y == gate.point0X;
  for (int32_t row = gate.mapRow - 1; row <= gate.mapRow + 1; ++row) {
    WriteTile(gate, gate.mapCol, row, shut ? kFullBlock : kEmptyTile);
  }
  if (!shut && gate.y != gate.point0Y) {
    SetEnemyBodyBox(gate, 16, 48, 48, -1);
  } else {
    SetEnemyBodyBox(gate, 0, 0, 0, -1);
  }
}

void UpdateType12Gate(Enemy& gate) {
  if (gate.state == ENEMY_SPAWNED) {
    SetUpGate(gate);
    return;
  }
  if (gate.state != ENEMY_ACTIVE) return;
  if (gate.frame < 0) {
    // The marker spot shows the boss cursor and GO once, when first seen.
    if (MarkersShown(gate) == 0 && !IsOffScreen(gate.x, gate.y, 1, 1)) {
      ShowGateMarkers(gate);
      MarkersShown(gate) = 1;
    }
    return;
  }
  RunGate(gate);
}

void UpdateType13BreakableWall(Enemy& wall) {
  if (wall.state == ENEMY_SPAWNED) {
    SetUpWall(wall);
  } else if (wall.state == ENEMY_ACTIVE) {
    WatchWall(wall);
  } else if (wall.state == ENEMY_DESTROYED) {
    BreakWall(wall);
  }
}

void UpdateType15Mine(Enemy& mine) {
  if (mine.state == ENEMY_SPAWNED) {
    SetUpMine(mine);
  } else if (mine.state == ENEMY_ACTIVE) {
    mine.frame = static_cast<int16_t>((mine.frameCount / 4) % 4);
  } else if (mine.state == ENEMY_DESTROYED) {
    BlastMine(mine);
  }
}

void UpdateType22TrappedMessage(Enemy& trigger) {
  if (trigger.state == ENEMY_SPAWNED) {
    trigger.frame = -1;
    trigger.state = ENEMY_ACTIVE;
    if (StageNumber == 14) {
      // The message counts as read at once; the stage events read the value.
      MessageProgress = TrappedTextHeight + 64;
      trigger.state = ENEMY_FREE;
    } else if (StageNumber != 3) {
      trigger.state = ENEMY_FREE;
    }
    return;
  }
  if (trigger.state != ENEMY_ACTIVE) return;
  switch (trigger.subState) {
    case 0:
      if (TrappedTextHeight > 0) {
        trigger.subState = 1;
      } else {
        trigger.state = ENEMY_FREE;
      }
      break;
    case 1:
      if (++MessageWaitFrames(trigger) > 32) {
        MessageProgress = kMessageOpenFrom;
        trigger.subState = 2;
        MessageWaitFrames(trigger) = 0;
      }
      break;
    case 2:
      if (MessageProgress > TrappedTextHeight + 64 && ++MessageWaitFrames(trigger) > 96) {
        MessageProgress = kMessageClosed;
        trigger.state = ENEMY_FREE;
      }
      break;
    default:
      break;
  }
}

int16_t GetPlacedItemType(const Enemy& placer) {
  const int32_t type = placer.frame + (placer.verticalVariant == 1 ? 16 : 0);
  // ItemType: 0-23 weapons, 24 small repair, 25 large repair.
  return type >= 0 && type <= 25 ? static_cast<int16_t>(type) : -1;
}

void UpdateType23ItemPlacer(Enemy& placer) {
  if (placer.state != ENEMY_SPAWNED) return;
  placer.state = ENEMY_ACTIVE;
  placer.contactMode = 0;
  placer.viewMargin = 32;
  placer.despawnMargin = 64;
  const int16_t item = GetPlacedItemType(placer);
  if (item >= 0) SpawnItemPickup(item, placer.x, placer.y - 16, placer.spawnScene);
  placer.frame = -1;
  placer.y -= 16;
}
