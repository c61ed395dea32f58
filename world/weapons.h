// The mech's guns: which one is in hand, ammunition, maximum and level of
// each. Weapon ids: 0 HANDGUN, 1 RIFLE, 2 SHOTGUN, 3 GRENADE, 4 ROCKET,
// 5 MISSILE, 6 LIGHTNING GUN, 7 RAILGUN.
#pragma once

#include <cstdint>

inline int16_t CurrentWeapon = 0;
inline int16_t WeaponMaxAmmo[8] = {10, 600, 80, 40, 40, 60, 30, 30};
// Ammunition per weapon, -1 = not owned.
inline int16_t WeaponAmmo[8] = {10, -1, -1, -1, -1, -1, -1, -1};
// Level 0-2 (shown as LEVEL1-3).
inline int16_t WeaponLevel[8] = {};

// Brightness of the muzzle flash on the mech, falling by 8 a frame.
inline int16_t WeaponFlash = 0;

// One frame of weapon selection, firing and the blade.
void UpdatePlayerWeapons();
