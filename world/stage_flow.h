// What a stage knows about its own progress: camera bounds and targets, the
// trigger rectangles and scenes, the goal zone and the scroll unlock, the
// checkpoints, the shared stage-script values, the screen shake, and the
// new-game and per-stage resets with their snapshots.
#pragma once

#include <cstdint>

// ---- camera ----------------------------------------------------------------

// World-to-screen offsets (0 or negative), written by the world step.
inline double CameraX = 0.0;
inline double CameraY = 0.0;
// The view and the mech stay inside these; the bottom bound is the fall-out line.
inline int32_t CameraBoundLeft = 0;
inline int32_t CameraBoundRight = 0;
inline int32_t CameraBoundTop = 0;
inline int32_t CameraBoundBottom = 0;
// The left and right bounds move toward these by 16 px per frame.
inline int32_t CameraTargetLeft = 0;
inline int32_t CameraTargetRight = 0;
// The map's own bounds, kept so stage objects can restore them.
inline int32_t StageBoundLeft = 0;
inline int32_t StageBoundRight = 0;
inline int32_t StageBoundBottom = 0;

// ---- trigger rectangles: [rectangle][x1, x2] and [rectangle][y1, y2]; -1 spent

inline int32_t SceneTriggerX[6][2] = {};
inline int32_t SceneTriggerY[6][2] = {};
inline int32_t WakeTriggerX[6][2] = {};
inline int32_t WakeTriggerY[6][2] = {};
inline int32_t CleanupTriggerX[6][2] = {};
inline int32_t CleanupTriggerY[6][2] = {};
inline int32_t ItemCleanupTriggerX[6][2] = {};
inline int32_t ItemCleanupTriggerY[6][2] = {};

// ---- scenes ----------------------------------------------------------------

// -1 after the load; 1-6 are the spawn scenes of the map.
inline int16_t CurrentScene = -1;
// Enemies and items of scenes up to these are removed once off screen.
inline int16_t CleanupScene = -1;
inline int16_t ItemCleanupScene = -1;
// Set for the frame in which a wake rectangle is entered.
inline uint8_t WakeDormantFlag = 0;
// Map cells of each scene's enemies; a negative column ends a list.
inline int16_t SceneSpawnCol[6][600] = {};
inline int16_t SceneSpawnRow[6][600] = {};

// ---- goal and scroll unlock ------------------------------------------------

inline int32_t GoalLeft = 0;
inline int32_t GoalTop = 0;
inline int32_t GoalRight = 0;
inline int32_t GoalBottom = 0;
// 0 right, 256 down, 512 left, 768 up; negative = the stage clears at once.
inline int16_t ExitDirection = -1;
inline uint8_t ScrollUnlockArmed = 0;
// While set, the stage-clear count waits for the last enemy bullets.
inline uint8_t ExitBulletWait = 0;
// 1 once the exit is armed, until the next stage: enemy bullets are dropped
// as soon as they leave the view, and once the goal is reached the enemies
// still in play are destroyed rather than left to walk out.
inline uint8_t ExitArmedFlag = 0;

// ---- checkpoints -----------------------------------------------------------

// Entry 0 the start cell, 1-8 the map's checkpoints (cell centres; -1 empty).
inline double CheckpointX[9] = {};
inline double CheckpointY[9] = {};
inline int16_t CheckpointIndex = 0;

// ---- shared stage-script values --------------------------------------------

// Six event values the stage scripts and stage objects share, -1 at each
// stage start; what each holds is the stage's own (on stage 17 entry 1
// rises when a lethal hit strikes; the carrier hop of stages 13 and 24
// marks its landing in entry 0).
inline int16_t StageEventFlags[6] = {};
// Six working values of the stage scripts, 0 at each stage start (the
// flight section's view speed and how far the view has flown, for one).
inline double StageScratch[6] = {};
// Living must-kill enemies, and a flag raised when one ends.
inline int16_t MustKillCount = 0;
inline uint8_t MustKillEnded = 0;
// While above 0 every enemy missile and bullet is removed.
inline int16_t ProjectileClearTimer = 0;
// A boss that goes down clears the air of its projectiles for this long.
constexpr int16_t kProjectileClearFrames = 16;
// The hazard wall (a fire wall rising from below, a wall of explosions
// advancing from the left): the stage enemy type whose pictures it draws,
// -1 while there is none; its edge (-1 until the wall's own enemy first
// writes it); the way it advances; and the margin within which its edge
// picture is drawn and enemies are burnt past its edge.
inline int16_t HazardSwitch = -1;
inline double HazardWallEdgeX = -1.0;
inline double HazardWallEdgeY = -1.0;
inline int16_t HazardWallDirection = 0;
inline int16_t HazardWallState = 0;
// The y of the deck of the stage's lift (stages 1, 4 and 9), which the
// riders and the boss's flames follow; a crash sends it to a set level.
inline double LiftLevel = 0.0;
inline double AutoScrollMagnitude = 0.0;
inline int16_t AutoScrollAngle = 0;
inline double AutoScrollSpeed = 0.0;
inline double AutoScrollSpeedY = 0.0;
inline double SceneryScrollSpeed = 0.0;
inline int16_t SceneryScrollAngle = 0;
inline double SceneryScrollVX = 0.0;
inline double SceneryScrollVY = 0.0;
inline int16_t WindAngle = 0;
inline double WindStrength = 0.0;
// Enemy bullets alive this frame (counted by the bullet pass).
inline int32_t LiveBulletCount = 0;

// ---- screen shake ----------------------------------------------------------

// A quake: on while it runs, its frame, the frames it lasts and how far it
// throws the view.
inline int32_t ShakeOn = 0;
inline int32_t ShakeFrame = 0;
inline int32_t ShakeDuration = 0;
inline int32_t ShakeIntensity = 0;
// Added to every screen position by the view transforms.
inline int32_t ShakeX = 0;
inline int32_t ShakeY = 0;

// ---- routines --------------------------------------------------------------

// The number a stage shows inside its AREA in the save-slot labels; a
// negative argument means the current stage.
int16_t GetStageNumberInArea(int16_t stage);
// False for stage 0 and stages 1, 12, 13, 24, 28, 36 and 43.
bool IsSaveAllowedOnStage(int16_t stage);
// Adds to Score and AreaScore, each capped at 99,999,999.
void AddScore(int32_t points);
// Arms the exit in `direction` (0 right, 256 down, 512 left, 768 up, negative
// = clear at once); it applies once no must-kill enemy is left.
void ArmScrollUnlock(int16_t direction);
// With no must-kill enemy left, an armed exit turns the whole map into the
// goal and pins the exit side where the view stands (a negative direction
// clears the stage), and the arming is spent. While must-kill enemies still
// live the arming waits: a boss that dies before its last escorts or debris
// unlocks the exit when the last of them ends.
void ApplyScrollUnlock();
// The last step of every world step: camera bounds, goal zone, trigger
// rectangles, the stage's sound loop and script, the new scene's map enemies,
// the smoke drift and the forced scroll.
void UpdateStageEvents();
// Score, times, the mech's body and the handgun of a new game.
void InitNewGameState();
// What a stage starts from, before its map is read: no bounds, goal,
// triggers, checkpoints, scenes or spawn lists, the shared stage-script
// values, the alarm, the must-kill count, the wind and the forced scrolls at
// rest. The camera position and the screen shake are left as they are.
void ResetStageFlowForStage();
// The AREA-start snapshot (score, total time, HP, weapon, ammo, levels) taken
// from the current values; the stage reset takes it at each AREA's first stage.
void TakeAreaSnapshot();
// The mech and its weapons at rest for the stage's start, with the snapshots:
// taken at a new stage (the AREA's too at an AREA's first stage), the stage's
// restored by RESTART, the AREA's by AREA RESTART (which then becomes the
// stage's as well).
void ResetPlayerForStage(int16_t stage);
// The view halfway between the mech and the cursor, inside the camera bounds.
double ComputeCameraTargetX(int32_t cursorX);
double ComputeCameraTargetY(int32_t cursorY);
// Stands the mech on the ground below checkpoint CheckpointIndex and places
// cursor, camera and scroll layers for the first frame.
void PlacePlayerAtCheckpoint();
// A random value in [-x, x] from the platform's random numbers (the screen
// shake's; the gameplay generator is left alone).
double GetRandomSymmetric(double x);
void StartScreenShake(int16_t frames);
void UpdateScreenShake();

// ---- the stage alarm (reset by the stage load) -------------------------------

// Above 0 while the alarm is up; its tick counter; the point where the mech
// was when it rose (-1 none).
inline int16_t AlarmFlag = 0;
inline int16_t AlarmTick = 0;
inline double AlarmPointX = -1.0;
inline double AlarmPointY = -1.0;
// Walking this far from that point ends the alarm, on every difficulty; the
// pods hiding within it come out.
inline constexpr double kAlarmReach = 960.0;
