// Stage 43: the closing scene after the final battle, played without the
// player's hand (the mech is hidden from the first frame and never given
// back). Two versions, by the difficulty of the run:
//
// EASY and NORMAL: the boss's wreck falls across the view, turning and
// trailing fireballs, and crashes below the view's bottom edge. The crash
// raises a blast (a pillar of fire, a fireball, a second fireball that grows
// to fill the view, two rising smoke layers) and a city skyline that fades
// in, wipes the near scenery and collapses in three steps amid quakes and
// dust, while a white flash fades in over everything and rows of rising
// fireballs and smoke cross the view. Then a screen of TV noise covers it
// all, the blast and the rising rows vanish, the quake stops, and 33 frames
// later the skyline ends the stage: 307 frames after the crash.
//
// HARD and INSANE: the director wipes both scenery layers and stands a
// mushroom cloud and, through a copy of itself, the city at the view's
// centre, then lights fires and drifting smoke plumes around them; the stage
// ends 33 frames after the escaping mech has left the view.
//
// In both, the player's mech (drawn as an actor with a jet flame) waits 96
// frames, takes off with its jet sound and flies down and to the left,
// growing ever faster, until it leaves the view.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

inline constexpr int16_t kStage43 = 43;

// Enemy types of the scene.
inline constexpr int32_t kStage43DirectorType = 24;
inline constexpr int32_t kStage43EscapingMechType = 25;
inline constexpr int32_t kStage43BlastType = 26;
inline constexpr int32_t kStage43SkylineHolderType = 27;
inline constexpr int32_t kStage43RisingFireballType = 28;
inline constexpr int32_t kStage43RisingSmokeType = 29;
inline constexpr int32_t kStage43NoiseScreenType = 30;
inline constexpr int32_t kStage43SmokePlumeType = 31;
inline constexpr int32_t kStage43FireType = 32;
// Part types.
inline constexpr int32_t kStage43JetFlameType = 24;
inline constexpr int32_t kStage43PillarType = 25;
inline constexpr int32_t kStage43FireballType = 26;
inline constexpr int32_t kStage43GrowingFireballType = 27;
inline constexpr int32_t kStage43WhiteFlashType = 28;
inline constexpr int32_t kStage43SkylineType = 29;
inline constexpr int32_t kStage43SlowSmokeLayerType = 30;
inline constexpr int32_t kStage43FastSmokeLayerType = 31;
inline constexpr int32_t kStage43NoiseTileType = 32;
// Effect kinds: the collapse dust, large to small.
inline constexpr int16_t kStage43LargeDustKind = 30;
inline constexpr int16_t kStage43MediumDustKind = 31;
inline constexpr int16_t kStage43SmallDustKind = 32;

// Spawn codes (band x 64 + type): the plumes and fires lie in the
// background band, the director's copy (the city) in band 1, the blast and
// the rising smoke in band 2, the skyline, the rising fireballs and the
// noise screen in the foreground band.
inline constexpr int32_t kStage43PlumeCode = SpawnCode(0, kStage43SmokePlumeType);
inline constexpr int32_t kStage43FireCode = SpawnCode(0, kStage43FireType);
inline constexpr int32_t kStage43DirectorCopyCode = SpawnCode(1, kStage43DirectorType);
inline constexpr int32_t kStage43BlastCode = SpawnCode(2, kStage43BlastType);
inline constexpr int32_t kStage43SkylineHolderCode = SpawnCode(3, kStage43SkylineHolderType);
inline constexpr int32_t kStage43RisingSmokeCode = SpawnCode(2, kStage43RisingSmokeType);
inline constexpr int32_t kStage43RisingFireballCode = SpawnCode(3, kStage43RisingFireballType);
inline constexpr int32_t kStage43NoiseScreenCode = SpawnCode(3, kStage43NoiseScreenType);

// Stage sounds: the crash, the mech's take-off.
inline constexpr int kStage43CrashSound = 49;
inline constexpr int kStage43JetSound = 50;

// The director's picture, which is also its role.
enum Stage43DirectorRole : int16_t {
  STAGE43_WRECK = 0,
  STAGE43_MUSHROOM_CLOUD = 1,
  STAGE43_CITY = 2,
};
// The wreck after its crash: hidden until the stage ends.
inline constexpr int16_t kStage43WreckHidden = 4;

// ---- the falling wreck ------------------------------------------------------------------
// It starts 64 px above its map spot at 0.64 px a frame, falls 0.015 px a
// frame faster each frame and drifts 0.4 px a frame left, turning from 992 by
// -0.8 a frame; every 8 frames it sheds two fireballs that rise at about
// 736 (up and a little left). It crashes on the frame after its y passes the
// view's bottom edge.
inline constexpr double kStage43WreckRaise = 64;
inline constexpr double kStage43WreckFallSpeed = 0.64;
inline constexpr double kStage43WreckFallStep = 0.015;
inline constexpr double kStage43WreckDrift = 0.4;
inline constexpr double kStage43WreckStartAngle = 992;
inline constexpr double kStage43WreckTurn = -0.8;
inline constexpr int32_t kStage43WreckFireballEvery = 8;
inline constexpr int16_t kStage43WreckFireballAngle = 736;
inline constexpr int16_t kStage43CrashQuake = 64;
// The wreck's turning angle as a double; its body angle is its truncation.
inline double& Stage43WreckAngle(Enemy& wreck) { return wreck.spawnAngle; }

// ---- the city finale (HARD and INSANE) --------------------------------------------------
// The mushroom cloud lights its fires and plumes at its frames 1 and 64.
inline constexpr int32_t kStage43FirstFiresFrame = 1;
inline constexpr int32_t kStage43MorePlumesFrame = 64;
// One fire or plume: code, offset from the cloud, spawn angle, parameter.
struct Stage43FinaleSpawn {
  int32_t code;
  int16_t dx, dy;
  int16_t angle;
  int16_t param;
};
inline constexpr Stage43FinaleSpawn kStage43FirstFires[] = {
    {kStage43FireCode, -88, 0, 0, 1},        {kStage43FireCode, -114, -65, 0, 2},
    {kStage43FireCode, -212, 63, 0, 3},      {kStage43FireCode, -254, 63, 0, 0},
    {kStage43PlumeCode, -60, -33, 0, 211},   {kStage43PlumeCode, -275, 52, 0, 201},
    {kStage43PlumeCode, -130, -130, 768, 100}, {kStage43PlumeCode, -31, -145, 880, 100},
    {kStage43PlumeCode, 26, -97, 900, 110},  {kStage43PlumeCode, -262, 44, 928, 0},
    {kStage43PlumeCode, -49, 23, 960, 0},    {kStage43PlumeCode, 196, -142, 0, 0},
    {kStage43PlumeCode, -155, 0, 832, 1},    {kStage43PlumeCode, -143, 22, 896, 1},
    {kStage43PlumeCode, -100, -104, 768, 0}, {kStage43PlumeCode, -147, 41, 960, 10},
    {kStage43PlumeCode, -24, -40, 832, 11},  {kStage43PlumeCode, 23, -40, 960, 11},
    {kStage43PlumeCode, 39, -108, 768, 10},  {kStage43PlumeCode, 128, -139, 960, 11},
    {kStage43FireCode, -46, -86, 0, 0},
};
inline constexpr Stage43FinaleSpawn kStage43MorePlumes[] = {
    {kStage43PlumeCode, -242, 64, 920, 1},   {kStage43PlumeCode, -135, 20, 824, 0},
    {kStage43PlumeCode, -123, 42, 888, 0},   {kStage43PlumeCode, -80, -84, 760, 1},
    {kStage43PlumeCode, 236, -142, 0, 0},    {kStage43PlumeCode, -157, 21, 960, 10},
    {kStage43PlumeCode, -34, -60, 832, 10},  {kStage43PlumeCode, 33, -70, 960, 10},
    {kStage43PlumeCode, 29, -188, 768, 10},  {kStage43PlumeCode, 118, -149, 960, 10},
};

// A smoke plume: its variant (the spawn parameter), its spin per frame and
// its spin angle as a double. Variants x0 and x1 (x = 0, 1, 10, 11, 20, 21
// in tens) show kem and kem2; a variant above 9 in its last two digits
// spins the other way, one of 100 or more spins half as fast, one of 200 or
// more does not drift.
inline int32_t& Stage43PlumeVariant(Enemy& plume) { return plume.work1; }
inline double& Stage43PlumeSpin(Enemy& plume) { return plume.point1X; }
inline double& Stage43PlumeSpinAngle(Enemy& plume) { return plume.point1Y; }
inline constexpr double kStage43PlumeSpin = -0.6;
inline constexpr double kStage43PlumeDrift = 0.3;
inline constexpr int32_t kStage43PlumeFadeStep = 8;
// A fire changes its picture every 10 frames, through pictures 0-2.
inline constexpr int32_t kStage43FireFrameEvery = 10;
inline constexpr int16_t kStage43FireLastPicture = 2;

// ---- the escaping mech ------------------------------------------------------------------
// It starts 32 px above its map spot (on HARD and INSANE 128 px further left
// and 32 higher still) at 5 % of its size, waits 96 frames, plays its jet
// sound and from the next frame on flies: each frame it moves, grows by its
// growth, then speeds up 0.06 px a frame to the left (0.04 on HARD and
// INSANE) and 0.04 down, and its growth rises by 0.015. It is gone once
// 200 px out of the view; on HARD and INSANE the stage ends 33 frames later.
inline constexpr double kStage43MechRaise = 32;
inline constexpr double kStage43MechHardShiftX = 128;
inline constexpr double kStage43MechHardRaise = 32;
inline constexpr double kStage43MechStartScale = 5;
inline constexpr int32_t kStage43MechTakeOffFrame = 96;
inline constexpr double kStage43MechPullLeft = 0.06;
inline constexpr double kStage43MechHardPullLeft = 0.04;
inline constexpr double kStage43MechPullDown = 0.04;
inline constexpr double kStage43MechGrowthStep = 0.015;
inline constexpr double kStage43MechViewMargin = 200;
inline constexpr int32_t kStage43MechEndWait = 32;
// The jet flame hangs behind the mech, turned 960 on HARD and INSANE, and
// is drawn at three quarters of the mech's size on top of the mech's own.
inline constexpr double kStage43JetAttachX = 8;
inline constexpr double kStage43JetAttachY = -22;
inline constexpr int32_t kStage43HardJetAngle = 960;
inline constexpr double kStage43JetScale = 0.75;
inline double& Stage43MechGrowth(Enemy& mech) { return mech.point0X; }
inline int32_t& Stage43MechFramesGone(Enemy& mech) { return mech.work0; }
inline int32_t& Stage43MechEndedStage(Enemy& mech) { return mech.work1; }

// ---- the blast --------------------------------------------------------------------------
// The pillar steps through its six pictures every 10 frames, then grows and
// fades by 4 a frame; the fireball steps through eight every 7 frames,
// growing all the while, then fades alike. The growing fireball waits 65
// frames and then grows 4 % a frame to ten times its size.
inline constexpr int32_t kStage43PillarFrameEvery = 10;
inline constexpr int32_t kStage43PillarLastPicture = 5;
inline constexpr int32_t kStage43FireballFrameEvery = 7;
inline constexpr int32_t kStage43FireballLastPicture = 7;
inline constexpr int32_t kStage43BlastFadeStep = 4;
inline constexpr double kStage43FireballStartScale = 80;
inline constexpr int32_t kStage43GrowthStartFrame = 65;
inline constexpr double kStage43GrowthStep = 4;
inline constexpr double kStage43GrownScale = 1000;
// The smoke layers rise from 280 px below the view's top, slowing to rest in
// 200 frames while they grow ever slower: the slow one at 0.9 px and 0.8 %,
// the fast one at 1.8 px and 1.2 %.
inline constexpr double kStage43SmokeLayerTop = 280;
struct Stage43SmokeLayerRise {
  double speed, speedLoss, growth, growthLoss;
};
inline constexpr Stage43SmokeLayerRise kStage43SlowSmokeRise = {0.9, 0.0045, 0.8, 0.004};
inline constexpr Stage43SmokeLayerRise kStage43FastSmokeRise = {1.8, 0.009, 1.2, 0.006};
// A smoke layer keeps its rise speed in attachY (it is never placed on its
// owner) and its losses and growth in its values.
inline double& Stage43SmokeLayerSpeed(EnemyPart& layer) { return layer.attachY; }
inline double& Stage43SmokeLayerSpeedLoss(EnemyPart& layer) { return layer.value0; }
inline double& Stage43SmokeLayerGrowth(EnemyPart& layer) { return layer.value1; }
inline double& Stage43SmokeLayerGrowthLoss(EnemyPart& layer) { return layer.value2; }

// ---- the white flash and the rising rows ------------------------------------------------
// The flash, ten times its picture over the view's centre, whitens the view
// from its frame 97 over 255 frames. It sends rows of rising smoke at 120
// and 150, a row of rising fireballs at 180, and rows of large fireballs
// every 16 frames from 256.
inline constexpr int32_t kStage43FlashStartFrame = 97;
inline constexpr double kStage43FlashScale = 1000;
inline constexpr int32_t kStage43LateRowsFrame = 256;
inline constexpr int32_t kStage43LateRowsEvery = 16;
// A row: its frame, what rises, the step between its members and its world y.
struct Stage43RisingRow {
  int32_t frame;
  int32_t code;
  int32_t step;
  double y;
};
inline constexpr Stage43RisingRow kStage43EarlyRows[] = {
    {120, kStage43RisingSmokeCode, 96, 0},
    {150, kStage43RisingSmokeCode, 104, 100},
    {180, kStage43RisingFireballCode, 112, 0},
};
inline constexpr Stage43RisingRow kStage43LateRow = {0, kStage43RisingFireballCode, 160, 100};
// A row's members stand at x = offset - step / 2 for offsets from 0 while
// the offset is at most 720.
inline constexpr int32_t kStage43RowReach = 720;
// Rising objects are drawn with a quarter of the camera's scroll and live 88
// frames (twelve pictures, one every 8 frames); each keeps its rise per
// frame in work0.
inline constexpr int16_t kStage43RisingDivisor = 4;
inline constexpr int32_t kStage43RisingFrameEvery = 8;
inline constexpr int16_t kStage43RisingLastPicture = 11;
inline int32_t& Stage43RiseSpeed(Enemy& riser) { return riser.work0; }
// A rising object's look: brightness, rise per frame, size in per cent.
struct Stage43RisingLook {
  int32_t brightness;
  int32_t rise;
  double scale;
};
inline constexpr Stage43RisingLook kStage43SmallRisingFireball = {244, 2, 75};
inline constexpr Stage43RisingLook kStage43LargeRisingFireball = {218, 5, 160};
inline constexpr Stage43RisingLook kStage43HighRisingSmoke = {255, 1, 100};
inline constexpr Stage43RisingLook kStage43LowRisingSmoke = {252, 2, 125};

// ---- the skyline ------------------------------------------------------------------------
// It stands 336 px right of and 286 px below the view's top-left corner and
// fades in from its frame 49, 2 a frame. From the frame it is opaque it
// wipes the near scenery every frame and counts (work0); past 24 it
// collapses: a picture lower and a 32-frame quake every 20 counts (pictures
// 1-3 at 40, 60, 80), and at 100 a 64-frame quake and the collapse is done;
// dust rises from it all the while. Once done it raises the noise screen
// and 33 frames later ends the stage.
inline constexpr double kStage43SkylineX = 336;
inline constexpr double kStage43SkylineY = 286;
inline constexpr int32_t kStage43SkylineFadeFrame = 49;
inline constexpr int32_t kStage43SkylineFadeStep = 2;
inline constexpr int32_t kStage43CollapseStart = 24;
inline constexpr int32_t kStage43CollapseEvery = 20;
inline constexpr int32_t kStage43LastSkylinePicture = 3;
inline constexpr int16_t kStage43CollapseQuake = 32;
inline constexpr int16_t kStage43FinalQuake = 64;
inline constexpr int32_t kStage43NoiseWait = 32;
// The dust: the upper row sinks 1.2 px a count, the lower stays 160.8 px
// below the skyline; x is mirrored about 751.
inline constexpr double kStage43UpperDustSink = 1.2;
inline constexpr double kStage43LowerDustOffset = 160.8;
inline constexpr double kStage43DustMirrorX = 751;
struct Stage43DustPoint {
  int16_t dx, dy;
};
inline constexpr Stage43DustPoint kStage43DustSetA[] = {
    {-309, 36}, {-164, -136}, {-20, 0}, {147, 59}, {261, -110}};
inline constexpr Stage43DustPoint kStage43DustSetB[] = {
    {-252, -46}, {-83, 39}, {70, 15}, {193, 57}};
// What the skyline has come to, in work1.
enum Stage43SkylineEnd : int32_t {
  STAGE43_COLLAPSING = 0,
  STAGE43_COLLAPSED = 1,
  STAGE43_NOISE_SHOWN = 2,
  STAGE43_STAGE_ENDED = 3,
};
inline int32_t& Stage43SkylineOpaqueFrames(EnemyPart& skyline) { return skyline.work0; }
inline int32_t& Stage43SkylineStep(EnemyPart& skyline) { return skyline.work1; }
inline int32_t& Stage43SkylineNoiseFrames(EnemyPart& skyline) { return skyline.work2; }
inline double& Stage43UpperDustOffset(EnemyPart& skyline) { return skyline.value0; }
inline double& Stage43LowerDustOffset(EnemyPart& skyline) { return skyline.value1; }

// ---- the noise screen -------------------------------------------------------------------
// Raised at world (80, 40) and drawn 32 px higher: five columns of six tiles
// of 160 x 80 px cover x 0-800 and y -32 to 448, the whole view while it
// lies at the world origin. A tile flips to its next picture every 3 frames.
inline constexpr double kStage43NoiseX = 80;
inline constexpr double kStage43NoiseY = 40;
inline constexpr double kStage43NoiseRaise = 32;
inline constexpr int kStage43NoiseColumns = 5;
inline constexpr int kStage43NoiseRows = 6;
inline constexpr double kStage43NoiseTileWidth = 160;
inline constexpr double kStage43NoiseTileHeight = 80;
inline constexpr int32_t kStage43NoiseFrameEvery = 3;
inline constexpr int32_t kStage43NoisePictures = 4;

// The dust effects: each picture 12 frames, eight of them, rising.
inline constexpr int32_t kStage43DustFrameEvery = 12;
inline constexpr int16_t kStage43DustPictures = 8;
struct Stage43DustLook {
  int16_t margin;
  double rise;
};
inline constexpr Stage43DustLook kStage43LargeDust = {32, 1.2};
inline constexpr Stage43DustLook kStage43MediumDust = {24, 0.9};
inline constexpr Stage43DustLook kStage43SmallDust = {12, 0.6};

// True when the run plays the city finale (HARD and INSANE); asked afresh by
// every handler.
bool IsStage43CityFinale();

void UpdateStage43FinaleDirector(Enemy& director);  // enemy type 24
void UpdateStage43EscapingMech(Enemy& mech);        // enemy type 25
void UpdateStage43BlastComposite(Enemy& blast);     // enemy type 26
void UpdateStage43SkylineComposite(Enemy& holder);  // enemy type 27
void UpdateStage43RisingFireball(Enemy& fireball);  // enemy type 28
void UpdateStage43RisingSmoke(Enemy& smoke);        // enemy type 29
void UpdateStage43SignalNoise(Enemy& noise);        // enemy type 30
void UpdateStage43SmokePlume(Enemy& plume);         // enemy type 31
void UpdateStage43Fire(Enemy& fire);                // enemy type 32

void UpdateStage43JetFlamePart(EnemyPart& flame);       // part type 24
void UpdateStage43BlastPillarPart(EnemyPart& pillar);   // part type 25
void UpdateStage43FireballPart(EnemyPart& fireball);    // part type 26
void UpdateStage43FireballGrowPart(EnemyPart& fireball);  // part type 27
void UpdateStage43WhiteFlashPart(EnemyPart& flash);     // part type 28
void UpdateStage43SkylinePart(EnemyPart& skyline);      // part type 29
void UpdateStage43SmokeLayerAPart(EnemyPart& layer);    // part type 30
void UpdateStage43SmokeLayerBPart(EnemyPart& layer);    // part type 31
void UpdateStage43NoiseTilePart(EnemyPart& tile);       // part type 32

void UpdateStage43LargeDustEffect(int16_t slot);   // effect kind 30
void UpdateStage43MediumDustEffect(int16_t slot);  // effect kind 31
void UpdateStage43SmallDustEffect(int16_t slot);   // effect kind 32

void RegisterStage43ClosingScene();
