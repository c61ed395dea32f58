// The guns the generated maps lay, found in play: stage 3 walked from its
// start with the trigger held, as a new player would, the mech holding only
// the handgun. It takes the shotgun lying on the way and later the rifle,
// fires each, and the weapon caption over the panel names the gun in hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/pictures.h"
#include "game/stage_clear_run.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "support/key_codes.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/view.h"
#include "world/weapons.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using GunPickupRunTest = stage_clear_run::StageClearRunTest;

// The small highlighted text a frame drew from (x, y): its glyphs are
// centred 11 px apart from (x + 5, y + 8); the glyph picture is the
// character's code.
std::string SmallTextDrawnAt(int x, int y) {
  std::string text;
  for (const platform::DrawRecord& d : platform::LastFrameDraws()) {
    if (d.op != "rotated" || static_cast<int>(d.y) != y + 8) continue;
    const int dx = static_cast<int>(d.x) - (x + 5);
    if (dx < 0 || dx % 11 != 0) continue;
    const int32_t* glyph = std::find(SmallFontPictures, SmallFontPictures + 96, d.handle);
    if (glyph == SmallFontPictures + 96) continue;
    const size_t cell = static_cast<size_t>(dx / 11);
    if (text.size() <= cell) text.resize(cell + 1, ' ');
    text[cell] = static_cast<char>(glyph - SmallFontPictures);
  }
  return text;
}

// Walks right and hops, as the whole-stage runs do, but walks on without a
// hop while an item lies on the floor a little ahead with the floor
// unbroken up to it, so that the mech passes over it as a player would.
void WalkRightOverItems(StageClearSteer& steer) {
  constexpr double kReachAhead = 256, kReachBehind = 16, kReachUpOrDown = 96;
  stage_clear_run::WalkRightAndHop(steer);
  for (const ItemPickup& item : ItemPickupPool) {
    if (item.state == 0) continue;
    const double ahead = item.x - PlayerX;
    if (ahead < -kReachBehind || ahead > kReachAhead || std::fabs(item.y - PlayerY) > kReachUpOrDown) {
      continue;
    }
    // The item lies a cell above its floor.
    bool unbroken = true;
    for (double x = std::min(PlayerX, item.x); x <= std::max(PlayerX, item.x); x += 16) {
      unbroken = unbroken && GetTile(static_cast<int16_t>(x / 32),
                                     static_cast<int16_t>((item.y + 40) / 32)) != 0;
    }
    if (!unbroken) continue;
    steer.jumpDown = false;
    platform::SetScriptedKey(kKeySpace, false);
    return;
  }
}

TEST_F(GunPickupRunTest, TheShotgunAndTheRifleAreFoundFiredAndNamedOnStageThree) {
  struct Watch {
    std::set<std::string> captions;  // the weapon captions drawn
    bool fired[kWeaponIdCount] = {};   // ammunition spent from the gun in hand
    int16_t lastAmmo[kWeaponIdCount] = {};
  } watch;
  std::fill(watch.lastAmmo, watch.lastAmmo + kWeaponIdCount, -1);
  StageClearRun run;
  run.stage = 3;
  run.recordDraws = true;
  run.frameLimit = 9000;
  run.steer = [&watch](StageClearSteer& steer) {
    WalkRightOverItems(steer);
    // The pointer 200 px ahead of the mech at its height, the trigger held.
    platform::SetScriptedMouse(static_cast<int>(PlayerX + CameraX) + 200,
                               static_cast<int>(PlayerY + CameraY) - 24, platform::kMouseLeft);
    // The caption of the gun in hand: over the ammunition count for the
    // guns that have one.
    const std::string caption = SmallTextDrawnAt(8, 360);
    if (!caption.empty()) watch.captions.insert(caption);
    for (int w = 0; w < kWeaponIdCount; ++w) {
      if (w == CurrentWeapon && watch.lastAmmo[w] > WeaponAmmo[w]) watch.fired[w] = true;
      watch.lastAmmo[w] = WeaponAmmo[w];
    }
  };
  const stage_clear_run::StageClearResult seen = PlayStageToItsClear(run);
  EXPECT_TRUE(seen.started);
  EXPECT_FALSE(seen.died) << "at x " << seen.diedAtX;
  EXPECT_TRUE(seen.cleared) << "furthest x " << seen.furthestX;
  std::string captions;
  for (const std::string& c : watch.captions) captions += " [" + c + "]";
  EXPECT_EQ(watch.captions.count("SHOTGUN LEVEL1"), 1u) << captions;
  EXPECT_EQ(watch.captions.count("AS RIFLE LEVEL1"), 1u) << captions;
  EXPECT_TRUE(watch.fired[SHOTGUN]);
  EXPECT_TRUE(watch.fired[RIFLE]);
}

}  // namespace
