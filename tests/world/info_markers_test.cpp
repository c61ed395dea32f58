// Info markers and item pickups: where each marker kind sits (the view's
// edges, its owner, the mech), how long it stays, full pools, and the rules
// of taking repair and weapon items.
#include "world/info_markers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/sound.h"
#include "world/draw_fixture.h"

namespace {

using draw_test::DrawTest;

// The mech stands so its first hit circle is the middle of the view, and each marker sprite handle
// is 500 + 10 * type + frame, so a logged draw shows which type and frame were drawn.
class MarkerTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    // The mech's first hit circle at (320, 200), the middle of the view.
    PlayerX = 320.0;
    PlayerY = 216.0;
    PlayerBob = 0;
    PlayerBodyFlag = 0;
    PlayerHipHeight = 0.0;
    // Circle 0 sits 16 above PlayerY (216 - 16 = 200), circle 1 sits 2 below, where TouchItem
    // places items, and circle 2 sits 21 below, which the touch-distance test uses.
    const int16_t radii[3] = {10, 12, 10}, offsetsY[3] = {-16, 2, 21};
    for (int i = 0; i < 3; ++i) {
      PlayerHitRadius[i] = radii[i];
      PlayerHitOffsetX[i] = 0;
      PlayerHitOffsetY[i] = offsetsY[i];
    }
    for (int type = 0; type < 5; ++type) {
      // For example, type 2 at frame 3 gets handle 523.
      for (int frame = 0; frame < 8; ++frame)
        InfoMarkerSpriteTable[type][frame] = 500 + 10 * type + frame;
    }
  }

  static InfoMarker& Marker(int slot) { return InfoMarkerPool[slot]; }
  // Slots are updated in ascending order, so a marker spawned into a later slot during this pass
  // is also updated in this pass.
  static void UpdateAllMarkers() {
    for (int16_t slot = 0; slot < kInfoMarkerSlots; ++slot) UpdateInfoMarker(slot);
  }
};

TEST_F(MarkerTest, FirstHitCircleIsTheMiddleOfTheView) {
  // The first circle has no x offset, so its x is PlayerX, 320.
  EXPECT_EQ(GetPlayerHitCircleX(0), 320.0);
  EXPECT_EQ(GetPlayerHitCircleY(0), 200.0);
}

// An anchor outside the view lands on its edge, on the line from the mech.
TEST_F(MarkerTest, ClampingPutsTheMarkerOnTheViewEdgeAlongTheLineFromTheMech) {
  struct Case {
    const char* name;
    double cameraX, cameraY;
    double anchorX, anchorY;
    double wantX, wantY;
  };
  // The view here spans 0 to 640 by 0 to 400 at camera (0, 0). Case "left": from the mech at (320,
  // 200) toward (-320, 100), x = 0 is halfway, so y = 150. Case "left, then above": toward (-640,
  // -800), the left edge gives y = -133.3, still above the view, so the line is clamped again at y
  // = 0, one fifth of the way, where x = 320 - 192 = 128.
  const Case cases[] = {
      {"inside", 0, 0, 100, 100, 100, 100},
      {"left", 0, 0, -320, 100, 0, 150},
      {"right", 0, 0, 1280, 500, 640, 300},
      {"above", 0, 0, 420, -200, 370, 0},
      {"below", 0, 0, 220, 600, 270, 400},
      {"left, then above", 0, 0, -640, -800, 128, 0},
      // The mech off the view and straight below or beside the anchor: the
      // line runs along the edge's axis, the other coordinate stays.
      {"left, straight above the mech", -400, 0, 320, 100, 400, 100},
      {"above, level with the mech", 0, -300, 500, 200, 500, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraX = c.cameraX;
    CameraY = c.cameraY;
    InfoMarker& m = Marker(5);
    m.anchorX = c.anchorX;
    m.anchorY = c.anchorY;
    // The clamp reads anchorX and anchorY and writes only x and y of slot 5, so the same slot can
    // be reused across cases.
    ClampMarkerToViewEdge(5);
    EXPECT_NEAR(m.x, c.wantX, 1e-9);
    EXPECT_NEAR(m.y, c.wantY, 1e-9);
  }
}

TEST_F(MarkerTest, BossCursorAndGoSitInsideTheEdgeTowardTheMech) {
  struct Case {
    int16_t type;
    double anchorX, anchorY;
    int16_t spawnAngle;
    double wantX, wantY;
    int16_t wantAngle;
  };
  // The boss cursor ends 32 inside the edge (32 or 640 - 32) and takes its angle from the side,
  // 512 on the left and 0 on the right. GO ends 64 inside the edge and keeps its spawn angle.
  const Case cases[] = {
      {MARKER_BOSS_CURSOR, -320, 200, 0, 32, 200, 512},
      {MARKER_BOSS_CURSOR, 960, 200, 0, 608, 200, 0},
      {MARKER_GO, 960, 200, 768, 576, 200, 768},
      {MARKER_GO, -320, 200, 256, 64, 200, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " to " << c.anchorX << "," << c.anchorY);
    // The pool is cleared so the spawn takes slot 0.
    for (InfoMarker& m : InfoMarkerPool) m = InfoMarker{};
    SpawnInfoMarker(c.type, c.anchorX, c.anchorY, c.spawnAngle, nullptr, nullptr, 0, 0);
    // Only draws logged after this mark count, so exactly one picture, frame 0 of the type, is
    // expected from the first update.
    const size_t mark = Mark();
    UpdateInfoMarker(0);
    const InfoMarker& m = Marker(0);
    EXPECT_EQ(m.state, 2);
    EXPECT_NEAR(m.x, c.wantX, 1e-6);
    EXPECT_NEAR(m.y, c.wantY, 1e-6);
    EXPECT_EQ(m.angle, c.wantAngle);
    EXPECT_EQ(m.size, 35);
    const auto draws = PictureDrawsSince(mark);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].handle, 500 + 10 * c.type);
    EXPECT_EQ(draws[0].x, static_cast<int>(c.wantX));
  }
}

TEST_F(MarkerTest, ArrowsAnimateEveryFourthFrameAndEndNearTheirPoint) {
  SpawnInfoMarker(MARKER_GO, 960, 216, 0, nullptr, nullptr, 0, 0);
  std::vector<int16_t> frames;
  for (int i = 0; i < 9; ++i) {
    UpdateInfoMarker(0);
    frames.push_back(Marker(0).frame);
  }
  // The frame holds 0 for three updates, then steps after the 3rd and the 7th update, four updates
  // apart.
  EXPECT_EQ(frames, (std::vector<int16_t>{0, 0, 0, 1, 1, 1, 1, 2, 2}));
  // The point is at x 960, so the arrow ends once the mech is 120 px from it.
  PlayerX = 840.0;  // 120 px from the point
  UpdateInfoMarker(0);
  EXPECT_EQ(Marker(0).state, 0);
}

TEST_F(MarkerTest, DangerPutsItsWarningOnTheSideItsAngleNames) {
  struct Case {
    int16_t angle;
    double dx, dy;
  };
  // A WARNING sits 28 to the left at angle 0 and 28 to the right at 512; angle 256 puts it 4 above
  // and 768 puts it 4 below.
  const Case cases[] = {{0, -28, 0}, {512, 28, 0}, {256, 0, -4}, {768, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    for (InfoMarker& m : InfoMarkerPool) m = InfoMarker{};
    SpawnInfoMarker(MARKER_DANGER, 300, 100, c.angle, nullptr, nullptr, 0, 0);
    UpdateAllMarkers();
    EXPECT_EQ(Marker(0).type, MARKER_DANGER);
    EXPECT_EQ(Marker(0).size, 32);
    // Slot 1 is the WARNING the DANGER spawned during its own update; the same pass updated it, so
    // its state is already 2.
    ASSERT_EQ(Marker(1).type, MARKER_WARNING);
    EXPECT_EQ(Marker(1).state, 2);
    EXPECT_EQ(Marker(1).angle, 0);
    EXPECT_EQ(Marker(1).size, 28);
    EXPECT_EQ(Marker(1).x, 300 + c.dx);
    EXPECT_EQ(Marker(1).y, 100 + c.dy);
  }
}

TEST_F(MarkerTest, SignsFollowTheirOwnerOrStayOnTheScreenForSixtyFrames) {
  Enemy& owner = EnemyPool[200];
  owner.state = ENEMY_ACTIVE;
  owner.x = 500.0;
  owner.y = 300.0;
  SpawnInfoMarker(MARKER_DANGER, 10, -40, 0, &owner, nullptr, 1, 1);
  SpawnInfoMarker(MARKER_DANGER, 50, 60, 0, nullptr, nullptr, 1, 0);
  // The two signs take slots 0 and 1; their WARNINGs, spawned as they set
  // up, slots 2 and 3, and are updated in the same pass.
  UpdateAllMarkers();
  // With an owner, the anchor is an offset from it: (500 + 10, 300 - 40). The WARNING sits 28 to
  // the left, at 482.
  EXPECT_EQ(Marker(0).x, 510.0);
  EXPECT_EQ(Marker(0).y, 260.0);
  EXPECT_EQ(Marker(2).type, MARKER_WARNING);
  EXPECT_EQ(Marker(2).x, 482.0);
  EXPECT_EQ(Marker(2).y, 260.0);
  owner.x = 600.0;
  CameraX = -100.0;
  UpdateAllMarkers();
  // Both follow the owner's move of 100, whatever the camera did.
  EXPECT_EQ(Marker(0).x, 610.0);
  EXPECT_EQ(Marker(2).x, 582.0);
  // Without an owner it keeps its place on the screen: x follows the camera,
  // y (not followed) stays.
  EXPECT_EQ(Marker(1).x, 150.0);
  EXPECT_EQ(Marker(1).y, 60.0);
  EXPECT_EQ(Marker(3).x, 122.0);
  // Updates 1 and 2 ran above, so this loop brings each marker to 60 updates, and each is still
  // alive after them.
  for (int frame = 3; frame <= 60; ++frame) UpdateAllMarkers();
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(Marker(slot).state, 2) << slot;
  // The 61st update ends all four markers.
  UpdateAllMarkers();
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(Marker(slot).state, 0) << slot;
}

TEST_F(MarkerTest, TargetWithoutALivingOwnerEndsAtOnceAndDrawsNothing) {
  Enemy& destroyed = EnemyPool[201];
  destroyed.state = ENEMY_DESTROYED;
  Enemy& freed = EnemyPool[202];
  freed.state = ENEMY_FREE;
  Enemy* owners[] = {nullptr, &destroyed, &freed};
  // A null owner, a destroyed one and a free one each end the target on its first update.
  for (Enemy* owner : owners) {
    for (InfoMarker& m : InfoMarkerPool) m = InfoMarker{};
    SpawnInfoMarker(MARKER_TARGET, 0, 0, 0, owner, nullptr, 0, 0);
    const size_t mark = Mark();
    UpdateInfoMarker(0);
    EXPECT_EQ(Marker(0).state, 0);
    EXPECT_TRUE(DrawsSince(mark).empty());
  }
}

TEST_F(MarkerTest, TargetBlinksOnItsOwnerFor280CountsOnceSeen) {
  Enemy& owner = EnemyPool[200];
  owner.state = ENEMY_ACTIVE;
  owner.x = 200.0;  // the left half of the view
  owner.y = 150.0;
  owner.visualOffsetY = -10;
  owner.frameCount = 1;
  SpawnInfoMarker(MARKER_TARGET, 0, -30, 0, &owner, nullptr, 0, 0);
  UpdateInfoMarker(0);
  EXPECT_EQ(Marker(0).state, 2);
  EXPECT_EQ(Marker(0).size, 128);
  EXPECT_EQ(Marker(0).frame, -1);  // hidden until the owner has lived 3 frames
  // The y is the owner's 150, plus its visual offset -10, plus the anchor's -30.
  EXPECT_EQ(Marker(0).y, 110.0);
  owner.frameCount = 3;
  UpdateInfoMarker(0);
  EXPECT_EQ(Marker(0).followX, 1);
  EXPECT_EQ(Marker(0).frame, 0);
  std::vector<int16_t> frames;
  int updates = 0;
  // The 1000 cap keeps a target that never ends from hanging the test.
  while (Marker(0).state == 2 && updates < 1000) {
    UpdateInfoMarker(0);
    ++updates;
    if (updates <= 8) frames.push_back(Marker(0).frame);
  }
  // Counts 2-9: the blink steps at 4 and 8, plus 4 for the left half.
  EXPECT_EQ(frames, (std::vector<int16_t>{4, 4, 5, 5, 5, 5, 6, 6}));
  // 280 updates after the one that first showed the target end it.
  EXPECT_EQ(updates, 280);
}

TEST_F(MarkerTest, TargetOnAPartFollowsThePartAndShowsUnshiftedInTheRightHalf) {
  Enemy& owner = EnemyPool[200];
  owner.state = ENEMY_ACTIVE;
  owner.frameCount = 10;
  EnemyPart& part = EnemyPartPool[3];
  part.x = 500.0;
  part.y = 100.0;
  part.visualOffsetY = 4;
  part.frameCount = 10;
  SpawnInfoMarker(MARKER_TARGET, 6, 0, 0, &owner, &part, 0, 0);
  UpdateInfoMarker(0);
  // With a part given, the part's position is used rather than the owner's: x 500 + 6, and y 100
  // plus the part's visual offset 4.
  EXPECT_EQ(Marker(0).x, 506.0);
  EXPECT_EQ(Marker(0).y, 104.0);
  for (int i = 0; i < 3; ++i) UpdateInfoMarker(0);
  // Three updates into the blink the frame is 1, without the +4 that the left half adds in the
  // earlier test.
  EXPECT_EQ(Marker(0).frame, 1);
  owner.state = ENEMY_DESTROYED;
  UpdateInfoMarker(0);
  // The owner's destruction ends the target even though the part remains.
  EXPECT_EQ(Marker(0).state, 0);
}

TEST_F(MarkerTest, FullPoolsAndNegativeTypesIgnoreFurtherSpawns) {
  for (int i = 0; i < kInfoMarkerSlots; ++i)
    SpawnInfoMarker(MARKER_GO, i, 0, 0, nullptr, nullptr, 0, 0);
  // Every slot holds a GO, so no free slot is left.
  EXPECT_EQ(FindFreeInfoMarker(), -1);
  SpawnInfoMarker(MARKER_WARNING, 999, 0, 0, nullptr, nullptr, 0, 0);
  // The WARNING spawn found no room and overwrote nothing.
  for (const InfoMarker& m : InfoMarkerPool) EXPECT_EQ(m.type, MARKER_GO);
  Marker(7).state = 0;
  SpawnInfoMarker(-1, 999, 0, 0, nullptr, nullptr, 0, 0);
  // A negative type is ignored even with slot 7 free.
  EXPECT_EQ(Marker(7).state, 0);

  for (int i = 0; i < kItemPickupSlots; ++i) SpawnItemPickup(24, i, 0, 1);
  EXPECT_EQ(FindFreeItemPickup(), -1);
  SpawnItemPickup(5, 999, 0, 1);
  // The pickup pool behaves the same when full: the extra spawn overwrites nothing.
  for (const ItemPickup& item : ItemPickupPool) EXPECT_EQ(item.type, 24);
  ItemPickupPool[3].state = 0;
  SpawnItemPickup(-2, 999, 0, 1);
  // A negative item type leaves the freed slot 3 empty.
  EXPECT_EQ(ItemPickupPool[3].state, 0);
}

// ---- items -------------------------------------------------------------------------

class ItemTest : public MarkerTest {
 protected:
  void SetUp() override {
    MarkerTest::SetUp();
    // The sound volume and handles are saved here and restored in TearDown, so later tests see
    // them unchanged.
    savedVolume_ = SeVolume;
    SeVolume = 100;
    std::copy(std::begin(SeHandles), std::end(SeHandles), savedHandles_);
    std::fill(std::begin(SeHandles), std::end(SeHandles), 1);
    ResetArsenal();
  }
  void TearDown() override {
    ClearSoundEffectRequests();
    ClearSoundEffectCooldowns();
    std::copy(std::begin(savedHandles_), std::end(savedHandles_), SeHandles);
    SeVolume = savedVolume_;
    MarkerTest::TearDown();
  }

  // Handgun only, in hand, at rest; full health; no sounds asked for.
  static void ResetArsenal() {
    const int16_t maxima[8] = {10, 600, 80, 40, 40, 60, 30, 30};
    for (int i = 0; i < 8; ++i) {
      WeaponMaxAmmo[i] = maxima[i];
      // Only the handgun has ammo; the cases treat -1 as a weapon not owned.
      WeaponAmmo[i] = i == 0 ? 10 : -1;
      WeaponLevel[i] = 0;
    }
    CurrentWeapon = HANDGUN;
    WeaponSwitchAnim = 0;
    WeaponSwitchLock = 0;
    WeaponFireDelay = 0;
    // A nonzero TriggerHold lets the cases see that a started switch sets it to 0.
    TriggerHold = 12;
    PreviousWeaponCode = -1;
    WeaponFlash = 0;
    WeaponMessageTimer = 0;
    // Weapon pickups that the cases expect to clear this flag turn it to 0.
    WeaponMessageIsNew = 1;
    PlayerHp = 200;
    PlayerDeathCounter = 0;
    ClearSoundEffectRequests();
    ClearSoundEffectCooldowns();
  }

  // An item spawned on the mech's middle hit circle and updated once.
  static void TouchItem(int32_t type) {
    for (ItemPickup& item : ItemPickupPool) item = ItemPickup{};
    SpawnItemPickup(static_cast<int16_t>(type), PlayerX, PlayerY + 2, 1);
    // One update both sets the item up and tests it against the mech.
    UpdateItemPickup(0);
  }

  int16_t savedVolume_ = 0;
  int32_t savedHandles_[kSoundEffectSlots] = {};
};

TEST_F(ItemTest, PickupRules) {
  // What the item leaves behind; unnamed fields: the item taken, the mech and
  // its handgun as they were, nothing said, flashed or heard.
  struct Want {
    bool taken = true;
    int32_t hp = 200;
    int16_t weapon = HANDGUN, ammo = 10, level = 0, current = HANDGUN;
    int16_t messageTimer = 0;
    uint8_t messageIsNew = 1;
    bool switchStarted = false, flash = false;
    bool repairSound = false, weaponSound = false, resupplySound = false;
  };
  struct Case {
    const char* name;
    int32_t type;
    std::function<void()> before;
    Want want;
  };
  // The repairs, traced: type 24 adds 50 (120 to 170), type 25 stops at 200 from 150, and type 40
  // adds 100 (50 to 150). None is taken at full health.
  const Case cases[] = {
      {"repair at full health stays", 24, [] {}, {.taken = false}},
      {"small repair", 24, [] { PlayerHp = 120; }, {.hp = 170, .repairSound = true}},
      {"large repair stops at 200", 25, [] { PlayerHp = 150; }, {.repairSound = true}},
      {"upright large repair (type 40)", 40, [] { PlayerHp = 50; },
       {.hp = 150, .repairSound = true}},
      {"rifle LEVEL3 not owned", 17, [] {},
       {.weapon = RIFLE, .ammo = 300, .level = 2, .current = RIFLE, .messageTimer = 160,
        .messageIsNew = 0, .switchStarted = true, .weaponSound = true, .resupplySound = true}},
      {"new grenade launcher", 3, [] {},
       {.weapon = GRENADE_LAUNCHER, .ammo = 20, .current = GRENADE_LAUNCHER, .messageTimer = 160,
        .switchStarted = true, .weaponSound = true, .resupplySound = true}},
      {"full rifle at its level stays", 9,
       [] {
         // Type 9 gives the rifle level 1; with the rifle already at level 1 and full, the item
         // stays.
         WeaponAmmo[RIFLE] = 600;
         WeaponLevel[RIFLE] = 1;
       },
       {.taken = false, .weapon = RIFLE, .ammo = 600, .level = 1}},
      {"full rifle of a lower level is upgraded", 9, [] { WeaponAmmo[RIFLE] = 600; },
       {.weapon = RIFLE, .ammo = 600, .level = 1, .current = RIFLE, .messageTimer = 160,
        .messageIsNew = 0, .switchStarted = true, .weaponSound = true}},
      {"refill of a gun not in hand", 1,
       [] {
         // Type 1 adds 300 to the rifle (100 to 400) without taking it in hand, since the handgun
         // stays current.
         WeaponAmmo[RIFLE] = 100;
         WeaponLevel[RIFLE] = 1;
       },
       {.weapon = RIFLE, .ammo = 400, .level = 1, .resupplySound = true}},
      {"refill stops at the maximum", 2, [] { WeaponAmmo[SHOTGUN] = 70; },
       {.weapon = SHOTGUN, .ammo = 80, .resupplySound = true}},
      {"upgrade of the gun in hand flashes it", 9,
       [] {
         // With the rifle already in hand, no switch starts; the gun flashes instead.
         WeaponAmmo[RIFLE] = 600;
         CurrentWeapon = RIFLE;
       },
       {.weapon = RIFLE, .ammo = 600, .level = 1, .current = RIFLE, .messageTimer = 160,
        .messageIsNew = 0, .flash = true, .weaponSound = true}},
      {"upgrade and refill of the gun in hand", 10,
       [] {
         // Type 10 raises the shotgun to level 1 and adds 40 rounds (10 to 50, under its maximum
         // of 80).
         WeaponAmmo[SHOTGUN] = 10;
         CurrentWeapon = SHOTGUN;
       },
       {.weapon = SHOTGUN, .ammo = 50, .level = 1, .current = SHOTGUN, .messageTimer = 160,
        .messageIsNew = 0, .flash = true, .weaponSound = true, .resupplySound = true}},
      {"full handgun stays", 0, [] {}, {.taken = false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetArsenal();
    c.before();
    TouchItem(c.type);
    const Want& w = c.want;
    // State 0 means the item was taken, 2 that it is still waiting.
    EXPECT_EQ(ItemPickupPool[0].state, w.taken ? 0 : 2);
    EXPECT_EQ(PlayerHp, w.hp);
    EXPECT_EQ(WeaponAmmo[w.weapon], w.ammo);
    EXPECT_EQ(WeaponLevel[w.weapon], w.level);
    EXPECT_EQ(CurrentWeapon, w.current);
    EXPECT_EQ(WeaponMessageTimer, w.messageTimer);
    EXPECT_EQ(WeaponMessageIsNew, w.messageIsNew);
    EXPECT_EQ(WeaponSwitchAnim, w.switchStarted ? 2 : 0);
    if (w.switchStarted) {
      EXPECT_EQ(PreviousWeaponCode, 0);  // the handgun at LEVEL1 goes down
      EXPECT_EQ(WeaponSwitchLock, 32);
      EXPECT_EQ(WeaponFireDelay, 32);
      EXPECT_EQ(TriggerHold, 0);
    }
    EXPECT_EQ(WeaponFlash, w.flash ? 255 : 0);
    EXPECT_EQ(SeRequested[SE_REPAIR], w.repairSound ? 1 : 0);
    EXPECT_EQ(SeRequested[SE_WEAPON_CHANGE], w.weaponSound ? 1 : 0);
    EXPECT_EQ(SeRequested[SE_RESUPPLY], w.resupplySound ? 1 : 0);
  }
}

TEST_F(ItemTest, ASwitchAlreadyRunningKeepsTheWeaponGoingDown) {
  WeaponSwitchAnim = 2;
  PreviousWeaponCode = 13;
  TouchItem(3);
  EXPECT_EQ(CurrentWeapon, GRENADE_LAUNCHER);
  // A switch already running keeps its previous weapon code rather than being set to 0.
  EXPECT_EQ(PreviousWeaponCode, 13);
}

TEST_F(ItemTest, ItemsAreTakenOnlyByALivingMechThatTouchesThem) {
  PlayerHp = 100;
  PlayerDeathCounter = 1;
  // A mech with a nonzero death counter takes nothing, even when hurt.
  TouchItem(24);
  EXPECT_EQ(ItemPickupPool[0].state, 2);
  PlayerDeathCounter = 0;
  for (ItemPickup& item : ItemPickupPool) item = ItemPickup{};
  // Circle 2 (radius 10, 21 below PlayerY) and the item's 16: touching at
  // 26 apart is not yet overlapping.
  SpawnItemPickup(24, PlayerX, PlayerY + 21 + 25, 1);
  UpdateItemPickup(0);
  // At 25 apart, under the sum of 26, the circles overlap and the repair is taken.
  EXPECT_EQ(ItemPickupPool[0].state, 0);
  SpawnItemPickup(24, PlayerX, PlayerY + 21 + 26, 1);
  UpdateItemPickup(0);
  // At exactly 26 apart the item stays, so touching alone does not count.
  EXPECT_EQ(ItemPickupPool[0].state, 2);
}

TEST_F(ItemTest, SetUpGivesWeaponsALabelAndWiderMargin) {
  SpawnItemPickup(12, 100, 100, 1);
  SpawnItemPickup(24, 150, 100, 1);
  UpdateItemPickup(0);
  UpdateItemPickup(1);
  const ItemPickup& weapon = ItemPickupPool[0];
  const ItemPickup& repair = ItemPickupPool[1];
  // A weapon item gets a label frame equal to its type here and a horizontal margin of 64. A
  // repair gets no label (-1) and a margin of 16.
  EXPECT_EQ(weapon.labelFrame, 12);
  EXPECT_EQ(weapon.marginX, 64);
  EXPECT_EQ(repair.labelFrame, -1);
  EXPECT_EQ(repair.marginX, 16);
  for (const ItemPickup* item : {&weapon, &repair}) {
    EXPECT_EQ(item->marginY, 16);
    EXPECT_EQ(item->pickupRadius, 16);
    EXPECT_EQ(item->labelOffset, -8);
    EXPECT_EQ(item->age, 0);
  }
}

TEST_F(ItemTest, ItemsBobThreePixelsAndAreDrawnAfterTheirUpdate) {
  ItemSpriteTable[24] = 9124;
  EnemySpriteTable[23][0] = 9000;
  SpawnItemPickup(24, 100, 100, 1);
  std::vector<double> bob;
  for (int i = 0; i < 3; ++i) {
    const size_t mark = Mark();
    UpdateAndDrawItemPickup();
    bob.push_back(ItemPickupPool[0].bobOffset);
    const auto draws = PictureDrawsSince(mark);
    // Each update draws two pictures; the second is the item's sprite at its bob offset, truncated
    // to int.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].handle, 9124);
    EXPECT_EQ(draws[1].y, static_cast<int>(bob.back()));
  }
  // Ages 0, 1, 2 after the set-up: 3 cos(16 age) in 1024ths of a turn.
  for (int age = 0; age < 3; ++age) {
    EXPECT_NEAR(bob[age], 100 + 3 * std::cos(2 * std::numbers::pi * 16 * age / 1024), 1e-9);
  }
}

TEST_F(ItemTest, ItemsOfACleanedUpSceneGoOnceFarOffScreen) {
  struct Case {
    int16_t cleanupScene, itemScene;
    double x;
    bool stays;
  };
  // Cleanup scene 2 removes items of scenes 1 and 2 at x 800 but keeps those at x 700 and those of
  // scene 3. Cleanup scene 0 or -1 removes nothing here.
  const Case cases[] = {
      {2, 1, 800, false}, {2, 2, 800, false}, {2, 3, 800, true},
      {2, 1, 700, true},  {0, 0, 800, true},  {-1, 0, 800, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cleanupScene << " " << c.itemScene << " " << c.x);
    for (ItemPickup& item : ItemPickupPool) item = ItemPickup{};
    ItemCleanupScene = c.cleanupScene;
    SpawnItemPickup(24, c.x, 100, c.itemScene);
    UpdateItemPickup(0);
    EXPECT_EQ(ItemPickupPool[0].state, c.stays ? 2 : 0);
  }
}

TEST_F(ItemTest, OnStage19ItemsFallOnceTheFloorUnderThemIsGone) {
  StageNumber = 19;
  MapWidth = 24;
  MapHeight = 24;
  SetTile(3, 18, 1);  // the floor under x 100
  SpawnItemPickup(24, 100, 150, 1);
  UpdateItemPickup(0);
  const double resting = ItemPickupPool[0].bobOffset;
  // 153 is y 150 plus the bob of 3 at age 0.
  EXPECT_NEAR(resting, 153.0, 1e-9);
  SetTile(3, 18, 0);
  UpdateItemPickup(0);
  EXPECT_EQ(ItemPickupPool[0].bobOffset, resting);
  // On the update after the floor goes, the item keeps its place and only picks up a fall speed of
  // 0.24f.
  EXPECT_EQ(ItemPickupPool[0].fallSpeed, static_cast<double>(0.24f));
  UpdateItemPickup(0);
  // Each later update adds the fall speed to the offset.
  EXPECT_EQ(ItemPickupPool[0].bobOffset, resting + static_cast<double>(0.24f));
  int frames = 0;
  // The 1000 cap ends the loop even if the item never leaves.
  while (ItemPickupPool[0].state == 2 && frames < 1000) {
    UpdateItemPickup(0);
    ++frames;
  }
  EXPECT_EQ(ItemPickupPool[0].state, 0);
  EXPECT_GT(ItemPickupPool[0].bobOffset, 416.0);  // gone below the view
}

}  // namespace
