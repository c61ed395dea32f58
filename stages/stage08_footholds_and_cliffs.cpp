// Stage 8: the returning flying boss, the footholds, the cliffs' scene and
// the bomber raid.
#include "stages/stage08_footholds_and_cliffs.h"

#include <algorithm>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/standard_enemy_codes.h"
#include "stages/kit/crumbling_foothold.h"
#include "stages/stage04_gear_lift_and_flying_boss.h"
#include "stages/stage06_background_battle.h"
#include "world/draw_calls.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

// Stage number that RegisterStage08FootholdsAndCliffs routes every handler in this file under.
constexpr int16_t kFootholdStage = 8;

// ---- spawn codes ----------------------------------------------------------------
// Below 64: the background band, type = code.
constexpr int32_t kCliffCode = 29;
// Codes 30 to 33 equal the enemy types the register routes, so spawning one of these codes runs
// the handler of the same number below.
constexpr int32_t kWallBlastCode = 30;
constexpr int32_t kAllyBomberCode = 31;
constexpr int32_t kBombCode = 32;
constexpr int32_t kBombBlastCode = 33;

// One value serves two purposes: the kFragments rows build parts of this type, and the register
// routes this type to UpdateStage08CliffFragmentPart.
constexpr int16_t kFragmentPartType = 34;

// ---- the delayed spawner ----------------------------------------------------------
constexpr int32_t kSpawnerDelayUnit = 160;

// ---- the scene ------------------------------------------------------------------------
constexpr int16_t kNearLayer = 4;  // the second cliff, the anchor, the wall blasts
constexpr int16_t kFarLayer = 5;   // the first cliff, the bombers and their bombs
// Index into CosTable and SinTable for the direction both cliffs slide once they break; only the
// speed differs between them.
constexpr int16_t kCliffSlideAngle = 288;
// Each frame, the cliff's vx and vy move by at most this much toward the slide velocity, so each
// component of a speed-1.0 slide takes up to 50 frames to reach full speed.
constexpr double kCliffSlideStep = 0.02;
constexpr int16_t kCliffShake = 4;
constexpr int16_t kBombBlastShake = 4;
constexpr int16_t kWallBlastBrightness = 128;

// Each cliff's five fragments, in front of it where its craters open.
constexpr int kCliffFragments = 5;
// Index 0 is the first cliff and index 1 the second. Every row is a front-list fragment in slots 0
// to 4, which is what lets GetFrontPart(e, slot) in SetUpCliff and OpenCrater find them.
constexpr PartTreeRow kFragments[2][kCliffFragments] = {
    {
        {PartList::kFront, 0, kFragmentPartType, -97, -97, 0, -1, 0},
        {PartList::kFront, 1, kFragmentPartType, -49, -89, 0, -1, 0},
        {PartList::kFront, 2, kFragmentPartType, 15, -71, 0, -1, 0},
        {PartList::kFront, 3, kFragmentPartType, -86, -38, 0, -1, 0},
        {PartList::kFront, 4, kFragmentPartType, -32, -36, 0, -1, 0},
    },
    {
        {PartList::kFront, 0, kFragmentPartType, 13, -75, 0, -1, 0},
        {PartList::kFront, 1, kFragmentPartType, 75, -112, 0, -1, 0},
        {PartList::kFront, 2, kFragmentPartType, 126, -143, 0, -1, 0},
        {PartList::kFront, 3, kFragmentPartType, 77, -41, 0, -1, 0},
        {PartList::kFront, 4, kFragmentPartType, 134, -68, 0, -1, 0},
    },
};

// An x/y offset added to a cliff's position; only the bomber entries use it.
struct Offset {
  int16_t dx, dy;
};

// Each cliff's own figures, by variant.
struct CliffKind {
  // The layer the cliff draws on, which is also the divisor IsOffScreen and the foot-blast height
  // use.
  int16_t viewDivisor;
  // The margin for the off-screen test that frees the cliff once it has slid away.
  double viewMargin;
  // The clock value at which sliding starts; the bomber, bomb and crater schedules are also
  // counted from it.
  int32_t breakTime;
  // Scales the unit vector at kCliffSlideAngle to give the slide velocity stored in point1.
  double slideSpeed;
};
// Variant 0 is on the far layer and breaks at clock 231; variant 1 is on the near layer, breaks at
// 301 and slides 1.25 times as fast.
constexpr CliffKind kCliffKinds[2] = {{kFarLayer, 240, 231, 1.0}, {kNearLayer, 256, 301, 1.25}};

// The first cliff's bombers: where they enter, from the cliff.
constexpr Offset kBomberEntries[5] = {
    {-1024, -200}, {-1104, -240}, {-1224, -220}, {-1304, -190}, {-1384, -230}};
// The first cliff's craters open on these clock values, slot by slot.
constexpr int32_t kFirstCliffCraterTimes[5] = {260, 265, 270, 275, 280};
// The second cliff's bombs: (frames before the break, x to the cliff's left).
struct BombDrop {
  // The number of clock ticks before CliffBreakTime at which this bomb appears.
  int32_t before;
  // Subtracted from the cliff's x, so the bomb appears to the cliff's left.
  int16_t dx;
};
// With break time 301, {84, 80} drops at clock 217 at the cliff's x minus 80, and {18, 160} drops
// at clock 283; every bomb starts 320 above the cliff.
constexpr BombDrop kSecondCliffBombs[15] = {
    {84, 80}, {80, 70}, {76, 0},  {70, 110}, {66, 160}, {62, 80}, {58, 190}, {54, 0},
    {50, 130}, {38, 160}, {34, 80}, {30, 70}, {26, 0},  {22, 110}, {18, 160}};
// Its craters open on these frames from the break, slot by slot.
constexpr int32_t kSecondCliffCraterTimes[5] = {-24, -4, 16, 36, 56};

// ---- the bombers and their bombs -------------------------------------------------
constexpr double kBomberSpeed = 5.6;
// The speed a bomber eases down to once it passes its slow-down frame.
constexpr double kAllyBomberCruise = 4.8;
constexpr double kBomberSlowStep = 0.02;
// The bombers' line is StageScratch[2] minus this, which is 256 left of the first cliff's x at
// set-up.
constexpr double kBombingLineAhead = 136.0;
// Once a bomber's delay has run out, it drops a bomb every 5th frame.
constexpr int32_t kBombEvery = 5;
constexpr int32_t kBombsPerBomber = 8;
// A bomber that has dropped nothing starts slowing after frame 400; one that has dropped a bomb
// waits until frame 432.
constexpr int32_t kBomberSlowAfter = 400;
constexpr int32_t kBomberSlowAfterBombing = 432;
// Added each frame to the bomb's fall speed, which is kept in point0X.
constexpr double kAllyBombGravity = 0.12f;
// The largest turn per frame of a bomb's nose toward angle 256.
constexpr double kBombNoseTurn = 2.0;

// A scene object's spawn: nothing but the code, the place, the parameter
// and where its slot search starts.
void SpawnSceneObject(int32_t code, double x, double y, int16_t param, uint8_t upper,
                      int16_t slotStart) {
  // The handlers read param back as e.frame; the second cliff, spawned with param 1, shows this.
  // Every other argument is zero.
  SpawnEnemyBasic(code, x, y, 0, 0, 0, 0, param, 0, 0, upper, slotStart);
}

// ---- the boss ------------------------------------------------------------------------

// The stage-4 boss flown over this stage's stretch.
FlyingBossCourse ReturningBossCourse() {
  // Rebuilt on every UpdateStage08Boss call. The boss patrols between two fixed world x here
  // instead of around its home, and any field not set keeps its default.
  FlyingBossCourse course;
  course.shiftRightOnSetUp = false;
  course.patrolAroundHome = false;
  course.patrolLeftX = kStage08PatrolLeftX;
  course.patrolRightX = kStage08PatrolRightX;
  course.lowestGoalY = 352.0;
  course.descentBrakeHeight = 112.0;
  course.wreckBurstY = kStage08WreckBurstY;
  return course;
}

// ---- footholds ----------------------------------------------------------------------

void SetUpFoothold(Enemy& e) {
  // Split halves get only the remnant set-up. UpdateStage08Foothold returns early for them as
  // well, so they never give way or fall.
  if (e.frame == FOOTHOLD_LEFT_HALF || e.frame == FOOTHOLD_RIGHT_HALF) {
    SetUpFootholdRemnant(e);
  } else {
    SetUpHangingFoothold(e);
  }
}

// Runs once per foothold, because FootholdGivenWay becoming 1 stops UpdateStage08Foothold from
// calling it again.
void GiveWay(Enemy& e) {
  FootholdGivenWay(e) = 1;
  // Only a step at or beyond column 164 moves the flag from -1 to 0, which starts the cliffs'
  // clocks; later steps find it already at 0.
  if (StageEventFlags[0] < 0 && e.mapCol >= kStage08SceneColumn) StageEventFlags[0] = 0;
  CrumbleFoothold();
  // The split: the middle falls on as picture 2, the two halves stay where
  // they hung.
  if (e.frame == FOOTHOLD_SPLITTING) {
    // The variant is changed before the burst, so on later frames the falling middle takes
    // FallFoothold's puffing branch.
    e.frame = FOOTHOLD_PUFFING;
    BurstFoothold(e, FOOTHOLD_LEFT_HALF, FOOTHOLD_RIGHT_HALF);
  }
}

void FallFoothold(Enemy& e) {
  // Effects come only on frames where DropFoothold returns true and frameCount is a multiple of 3.
  if (!DropFoothold(e) || e.frameCount % 3 != 0) return;
  if (e.frame == FOOTHOLD_DUSTY) {
    // Spreads the fireballs up to 30 px either side of the foothold, at the view's bottom edge.
    const double x = e.x - 30 + GameRandom() % 61;
    const int16_t angle = RandomAngle();
    SpawnEffect(EFFECT_ALT_FIREBALL_MEDIUM, x, CameraBoundBottom, angle, 0, 0.0, 2, 1.0);
  } else {
    PuffFromFallingFoothold(e);
  }
}

// ---- the cliffs ------------------------------------------------------------------------

void SetUpCliff(Enemy& e) {
  // Any frame other than 1 is taken to be the first cliff.
  const int variant = e.frame == 1 ? 1 : 0;
  const CliffKind& kind = kCliffKinds[variant];
  e.state = ENEMY_ACTIVE;
  e.viewDivisor = kind.viewDivisor;
  e.viewMargin = kind.viewMargin;
  CliffBreakTime(e) = kind.breakTime;
  // point0 is the rest position. UpdateStage08Cliff moves it by vx/vy, and SlideCliff jitters
  // e.x/e.y around it, so the shake never builds up.
  e.point0X = e.x;
  e.point0Y = e.y;
  // point1 is the target slide velocity: for the second cliff, 1.25 times the unit vector at angle
  // 288.
  e.point1X = CosTable[kCliffSlideAngle] * kind.slideSpeed;
  e.point1Y = SinTable[kCliffSlideAngle] * kind.slideSpeed;
  BuildPartTree(e, kFragments[variant]);
  // Each fragment lies at a random angle of its own, drawn slot by slot; a
  // full part pool freed the cliff at the fragment that found no room,
  // which still had its draw.
  for (int16_t slot = 0; slot < kCliffFragments; ++slot) {
    const int16_t angle = RandomAngle();
    EnemyPart* fragment = GetFrontPart(e, slot);
    // Returning here also skips the StageScratch[2] write below.
    if (fragment == nullptr) return;
    fragment->aimAngle = angle;
    fragment->drawAngle = angle;
  }
  // Written only at set-up, unlike StageScratch[0], so the bombers' line stays put while the cliff
  // slides.
  if (variant == 0) StageScratch[2] = e.x - 120;
}

void OpenCrater(Enemy& e, int16_t slot, int16_t picture) {
  // A missing slot is skipped. Any picture of 0 or above shows the fragment and lets its handler
  // burst it once.
  if (EnemyPart* fragment = GetFrontPart(e, slot)) fragment->frame = picture;
}

void RunFirstCliffScript(Enemy& e) {
  StageScratch[0] = e.x - 120;
  // Refreshed every frame, so the far bombs burst relative to where the cliff is now.
  StageScratch[1] = e.y - 105;
  // With break time 231, the five bombers appear when the clock reads 1.
  if (CliffClock(e) == CliffBreakTime(e) - 230) {
    for (const Offset& at : kBomberEntries) {
      SpawnSceneObject(kAllyBomberCode, e.x + at.dx, e.y + at.dy, 0, 1, 0);
    }
  }
  // The first cliff's craters open at clock 260 to 280, after its break at 231, so they open while
  // it slides.
  for (int16_t slot = 0; slot < 5; ++slot) {
    if (CliffClock(e) == kFirstCliffCraterTimes[slot]) OpenCrater(e, slot, 0);
  }
}

void RunSecondCliffScript(Enemy& e) {
  StageScratch[3] = e.y - 160;
  for (const BombDrop& drop : kSecondCliffBombs) {
    // Equality means each drop fires once, since the clock rises by at most one per frame.
    if (CliffClock(e) == CliffBreakTime(e) - drop.before) {
      // Param 1 makes a near-layer bomb, which bursts at StageScratch[3]; its slot search starts
      // at 7.
      SpawnSceneObject(kBombCode, e.x - drop.dx, e.y - 320, 1, 1, 7);
    }
  }
  for (int16_t slot = 0; slot < 5; ++slot) {
    // With break time 301, the craters open at clock 277, 297, 317, 337 and 357.
    if (CliffClock(e) == CliffBreakTime(e) + kSecondCliffCraterTimes[slot]) OpenCrater(e, slot, 1);
  }
}

// From its break time on the cliff shakes and slides away, blasts at its foot.
void SlideCliff(Enemy& e) {
  // Because this tests for equality, the sound plays only on the first sliding frame.
  if (CliffClock(e) == CliffBreakTime(e)) PlaySoundEffect(SE_STAGE_1);
  // The screen shakes on every frame of the slide.
  StartScreenShake(kCliffShake);
  e.vx = ApproachDouble(e.vx, kCliffSlideStep, e.point1X);
  e.vy = ApproachDouble(e.vy, kCliffSlideStep, e.point1Y);
  // An offset of -3 to 3 on each axis, applied around point0 so it never accumulates.
  const int32_t shakeX = GameRandom() % 7 - 3;
  const int32_t shakeY = GameRandom() % 7 - 3;
  e.x = e.point0X + shakeX;
  e.y = e.point0Y + shakeY;
  // The camera's bottom edge divided by the layer divisor, which is the view's foot in this
  // layer's coordinates.
  const double footY = static_cast<double>(CameraBoundBottom) / e.viewDivisor;
  // Two blasts every 16 frames, 8 frames apart: one lands 200 to 360 px right of the cliff and the
  // other 40 to 200 px right.
  if (e.frameCount % 16 == 0) {
    const double x = e.x + 200 + GameRandom() % 161;
    SpawnSceneObject(kWallBlastCode, x, footY, 0, 0, 0);
  } else if (e.frameCount % 16 == 8) {
    const double x = e.x + 40 + GameRandom() % 161;
    SpawnSceneObject(kWallBlastCode, x, footY, 0, 0, 0);
  }
  // Freed once it is off screen in its own layer, using its variant's margin.
  if (IsOffScreen(e.x, e.y, e.viewMargin, e.viewDivisor)) e.state = ENEMY_FREE;
}

}  // namespace

// ---- handlers ----------------------------------------------------------------------------

void UpdateStage08Boss(Enemy& e) { RunFlyingBoss(e, ReturningBossCourse()); }

// The boss's parts run the stage-4 handlers as they are.
void UpdateStage08BossJetPart(EnemyPart& part) { UpdateStage04BossJetPart(part); }
void UpdateStage08BossWingPart(EnemyPart& part) { UpdateStage04BossWingPart(part); }
void UpdateStage08BossHatchPart(EnemyPart& part) { UpdateStage04BossHatchPart(part); }
void UpdateStage08BossGunPart(EnemyPart& part) { UpdateStage04BossGunPart(part); }

// The first frame only activates the spawner. The carrier appears when frameCount equals 160 times
// frame (for frame 3, at 480), and then the spawner frees itself.
void UpdateStage08DelayedSpawner(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  if (e.frameCount != kSpawnerDelayUnit * e.frame) return;
  SpawnEnemyBasic(kArea1MissileCarrierCode, e.x, e.y, 256, 0, 0, 0, 0, 1, 0, 0, 0);
  e.state = ENEMY_FREE;
}

void UpdateStage08Foothold(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpFoothold(e);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  if (e.frame == FOOTHOLD_LEFT_HALF || e.frame == FOOTHOLD_RIGHT_HALF) return;
  // Keeps the foothold in place as a block before the stood-on test.
  KeepBlockPosition(e);
  if (FootholdGivenWay(e) == 0) {
    // Being the ridden slot or being stood on makes the foothold give way; the fall begins on the
    // next frame.
    if (RiddenEnemy == e.slot || IsEnemyStoodOn(e)) GiveWay(e);
    return;
  }
  FallFoothold(e);
}

void UpdateStage08BattleAnchor(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpSceneAnchor(e, kNearLayer, 371, 173);
    return;
  }
  // subState becomes 1 after the spawns, so the two cliffs are created only once.
  if (e.state != ENEMY_ACTIVE || e.subState != 0) return;
  // First cliff: frame 0, 300 left of the anchor and 36 below it. Second cliff: frame 1, 120 right
  // of it, upper flag 1, slot search from 6.
  SpawnEnemyBasic(kCliffCode, e.x - 300, e.y + 36, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SpawnEnemyBasic(kCliffCode, e.x + 120, e.y, 0, 0, 0, 0, 1, 0, 0, 1, 6);
  e.subState = 1;
}

void UpdateStage08Cliff(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpCliff(e);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // The rest point moves by the velocity that SlideCliff eases up; this file writes vx/vy only
  // there.
  e.point0X += e.vx;
  e.point0Y += e.vy;
  // The clock runs only while the scene flag is 0.
  if (StageEventFlags[0] == 0) CliffClock(e) += 1;
  if (e.frame == 1) {
    RunSecondCliffScript(e);
  } else {
    RunFirstCliffScript(e);
  }
  // Before the break the cliff sits exactly on its rest point; from then on, SlideCliff places it
  // around that point.
  if (CliffClock(e) < CliffBreakTime(e)) {
    e.x = e.point0X;
    e.y = e.point0Y;
    return;
  }
  SlideCliff(e);
}

void UpdateStage08CliffFragmentPart(EnemyPart& part) {
  // After set-up, execution falls through to the checks below on the same frame.
  if (part.state == PART_CREATED) {
    part.viewMargin = 64;
    part.frame = -1;  // hidden until its crater opens
    part.state = PART_ACTIVE;
  }
  if (part.state == PART_DESTROYED) {
    part.state = PART_FREE;
    return;
  }
  if (part.state != PART_ACTIVE || part.owner == nullptr) return;
  PlacePartOnOwner(part);
  // trigger marks the burst as done, so each fragment bursts once, on the first frame its crater
  // is open.
  if (part.frame < 0 || part.trigger != 0) return;
  part.trigger = 1;
  // A far crater bursts small, a near one larger.
  const int16_t blast = part.frame == 0 ? 0 : 1;
  // Picture 0 gives bomb blast 0 and wall-blast variant 1 (far layer); picture 1 gives 1 and 2.
  SpawnSceneObject(kBombBlastCode, part.x, part.y, blast, 1, 8);
  SpawnSceneObject(kWallBlastCode, part.x, part.y, static_cast<int16_t>(blast + 1), 1, 8);
}

void UpdateStage08AllyMech(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewMargin = e.frame == 0 ? 24 : 96;
    // -1 disables freeing until the bomber's x has been on screen once.
    e.despawnMargin = -1;
    e.viewDivisor = kFarLayer;
    e.speed = kBomberSpeed;
    e.bodyAngle = 0;
    // Staggers the bombers: slot 5 gives 35 % 16 = 3 frames of delay after the line.
    BombingDelay(e) = (e.slot * 7) % 16;
    SpawnEnemyPartInBackList(0, kAllyFlamePartType, -15, 3, 512, e, nullptr, 0);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.x += e.speed;
  // The bomber only moves right, so once it reaches the line this counts on every frame.
  if (e.x >= StageScratch[2] - kBombingLineAhead) FramesPastBombingLine(e) += 1;
  const int32_t bombingFrames = FramesPastBombingLine(e) - BombingDelay(e);
  // The first bomb falls when the count reaches BombingDelay + 5, then one every 5 frames until 8
  // have dropped.
  if (bombingFrames > 0 && bombingFrames % kBombEvery == 0 && BombsDropped(e) < kBombsPerBomber) {
    SpawnSceneObject(kBombCode, e.x + 2, e.y + 6, 0, 0, 0);
    BombsDropped(e) += 1;
  }
  // While its x is on screen, despawnMargin becomes viewMargin + 64 (88 or 160), which arms the
  // off-screen free.
  if (!IsOffScreenX(e.x, 0, e.viewDivisor)) e.despawnMargin = e.viewMargin + 64;
  if (e.despawnMargin >= 0 && IsOffScreen(e.x, e.y, e.despawnMargin, e.viewDivisor)) {
    e.state = ENEMY_FREE;
    return;
  }
  const int32_t slowAfter = BombsDropped(e) > 0 ? kBomberSlowAfterBombing : kBomberSlowAfter;
  // Speed eases by 0.02 per frame from 5.6 down to 4.8.
  if (e.frameCount > slowAfter) e.speed = ApproachDouble(e.speed, kBomberSlowStep, kAllyBomberCruise);
}

void UpdateStage08Bomb(Enemy& e) {
  const bool nearCliff = e.frame == 1;
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    // Both values come from the slot: slot 3 gives 21 % 16 = 5 (a burst 15 px lower) and 21 % 8 =
    // 5 (1.0 faster).
    BombBurstSpread(e) = (e.slot * 7) % 16;
    BombSpeedSteps(e) = (e.slot * 7) % 8;
    e.viewMargin = nearCliff ? 12 : 6;
    e.despawnMargin = -1;
    e.viewDivisor = nearCliff ? kNearLayer : kFarLayer;
    e.speed = (nearCliff ? 2.4 : 1.6) + 0.2 * BombSpeedSteps(e);
    e.bodyAngle = 0;
    e.spawnAngle = 0;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.x += e.speed;
  // point0X is the bomb's fall speed, and gravity increases it after each move.
  e.y += e.point0X;
  e.point0X += kAllyBombGravity;
  // The nose drops.
  e.spawnAngle = TurnAngleTowards(256, e.spawnAngle, kBombNoseTurn);
  e.bodyAngle = WrapAngleInt(static_cast<int16_t>(TruncateToInt(e.spawnAngle)));
  if (nearCliff) {
    // A near bomb bursts once it reaches StageScratch[3] plus 0 to 45 px.
    if (e.y < StageScratch[3] + 3 * BombBurstSpread(e)) return;
    SpawnSceneObject(kBombBlastCode, e.x, e.y, 1, 1, 8);
    SpawnSceneObject(kWallBlastCode, e.x, e.y + 24, 2, 1, 8);
  } else {
    // A far bomb bursts 32 px above StageScratch[1], plus its spread.
    if (e.y < StageScratch[1] - 32 + 3 * BombBurstSpread(e)) return;
    SpawnSceneObject(kBombBlastCode, e.x, e.y, 0, 0, 0);
    SpawnSceneObject(kWallBlastCode, e.x, e.y + 24, 1, 0, 0);
  }
  e.state = ENEMY_FREE;
}

void UpdateStage08BombBlast(Enemy& e) {
  const bool large = e.frame == 1;
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.contactMode = 0;
    e.viewMargin = large ? 64 : 48;
    e.despawnMargin = -1;
    e.viewDivisor = large ? kNearLayer : kFarLayer;
    e.bodyAngle = RandomAngle();
    e.blendMode = kRecordBlendAdditive;
    e.blendValue = 128;
    if (large) e.drawScale = 200;
    // The size is saved in work0 before frame is reset, because frame is then used to count
    // pictures.
    BlastSize(e) = e.frame;
    e.frame = 0;
    PlaySoundEffect(SE_STAGE_2);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // The screen shakes on every active frame of every blast.
  StartScreenShake(kBombBlastShake);
  // Grows by 2.4 (large) or 1.6 every 4 frames.
  if (e.frameCount % 4 == 0) e.drawScale += BlastSize(e) == 1 ? 2.4 : 1.6;
  if (e.frameCount % 5 == 0) e.frame += 1;
  // The picture advances every 5 frames and the blast ends after picture 7, about 40 frames.
  if (e.frame > 7) e.state = ENEMY_FREE;
}

void UpdateStage08WallBlast(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = kNearLayer;
    e.bodyAngle = RandomAngle();
    e.viewMargin = 128;
    // Variant 1 is small on the far layer, variant 2 is larger on the near layer, and any other
    // value is dimmer and 440 px lower.
    if (e.frame == 1) {
      e.viewDivisor = kFarLayer;
      e.brightness = kWallBlastBrightness;
      e.drawScale = 25;
    } else if (e.frame == 2) {
      e.brightness = kWallBlastBrightness;
      e.drawScale = 50;
    } else {
      e.brightness = 96;
      e.y += 440;
    }
    e.frame = 0;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // Only blasts drawn larger than 30 rise: variant 2 at 50 does, variant 1 at 25 does not.
  if (e.drawScale > 30) e.y -= 2;
  if (e.frameCount % 6 == 0) e.frame += 1;
  // Twelve pictures at 6 frames each.
  if (e.frame > 11) e.state = ENEMY_FREE;
}

void RegisterStage08FootholdsAndCliffs() {
  // Enemy types 25 to 33 and part types 24 to 27 and 34 match the numbers given in the header.
  RouteStageEnemy(kFootholdStage, 25, UpdateStage08Boss);
  RouteStageEnemy(kFootholdStage, 26, UpdateStage08DelayedSpawner);
  RouteStageEnemy(kFootholdStage, 27, UpdateStage08Foothold);
  RouteStageEnemy(kFootholdStage, 28, UpdateStage08BattleAnchor);
  RouteStageEnemy(kFootholdStage, 29, UpdateStage08Cliff);
  RouteStageEnemy(kFootholdStage, 30, UpdateStage08WallBlast);
  RouteStageEnemy(kFootholdStage, 31, UpdateStage08AllyMech);
  RouteStageEnemy(kFootholdStage, 32, UpdateStage08Bomb);
  RouteStageEnemy(kFootholdStage, 33, UpdateStage08BombBlast);
  RouteStagePart(kFootholdStage, 24, UpdateStage08BossJetPart);
  RouteStagePart(kFootholdStage, 25, UpdateStage08BossWingPart);
  RouteStagePart(kFootholdStage, 26, UpdateStage08BossHatchPart);
  RouteStagePart(kFootholdStage, 27, UpdateStage08BossGunPart);
  RouteStagePart(kFootholdStage, kFragmentPartType, UpdateStage08CliffFragmentPart);
}
