// View transforms and off-screen tests.
#include "world/view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/angles.h"
#include "core/present.h"
#include "core/settings.h"
#include "world/scroll.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"

namespace {

// The camera, shake, tile scroll, map and display globals a case sets.
struct ViewSetup {
  // Defaults give a case zero camera, shake and tile scroll, a 20 x 15 map, aspect setting 0 and
  // low resolution; the last case shows aspect 0 leaves x unchanged.
  double cameraX = 0, cameraY = 0;
  int shakeX = 0, shakeY = 0;
  double tileScrollX = 0, tileScrollY = 0;
  int16_t mapWidth = 20, mapHeight = 15;
  int16_t aspect = 0;
  uint8_t hiRes = 0;
};

// Every field is written each time, so a case's designated initializer names only what differs,
// and anything it leaves out goes back to the default above rather than keeping the previous
// case's value.
void Apply(const ViewSetup& s) {
  CameraX = s.cameraX;
  CameraY = s.cameraY;
  ShakeX = s.shakeX;
  ShakeY = s.shakeY;
  TileScrollX = s.tileScrollX;
  TileScrollY = s.tileScrollY;
  MapWidth = s.mapWidth;
  MapHeight = s.mapHeight;
  AspectSetting = s.aspect;
  HiRes = s.hiRes;
}

// `actual` is a lambda so it runs only after Apply has set the globals; a bool result becomes 0 or
// 1 and is compared with `want` as a double.
struct ViewCase {
  std::string name;
  ViewSetup setup;
  std::function<double()> actual;
  double want;
};

TEST(ViewTest, TransformsAndOffScreenTestsFollowTheGameRules) {
  // Worked numbers: camera -1000 over divisor 2 adds -500, so 600 becomes 100; camera -50 plus
  // shake -3 takes 100 to 47; -0.4 + -0.5 = -0.9 truncates to 0. Wrapping adds the map's size at
  // 32 px a cell: -100 + 16 * 32 = 412 and -200 + 10 * 32 = 120. For aspect, 16:10 keeps 640 *
  // 0.8333 = 533 px centred, so 0 maps to 53 and 640 to 587; 16:9 at 1024 keeps 768, from 128 to
  // 896. Margins are inclusive: 656 = 640 + 16 is inside.
  const ViewCase cases[] = {
      {"negative margin is never off screen, even far away", {},
       [] { return IsOffScreen(-5000, 9000, -1, 1); }, false},
      {"negative margin on the rectangle test", {},
       [] { return IsRectOffScreen(-5000, 10, -1, 8); }, false},
      {"negative margin on the map test", {}, [] { return IsOutsideMap(-5000, 10, -1); }, false},
      {"x exactly at 640 + margin is inside", {}, [] { return IsOffScreenX(656, 16, 1); }, false},
      {"x one past 640 + margin is outside", {}, [] { return IsOffScreenX(657, 16, 1); }, true},
      {"x exactly at -margin is inside", {}, [] { return IsOffScreenX(-16, 16, 1); }, false},
      {"x one before -margin is outside", {}, [] { return IsOffScreenX(-17, 16, 1); }, true},
      {"y exactly at 400 + margin is inside", {}, [] { return IsOffScreenY(410, 10, 1); }, false},
      {"y one past 400 + margin is outside", {}, [] { return IsOffScreen(300, 411, 10, 1); }, true},
      {"only the camera is divided by the divisor", {.cameraX = -1000},
       [] { return ConvertWorldToScreenX(600, 2); }, 100},
      {"the shake moves every screen position", {.cameraY = -50, .shakeY = -3},
       [] { return ConvertWorldToScreenY(100, 1); }, 47},
      {"screen positions truncate toward zero", {.cameraX = -0.5},
       [] { return ConvertWorldToScreenX(-0.4, 1); }, 0},
      {"wrapped x on a 16-cell map comes round once", {.tileScrollX = -100, .mapWidth = 16},
       [] { return ConvertWrappedWorldToScreenX(0, 64); }, 412},
      {"wrapped x on a 100-cell map goes round and back", {.tileScrollX = -100, .mapWidth = 100},
       [] { return ConvertWrappedWorldToScreenX(0, 64); }, -100},
      {"wrapped y comes round by the map height", {.tileScrollY = -200, .mapHeight = 10},
       [] { return ConvertWrappedWorldToScreenY(0, 32); }, 120},
      {"the wrapped test uses the wrapped position", {.tileScrollX = -100, .mapWidth = 16},
       [] { return IsOffScreenWrapped(0, 100, 64); }, false},
      {"above the view never counts for the except-top test", {},
       [] { return IsOffScreenExceptTop(320, -5000, 0); }, false},
      {"below the view counts for the except-top test", {},
       [] { return IsOffScreenExceptTop(320, 401, 0); }, true},
      {"the rectangle test has a margin per axis", {},
       [] { return IsRectOffScreen(-20, 200, 24, 0); }, false},
      {"the rectangle test's y margin", {}, [] { return IsRectOffScreen(320, 405, 24, 4); }, true},
      {"outside the map on the right", {.mapWidth = 10},
       [] { return IsOutsideMap(321, 10, 0); }, true},
      {"on the map's edge is inside", {.mapWidth = 10, .mapHeight = 5},
       [] { return IsOutsideMap(320, 160, 0); }, false},
      {"16:10 at 640x480 squeezes about 320 (left edge)", {.aspect = 1},
       [] { return ScaleXForAspectMode(0); }, 53},
      {"16:10 at 640x480 squeezes about 320 (right edge)", {.aspect = 1},
       [] { return ScaleXForAspectMode(640); }, 587},
      {"16:10 at 1024x768 covers 85 to 939 (left)", {.aspect = 1, .hiRes = 1},
       [] { return ScaleXForAspectMode(0); }, 85},
      {"16:9 at 1024x768 covers 128 to 896 (right)", {.aspect = 2, .hiRes = 1},
       [] { return ScaleXForAspectMode(1024); }, 896},
      {"4:3 leaves x alone", {.hiRes = 1}, [] { return ScaleXForAspectMode(1000); }, 1000},
  };
  // SCOPED_TRACE tags any failure with the case's name, since all cases share one test body.
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    Apply(c.setup);
    // Exact equality on doubles holds here because every expected value is a whole number.
    EXPECT_EQ(c.actual(), c.want);
  }
  // Puts the globals back to the defaults so later tests don't inherit the last case's hiRes of 1.
  Apply({});
}

// One angle unit is 0.006135 radians, so 256 units is about a quarter turn and 1024 a full one.
TEST(ViewTest, AngleToRadiansUsesTheGamesOwnFactor) {
  EXPECT_DOUBLE_EQ(ConvertAngleToRadians(256), 256 * 0.006135);
  // 256 * 0.006135 = 1.57056, so this pins the factor itself rather than pi / 2.
  EXPECT_NEAR(ConvertAngleToRadians(256), 1.57056, 1e-9);
  // Angles are wrapped first.
  EXPECT_DOUBLE_EQ(ConvertAngleToRadians(-768), 256 * 0.006135);
  // Wrapping is by 1024: -768 + 1024 = 256 and 1034 - 1024 = 10.
  EXPECT_DOUBLE_EQ(ConvertAngleToRadians(1024 + 10), 10 * 0.006135);
}

}  // namespace
