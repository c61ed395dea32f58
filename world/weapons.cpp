// The mech's guns and blade.
#include "world/weapons.h"

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/sound.h"
#include "platform/input.h"
#include "world/effects.h"
#include "world/player.h"
#include "world/shots.h"

namespace {

// A code outside the table waits this long and has this barrel length.
constexpr int16_t kCooldownOutsideTable = 64;
constexpr int16_t kBarrelOutsideTable = 25;

// A press of SHOT keeps the trigger pulled this many frames, so a tap during
// the cooldown still fires once it ends.
constexpr int16_t kTriggerHoldFrames = 12;
// A weapon switch: 24 frames putting the old weapon away, 8 raising the new.
constexpr int16_t kSwitchFrames = 32;
constexpr int16_t kSwitchRaiseFrames = 8;
constexpr int16_t kBladeFrames = 24;
// Shots a burst fires before the cooldown holds.
constexpr int16_t kRifleBurst = 12;
constexpr int16_t kMissileBurst = 8;
constexpr int16_t kLightningCharge = 128;
constexpr double kRecoil = 6.0;

bool IsPadPressed(int action) { return GetPadHoldCount(PadBindings[action]) == 1; }
bool IsPadHeld(int action) { return GetPadHoldCount(PadBindings[action]) >= 1; }

bool IsValidWeapon(int weapon) { return weapon >= 0 && weapon < kWeaponIdCount; }

// The weapon in hand has nothing left to fire. The handgun never runs dry,
// and the lightning gun is kept until its beam has died.
bool IsCurrentWeaponEmpty() {
  if (!IsValidWeapon(CurrentWeapon)) return true;
  if (CurrentWeapon == HANDGUN) return false;
  if (WeaponAmmo[CurrentWeapon] > 0) return false;
  return CurrentWeapon != LIGHTNING_GUN || LightningCharge < 1;
}

// Steps through the weapons (-1 previous, +1 next, wrapping) to the first with
// ammunition. Unowned weapons (-1) are never reached. After one full round
// without any, the handgun is taken.
int16_t StepToWeaponWithAmmo(int16_t from, int step) {
  int16_t weapon = from;
  for (int tried = 0; tried < kWeaponIdCount; ++tried) {
    weapon = static_cast<int16_t>((weapon + step + kWeaponIdCount) % kWeaponIdCount);
    if (WeaponAmmo[weapon] >= 1) return weapon;
  }
  return HANDGUN;
}

int16_t WeaponCodeOf(int16_t weapon) {
  if (!IsValidWeapon(weapon)) return -1;
  return GetWeaponCode(weapon, WeaponLevel[weapon]);
}

void StartWeaponSwitch(int16_t oldWeapon) {
  TriggerHold = 0;
  WeaponFireDelay = kSwitchFrames;
  if (WeaponSwitchAnim == 0) PreviousWeaponCode = WeaponCodeOf(oldWeapon);
  WeaponSwitchAnim = 2;
  WeaponSwitchLock = kSwitchFrames;
  PlaySoundEffect(SE_WEAPON_CHANGE);
}

int16_t FindFreeShotSlot(int16_t first, int16_t end) {
  for (int16_t slot = first; slot < end; ++slot) {
    if (Shots.state[slot] == SHOT_FREE) return slot;
  }
  return -1;
}

// The first of the blocks of ten at 0, 10, 20, 30 and 40 whose slots are all
// free (the last block reaches two slots into the grenades' range).
int16_t FindFreeShotgunBlock() {
  for (int16_t block = 0; block <= 40; block += 10) {
    bool free = true;
    for (int16_t slot = block; slot < block + 10 && free; ++slot) free = Shots.state[slot] == SHOT_FREE;
    if (free) return block;
  }
  return -1;
}

// A spent case flies out behind the gun.
void EjectCasing() {
  const bool facingLeft = PlayerPose == 0;
  const double x = facingLeft ? PlayerX + 8 : PlayerX - 8;
  const int16_t toss = static_cast<int16_t>(GameRandom() % 17);
  const int16_t angle = static_cast<int16_t>((facingLeft ? 824 : 696) + toss);
  SpawnEffectAlignedAtFrame(EFFECT_CASING, x, PlayerY, angle, 3.6, 0, 0);
}

// One pull of the trigger with the gun in hand. Returns whether it fired.
bool FireGun(int16_t weapon, int16_t level) {
  const double barrel = MuzzleFlashGraphic;
  const double side = MuzzleFlashTime;
  switch (weapon) {
    case HANDGUN: {
      const int16_t slot = FindFreeShotSlot(0, kPlayerGunSlotsEnd);
      if (slot < 0) return false;
      FirePlayerShot(slot, HANDGUN_BULLET, level, barrel, side, 0);
      return true;
    }
    case RIFLE: {
      WeaponFireDelay = 4;
      const int16_t slot = FindFreeShotSlot(0, kPlayerGunSlotsEnd);
      if (slot < 0) return false;
      FirePlayerShot(slot, RIFLE_BULLET, level, barrel, side, 0);
      return true;
    }
    case SHOTGUN: {
      const int16_t block = FindFreeShotgunBlock();
      if (block < 0) return false;
      // The spread: six pellets, two more at each level above the first.
      struct Pellet {
        int16_t modulus, offset;
      };
      static constexpr Pellet kPellets[10] = {{13, -41}, {13, 29}, {13, -27}, {13, 15}, {13, -13},
                                              {13, 1},   {27, -27}, {27, 1},  {27, -41}, {27, 15}};
      const int pellets = 6 + 2 * (level - 1);
      for (int i = 0; i < pellets && i < 10; ++i) {
        const int32_t r = GameRandom();
        const auto offset = static_cast<int16_t>(r % kPellets[i].modulus + kPellets[i].offset);
        FirePlayerShot(static_cast<int16_t>(block + i), SHOTGUN_PELLET, level, barrel, side, offset);
      }
      return true;
    }
    case GRENADE_LAUNCHER:
    case ROCKET_LAUNCHER: {
      const int16_t slot = FindFreeShotSlot(kHeavyShotSlotsFirst, kHeavyShotSlotsEnd);
      if (slot < 0) return false;
      FirePlayerShot(slot, weapon == GRENADE_LAUNCHER ? GRENADE : ROCKET, level, barrel, side, 0);
      return true;
    }
    case MISSILE_LAUNCHER: {
      const int16_t slot = FindFreeShotSlot(0, kPlayerGunSlotsEnd);
      if (slot < 0) return false;
      WeaponFireDelay = 8;
      FirePlayerShot(slot, MISSILE, level, barrel, side, 0);
      return true;
    }
    case LIGHTNING_GUN: {
      // One beam at a time: a new one waits until the last has died.
      if (LightningCharge > 0) return false;
      const int16_t slot = FindFreeShotSlot(0, kPlayerGunSlotsEnd);
      if (slot < 0) return false;
      const int32_t r = GameRandom();
      FirePlayerShot(slot, LIGHTNING_BEAM, level, barrel, side, static_cast<int16_t>(r % 13 - 41));
      LightningCharge = kLightningCharge;
      return true;
    }
    case RAILGUN: {
      const int16_t slot = FindFreeShotSlot(0, kPlayerGunSlotsEnd);
      if (slot < 0) return false;
      FirePlayerShot(slot, RAIL_SHOT, level, barrel, side, 0);
      return true;
    }
    default:
      return false;
  }
}

void FireCurrentWeapon(int16_t code) {
  const int16_t weapon = CurrentWeapon;
  if (WeaponAmmo[weapon] < 1) return;
  const auto level = static_cast<int16_t>(WeaponLevel[weapon] + 1);
  if (!FireGun(weapon, level)) return;

  PlayerRecoil = kRecoil;
  WeaponCooldown[code] = GetWeaponCooldown(code);
  if (weapon != HANDGUN) --WeaponAmmo[weapon];
  // The rifle and the missile launcher fire bursts: the cooldown holds only
  // once the burst is complete. A burst broken off resumes where it stopped.
  if (weapon == RIFLE || weapon == MISSILE_LAUNCHER) {
    ++WeaponBurstCount[code];
    if (WeaponBurstCount[code] < (weapon == RIFLE ? kRifleBurst : kMissileBurst)) WeaponCooldown[code] = 0;
  } else {
    WeaponBurstCount[code] = 0;
  }
  if (weapon == HANDGUN || weapon == RIFLE || weapon == SHOTGUN) EjectCasing();
}

}  // namespace

void ResetWeaponsForNewGame() {
  // A new mech carries the handgun with its endless clip; the other seven
  // guns are found on the way.
  CurrentWeapon = HANDGUN;
  for (int i = 0; i < kWeaponIdCount; ++i) {
    WeaponMaxAmmo[i] = kWeaponTable[i].maxAmmo;
    WeaponAmmo[i] = kWeaponTable[i].startAmmo;
    WeaponLevel[i] = 0;
  }
  // The blade's eight hit rings along the slash.
  for (int i = 0; i < kBladeRings; ++i) {
    BladeRingRadius[i] = kBladeRingRadiusStart[i];
    BladeRingDistance[i] = kBladeRingDistanceStart[i];
    BladeRingSide[i] = kBladeRingSideStart[i];
  }
}

void ResetWeaponsForStage() {
  for (int i = 0; i < kWeaponCodeCount; ++i) {
    WeaponCooldown[i] = 0;
    WeaponBurstCount[i] = 0;
  }
  WeaponFireDelay = 0;
  WeaponSwitchAnim = 0;
  WeaponSwitchLock = 0;
  TriggerHold = 0;
  WeaponFlash = 0;
  LightningCharge = 0;
  MissileLaunchIndex = 0;
  PreviousWeaponCode = -1;
  BladeTimer = 0;
  BladeDirection = 0;
  BladeFrame = -1;
  BladeArcAngle[1] = 0;
  ShoulderOffset[0] = kShoulderOffsetStart[0];
  ShoulderOffset[1] = kShoulderOffsetStart[1];
  MuzzleFlashGraphic = kMountBarrelLength;
  MuzzleFlashTime = kMuzzleSide;
}

bool FindWeaponOfCode(int32_t code, int16_t* weapon, int16_t* level) {
  for (int16_t w = 0; w < kWeaponIdCount; ++w) {
    for (int16_t l = 0; l < kWeaponLevelCount; ++l) {
      if (kWeaponTable[w].pictureCell[l] != code) continue;
      *weapon = w;
      *level = l;
      return true;
    }
  }
  return false;
}

int16_t GetWeaponCode(int16_t weapon, int16_t level) {
  if (!IsValidWeapon(weapon) || level < 0 || level > kMaxWeaponLevel) return -1;
  return kWeaponTable[weapon].pictureCell[level];
}

int16_t GetWeaponCooldown(int16_t code) {
  int16_t weapon = 0, level = 0;
  if (!FindWeaponOfCode(code, &weapon, &level)) return kCooldownOutsideTable;
  return kWeaponTable[weapon].cooldown[level];
}

void SelectMuzzleFlash() {
  int16_t weapon = 0, level = 0;
  MuzzleFlashGraphic = FindWeaponOfCode(GetCurrentWeaponCode(), &weapon, &level)
                           ? kWeaponTable[weapon].barrelLength[level]
                           : kBarrelOutsideTable;
  MuzzleFlashTime = kMuzzleSide;
}

int16_t GetCurrentWeaponCode() { return WeaponCodeOf(CurrentWeapon); }

void UpdatePlayerWeapons() {
  if (ControlMode != 0 || PlayerDeathCounter != 0) {
    platform::TakeMouseWheel();
    LightningCharge = ApproachShort(LightningCharge, 5, 0);
    TriggerHold = 0;
    return;
  }

  // Cooldown of the gun in hand; it pauses while the blade swings.
  int16_t code = GetCurrentWeaponCode();
  if (code >= 0 && WeaponCooldown[code] > 0 && BladeTimer == 0) {
    --WeaponCooldown[code];
    if (WeaponCooldown[code] == 0) WeaponBurstCount[code] = 0;
  }

  // The switch animation.
  if (WeaponFireDelay > 0) --WeaponFireDelay;
  if (WeaponSwitchAnim == 2 && WeaponFireDelay <= kSwitchRaiseFrames) {
    WeaponSwitchAnim = 1;
    SelectMuzzleFlash();
    WeaponFlash = 255;
  } else if (WeaponSwitchAnim == 1 && WeaponFireDelay <= 0) {
    WeaponSwitchAnim = 0;
  }

  const bool chargeHeld = CurrentWeapon == LIGHTNING_GUN && BladeTimer == 0;
  LightningCharge = ApproachShort(LightningCharge, chargeHeld ? 2 : 5, 0);
  if (PlayerRecoil > 0) PlayerRecoil -= 0.5;

  if (FrameCounter < kControlStartFrame) return;
  if (TriggerHold > 0) --TriggerHold;

  // Switching by wheel and buttons; an empty weapon gives way to the handgun.
  const bool empty = IsCurrentWeaponEmpty();
  const int wheel = platform::TakeMouseWheel();
  int16_t before = CurrentWeapon;
  if (empty) {
    CurrentWeapon = HANDGUN;
  } else if (StageClearFlag == 0) {
    const bool previous = IsPadPressed(PAD_PREVIOUS_WEAPON);
    if (previous || IsPadPressed(PAD_NEXT_WEAPON) || wheel != 0) {
      CurrentWeapon = StepToWeaponWithAmmo(CurrentWeapon, (wheel > 0 || previous) ? -1 : 1);
    }
  }
  if (CurrentWeapon != before) StartWeaponSwitch(before);

  // Switching by number keys (keyboard only).
  for (int16_t weapon = 0; weapon < kWeaponIdCount; ++weapon) {
    if (GetKeyHoldCount(static_cast<int16_t>(KeyBindings[kWeaponTable[weapon].selectKey])) != 1) continue;
    if (weapon != CurrentWeapon) {
      before = CurrentWeapon;
      if (empty) {
        CurrentWeapon = HANDGUN;
      } else if (WeaponAmmo[weapon] > 0) {
        CurrentWeapon = weapon;
      }
      if (CurrentWeapon != before) StartWeaponSwitch(before);
    }
    break;
  }

  // The blade.
  if (IsPadPressed(PAD_BLADE) && StageClearFlag == 0 && BladeTimer == 0) {
    const int32_t kind = PlayerPose < 2 ? BLADE_SLASH : BLADE_SLASH_REVERSE;
    SpawnShotAt(kBladeSlot, kind, 1, BladeOriginX, BladeOriginY, BladeArcAngle[0], 0, 0, -1);
    BladeTimer = kBladeFrames;
    BladeFrame = 0;
  }

  if (BladeTimer != 0) {
    // The guns are silent while the blade swings, and a moment after.
    --BladeTimer;
    if (BladeTimer == 0) {
      TriggerHold = 0;
      WeaponFireDelay = kSwitchFrames;
    }
    return;
  }

  // The trigger. After the pause menu's RESUME a held SHOT is ignored until
  // it has been released.
  const bool shotHeld = IsPadHeld(PAD_SHOT);
  if (SwallowFireUntilRelease != 0 && !shotHeld) SwallowFireUntilRelease = 0;
  if (WeaponSwitchLock > 0 && WeaponSwitchAnim == 0) --WeaponSwitchLock;
  if (WeaponSwitchLock == 0 && SwallowFireUntilRelease == 0 && shotHeld && StageClearFlag == 0) {
    TriggerHold = kTriggerHoldFrames;
  }
  code = GetCurrentWeaponCode();
  if (TriggerHold >= 1 && WeaponFireDelay == 0 && code >= 0 && WeaponCooldown[code] == 0) {
    FireCurrentWeapon(code);
  }
}
