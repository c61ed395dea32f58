// Info markers and item pickups: the arrows and signs that point the player
// at bosses, exits and dangers, and the weapon and repair items lying in the
// stage with the rules of taking them.
#include "world/info_markers.h"

#include <cstdlib>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "world/enemy_pools.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/terrain.h"
#include "world/view.h"
#include "world/weapons.h"
#include "world/world_draw.h"

namespace {

// Ages of markers and items wrap here.
constexpr int32_t kAgeWrap = 65535;

// Drawing margin of each marker type.
constexpr int16_t kMarkerSizes[kInfoMarkerTypes] = {35, 35, 32, 128, 28};
// An arrow gives up once the mech stands this close to the point it shows.
constexpr double kArrowReachedDistance = 128.0;
// How far an arrow sits back from the view's edge, toward the mech.
constexpr double kBossCursorInset = 32.0;
constexpr double kGoInset = 64.0;
// DANGER and WARNING signs stay up this many frames.
constexpr int32_t kSignLifetime = 60;
// A TARGET sign blinks this many counts once it has come into view.
constexpr int16_t kTargetShowCounts = 280;

// The stage whose items fall once the floor under them (row 18) is gone.
constexpr int16_t kFallingItemStage = 19;
constexpr int16_t kFallingItemFloorRow = 18;
constexpr float kItemFallGravity = 0.24f;
constexpr int16_t kItemDrawMarginY = 16;
constexpr int16_t kRepairDrawMargin = 16;
constexpr int16_t kWeaponDrawMarginX = 64;
constexpr int16_t kItemPickupRadius = 16;
constexpr int16_t kItemLabelOffset = -8;
// A cleaned-up item goes once it is this far outside the view.
constexpr double kItemCleanupMargin = 64.0;

constexpr int32_t kSmallRepairHp = 50;
constexpr int32_t kLargeRepairHp = 100;
constexpr int16_t kWeaponSwitchFrames = 32;
constexpr int16_t kWeaponMessageFrames = 160;

// The frame of an animated marker steps on every 4th age: 0, 1, 2, 3, 0, ...
void StepMarkerFrame(InfoMarker& marker) {
  if (marker.age % 4 == 0) marker.frame = static_cast<int16_t>((marker.frame + 1) % 4);
}

void SetUpInfoMarker(InfoMarker& marker) {
  marker.state = 2;
  marker.frame = 0;
  marker.anchorX = marker.x;
  marker.anchorY = marker.y;
  marker.size = kMarkerSizes[marker.type];
  if (marker.type == MARKER_TARGET) marker.frame = -1;
  if (marker.type == MARKER_DANGER) {
    // The WARNING beside the sign, on the side its angle names.
    double dx = 0.0, dy = 0.0;
    switch (marker.angle) {
      case 0: dx = -28.0; break;
      case 512: dx = 28.0; break;
      case 256: dy = -4.0; break;
      case 768: dy = 4.0; break;
      default: break;
    }
    SpawnInfoMarker(MARKER_WARNING, marker.x + dx, marker.y + dy, 0, marker.ownerEnemy, nullptr,
                    marker.followX, marker.followY);
  }
}

// Boss cursor and GO: on the view's edge toward their point, a little back
// toward the mech.
void UpdateArrowMarker(int16_t slot) {
  InfoMarker& marker = InfoMarkerPool[slot];
  const double px = GetPlayerHitCircleX(0);
  const double py = GetPlayerHitCircleY(0);
  const int16_t toAnchor = GetAngleTo(px, py, marker.anchorX, marker.anchorY);
  ClampMarkerToViewEdge(slot);
  const double inset = marker.type == MARKER_BOSS_CURSOR ? kBossCursorInset : kGoInset;
  const double edgeX = marker.x, edgeY = marker.y;
  marker.x = GetRotatedX(edgeX, inset, 0, toAnchor + 512);
  marker.y = GetRotatedY(edgeY, inset, 0, toAnchor + 512);
  StepMarkerFrame(marker);
  if (marker.type == MARKER_BOSS_CURSOR) marker.angle = toAnchor;
  if (GetDistance(marker.anchorX, marker.anchorY, PlayerX, PlayerY) < kArrowReachedDistance) {
    marker.state = 0;
  }
}

// DANGER and WARNING: stay with their owner (or still on the screen) on the
// axes they follow, for 60 frames.
void UpdateSignMarker(InfoMarker& marker) {
  if (marker.followX == 1) {
    marker.x = marker.ownerEnemy != nullptr ? marker.ownerEnemy->x + marker.anchorX
                                            : marker.anchorX - CameraX;
  }
  if (marker.followY == 1) {
    marker.y = marker.ownerEnemy != nullptr ? marker.ownerEnemy->y + marker.anchorY
                                            : marker.anchorY - CameraY;
  }
  if (marker.type == MARKER_DANGER) StepMarkerFrame(marker);
  if (marker.age > kSignLifetime) marker.state = 0;
}

// TARGET: sits on its part (or enemy) and blinks for 280 counts once seen.
// followX is its timer, followY its blink counter.
void UpdateTargetMarker(InfoMarker& marker) {
  // Without an owner there is nothing to point at; a freed owner's slot may
  // already hold another enemy.
  if (marker.ownerEnemy == nullptr || marker.ownerEnemy->state == ENEMY_FREE ||
      marker.ownerEnemy->state >= ENEMY_DESTROYED) {
    marker.state = 0;
    return;
  }
  int32_t lived = 0;
  if (marker.ownerPart != nullptr) {
    const EnemyPart& part = *marker.ownerPart;
    marker.x = part.x + marker.anchorX;
    marker.y = part.y + part.visualOffsetY + marker.anchorY;
    lived = part.frameCount;
  } else {
    const Enemy& enemy = *marker.ownerEnemy;
    marker.x = enemy.x + marker.anchorX;
    marker.y = enemy.y + enemy.visualOffsetY + marker.anchorY;
    lived = enemy.frameCount;
  }
  if (lived <= 2) return;
  if (marker.followX == 0) {
    if (!IsRectOffScreen(marker.x, marker.y, 128, 32)) {
      marker.followX = 1;
      marker.frame = 0;
    }
    return;
  }
  ++marker.followX;
  if (marker.followX % 4 == 0) marker.followY = static_cast<int16_t>((marker.followY + 1) % 4);
  const bool leftHalf = ConvertWorldToScreenX(marker.x, 1) < kViewWidth / 2;
  marker.frame = static_cast<int16_t>(marker.followY + (leftHalf ? 4 : 0));
  if (marker.followX > kTargetShowCounts) marker.state = 0;
}

// ---- items ----------------------------------------------------------------------

void SetUpItemPickup(ItemPickup& item) {
  item.state = 2;
  item.age = 0;
  item.marginX = kRepairDrawMargin;
  item.marginY = kItemDrawMarginY;
  item.pickupRadius = kItemPickupRadius;
  item.bobOffset = 0.0;
  item.fallSpeed = 0.0;
  item.labelFrame = -1;
  item.labelOffset = kItemLabelOffset;
  if (item.type < kSmallRepairItem) {
    item.marginX = kWeaponDrawMarginX;
    item.labelFrame = static_cast<int16_t>(item.type);
  }
}

// A repair item mends 50 or 100 hit points; at full health it stays lying.
bool TakeRepairItem(const ItemPickup& item) {
  if (PlayerHp >= kFullHp) return false;
  PlayerHp += item.type == kSmallRepairItem ? kSmallRepairHp : kLargeRepairHp;
  if (PlayerHp > kFullHp) PlayerHp = kFullHp;
  PlaySoundEffect(SE_REPAIR);
  return true;
}

// A weapon item raises the weapon's level, resupplies half its maximum and
// may put it in hand; a full weapon at that level or above leaves it lying.
bool TakeWeaponItem(const ItemPickup& item) {
  int16_t weapon = 0, level = 0;
  if (!FindWeaponOfCode(item.type, &weapon, &level)) return false;
  const int16_t oldWeapon = CurrentWeapon;
  const int16_t oldCode = GetCurrentWeaponCode();

  const bool upgrade = WeaponLevel[weapon] < level;
  if (upgrade) {
    WeaponLevel[weapon] = level;
    const bool inHand = CurrentWeapon == weapon;
    CurrentWeapon = weapon;
    if (inHand) {
      SelectMuzzleFlash();
      WeaponFlash = 255;
    }
  }
  bool refill = false;
  const int16_t half = static_cast<int16_t>(WeaponMaxAmmo[weapon] / 2);
  if (WeaponAmmo[weapon] < 0) {
    WeaponAmmo[weapon] = half;
    WeaponLevel[weapon] = level;
    CurrentWeapon = weapon;
    refill = true;
  } else if (WeaponAmmo[weapon] >= WeaponMaxAmmo[weapon]) {
    if (!upgrade) return false;
  } else {
    WeaponAmmo[weapon] = static_cast<int16_t>(WeaponAmmo[weapon] + half);
    refill = true;
  }
  if (WeaponAmmo[weapon] > WeaponMaxAmmo[weapon]) WeaponAmmo[weapon] = WeaponMaxAmmo[weapon];

  if (CurrentWeapon != oldWeapon) {
    // The switch animation of the weapons: the old gun goes down first.
    TriggerHold = 0;
    WeaponFireDelay = kWeaponSwitchFrames;
    if (WeaponSwitchAnim == 0) PreviousWeaponCode = oldCode;
    WeaponSwitchAnim = 2;
    WeaponSwitchLock = kWeaponSwitchFrames;
    WeaponMessageTimer = kWeaponMessageFrames;
    WeaponMessageIsNew = 1;
    PlaySoundEffect(SE_WEAPON_CHANGE);
  } else if (upgrade) {
    PlaySoundEffect(SE_WEAPON_CHANGE);
  }
  if (upgrade) {
    WeaponMessageTimer = kWeaponMessageFrames;
    WeaponMessageIsNew = 0;
  }
  if (refill) PlaySoundEffect(SE_RESUPPLY);
  return true;
}

}  // namespace

// ---- markers -----------------------------------------------------------------------

int16_t FindFreeInfoMarker() {
  for (int16_t slot = 0; slot < kInfoMarkerSlots; ++slot) {
    if (InfoMarkerPool[slot].state == 0) return slot;
  }
  return -1;
}

void SpawnInfoMarker(int16_t type, double x, double y, int16_t angle, Enemy* ownerEnemy,
                     EnemyPart* ownerPart, int16_t followX, int16_t followY) {
  if (type < 0) return;
  const int16_t slot = FindFreeInfoMarker();
  if (slot < 0) return;
  InfoMarker& marker = InfoMarkerPool[slot];
  marker.ownerEnemy = ownerEnemy;
  marker.ownerPart = ownerPart;
  marker.state = 1;
  marker.age = 0;
  marker.type = type;
  marker.x = x;
  marker.y = y;
  marker.angle = angle;
  marker.followX = followX;
  marker.followY = followY;
  marker.anchorX = 0.0;
  marker.anchorY = 0.0;
  marker.size = 0;
  marker.frame = 0;
}

void ClampMarkerToViewEdge(int16_t slot) {
  InfoMarker& marker = InfoMarkerPool[slot];
  marker.x = marker.anchorX;
  marker.y = marker.anchorY;
  const double px = GetPlayerHitCircleX(0);
  const double py = GetPlayerHitCircleY(0);
  const double dx = marker.anchorX - px;
  const double dy = marker.anchorY - py;
  const double left = -CameraX, right = left + kViewWidth;
  const double top = -CameraY, bottom = top + kViewHeight;
  // Each edge moves the marker along the line from the mech; a line that
  // runs straight along an axis keeps the other coordinate.
  if (marker.x < left) {
    marker.x = left;
    if (dx != 0.0) marker.y = py + (px - left) * dy / std::abs(dx);
  } else if (marker.x > right) {
    marker.x = right;
    if (dx != 0.0) marker.y = py + (right - px) * dy / std::abs(dx);
  }
  if (marker.y < top) {
    marker.y = top;
    if (dy != 0.0) marker.x = px + (py - top) * dx / std::abs(dy);
  } else if (marker.y > bottom) {
    marker.y = bottom;
    if (dy != 0.0) marker.x = px + (bottom - py) * dx / std::abs(dy);
  }
}

void UpdateInfoMarker(int16_t slot) {
  if (slot < 0 || slot >= kInfoMarkerSlots) return;
  InfoMarker& marker = InfoMarkerPool[slot];
  if (marker.state == 0) return;
  marker.age = (marker.age + 1) % kAgeWrap;
  if (marker.type >= 0 && marker.type < kInfoMarkerTypes) {
    if (marker.state == 1) SetUpInfoMarker(marker);
    switch (marker.type) {
      case MARKER_BOSS_CURSOR:
      case MARKER_GO: UpdateArrowMarker(slot); break;
      case MARKER_DANGER:
      case MARKER_WARNING: UpdateSignMarker(marker); break;
      case MARKER_TARGET: UpdateTargetMarker(marker); break;
      default: break;
    }
  }
  DrawInfoMarker(slot);
}

// ---- items ---------------------------------------------------------------------------

int16_t FindFreeItemPickup() {
  for (int16_t slot = 0; slot < kItemPickupSlots; ++slot) {
    if (ItemPickupPool[slot].state == 0) return slot;
  }
  return -1;
}

void SpawnItemPickup(int16_t type, double x, double y, int16_t scene) {
  // A negative type names no item (and no weapon to give).
  if (type < 0) return;
  const int16_t slot = FindFreeItemPickup();
  if (slot < 0) return;
  ItemPickup& item = ItemPickupPool[slot];
  item.state = 1;
  item.age = 0;
  item.type = type;
  item.x = x;
  item.y = y;
  item.scene = scene;
}

void UpdateItemPickup(int16_t slot) {
  if (slot < 0 || slot >= kItemPickupSlots) return;
  ItemPickup& item = ItemPickupPool[slot];
  if (item.state == 0) return;
  item.age = (item.age + 1) % kAgeWrap;
  if (item.state == 1) SetUpItemPickup(item);

  if (ItemCleanupScene > 0 && ItemCleanupScene >= item.scene &&
      IsOffScreen(item.x, item.y + 16, kItemCleanupMargin, 1)) {
    item.state = 0;
    return;
  }

  const int16_t column = static_cast<int16_t>(TruncateToInt(item.x / kTileSize));
  if (StageNumber == kFallingItemStage && GetTile(column, kFallingItemFloorRow) == 0) {
    item.bobOffset += item.fallSpeed;
    item.fallSpeed += kItemFallGravity;
    if (IsRectOffScreen(item.x, item.bobOffset, item.marginX, item.marginY)) {
      item.state = 0;
      return;
    }
  } else {
    item.bobOffset = item.y + 3 * CosTable[(16 * item.age) % kAngleUnits];
  }

  if (PlayerDeathCounter != 0) return;
  for (int circle = 0; circle < 3; ++circle) {
    if (!IsCircleOverlapping(GetPlayerHitCircleX(circle), GetPlayerHitCircleY(circle),
                             PlayerHitRadius[circle], item.x, item.y, item.pickupRadius)) {
      continue;
    }
    const bool taken = item.type >= kSmallRepairItem ? TakeRepairItem(item) : TakeWeaponItem(item);
    if (taken) item.state = 0;
    return;
  }
}

void UpdateAndDrawItemPickup() {
  for (int16_t slot = 0; slot < kItemPickupSlots; ++slot) {
    if (ItemPickupPool[slot].state <= 0) continue;
    UpdateItemPickup(slot);
    DrawItemPickup(slot);
  }
}
