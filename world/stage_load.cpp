#include "world/stage_load.h"

#include <cstdio>

#include "core/angles.h"
#include "core/area_pictures.h"
#include "core/fonts.h"
#include "core/game_state.h"
#include "core/pictures.h"
#include "core/present.h"
#include "core/sound.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "world/enemy_pools.h"
#include "world/fmf_map.h"
#include "world/player.h"
#include "world/scroll.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/terrain.h"

namespace {

// Layers of the stage map and of the scenery map.
constexpr uint8_t kBackLayer = 0;
constexpr uint8_t kTerrainLayer = 1;
constexpr uint8_t kEnemyLayer = 2;
constexpr uint8_t kMarkerLayer = 3;
constexpr uint8_t kHintLayer = 4;
constexpr uint8_t kFarSceneryLayer = 0;
constexpr uint8_t kNearSceneryLayer = 1;

constexpr int16_t kMustKillMark = 100;
constexpr int16_t kParameterUnit = 1000;

// A cell of layers 0-3 whose low byte is below 16 is chip (high byte x 16 +
// low byte) of a 16-column chip sheet; anything else, and a read outside the
// map (-1), is an empty cell.
int32_t DecodeChip(int32_t value) {
  if (value < 0 || (value & 0xFF) >= 16) return -1;
  return (value >> 8) * 16 + (value & 0xFF);
}

// The hint layer takes a value whose low byte is 16 or more as it stands.
int32_t DecodeHintCode(int32_t value) {
  if (value < 0) return -1;
  if ((value & 0xFF) >= 16) return value;
  return (value >> 8) * 16 + (value & 0xFF);
}

// Ground-walker hint codes of the hint layer.
bool IsWalkerHint(int32_t h) {
  return (h >= 33 && h <= 45) || (h >= 49 && h <= 61) || (h >= 65 && h <= 78) ||
         (h >= 81 && h <= 94);
}

void SetFailure(const char* format, const char* path, uint32_t a = 0, uint32_t b = 0) {
  std::snprintf(StageLoadMessage, sizeof(StageLoadMessage), format, path, a, b);
  std::fprintf(stderr, "%s\n", StageLoadMessage);
}

bool ReadMap(FmfMap& map, const char* path) {
  if (LoadFmfMap(map, path)) return true;
  SetFailure("%s: the map file is missing or damaged", path);
  return false;
}

// ---- the scenery map --------------------------------------------------------

int32_t SceneryChip(const FmfMap& map, uint8_t layer, int col, int row) {
  // Scenery cells are chip numbers as they stand; anything outside the 256
  // chips of a scenery sheet is an empty cell.
  const int32_t value = GetFmfCell(map, layer, col, row);
  return value >= 0 && value <= 255 ? value : -1;
}

void FillSceneryGrids(const FmfMap& map) {
  SceneryWidth = static_cast<int16_t>(GetFmfWidth(map));
  SceneryHeight = static_cast<int16_t>(GetFmfHeight(map));
  for (int row = 0; row < kSceneryMaxRows; ++row) {
    for (int col = 0; col < kSceneryMaxCols; ++col) {
      FarSceneryGrid[row][col] = -1;
      NearSceneryGrid[row][col] = -1;
    }
  }
  for (int row = 0; row < SceneryHeight; ++row) {
    for (int col = 0; col < SceneryWidth; ++col) {
      FarSceneryGrid[row][col] = SceneryChip(map, kFarSceneryLayer, col, row);
      NearSceneryGrid[row][col] = SceneryChip(map, kNearSceneryLayer, col, row);
    }
  }
}

// ---- per-stage resets -------------------------------------------------------

void ResetStageGlobals(const FmfMap& map) {
  MapWidth = static_cast<int16_t>(GetFmfWidth(map));
  MapHeight = static_cast<int16_t>(GetFmfHeight(map));
  ResetStageFlowForStage();
  ResetScrollForStage();
  ResetStatusPanelForStage();
  ResetSceneryLayersForStage();
  ResetLayerBands();
  ResetSolidEnemyList();
  ClearTileMap();
  for (int row = 0; row < kMapMaxRows; ++row) {
    for (int col = 0; col < kMapMaxCols; ++col) {
      MapBackLayer[row][col] = -1;
      MapTerrainLayer[row][col] = -1;
      MapEnemyLayer[row][col] = -1;
      MapHintGrid[row][col] = 0;
    }
  }
}

// ---- map codes --------------------------------------------------------------

// Writes a cover chip into a cell the spotlight picture covers, when the
// cell lies inside the map.
void PutCoverChip(int col, int row, int32_t chip) {
  if (col < 0 || row < 0 || col >= MapWidth || row >= MapHeight) return;
  MapTerrainLayer[row][col] = chip;
}

// Terrain chip 511 is a spotlight drawn with the stage's spotlight picture;
// the chips under the picture are marked so they are not drawn over it.
void CoverSpotlight(int16_t stage, int col, int row) {
  const int16_t area = GetAreaIndexOfStage(stage);
  if (area == kArea2 || area == kArea3) {
    // A 3 x 3 block with the spotlight at its top centre.
    PutCoverChip(col - 1, row, 520);
    PutCoverChip(col - 1, row + 1, 521);
    PutCoverChip(col - 1, row + 2, 522);
    PutCoverChip(col, row + 1, 524);
    PutCoverChip(col, row + 2, 525);
    PutCoverChip(col + 1, row, 526);
    PutCoverChip(col + 1, row + 1, 527);
    PutCoverChip(col + 1, row + 2, 528);
  } else {
    // A beam five cells long below the lamp.
    for (int k = 0; k < 5; ++k) PutCoverChip(col, row + 1 + k, 512 + k);
  }
}

// Spawn lists of scenes 1-6 in map order; a full list ignores further cells.
struct SceneListFill {
  int count[kSceneCount] = {};
};

void AppendToScene(SceneListFill& fill, int scene, int col, int row) {
  int& count = fill.count[scene - 1];
  if (count >= kSceneSpawnMax) return;
  SceneSpawnCol[scene - 1][count] = static_cast<int16_t>(col);
  SceneSpawnRow[scene - 1][count] = static_cast<int16_t>(row);
  ++count;
}

void ApplyHintCode(int32_t h, int col, int row, SceneListFill& fill) {
  int16_t& hint = MapHintGrid[row][col];
  if (h >= 1 && h <= 6) {
    hint = static_cast<int16_t>(hint + h);
    AppendToScene(fill, h, col, row);
  } else if (h >= 9 && h <= 14) {
    // The enemy spawns in its vertical variant.
    hint = static_cast<int16_t>(hint + h);
    AppendToScene(fill, h - 8, col, row);
  } else if (h >= 25 && h <= 30) {
    // The enemy spawns dormant.
    hint = static_cast<int16_t>(hint + h);
    AppendToScene(fill, h - 24, col, row);
  } else if (h == 17) {
    PlayerAimAngle = 0;  // the mech starts aiming right
  } else if (h == 18) {
    PlayerAimAngle = 512;  // aiming left
  } else if (IsWalkerHint(h)) {
    hint = static_cast<int16_t>(h);
  }
}

void AddSpawnParameter(int col, int row, int parameter) {
  MapHintGrid[row][col] = static_cast<int16_t>(MapHintGrid[row][col] + kParameterUnit * parameter);
}

// Trigger rectangles: an even code sets the top-left corner of rectangle
// index, an odd one the bottom-right corner.
void SetTriggerCorner(int32_t (&xs)[6][2], int32_t (&ys)[6][2], int index, bool bottomRight,
                      int col, int row) {
  if (bottomRight) {
    xs[index][1] = col * kTileSize + kTileSize;
    ys[index][1] = row * kTileSize + kTileSize;
  } else {
    xs[index][0] = col * kTileSize;
    ys[index][0] = row * kTileSize;
  }
}

void ApplyMarkerCode(int32_t c, int col, int row) {
  const int16_t tileCol = static_cast<int16_t>(col);
  const int16_t tileRow = static_cast<int16_t>(row);
  const double centreX = col * kTileSize + 16;
  const double centreY = row * kTileSize + 16;
  if (c >= 0 && c <= 47) {
    SetTile(tileCol, tileRow, static_cast<int16_t>(c));
  } else if (c == 113) {
    // A full block holding a must-kill enemy.
    SetTile(tileCol, tileRow, 1);
    MapHintGrid[row][col] = static_cast<int16_t>(MapHintGrid[row][col] + kMustKillMark);
  } else if (c == 128) {
    CheckpointX[0] = centreX;
    CheckpointY[0] = centreY;
  } else if (c == 129) {
    MapHintGrid[row][col] = static_cast<int16_t>(MapHintGrid[row][col] + kMustKillMark);
  } else if (c == 130) {
    CameraBoundLeft = CameraTargetLeft = StageBoundLeft = col * kTileSize;
    CameraBoundTop = row * kTileSize;
  } else if (c == 131) {
    CameraBoundRight = CameraTargetRight = StageBoundRight = col * kTileSize + kTileSize;
    CameraBoundBottom = StageBoundBottom = row * kTileSize + kTileSize;
  } else if (c >= 132 && c <= 143) {
    SetTriggerCorner(SceneTriggerX, SceneTriggerY, (c - 132) / 2, c % 2 == 1, col, row);
  } else if (c >= 144 && c <= 147) {
    GoalLeft = col * kTileSize;
    GoalTop = row * kTileSize;
    ExitDirection = static_cast<int16_t>((c - 144) * 256);
  } else if (c >= 148 && c <= 155) {
    CheckpointX[c - 147] = centreX;
    CheckpointY[c - 147] = centreY;
  } else if (c == 159) {
    GoalRight = col * kTileSize + kTileSize;
    GoalBottom = row * kTileSize + kTileSize;
  } else if (c >= 160 && c <= 175) {
    AddSpawnParameter(col, row, c - 160);
  } else if (c >= 176 && c <= 179) {
    SetTile(tileCol, tileRow, 1);
    AddSpawnParameter(col, row, c - 176);
  } else if (c >= 180 && c <= 181) {
    AddSpawnParameter(col, row, c - 176);
  } else if (c >= 182 && c <= 183) {
    AddSpawnParameter(col, row, c - 182);
  } else if (c >= 184 && c <= 185) {
    AddSpawnParameter(col, row, c - 172);
  } else if (c >= 186 && c <= 187) {
    AddSpawnParameter(col, row, c - 178);
  } else if (c >= 192 && c <= 195) {
    // Parameters 0-3 in the upper sub-range of the band.
    AddSpawnParameter(col, row, c - 176);
  } else if (c >= 196 && c <= 207) {
    SetTriggerCorner(WakeTriggerX, WakeTriggerY, (c - 196) / 2, c % 2 == 1, col, row);
  } else if (c >= 212 && c <= 223) {
    SetTriggerCorner(CleanupTriggerX, CleanupTriggerY, (c - 212) / 2, c % 2 == 1, col, row);
  } else if (c >= 228 && c <= 239) {
    SetTriggerCorner(ItemCleanupTriggerX, ItemCleanupTriggerY, (c - 228) / 2, c % 2 == 1, col,
                     row);
  } else if (c == 240) {
    SceneryWrapX = 0;
  } else if (c == 241) {
    SceneryWrapY = 0;
  }
}

void BuildStageGrids(const FmfMap& map, int16_t stage) {
  SceneListFill fill;
  for (int row = 0; row < MapHeight; ++row) {
    for (int col = 0; col < MapWidth; ++col) {
      const int32_t back = DecodeChip(GetFmfCell(map, kBackLayer, col, row));
      if (back >= 0) MapBackLayer[row][col] = back;

      const int32_t terrain = DecodeChip(GetFmfCell(map, kTerrainLayer, col, row));
      if (terrain >= 0) {
        MapTerrainLayer[row][col] = terrain;
        if (terrain == kSpotlightChip) CoverSpotlight(stage, col, row);
      }

      const int32_t enemy = DecodeChip(GetFmfCell(map, kEnemyLayer, col, row));
      if (enemy >= 0) MapEnemyLayer[row][col] = enemy - 1;  // chip 0: no enemy

      const int32_t hint = DecodeHintCode(GetFmfCell(map, kHintLayer, col, row));
      if (hint >= 0) ApplyHintCode(hint, col, row, fill);

      const int32_t marker = DecodeChip(GetFmfCell(map, kMarkerLayer, col, row));
      if (marker >= 0) ApplyMarkerCode(marker, col, row);

      // A walker hint cell never carries must-kill or parameter additions.
      const int16_t remainder = static_cast<int16_t>(MapHintGrid[row][col] % 100);
      if (IsWalkerHint(remainder)) MapHintGrid[row][col] = remainder;
    }
  }
}

void DrawLoadingScreen() {
  platform::SetMousePosition(320, 240);
  platform::DrawBox(0, 0, 640, 480, platform::PackColor(0, 0, 0), true);
  DrawBigText(233, 231, "NOW LOADING", true);
  PresentFrame(false);
}

}  // namespace

bool LoadStage(int16_t stage) {
  FmfMap map;  // its buffer is freed on every way out
  StageLoadMessage[0] = '\0';
  ResetPlayerForStage(stage);

  char path[64];
  std::snprintf(path, sizeof(path), "data_noenc/map/stage%02d/mapbg.fmf", stage);
  if (!ReadMap(map, path)) return false;
  if (GetFmfWidth(map) > kSceneryMaxCols || GetFmfHeight(map) > kSceneryMaxRows) {
    SetFailure("%s: a scenery map of %u x %u chips is larger than 32 x 28", path,
               GetFmfWidth(map), GetFmfHeight(map));
    return false;
  }
  FillSceneryGrids(map);
  FreeFmfMap(map);

  std::snprintf(path, sizeof(path), "data_noenc/map/stage%02d/%s", stage,
                UsesEasyMapVariant(stage) ? "map_e.fmf" : "map.fmf");
  if (!ReadMap(map, path)) return false;
  if (GetFmfWidth(map) > kMapMaxCols || GetFmfHeight(map) > kMapMaxRows) {
    SetFailure("%s: a stage map of %u x %u cells is larger than 400 x 100", path,
               GetFmfWidth(map), GetFmfHeight(map));
    return false;
  }

  DrawLoadingScreen();
  ResetStageGlobals(map);
  BuildStageGrids(map, stage);
  FreeFmfMap(map);

  const int16_t set = ConfigureStageScenery(stage);
  StageTrack = GetStageMusicTrack(stage);
  if (!(RequestedSlot >= 0 && StageTrack >= 0)) StopMusic();
  StopAllSoundEffects();
  MessageProgress = -64;

  // A reload of the same stage keeps its pictures and sounds.
  if (!ReloadSameStage) {
    if (set == -1 || set != ScenerySet) FreeSceneryGraphics();
    LoadSceneryGraphics(set);
    LoadSpecialStageScenery(stage);
    LoadAreaEnemyGraphics(stage);
    LoadStageEnemyGraphics(stage);
    if (StageTrack >= 0) LoadMusicTrack(StageTrack);
    LoadStageSoundEffects(stage);
  }
  if (LoadedTrack != StageTrack) LoadMusicTrack(StageTrack);

  const int16_t scrollAngle = WrapAngleInt(SceneryScrollAngle);
  SceneryScrollVX = CosTable[scrollAngle] * SceneryScrollSpeed;
  SceneryScrollVY = SinTable[scrollAngle] * SceneryScrollSpeed;

  StageResourcesLoaded = 1;
  ReloadSameStage = 0;
  RestartFromStageSnapshot = 0;
  AreaRestartFlag = 0;
  PlayerAimTarget = PlayerAimAngle;
  for (int16_t& volume : MusicSlotVolume) volume = 255;
  FadingSlot = -1;
  BossCaption[0] = '\0';
  return true;
}

void FreeStageResources(bool freeScenery) {
  if (freeScenery) FreeSceneryGraphics();
  if (StageResourcesLoaded) {
    FreeStageEnemyGraphics();
    FreeStageSoundEffects();
    StageResourcesLoaded = 0;
  }
}
