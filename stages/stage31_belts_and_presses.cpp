// Stages 31 and 33: conveyor belts, presses, hidden turrets, wall guns and
// generators.
#include "stages/stage31_belts_and_presses.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/turret_wrecks.h"
#include "stages/kit/flyer_generator.h"
#include "stages/kit/wall_flame_bursts.h"
#include "world/enemy_pools.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

constexpr int16_t kStages[] = {31, 33};

// ---- belts -------------------------------------------------------------------------

// The belt's body reaches 32 px above and below its centre; its tread runs
// 24 px above it (and back along the underside of the long belts).
constexpr int16_t kBeltHalfHeight = 32;
constexpr double kBeltDrop = 16;   // its centre sits 16 px below its map cell's
constexpr double kBeltShift = 16;  // the two short-roller belts stand 16 px right

constexpr PartList B = PartList::kBack;
constexpr PartList F = PartList::kFront;

// Tread pieces (back list, part 24) and stands (front list, part 25).
constexpr PartTreeRow kShortBelt[] = {
    {B, 0, 24, -16, -24, 0, -1, 0}, {B, 1, 24, 16, -24, 0, -1, 0}, {F, 0, 25, 0, 0, 0, -1, 1}};
constexpr PartTreeRow kMiddleBelt[] = {
    {B, 0, 24, -64, -24, 0, -1, 0}, {B, 1, 24, 0, -24, 0, -1, 0}, {B, 2, 24, 64, -24, 0, -1, 0},
    {F, 0, 25, -48, 0, 0, -1, 1},   {F, 1, 25, 48, 0, 0, -1, 1}};
constexpr PartTreeRow kMiddleBeltOnRollers[] = {
    {B, 0, 24, -88, 0, 0, -1, 8},     {B, 1, 24, 88, 0, 512, -1, 8},
    {B, 2, 24, -48, -24, 0, -1, 0},   {B, 3, 24, 0, -24, 0, -1, 0},
    {B, 4, 24, 48, -24, 0, -1, 0},    {B, 5, 24, -48, 24, 512, -1, 0},
    {B, 6, 24, 0, 24, 512, -1, 0},    {B, 7, 24, 48, 24, 512, -1, 0},
    {F, 0, 25, -48, 0, 0, -1, 0},     {F, 1, 25, 48, 0, 0, -1, 2}};
constexpr PartTreeRow kLongBelt[] = {
    {B, 0, 24, -112, -24, 0, -1, 0}, {B, 1, 24, -48, -24, 0, -1, 0}, {B, 2, 24, 0, -24, 0, -1, 0},
    {B, 3, 24, 48, -24, 0, -1, 0},   {B, 4, 24, 112, -24, 0, -1, 0}, {F, 0, 25, -96, 0, 0, -1, 1},
    {F, 1, 25, 0, 0, 0, -1, 1},      {F, 2, 25, 96, 0, 0, -1, 1}};
constexpr PartTreeRow kLongBeltOnRollers[] = {
    {B, 0, 24, -136, 0, 0, -1, 8},   {B, 1, 24, 136, 0, 512, -1, 8},
    {B, 2, 24, -96, -24, 0, -1, 0},  {B, 3, 24, -32, -24, 0, -1, 0},
    {B, 4, 24, 32, -24, 0, -1, 0},   {B, 5, 24, 96, -24, 0, -1, 0},
    {B, 6, 24, -96, 24, 512, -1, 0}, {B, 7, 24, -32, 24, 512, -1, 0},
    {B, 8, 24, 32, 24, 512, -1, 0},  {B, 9, 24, 96, 24, 512, -1, 0},
    {F, 0, 25, -96, 0, 0, -1, 0},    {F, 1, 25, 0, 0, 0, -1, 1},
    {F, 2, 25, 96, 0, 0, -1, 2}};

// A belt's size by its map parameter: how far out of the view it lives,
// its body's half width and its parts.
struct BeltLayout {
  int16_t param;
  double despawnMargin;
  int16_t halfWidth;
  std::span<const PartTreeRow> parts;
};
constexpr BeltLayout kBeltLayouts[] = {
    {6, 96, 96, kMiddleBelt},
    {7, 96, 97, kMiddleBeltOnRollers},
    {9, 144, 144, kLongBelt},
    {10, 144, 145, kLongBeltOnRollers},
};
constexpr BeltLayout kShortBeltLayout = {-1, 48, 48, kShortBelt};

// Scans the four sized layouts for the first with a matching param and otherwise returns the short
// belt, so any unlisted param, negative ones included, gets the short belt; the reference points
// into a static table.
const BeltLayout& FindBeltLayout(int16_t param) {
  for (const BeltLayout& layout : kBeltLayouts) {
    if (layout.param == param) return layout;
  }
  return kShortBeltLayout;
}

// The map parameter arrives in belt.frame; once the layout is chosen, frame is set to -1 at the
// end of set-up.
void SetUpBelt(Enemy& belt) {
  const int16_t param = belt.frame;
  const BeltLayout& layout = FindBeltLayout(param);
  belt.state = ENEMY_ACTIVE;
  // When the solid block can't be made, set-up stops here, with no speed, parts or position shift.
  if (!SetUpSolidBlock(belt, layout.halfWidth, kBeltHalfHeight, kBeltHalfHeight)) return;
  // Odd types run left, types 26 and 27 twice as fast; the belt itself
  // stays put, and the solid blocks' carrying moves what stands on it.
  const double way = belt.type % 2 == 0 ? 1 : -1;
  const double pace = belt.type >= 26 ? 2 : 1;
  belt.vx = way * pace * kStage31BeltSpeed;
  belt.despawnMargin = layout.despawnMargin;
  // The parts are built before the position shifts, so their owner's final position reaches them
  // only through PlacePartOnOwner on each of their steps.
  if (!BuildPartTree(belt, layout.parts)) return;
  if (param == 6 || param == 7) belt.x += kBeltShift;
  belt.y += kBeltDrop;
  // Called after both shifts, so it is given the belt's final position.
  KeepBlockPosition(belt);
  belt.frame = -1;  // its parts draw it
}

// ---- presses -----------------------------------------------------------------------

constexpr int32_t kPlateCode = 3 * 64 + kStage31PressType;

// What an orientation makes of a rod and its plate.
struct PressOrientationRow {
  int16_t rodHalfWidth, rodUp, rodDown;
  int16_t plateHalfWidth, plateUp, plateDown;
  double plateX, plateY;  // the plate's offset from the rod
  // Added to the rod after its plate is spawned, so the plate starts at the rod's unshifted point
  // and first moves to the rod plus its offset when it follows.
  double rodShiftX, rodShiftY;
  bool vertical;          // it travels along y
  int32_t pressing;       // +1 toward larger coordinates
  int16_t bodyAngle;
};
// Indexed by the parameter modulo 4; the two horizontal rows swap the rod's and the plate's box
// sizes.
constexpr PressOrientationRow kPressOrientations[4] = {
    {8, 88, 88, 96, 8, 8, 0, 96, 16, 8, true, 1, 0},        // pressing down
    {8, 88, 88, 96, 8, 8, 0, -96, 16, -8, true, -1, 512},   // pressing up
    {88, 8, 8, 8, 96, 96, -96, 0, -8, 16, false, -1, 256},  // pressing left
    {88, 8, 8, 8, 96, 96, 96, 0, 8, 16, false, 1, 768},     // pressing right
};

// Never shorter than kPressPeriod, whatever the difficulty scaling returns.
int32_t PressPeriod() { return std::max(ScaleByDifficulty(kPressPeriod, 2, false), kPressPeriod); }

// Returns a reference, so writes through it move the press along its travel axis.
double& TravelCoordinate(Enemy& press, const PressOrientationRow& o) {
  return o.vertical ? press.y : press.x;
}

void SetUpPress(Enemy& press) {
  const int16_t param = press.frame;
  // The double modulo keeps a negative parameter in range: -1 gives 3 (pressing right), while -1 /
  // 4 truncates to mode 0.
  const int32_t orientation = ((param % 4) + 4) % 4;
  int16_t mode = static_cast<int16_t>(param / 4);
  const PressOrientationRow& o = kPressOrientations[orientation];
  press.state = ENEMY_ACTIVE;
  const bool plate = mode == kPressPlateMode;
  const bool solid = plate ? SetUpSolidBlock(press, o.plateHalfWidth, o.plateUp, o.plateDown)
                           : SetUpSolidBlock(press, o.rodHalfWidth, o.rodUp, o.rodDown);
  if (!solid) return;
  PressOrientation(press) = orientation;
  // A late rod starts its count at half a scaled period, so its first stroke comes after half a
  // period; an armed rod waits at -1 until the mech comes near.
  if (mode == kPressLateMode) {
    mode = kPressRodMode;
    press.subState = static_cast<int16_t>(ScaleByDifficulty(kPressPeriod, 2, false) / 2);
  } else if (mode == kPressArmedMode) {
    mode = kPressRodMode;
    press.subState = -1;
  } else {
    // Other modes start their motion count at once, so they begin by moving.
    PressMotionCount(press) = 1;
  }
  // Late and armed rods are stored as rod mode, which FollowRod and RunPressCycle test for.
  press.frame = mode;
  if (mode == kPressRodMode) {
    // The plate's parameter is this orientation plus four times the plate mode, so its own set-up
    // takes the plate branch.
    Enemy* spawned = SpawnEnemyBasic(kPlateCode, press.x, press.y, 0, 0, 0, 0,
                                     static_cast<int16_t>(orientation + 4 * kPressPlateMode), 0, 0,
                                     0, 0);
    // Without a plate the rod itself goes back to the pool.
    if (spawned == nullptr) {
      ReleaseEnemy(press);  // no plate, no press
      return;
    }
    // The plate holds a raw pointer to the rod; FollowRod checks state, type and frame each step
    // because the slot may be reused.
    spawned->linkedEnemy = &press;
    press.x += o.rodShiftX;
    press.y += o.rodShiftY;
    const double start = TravelCoordinate(press, o);
    // The travel range is kPressTravel long and starts where the rod stands, stretching in its
    // pressing direction: pressing down from y 400 gives 400 to 400 + kPressTravel, pressing up
    // gives 400 - kPressTravel to 400.
    PressTravelLow(press) = o.pressing > 0 ? start : start - kPressTravel;
    PressTravelHigh(press) = o.pressing > 0 ? start + kPressTravel : start;
  } else {
    PlateOffsetX(press) = o.plateX;
    PlateOffsetY(press) = o.plateY;
  }
  press.bodyAngle = o.bodyAngle;
  press.viewMargin = 96;
  press.vx = press.vy = 0;
  KeepBlockPosition(press);
  // The heading flips at each bound; the pressing heading stays fixed and tells a stroke from a
  // return.
  PressHeading(press) = o.pressing;
  PressPressingHeading(press) = o.pressing;
  PressSpeedFactor(press) = 1.0;
}

// The period: waiting for the mech, or counting toward the next stroke.
void RunPressCycle(Enemy& press) {
  const int32_t period = PressPeriod();
  // Armed: only the x distance to the mech's hit circle is compared, whatever the orientation, and
  // on arming the count jumps to the period less the scaled lead, so the stroke comes that many
  // frames later.
  if (press.subState < 0) {
    PressSpeedFactor(press) = kPressFirstStrokeFactor;
    if (std::fabs(press.x - GetPlayerHitCircleX(0)) <= kPressArmReach) {
      press.subState = static_cast<int16_t>(period - ScaleByDifficulty(kPressArmLead, 1, false));
    }
    return;
  }
  ++press.subState;
  // The DANGER sign comes only for rods, and only up to normal difficulty, kPressWarnLead frames
  // before the stroke.
  if (press.frame == kPressRodMode && GetDifficulty() <= kNormal &&
      press.subState == period - kPressWarnLead) {
    SpawnInfoMarker(MARKER_DANGER, press.x, press.y + kPressWarnBelow, kAngleUp, nullptr, nullptr,
                    0, 0);
  }
  if (press.subState == period) {
    press.subState = 0;
    // A speed factor above 1 (an armed rod's first stroke, when kPressFirstStrokeFactor exceeds 1)
    // starts the motion count one frame further on.
    PressMotionCount(press) = PressSpeedFactor(press) > 1 ? 2 : 1;
  }
}

// The plate follows its rod while the rod is still an active press rod;
// otherwise (its slot freed or taken by something else) it stands still.
void FollowRod(Enemy& plate) {
  const Enemy* rod = plate.linkedEnemy;
  const bool rodHolds = rod != nullptr && rod->state == ENEMY_ACTIVE &&
                        rod->type == kStage31PressType && rod->frame == kPressRodMode;
  if (!rodHolds) {
    plate.vx = plate.vy = 0;
    return;
  }
  plate.x = rod->x + PlateOffsetX(plate);
  plate.y = rod->y + PlateOffsetY(plate);
  plate.vx = rod->vx;
  plate.vy = rod->vy;
}

// The sound plays only when a pressing stroke arrives from inside its range, not when it starts on
// a bound; the factor goes back to 1, so only the first stroke uses the first-stroke factor.
void ReachBound(Enemy& rod, double& coordinate, double bound, bool pressing, bool wasInside) {
  if (pressing && wasInside) PlaySoundEffect(SE_STAGE_1);
  coordinate = bound;
  PressHeading(rod) = -PressHeading(rod);
  PressSpeedFactor(rod) = 1.0;
  const bool nowPressing = PressHeading(rod) == PressPressingHeading(rod);
  // After a return the count stops at 0 until the next period; after a stroke it starts at
  // kPressHoldStart and the rod holds until the count reaches kPressMoveCount.
  PressMotionCount(rod) = nowPressing ? 0 : kPressHoldStart;
}

void MoveRod(Enemy& rod) {
  const PressOrientationRow& o = kPressOrientations[PressOrientation(rod) & 3];
  // Zeroed first, so a rod that is holding carries nothing.
  rod.vx = rod.vy = 0;
  if (PressMotionCount(rod) < kPressMoveCount) return;
  const bool pressing = PressHeading(rod) == PressPressingHeading(rod);
  const double speed = pressing ? kPressStrokeSpeed[GetDifficulty() & 3] : kPressReturnSpeed;
  const double step = PressHeading(rod) * speed * PressSpeedFactor(rod);
  double& coordinate = TravelCoordinate(rod, o);
  const double before = coordinate;
  const double low = PressTravelLow(rod);
  const double high = PressTravelHigh(rod);
  coordinate += step;
  // The high bound is tested first; a step that crosses it is clamped there and reverses.
  if (coordinate >= high) {
    ReachBound(rod, coordinate, high, pressing, before < high);
  } else if (coordinate <= low) {
    ReachBound(rod, coordinate, low, pressing, before > low);
  }
  // What rides the rod moves with it as far as it really went.
  (o.vertical ? rod.vy : rod.vx) = coordinate - before;
}

// ---- hidden turrets -----------------------------------------------------------------

constexpr HitCircleRow kTurretCircles[] = {{12, 4, -27}, {8, 3, -6}, {8, 3, 11}, {8, 3, 28}, {8, 3, 45}};
constexpr int32_t kTurretHitPoints = 32;

void SetUpHiddenTurret(Enemy& turret) {
  const int16_t param = turret.frame;
  turret.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(turret, kTurretHitPoints, 1);
  SetHitCircles(turret, kTurretCircles);
  SetEnemyBodyBox(turret, 8, 32, 48, -1);
  // The parameter counts extra rise steps: param 2 sets the top 3 × kTurretRisePerStep above the
  // start.
  TurretRiseY(turret) = turret.y - (kTurretRisePerStep * param + kTurretRisePerStep);
  turret.frame = 0;
  turret.viewMargin = 48;
  turret.despawnMargin = 96;
  turret.facing = PlayerX < turret.x ? 0 : 3;
  // Slot 0 of the back list holds the gun that RunHiddenTurret reads.
  SpawnEnemyPartInBackList(0, kStage31PopupGunPart, -8, -32, 0, turret, nullptr, 0);
  turret.contactMode = 0;  // neither touched nor shot while hidden
  turret.sightOffsetY = -32;
  // Its own cell closes over it: a full block.
  if (HasMapCell(turret)) SetTileNear(turret.mapCol, turret.mapRow, kFullBlock);
}

void RunHiddenTurret(Enemy& turret) {
  if (turret.subState == TURRET_HIDDEN) {
    const double reach = GetDistance(turret.x, turret.y, GetPlayerHitCircleX(0), GetPlayerHitCircleY(0));
    // Waking makes it touchable and shootable (contact mode 2) and starts the rise, which ends
    // once y reaches the top exactly.
    if (reach <= kTurretWakeReach) {
      turret.subState = TURRET_RISING;
      turret.contactMode = 2;
      PlaySoundEffect(SE_STAGE_2);
    }
  } else if (turret.subState == TURRET_RISING) {
    turret.y = ApproachDouble(turret.y, kTurretRiseSpeed, TurretRiseY(turret));
    if (turret.y == TurretRiseY(turret)) turret.subState = TURRET_UP;
  }
  // Turning is allowed only while the gun's trigger is 0, so the turret never turns in the middle
  // of a shot.
  UpdateEnemyTurn4(turret, GetPartTrigger(GetBackPart(turret, 0)) == 0 ? 1 : 0, 0, 3);
}

// ---- the pop-up gun ---------------------------------------------------------------------

constexpr double kPopupMuzzle = 19;
constexpr double kPopupBulletSpeed = 1.9;
constexpr int16_t kPopupFireFrame = 7;
constexpr int16_t kPopupTriggerEnd = 16;

// With interval 40 and phase 10 the gun fires on up-frames 10, 50, 90 and so on; an interval of 0
// never fires, which also keeps the modulo clear of zero.
bool PopupGunFireTime(int32_t upFrames) {
  const int32_t interval = ScaleByDifficulty(40, 0, false);
  const int32_t phase = GetDifficulty() <= kNormal ? ScaleByDifficulty(10, 0, false) : 2;
  return interval > 0 && upFrames % interval == phase;
}

// ---- wall guns ----------------------------------------------------------------------------

// The six cells a wall gun turns into full blocks, from its own cell: the
// wall behind it, three cells wide across its firing line.
struct WallBlock {
  // Inclusive offsets from the gun's own cell.
  int16_t firstCol, lastCol, firstRow, lastRow;
  int16_t angle;
};
// Firing down covers columns -1 to 1 and rows -1 to 0: the gun's row and the one above it.
constexpr WallBlock kWallGunBlocks[4] = {
    {-1, 1, -1, 0, kAngleDown},   // fires down
    {-1, 1, 0, 1, kAngleUp},      // fires up
    {-1, 0, -1, 1, kAngleRight},  // fires right
    {0, 1, -1, 1, kAngleLeft},    // fires left
};

void SetUpWallGun(Enemy& gun) {
  const int16_t param = gun.frame;
  gun.state = ENEMY_ACTIVE;
  // The mode is the parameter divided by 4, and the orientation its remainder made non-negative,
  // as for the presses.
  WallGunMode(gun) = param / 4;
  WallGunOrientation(gun) = ((param % 4) + 4) % 4;
  const WallBlock& block = kWallGunBlocks[WallGunOrientation(gun)];
  gun.spawnAngle = block.angle;
  if (HasMapCell(gun)) {
    for (int32_t c = block.firstCol; c <= block.lastCol; ++c) {
      for (int32_t r = block.firstRow; r <= block.lastRow; ++r) {
        SetTileNear(gun.mapCol + c, gun.mapRow + r, kFullBlock);
      }
    }
  }
  gun.frame = -1;
  SetEnemyHitPoints(gun, -1, 0);
  gun.viewMargin = 0;
  gun.despawnMargin = kWallGunReach;
  gun.contactMode = 0;
  // Modes 2 and 3 fire early on some difficulties and late on the others.
  const bool hard = GetDifficulty() >= kHard;
  // Mode 1 fires with no offset in UpdateStage31WallGun, and every other mode fires with the late
  // offset.
  if (WallGunMode(gun) == 2) WallGunMode(gun) = hard ? 1 : 0;
  if (WallGunMode(gun) == 3) WallGunMode(gun) = hard ? 0 : 1;
}

}  // namespace

// BeginBlockFrame runs SetUpBelt as its set-up; after that the belt only carries, through its vx.
void UpdateStage31ConveyorBelt(Enemy& belt) { BeginBlockFrame(belt, SetUpBelt); }

void UpdateStage31BeltSegmentPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 32;
    const int32_t ownerType = part.owner != nullptr ? part.owner->type : kStage31BeltType;
    // The tread runs the way its belt does: an odd type steps -1, a type above 25 twice as fast,
    // so type 27 steps -2; with no owner it uses kStage31BeltType.
    TreadStep(part) = (ownerType % 2 != 0 ? -1 : 1) * (ownerType > 25 ? 2 : 1);
    // The frame from the part tree row is the first of eight tread pictures.
    TreadFirstFrame(part) = part.frame;
    TreadCyclePosition(part) = 0;
  }
  if (!VanishOrGoOn(part)) return;
  PlacePartOnOwner(part);
  int32_t& position = TreadCyclePosition(part);
  position += TreadStep(part);
  // With step 2 the cycle runs 0, 2, 4, 6, 0; with step -2 it runs 0, 7, 5, 3, 1, 7, so fast left
  // belts show only the odd pictures after the first.
  if (position > 7) position = 0;
  if (position < 0) position = 7;
  part.frame = TreadFirstFrame(part) + position;
}

void UpdateStage31BeltEndPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 48;
  }
  if (!VanishOrGoOn(part)) return;
  PlacePartOnOwner(part);
}

void UpdateStage31Press(Enemy& press) {
  if (!BeginBlockFrame(press, SetUpPress)) return;
  RunPressCycle(press);
  // The motion count advances before the rod moves, so a count set by RunPressCycle this frame
  // already counts toward kPressMoveCount.
  if (PressMotionCount(press) > 0) ++PressMotionCount(press);
  if (press.frame == kPressPlateMode) {
    FollowRod(press);
  } else {
    MoveRod(press);
  }
}

void UpdateStage31HiddenTurret(Enemy& turret) {
  switch (turret.state) {
    case ENEMY_SPAWNED:
      SetUpHiddenTurret(turret);
      break;
    case ENEMY_ACTIVE:
      RunHiddenTurret(turret);
      break;
    case ENEMY_DESTROYED:
      // A wreck that draws nothing; its gun goes back to the pool with it.
      WreckTurret(turret, TurretWreck{});
      break;
    default:
      break;
  }
}

void UpdateStage31PopupGunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.frame = 0;
    part.viewMargin = 34;
  }
  if (!VanishOrGoOn(part)) return;
  const Enemy& turret = *part.owner;
  // The gun hides while its turret turns and cannot fire then.
  const bool visible = !IsTurning(turret);
  part.frame = visible ? 0 : -1;
  part.facing = turret.facing;
  PlacePartOnOwner(part);
  MirrorPartAngles(part);
  part.aimAngle = IsFacingLeft(turret) ? kAngleLeft : kAngleRight;
  const bool up = turret.subState == TURRET_UP;
  // The up-frame count restarts whenever the turret isn't up, so the firing phase is counted from
  // the moment it arrives at the top.
  PopupGunUpFrames(part) = up ? PopupGunUpFrames(part) + 1 : 0;
  // A shot starts only with the trigger at 0, so it runs trigger 1 to 15, firing at 7, before
  // another can start.
  if (visible && up && part.trigger == 0 && PopupGunFireTime(PopupGunUpFrames(part)) &&
      !IsLineToPlayerBlocked(part.aimAngle, part.x, part.y)) {
    part.trigger = 1;
  }
  // While StageClearFlag is set the trigger stops advancing, and no bullet leaves.
  if (part.trigger > 0 && StageClearFlag == 0) {
    if (part.trigger == kPopupFireFrame) {
      // The muzzle lies 19 px along the aim from the part's drawn position.
      const double fromY = GetPartVisualY(part);
      const double x = GetRotatedX(part.x, kPopupMuzzle, 0, part.aimAngle);
      const double y = GetRotatedY(fromY, kPopupMuzzle, 0, part.aimAngle);
      SpawnEnemyBullet(x, y, kPopupBulletSpeed, part.aimAngle, BULLET_PLAIN, part.ownerSlot, 16, 0,
                       0, 1, 0);
      part.recoil = kGunRecoil;
    }
    ++part.trigger;
    if (part.trigger >= kPopupTriggerEnd) part.trigger = 0;
  }
  part.drawAngle = part.aimAngle;
}

void UpdateStage31WallGun(Enemy& gun) {
  if (gun.state == ENEMY_SPAWNED) {
    SetUpWallGun(gun);
    return;
  }
  if (gun.state != ENEMY_ACTIVE) return;
  const int32_t offset =
      WallGunMode(gun) == 1 ? 0 : ScaleByDifficulty(kWallGunLateOffset, 1, false);
  const int32_t period = ScaleByDifficulty(kWallGunPeriod, 1, false);
  // The burst grows by kWallGunBurstFramesPerStep for each step of difficulty.
  const int32_t burstEnd = kWallGunBurstFrames + kWallGunBurstFramesPerStep * GetDifficulty();
  // The gun runs its bursts only while within kWallGunReach of the view.
  const bool nearView = !IsOffScreen(gun.x, gun.y, kWallGunReach, 1);
  StepWallFlameBursts(gun, WallGunClock(gun), WallGunBurstFrame(gun), {period, offset, burstEnd},
                      nearView);
}

void RegisterStage31BeltsAndPresses() {
  for (int16_t stage : kStages) {
    // Every belt type from kStage31BeltType through 27 shares one update; direction and pace come
    // from the type in SetUpBelt.
    for (int32_t type = kStage31BeltType; type <= 27; ++type) {
      RouteStageEnemy(stage, type, UpdateStage31ConveyorBelt);
    }
    RouteStageEnemy(stage, kStage31PressType, UpdateStage31Press);
    RouteStageEnemy(stage, kStage31HiddenTurretType, UpdateStage31HiddenTurret);
    RouteStageEnemy(stage, kStage31WallGunType, UpdateStage31WallGun);
    RouteStageEnemy(stage, kStage31GeneratorType, UpdateFlyerGenerator);
    RouteStagePart(stage, kStage31BeltTreadPart, UpdateStage31BeltSegmentPart);
    RouteStagePart(stage, kStage31BeltStandPart, UpdateStage31BeltEndPart);
    RouteStagePart(stage, kStage31PopupGunPart, UpdateStage31PopupGunPart);
  }
}
