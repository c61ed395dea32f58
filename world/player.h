// The player's mech as data: position and motion, hit circles and body box,
// hit points, aim, knock-back, the wreck and the death count, the legs; the
// two snapshots taken when a stage and an AREA begin; the mech's geometry,
// damage and death.
#pragma once

#include <cstdint>

#include "core/game_state.h"

// ---- position and motion ---------------------------------------------------

inline double PlayerX = 0.0;
inline double PlayerY = 0.0;
// Copies of PlayerX that jump to it once 8 (32) or more pixels away.
inline double PlayerLagX8 = 0.0;
inline double PlayerLagX32 = 0.0;
inline double PlayerVX = 0.0;
inline double PlayerVY = 0.0;
// 0 on ground, 1 rising with jump held, 2 rising after release, 3 airborne.
inline int16_t PlayerAirState = 0;
// The jump input of a scripted scene (the stage objects' control mode): held
// while above 0, counting the frames of a carrier hop.
inline int16_t PlayerAirAux = 0;
// 1 lets enemy bullets hit the mech during a scripted scene too.
inline uint8_t PlayerBulletHitOverride = 0;
// 1 makes the mech crouch during a scripted scene.
inline uint8_t PlayerMoveFlag = 0;
// Frames the jet has burned in this jump; it gives no more lift once past
// its budget, until the next take-off.
inline int16_t PlayerJetTime = 0;
// Twice the picture of the jet flame: it rises while the jet burns (looping
// through 4-7) and falls back to 0 after.
inline int16_t PlayerJetFlame = 0;
// Not a recoil: the take-off flame's count, 1 at a jump and up to 12, its
// picture (count - 1) / 4.
inline int16_t PlayerRecoilTimer = 0;
// Slot of the solid enemy the mech stands on, -1 none.
inline int16_t RiddenEnemy = -1;

// ---- body ------------------------------------------------------------------

// How far outside the view the mech still counts as in view: it is drawn
// and shots can hit it; a scripted scene that carries it beyond hands the
// stage its own control.
inline int16_t PlayerViewMargin = 32;
// The three hit circles, top to bottom: radius, offset from the mech's
// centre, and how far each follows the body bob.
inline constexpr int16_t kPlayerHitRadiusStart[3] = {10, 12, 10};
inline constexpr int16_t kPlayerHitOffsetYStart[3] = {-16, 2, 21};
inline constexpr int16_t kPlayerHitBobStart[3] = {2, 1, 0};
inline int16_t PlayerHitRadius[3] = {kPlayerHitRadiusStart[0], kPlayerHitRadiusStart[1],
                                     kPlayerHitRadiusStart[2]};
inline int16_t PlayerHitOffsetX[3] = {0, 0, 0};
inline int16_t PlayerHitOffsetY[3] = {kPlayerHitOffsetYStart[0], kPlayerHitOffsetYStart[1],
                                      kPlayerHitOffsetYStart[2]};
inline int16_t PlayerHitBob[3] = {kPlayerHitBobStart[0], kPlayerHitBobStart[1],
                                  kPlayerHitBobStart[2]};
// Not a flag: the crouch depth 0-21.
inline int16_t PlayerBodyFlag = 0;
inline int16_t PlayerBoxHalfWidth = 2;
inline int16_t PlayerBoxUp = 24;
inline int16_t PlayerBoxDown = 32;
// Frames left without damage after a hit; the mech blinks meanwhile.
inline int16_t PlayerInvulnerable = 0;
inline int16_t PlayerAimAngle = 0;
// The aim the gun holds while the pad's fire is held down (so the mech can
// walk backward firing): the last free aim, kept off the ground below.
inline int16_t PlayerAimTarget = 0;
// Angle from the mech to the cursor under mouse aim; -1 until the first
// mouse aim (the panel's aim marker waits for it).
inline int16_t PlayerMouseAngle = -1;
// Angle the body is drawn turned by (leaning into the aim on foot, the
// booster's tilt in flight).
inline int16_t PlayerBodyTilt = 0;
// The knock-back: its speed (slowing by 0.5 a frame down to 0.8, then by
// 0.05) and its direction.
inline double PlayerPushSpeed = 0.0;
inline int16_t PlayerPushAngle = 0;
// The sideways carry of the ridden solid enemy, added to this frame's
// knock-back and cleared after it.
inline double PlayerPushExtraX = 0.0;

// ---- life and death --------------------------------------------------------

// Frames the wreck has lain on the ground.
inline int32_t PlayerStateAux = 0;
inline double PlayerDeathX = 0.0;
inline double PlayerDeathY = 0.0;
// Frames left on the stage clock, full at each stage start.
inline constexpr int16_t kStageTimerStart = 18000;
inline int16_t StageTimer = kStageTimerStart;
// Panel flash while the time-over drain runs, 0-63.
inline int32_t TimeOverFlash = 0;
inline double PlayerWalkSpeed = 3.0;
// Never changed from 3 in play: the aim guide is drawn only while it is 3.
inline int16_t PlayerAimAnim = 3;
// Reset with PlayerAimAnim and read nowhere.
inline int16_t PlayerAimAnimStep = 0;
// Hit points 0-200.
inline constexpr int32_t kFullHp = 200;
inline int32_t PlayerHp = kFullHp;
// Damage beyond any hit points: what kills the mech at once.
inline constexpr int16_t kLethalDamage = 201;
// The mech takes orders from the stage's 30th frame on.
inline constexpr int32_t kControlStartFrame = 30;

// ---- legs and pose ---------------------------------------------------------

// Leg A is drawn in front, leg B behind it: the angle of each leg's upper
// joint, how far its foot sits lower (the legs spread on a slope), and its
// picture among the leg pictures.
inline int16_t PlayerJointAngleA = 256;
inline int16_t PlayerJointAngleB = 768;
inline int16_t PlayerLegLiftA = 0;
inline int16_t PlayerLegLiftB = 0;
inline int16_t PlayerLegFrameA = 6;
inline int16_t PlayerLegFrameB = 7;
// How high the hips ride over the feet, from leg B's joint and the slope.
inline double PlayerHipHeight = 0.0;
// -48 facing left to 48 facing right, moving one a frame after a turn; a
// walker ahead of the mech reads it to tell whether the mech looks its way.
inline int16_t PlayerFacingLean = 48;
// 0 facing left, 1 and 2 turning, 3 facing right, 100 exploded wreck.
inline constexpr int16_t kPoseFacingLeft = 0;
inline constexpr int16_t kPoseFacingRight = 3;
inline constexpr int16_t kPoseExploded = 100;
inline int16_t PlayerPose = kPoseFacingRight;
// 0-16; the pose is (counter - 4) / 2 held in 0-3.
inline int16_t PlayerTurnCounter = 16;
// How far a shot pushed the gun back along the aim, easing off by 0.5 a
// frame.
inline double PlayerRecoil = 0.0;
// Not a mode: a leg-animation counter stepping toward each pose's target; the
// body is drawn 5 px lower while it is above 0.
inline int16_t PlayerMoveMode = 0;
// Frames the body still sinks after a landing; no jump starts while it is high.
inline int16_t PlayerBob = 0;

// ---- snapshots ---------------------------------------------------------------

// Taken when a stage begins; restored by RESTART and RETRY, written to the
// player's save slots.
inline int32_t StageStartScore = 0;
inline int32_t StageStartTotalTime = 0;
inline int32_t StageStartAreaScore = 0;
inline int32_t StageStartAreaTime = 0;
inline int32_t StageStartHp = kFullHp;
inline int16_t StageStartWeapon = 0;
inline int16_t StageStartAmmo[kWeaponIdCount] = {};
inline int16_t StageStartLevel[kWeaponIdCount] = {};

// Taken when an AREA begins; restored by AREA RESTART, part of every save slot.
inline int32_t AreaStartScore = 0;
inline int32_t AreaStartTotalTime = 0;
inline int32_t AreaStartHp = kFullHp;
inline int16_t AreaStartWeapon = 0;
inline int16_t AreaStartAmmo[kWeaponIdCount] = {};
inline int16_t AreaStartLevel[kWeaponIdCount] = {};

// ---- resets ----------------------------------------------------------------------

// A new game's mech: its body (hit circles, box, view margin, aim), its
// wreck's books, walk speed, full hit points and a full stage clock, each as
// declared above.
void ResetPlayerForNewGame();
// The mech as each stage load puts it back: motion, the scripted-scene
// inputs, the box's foot, aim and knock-back, the wreck's books, walk speed,
// the stage clock and its time-over flash, and the legs and pose, each as
// declared above. The crouch depth, the hit circles, the turn counter and
// the hit points carry over.
void ResetPlayerMechForStage();

// ---- geometry, damage and death -----------------------------------------------

// Vertical offset of the body: half the landing squash, plus the crouch depth
// while crouching or else the hip lift of the walk cycle.
int16_t GetPlayerBodyBob();
// The y offset of hit circle 0-2, following the body bob by PlayerHitBob.
int16_t GetPlayerHitCircleOffsetY(int index);
// Centre of hit circle 0-2 (0 the upper one, which enemies aim at); once the
// mech is dead, around the place where it died. The circles neither turn
// nor mirror.
double GetPlayerHitCircleX(int index);
double GetPlayerHitCircleY(int index);
// Takes |amount| hit points. Amounts 0 and 1 never hurt (blast carriers
// touch with them); -1 takes one point without invulnerability, sound or
// shake; any other positive amount grants 32 frames of invulnerability.
// 201 kills whenever it gets through. On stage 17 a lethal hit that is not
// silent only raises StageEventFlags[1].
void DamagePlayer(int16_t amount, bool silent);
// The death step: the mech dies once its hit points are gone. A silent death
// (a fall out of the stage) leaves no wreck; otherwise an explosion marks the
// death and the wreck falls, to blow up after lying on the ground.
void KillPlayerIfDepleted(bool silent);
// One frame of the time-over drain: the panel flashes and every tenth frame
// takes one hit point.
void ApplyTimeOverDrain();

// ---- the mech's part of the world step ---------------------------------------

// What the world step keeps of the mech from one of its steps to the next
// within one frame.
struct PlayerFrame {
  // Where the mech stood and whether it was airborne when the frame began.
  double startX = 0.0;
  double startY = 0.0;
  int16_t startAir = 0;
  // The walk factor of the frame start (slopes and released keys act on the
  // next frame's step).
  double walkFactor = 0.0;
  // The knock-back of this frame.
  double pushX = 0.0;
  double pushY = 0.0;
  // Frames held of the jump input; 0 while the mech is not under control.
  int32_t jump = 0;
  // The working position that control, the wreck's fall and the collision
  // move before it becomes the mech's position.
  double nextX = 0.0;
  double nextY = 0.0;
  // A ridden solid enemy carried the mech sideways.
  bool carried = false;
  // Slope of the ground under the mech (0 flat).
  int16_t groundAngle = 0;
};

// The books: the lagging x copies, the knock-back of the frame and its
// decay, the input device in use, the take-off flame and invulnerability
// timers; remembers where the frame starts.
void BeginPlayerFrame(PlayerFrame& frame);
// The death count runs once the wreck has exploded; past 64 frames the
// stage ends with game over.
void AdvancePlayerDeathCount();
// Shoulder and gun pivot of this frame, from the facing, the legs, the body
// tilt and the gun's recoil.
void ComputeWeaponMount();
// Control (from the stage's 30th frame while alive), the dead wreck's fall,
// the collision with solid enemies and terrain (not in ControlMode 2) and
// the vertical motion: jump, jet and gravity.
void MovePlayer(PlayerFrame& frame);
// After the move, while alive: turning, body tilt, legs, hip height and the
// blade's reference.
void FinishPlayerMove(const PlayerFrame& frame);
// The camera follows the mech and the cursor inside its bounds, and the
// scenery, smoke and tile layers scroll with it.
void MoveCameraWithPlayer(const PlayerFrame& frame);
