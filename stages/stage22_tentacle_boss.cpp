// Stage 22: the boss in the arena's wall, its core, glow and burnt-out
// picture, the blocks over the holes and the rising fire.
#include "stages/stage22_tentacle_boss.h"

#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/kit/breakable_block.h"
#include "stages/kit/rising_fire.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"
#include "world/view.h"

// The burnt-out picture hangs 88 px above the controller, the core 184 px
// above it (the boss's eye in the wall), the glow over the core.
const PartTreeRow kStage22BossParts[kStage22BossPartCount] = {
    // list, slot, type, attach x and y, angle, parent slot, start frame
    {PartList::kFront, kStage22FlashSlot, kStage22BossFlashType, 0, -88, 0, -1, 0},
    {PartList::kFront, kStage22CoreSlot, kStage22BossCoreType, 0, -184, 0, -1, 0},
    {PartList::kFront, kStage22GlowSlot, kStage22BossGlowType, 0, 0, 0, kStage22CoreSlot, 0},
};

namespace {

constexpr int16_t kStage22 = 22;
constexpr int16_t kTentacleBossColumn = 2;

// ---- the controller -----------------------------------------------------------------

// The controller stands 120 px below its map cell.
constexpr double kBossDrop = 120;
// Spawn code 28: the body's picture, in the background band.
constexpr int32_t kAnchorCode = kStage22BossAnchorType;
// Spawn code 27: the fire, in the background band.
constexpr int32_t kFireCode = kStage22FireType;
constexpr int32_t kTentacleSlowInterval = 120;
constexpr int32_t kMiddleInterval = 95;
constexpr int32_t kTentacleFastInterval = 70;
constexpr int32_t kPatternSteps = 12;
// The burning-out: explosions around the core's height every 16 frames.
constexpr double kCoreHeight = 184;
constexpr int32_t kDeathBlastEvery = 16;
constexpr int16_t kDeathShake = 60;

// ---- the core and the glow ----------------------------------------------------------

constexpr int16_t kCoreRadius = 64;
constexpr int16_t kShotsPassBy = 0;
constexpr int16_t kTakesShots = 2;
// The TARGET sign shows when the core's clock passes 127; from 129 on every
// fifth count opens it a step further, open at step 3.
constexpr int32_t kTargetShownAt = 128;
constexpr int32_t kOpeningFrom = 129;
constexpr int32_t kOpeningEvery = 5;
constexpr int16_t kCoreOpen = 3;
constexpr int16_t kGlowFadeStep = 8;
constexpr int32_t kGlowFrameEvery = 6;

EnemyPart* CorePart(const Enemy& boss) { return GetFrontPart(boss, kStage22CoreSlot); }

bool IsHoleBusy(int hole) { return StageEventFlags[hole] > 0; }

// The hole nearest the mech's first hit circle: at either end the outer
// hole, or the next one in while it is busy; between two holes one of the
// two by a draw (odd: the right one), the other while that one is busy.
int ChooseHole() {
  const double p = PlayerAimX();
  if (p <= StageScratch[0]) return IsHoleBusy(0) ? 1 : 0;
  for (int k = 1; k < kStage22Holes; ++k) {
    if (p > StageScratch[k]) continue;
    const int pick = GameRandom() % 2 == 1 ? k : k - 1;
    const int other = pick == k ? k - 1 : k;
    return IsHoleBusy(pick) ? other : pick;
  }
  const int last = kStage22Holes - 1;
  return IsHoleBusy(last) ? last - 1 : last;
}

void SetUpBoss(Enemy& e) {
  SetEnemyHitPoints(e, -1, 0);
  e.frame = -1;
  e.viewMargin = 0;
  e.y += kBossDrop;
  e.state = ENEMY_ACTIVE;
  if (!BuildPartTree(e, kStage22BossParts)) return;
  for (int hole = 0; hole < kStage22Holes; ++hole) StageEventFlags[hole] = 0;
  SpawnEnemyBasic(kAnchorCode, e.x, e.y, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  RequestedSlot = 0;  // the boss track
}

// Sends the next tentacle when the interval has run out. The interval
// shortens while the clock runs, so the clock may already stand past a new,
// shorter limit: it fires on reaching or passing it.
void SendTentacles(Enemy& e) {
  const EnemyPart* core = CorePart(e);
  if (core != nullptr) TentacleBossInterval(e) = TentacleBossIntervalFor(core->hp, core->maxHp);
  if (++TentacleBossClock(e) < TentacleBossInterval(e)) return;
  TentacleBossClock(e) = 0;
  const int hole = ChooseHole();
  if (StageEventFlags[hole] == 0) {
    const int16_t pattern = TentacleBossPattern(TentacleBossStep(e));
    if (pattern > 0) StageEventFlags[hole] = pattern;
  }
  // A busy hole loses the step.
  TentacleBossStep(e) = (TentacleBossStep(e) + 1) % kPatternSteps;
}

void BurnOut(Enemy& e) {
  const double cy = e.y - kCoreHeight;
  if (e.frameCount == 1) {
    SpawnLargeExplosion(e.x, cy, true, 1);
    PlaySoundEffect(SE_ENEMY_DEATH1);
  }
  if (e.frameCount % kDeathBlastEvery == 0) {
    const int dy = GameRandom() % 289 - 144;
    const int dx = GameRandom() % 65 - 32;
    SpawnMediumExplosion(e.x + dx, cy + dy, false);
  }
  if (e.frameCount < kStage22BossDeathFrames) return;
  SpawnLargeExplosion(e.x, cy, true, 1);
  SpawnEffect(EFFECT_SHOCK_RING, e.x, cy, 0, 0, 0.0, 1, 1.0);
  PlaySoundEffect(SE_BOSS_DEATH);
  ProjectileClearTimer = kProjectileClearFrames;
  StartScreenShake(kDeathShake);
  if (EnemyPart* flash = GetFrontPart(e, kStage22FlashSlot)) flash->trigger = 1;
  e.state = ENEMY_WRECK;  // it stays, burnt out
  SpawnEnemyBasic(kFireCode, e.x, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  StopMusic();
}

// ---- the blocks ------------------------------------------------------------------------

// A block over a hole starts still and unturned, its clocks at 0.
void StartHoleBlock(Enemy& e) {
  e.subState = 0;
  e.frameCount = 0;
  e.speed = 2.0;
  e.bodyAngle = 0;
  e.work1 = 0;
  e.work2 = 0;
  e.spawnAngle = 0;
}

// A block: one row of three placed full blocks, eight circles along its
// top, pictured by the 3 x 3 terrain cells below and beside its own; it
// stands until a rising tentacle crushes it, and its break blasts within
// 192 px of the view.
constexpr HitCircleRow kBlockCircles[] = {{17, -56, 0}, {17, -40, 0}, {17, -24, 0}, {17, -8, 0},
                                          {17, 8, 0},   {17, 24, 0},  {17, 40, 0},  {17, 56, 0}};
constexpr BreakableBlockRow kHoleBlock = {
    .tile = kPlacedTile + kFullBlock,
    .cellsTop = 0,
    .cellsBottom = 0,
    .picturesTop = 0,
    .picturesBottom = 2,
    .circles = kBlockCircles,
    .halfWidth = 96,
    .up = 17,
    .down = 17,
    .viewMargin = 96,
    .blastMargin = 192,
    .centreBlast = false,
    .setUpOwn = StartHoleBlock,
    .whileStanding = nullptr,
};

}  // namespace

int32_t TentacleBossIntervalFor(int32_t coreHp, int32_t coreMaxHp) {
  int32_t frames = kTentacleSlowInterval;
  if (coreHp < coreMaxHp / 2) {
    frames = kTentacleFastInterval;
  } else if (coreHp < coreMaxHp * 3 / 4) {
    frames = kMiddleInterval;
  }
  return ScaleByDifficulty(frames, kTentacleBossColumn, false);
}

int16_t TentacleBossPattern(int32_t step) {
  switch (step) {
    case 0: case 8: case 11: return 1;
    case 2: case 6: return 2;
    case 4: return 3;
    case 9: case 10: return GameRandom() % 2 == 1 ? 3 : 1;
    default: return 0;
  }
}

// ---- the controller -------------------------------------------------------------------

void UpdateStage22TentacleBoss(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpBoss(e);
      break;
    case ENEMY_ACTIVE:
      if (EnemyPart* glow = GetFrontPart(e, kStage22GlowSlot)) glow->trigger = e.subState;
      if (CurrentScene == kStage22FightScene) SendTentacles(e);
      break;
    case ENEMY_DESTROYED:
      e.frameCount = 0;
      e.state = ENEMY_WRECK_FALLING;
      break;
    case ENEMY_WRECK_FALLING:
      BurnOut(e);
      break;
    default:
      break;
  }
}

void UpdateStage22BossAnchor(Enemy& e) {
  if (e.state != ENEMY_SPAWNED) return;
  e.frame = 0;
  e.viewMargin = 448;
  e.state = ENEMY_ACTIVE;
}

// ---- the core, the glow and the burnt-out picture ----------------------------------------

void UpdateStage22BossCorePart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    SetEnemyPartHitPoints(part, kStage22CoreHp, 1);
    SetEnemyPartHitCircle(part, 0, kCoreRadius, 0, 0);
    part.shotTestMode = kShotsPassBy;
    part.damageMode = 1;
    part.viewMargin = 64;
    part.brightness = 255;
    part.state = PART_ACTIVE;
  }
  if (part.state == PART_DESTROYED) {
    // The core's death is the boss's.
    if (part.owner != nullptr) part.owner->forceDestroy = 1;
    SpawnSmallExplosion(part.x, GetPartVisualY(part), true);
    part.state = PART_FREE;
    return;
  }
  if (part.state != PART_ACTIVE || part.owner == nullptr) return;
  Enemy& boss = *part.owner;
  int32_t& clock = TentacleBossCoreClock(part);
  if (CurrentScene == kStage22FightScene && clock == 0) clock = 1;
  if (clock > 0 && part.frame < kCoreOpen) {
    ++clock;
    if (clock == kTargetShownAt) SpawnInfoMarker(MARKER_TARGET, 0, 48, 0, &boss, &part, 0, 0);
    if (clock >= kOpeningFrom && clock % kOpeningEvery == 0) ++part.frame;
    if (part.frame == kCoreOpen) {
      part.shotTestMode = kTakesShots;
      boss.subState = 1;
    }
  }
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
  if (CurrentScene == kStage22FightScene) UpdateBossGaugeFromPart(part);
}

void UpdateStage22BossGlowPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = 64;
    part.blendMode = 1;
    part.blendValue = 0;
    part.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(part, part.parent)) return;
  if (part.trigger == 1) part.blendValue = ApproachShort(part.blendValue, kGlowFadeStep, 255);
  PlacePartOnParent(part);
  if (part.frameCount % kGlowFrameEvery == 0) part.frame = static_cast<int16_t>((part.frame + 1) % 4);
}

void UpdateStage22BossFlashPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = 224;
    part.frame = -1;
    part.state = PART_ACTIVE;
  }
  // It stays on the burnt-out boss: placed whatever its state.
  if (part.state < PART_ACTIVE || part.owner == nullptr) return;
  PlacePartOnOwner(part);
  if (part.trigger == 1) part.frame = 0;
}

// ---- the blocks over the holes --------------------------------------------------------

void UpdateStage22BreakableBlock(Enemy& e) { UpdateBreakableBlock(e, kHoleBlock); }

// ---- the rising fire ------------------------------------------------------------------

void UpdateStage22RisingFire(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.frame = -1;
    e.y = kStage22FireStartY;
    HazardSwitch = kStage22FireType;
    e.despawnMargin = -1;
    e.state = ENEMY_ACTIVE;
    return;
  }
  if (HazardSwitch != kStage22FireType) return;
  HazardWallEdgeY = e.y;
  // It waits while any must-kill enemy is left.
  if (MustKillCount != 0) return;
  if (e.y > kStage22FireTopY) e.y -= kStage22FireRise;
  e.x = -CameraX + kFireCentreOffset;
  StirFireNearTheView(e);
}

void RegisterStage22TentacleBoss() {
  RouteStageEnemy(kStage22, kStage22BlockType, UpdateStage22BreakableBlock);
  RouteStageEnemy(kStage22, kStage22BossType, UpdateStage22TentacleBoss);
  RouteStageEnemy(kStage22, kStage22FireType, UpdateStage22RisingFire);
  RouteStageEnemy(kStage22, kStage22BossAnchorType, UpdateStage22BossAnchor);
  RouteStagePart(kStage22, kStage22BossCoreType, UpdateStage22BossCorePart);
  RouteStagePart(kStage22, kStage22BossGlowType, UpdateStage22BossGlowPart);
  RouteStagePart(kStage22, kStage22BossFlashType, UpdateStage22BossFlashPart);
}
