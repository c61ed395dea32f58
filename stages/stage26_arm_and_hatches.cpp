// Stage 26: the mechanical arm and its parts, the floor hatches, the
// shutters, the wall hatches, the end wall with its beam and its falling
// chunks.
#include "stages/stage26_arm_and_hatches.h"

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/gates_and_placers.h"
#include "enemies/standard/standard_enemy_codes.h"
#include "stages/kit/beam_emitter.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"
#include "world/view.h"

// The arm hangs from its root segment; the elbow hangs upside down (angle
// 512) under the upper arm, the lower arm and the wrist under it, the hand
// and the grip on the wrist; the cores sit on the arm's body.
const PartTreeRow kStage26ArmParts[kStage26ArmPartCount] = {
    // list, slot, type, attach x and y, angle, parent slot, start frame
    {PartList::kBack, kArmRootSlot, kStage26ArmSegmentType, 0, 0, 0, -1, 0},
    {PartList::kBack, kArmUpperSlot, kStage26ArmSegmentType, 44, 0, 0, kArmRootSlot, 1},
    {PartList::kBack, kArmElbowSlot, kStage26ArmSegmentType, 0, 23, 512, kArmUpperSlot, 0},
    {PartList::kBack, kArmLowerSlot, kStage26ArmSegmentType, 44, 0, 0, kArmElbowSlot, 2},
    {PartList::kBack, kArmWristSlot, kStage26ArmSegmentType, 0, 53, 0, kArmLowerSlot, 3},
    {PartList::kBack, kArmHandSlot, kStage26ArmHandType, 101, 36, 0, kArmWristSlot, 0},
    {PartList::kBack, kArmGripSlot, kStage26ArmSegmentType, 0, 30, 0, kArmWristSlot, 4},
    {PartList::kBack, kArmCoreSlots[0], kStage26ArmCoreType, 65, 19, 640, -1, 0},
    {PartList::kBack, kArmCoreSlots[1], kStage26ArmCoreType, -41, 41, 0, -1, 4},
    {PartList::kBack, kArmCoreSlots[2], kStage26ArmCoreType, -21, 124, 960, -1, 4},
};

namespace {

constexpr int16_t kStage26 = 26;

// ---- the arm ----------------------------------------------------------------------------

constexpr double kArmHangDrop = 8;
constexpr double kArmViewMargin = 48;
// The root turns down to 256 while bending and back to 0 when folding; the
// elbow from 512 down to 256 and back.
constexpr double kArmBentAngle = 256;
constexpr double kArmRootRest = 0;
constexpr double kArmElbowRest = 512;

bool IsCoreGone(const Enemy& arm, int16_t slot) {
  const EnemyPart* core = GetBackPart(arm, slot);
  return core == nullptr || core->state > PART_ACTIVE;
}

bool AreAllCoresGone(const Enemy& arm) {
  for (const int16_t slot : kArmCoreSlots) {
    if (!IsCoreGone(arm, slot)) return false;
  }
  return true;
}

void SetUpArm(Enemy& e) {
  e.frame = 0;
  e.contactMode = 0;
  SetEnemyHitPoints(e, -1, 0);
  e.viewMargin = kArmViewMargin;
  e.y += kArmHangDrop;
  ArmRailX(e) = e.x;
  ArmRailY(e) = e.y;
  ArmRailEndX(e) = e.x + kArmRailLength;
  e.subState = kArmWaitsForCores;
  e.state = ENEMY_ACTIVE;
  BuildPartTree(e, kStage26ArmParts);
}

// The arm rides its rail; while it shudders it jitters 2 px either way and
// up to 1 px up, the x drawn first.
void RideRail(Enemy& e) {
  if (ArmShudder(e) > 0) --ArmShudder(e);
  ArmRailX(e) += e.vx;
  ArmRailY(e) += e.vy;
  double dx = 0;
  double dy = 0;
  if (ArmShudder(e) > 0) {
    dx = GameRandom() % 5 - 2;
    dy = -(GameRandom() % 2);
  }
  e.x = ArmRailX(e) + dx;
  e.y = ArmRailY(e) + dy;
}

void StepArm(Enemy& e) {
  switch (e.subState) {
    case kArmWaitsForCores:
      if (AreAllCoresGone(e)) {
        e.subState = kArmTravels;
        PlaySoundEffect(SE_STAGE_0);
      }
      break;
    case kArmTravels:
      e.vx = ApproachDouble(e.vx, kArmSpeedStep, kArmTopSpeed);
      StageEventFlags[0] = 0;
      // It comes to rest at the rail's end, its speed gone at once (left
      // to the stop's first frame it would carry it 4.8 px past).
      if (e.x >= ArmRailEndX(e)) {
        e.x = ArmRailX(e) = ArmRailEndX(e);
        e.vx = 0;
        e.subState = kArmStops;
        PlaySoundEffect(SE_STAGE_2);
        PlaySoundEffect(SE_STAGE_1);
      }
      break;
    case kArmStops:
      e.vx = 0;
      if (ArmShudder(e) == 0) ArmShudder(e) = kArmShudderFrames;
      if (ArmShudder(e) == 1) e.subState = kArmBends;
      break;
    default:
      break;  // the segments drive the rest
  }
}

// ---- the arm's parts --------------------------------------------------------------------

Enemy* OwnerArm(const EnemyPart& part) { return part.owner; }

void PlaceSegment(EnemyPart& part) {
  if (part.parent == nullptr) {
    PlacePartOnOwner(part);
  } else {
    PlacePartOnParent(part);
  }
}

double TurnSegment(const EnemyPart& part, double target) {
  return TurnExactlyToward(target, part.drawAngle, kArmTurnStep);
}

// The root and the elbow bend the arm down, and fold it back at the end.
void BendRootAndElbow(EnemyPart& part, Enemy& arm) {
  const bool root = part.listSlot == kArmRootSlot;
  if (arm.subState == kArmBends) {
    part.drawAngle = TurnSegment(part, kArmBentAngle);
    if (!root && part.drawAngle == kArmBentAngle) {
      arm.subState = kArmOpensGrip;
      PlaySoundEffect(SE_STAGE_1);
    }
  } else if (arm.subState == kArmFoldsBack) {
    part.drawAngle = TurnSegment(part, root ? kArmRootRest : kArmElbowRest);
  }
}

// The grip opens, holds, closes and holds; the arm then folds back.
void WorkGrip(EnemyPart& part, Enemy& arm) {
  switch (arm.subState) {
    case kArmOpensGrip:
      part.attachY = ApproachDouble(part.attachY, 1, kArmGripOpen);
      if (part.attachY == kArmGripOpen) {
        arm.subState = kArmHoldsOpen;
        ArmGripHold(part) = 0;
      }
      break;
    case kArmHoldsOpen:
      if (++ArmGripHold(part) >= kArmGripOpenHold) arm.subState = kArmClosesGrip;
      break;
    case kArmClosesGrip:
      part.attachY = ApproachDouble(part.attachY, 1, 0);
      if (part.attachY == 0) {
        arm.subState = kArmHoldsClosed;
        ArmGripHold(part) = 0;
      }
      break;
    case kArmHoldsClosed:
      if (++ArmGripHold(part) >= kArmGripClosedHold) arm.subState = kArmFoldsBack;
      break;
    default:
      break;
  }
}

// From the grip's opening on, the wrist slides to its bent place.
void SlideWrist(EnemyPart& part, const Enemy& arm) {
  if (arm.subState < kArmOpensGrip) return;
  part.attachX = ApproachDouble(part.attachX, kArmWristStep, kArmWristX);
  part.attachY = ApproachDouble(part.attachY, kArmWristStep, kArmWristY);
}

double SegmentViewMargin(int32_t param) {
  if (param == 1) return 48;
  if (param == 2) return 32;
  return 64;
}

// ---- the floor hatch --------------------------------------------------------------------

constexpr double kFloorHatchNudge = 16;
constexpr double kFloorHatchBack = 88;
constexpr double kFloorHatchRise = 16;
constexpr int16_t kFloorHatchHalfWidth = 88;
constexpr int16_t kFloorHatchUp = 15;
constexpr int16_t kFloorHatchDown = 2;

// Parameter 1 slides right to open, 0 left.
double FloorHatchOpenWay(const Enemy& hatch) { return hatch.frame == 1 ? 1.0 : -1.0; }

void SetUpFloorHatch(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.viewMargin = 88;
  if (!SetUpSolidBlock(e, kFloorHatchHalfWidth, kFloorHatchUp, kFloorHatchDown)) return;
  const double way = FloorHatchOpenWay(e);
  e.x += way * kFloorHatchNudge;
  e.x -= way * kFloorHatchBack;
  FloorHatchRestX(e) = e.x;
  FloorHatchAsideX(e) = e.x + way * kFloorHatchTravel;
  e.y -= kFloorHatchRise;
  KeepBlockPosition(e);
}

// True once x has reached or gone past `target` moving along `way`: the
// speeds never add up to the distance exactly.
bool HasReached(double x, double target, double way) {
  return way > 0 ? x >= target : x <= target;
}

void SlideFloorHatch(Enemy& e) {
  e.x += e.vx;
  const double way = FloorHatchOpenWay(e);
  if (StageEventFlags[0] == 0 && FloorHatchPhase(e) == 0) {
    e.vx = ApproachDouble(e.vx, kFloorHatchSpeedStep, way * kFloorHatchOpenSpeed);
    if (HasReached(e.x, FloorHatchAsideX(e), way)) {
      e.x = FloorHatchAsideX(e);
      e.vx = 0;
      FloorHatchPhase(e) = 1;
    }
  } else if (StageEventFlags[0] == 1 && FloorHatchPhase(e) == 1) {
    e.vx = ApproachDouble(e.vx, kFloorHatchSpeedStep, -way * kFloorHatchCloseSpeed);
    if (HasReached(e.x, FloorHatchRestX(e), -way)) {
      e.x = FloorHatchRestX(e);
      e.vx = 0;
      FloorHatchPhase(e) = 2;
      StartScreenShake(kFloorHatchShake);
    }
  } else {
    // A hatch caught moving by a change of the signal stops where it is.
    e.vx = 0;
  }
}

// ---- the shutter ------------------------------------------------------------------------

void SetUpShutter(Enemy& e) {
  ShutterSide(e) = e.frame % 10;
  ShutterPhase(e) = 0;
  e.frame = 0;
  e.state = ENEMY_ACTIVE;
  e.speed = 0;
  e.viewMargin = 48;
  if (!SetUpSolidBlock(e, 16, 48, 48)) return;
  e.point0X = e.y;
  e.point0Y = e.y - kShutterRise;
  KeepBlockPosition(e);
}

bool HasMechPassedShutter(Enemy& e) {
  return ShutterSide(e) == 0 ? PlayerAimX() >= e.x + 32 : PlayerAimX() <= e.x - 32;
}

void WorkShutter(Enemy& e) {
  if (ShutterPhase(e) == 0 && StageEventFlags[0] == 1) {
    ShutterPhase(e) = 1;
    ShowGateMarkers(e);
  }
  if (ShutterPhase(e) == 1) {
    e.y = ApproachDouble(e.y, kShutterOpenStep, e.point0Y);
    if (e.y == e.point0Y) ShutterPhase(e) = 2;
  } else if (ShutterPhase(e) == 2) {
    if (ShutterPassed(e) == 0 && HasMechPassedShutter(e)) ShutterPassed(e) = 1;
    if (ShutterPassed(e) == 1) e.y = ApproachDouble(e.y, kShutterSlamStep, e.point0X);
  }
  HoldWayAtGate(e);
}

// ---- the wall hatches -------------------------------------------------------------------

constexpr int16_t kWallHatchShake = 5;
constexpr int32_t kWallHatchReleaseEvery = 32;
constexpr int32_t kWallHatchFirstRelease = 2;
constexpr int32_t kWideHatchEvenWait = 47;
constexpr int32_t kNarrowHatchReleases = 6;
constexpr int32_t kWideHatchReleases = 3;

bool IsInRange(double d, double low, double high) { return low < d && d < high; }

void SetUpWallHatch(Enemy& e, bool wide) {
  if (e.slot < Band3Split) {
    // It lives in the upper part of the foreground band, in front of the
    // terrain it bursts through: it spawns itself there and goes.
    const int32_t code = 3 * 64 + e.type;
    SpawnEnemy(code, e.x, e.y, 0, e.mapCol, e.mapRow, 0, 0, 0, e.frame, e.verticalVariant, 0, 1,
               0);
    e.state = ENEMY_FREE;
    return;
  }
  const int32_t p = e.frame;
  SetEnemyHitPoints(e, -1, 0);
  WallHatchParam(e) = p;
  e.work1 = 0;
  WallHatchPushDir(e) = p % 2 != 0 ? -2 : 2;
  WallHatchReleased(e) = 0;
  e.subState = 0;
  e.frame = -1;
  e.verticalVariant = 1;
  SetTileNear(e.mapCol, e.mapRow, kFullBlock);
  e.viewMargin = wide ? 64 : 48;
  e.state = ENEMY_ACTIVE;
}

void BurstWallHatch(Enemy& e, bool wide) {
  StartScreenShake(kWallHatchShake);
  WakeDormantFlag = 1;
  SpawnMediumExplosion(e.x, e.y, true);
  const int16_t moveAngle = RandomAngle();
  const int16_t drawAngle = RandomAngle();
  SpawnEffect(EFFECT_FIREBALL_SMALL, e.x, e.y, drawAngle, moveAngle, 0.0, 2, 1.0);
  e.frame = static_cast<int16_t>(WallHatchParam(e) % 2);
  // The hatch in the ceiling opens upward, the one in the floor downward.
  const int32_t otherRow = e.frame == 0 ? e.mapRow - 1 : e.mapRow + 1;
  const int32_t half = wide ? 2 : 1;
  for (int32_t col = e.mapCol - half; col <= e.mapCol + half; ++col) {
    SetTerrainChipNear(col, e.mapRow, -1);
    SetTerrainChipNear(col, otherRow, -1);
  }
}

void ReleaseFromWallHatch(Enemy& e, bool wide) {
  ++e.subState;
  if (e.subState % kWallHatchReleaseEvery != kWallHatchFirstRelease) return;
  const int32_t code = WallHatchSpawnCode(wide, WallHatchParam(e), WallHatchReleased(e));
  if (code < 0) return;
  SpawnEnemy(code, e.x, e.y, 0, -1, -1, 0, static_cast<int16_t>(WallHatchPushDir(e)), 0, 0, 1, 0,
             0, 0);
  ++WallHatchReleased(e);
}

void RunWallHatch(Enemy& e, bool wide) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpWallHatch(e, wide);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  if (e.subState == 0) {
    if (!IsWallHatchTriggered(WallHatchParam(e), e.x, PlayerAimX(), wide, e.frameCount)) return;
    e.subState = 1;
    BurstWallHatch(e, wide);
    return;
  }
  ReleaseFromWallHatch(e, wide);
}

// ---- the end wall and its chunks ----------------------------------------------------------

constexpr int16_t kEndWallEmitterSlot = 0;
constexpr double kChunkViewMargin = 96;
constexpr int32_t kEndWallFinalCount = 160;
constexpr int32_t kEndWallLastCallCount = 159;

// The mech has left the view for good only once the collapse has begun;
// a jump above the view before that must not hide it.
void HideMechOutOfView() {
  if (IsOffScreen(PlayerX, PlayerY, PlayerViewMargin, 1)) ControlMode = 2;
}

// A chunk of the wall, spawned by the collapse, the wall linked to it.
void DropChunk(Enemy& wall, int16_t param, double x, double y) {
  Enemy* chunk = SpawnEnemy(kEndWallChunkCode, x, y, 0, -1, -1, 0, 0, 0, param, 0, 0, 1, 0);
  if (chunk != nullptr) chunk->linkedEnemy = &wall;
}

// The wall's cells in two rows over six columns lose their pictures and
// their solid shapes.
void BreakWallCells(const Enemy& wall, int32_t firstColBack, int32_t rowsUp) {
  for (int32_t col = wall.mapCol - firstColBack; col < wall.mapCol - firstColBack + 6; ++col) {
    for (int32_t row : {wall.mapRow - rowsUp, wall.mapRow - rowsUp - 1}) {
      SetTerrainChipNear(col, row, -1);
      SetTileNear(col, row, kEmptyTile);
    }
  }
}

void FirstBreak(Enemy& e) {
  BreakWallCells(e, 4, 3);
  StartScreenShake(kEndWallFirstShake);
  DropChunk(e, 2, e.x - 48, e.y - 112);
  SpawnLargeExplosion(e.x - 48, e.y - 128, true, 1);
  SpawnEffect(EFFECT_SHOCK_RING, e.x - 48, e.y - 128, 0, 0, 0.0, 2, 1.0);
}

void SecondBreak(Enemy& e) {
  BreakWallCells(e, 8, 12);
  StartScreenShake(kEndWallSecondShake);
  DropChunk(e, 1, e.x - 176, e.y - 400);
  SpawnLargeExplosion(e.x - 176, e.y - 384, true, 1);
  SpawnEffect(EFFECT_SHOCK_RING, e.x - 112, e.y - 384, 0, 0, 0.0, 2, 1.0);
}

// A fireball flung up from the wall's foot, slowing as it flies.
void FlingFireball(const Enemy& e) {
  const double speed = (GameRandom() % 40 + 80) / 10.0;
  const auto moveAngle = static_cast<int16_t>(672 + GameRandom() % 193);
  const int16_t drawAngle = RandomAngle();
  const double x = e.x - 148 + GameRandom() % 201;
  SpawnEffectDecelerating(EFFECT_FIREBALL_MEDIUM, x, e.y - 48, drawAngle, moveAngle, speed, 0);
}

void RunEndWall(Enemy& e) {
  int32_t& frames = EndWallCollapseFrames(e);
  if (frames < kEndWallCollapseFrames) HoldStageClearCounter();
  if (EndWallStarted(e) == 0) {
    if (StageClearCounter <= kEndWallStartCount) return;
    if (EnemyPart* emitter = GetBackPart(e, kEndWallEmitterSlot)) emitter->trigger = 1;
    EndWallStarted(e) = 1;
    frames = 1;
  } else {
    ++frames;
  }
  if (frames == 1) FirstBreak(e);
  if (frames == kEndWallSecondBreak) SecondBreak(e);
  if (frames >= kEndWallFireballEvery && frames % kEndWallFireballEvery == 0) FlingFireball(e);
  // Frames 96 to 98 set the count to 159 and frames from 98 on to 160, so
  // frame 98 ends on 160 (a count set back books nothing more once the time
  // is booked).
  if (frames >= kEndWallCollapseFrames && frames <= kEndWallCollapseFrames + 2) {
    StageClearCounter = kEndWallLastCallCount;
  }
  if (frames > kEndWallCollapseFrames + 1) StageClearCounter = kEndWallFinalCount;
  HideMechOutOfView();
}

void SetUpCollapsingWall(Enemy& e) {
  SetEnemyHitPoints(e, -1, 0);
  e.state = ENEMY_ACTIVE;
  if (e.frame == 0) {
    EndWallStarted(e) = 0;
    EndWallCollapseFrames(e) = 0;
    e.despawnMargin = -1;
    SpawnEnemyPartInBackList(kEndWallEmitterSlot, kStage26WallBeamType, 0, 0, kEndWallBeamAngle, e,
                             nullptr, 0);
    return;
  }
  if (e.frame != 1 && e.frame != 2) return;
  const int16_t moveAngle = RandomAngle();
  const int16_t drawAngle = RandomAngle();
  SpawnEffect(EFFECT_FIREBALL_MEDIUM, e.x, e.y, drawAngle, moveAngle, 0.0, 2, 1.0);
  e.viewMargin = kChunkViewMargin;
  // Spawned by a collapse under way, a chunk hides a mech that has left
  // the view; one put on the map never does.
  const Enemy* wall = e.linkedEnemy;
  if (wall != nullptr && wall->state == ENEMY_ACTIVE && wall->type == kStage26EndWallType &&
      wall->work0 == 1) {
    HideMechOutOfView();
  }
}

}  // namespace

// ---- the rules the tests pin ---------------------------------------------------------------

bool IsWallHatchTriggered(int32_t param, double hatchX, double mechX, bool wide,
                          int32_t frameCount) {
  const double past = mechX - hatchX;
  switch (param) {
    case 0: case 1: return IsInRange(past, 304, 336);
    case 2: case 3: return IsInRange(-past, 304, 336);
    case 4: case 5: return IsInRange(past, 240, 272);
    case 6: case 7: return IsInRange(-past, 240, 272);
    default: return !wide || param % 2 != 0 || frameCount > kWideHatchEvenWait;
  }
}

// The codes are the ceiling enemies'; the picture frame an odd parameter
// gives takes one off, to their floor twins.
int32_t WallHatchSpawnCode(bool wide, int32_t param, int32_t n) {
  const int32_t frame = param % 2;
  if (!wide) {
    if (n >= kNarrowHatchReleases) return -1;
    return (n % 2 == 0 ? kArea3CeilingCrawlerBombCode : kArea3CeilingWalkerCode) - frame;
  }
  if (param < 0 || param > 7) return n == 0 ? kArea3CeilingLargeWalkerCode - frame : -1;
  if (n >= kWideHatchReleases) return -1;
  return (n == 1 ? kArea3CeilingLargeWalkerCode : kArea3CeilingWalkerCode) - frame;
}

// ---- the arm and its parts -------------------------------------------------------------------

void UpdateStage26MechanicalArm(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpArm(e);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  RideRail(e);
  StepArm(e);
}

void UpdateStage26ArmSegmentPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = SegmentViewMargin(part.frame);
    part.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(part)) return;
  Enemy& arm = *OwnerArm(part);
  switch (part.listSlot) {
    case kArmRootSlot:
    case kArmElbowSlot:
      BendRootAndElbow(part, arm);
      break;
    case kArmGripSlot:
      WorkGrip(part, arm);
      break;
    case kArmWristSlot:
      SlideWrist(part, arm);
      break;
    default:
      break;
  }
  PlaceSegment(part);
}

void UpdateStage26ArmHandPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = 128;
    part.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(part)) return;
  const Enemy& arm = *OwnerArm(part);
  if (arm.subState < kArmOpensGrip) {
    PlacePartOnParent(part);
    ArmHandDropLine(part) = part.y + kArmLoadDropLine;
    return;
  }
  if (arm.subState == kArmOpensGrip) {
    ArmHandFallSpeed(part) = 0;  // held where it is; it falls from rest
    return;
  }
  part.y += ArmHandFallSpeed(part);
  ArmHandFallSpeed(part) = ApproachDouble(ArmHandFallSpeed(part), kArmLoadFallStep,
                                          kArmLoadFallSpeed);
  if (part.y > ArmHandDropLine(part)) StageEventFlags[0] = 1;
  if (IsOutsideMap(part.x, part.y, 128)) {
    StageEventFlags[0] = 1;
    part.state = PART_FREE;
  }
}

void UpdateStage26ArmCorePart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    SetEnemyPartHitPoints(part, kArmCoreHp, 1);
    SetEnemyPartHitCircle(part, 0, 13, 0, 0);
    part.viewMargin = 56;
    part.shotTestMode = 3;
    part.damageMode = 1;
    part.frame = 0;
    part.state = PART_ACTIVE;
  }
  if (part.state == PART_DESTROYED) {
    SpawnSmallExplosion(part.x, part.y + part.visualOffsetY, true);
    part.frame = -1;
    part.state = PART_AFTER_DEATH;
    return;
  }
  if (part.state != PART_ACTIVE || part.owner == nullptr) return;
  if (part.parent != nullptr) {
    PlacePartOnParent(part);
  } else {
    PlacePartOnOwner(part);
  }
  if (ArmCoreMarked(part) == 0 && IsOnScreenAt(part.x, part.y, part.viewMargin)) {
    ArmCoreMarked(part) = 1;
    SpawnInfoMarker(MARKER_TARGET, 0, 0, 0, part.owner, &part, 0, 0);
  }
  if (part.frameCount % 6 == 0) part.frame = static_cast<int16_t>((part.frame + 1) % 4);
}

// ---- the floor hatch, the shutter, the wall hatches ---------------------------------------------

void UpdateStage26SlidingDoor(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpFloorHatch(e);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  KeepBlockPosition(e);
  SlideFloorHatch(e);
}

void UpdateStage26Shutter(Enemy& e) {
  if (!BeginBlockFrame(e, SetUpShutter)) return;
  WorkShutter(e);
}

void UpdateStage26WallHatch(Enemy& e) { RunWallHatch(e, false); }

void UpdateStage26WallHatchB(Enemy& e) { RunWallHatch(e, true); }

// ---- the end wall and the beam -------------------------------------------------------------------

void UpdateStage26CollapsingWall(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpCollapsingWall(e);
    return;
  }
  if (e.state == ENEMY_ACTIVE && e.frame == 0) RunEndWall(e);
}

void UpdateStage26WallBeamPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.frame = -1;
    part.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(part)) return;
  PlacePartOnOwner(part);
  FireEmitterBeamOnTrigger(part, kEndWallBeamHold, kEndWallBeamWidth);
}

void RegisterStage26ArmAndHatches() {
  RouteStageEnemy(kStage26, kStage26ArmType, UpdateStage26MechanicalArm);
  RouteStageEnemy(kStage26, kStage26FloorHatchType, UpdateStage26SlidingDoor);
  RouteStageEnemy(kStage26, kStage26EndWallType, UpdateStage26CollapsingWall);
  RouteStageEnemy(kStage26, kStage26ShutterType, UpdateStage26Shutter);
  RouteStageEnemy(kStage26, kStage26WallHatchType, UpdateStage26WallHatch);
  RouteStageEnemy(kStage26, kStage26WideWallHatchType, UpdateStage26WallHatchB);
  RouteStagePart(kStage26, kStage26ArmSegmentType, UpdateStage26ArmSegmentPart);
  RouteStagePart(kStage26, kStage26ArmHandType, UpdateStage26ArmHandPart);
  RouteStagePart(kStage26, kStage26WallBeamType, UpdateStage26WallBeamPart);
  RouteStagePart(kStage26, kStage26ArmCoreType, UpdateStage26ArmCorePart);
}
