// The standard enemies the stage sets release, by type and by spawn code.
//
// A standard enemy is one of the types 0-23 whose behaviour each AREA routes
// for itself (RegisterArea1Behaviours ... RegisterArea4Behaviours), so a type
// means the AREA's own enemy; many types hold the same kind in several AREAs
// (type 5 is the crawler bomb of AREAs 1-3), and those kinds have one name
// for every AREA. A kind found in one AREA only carries the AREA in its name.
//
// A spawn code is band x 64 + type (SpawnCode). The stages release these
// enemies into the two normal bands; a kind a stage also releases into the
// other band has a second code with that band in its name.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// ---- the kinds several AREAs share -------------------------------------------------

// The trooper that strikes with its arm and the one that shoots (AREAs 1
// and 4).
inline constexpr int16_t kMeleeTrooperType = 0;
inline constexpr int16_t kGunTrooperType = 1;
// The small walker (AREAs 1-3; AREA 3's walks on six legs).
inline constexpr int16_t kSmallWalkerType = 3;
// The crawler bomb (AREAs 1-3).
inline constexpr int16_t kCrawlerBombType = 5;
// The drone of AREAs 1 and 2, the flyer of AREAs 3 and 4.
inline constexpr int16_t kFlyerType = 7;
// The heavy trooper (AREAs 1-3).
inline constexpr int16_t kHeavyTrooperType = 8;
// The gunship (AREAs 2 and 4).
inline constexpr int16_t kGunshipType = 10;

inline constexpr int32_t kMeleeTrooperCode = SpawnCode(BAND_NORMAL_A, kMeleeTrooperType);
inline constexpr int32_t kGunTrooperCode = SpawnCode(BAND_NORMAL_A, kGunTrooperType);
inline constexpr int32_t kSmallWalkerCode = SpawnCode(BAND_NORMAL_A, kSmallWalkerType);
inline constexpr int32_t kSmallWalkerBand2Code = SpawnCode(BAND_NORMAL_B, kSmallWalkerType);
inline constexpr int32_t kCrawlerBombCode = SpawnCode(BAND_NORMAL_A, kCrawlerBombType);
inline constexpr int32_t kCrawlerBombBand2Code = SpawnCode(BAND_NORMAL_B, kCrawlerBombType);
inline constexpr int32_t kFlyerCode = SpawnCode(BAND_NORMAL_B, kFlyerType);
inline constexpr int32_t kFlyerBand1Code = SpawnCode(BAND_NORMAL_A, kFlyerType);
inline constexpr int32_t kHeavyTrooperCode = SpawnCode(BAND_NORMAL_A, kHeavyTrooperType);
inline constexpr int32_t kGunshipCode = SpawnCode(BAND_NORMAL_B, kGunshipType);

// ---- AREA 1 ------------------------------------------------------------------------

inline constexpr int16_t kArea1BomberType = 10;
inline constexpr int16_t kArea1MissileCarrierType = 11;

inline constexpr int32_t kArea1BomberCode = SpawnCode(BAND_NORMAL_B, kArea1BomberType);
inline constexpr int32_t kArea1MissileCarrierCode = SpawnCode(BAND_NORMAL_B, kArea1MissileCarrierType);

// ---- AREA 2 ------------------------------------------------------------------------

// The trooper that leaps, and the shielded heavy walker.
inline constexpr int16_t kArea2LeapingTrooperType = 9;
inline constexpr int16_t kArea2HeavyWalkerType = 14;

inline constexpr int32_t kArea2LeapingTrooperCode = SpawnCode(BAND_NORMAL_A, kArea2LeapingTrooperType);
inline constexpr int32_t kArea2HeavyWalkerCode = SpawnCode(BAND_NORMAL_B, kArea2HeavyWalkerType);

// ---- AREA 3 ------------------------------------------------------------------------

// Each walker and crawler that hangs from the ceiling is the type after its
// floor twin: the small walker (3) and 4, the crawler bomb (5) and 6, the
// large walker 9 and 10.
inline constexpr int16_t kArea3CeilingWalkerType = 4;
inline constexpr int16_t kArea3CeilingCrawlerBombType = 6;
inline constexpr int16_t kArea3LargeWalkerType = 9;
inline constexpr int16_t kArea3CeilingLargeWalkerType = 10;
inline constexpr int16_t kArea3GunshipType = 11;
// The heavy walker.
inline constexpr int16_t kArea3HeavyWalkerType = 14;
// The flash of the sky lightning, drawn among the far scenery.
inline constexpr int16_t kArea3LightningFlashType = 16;

inline constexpr int32_t kArea3CeilingWalkerCode = SpawnCode(BAND_NORMAL_B, kArea3CeilingWalkerType);
inline constexpr int32_t kArea3CeilingCrawlerBombCode =
    SpawnCode(BAND_NORMAL_B, kArea3CeilingCrawlerBombType);
inline constexpr int32_t kArea3LargeWalkerCode = SpawnCode(BAND_NORMAL_A, kArea3LargeWalkerType);
inline constexpr int32_t kArea3LargeWalkerBand2Code = SpawnCode(BAND_NORMAL_B, kArea3LargeWalkerType);
inline constexpr int32_t kArea3CeilingLargeWalkerCode =
    SpawnCode(BAND_NORMAL_A, kArea3CeilingLargeWalkerType);
inline constexpr int32_t kArea3CeilingLargeWalkerBand2Code =
    SpawnCode(BAND_NORMAL_B, kArea3CeilingLargeWalkerType);
inline constexpr int32_t kArea3GunshipCode = SpawnCode(BAND_NORMAL_B, kArea3GunshipType);
inline constexpr int32_t kArea3HeavyWalkerCode = SpawnCode(BAND_NORMAL_A, kArea3HeavyWalkerType);
inline constexpr int32_t kArea3LightningFlashCode =
    SpawnCode(BAND_BACKGROUND, kArea3LightningFlashType);

// ---- AREA 4 ------------------------------------------------------------------------

// The heavy walker with the missile hatch; the tall walker, its armoured
// twin and the tall walker with beam cannons.
inline constexpr int16_t kArea4HeavyWalkerType = 2;
inline constexpr int16_t kArea4TallWalkerType = 3;
inline constexpr int16_t kArea4ArmouredWalkerType = 4;
inline constexpr int16_t kArea4BeamWalkerType = 11;
// The flyer that dodges.
inline constexpr int16_t kArea4DodgerType = 9;
// The drifting explosion in its four sizes.
inline constexpr int16_t kArea4LargeBlastType = 14;
inline constexpr int16_t kArea4MediumBlastType = 16;
inline constexpr int16_t kArea4SmallBlastType = 17;
inline constexpr int16_t kArea4TinyBlastType = 18;

inline constexpr int32_t kArea4HeavyWalkerCode = SpawnCode(BAND_NORMAL_B, kArea4HeavyWalkerType);
inline constexpr int32_t kArea4TallWalkerCode = SpawnCode(BAND_NORMAL_A, kArea4TallWalkerType);
inline constexpr int32_t kArea4ArmouredWalkerCode = SpawnCode(BAND_NORMAL_A, kArea4ArmouredWalkerType);
inline constexpr int32_t kArea4BeamWalkerCode = SpawnCode(BAND_NORMAL_A, kArea4BeamWalkerType);
inline constexpr int32_t kArea4DodgerCode = SpawnCode(BAND_NORMAL_B, kArea4DodgerType);
// The explosions drift in the background band.
inline constexpr int32_t kArea4LargeBlastCode = SpawnCode(BAND_BACKGROUND, kArea4LargeBlastType);
inline constexpr int32_t kArea4MediumBlastCode = SpawnCode(BAND_BACKGROUND, kArea4MediumBlastType);
inline constexpr int32_t kArea4SmallBlastCode = SpawnCode(BAND_BACKGROUND, kArea4SmallBlastType);
inline constexpr int32_t kArea4TinyBlastCode = SpawnCode(BAND_BACKGROUND, kArea4TinyBlastType);
