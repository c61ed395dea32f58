// The mech's weapons: tables, firing, bursts, cooldowns, the trigger, the
// switch by wheel, buttons and keys, and the blade.
#include "world/weapons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/settings.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "world/enemy_pools.h"
#include "world/map_fixture.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"
#include "world/world_draw.h"
#include "world/stage_fixture.h"
#include "support/declared_values.h"

namespace {

// What the player does in one frame.
struct Input {
  bool shot = false;
  bool blade = false;
  bool next = false;
  bool previous = false;
  int selectWeapon = -1;  // number key of a weapon
  int wheel = 0;
};

// The mech at (320, 200) facing right with only its handgun, past the
// stage's first 30 frames, the camera at the origin, no input.
void ArmTheMech() {
  ResetAllShots();
  CameraX = CameraY = 0;
  ShakeX = ShakeY = 0;
  StageNumber = 1;
  ControlMode = 0;
  StageClearFlag = 0;
  FrameCounter = 100;
  PlayerX = 320;
  PlayerY = 200;
  PlayerHp = 200;
  PlayerDeathCounter = 0;
  PlayerAimAngle = 0;
  PlayerPose = 3;
  PlayerRecoil = 0;
  GunPivotX = 320;
  GunPivotY = 190;
  BladeOriginX = 320;
  BladeOriginY = 192;
  BladeArcAngle[0] = 64;
  MuzzleClear = 1;
  SwallowFireUntilRelease = 0;

  CurrentWeapon = HANDGUN;
  const int16_t ammo[8] = {10, -1, -1, -1, -1, -1, -1, -1};
  for (int w = 0; w < 8; ++w) {
    WeaponAmmo[w] = ammo[w];
    WeaponLevel[w] = 0;
  }
  for (int code = 0; code < 24; ++code) WeaponCooldown[code] = WeaponBurstCount[code] = 0;
  WeaponFireDelay = WeaponSwitchAnim = WeaponSwitchLock = TriggerHold = 0;
  PreviousWeaponCode = -1;
  WeaponFlash = 0;
  LightningCharge = 0;
  MissileLaunchIndex = 0;
  BladeTimer = 0;
  BladeDirection = 0;
  BladeFrame = -1;
  MuzzleFlashGraphic = 32;
  MuzzleFlashTime = 6;

  for (int i = 0; i < kPadBindingCount; ++i) PadBindings[i] = kDefaultPadBindings[i];
  for (int i = 0; i < kKeyBindingCount; ++i) KeyBindings[i] = kDefaultKeyBindings[i];
  for (int32_t& count : VirtualPad) count = 0;
  for (int32_t& count : KeyHoldCounters) count = 0;
  platform::TakeMouseWheel();
  SeedGameRandom(1);
}

void Hold(int padAction, bool held) {
  int32_t& count = VirtualPad[PadBindings[padAction]];
  count = held ? count + 1 : 0;
}

// One frame of the weapons and the shot pool. Returns the shots the weapons
// spawned in it.
int Frame(const Input& in = {}) {
  Hold(PAD_SHOT, in.shot);
  Hold(PAD_BLADE, in.blade);
  Hold(PAD_NEXT_WEAPON, in.next);
  Hold(PAD_PREVIOUS_WEAPON, in.previous);
  for (int w = 0; w < 8; ++w) {
    int32_t& count = KeyHoldCounters[KeyBindings[KEY_SELECT_HANDGUN + w]];
    count = in.selectWeapon == w ? count + 1 : 0;
  }
  if (in.wheel != 0) platform::AddScriptedWheel(in.wheel);
  ++FrameCounter;
  UpdatePlayerWeapons();
  int spawned = 0;
  for (int slot = 0; slot < 97; ++slot) spawned += Shots.state[slot] == SHOT_SPAWNED;
  UpdateShotRange(0, 97);
  return spawned;
}

// Frames (counted from 0) in which the weapons fired, over n frames.
std::vector<int> FiringFrames(int n, const Input& in) {
  std::vector<int> frames;
  for (int i = 0; i < n; ++i) {
    if (Frame(in) > 0) frames.push_back(i);
  }
  return frames;
}

// An empty 40 x 20 map with no solid enemies.
class WeaponsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildSinCosTables();
    map_test::UseEmptyMap(40, 20);
    ArmTheMech();
  }
};

// ---- tables -------------------------------------------------------------------------------

// A stage start puts the guns' timers, the switch, the blade and the gun
// mount back as declared, and leaves the guns carried and the next slash's
// start angle.
TEST(WeaponsResetTest, AStageStartPutsTheTimersAndTheMountAtRest) {
  const std::vector<test_support::DeclaredValue> resets = {
      DECLARED(WeaponCooldown),   DECLARED(WeaponBurstCount),   DECLARED(WeaponFireDelay),
      DECLARED(WeaponSwitchAnim), DECLARED(WeaponSwitchLock),   DECLARED(TriggerHold),
      DECLARED(WeaponFlash),      DECLARED(LightningCharge),    DECLARED(MissileLaunchIndex),
      DECLARED(PreviousWeaponCode), DECLARED(BladeTimer),       DECLARED(BladeDirection),
      DECLARED(BladeFrame),       DECLARED(ShoulderOffset),     DECLARED(MuzzleFlashGraphic),
      DECLARED(MuzzleFlashTime),
  };
  const std::vector<test_support::DeclaredValue> keeps = {
      DECLARED(CurrentWeapon), DECLARED(WeaponAmmo), DECLARED(WeaponMaxAmmo), DECLARED(WeaponLevel),
      DECLARED(BladeRingRadius), DECLARED(BladeRingDistance), DECLARED(BladeRingSide),
  };
  const test_support::ResetCase cases[] = {{"stage start", ResetWeaponsForStage, resets, keeps}};
  test_support::ExpectResetsPutBackWhatTheyOwn(cases);

  // Only the current slash angle goes back to 0; a new slash's start stays.
  BladeArcAngle[0] = 448;
  BladeArcAngle[1] = 300;
  ResetWeaponsForStage();
  EXPECT_EQ(BladeArcAngle[0], 448);
  EXPECT_EQ(BladeArcAngle[1], 0);
  // The mount's muzzle: 32 px along the aim, 6 px beside the barrel; the
  // shoulder 3 px forward and 12 px up.
  EXPECT_EQ(MuzzleFlashGraphic, 32);
  EXPECT_EQ(MuzzleFlashTime, 6);
  EXPECT_EQ(ShoulderOffset[0], 3);
  EXPECT_EQ(ShoulderOffset[1], -12);
  BladeArcAngle[0] = 0;
}

TEST_F(WeaponsTest, CooldownAndBarrelTablesHoldTheWeaponsFigures) {
  // Rows: level 0, 1, 2; columns handgun, rifle, shotgun, grenade, rocket,
  // missile, lightning gun, railgun.
  const int16_t cooldown[3][8] = {{16, 36, 28, 44, 40, 100, 128, 64},
                                  {13, 28, 24, 38, 36, 80, 114, 56},
                                  {10, 20, 20, 32, 32, 60, 100, 48}};
  const int16_t barrel[3][8] = {{34, 43, 38, 32, 32, 32, 36, 32},
                                {34, 42, 37, 32, 38, 32, 37, 28},
                                {34, 42, 37, 32, 38, 32, 32, 37}};
  for (int16_t level = 0; level < 3; ++level) {
    for (int16_t weapon = 0; weapon < 8; ++weapon) {
      SCOPED_TRACE(testing::Message() << "weapon " << weapon << " level " << level);
      EXPECT_EQ(GetWeaponCooldown(static_cast<int16_t>(weapon + 8 * level)), cooldown[level][weapon]);
      CurrentWeapon = weapon;
      WeaponLevel[weapon] = level;
      MuzzleFlashTime = 0;
      SelectMuzzleFlash();
      EXPECT_EQ(MuzzleFlashGraphic, barrel[level][weapon]);
      EXPECT_EQ(MuzzleFlashTime, 6);
    }
  }
  for (int16_t code : {-1, 24, 31, 32767}) EXPECT_EQ(GetWeaponCooldown(code), 64) << code;
  WeaponLevel[7] = 3;  // code 31
  SelectMuzzleFlash();
  EXPECT_EQ(MuzzleFlashGraphic, 25);
}

// ---- firing ----------------------------------------------------------------------------------

TEST_F(WeaponsTest, EveryGunFiresItsShotIntoItsSlots) {
  struct Case {
    int16_t weapon;
    int32_t kind;
    int16_t slot;
    int16_t cooldownAfter;  // level 1; the bursts of rifle and missiles leave it at 0
    int16_t fireDelayAfter;
    int shots;
  };
  const Case cases[] = {
      {HANDGUN, HANDGUN_BULLET, 0, 13, 0, 1},        {RIFLE, RIFLE_BULLET, 0, 0, 4, 1},
      {SHOTGUN, SHOTGUN_PELLET, 0, 24, 0, 8},        {GRENADE_LAUNCHER, GRENADE, 48, 38, 0, 1},
      {ROCKET_LAUNCHER, ROCKET, 48, 36, 0, 1},       {MISSILE_LAUNCHER, MISSILE, 0, 0, 8, 1},
      {LIGHTNING_GUN, LIGHTNING_BEAM, 0, 114, 0, 1}, {RAILGUN, RAIL_SHOT, 0, 56, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    SetUp();
    CurrentWeapon = c.weapon;
    WeaponAmmo[c.weapon] = 5;
    WeaponAmmo[HANDGUN] = 10;
    WeaponLevel[c.weapon] = 1;
    EXPECT_EQ(Frame({.shot = true}), c.shots);
    EXPECT_EQ(Shots.kind[c.slot], c.kind);
    EXPECT_EQ(Shots.level[c.slot], 2);  // weapon level + 1
    EXPECT_EQ(WeaponAmmo[c.weapon], c.weapon == HANDGUN ? 10 : 4);
    EXPECT_EQ(PlayerRecoil, 6.0);
    EXPECT_EQ(WeaponCooldown[c.weapon + 8], c.cooldownAfter);
    EXPECT_EQ(WeaponFireDelay, c.fireDelayAfter);
  }
}

TEST_F(WeaponsTest, ShotgunSpreadGrowsWithItsLevelAndDrawsOneNumberPerPellet) {
  struct Pellet {
    int modulus, base;
  };
  const Pellet order[10] = {{13, -41}, {13, 29}, {13, -27}, {13, 15}, {13, -13},
                            {13, 1},   {27, -27}, {27, 1},  {27, -41}, {27, 15}};
  for (int16_t level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    SetUp();
    CurrentWeapon = SHOTGUN;
    WeaponAmmo[SHOTGUN] = 9;
    WeaponLevel[SHOTGUN] = level;
    Shots.state[4] = SHOT_ACTIVE;  // the first block is taken: the pellets go to 10-19
    SeedGameRandom(77);
    std::vector<int32_t> draws;
    std::vector<uint32_t> stateAfter;
    for (int i = 0; i < 11; ++i) {
      draws.push_back(GameRandom());
      stateAfter.push_back(GameRandomState);
    }
    SeedGameRandom(77);
    Hold(PAD_SHOT, true);
    ++FrameCounter;
    UpdatePlayerWeapons();
    const int pellets = 6 + 2 * level;
    for (int i = 0; i < 10; ++i) {
      const int16_t slot = static_cast<int16_t>(10 + i);
      if (i >= pellets) {
        EXPECT_EQ(Shots.state[slot], SHOT_FREE) << i;
        continue;
      }
      ASSERT_EQ(Shots.kind[slot], SHOTGUN_PELLET) << i;
      EXPECT_EQ(Shots.muzzleAngleOffset[slot], draws[i] % order[i].modulus + order[i].base) << i;
    }
    EXPECT_EQ(WeaponAmmo[SHOTGUN], 8);  // one shell for the whole spread
    // One draw per pellet, then one for the toss of the casing.
    EXPECT_EQ(GameRandomState, stateAfter[pellets]);
  }
}

TEST_F(WeaponsTest, GunWithoutAFreeSlotDoesNotFireOrSpendAmmunition) {
  for (int slot = 0; slot < 48; ++slot) Shots.state[slot] = SHOT_ACTIVE;
  CurrentWeapon = RIFLE;
  WeaponAmmo[RIFLE] = 50;
  Hold(PAD_SHOT, true);
  ++FrameCounter;
  UpdatePlayerWeapons();
  EXPECT_EQ(WeaponAmmo[RIFLE], 50);
  EXPECT_EQ(WeaponCooldown[RIFLE], 0);
  EXPECT_EQ(WeaponFireDelay, 4);  // the rifle's beat runs even so
  EXPECT_EQ(PlayerRecoil, 0.0);
}

TEST_F(WeaponsTest, TapShorterThanTheCooldownFiresWhenItEndsIfWithin12Frames) {
  struct Case {
    int tapFrame;  // frames after the first shot
    bool fires;
  };
  // The handgun's cooldown of 16 ends 16 frames after a shot; a tap keeps
  // the trigger pulled for 12 frames.
  const Case cases[] = {{2, false}, {4, false}, {5, true}, {10, true}, {15, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tapFrame);
    SetUp();
    std::vector<int> fired;
    for (int i = 0; i <= 40; ++i) {
      if (Frame({.shot = i == 0 || i == c.tapFrame}) > 0) fired.push_back(i);
    }
    if (c.fires) {
      EXPECT_EQ(fired, (std::vector<int>{0, 16}));
    } else {
      EXPECT_EQ(fired, (std::vector<int>{0}));
    }
  }
}

TEST_F(WeaponsTest, RifleBurstBrokenOffAfterFiveShotsResumesWithSevenMore) {
  CurrentWeapon = RIFLE;
  WeaponAmmo[RIFLE] = 600;
  // Holding SHOT 9 frames, the trigger lets go 12 frames later: 5 shots.
  std::vector<int> first;
  for (int i = 0; i < 40; ++i) {
    if (Frame({.shot = i < 9}) > 0) first.push_back(i);
  }
  EXPECT_EQ(first, (std::vector<int>{0, 4, 8, 12, 16}));
  EXPECT_EQ(WeaponBurstCount[RIFLE], 5);
  const std::vector<int> second = FiringFrames(61, {.shot = true});
  // Seven more, 4 frames apart; then the cooldown of 36 holds.
  EXPECT_EQ(second, (std::vector<int>{0, 4, 8, 12, 16, 20, 24, 60}));
}

TEST_F(WeaponsTest, MissileBurstOfEightThenTheCooldown) {
  CurrentWeapon = MISSILE_LAUNCHER;
  WeaponAmmo[MISSILE_LAUNCHER] = 60;
  const std::vector<int> fired = FiringFrames(160, {.shot = true});
  // Eight launches 8 frames apart, then the cooldown of 100.
  EXPECT_EQ(fired, (std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56, 156}));
  EXPECT_EQ(MissileLaunchIndex, 2);  // nine launches through indices 0-6
}

// ---- empty weapons and switching ----------------------------------------------------------------

TEST_F(WeaponsTest, EmptiedGunGivesWayToTheHandgunOnTheNextFrame) {
  CurrentWeapon = RAILGUN;
  WeaponAmmo[RAILGUN] = 1;
  WeaponLevel[RAILGUN] = 2;
  EXPECT_EQ(Frame({.shot = true}), 1);
  EXPECT_EQ(WeaponAmmo[RAILGUN], 0);
  EXPECT_EQ(CurrentWeapon, RAILGUN);
  Frame();
  EXPECT_EQ(CurrentWeapon, HANDGUN);
  EXPECT_EQ(WeaponSwitchAnim, 2);
  EXPECT_EQ(PreviousWeaponCode, RAILGUN + 16);
  EXPECT_EQ(WeaponFireDelay, 32);
  EXPECT_EQ(WeaponSwitchLock, 32);
}

TEST_F(WeaponsTest, EmptiedLightningGunIsKeptUntilItsBeamHasDied) {
  CurrentWeapon = LIGHTNING_GUN;
  WeaponAmmo[LIGHTNING_GUN] = 1;
  EXPECT_EQ(Frame({.shot = true}), 1);
  EXPECT_EQ(LightningCharge, 128);
  // The charge falls by 2 a frame: below 1 on the 64th frame.
  int switchedAt = -1;
  for (int i = 1; i <= 80 && switchedAt < 0; ++i) {
    Frame();
    if (CurrentWeapon != LIGHTNING_GUN) switchedAt = i;
  }
  EXPECT_EQ(switchedAt, 64);
  EXPECT_EQ(CurrentWeapon, HANDGUN);
}

TEST_F(WeaponsTest, WheelAndButtonsSkipEmptyAndUnownedWeapons) {
  // Handgun, rifle not owned, shotgun empty, grenades, rocket not owned,
  // missiles, lightning gun and railgun not owned.
  const int16_t ammo[8] = {10, -1, 0, 5, -1, 7, -1, -1};
  struct Case {
    const char* name;
    int16_t from;
    Input input;
    int16_t want;
  };
  const Case cases[] = {
      {"wheel toward the player: next", HANDGUN, {.wheel = -1}, GRENADE_LAUNCHER},
      {"wheel away: previous, wrapping", HANDGUN, {.wheel = 2}, MISSILE_LAUNCHER},
      {"NEXT", GRENADE_LAUNCHER, {.next = true}, MISSILE_LAUNCHER},
      {"NEXT wrapping to the handgun", MISSILE_LAUNCHER, {.next = true}, HANDGUN},
      {"PREVIOUS", MISSILE_LAUNCHER, {.previous = true}, GRENADE_LAUNCHER},
      {"PREVIOUS beats NEXT", GRENADE_LAUNCHER, {.next = true, .previous = true}, HANDGUN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (int w = 0; w < 8; ++w) WeaponAmmo[w] = ammo[w];
    CurrentWeapon = c.from;
    Frame(c.input);
    EXPECT_EQ(CurrentWeapon, c.want);
    EXPECT_EQ(WeaponSwitchAnim, 2);
  }
}

TEST_F(WeaponsTest, NoSwitchByWheelOrButtonsDuringTheStageClear) {
  WeaponAmmo[RIFLE] = 10;
  StageClearFlag = 1;
  Frame({.next = true, .wheel = -1});
  EXPECT_EQ(CurrentWeapon, HANDGUN);
}

TEST_F(WeaponsTest, SwitchingWithoutAnyAmmunitionStopsAfterOneRoundOnTheHandgun) {
  // A damaged save: even the handgun has no rounds, nothing else is owned.
  struct Case {
    const char* name;
    int16_t ammo[8];
    int16_t from;
    int16_t want;
  };
  const Case cases[] = {
      {"nothing anywhere", {0, -1, -1, -1, -1, -1, -1, -1}, HANDGUN, HANDGUN},
      {"only the shotgun", {0, -1, 4, -1, -1, -1, -1, -1}, HANDGUN, SHOTGUN},
      {"only the gun in hand", {0, 3, -1, -1, -1, -1, -1, -1}, RIFLE, RIFLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (int w = 0; w < 8; ++w) WeaponAmmo[w] = c.ammo[w];
    CurrentWeapon = c.from;
    Frame({.next = true});
    EXPECT_EQ(CurrentWeapon, c.want);
    Frame();
    Frame({.previous = true});
    EXPECT_EQ(CurrentWeapon, c.want);
  }
}

TEST_F(WeaponsTest, NumberKeysTakeOnlyWeaponsWithAmmunition) {
  WeaponAmmo[RIFLE] = 30;
  WeaponAmmo[SHOTGUN] = 0;
  struct Case {
    int key;
    int16_t want;
  };
  const Case cases[] = {{GRENADE_LAUNCHER, HANDGUN}, {SHOTGUN, HANDGUN}, {RIFLE, RIFLE}, {RIFLE, RIFLE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Frame({.selectWeapon = c.key});
    Frame();
    EXPECT_EQ(CurrentWeapon, c.want);
  }
  EXPECT_EQ(PreviousWeaponCode, HANDGUN);
}

TEST_F(WeaponsTest, SwitchPutsTheOldGunAwayRaisesTheNewOneAndHoldsFire) {
  WeaponAmmo[RAILGUN] = 5;
  WeaponLevel[RAILGUN] = 1;
  std::vector<int16_t> anim;
  std::vector<int> fired;
  for (int i = 0; i < 70; ++i) {
    if (Frame({.shot = true, .selectWeapon = i == 0 ? RAILGUN : -1}) > 0) fired.push_back(i);
    anim.push_back(WeaponSwitchAnim);
    if (i == 23) {
      EXPECT_EQ(MuzzleFlashGraphic, 32);
    }
    if (i == 24) {
      EXPECT_EQ(WeaponFlash, 255);
      EXPECT_EQ(MuzzleFlashGraphic, 28);  // the railgun's level-1 barrel
    }
  }
  for (int i = 0; i < 24; ++i) EXPECT_EQ(anim[i], 2) << i;
  for (int i = 24; i < 32; ++i) EXPECT_EQ(anim[i], 1) << i;
  for (int i = 32; i < 70; ++i) EXPECT_EQ(anim[i], 0) << i;
  // 32 frames of switch, then the lock of 32 counts down before the
  // trigger is taken again.
  ASSERT_FALSE(fired.empty());
  EXPECT_EQ(fired.front(), 63);
  EXPECT_EQ(PreviousWeaponCode, HANDGUN);
}

// ---- the trigger --------------------------------------------------------------------------------

TEST_F(WeaponsTest, AfterResumeAHeldShotFiresOnlyOnceReleased) {
  VirtualPad[PadBindings[PAD_SHOT]] = 40;  // held through the pause menu
  SwallowFireUntilRelease = 1;
  EXPECT_TRUE(FiringFrames(30, {.shot = true}).empty());
  EXPECT_EQ(SwallowFireUntilRelease, 1);
  Frame();
  EXPECT_EQ(SwallowFireUntilRelease, 0);
  EXPECT_EQ(Frame({.shot = true}), 1);
}

TEST_F(WeaponsTest, NothingFiresDuringTheStagesFirst30Frames) {
  FrameCounter = 0;
  EXPECT_TRUE(FiringFrames(29, {.shot = true}).empty());
  EXPECT_EQ(FiringFrames(1, {.shot = true}).size(), 1u);
}

TEST_F(WeaponsTest, ScriptedScenesDropTheWheelAndReleaseTheTrigger) {
  WeaponAmmo[RIFLE] = 10;
  TriggerHold = 12;
  LightningCharge = 20;
  ControlMode = 1;
  EXPECT_EQ(Frame({.shot = true, .wheel = -1}), 0);
  EXPECT_EQ(TriggerHold, 0);
  EXPECT_EQ(LightningCharge, 15);
  ControlMode = 0;
  Frame();
  EXPECT_EQ(CurrentWeapon, HANDGUN);  // the wheel step was dropped
}

// ---- the blade --------------------------------------------------------------------------------

TEST_F(WeaponsTest, BladeSlashesTheWayTheMechFaces) {
  struct Case {
    int16_t pose;
    int32_t kind;
  };
  const Case cases[] = {{0, BLADE_SLASH}, {1, BLADE_SLASH}, {2, BLADE_SLASH_REVERSE}, {3, BLADE_SLASH_REVERSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pose);
    SetUp();
    PlayerPose = c.pose;
    Hold(PAD_BLADE, true);
    ++FrameCounter;
    UpdatePlayerWeapons();
    EXPECT_EQ(Shots.kind[kBladeSlot], c.kind);
    EXPECT_EQ(Shots.state[kBladeSlot], SHOT_SPAWNED);
    EXPECT_EQ(Shots.x[kBladeSlot], 320);
    EXPECT_EQ(Shots.y[kBladeSlot], 192);
    EXPECT_EQ(BladeFrame, 0);
  }
}

TEST_F(WeaponsTest, BladeSilencesTheGunsAndPausesTheirCooldown) {
  EXPECT_EQ(Frame({.shot = true}), 1);  // handgun: cooldown 16
  Frame({.shot = true, .blade = true});
  EXPECT_EQ(BladeTimer, 23);
  const int16_t cooldown = WeaponCooldown[HANDGUN];
  std::vector<int> fired;
  for (int i = 0; i < 80; ++i) {
    if (Frame({.shot = true, .blade = true}) > 0) fired.push_back(i);  // the blade press is held
    if (i < 22) {
      EXPECT_EQ(WeaponCooldown[HANDGUN], cooldown) << i;
    }
  }
  // The blade runs 24 frames in all, then 32 frames of fire delay.
  ASSERT_FALSE(fired.empty());
  EXPECT_EQ(fired.front(), 22 + 32);
  EXPECT_EQ(Shots.kind[kBladeSlot], BLADE_SLASH_REVERSE);
}

TEST_F(WeaponsTest, BladeCannotSwingAgainWhileItRuns) {
  Frame({.blade = true});
  Frame();
  Shots.state[kBladeSlot] = SHOT_FREE;
  Frame({.blade = true});
  EXPECT_EQ(Shots.state[kBladeSlot], SHOT_FREE);
  EXPECT_EQ(BladeTimer, 21);
}

// ---- a generated stage ------------------------------------------------------------------

// A 24 x 16 stage written as map files and loaded: a floor at row 12 and a
// wall at column 18 (x 576-608), a gate placed at run time in column 14.
class WeaponsInStageTest : public stage_test::HeadlessStageTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeadlessStageTest::SetUp());
    CurrentDifficulty = 2;
    SeVolume = 0;
    MusicVolume = 0;
    FmfImage map = stage_test::EmptyStageMap(24, 16);
    FillFmfImageRect(map, kStageLayerMarker, 0, 12, 24, 4, EncodeFmfChip(1));
    FillFmfImageRect(map, kStageLayerMarker, 18, 0, 1, 12, EncodeFmfChip(1));
    SetFmfImageCell(map, kStageLayerMarker, 3, 10, EncodeFmfChip(128));
    ASSERT_NO_FATAL_FAILURE(stage_test::WriteStage(2, map));
    ASSERT_TRUE(LoadStage(2));
    for (int16_t row = 0; row < 12; ++row) SetTile(14, row, kPlacedTile + 1);
    ArmTheMech();
  }
};

TEST_F(WeaponsInStageTest, EveryGunAndTheBladeFireAndTheirShotsRunOut) {
  struct Case {
    const char* name;
    int16_t weapon;  // -1 the blade
    int16_t aim;
  };
  const Case cases[] = {{"handgun", HANDGUN, 0},          {"rifle", RIFLE, 0},
                        {"shotgun", SHOTGUN, 0},          {"grenade", GRENADE_LAUNCHER, 960},
                        {"rocket", ROCKET_LAUNCHER, 0},   {"missile", MISSILE_LAUNCHER, 0},
                        {"lightning gun", LIGHTNING_GUN, 0}, {"railgun", RAILGUN, 0},
                        {"blade", -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArmTheMech();
    PlayerAimAngle = c.aim;
    for (int w = 1; w < 8; ++w) WeaponAmmo[w] = 10;
    if (c.weapon >= 0) CurrentWeapon = c.weapon;
    const int fired = Frame({.shot = c.weapon >= 0, .blade = c.weapon < 0});
    EXPECT_GE(fired, 1);
    // The shots fly past the gate, stop at the wall, burst or blast there,
    // and every slot is free again within four seconds.
    double farthest = 0;
    bool blasted = false;
    for (int i = 0; i < 240; ++i) {
      Frame();
      for (int slot = 0; slot < 97; ++slot) {
        if (Shots.state[slot] == SHOT_FREE) continue;
        const double x = Shots.beam[slot] ? Shots.beamEndX[slot] : Shots.x[slot];
        if (Shots.kind[slot] != RAIL_TRAIL && Shots.kind[slot] != BEAM_SEGMENT) {
          farthest = std::max(farthest, x);
        }
        blasted |= Shots.kind[slot] == GRENADE_BLAST;
      }
    }
    if (c.weapon == GRENADE_LAUNCHER || c.weapon == ROCKET_LAUNCHER) {
      EXPECT_TRUE(blasted);
    }
    const bool straight = c.weapon == HANDGUN || c.weapon == RIFLE || c.weapon == SHOTGUN ||
                          c.weapon == ROCKET_LAUNCHER || c.weapon == LIGHTNING_GUN || c.weapon == RAILGUN;
    if (straight) {
      EXPECT_GE(farthest, 576);
      EXPECT_LT(farthest, 576 + 40);
    }
    for (int slot = 0; slot < 97; ++slot) EXPECT_EQ(Shots.state[slot], SHOT_FREE) << slot;
    EXPECT_EQ(BladeFrame, -1);
  }
}

}  // namespace
