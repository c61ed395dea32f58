// Stage 35: the giant walker with its legs, body shield, core, beam guns,
// guns, bomb launcher and vents; the beams of its cage, the shots that
// bounce inside it, the bombs and the ground fires they split into; the
// slabs of ground, the smoke and the sinking buildings of its entrance.
#include "stages/stage35_giant_walker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/enemy_update.h"
#include "enemies/part_motion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

// Two legs in each list: hip, thigh, shin and foot chained, the foot jets
// hung on the feet; then the body shield, the guns, the launcher and its
// glow behind; the core, the beam guns and the vents in front.
const PartTreeRow kGiantWalkerParts[kGiantWalkerPartCount] = {
    // list, slot, type, attach x and y, angle, parent slot, start frame
    {PartList::kBack, 0, kGiantWalkerLegType, -116, 23, 256, -1, 0},
    {PartList::kBack, 1, kGiantWalkerLegType, 131, 0, 256, 0, 2},
    {PartList::kBack, 2, kGiantWalkerLegType, 131, 0, 256, 1, 4},
    {PartList::kBack, 3, kGiantWalkerLegType, 116, 23, 256, -1, 1},
    {PartList::kBack, 4, kGiantWalkerLegType, 131, 0, 256, 3, 3},
    {PartList::kBack, 5, kGiantWalkerLegType, 131, 0, 256, 4, 5},
    {PartList::kBack, 8, kGiantWalkerLegType, 236, 0, 0, 2, 6},
    {PartList::kBack, 9, kGiantWalkerLegType, 236, 0, 0, 5, 7},
    {PartList::kBack, 6, kGiantWalkerLegType, -20, 48, 0, 8, 8},
    {PartList::kBack, 7, kGiantWalkerLegType, 20, 48, 0, 9, 8},
    {PartList::kBack, kGiantWalkerShieldSlot, kGiantWalkerShieldType, 0, 0, 0, -1, 0},
    {PartList::kBack, kGiantWalkerLeftGunSlot, kGiantWalkerGunType, -60, 77, 256, -1, 0},
    {PartList::kBack, kGiantWalkerRightGunSlot, kGiantWalkerGunType, 60, 77, 256, -1, 0},
    {PartList::kBack, kGiantWalkerLauncherSlot, kGiantWalkerLauncherType, 0, 84, 256, -1, 0},
    {PartList::kBack, kGiantWalkerGlowSlot, kGiantWalkerGlowType, 41, 0, 0,
     kGiantWalkerLauncherSlot, 0},
    {PartList::kFront, 0, kGiantWalkerLegType, -122, 23, 768, -1, 0},
    {PartList::kFront, 1, kGiantWalkerLegType, 131, 0, 768, 0, 2},
    {PartList::kFront, 2, kGiantWalkerLegType, 131, 0, 768, 1, 4},
    {PartList::kFront, 3, kGiantWalkerLegType, 122, 23, 768, -1, 1},
    {PartList::kFront, 4, kGiantWalkerLegType, 131, 0, 768, 3, 3},
    {PartList::kFront, 5, kGiantWalkerLegType, 131, 0, 768, 4, 5},
    {PartList::kFront, 8, kGiantWalkerLegType, 236, 0, 0, 2, 6},
    {PartList::kFront, 9, kGiantWalkerLegType, 236, 0, 0, 5, 7},
    {PartList::kFront, 6, kGiantWalkerLegType, -20, 48, 0, 8, 8},
    {PartList::kFront, 7, kGiantWalkerLegType, 20, 48, 0, 9, 8},
    {PartList::kFront, kGiantWalkerCoreSlot, kGiantWalkerCoreType, 0, 56, 0, -1, 0},
    {PartList::kFront, kGiantWalkerLeftBeamGunSlot, kGiantWalkerBeamGunType, -130, -72, 256, -1,
     0},
    {PartList::kFront, kGiantWalkerRightBeamGunSlot, kGiantWalkerBeamGunType, 130, -72, 256, -1,
     0},
    {PartList::kFront, 13, kGiantWalkerVentType, -47, 5, 384, -1, 0},
    {PartList::kFront, 14, kGiantWalkerVentType, 47, 5, 128, -1, 0},
    {PartList::kFront, 15, kGiantWalkerVentType, -33, 18, 384, -1, 0},
    {PartList::kFront, 16, kGiantWalkerVentType, 33, 18, 128, -1, 0},
    {PartList::kFront, 17, kGiantWalkerVentType, -22, 28, 384, -1, 0},
    {PartList::kFront, 18, kGiantWalkerVentType, 22, 28, 128, -1, 0},
};

// The seven vent patterns, one row per pattern, with one angle per vent. UpdateStage35BossVentPart
// reads row GiantWalkerVentPattern minus 1 (patterns run 1 to 7) and column vent slot minus
// kGiantWalkerFirstVentSlot. Rows 1 and 6 repeat the rest angles given to the vents in the part
// tree.
const int16_t kGiantWalkerVentAngles[7][kGiantWalkerVents] = {
    {384, 128, 384, 128, 384, 128}, {448, 192, 384, 128, 320, 64},
    {320, 64, 384, 128, 448, 192},  {448, 128, 384, 128, 384, 64},
    {384, 64, 384, 128, 448, 128},  {384, 128, 384, 128, 384, 128},
    {320, 192, 384, 128, 448, 64},
};

namespace {

// ---- the walker --------------------------------------------------------------------
// The body takes no harm at all: the shots its armour stops would be paid
// by the body, so it keeps the hit points of armour (-1) and only its core
// can end it.
constexpr int32_t kGiantWalkerBodyHp = -1;
// The walker's body box: a thin column reaching 136 px up and 288 px down from its position.
constexpr int16_t kWalkerHalfWidth = 8;
constexpr int16_t kWalkerBoxUp = 136;
constexpr int16_t kWalkerBoxDown = 288;
// How far off screen the walker is still drawn and updated; the despawn margin below is twice
// this.
constexpr double kWalkerViewMargin = 192;
constexpr double kWalkerDespawnMargin = 384;
// At set-up the walker moves 16 px left. Its y is set so the bottom of its 288 px box sits 16 px
// below the map point.
constexpr double kWalkerSetUpShiftX = 16;
constexpr double kWalkerSetUpDropY = 16;
constexpr int32_t kWalkerBrightness = 255;
// After the leap the walker is dimmed to 192. Parts in the back list show three quarters of this,
// 144.
constexpr int32_t kWalkerDroppedBrightness = 192;

// The walker waits in its hole until its frame count passes 95.
constexpr int32_t kWaitFrames = 95;        // the rise starts after frame 95
constexpr double kRiseSpeed = -4;
// y shrinks as it climbs, so braking starts once y is 560 or less. From -4, a brake of 0.1 a frame
// stops the rise in 40 frames.
constexpr double kRiseBrakeFromY = 560;    // it brakes once this high
constexpr double kRiseBrake = 0.1;
constexpr int16_t kRiseShake = 4;
// The crouch ends once the doubled count passes 47. Each even count lowers the body one more
// pixel.
constexpr int32_t kCrouchEnd = 47;         // the crouch ends past count 47
// The leap starts at 11.8 px a frame upward and loses 0.08 a frame. y is pinned at -270 once it
// gets there.
constexpr double kStage35LeapSpeed = -11.8;
constexpr double kLeapGravity = 0.08;
constexpr double kLeapTopY = -270;         // out of the top of the view
constexpr int32_t kLeapHangFrames = 63;    // at least 64 frames up there
// The drop from the top of the view has no speed cap; it gains 0.24 a frame until the box meets
// the ground.
constexpr double kStage35DropGravity = 0.24;
// On impact the squash starts at 4.8 px a frame and loses 0.1 a frame, so it lasts 48 frames.
// Together the steps add about 113 px of sag, which the recovery then takes back at 1 px a frame.
constexpr double kImpactSquash = 4.8;
constexpr double kImpactBrake = 0.1;
constexpr int16_t kImpactShake = 64;

constexpr double kStage35WalkSpeed = 2;
// Within 16 px of its waypoint the walker stops and pauses for 60 frames before walking on.
constexpr double kWaypointArrival = 16;
constexpr int32_t kWaypointPause = 60;
// Waypoints beside the mech lie 384 px to either side of it.
constexpr double kWaypointPlayerSide = 384;
constexpr int16_t kWalkTurnStep = 8;
// The body bobs down by up to this much with the front hip's stride.
constexpr double kWalkBob = 16;

// The attack cycle's phase changes, by frame of the cycle.
constexpr int32_t kPauseAfter = 650;
// Frames of the attack cycle: up to 650 it walks and fires, up to 700 it pauses, up to 1350 it
// holds the beam cage, and after that the beams are off until the cycle wraps.
constexpr int32_t kCageAfter = 700;
constexpr int32_t kBeamsOffAfter = 1350;
// The beam guns' count starts at 140 when the cage begins. The sight line comes at 140 and the
// beam at 90. The guns turn down from 80 and are held at 48.
constexpr int16_t kBeamGunStart = 140;
constexpr int16_t kBeamHeld = 48;
// While the left beam is held, a volley of vents starts every 150 held frames (after difficulty
// scaling). Its three vent pairs fire every 40 volley frames.
constexpr int16_t kVolleyEvery = 150;
constexpr int16_t kVentPairEvery = 40;
constexpr int32_t kVentPatterns = 7;
constexpr int16_t kLauncherFireCount = 31;  // the glow lights up to this count
// The difficulty column used for every interval, sweep and shot of this walker.
constexpr int16_t kStage35FireColumn = 2;

// The stomps of the rise: on these frames, slabs thrown up this far either
// side of the walker, leaning inward or outward, of this size.
struct StompRow {
  int32_t frame;
  double dx;        // 0: one slab under the walker
  int16_t leftAngle, rightAngle;
  int16_t size;
};
// Rows are matched against the walker's frame count during the rise, which starts again from 0
// when the rise begins. Frame 1 throws one slab under it; later rows throw a pair that spreads 96
// px further out each time.
constexpr StompRow kStomps[] = {
    {1, 0, 0, 0, 0},      {8, 96, 448, 64, 1},  {16, 192, 0, 0, 2},
    {32, 288, 64, 448, 1}, {48, 384, 0, 0, 2},  {64, 480, 448, 64, 3},
};

// The buildings that sink while it rises: where they stand and which way
// they lean (angle 1 leans right, 1023 left).
struct BuildingRow {
  double x, y;
  int16_t angle;
};
// Spawned by SetUpWalker. The angle is handed over as the building's spawn angle, and
// UpdateStage35SinkingBuilding reads 1 as leaning right.
constexpr BuildingRow kBuildings[] = {{576, 560, 1023}, {800, 384, 1}, {1024, 544, 1}};

// The spawn codes of the scenery enemies the walker and its debris create.
constexpr int32_t kDebrisCode = SpawnCode(BAND_NORMAL_A, kStompDebrisType);
constexpr int32_t kSmokeCode = SpawnCode(BAND_NORMAL_A, kSmokeCloudType);
constexpr int32_t kBuildingCode = SpawnCode(BAND_NORMAL_A, kSinkingBuildingType);

// The death: 64 frames of blasts, then the fall.
constexpr int32_t kDeathBlastFrames = 64;
// Blasts come on frames 0, 16, 32 and 48 of the death, four before the wreck begins to fall.
constexpr int32_t kStage35DeathBlastEvery = 16;
// The random offsets span 0..96 and 0..128. After the centre is taken off, the blasts land within
// 48 px up or down and 64 px either side of the walker.
constexpr int32_t kDeathScatterY = 97, kDeathScatterX = 129;
constexpr double kDeathCentreY = 48, kDeathCentreX = 64;
// The wreck's box shrinks to 64 px below its centre when the fall begins.
constexpr int16_t kStage35WreckBoxDown = 64;
constexpr double kWreckLift = 0.06;  // the wreck falls at a net 0.06 a frame
constexpr double kWreckSideBlast = 128;
// Frames for which enemy projectiles are cleared once the wreck lands.
constexpr int16_t kWreckProjectileClear = 16;
constexpr int16_t kStage35WreckShake = 60;

// ---- the scenery -------------------------------------------------------------------
constexpr int16_t kDebrisHalfWidth = 48;
constexpr int16_t kDebrisHalf = 17;
constexpr double kStage35DebrisMargin = 48;
// A slab's throw speed drops 0.9 per size step. Size 0 leaves at 6.6 and rises 55 frames, about
// 180 px. Size 3 leaves at 3.9 and rises about 33 frames, about 63 px.
constexpr double kDebrisThrow = 6.6, kDebrisThrowPerSize = 0.9;
constexpr double kStage35DebrisGravity = 0.12;
// A shattered slab throws three pieces: one at its centre and one 40 px to each side. Each piece
// lands 16 px above or below it at random.
constexpr double kDebrisPieceSide = 40;
constexpr int32_t kDebrisPieceScatter = 33;
constexpr double kDebrisPieceCentre = 16;
constexpr int32_t kDebrisPuffEvery = 16;
// While a slab falls, its picture steps on every 18 frames, up to its size plus 3.
constexpr int32_t kDebrisCrumbleEvery = 18;
constexpr int32_t kDebrisCrumbleFrames = 3;

constexpr double kSmokeMargin = 128;
constexpr int32_t kSmokeBrightness = 192;
// The cloud grows from scale 50 to 75 at 1 a frame. Its picture steps every 16 frames, and it is
// freed at picture 12, after about 190 frames.
constexpr double kSmokeStartScale = 50, kSmokeEndScale = 75;
constexpr int32_t kSmokeFrameEvery = 16;
constexpr int16_t kSmokeLastFrame = 12;

constexpr double kBuildingMargin = 192;
// Lean targets: right-leaning buildings turn toward 64, left-leaning ones toward 960.
constexpr int16_t kBuildingLeanRight = 64, kBuildingLeanLeft = 960;
// From frame 80 a building sinks 8 px every 5 frames, 1.6 px a frame on average, and is freed once
// y reaches 832.
constexpr int32_t kBuildingSinksFrom = 80;
constexpr int32_t kBuildingSinkEvery = 5;
constexpr double kBuildingSinkStep = 8;
constexpr int16_t kBuildingShake = 8;
constexpr int32_t kBuildingDustEvery = 12;
constexpr double kBuildingDustSide = 48;
constexpr double kBuildingGoneY = 832;

// ---- the parts ---------------------------------------------------------------------
constexpr double kStage35LegMargin = 320;
constexpr double kFootMargin = 96;
constexpr double kJetMargin = 48;
constexpr double kShinReach = 32;
// A foot jet's hidden picture. RunFootJet shows it from the drop on.
constexpr int16_t kJetHidden = 12;
constexpr int16_t kLegSwingRate = 17;
constexpr int16_t kHipSwingA = 496, kHipSwingB = 368;
constexpr int16_t kThighLift = 64;
constexpr int16_t kShinLift = 32;
constexpr int16_t kShinBaseAngle = 320;
constexpr int16_t kFootfallShake = 16;
// A leg reaches out to three quarters of its FootLength. The shin's 32 gives 24.
constexpr double kFootReachShare = 0.75;
constexpr int32_t kImpactDustEvery = 24;
constexpr double kFootPressed = 8;
// When the walker dies, a shin is treated as 235 px long. It falls at 0.12 a frame until its far
// end rests 50 px above the ground.
constexpr double kDeadShinLength = 235;
constexpr double kDeadShinAbove = 50;
constexpr double kDeadShinGravity = 0.12;
constexpr int16_t kDeadShinSwayRamp = 10;

// The shield's five circles, laid out symmetrically about the body's centre line.
constexpr HitCircleRow kShieldCircles[] = {
    {44, 0, -29}, {36, -67, -19}, {36, 67, -19}, {28, -108, 10}, {28, 108, 10}};
constexpr HitCircleRow kCoreCircles[] = {{32, 0, 0}};
constexpr HitCircleRow kGunCircles[] = {{15, 0, 0}, {6, 19, 0}, {6, 27, 0}};
constexpr HitCircleRow kLauncherCircles[] = {{20, 0, 0}, {8, 27, 0}, {8, 35, 0}};

constexpr double kBeamGunMargin = 32;
// Turn rates in angle units a frame: idle beam guns turn outward at 5, firing ones turn down at 3.
constexpr double kBeamGunIdleTurn = 5;
constexpr double kBeamGunDownTurn = 3;
constexpr int16_t kBeamSightLineAt = 140;
constexpr int16_t kBeamFiresAt = 90;
constexpr int16_t kBeamTurnsDownAt = 80;
constexpr double kStage35BeamMuzzle = 28;
constexpr int32_t kStage35BeamWidth = 32;
// The beam is spawned at this fixed point. LinkEnemyBulletToPart then places it on the gun's
// muzzle.
constexpr double kBeamSpawnX = 40;  // the spawn point is the link's business

constexpr double kGunMargin = 64;
// A gun may start a burst every 128 frames of its fire timer, after difficulty scaling. A burst
// fires every 8 frames, and pattern 1 stops after 6 shots.
constexpr int16_t kStage35GunInterval = 128;
constexpr double kGunRestTurn = 4.8;
constexpr double kGunSetTurn = 8;
// The sweep speed of burst patterns 2 and 3. It is scaled inversely by difficulty, unlike the
// intervals.
constexpr double kGunSweep = 6.4;
constexpr int16_t kStage35GunShotEvery = 8;
constexpr int32_t kGunPatternShots = 6;
constexpr double kStage35GunMuzzle = 37;
constexpr double kBulletSpeed = 1.4;
constexpr double kShotMargin = 16;
// The outward limits of the left and right guns' sweeps.
constexpr int16_t kLeftGunOuter = 448, kRightGunOuter = 64;

// The launcher's count runs from 1: the bomb leaves on count 32 and the count ends at 48.
constexpr int16_t kLauncherInterval = 96;
constexpr double kLauncherMuzzle = 46;
constexpr double kLauncherRecoil = 9;
constexpr int16_t kLauncherCountEnd = 48;  // the count would end here by itself

constexpr double kVentMargin = 16;
// A triggered vent charges for 32 frames before it fires. Its glow rises 8 a frame toward 255, and
// an idle vent fades 4 a frame.
constexpr int16_t kStage35VentCharge = 32;
constexpr int16_t kStage35VentFade = 4, kVentGlow = 8;

// ---- the bullets and effects ---------------------------------------------------------
// The cage's beams: a sight line 2 px wide and 48 damage at full strength.
constexpr AnchoredBeamLook kCageBeamLook = {2, 0, 48, 0};
// A shot counts as at a beam wall within 4 px of the wall's x on the inner side.
constexpr double kCageWallGap = 4;
constexpr double kBulletCull = 640;
constexpr double kBulletOnScreen = 37;
constexpr int16_t kBulletRadius = 4;
// Bombs, ground fires and bouncing shots leave a trail effect every fifth frame.
constexpr int32_t kStage35TrailEvery = 5;
constexpr double kStage35BombGravity = 0.08;
// Ground fires crawl at this speed after difficulty scaling.
constexpr double kGroundFireSpeed = 2.4;
constexpr double kGroundFireMargin = 64;
constexpr int16_t kDustMargin = 32, kSparkMargin = 12;
constexpr int16_t kEffectTicks = 4, kEffectFrames = 6;

// ---- helpers -----------------------------------------------------------------------

bool IsLeftLeg(const EnemyPart& part) { return part.frame % 2 == 0; }

// The midpoint of the camera bounds. The arena for waypoints and the drop runs kGiantWalkerReach
// either side of it.
int32_t ArenaMiddle() { return (CameraBoundLeft + CameraBoundRight) / 2; }

// Keeps a target x inside the arena. Waypoints and the drop point use it, so the walker never
// heads past the camera bounds it shares with the mech.
double ClampToArena(double x) {
  const int32_t mid = ArenaMiddle();
  return std::clamp(x, static_cast<double>(mid - kGiantWalkerReach),
                    static_cast<double>(mid + kGiantWalkerReach));
}

// The brightness a part is drawn with: its walker's, dimmed by a quarter
// behind the body.
void FollowWalkerBrightness(EnemyPart& part, const Enemy& walker) {
  // Parts in the back list are drawn at three quarters of the walker's brightness: 255 gives 191.
  part.auxValue = part.inFrontList == 1 ? walker.brightness : walker.brightness * 3 / 4;
}

// The muzzle point is taken from the part's visual y, so the shot leaves where the part is drawn.
// Every shot from a gun, the launcher or a vent starts at speed 1.4.
EnemyBullet* FireFromPart(const EnemyPart& part, double muzzle, double angle, int32_t kind,
                          uint8_t cull) {
  const double y = GetPartVisualY(part);
  return SpawnEnemyBullet(part.x + muzzle * CosOfAngle(angle), y + muzzle * SinOfAngle(angle),
                          kBulletSpeed, angle, kind, part.ownerSlot, kShotMargin, 0, 0, cull,
                          kStage35FireColumn);
}

// Dust always rises at ground level under the given x, at a random angle.
void SpawnDust(double x) {
  const int16_t angle = RandomAngle();
  SpawnEffect(EFFECT_ALT_FIREBALL_MEDIUM, x, kStage35GroundY, angle, 0, 0.0, 1, 1.0);
}

// ---- the walker's frame ------------------------------------------------------------

void SetUpWalker(Enemy& e) {
  e.viewMargin = kWalkerViewMargin;
  e.despawnMargin = kWalkerDespawnMargin;
  SetEnemyHitPoints(e, kGiantWalkerBodyHp, 0);
  SetEnemyBodyBox(e, kWalkerHalfWidth, kWalkerBoxUp, kWalkerBoxDown, -1);
  e.contactMode = 0;
  e.pushFactor = 0;
  e.frame = 0;
  e.speed = 0;
  e.x -= kWalkerSetUpShiftX;
  // With boxDown 288, the walker's centre sits 272 px above the map point, so its feet start at
  // ground level.
  e.y = e.y + kWalkerSetUpDropY - e.boxDown;
  InitEnemyFacing(e);
  if (!BuildPartTree(e, kGiantWalkerParts)) return;  // the part pool is full
  e.brightness = kWalkerBrightness;
  // The waypoint starts at the walker's own x, so it does not try to walk before the entrance
  // ends.
  GiantWalkerWaypointX(e) = e.x;
  GiantWalkerClimbSpeed(e) = 0;
  e.subState = GIANT_WALKER_WAIT;
  // Shared volley state is reset here, so a fresh walker starts with its first vent pair and no
  // held-beam count.
  GiantWalkerNextVentPair() = 0;
  GiantWalkerBeamHeldFrames() = 0;
  for (const BuildingRow& b : kBuildings) {
    SpawnEnemyBasic(kBuildingCode, b.x, b.y, b.angle, 0, 0, 0, 0, 1, 0, 0, 0);
  }
  // The buildings stay while SceneryDrawSwitch is 1. The leap sets it back to 0, and they free
  // themselves.
  SceneryDrawSwitch = 1;
  RequestedSlot = 0;  // the boss track
  e.state = ENEMY_ACTIVE;
}

// Called on every rise frame. At most one row matches a given frame count, so each stomp fires
// once.
void ThrowStompDebris(const Enemy& e) {
  for (const StompRow& row : kStomps) {
    if (e.frameCount != row.frame) continue;
    if (row.dx == 0) {
      SpawnEnemyBasic(kDebrisCode, e.x, kStage35GroundY, row.leftAngle, 0, 0, 0, row.size, 0, 0,
                      0, 0);
      return;
    }
    SpawnEnemyBasic(kDebrisCode, e.x - row.dx, kStage35GroundY, row.leftAngle, 0, 0, 0, row.size,
                    0, 0, 0, 0);
    SpawnEnemyBasic(kDebrisCode, e.x + row.dx, kStage35GroundY, row.rightAngle, 0, 0, 0,
                    row.size, 0, 0, 0, 0);
  }
}

// The entrance phases all have negative values (RunWalker sends only those here) and run wait,
// rise, crouch, leap, drop, impact, recovery. Recovery hands over to walking at phase 0 and up.
void RunEntrance(Enemy& e) {
  switch (e.subState) {
    case GIANT_WALKER_WAIT:
      if (e.frameCount > kWaitFrames) {
        GiantWalkerClimbSpeed(e) = kRiseSpeed;
        e.subState = GIANT_WALKER_RISE;
        // The offset at rest is saved so the crouch, the drop and the recovery can return to it.
        GiantWalkerRestOffset(e) = e.visualOffsetY;
        e.frameCount = 0;
      }
      break;
    case GIANT_WALKER_RISE:
      StartScreenShake(kRiseShake);
      ThrowStompDebris(e);
      e.y += GiantWalkerClimbSpeed(e);
      // The rise keeps its full speed until y is 560 or less. It then brakes to a stop somewhere
      // above that line.
      if (e.y <= kRiseBrakeFromY) {
        GiantWalkerClimbSpeed(e) = ApproachDouble(GiantWalkerClimbSpeed(e), kRiseBrake, 0.0);
      }
      // This relies on ApproachDouble reaching 0.0 exactly. Each reset of frameCount here gives
      // the next phase a count from 0.
      if (GiantWalkerClimbSpeed(e) == 0) {
        e.subState = GIANT_WALKER_CROUCH;
        e.vy = 0;
        e.frameCount = 0;
      }
      break;
    case GIANT_WALKER_CROUCH:
      // Its own count on top of the framework's: two a frame.
      if (++e.frameCount % 2 == 0) ++e.visualOffsetY;
      if (e.frameCount > kCrouchEnd) {
        e.subState = GIANT_WALKER_LEAP;
        e.vy = 0;
        e.frameCount = 0;
        GiantWalkerClimbSpeed(e) = kStage35LeapSpeed;
      }
      // The second offset follows the first so both drawing layers sag together.
      e.visualOffsetY2 = e.visualOffsetY;
      break;
    case GIANT_WALKER_LEAP:
      e.y += GiantWalkerClimbSpeed(e);
      GiantWalkerClimbSpeed(e) += kLeapGravity;
      // y is pinned at the top while the count keeps running from the leap's start. The wait
      // therefore covers the whole leap, not only the time spent at the top.
      if (e.y <= kLeapTopY) {
        e.y = kLeapTopY;
        if (e.frameCount > kLeapHangFrames) {
          // It comes down on the mech's place.
          e.subState = GIANT_WALKER_DROP;
          e.vy = 0;
          e.visualOffsetY = static_cast<int16_t>(GiantWalkerRestOffset(e));
          // The walker drops onto the mech's aim x, kept inside the arena.
          e.x = ClampToArena(PlayerAimX());
          e.brightness = kWalkerDroppedBrightness;
          e.pushOutDir = 0;
          // Clearing the switch frees the sinking buildings.
          SceneryDrawSwitch = 0;
        }
      }
      break;
    case GIANT_WALKER_DROP: {
      e.y += e.vy;
      e.vy += kStage35DropGravity;
      int16_t shape = 0;
      const double ground = FindGroundY(e.x, 0, 0, 0, shape, 0);
      // The walker lands once the bottom of its box reaches the ground under it.
      if (ground - e.boxDown <= e.y) {
        e.y = ground - e.boxDown;
        e.subState = GIANT_WALKER_IMPACT;
        GiantWalkerRestOffset(e) = e.visualOffsetY;
        GiantWalkerClimbSpeed(e) = kImpactSquash;
        // The squash accumulates from the current offset, and is copied back to both offsets each
        // impact frame.
        GiantWalkerSquash(e) = e.visualOffsetY;
        StartScreenShake(kImpactShake);
        PlaySoundEffect(SE_QUAKE1);
      }
      break;
    }
    case GIANT_WALKER_IMPACT:
      GiantWalkerClimbSpeed(e) = ApproachDouble(GiantWalkerClimbSpeed(e), kImpactBrake, 0.0);
      GiantWalkerSquash(e) += GiantWalkerClimbSpeed(e);
      e.visualOffsetY = e.visualOffsetY2 = static_cast<int16_t>(TruncateToInt(GiantWalkerSquash(e)));
      // ApproachDouble ends at exactly 0 after about 48 frames.
      if (GiantWalkerClimbSpeed(e) == 0) e.subState = GIANT_WALKER_RECOVERY;
      break;
    case GIANT_WALKER_RECOVERY:
      --e.visualOffsetY;
      // The offset climbs back 1 px a frame until it is at or above the rest offset saved at
      // impact.
      if (GiantWalkerRestOffset(e) >= e.visualOffsetY) {
        e.visualOffsetY = static_cast<int16_t>(GiantWalkerRestOffset(e));
        e.subState = GIANT_WALKER_WALK_AND_FIRE;
        GiantWalkerNextWaypoint(e) = 0;
        // Clearing these leaves the climb, squash and point fields at 0 for walking.
        GiantWalkerClimbSpeed(e) = e.point1X = GiantWalkerSquash(e) = 0;
      }
      e.visualOffsetY2 = e.visualOffsetY;
      break;
    default:
      break;
  }
}

void Walk(Enemy& e, int16_t heldDir, double speed, const EnemyPart* frontHip) {
  // The walker walks on the ground with the direction held before this frame, turning 8 units a
  // step.
  MoveGroundEnemy(e, {.hintMode = 2, .heldDir = heldDir, .speed = speed,
                      .turnStep = kWalkTurnStep});
  e.airborne = 0;
  // The body bobs up to 16 px with the stride of the front left hip.
  const int16_t phase = frontHip != nullptr ? WrapAngleInt(frontHip->phase) : 0;
  e.visualOffsetY = static_cast<int16_t>(
      e.landingStun + TruncateToInt(std::fabs(kWalkBob * CosTable[phase])) - kWalkBob);
}

// The next of the six points: beside the mech (left, right), on it, the
// arena's left end, its right end and its middle.
void PickWaypoint(Enemy& e) {
  // Waypoint rows cycle 0 to 5. For example, with the mech at mid + 100, row 0 aims at the larger
  // of mid - 284 and the arena's left end.
  const double mid = ArenaMiddle();
  const double px = PlayerAimX();
  int32_t& row = GiantWalkerNextWaypoint(e);
  double& to = GiantWalkerWaypointX(e);
  switch (row) {
    case 0:
      to = std::max(px - kWaypointPlayerSide, mid - kGiantWalkerReach);
      break;
    case 1:
      to = std::min(px + kWaypointPlayerSide, mid + kGiantWalkerReach);
      break;
    case 2:
      to = ClampToArena(px);
      break;
    case 3:
      to = mid - kGiantWalkerReach;
      break;
    case 4:
      to = mid + kGiantWalkerReach;
      break;
    default:
      to = mid;
      break;
  }
  // Row 5 and any larger value wrap back to row 0.
  row = row >= 5 ? 0 : row + 1;
}

// The phase is worked out again every frame from the cycle count and written over subState. The
// beam guns are armed only on the frame the cage phase begins, because after that subState already
// equals it.
void RunAttackCycle(Enemy& e, EnemyPart* leftBeamGun, EnemyPart* rightBeamGun) {
  const int32_t t = e.frameCount % kGiantWalkerCycle;
  int16_t phase = GIANT_WALKER_WALK_AND_FIRE;
  if (t > kPauseAfter) phase = GIANT_WALKER_PAUSE;
  if (t > kCageAfter) phase = GIANT_WALKER_BEAM_CAGE;
  if (t > kBeamsOffAfter) phase = GIANT_WALKER_BEAMS_OFF;
  if (phase == GIANT_WALKER_BEAM_CAGE && e.subState != GIANT_WALKER_BEAM_CAGE) {
    if (leftBeamGun != nullptr) leftBeamGun->trigger = kBeamGunStart;
    if (rightBeamGun != nullptr) rightBeamGun->trigger = kBeamGunStart;
  }
  e.subState = phase;
}

void RunVentVolleys(Enemy& e, const EnemyPart* leftBeamGun) {
  // Volley timing counts only frames with the left beam gun held at 48. On the first held frame
  // the count is 0, so the first volley starts on the second held frame and then every 150.
  if (GetPartTrigger(leftBeamGun) == kBeamHeld) {
    if (GiantWalkerBeamHeldFrames() % ScaleByDifficulty(kVolleyEvery, kStage35FireColumn, false) == 1 &&
        GiantWalkerVolleyClock(e) == 0) {
      // A new volley waits for the previous one's clock to return to 0. The pattern steps 1 to 7
      // and wraps.
      GiantWalkerVolleyClock(e) = 1;
      if (++GiantWalkerVentPattern(e) > kVentPatterns) GiantWalkerVentPattern(e) = 1;
      GiantWalkerNextVentPair() = 0;
    }
    ++GiantWalkerBeamHeldFrames();
  } else {
    GiantWalkerBeamHeldFrames() = 0;
  }
  if (GiantWalkerVolleyClock(e) <= 0) return;
  ++GiantWalkerVolleyClock(e);
  // The clock starts at 1 and is raised here the same frame. Pairs therefore fire at clock 40, 80
  // and 120 when the interval scales to 40.
  if (GiantWalkerVolleyClock(e) % ScaleByDifficulty(kVentPairEvery, kStage35FireColumn, false) != 0) {
    return;
  }
  const int16_t pair = GiantWalkerNextVentPair();
  for (int side = 0; side < 2; ++side) {
    // Pair 0, 1 and 2 each trigger two neighbouring vents, starting at kGiantWalkerFirstVentSlot.
    if (EnemyPart* vent = GetFrontPart(e, kGiantWalkerFirstVentSlot + 2 * pair + side)) {
      vent->trigger = 1;
    }
  }
  // After the third pair the clock returns to 0, and the next volley can start.
  if (++GiantWalkerNextVentPair() > 2) GiantWalkerVolleyClock(e) = 0;
}

void RunWalker(Enemy& e) {
  EnemyPart* launcher = GetBackPart(e, kGiantWalkerLauncherSlot);
  EnemyPart* glow = GetBackPart(e, kGiantWalkerGlowSlot);
  const EnemyPart* leftShin = GetFrontPart(e, kGiantWalkerLeftShinSlot);
  const EnemyPart* rightShin = GetFrontPart(e, kGiantWalkerRightShinSlot);
  EnemyPart* leftBeamGun = GetFrontPart(e, kGiantWalkerLeftBeamGunSlot);
  EnemyPart* rightBeamGun = GetFrontPart(e, kGiantWalkerRightBeamGunSlot);

  // The pause counts down before the arrival test, so the frame that sets it to 60 still sees 60
  // at the waypoint pick below.
  if (GiantWalkerPause(e) > 0) --GiantWalkerPause(e);

  // The mech is knocked away from the legs, or down between them.
  const double px = PlayerAimX();
  const double leftX = leftShin != nullptr ? leftShin->x : e.x;
  const double rightX = rightShin != nullptr ? rightShin->x : e.x;
  if (px >= leftX && px <= rightX) {
    e.pushDir = kAngleDown;
  } else if (px < leftX) {
    e.pushDir = 0;
  } else {
    e.pushDir = kAngleLeft;
  }

  // The direction from before this frame is kept. While grounded, the direction just set toward
  // the waypoint is put back to it. Walk always moves with the kept direction.
  const int16_t heldDir = e.moveDir;
  AlertEnemy(e);
  e.lastSeenX = PlayerX;
  e.lastSeenY = PlayerY;
  SetEnemyMoveDirTowardX(e, GiantWalkerWaypointX(e));
  // Within 16 px the walker stops and pauses for 60 frames. The next waypoint is picked on this
  // same frame.
  if (std::fabs(e.x - GiantWalkerWaypointX(e)) <= kWaypointArrival) {
    e.moveDir = 0;
    GiantWalkerPause(e) = kWaypointPause;
  }
  double speed = kStage35WalkSpeed;
  // The walker stands still while paused and while the left beam gun's count is running.
  if (GiantWalkerPause(e) > 0 || GetPartTrigger(leftBeamGun) > 0) speed = 0;
  if (e.grounded == 1) e.moveDir = heldDir;

  // In the entrance phases RunEntrance moves the walker itself; Walk is not called.
  if (e.subState < 0) {
    RunEntrance(e);
  } else {
    Walk(e, heldDir, speed, GetFrontPart(e, 0));
  }
  if (GiantWalkerPause(e) == kWaypointPause) PickWaypoint(e);
  // Nothing below runs until the entrance is over: no attack cycle, no volleys, no launcher glow.
  if (e.subState < 0) return;

  RunAttackCycle(e, leftBeamGun, rightBeamGun);
  RunVentVolleys(e, leftBeamGun);
  // The launcher's glow lights with its count; the walker ends the count
  // once the bomb is away.
  if (glow != nullptr) {
    // The glow copies the launcher's count each frame, so it lights up as the bomb charges.
    glow->trigger = GetPartTrigger(launcher);
    if (glow->trigger > kLauncherFireCount && launcher != nullptr) launcher->trigger = 0;
  }
}

// Entered once from ENEMY_DESTROYED. It clears the offsets and speed and starts the count that
// FallWreck uses for its blasts.
void StartDeath(Enemy& e) {
  e.frameCount = 0;
  e.point0X = 0;
  e.visualOffsetY = e.visualOffsetY2 = 0;
  e.vy = 0;
  e.state = ENEMY_WRECK_FALLING;
  e.frame = 1;  // the wreck
  SpawnLargeExplosion(e.x, e.y, true, 1);
  PlaySoundEffect(SE_ROBOT_DOWN);
}

// Runs once, on the frame the falling wreck stops being airborne.
void Land(Enemy& e) {
  SpawnLargeExplosion(e.x, e.y, true, 1);
  SpawnMediumExplosion(e.x - kWreckSideBlast, e.y, true);
  SpawnMediumExplosion(e.x + kWreckSideBlast, e.y, true);
  e.state = ENEMY_WRECK;
  SpawnEffect(EFFECT_SHOCK_RING, e.x, e.y, 0, 0, 0.0, 0, 1.0);
  PlaySoundEffect(SE_BOSS_DEATH);
  ProjectileClearTimer = kWreckProjectileClear;
  StartScreenShake(kStage35WreckShake);
  // Opens the scroll so the mech can go on to the right after the fight.
  ArmScrollUnlock(0);  // the way on to the right
  StopMusic();
}

void FallWreck(Enemy& e) {
  // For the first 64 frames the wreck stays put and blasts go off around it.
  if (e.frameCount < kDeathBlastFrames) {
    if (e.frameCount % kStage35DeathBlastEvery == 0) {
      const int32_t r1 = GameRandom() % kDeathScatterY;
      const int32_t r2 = GameRandom() % kDeathScatterX;
      SpawnMediumExplosion(e.x + r2 - kDeathCentreX, e.y + r1 - kDeathCentreY, true);
    }
    return;
  }
  // On frame 64 the wreck turns airborne with a shorter box, and FallEnemyWreck takes over.
  if (e.frameCount == kDeathBlastFrames) {
    e.airborne = 1;
    e.boxDown = kStage35WreckBoxDown;
    e.contactDown = 0;
  }
  // Airborne is read before the fall step so that landing can be caught on the frame it flips from
  // 1 to 0.
  const uint8_t wasAirborne = e.airborne;
  FallEnemyWreck(e, 0, 0, -1);
  e.vy -= kWreckLift;
  if (e.airborne == 1) {
    if (e.frameCount % kStage35DeathBlastEvery == 0) SpawnMediumExplosion(e.x, e.y, true);
  } else if (wasAirborne == 1) {
    Land(e);
  }
}

// ---- the parts ---------------------------------------------------------------------

void SetUpLegSegment(EnemyPart& part) {
  const bool left = IsLeftLeg(part);
  const int16_t s = left ? 1 : -1;
  GiantWalkerLegInFront(part) = part.inFrontList;
  // The leg's stride phase starts from its set-up draw angle. Walk reads the front hip's phase for
  // the body bob.
  part.phase = TruncateAndWrapAngle(part.drawAngle);
  switch (part.frame / 2 * 2) {
    case GIANT_LEG_HIP: {
      const HitCircleRow circles[] = {{38, 21, static_cast<int16_t>(2 * s)},
                                      {33, 91, static_cast<int16_t>(3 * s)}};
      SetPartHitCircles(part, circles);
      break;
    }
    case GIANT_LEG_THIGH: {
      const HitCircleRow circles[] = {{30, 39, static_cast<int16_t>(-2 * s)},
                                      {30, 100, static_cast<int16_t>(19 * s)}};
      SetPartHitCircles(part, circles);
      break;
    }
    case GIANT_LEG_SHIN: {
      // The last circle, 404 px wide and 360 px across the shin, stands as
      // the walker was built: a reach far beyond the leg.
      const HitCircleRow circles[] = {{42, 29, static_cast<int16_t>(-15 * s)},
                                      {34, 93, static_cast<int16_t>(-18 * s)},
                                      {25, 145, static_cast<int16_t>(-8 * s)},
                                      {22, 188, static_cast<int16_t>(-5 * s)},
                                      {16, 223, static_cast<int16_t>(-3 * s)},
                                      {404, 74, static_cast<int16_t>(360 * s)}};
      SetPartHitCircles(part, circles);
      // A shin's FootLength becomes 32, and RunLegSegment passes three quarters of it as the
      // stride reach.
      FootLength(part) = kShinReach;
      break;
    }
    case GIANT_LEG_FOOT: {
      const HitCircleRow circles[] = {{24, static_cast<int16_t>(-8 * s), 8},
                                      {24, static_cast<int16_t>(-40 * s), 40},
                                      {24, static_cast<int16_t>(8 * s), 40}};
      // A foot can't be killed (-1 hit points) and doesn't crush. It returns before the shared leg
      // settings below.
      SetEnemyPartHitPoints(part, -1, 0);
      SetPartHitCircles(part, circles);
      part.viewMargin = kFootMargin;
      part.drawAngle = 0;
      part.shotTestMode = 0;
      part.state = PART_ACTIVE;
      return;
    }
    default:  // the foot jet
      part.viewMargin = kJetMargin;
      part.blendMode = kEffectBlendAdditive;
      part.blendValue = 255;
      // A jet starts hidden. RunFootJet animates it only during the entrance up to the leap.
      part.frame = kJetHidden;
      part.state = PART_ACTIVE;
      return;
  }
  // Hips, thighs and shins share these settings. They take no damage and crush the mech where they
  // touch.
  SetEnemyPartHitPoints(part, -1, 0);
  part.viewMargin = kStage35LegMargin;
  part.shotTestMode = 0;
  part.crushes = 1;
  part.state = PART_ACTIVE;
}

// The front legs stop shots from the drop on; the back legs never do.
void SetLegShotTest(EnemyPart& part, const Enemy& walker) {
  // Shot mode 2 blocks shots, 0 lets them pass. The front legs switch to 2 once the walker reaches
  // the drop phase.
  part.shotTestMode =
      part.inFrontList == 1 && walker.subState >= GIANT_WALKER_DROP ? 2 : 0;
}

// In the leap each segment folds into a fixed pose.
void FoldForLeap(EnemyPart& part, const Enemy& walker) {
  // Hips hang on the walker and thighs and shins on their parent, placed without mirroring.
  if (part.parent == nullptr) {
    PlacePartOnOwnerUnmirrored(part);
  } else {
    PlacePartOnParentUnmirrored(part);
  }
  double pose = 0, step = 0;
  // Poses by start frame: the hips turn toward 512 or 0 at 6 a frame, the thighs toward 384 or 128
  // at 8, the left shin toward 64 and the right toward 448 at 2.
  switch (part.frame) {
    case 0: pose = 512, step = 6; break;
    case 1: pose = 0, step = 6; break;
    case 2: pose = 384, step = 8; break;
    case 3: pose = 128, step = 8; break;
    case 4: pose = 64, step = 2; break;
    default: pose = 448, step = 2; break;
  }
  part.drawAngle = TurnAngleTowards(pose, part.drawAngle, step);
  // On the ground, the body's secondary angle is added to the fold.
  if (walker.airborne == 0) part.drawAngle = WrapAngle(part.drawAngle + walker.secondaryAngle);
}

// The segments follow the body's crouch in the entrance, or its bob as it
// walks.
void FollowBody(EnemyPart& part, const Enemy& walker) {
  const int32_t level = part.frame / 2;  // 0 hip, 1 thigh, 2 shin
  const int32_t offset = walker.visualOffsetY;
  // While walking, the hip follows the full bob, the thigh half of it and the shin none.
  if (walker.subState >= 0) {
    part.visualOffsetY = static_cast<int16_t>(level == 0 ? offset : level == 1 ? offset / 2 : 0);
    return;
  }
  if (walker.subState == GIANT_WALKER_LEAP) return;
  // In the entrance each lower segment sags less and bends with the body's drop below rest. For
  // example, 16 px below rest turns the hip 16, the thigh 8 and the shin 6, in the opposite
  // direction on right legs.
  const int32_t d = offset - GiantWalkerRestOffset(walker);
  int32_t turn = d;
  if (level == 0) {
    part.visualOffsetY = static_cast<int16_t>(offset);
  } else if (level == 1) {
    part.visualOffsetY = static_cast<int16_t>(offset * 7 / 8);
    turn = d / 2;
  } else {
    part.visualOffsetY = static_cast<int16_t>(offset * 6 / 8);
    turn = 3 * d / 8;
  }
  part.drawAngle = WrapAngle(part.drawAngle + (IsLeftLeg(part) ? turn : -turn));
}

void StartShinCollapse(EnemyPart& shin) {
  shin.frameCount = 0;
  FootLength(shin) = kDeadShinLength;
  int16_t shape = 0;
  const double ground =
      FindGroundY(shin.x + kDeadShinLength * CosOfAngle(shin.drawAngle), shin.y, 0, 0, shape, 0);
  // The rest y keeps the far end 50 px above the ground found below it. For example, with the
  // ground at 600 and sin 0.5, the rest is 600 - 117 - 50, about 433.
  GiantWalkerShinRestY(shin) =
      TruncateToInt(ground - kDeadShinLength * SinOfAngle(shin.drawAngle)) -
      static_cast<int32_t>(kDeadShinAbove);
  GiantWalkerShinFallSpeed(shin) = 0;
  // A shin already lower than its rest y starts there and does not fall.
  GiantWalkerShinFallY(shin) = std::min(shin.y, static_cast<double>(GiantWalkerShinRestY(shin)));
  shin.y = GiantWalkerShinFallY(shin);
  // The angles are drawn in this order, joint first and then far end, so the random sequence stays
  // the same.
  const int16_t jointAngle = RandomAngle();
  SpawnEffect(EFFECT_FIREBALL_MEDIUM, shin.x, shin.y, jointAngle, 0, 0.0, 1, 1.0);
  const int16_t endAngle = RandomAngle();
  SpawnEffect(EFFECT_FIREBALL_MEDIUM, GetRotatedX(shin.x, kDeadShinLength, 0, shin.drawAngle),
              GetRotatedY(shin.y, kDeadShinLength, 0, shin.drawAngle), endAngle, 0, 0.0, 1, 1.0);
}

void CollapseSegment(EnemyPart& part) {
  switch (part.frame) {
    case 0:
    case 1:
      // After death the hips (frames 0, 1) turn toward 448 or 64 and the thighs (frames 2, 3)
      // toward 512 or 0, 1 unit a frame, still hanging in place.
      part.drawAngle = TurnAngleTowards(part.frame == 0 ? 448 : 64, part.drawAngle, 1);
      PlacePartOnOwnerUnmirrored(part);
      break;
    case 2:
    case 3:
      part.drawAngle = TurnAngleTowards(part.frame == 2 ? 512 : 0, part.drawAngle, 1);
      PlacePartOnParentUnmirrored(part);
      break;
    default: {
      double& fallY = GiantWalkerShinFallY(part);
      const double rest = GiantWalkerShinRestY(part);
      // The shin falls with gravity 0.12 and is capped at the rest y worked out when it started
      // collapsing.
      if (fallY < rest) {
        fallY += GiantWalkerShinFallSpeed(part);
        GiantWalkerShinFallSpeed(part) += kDeadShinGravity;
        fallY = std::min(fallY, rest);
      }
      SwayPart(part, static_cast<int16_t>(kDeadShinLength), kDeadShinSwayRamp,
               IsLeftLeg(part) ? kAngleLeft : 0, 1);
      break;
    }
  }
}

void RunLegSegment(EnemyPart& part, Enemy& walker) {
  if (part.state == PART_AFTER_DEATH) {
    CollapseSegment(part);
    return;
  }
  FollowWalkerBrightness(part, walker);
  SetLegShotTest(part, walker);
  // The shin lift follows the walker's horizontal direction. It is flipped for the legs whose list
  // slot comes after the left shin's.
  int16_t shinLift = walker.vx < 0 ? -kShinLift : kShinLift;
  if (part.listSlot > kGiantWalkerLeftShinSlot) shinLift = static_cast<int16_t>(-shinLift);
  if (walker.subState == GIANT_WALKER_LEAP) {
    FoldForLeap(part, walker);
  } else {
    AnimateWalkerLegs(walker, part, kLegSwingRate, kHipSwingA, kHipSwingB, kThighLift, shinLift,
                      kShinBaseAngle, kFootfallShake, 0, kFootReachShare * FootLength(part), 0);
  }
  FollowBody(part, walker);
  const bool shin = part.frame / 2 * 2 == GIANT_LEG_SHIN;
  // The shin's previous x is set so its move this frame equals the front foot's stored move. List
  // slot 2 reads the left entry and the others read the right.
  if (shin) part.prevX = part.x - GiantWalkerFrontFootMove(part.listSlot == 2 ? 0 : 1);
  // The walker's fall begins: the leg collapses.
  if (part.state == PART_DESTROYED && walker.state == ENEMY_WRECK_FALLING &&
      walker.frameCount > kDeathBlastFrames - 1) {
    part.state = PART_AFTER_DEATH;
    if (shin) StartShinCollapse(part);
  }
}

void RunFoot(EnemyPart& foot, Enemy& walker) {
  FollowWalkerBrightness(foot, walker);
  SetLegShotTest(foot, walker);
  PlacePartOnParent(foot);
  ApplyPartRecoil(foot);
  const int32_t shinBend = foot.parent != nullptr ? LegBend(*foot.parent) : 0;
  // Through the impact and recovery the foot is held 8 px below its last resting y and throws dust
  // on its first frame there and every 24 frames.
  if (walker.subState == GIANT_WALKER_IMPACT || walker.subState == GIANT_WALKER_RECOVERY) {
    if (GiantWalkerFootDusted(foot) == 0 || foot.frameCount % kImpactDustEvery == 0) {
      SpawnDust(foot.x);
    }
    GiantWalkerFootDusted(foot) = 1;
    foot.y = GiantWalkerFootRestY(foot) + kFootPressed;
  } else {
    GiantWalkerFootRestY(foot) = foot.y;
    // Dust rises on the frame the shin's bend returns to 0, which is when the foot is set down.
    if (shinBend == 0 && GiantWalkerFootLastBend(foot) != 0) SpawnDust(foot.x);  // set down
    GiantWalkerFootLastBend(foot) = shinBend;
  }
  // Front feet store the larger of their own move and the walker's this frame, for the shins in
  // RunLegSegment to use.
  if (foot.inFrontList == 1) {
    double move = foot.x - foot.prevX;
    const double walkerMove = walker.x - walker.prevX;
    if (std::fabs(walkerMove) > std::fabs(move)) move = walkerMove;
    GiantWalkerFrontFootMove(foot.listSlot == kGiantWalkerLeftFootSlot ? 0 : 1) = move;
  }
  foot.drawAngle = 0;
}

void RunFootJet(EnemyPart& jet, const Enemy& walker) {
  // A destroyed jet is freed at once, without a blast.
  if (jet.state == PART_DESTROYED) {
    jet.state = PART_FREE;
    return;
  }
  FollowWalkerBrightness(jet, walker);
  jet.drawAngle = 0;
  PlacePartOnOwner(jet);
  ApplyPartRecoilAndOffsets(0, jet, 0);
  if (walker.subState <= GIANT_WALKER_LEAP) {
    if (jet.frameCount % 3 == 0) {
      // Every third frame the jet steps through its four pictures from GIANT_LEG_JET, and starts
      // again there from any other picture, including the hidden one.
      jet.frame = jet.frame >= GIANT_LEG_JET + 3 || jet.frame < GIANT_LEG_JET ? GIANT_LEG_JET
                                                                               : jet.frame + 1;
    }
  } else {
    jet.frame = kJetHidden;
  }
}

// A gun's or the launcher's wreck: its picture, a small blast, and it
// stays on the walker.
bool RunWreckedWeapon(EnemyPart& part) {
  if (part.state == PART_DESTROYED) {
    GiantWalkerBurstClock(part) = 0;
    part.trigger = 0;
    PlacePartOnOwner(part);
    part.frame = 1;
    SpawnSmallExplosion(part.x, part.y, true);
    part.state = PART_AFTER_DEATH;
    return true;
  }
  if (part.state == PART_AFTER_DEATH) {
    PlacePartOnOwner(part);
    return true;
  }
  return part.state != PART_ACTIVE || part.owner == nullptr;
}

void SetUpWeapon(EnemyPart& part, int32_t hp, std::span<const HitCircleRow> circles) {
  part.frame = 0;
  part.viewMargin = kGunMargin;
  part.drawAngle = 0;
  part.brightness = 255;
  SetEnemyPartHitPoints(part, hp, 1);
  SetPartHitCircles(part, circles);
  // Weapons block shots (mode 2) and take damage from the start, unlike the leg segments.
  part.shotTestMode = 2;
  part.damageMode = 1;
  part.state = PART_ACTIVE;
}

void MountOnWalker(EnemyPart& part, const Enemy& walker) {
  FollowWalkerBrightness(part, walker);
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
}

// The burst of a gun, by its pattern: 1 fires six at its aim; 2 turns out
// and sweeps back in while firing; 3 turns in and sweeps out.
void RunGunBurst(EnemyPart& gun, double outer) {
  // A burst's stage and pattern were set by UpdateStage35BossGunPart when it started.
  int32_t& stage = GiantWalkerBurstStage(gun);
  const double sweep = ScaleInverseByDifficulty(kGunSweep, kStage35FireColumn);
  const int32_t pattern = GiantWalkerBurstPattern(gun);
  if (pattern == 1) {
    stage = GIANT_BURST_FIRING;
  } else if (stage == GIANT_BURST_TURNING) {
    const double start = pattern == 2 ? outer : static_cast<double>(kAngleDown);
    // Patterns 2 and 3 first turn to their starting angle at 8 a frame without firing; pattern 2
    // starts at the outer limit, 3 at straight down.
    gun.aimAngle = TurnExactlyToward(start, gun.aimAngle, kGunSetTurn);
    if (gun.aimAngle == start) stage = GIANT_BURST_FIRING;
    return;
  }
  if (stage != GIANT_BURST_FIRING) return;
  ++GiantWalkerBurstClock(gun);
  // The burst clock starts at 1, so shots come when it reaches each multiple of the scaled
  // interval, 8 before scaling.
  if (GiantWalkerBurstClock(gun) % ScaleByDifficulty(kStage35GunShotEvery, kStage35FireColumn, false) == 0) {
    FireFromPart(gun, kStage35GunMuzzle, gun.aimAngle, BULLET_HEAVY, 0);
    gun.recoil = kGunRecoil;
    ++GiantWalkerBurstShots(gun);
  }
  if (pattern == 1) {
    // Pattern 1 keeps its aim and ends after six shots, about 48 frames at an interval of 8.
    if (GiantWalkerBurstShots(gun) >= kGunPatternShots) stage = GIANT_BURST_DONE;
    return;
  }
  // The sweep ends at the opposite end it started from, and firing continues until the aim gets
  // there.
  const double end = pattern == 2 ? static_cast<double>(kAngleDown) : outer;
  gun.aimAngle = TurnExactlyToward(end, gun.aimAngle, sweep);
  if (gun.aimAngle == end) stage = GIANT_BURST_DONE;
}

// ---- the bullets ---------------------------------------------------------------------

// The side (0 left, 1 right) of a beam's gun, kept from its set-up.
double& CageBeamSide(EnemyBullet& beam) { return beam.value0; }

// Zone shots and bombs announce themselves with a sound; ground fires do not.
void SetUpPlainShot(EnemyBullet& b, bool withSound) {
  if (withSound) PlaySoundEffect(SE_ENEMY_SHOT1);
  SetEnemyBulletHitCircle(b, 0, kBulletRadius, 0, 0);
  b.cullMargin = kBulletCull;
  b.onScreenMargin = kBulletOnScreen;
  b.state = BULLET_FLYING;
}

// Sparks behind a bomb or a ground fire (draws: the move angle, then the
// drawing angle).
void TrailSparks(const EnemyBullet& b) {
  if (b.frameCount % kStage35TrailEvery != 0) return;
  const int16_t moveAngle = RandomAngle();
  const int16_t drawAngle = RandomAngle();
  SpawnEffect(EFFECT_STAGE_C, b.x, b.y, drawAngle, moveAngle, 0.0, 1, 1.0);
}

// For example, a left wall at x 500 catches a shot at x 504 or less. A belowEnd test then asks
// whether y has reached the beam's end y; otherwise y must be above it.
bool IsAtCageWall(double x, double y, double wallX, double endY, bool left, bool belowEnd) {
  const bool atWall = left ? x <= wallX + kCageWallGap : x >= wallX - kCageWallGap;
  return atWall && (belowEnd ? y >= endY : y < endY);
}

}  // namespace

// ---- the walker ----------------------------------------------------------------------

void UpdateStage35WalkerBoss(Enemy& e) {
  // Each state hands over to the next: SetUpWalker activates, a destroyed walker starts its death,
  // the falling wreck becomes ENEMY_WRECK when it lands.
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpWalker(e);
      break;
    case ENEMY_ACTIVE:
      RunWalker(e);
      break;
    case ENEMY_DESTROYED:
      StartDeath(e);
      break;
    case ENEMY_WRECK_FALLING:
      FallWreck(e);
      break;
    default:  // the wreck lies where it fell
      break;
  }
}

// ---- the scenery -----------------------------------------------------------------------

void UpdateStage35StompDebris(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      // The map parameter arrives as the frame and is kept as the size in work0. The picture then
      // restarts at 0.
      const int32_t size = e.frame;
      e.subState = 0;
      e.contactMode = 0;
      SetEnemyBodyBox(e, kDebrisHalfWidth, kDebrisHalf, kDebrisHalf, -1);
      e.frameCount = 0;
      e.bodyAngle = TruncateAndWrapAngle(e.spawnAngle);
      e.work0 = size;
      e.spawnAngle = 0;
      e.viewMargin = kStage35DebrisMargin;
      // For example, size 2 leaves at 4.8 px a frame upward.
      e.vy = -(kDebrisThrow - kDebrisThrowPerSize * size);
      SpawnEnemyBasic(kSmokeCode, e.x, e.y, 0, 0, 0, 0, 0, 0, 0, 0, 0);
      SpawnMediumCollapseExplosion(e.x, e.y, true, 0);
      e.frame = 0;
      e.state = ENEMY_ACTIVE;
      break;
    }
    case ENEMY_ACTIVE:
      e.y += e.vy;
      e.vy += kStage35DebrisGravity;
      // At the top of its throw the slab shatters. That frame also sets the wreck falling.
      if (e.vy >= 0) {
        e.vy = 0;
        e.state = ENEMY_DESTROYED;
      }
      break;
    case ENEMY_DESTROYED: {
      if (IsOnScreenAt(e.x, e.y, e.viewMargin)) {
        SpawnEffect(EFFECT_ALT_FIREBALL_MEDIUM, e.x, e.y, 0, 0, 0.0, 0, 1.0);
      }
      for (const double dx : {-kDebrisPieceSide, 0.0, kDebrisPieceSide}) {
        const int32_t r = GameRandom() % kDebrisPieceScatter;
        SpawnEffect(EFFECT_STAGE_A, e.x + dx, e.y + r - kDebrisPieceCentre, 0, 0, 0.0, 0, 1.0);
      }
      e.frameCount = 0;
      e.vy = 0;
      e.state = ENEMY_WRECK_FALLING;
      PlaySoundEffect(SE_WALL_COLLAPSE0);
      break;
    }
    case ENEMY_WRECK_FALLING:
      if (e.frameCount % kDebrisPuffEvery == 0) {
        SpawnEffect(EFFECT_ALT_FIREBALL_MEDIUM, e.x, e.y, 0, 0, 0.0, 0, 1.0);
      }
      // Pictures advance from 0 up to size plus 3, every 18 frames.
      if (e.frameCount % kDebrisCrumbleEvery == 0 && e.frame < e.work0 + kDebrisCrumbleFrames) {
        ++e.frame;
      }
      // The broken slab falls at half the speed it gains, and is freed once off screen.
      e.y += e.vy / 2;
      e.vy += kStage35DebrisGravity;
      if (!IsOnScreenAt(e.x, e.y, e.viewMargin)) e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

void UpdateStage35SmokeCloud(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.contactMode = 0;
    const int32_t unused = GameRandom();  // drawn, and read by nothing
    const int32_t turn = GameRandom();
    // The speed reads the first draw: 10 to 15.
    e.speed = 10 + unused % 6;
    // The spin angle takes the second draw, modulo the 1024 angle units.
    e.bodyAngle = static_cast<int16_t>(turn % 1024);
    e.viewMargin = kSmokeMargin;
    e.brightness = kSmokeBrightness;
    e.drawScale = kSmokeStartScale;
    e.y += 16;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.drawScale = ApproachDouble(e.drawScale, 1, kSmokeEndScale);
  if (e.frameCount % kSmokeFrameEvery == 0) ++e.frame;
  if (e.frame >= kSmokeLastFrame) e.state = ENEMY_FREE;
}

void UpdateStage35SinkingBuilding(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.contactMode = 0;
    e.viewMargin = kBuildingMargin;
    // The spawn angle from kBuildings arrives as bodyAngle. 1 leans toward 64, anything else
    // toward 960.
    e.work0 = e.bodyAngle == 1 ? kBuildingLeanRight : kBuildingLeanLeft;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // It goes once the walker has leapt.
  if (SceneryDrawSwitch == 0) {
    e.state = ENEMY_FREE;
    return;
  }
  if (e.frameCount < kBuildingSinksFrom) return;
  if (e.frameCount % kBuildingSinkEvery == 0) {
    e.y += kBuildingSinkStep;
    StartScreenShake(kBuildingShake);
  }
  // While still above the ground line, every 12th frame the building leans 3 units further and
  // throws dust at its centre and 48 px to either side.
  if (e.y < kStage35GroundY && e.frameCount % kBuildingDustEvery == 0) {
    e.bodyAngle = TruncateAndWrapAngle(TurnAngleTowards(e.work0, e.bodyAngle, 3));
    const int16_t leftAngle = RandomAngle();
    const int16_t midAngle = RandomAngle();
    const int16_t rightAngle = RandomAngle();
    SpawnEffect(EFFECT_ALT_FIREBALL_MEDIUM, e.x - kBuildingDustSide, kStage35GroundY, leftAngle, 0,
                0.0, 0, 1.0);
    SpawnEffect(EFFECT_ALT_FIREBALL_LARGE, e.x, kStage35GroundY, midAngle, 0, 0.0, 0, 1.0);
    SpawnEffect(EFFECT_ALT_FIREBALL_MEDIUM, e.x + kBuildingDustSide, kStage35GroundY, rightAngle,
                0, 0.0, 0, 1.0);
  }
  // For example, the building at y 384 needs 448 px of sinking, about 280 frames after frame 80.
  if (e.y >= kBuildingGoneY) e.state = ENEMY_FREE;
}

// ---- the legs, shield and core ---------------------------------------------------------

void UpdateStage35BossLegPart(EnemyPart& part) {
  if (part.state == PART_CREATED) SetUpLegSegment(part);
  if (part.owner == nullptr || part.state < PART_ACTIVE) return;
  Enemy& walker = *part.owner;
  // Start frames at GIANT_LEG_JET or above are jets. The others are grouped in left and right
  // pairs by frame/2*2.
  const int32_t variant = part.frame >= GIANT_LEG_JET ? GIANT_LEG_JET : part.frame / 2 * 2;
  if (variant == GIANT_LEG_JET) {
    RunFootJet(part, walker);
  } else if (variant == GIANT_LEG_FOOT) {
    RunFoot(part, walker);
  } else {
    RunLegSegment(part, walker);
  }
}

// The shield never takes damage (-1 hit points). It lets shots through until the drop and blocks
// them from then on.
void UpdateStage35BossBodyPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = 0;
    part.phase = 0;
    SetEnemyPartHitPoints(part, -1, 0);
    SetPartHitCircles(part, kShieldCircles);
    part.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(part)) return;
  // The mode changes with the walker's phase, so it is set again every frame.
  part.shotTestMode = part.owner->subState < GIANT_WALKER_DROP ? 0 : 2;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
}

void UpdateStage35BossCorePart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    SetEnemyPartHitPoints(part, kGiantWalkerCoreHp, 1);
    SetPartHitCircles(part, kCoreCircles);
    part.shotTestMode = 0;
    part.damageMode = 1;
    part.viewMargin = 32;
    part.brightness = 255;
    part.blendMode = kEffectBlendAdditive;
    part.blendValue = 255;
    // Frame -1 keeps the core hidden. Once walking starts it steps through pictures 0 to 3 every
    // third frame.
    part.frame = -1;  // hidden until the walker has landed
    part.state = PART_ACTIVE;
  }
  if (part.state == PART_ACTIVE && part.owner != nullptr) {
    Enemy& walker = *part.owner;
    PlacePartOnOwner(part);
    ApplyPartRecoilAndOffsets(0, part, 0);
    // On the first frame after the entrance the core shows its target marker and starts taking
    // shots.
    if (part.trigger == 0 && walker.subState >= 0) {
      part.trigger = 1;
      SpawnInfoMarker(MARKER_TARGET, 0, 0, 0, &walker, &part, 0, 0);
      part.shotTestMode = 2;
    }
    if (part.trigger != 0 && part.frameCount % 3 == 0) part.frame = (part.frame + 1) % 4;
  } else if (part.state == PART_DESTROYED) {
    // The core's death is the walker's.
    if (part.owner != nullptr) part.owner->forceDestroy = 1;
    SpawnSmallExplosion(part.x, part.y + part.visualOffsetY, true);
    part.state = PART_FREE;
  }
  // The boss gauge follows the core's hit points every frame, in every state.
  UpdateBossGaugeFromPart(part);
}

// ---- the weapons ---------------------------------------------------------------------

void UpdateStage35BossBeamGunPart(EnemyPart& gun) {
  // Each beam gun publishes its wall under its side: 0 for the left gun, 1 for the right.
  const int side = gun.listSlot == kGiantWalkerLeftBeamGunSlot ? 0 : 1;
  if (gun.state == PART_CREATED) {
    gun.frame = 0;
    gun.viewMargin = kBeamGunMargin;
    gun.drawAngle = 0;
    gun.brightness = 255;
    gun.state = PART_ACTIVE;
  }
  if (gun.state == PART_DESTROYED) {
    // A destroyed gun takes its wall down and is freed.
    BeamCageWallX(side) = -1;
    gun.state = PART_FREE;
    return;
  }
  if (gun.state != PART_ACTIVE || gun.owner == nullptr) return;
  const Enemy& walker = *gun.owner;
  MountOnWalker(gun, walker);
  // The wall is cleared every frame and set again below only while the beam is held, so bouncing
  // shots see a wall only while it stands.
  BeamCageWallX(side) = -1;
  if (gun.trigger <= 0) {
    // Idle, the guns point outward.
    gun.drawAngle = TurnAngleTowards(side == 0 ? kAngleLeft : 0, gun.drawAngle, kBeamGunIdleTurn);
  } else {
    // On count 140 the gun spawns a zero-width sight line with the charge sound. On 90 it spawns
    // the real 32 px beam and marks the sight line done.
    if (gun.trigger == kBeamSightLineAt || gun.trigger == kBeamFiresAt) {
      const bool beam = gun.trigger == kBeamFiresAt;
      if (beam) SightLineDone(gun) = 1;
      PlaySoundEffect(beam ? SE_ENEMY_BEAM0 : SE_ENEMY_CHARGE);
      EnemyBullet* b = SpawnEnemyBullet(kBeamSpawnX, 0, 15, gun.drawAngle, kGiantWalkerBeamKind,
                                        gun.ownerSlot, -1, 1, 0, 1, 0);
      LinkEnemyBulletToPart(b, &gun, kStage35BeamMuzzle, 0, beam ? kStage35BeamWidth : 0);
    }
    --gun.trigger;
    if (gun.trigger <= kBeamTurnsDownAt) {
      gun.drawAngle = TurnAngleTowards(kAngleDown, gun.drawAngle, kBeamGunDownTurn);
    }
    // Once pointing down during the cage, the count jumps to 48 and stays there. Before that it is
    // held at 80 until the gun finishes turning.
    if (gun.drawAngle == kAngleDown && walker.subState == GIANT_WALKER_BEAM_CAGE) {
      gun.trigger = kBeamHeld;
    } else if (gun.trigger > kBeamHeld && gun.trigger <= kBeamTurnsDownAt) {
      gun.trigger = kBeamTurnsDownAt;  // it waits until it points down
    }
    // After the cage phase ends, the count runs down from 48 to 0 with the wall still up. Then the
    // gun goes idle and turns outward.
    if (gun.trigger <= kBeamHeld) {
      if (walker.subState == GIANT_WALKER_BEAM_CAGE) gun.trigger = kBeamHeld;
      BeamCageWallX(side) = gun.x;
    }
  }
  gun.aimAngle = gun.drawAngle;
}

void UpdateStage35BossGunPart(EnemyPart& gun) {
  if (gun.state == PART_CREATED) SetUpWeapon(gun, kGiantWalkerGunHp, kGunCircles);
  if (RunWreckedWeapon(gun)) return;
  const Enemy& walker = *gun.owner;
  MountOnWalker(gun, walker);
  const bool left = gun.listSlot == kGiantWalkerLeftGunSlot;
  // The aim at the mech is clamped to each gun's arc, from straight down to 448 on the left and
  // from 64 to straight down on the right, measured from the walker's body angle.
  const double a = ClampAngleToArc(GetAngleTo(gun.x, GetPartVisualY(gun), PlayerAimX(), PlayerAimY()),
                                   left ? kAngleDown : 64, left ? 448 : kAngleDown, walker.bodyAngle);
  const bool walking = walker.subState == GIANT_WALKER_WALK_AND_FIRE;
  const double rest = walking ? a : static_cast<double>(kAngleDown);
  // A burst starts only while walking, on an interval frame, when the cooldown allows it and no
  // burst is running. The pattern steps 1, 2, 3 and repeats.
  if (walking && gun.fireTimer % ScaleByDifficulty(kStage35GunInterval, kStage35FireColumn, false) == 0 &&
      TryStartPartFireCooldown(gun, kStage35GunInterval, kStage35FireColumn) &&
      GiantWalkerBurstClock(gun) == 0) {
    GiantWalkerBurstClock(gun) = 1;
    GiantWalkerBurstPattern(gun) = GiantWalkerBurstPattern(gun) % 3 + 1;
    GiantWalkerBurstShots(gun) = 0;
    GiantWalkerBurstStage(gun) = GIANT_BURST_TURNING;
  }
  // Between bursts the gun turns 4.8 a frame toward the mech while walking, and toward straight
  // down otherwise.
  if (GiantWalkerBurstClock(gun) <= 0) {
    gun.aimAngle = TurnAngleTowards(rest, gun.aimAngle, kGunRestTurn);
  } else {
    RunGunBurst(gun, left ? kLeftGunOuter : kRightGunOuter);
    if (GiantWalkerBurstStage(gun) == GIANT_BURST_DONE) GiantWalkerBurstClock(gun) = 0;
  }
  gun.drawAngle = gun.aimAngle;
}

void UpdateStage35BossLauncherPart(EnemyPart& launcher) {
  if (launcher.state == PART_CREATED) {
    SetUpWeapon(launcher, kGiantWalkerLauncherHp, kLauncherCircles);
  }
  if (RunWreckedWeapon(launcher)) return;
  const Enemy& walker = *launcher.owner;
  MountOnWalker(launcher, walker);
  launcher.aimAngle = launcher.drawAngle = kAngleDown;
  // The bomb count starts only while walking, on an interval frame, when the cooldown allows it
  // and no count is running.
  if (walker.subState == GIANT_WALKER_WALK_AND_FIRE &&
      launcher.fireTimer % ScaleByDifficulty(kLauncherInterval, kStage35FireColumn, false) == 0 &&
      TryStartPartFireCooldown(launcher, kLauncherInterval, kStage35FireColumn) &&
      launcher.trigger == 0) {
    launcher.trigger = 1;
  }
  if (launcher.trigger <= 0) return;
  ++launcher.trigger;
  // The bomb leaves on count 32 with a 9 px recoil. The walker ends the count through the glow as
  // well.
  if (launcher.trigger == kLauncherFireCount + 1) {
    FireFromPart(launcher, kLauncherMuzzle, launcher.aimAngle, kGroundBombKind, 1);
    launcher.recoil = kLauncherRecoil;
  }
  if (launcher.trigger >= kLauncherCountEnd) launcher.trigger = 0;
}

void UpdateStage35BossVentPart(EnemyPart& vent) {
  if (vent.state == PART_CREATED) {
    vent.blendMode = kEffectBlendAdditive;
    vent.blendValue = 0;
    vent.viewMargin = kVentMargin;
    vent.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(vent)) return;
  const Enemy& walker = *vent.owner;
  MountOnWalker(vent, walker);
  // An untriggered vent fades its glow 4 a frame toward 0.
  if (vent.trigger < 1) {
    vent.blendValue = ApproachShort(vent.blendValue, kStage35VentFade, 0);
    return;
  }
  // From trigger 1 the vent charges to 33, then fires a bouncing zone shot along its draw angle
  // and goes idle.
  if (++vent.trigger > kStage35VentCharge) {
    vent.trigger = 0;
    FireFromPart(vent, 0, vent.drawAngle, kZoneShotKind, 1);
  }
  vent.blendValue = ApproachShort(vent.blendValue, kVentGlow, 255);
  const int32_t pattern = GiantWalkerVentPattern(walker);
  const int column = vent.listSlot - kGiantWalkerFirstVentSlot;
  // The angle comes from the table only when a pattern from 1 to 7 has been chosen. Before the
  // first volley the vent keeps its part-tree angle.
  if (pattern >= 1 && pattern <= kVentPatterns && column >= 0 && column < kGiantWalkerVents) {
    vent.drawAngle = kGiantWalkerVentAngles[pattern - 1][column];
  }
}

// ---- the bullets and effects ------------------------------------------------------------

void UpdateStage35BeamBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) {
    // The side comes from the gun the beam is anchored to: the right beam gun gives 1, anything
    // else 0.
    const bool right =
        b.anchorPart != nullptr && b.anchorPart->listSlot == kGiantWalkerRightBeamGunSlot;
    CageBeamSide(b) = right ? 1 : 0;
  }
  const int side = static_cast<int>(CageBeamSide(b));
  UpdateAnchoredBeam(b, kCageBeamLook);
  if (b.state == BULLET_FLYING) {
    b.moveAngle = b.drawAngle;
    // In beam mode 1 each frame publishes where the beam ends. The zone shots bounce only above
    // that end.
    if (BeamMode(b) == 1) BeamCageWallEndY(side) = b.beamEndY;
  } else if (b.state == BULLET_VANISHING) {
    // A fading beam marks its end y -1.
    BeamCageWallEndY(side) = -1;
  }
}

void UpdateStage35ZoneShotBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) SetUpPlainShot(b, true);
  if (b.state == BULLET_VANISHING) {
    AnimateEnemyBulletVanish(b);
    return;
  }
  if (b.state != BULLET_FLYING) return;
  ++ZoneShotSinceBounce(b);
  const double nx = b.x + b.vx;
  const double ny = b.y + b.vy;
  bool move = true;
  // A shot must fly at least two frames after a bounce before it can bounce again. Walls are
  // tested only while the left wall's x is set.
  if (ZoneShotSinceBounce(b) > 1 && BeamCageWallX(0) >= 0) {
    const double l = BeamCageWallX(0), r = BeamCageWallX(1);
    const double el = BeamCageWallEndY(0), er = BeamCageWallEndY(1);
    if ((IsAtCageWall(nx, ny, l, el, true, false) || IsAtCageWall(nx, ny, r, er, false, false)) &&
        ZoneShotFree(b) == 0) {
      // It bounces off the beam, mirrored at the vertical wall.
      move = false;
      // The bounce mirrors the angle about the vertical and rebuilds the velocity. The shot does
      // not move on that frame, so it can't cross the wall.
      b.moveAngle = ReflectAngle(b.moveAngle, kAngleUp);
      b.vx = b.speed * CosTable[WrapAngleInt(b.moveAngle)];
      b.vy = b.speed * SinTable[WrapAngleInt(b.moveAngle)];
      ZoneShotSinceBounce(b) = 0;
    } else if (IsAtCageWall(nx, ny, l, el, true, true) || IsAtCageWall(nx, ny, r, er, false, true)) {
      ZoneShotFree(b) = 1;  // out under a beam's end: free for good
    }
  }
  if (move) {
    b.x = nx;
    b.y = ny;
  }
  AnimateEnemyBulletFlight(b);
  if (b.frameCount % kStage35TrailEvery == 0) {
    SpawnEffect(EFFECT_STAGE_B, b.x, b.y, b.moveAngle, b.moveAngle, 0.0, 1, 1.0);
  }
}

void UpdateStage35GroundBombBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) SetUpPlainShot(b, true);
  if (b.state == BULLET_VANISHING) {
    AnimateEnemyBulletVanish(b);
    return;
  }
  if (b.state != BULLET_FLYING) return;
  b.vy += kStage35BombGravity;
  b.x += b.vx;
  b.y += b.vy;
  // The bomb falls under 0.08 gravity. When it reaches the ground-fire line it splits into two
  // fires heading right (angle 0) and left, and vanishes.
  if (b.y >= kGroundFireY) {
    // It bursts into two fires crawling both ways along the ground.
    b.vy = 0;
    b.y = kGroundFireY;
    b.vx = ScaleSpeedByDifficulty(kGroundFireSpeed, 0);
    for (const int16_t angle : {int16_t{0}, kAngleLeft}) {
      SpawnEnemyBullet(b.x, kGroundFireY, std::fabs(b.vx), angle, kGroundFireKind, b.ownerSlot,
                       kGroundFireMargin, 1, 0, 0, 0);
    }
    b.state = BULLET_VANISHING;
  }
  AnimateEnemyBulletFlight(b);
  TrailSparks(b);
}

void UpdateStage35GroundFireBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) SetUpPlainShot(b, false);
  if (b.state == BULLET_VANISHING) {
    AnimateEnemyBulletVanish(b);
    return;
  }
  if (b.state != BULLET_FLYING) return;
  // A ground fire moves only along x, with the velocity it was spawned with.
  b.x += b.vx;
  AnimateEnemyBulletFlight(b);
  TrailSparks(b);
}

void UpdateStage35DustEffect(int16_t slot) {
  Effect& dust = EffectTable[slot];
  if (dust.state == EFFECT_SPAWNED) {
    dust.state = EFFECT_RUNNING;
    dust.margin = kDustMargin;
    dust.blendMode = kEffectBlendAdditive;
    dust.blendValue = 255;
  }
  // Dust drifts with additive blending, on the same tick and frame counts as the sparks.
  if (dust.state == EFFECT_RUNNING) AnimateEffectDrift(slot, kEffectTicks, kEffectFrames);
}

void UpdateStage35SparkEffect(int16_t slot) {
  Effect& spark = EffectTable[slot];
  if (spark.state == EFFECT_SPAWNED) {
    spark.state = EFFECT_RUNNING;
    spark.margin = kSparkMargin;
  }
  if (spark.state == EFFECT_RUNNING) AnimateEffectDrift(slot, kEffectTicks, kEffectFrames);
}

// Routes every walker handler to stage 35: the enemies, the parts, the four bullet kinds and the
// two stage effects.
void RegisterStage35GiantWalker() {
  RouteStageEnemy(kStage35, kGiantWalkerType, UpdateStage35WalkerBoss);
  RouteStageEnemy(kStage35, kStompDebrisType, UpdateStage35StompDebris);
  RouteStageEnemy(kStage35, kSmokeCloudType, UpdateStage35SmokeCloud);
  RouteStageEnemy(kStage35, kSinkingBuildingType, UpdateStage35SinkingBuilding);
  RouteStagePart(kStage35, kGiantWalkerLegType, UpdateStage35BossLegPart);
  RouteStagePart(kStage35, kGiantWalkerShieldType, UpdateStage35BossBodyPart);
  RouteStagePart(kStage35, kGiantWalkerCoreType, UpdateStage35BossCorePart);
  RouteStagePart(kStage35, kGiantWalkerBeamGunType, UpdateStage35BossBeamGunPart);
  RouteStagePart(kStage35, kGiantWalkerGunType, UpdateStage35BossGunPart);
  RouteStagePart(kStage35, kGiantWalkerLauncherType, UpdateStage35BossLauncherPart);
  RouteStagePart(kStage35, kGiantWalkerVentType, UpdateStage35BossVentPart);
  RouteStageBullet(kStage35, kGiantWalkerBeamKind, UpdateStage35BeamBullet);
  RouteStageBullet(kStage35, kZoneShotKind, UpdateStage35ZoneShotBullet);
  RouteStageBullet(kStage35, kGroundBombKind, UpdateStage35GroundBombBullet);
  RouteStageBullet(kStage35, kGroundFireKind, UpdateStage35GroundFireBullet);
  RouteStageEffect(kStage35, EFFECT_STAGE_B, UpdateStage35DustEffect);
  RouteStageEffect(kStage35, EFFECT_STAGE_C, UpdateStage35SparkEffect);
}
