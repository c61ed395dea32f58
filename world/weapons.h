// The mech's guns and blade: which gun is in hand, ammunition, maximum and
// level of each, cooldowns and bursts, the switch animation, the gun mount
// and the blade's slash. Weapon ids: 0 HANDGUN, 1 RIFLE, 2 SHOTGUN,
// 3 GRENADE, 4 ROCKET, 5 MISSILE, 6 LIGHTNING GUN, 7 RAILGUN; a gun at a
// level has a weapon code 0-23, its row's picture cell.
#pragma once

#include <cstdint>
#include <iterator>

#include "core/game_state.h"
#include "core/settings.h"

// The launchers carry the word so as not to share a name with the shots
// they fire (GRENADE, ROCKET, MISSILE of the shot pool).
enum WeaponId : int16_t {
  HANDGUN = 0,
  RIFLE = 1,
  SHOTGUN = 2,
  GRENADE_LAUNCHER = 3,
  ROCKET_LAUNCHER = 4,
  MISSILE_LAUNCHER = 5,
  LIGHTNING_GUN = 6,
  RAILGUN = 7,
};
inline constexpr int16_t kMaxWeaponLevel = kWeaponLevelCount - 1;

// One row per gun: what a new mech carries and how each level fires.
struct WeaponRow {
  int16_t maxAmmo;
  // At a new game; -1 = not owned.
  int16_t startAmmo;
  // Frames between shots, by level.
  int16_t cooldown[kWeaponLevelCount];
  // How far the muzzle lies along the aim from the gun pivot, by level.
  int16_t barrelLength[kWeaponLevelCount];
  // The gun's cell, by level, in the pictures of 2 x 12 cells that show the
  // guns (the arm holding it, the panel icon, the name label, the item lying
  // in the stage). It is also the gun's weapon code and item type.
  int16_t pictureCell[kWeaponLevelCount];
  // The KeyBindings entry of the key that puts the gun in hand.
  KeyAction selectKey;
};
inline constexpr WeaponRow kWeaponTable[kWeaponIdCount] = {
    // max, start, cooldown by level, barrel by level, picture cell by level, key
    {10, 10, {16, 13, 10}, {34, 34, 34}, {0, 8, 16}, KEY_SELECT_HANDGUN},  // never runs dry
    {600, -1, {36, 28, 20}, {43, 42, 42}, {1, 9, 17}, KEY_SELECT_RIFLE},
    {80, -1, {28, 24, 20}, {38, 37, 37}, {2, 10, 18}, KEY_SELECT_SHOTGUN},
    {40, -1, {44, 38, 32}, {32, 32, 32}, {3, 11, 19}, KEY_SELECT_GRENADE},
    {40, -1, {40, 36, 32}, {32, 38, 38}, {4, 12, 20}, KEY_SELECT_ROCKET},
    {60, -1, {100, 80, 60}, {32, 32, 32}, {5, 13, 21}, KEY_SELECT_MISSILE},
    {30, -1, {128, 114, 100}, {36, 37, 32}, {6, 14, 22}, KEY_SELECT_LIGHTNING},
    {30, -1, {64, 56, 48}, {32, 28, 37}, {7, 15, 23}, KEY_SELECT_RAILGUN},
};
// The gun and level whose picture cell (weapon code, item type) is `code`;
// false when no gun has that cell.
bool FindWeaponOfCode(int32_t code, int16_t* weapon, int16_t* level);
// The picture cell of a gun at a level; -1 for a gun or level outside the table.
int16_t GetWeaponCode(int16_t weapon, int16_t level);

// The blade's eight hit rings along the slash, as a new mech has them.
inline constexpr int kBladeRings = 8;
inline constexpr int16_t kBladeRingRadiusStart[kBladeRings] = {16, 16, 16, 16, 16, 16, 38, 30};
inline constexpr int16_t kBladeRingDistanceStart[kBladeRings] = {-7, 21, 49, 74, 81, 79, 20, 48};
inline constexpr int16_t kBladeRingSideStart[kBladeRings] = {55, 54, 45, 31, 16, 0, 34, 16};

inline int16_t CurrentWeapon = 0;
// Each gun's maximum and ammunition, from its row of the table until a new
// game sets them again (the save checks read them before any game starts).
// A gun added to the table must add its entry here: the length is checked.
inline int16_t WeaponMaxAmmo[] = {
    kWeaponTable[0].maxAmmo, kWeaponTable[1].maxAmmo, kWeaponTable[2].maxAmmo,
    kWeaponTable[3].maxAmmo, kWeaponTable[4].maxAmmo, kWeaponTable[5].maxAmmo,
    kWeaponTable[6].maxAmmo, kWeaponTable[7].maxAmmo};
static_assert(std::size(WeaponMaxAmmo) == kWeaponIdCount, "one maximum per gun of the table");
// Ammunition per weapon, -1 = not owned; the handgun's is never used up.
inline int16_t WeaponAmmo[] = {
    kWeaponTable[0].startAmmo, kWeaponTable[1].startAmmo, kWeaponTable[2].startAmmo,
    kWeaponTable[3].startAmmo, kWeaponTable[4].startAmmo, kWeaponTable[5].startAmmo,
    kWeaponTable[6].startAmmo, kWeaponTable[7].startAmmo};
static_assert(std::size(WeaponAmmo) == kWeaponIdCount, "one ammunition count per gun of the table");
// Level 0-2 (shown as LEVEL1-3).
inline int16_t WeaponLevel[kWeaponIdCount] = {};

// ---- firing ----------------------------------------------------------------

// Frames until each weapon code may fire again, and the shots of its burst.
inline int16_t WeaponCooldown[kWeaponCodeCount] = {};
inline int16_t WeaponBurstCount[kWeaponCodeCount] = {};
// Frames until any shot may start.
inline int16_t WeaponFireDelay = 0;
// 0 none, 2 putting the old weapon away, 1 raising the new one.
inline int16_t WeaponSwitchAnim = 0;
// 32 at a switch; counts down once the switch animation is over; the trigger
// is ignored while above 0.
inline int16_t WeaponSwitchLock = 0;
// 12 on every frame the SHOT input is accepted, -1 a frame; the gun fires
// while it is above 0.
inline int16_t TriggerHold = 0;
// Code of the weapon being put away (shown during the switch), -1 none.
inline int16_t PreviousWeaponCode = -1;
// Flash of the weapon picture: 255 when the new weapon comes up, -8 a frame.
inline int16_t WeaponFlash = 0;
// The muzzle lies MuzzleFlashGraphic px along the aim from the gun pivot and
// MuzzleFlashTime px to the side of the barrel line; a stage starts with the
// mount's own muzzle until the gun in hand is looked up.
inline constexpr int16_t kMountBarrelLength = 32;
inline constexpr int16_t kMuzzleSide = 6;
inline int16_t MuzzleFlashGraphic = kMountBarrelLength;
inline int16_t MuzzleFlashTime = kMuzzleSide;
// 128 after a lightning-gun shot; the beam lives while it is above 2.
inline int16_t LightningCharge = 0;
// Launch index 0-6 of the next missile.
inline int16_t MissileLaunchIndex = 0;

// ---- gun mount (computed each frame by the world step) ----------------------

inline double ShoulderX = 0.0;
inline double ShoulderY = 0.0;
// The shoulder's place on the body before the body's tilt turns it: 3 px
// toward the side the mech faces, 12 px above its centre.
inline constexpr int16_t kShoulderOffsetStart[2] = {3, -12};
inline int16_t ShoulderOffset[2] = {kShoulderOffsetStart[0], kShoulderOffsetStart[1]};
inline double GunPivotX = 0.0;
inline double GunPivotY = 0.0;

// ---- blade -----------------------------------------------------------------

// 24 at a blade swing, -1 a frame; no gun fires while it runs.
inline int16_t BladeTimer = 0;
// Written by the slash: its direction -1/0/1 and its frame, -1 when none.
inline int16_t BladeDirection = 0;
inline int16_t BladeFrame = -1;
// Start angle of a new slash (448 facing left, 64 facing right) and the
// current slash angle.
inline int16_t BladeArcAngle[2] = {};
// Where the slash sits: the mech's first hit circle, 8 px lower.
inline double BladeOriginX = 0.0;
inline double BladeOriginY = 0.0;
// The slash's eight hit rings (sides take the facing's sign), as a new mech
// has them until a new game sets them again.
inline int16_t BladeRingRadius[] = {
    kBladeRingRadiusStart[0], kBladeRingRadiusStart[1], kBladeRingRadiusStart[2],
    kBladeRingRadiusStart[3], kBladeRingRadiusStart[4], kBladeRingRadiusStart[5],
    kBladeRingRadiusStart[6], kBladeRingRadiusStart[7]};
inline int16_t BladeRingDistance[] = {
    kBladeRingDistanceStart[0], kBladeRingDistanceStart[1], kBladeRingDistanceStart[2],
    kBladeRingDistanceStart[3], kBladeRingDistanceStart[4], kBladeRingDistanceStart[5],
    kBladeRingDistanceStart[6], kBladeRingDistanceStart[7]};
inline int16_t BladeRingSide[] = {
    kBladeRingSideStart[0], kBladeRingSideStart[1], kBladeRingSideStart[2],
    kBladeRingSideStart[3], kBladeRingSideStart[4], kBladeRingSideStart[5],
    kBladeRingSideStart[6], kBladeRingSideStart[7]};
static_assert(std::size(BladeRingRadius) == kBladeRings && std::size(BladeRingDistance) == kBladeRings &&
                  std::size(BladeRingSide) == kBladeRings,
              "one entry per blade ring");

// The guns and blade of a new game: the handgun in hand, every gun's
// ammunition, maximum and level from the weapon table, the blade's rings.
void ResetWeaponsForNewGame();
// Each stage start: the guns' timers, the switch and the blade at rest, the
// gun mount and its muzzle as declared. The start angle of the next slash is
// kept.
void ResetWeaponsForStage();
// One frame of weapon selection, firing and the blade (while the mech has
// hit points).
void UpdatePlayerWeapons();
// Frames a weapon code waits after a shot; 64 for codes outside 0-23.
int16_t GetWeaponCooldown(int16_t code);
// MuzzleFlashGraphic := the barrel length of the weapon in hand (25 for a
// code outside 0-23), MuzzleFlashTime := 6.
void SelectMuzzleFlash();
// The code of the weapon in hand, id + 8 x level; -1 when the record holds no
// valid weapon.
int16_t GetCurrentWeaponCode();
