// The drawing of the play view: scenery grids with and without wrapping, the
// terrain split into chips behind and in front of the objects, spotlights
// drawn once, the mech's blinking, the order and brightness of enemy parts,
// item stands and labels, and every object leaving the blend and brightness
// as it found them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "world/draw_calls.h"
#include "world/draw_fixture.h"

namespace {

using draw_test::DrawTest;
using draw_test::Fill;
using draw_test::ResetQuietWorld;
using platform::DrawRecord;

// A draw reduced to its picture handle and its position truncated to int; the defaulted equality
// lets whole vectors of draws be compared in one EXPECT_EQ.
struct Placed {
  int handle;
  int x, y;
  bool operator==(const Placed&) const = default;
};

constexpr int16_t kRailSlot = 60;

// A flying rail shot (kind 9) in slot kRailSlot at (x, y), its trail back to
// (endX, endY) at trailAlpha, drawn with `sprite`.
void PlaceRailShot(double x, double y, int16_t trailAlpha, double endX, double endY, int sprite) {
  // Writes straight into the global shot pool and sprite table, so the slot and
  // ShotSpriteTable[9][0] stay set after the call.
  Shots.state[kRailSlot] = 2;
  Shots.x[kRailSlot] = x;
  Shots.y[kRailSlot] = y;
  Shots.viewMargin[kRailSlot] = 32;
  // Together with blendMode, this decides whether the trail is drawn: the last test clears both
  // and the sprite then draws in its plain colour.
  Shots.piercing[kRailSlot] = 1;
  Shots.trailAlpha[kRailSlot] = trailAlpha;
  Shots.beamEndX[kRailSlot] = endX;
  Shots.beamEndY[kRailSlot] = endY;
  Shots.frame[kRailSlot] = 0;
  Shots.kind[kRailSlot] = RAIL_TRAIL;
  ShotSpriteTable[9][0] = sprite;
}

// Drops the op and colour of each record; tests that care about the op check it separately.
std::vector<Placed> Placements(const std::vector<DrawRecord>& draws) {
  std::vector<Placed> out;
  for (const auto& r : draws)
    out.push_back({r.handle, static_cast<int>(r.x), static_cast<int>(r.y)});
  return out;
}

// ---- scenery ------------------------------------------------------------------------------

class SceneryDrawTest : public DrawTest {
 protected:
  // Chip numbers are 1 + 3 * row + column and each picture is 1000 + chip, so a handle such as
  // 1005 names grid row 1, column 1 on its own.
  void SetUp() override {
    DrawTest::SetUp();
    // A 3 x 2 far grid: chips 1-6, each its own picture.
    SceneryWidth = 3;
    SceneryHeight = 2;
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < 3; ++c) FarSceneryGrid[r][c] = 1 + 3 * r + c;
    }
    for (int chip = 1; chip <= 6; ++chip) FarSceneryPictures[chip] = 1000 + chip;
  }
};

TEST_F(SceneryDrawTest, RowsStopAtTheGridEdgeWithoutWrapAndRepeatWithIt) {
  struct Case {
    uint8_t wrapX, wrapY;
    size_t columns, rows;
  };
  // The view shows columns 0-10 and rows 0-6 of 64-pixel chips.
  const Case cases[] = {{0, 0, 3, 2}, {1, 0, 11, 2}, {0, 1, 3, 7}, {1, 1, 11, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wrap " << int(c.wrapX) << int(c.wrapY));
    SceneryWrapX = c.wrapX;
    SceneryWrapY = c.wrapY;
    const size_t mark = Mark();
    DrawFarBackgroundLayer(8);
    const auto draws = PictureDrawsSince(mark);
    std::vector<Placed> want;
    for (size_t r = 0; r < c.rows; ++r) {
      for (size_t col = 0; col < c.columns; ++col) {
        // The expected grid repeats by row mod 2 and column mod 3, e.g. row 1, column 4 gives 1001
        // + 3 + 1 = 1005 at (256, 64).
        want.push_back({1001 + static_cast<int>(3 * (r % 2) + col % 3), static_cast<int>(64 * col),
                        static_cast<int>(64 * r)});
      }
    }
    EXPECT_EQ(Placements(draws), want);
    // Every scenery chip must go through a plain picture draw, not a rotated or boxed one.
    for (const auto& r : draws) EXPECT_EQ(r.op, "picture");
  }
}

TEST_F(SceneryDrawTest, ScrolledLayerStartsAtItsFirstColumnInViewThroughItsDivisor) {
  // Camera -640 over the divisor 8 shifts the layer 80 px left: grid column 1 spans 64-128, so it
  // starts at -16, and column 11 (grid column 11 mod 3 = 2) lands at 64 * 11 - 80 = 624.
  CameraX = -640.0;  // divided by 8: the layer has moved 80 pixels
  const size_t mark = Mark();
  DrawFarBackgroundLayer(8);
  const auto draws = Placements(PictureDrawsSince(mark));
  // 7 rows of 11 columns: the layer still fills the view after scrolling.
  ASSERT_EQ(draws.size(), 7u * 11u);
  EXPECT_EQ(draws.front(), (Placed{1002, -16, 0}));  // column 1 of the grid
  EXPECT_EQ(draws[10], (Placed{1003, 624, 0}));      // column 11 = grid column 2
}

TEST_F(SceneryDrawTest, ChipsOutsideTheSceneryPicturesDrawNothing) {
  // Chip -1 and chip 256 fall outside the 0-255 picture range and draw nothing, while 255 still
  // draws at (128, 0); DrawsSince checks that no other kind of draw appears in their place.
  FarSceneryGrid[0][0] = -1;
  FarSceneryGrid[0][1] = 256;
  FarSceneryPictures[255] = 1255;
  FarSceneryGrid[0][2] = 255;
  SceneryWrapX = SceneryWrapY = 0;
  const size_t mark = Mark();
  DrawFarBackgroundLayer(8);
  EXPECT_EQ(Placements(DrawsSince(mark)),
            (std::vector<Placed>{{1255, 128, 0}, {1004, 0, 64}, {1005, 64, 64}, {1006, 128, 64}}));
}

TEST_F(SceneryDrawTest, NearLayerAndSwitchedOffLayers) {
  NearSceneryGrid[0][0] = 7;
  NearSceneryPictures[7] = 2007;
  SceneryWrapX = SceneryWrapY = 0;
  size_t mark = Mark();
  // The near layer uses divisor 6; with the camera at 0 the divisor has no effect, so chip 7 lands
  // at the origin.
  DrawNearBackgroundLayer(6);
  EXPECT_EQ(Placements(PictureDrawsSince(mark)), (std::vector<Placed>{{2007, 0, 0}}));
  // With both switches at 0 the layers draw nothing at all, not even chips that are set.
  FarLayerOn = 0;
  NearLayerOn = 0;
  mark = Mark();
  DrawFarBackgroundLayer(8);
  DrawNearBackgroundLayer(6);
  EXPECT_TRUE(DrawsSince(mark).empty());
}

// ---- tiles ------------------------------------------------------------------------------

TEST_F(DrawTest, TerrainDrawParameterSplitsChipsBehindAndInFront) {
  // Terrain is indexed [row][column] with 32-pixel cells: row 2, column 3 draws at (96, 64) and
  // row 5, column 7 at (224, 160).
  MapTerrainLayer[2][3] = 400;
  MapTerrainLayer[5][7] = 100;
  TerrainTilePictures[400] = 3400;
  TerrainTilePictures[100] = 3100;
  const Placed chip400{3400, 96, 64}, chip100{3100, 224, 160};
  struct Case {
    int16_t param;
    std::vector<Placed> behind, inFront;
  };
  // Chips numbered at or above the parameter go behind the objects and the rest in front: at 384,
  // chip 400 is behind and 100 in front; at 100, both are behind; at 512, both are in front.
  const Case cases[] = {
      {384, {chip400}, {chip100}}, {512, {}, {chip400, chip100}}, {0, {chip400, chip100}, {}},
      {101, {chip400}, {chip100}}, {100, {chip400, chip100}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    TerrainDrawParam = c.param;
    size_t mark = Mark();
    // Argument 0 draws the behind set and 1 the in-front set; each chip appears in exactly one of
    // the two calls.
    DrawMapTerrainTiles(0);
    EXPECT_EQ(Placements(DrawsSince(mark)), c.behind);
    mark = Mark();
    DrawMapTerrainTiles(1);
    EXPECT_EQ(Placements(DrawsSince(mark)), c.inFront);
  }
}

TEST_F(DrawTest, BackTilesDrawTheirChipsThenTheTerrainBehind) {
  MapBackLayer[0][0] = 0;
  MapBackLayer[1][2] = 511;
  // Back pictures span 0-511: chip 0 draws and 512 does not.
  MapBackLayer[1][3] = 512;  // past the back pictures: nothing
  BackTilePictures[0] = 4000;
  BackTilePictures[511] = 4511;
  MapTerrainLayer[3][1] = 450;
  TerrainTilePictures[450] = 3450;
  // Terrain chip 450 is at or above 384, so it counts as behind and follows the back chips in the
  // same call.
  TerrainDrawParam = 384;
  const size_t mark = Mark();
  DrawMapBackTiles();
  EXPECT_EQ(Placements(DrawsSince(mark)),
            (std::vector<Placed>{{4000, 0, 0}, {4511, 64, 32}, {3450, 32, 96}}));
}

// Negative chips never draw, whatever the split, including at 0, where they would otherwise fall
// in front.
TEST_F(DrawTest, EmptyAndNegativeTerrainChipsDrawNothing) {
  // The map is all -1 (the empty chip); a few other negative values too.
  MapTerrainLayer[1][1] = -5;
  MapTerrainLayer[2][2] = -511;
  MapBackLayer[3][3] = -2;
  for (int16_t param : {int16_t{0}, int16_t{384}, int16_t{512}}) {
    TerrainDrawParam = param;
    const size_t mark = Mark();
    DrawMapBackTiles();
    DrawMapTerrainTiles(1);
    EXPECT_TRUE(DrawsSince(mark).empty()) << param;
  }
}

// Row 10, column 20 is world (640, 320); 640 - 500 + 3 = 143 and 320 - 200 = 120, so the shake
// moves x only.
TEST_F(DrawTest, TileLayersScrollWithTheCamera) {
  MapTerrainLayer[10][20] = 5;
  TerrainTilePictures[5] = 3005;
  CameraX = -500.0;
  CameraY = -200.0;
  ShakeX = 3;
  const size_t mark = Mark();
  DrawMapTerrainTiles(1);
  // World (640, 320) less the camera, plus the shake.
  EXPECT_EQ(Placements(DrawsSince(mark)), (std::vector<Placed>{{3005, 143, 120}}));
}

// Each spotlight is drawn by the top-left-most of its cells in view, once.
TEST_F(DrawTest, SpotlightIsDrawnOnceByItsFirstCellInView) {
  // Only cell 511 has a picture; the other spotlight cells (512-516, 520-528) mark the shape and
  // draw nothing themselves.
  TerrainTilePictures[511] = 5511;
  struct Case {
    const char* name;
    int16_t area;
    double cameraX, cameraY;
    Placed want;
  };
  const Case cases[] = {
      // AREAs 1 and 4: the picture's cell 511 at (5, 3) over cells 512-516 below it.
      {"column, top in view", 0, 0.0, 0.0, {5511, 144, 96}},
      {"column, top scrolled away", 3, 0.0, -160.0, {5511, 144, -64}},
      {"column, only the bottom cell in view", 0, 0.0, -256.0, {5511, 144, -160}},
      // AREAs 2 and 3: a 3 x 3 block at columns 9-11, rows 3-5, the picture's
      // cell 511 at its middle column's top.
      {"block, top-left in view", 1, 0.0, 0.0, {5511, 288, 80}},
      {"block, left column scrolled away", 2, -320.0, 0.0, {5511, -32, 80}},
      {"block, top rows and left column away", 1, -320.0, -128.0, {5511, -32, -48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Refilled with the empty chip each case so the previous layout's cells don't linger.
    Fill(MapTerrainLayer, -1);
    if (c.area == 0 || c.area == 3) {
      MapTerrainLayer[3][5] = 511;
      for (int i = 0; i < 5; ++i) MapTerrainLayer[4 + i][5] = 512 + i;
    } else {
      for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) MapTerrainLayer[3 + row][9 + col] = 520 + 3 * col + row;
      }
      MapTerrainLayer[3][10] = 511;
    }
    // AreaIndex 0 and 3 use the column layout and 1 and 2 the block, matching the case table.
    AreaIndex = c.area;
    CameraX = c.cameraX;
    // The picture keeps its anchor's position even when scrolled: the column anchor at y 96 goes
    // to 96 - 256 = -160 when only its bottom cell is in view, and the block's x 288 to 288 - 320
    // = -32.
    CameraY = c.cameraY;
    const size_t mark = Mark();
    DrawMapTerrainTiles(0);
    DrawMapTerrainTiles(1);
    // Exactly one draw across both layer calls, so the spotlight is neither repeated per cell nor
    // drawn in both passes.
    EXPECT_EQ(Placements(DrawsSince(mark)), std::vector<Placed>{c.want});
  }
}

TEST_F(DrawTest, HazardWallRisingFromBelowFillsUnderItsEdgeWithFlamesAndTheEdge) {
  HazardSwitch = 5;
  EnemySpriteTable[5][0] = 6000;
  for (int f = 1; f <= 5; ++f) EnemySpriteTable[5][f] = 6000 + f;
  HazardWallDirection = 256;
  HazardWallEdgeY = 300.0;
  HazardWallState = 64;
  CameraX = -100.0;
  // The flame cycles through pictures 1-5 every 4 frames: 1 + (9 / 4) mod 5 = 1 + 2 = 3, hence
  // handle 6003.
  FrameCounter = 9;  // flame picture 1 + (9 / 4) mod 5 = 3
  const size_t mark = Mark();
  DrawHazardWall();
  const auto draws = DrawsSince(mark);
  ASSERT_EQ(draws.size(), 5u);
  EXPECT_EQ(draws[0].op, "box");
  EXPECT_EQ(draws[0].y, 300);
  EXPECT_EQ(draws[0].y2, 400);
  // Only the RGB bytes are compared; the top byte is masked away.
  EXPECT_EQ(draws[0].color & 0xFFFFFF, 0xAA4646u);
  // Flames every 320 pixels from -(100 mod 160).
  EXPECT_EQ(Placements({draws[1], draws[2], draws[3]}),
            (std::vector<Placed>{{6003, -100, 204}, {6003, 220, 204}, {6003, 540, 204}}));
  EXPECT_EQ(Placements({draws[4]}), (std::vector<Placed>{{6000, 320, 300}}));
}

// The stage scripts switch a rising fire on while its edge is still unset
// (-1); until its object writes the edge nothing is drawn, not a view
// filled with the wall's red.
TEST_F(DrawTest, HazardWallRisingFromBelowDrawsNothingBeforeItsEdgeIsSet) {
  HazardSwitch = 5;
  EnemySpriteTable[5][0] = 6000;
  for (int f = 1; f <= 5; ++f) EnemySpriteTable[5][f] = 6000 + f;
  HazardWallDirection = 256;
  HazardWallState = 96;
  CameraX = 0.0;
  // An edge of -1 means unset: nothing draws, though the switch, direction and state are all set
  // as in the drawing case.
  HazardWallEdgeY = -1.0;
  size_t mark = Mark();
  DrawHazardWall();
  EXPECT_TRUE(DrawsSince(mark).empty());
  // Once set, even at the map's top row, it draws.
  HazardWallEdgeY = 0.0;
  mark = Mark();
  DrawHazardWall();
  EXPECT_FALSE(DrawsSince(mark).empty());
}

// ---- the mech --------------------------------------------------------------------------

class PlayerDrawTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    // PlaceMech is also called per case by tests that alter the mech, so each case starts from the
    // same state.
    PlaceMech();
  }
  // The mech facing right in the middle of the view, every picture its own.
  static void PlaceMech() {
    ResetQuietWorld();
    PlayerX = 200.0;
    PlayerY = 200.0;
    PlayerPose = kPoseFacingRight;
    PlayerInvulnerable = 0;
    PlayerHp = 200;
    FlightMode = 0;
    PlayerRecoilTimer = 0;
    PlayerJetFlame = 0;
    BladeFrame = -1;
    // Every picture has its own handle so the order of draws can be read straight from the
    // handles: bodies 7000-7003, legs 7100-7115.
    for (int i = 0; i < 4; ++i) PlayerBodyPictures[i] = 7000 + i;
    PlayerHeadPictures[1] = 7010;
    ArmPictures[0] = 7020;
    ArmWeaponPictures[0] = 7030;
    PlayerJetPictures[0] = 7040;
    for (int i = 0; i < 16; ++i) PlayerLegPictures[i] = 7100 + i;
    CurrentWeapon = HANDGUN;
    WeaponLevel[0] = 0;
    WeaponSwitchAnim = 0;
    WeaponFlash = 0;
  }
};

TEST_F(PlayerDrawTest, TheMechBlinksWhileInvulnerable) {
  struct Case {
    int16_t invulnerable;
    bool drawn;
  };
  // In these cases even values draw and odd values hide the mech: 0, 2 and 32 are drawn, 1, 3 and
  // 31 are not.
  const Case cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {31, false}, {32, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.invulnerable);
    PlayerInvulnerable = c.invulnerable;
    const size_t mark = Mark();
    DrawPlayer();
    const auto draws = DrawsSince(mark);
    if (c.drawn) {
      // Only picture draws are required when shown; when hidden, no draw of any kind may appear.
      ASSERT_FALSE(PictureDrawsSince(mark).empty());
    } else {
      EXPECT_TRUE(draws.empty());
    }
  }
}

TEST_F(PlayerDrawTest, FacingRightDrawsFarArmFarLegHeadBodyNearLegAndGunArmInThatOrder) {
  // Frame A 6 is the near leg (7106) and frame B 7 the far leg (7107); body 7003 is the picture
  // for the right-facing pose.
  PlayerLegFrameA = 6;
  PlayerLegFrameB = 7;
  const size_t mark = Mark();
  DrawPlayer();
  std::vector<int> handles;
  for (const auto& r : PictureDrawsSince(mark)) {
    // Only rotated draws are kept, so anything else the mech draws doesn't affect the order
    // checked.
    if (r.op == "rotated") handles.push_back(r.handle);
  }
  EXPECT_EQ(handles, (std::vector<int>{7020, 7107, 7010, 7003, 7106, 7030}));
}

TEST_F(PlayerDrawTest, AnExplodedHiddenOrFarAwayMechDrawsNothing) {
  const std::vector<std::function<void()>> hide = {
      [] { PlayerPose = kPoseExploded; },
      [] { ControlMode = 2; },
      [] { PlayerX = 800.0; },
      [] { StageClearCounter = 161; },
  };
  // Each lambda applies one hiding condition on a freshly placed mech, so each condition is tested
  // alone: exploded pose, control mode 2, x 800 past the 640 view, or a stage-clear counter of
  // 161.
  for (size_t i = 0; i < hide.size(); ++i) {
    SCOPED_TRACE(i);
    PlaceMech();
    hide[i]();
    const size_t mark = Mark();
    DrawPlayer();
    EXPECT_TRUE(DrawsSince(mark).empty());
  }
}

// ---- enemies and parts -------------------------------------------------------------------

class EnemyDrawTest : public DrawTest {
 protected:
  // An enemy at (300, 200) with two parts in each list: the plain one and the
  // one that may swap sides with the facing.
  Enemy& MakeEnemy(int16_t facing, uint8_t mayGoBehind) {
    Enemy& enemy = EnemyPool[300];
    enemy.state = ENEMY_ACTIVE;
    enemy.x = 300.0;
    enemy.y = 200.0;
    enemy.type = 2;
    enemy.frame = 0;
    enemy.viewMargin = 64;
    enemy.facing = facing;
    enemy.frontPartsMayGoBehind = mayGoBehind;
    EnemySpriteTable[2][0] = 8000;
    // Part 11 goes behind when facing left and carries 120 as its brightness; part 13 goes behind
    // when facing right.
    const struct {
      int16_t index;
      bool back;
      uint8_t whenLeft, whenRight;
      int32_t aux;
    } parts[] = {
        {10, true, 0, 0, -1}, {11, true, 1, 0, 120}, {12, false, 0, 0, -1}, {13, false, 0, 1, -1}};
    // Counts are reset before filling so repeated calls in one test don't append to the previous
    // lists.
    enemy.partCountA = enemy.partCountB = 0;
    for (const auto& p : parts) {
      EnemyPart& part = EnemyPartPool[p.index];
      part.owner = &enemy;
      part.state = PART_ACTIVE;
      part.positioned = 1;
      part.facing = facing;
      part.x = 310.0;
      part.y = 200.0;
      part.drawScale = 100.0;
      part.viewMargin = 64;
      part.type = p.index;
      part.frame = 0;
      part.behindWhenLeft = p.whenLeft;
      part.behindWhenRight = p.whenRight;
      part.auxValue = p.aux;
      PartSpriteTable[p.index][0] = 8000 + p.index;
      if (p.back) {
        enemy.partListA[enemy.partCountA++] = p.index;
      } else {
        enemy.partListB[enemy.partCountB++] = p.index;
      }
    }
    return enemy;
  }
};

TEST_F(EnemyDrawTest, PartsGoBehindOrInFrontOfTheBodyByTheirListsAndTheFacing) {
  struct Case {
    int16_t facing;
    uint8_t mayGoBehind;
    std::vector<int> order;
  };
  // List A draws before the body and list B after it, unless the facing moves a part: facing 3
  // with swapping allowed brings 13 behind and sends 11 in front; facing 3 without swapping leaves
  // 11 and 13 out entirely.
  const Case cases[] = {
      {0, 0, {8010, 8011, 8000, 8012, 8013}},
      {0, 1, {8010, 8011, 8000, 8012, 8013}},
      {3, 1, {8013, 8010, 8000, 8012, 8011}},
      {3, 0, {8010, 8000, 8012}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "facing " << c.facing << " may go behind " << int(c.mayGoBehind));
    Enemy& enemy = MakeEnemy(c.facing, c.mayGoBehind);
    const size_t mark = Mark();
    DrawEnemy(enemy);
    std::vector<int> order;
    for (const auto& r : PictureDrawsSince(mark)) order.push_back(r.handle);
    EXPECT_EQ(order, c.order);
    // Behind the body dimmed (or as the part names), in front at full brightness.
    EXPECT_EQ(EnemyPartPool[10].brightness, 192);
    if (c.facing == 0) {
      EXPECT_EQ(EnemyPartPool[11].brightness, 120);
    }
    EXPECT_EQ(EnemyPartPool[12].brightness, 255);
    if (c.mayGoBehind == 1 && c.facing == 3) {
      EXPECT_EQ(EnemyPartPool[13].brightness, 192);
    }
  }
}

TEST_F(EnemyDrawTest, TurningEnemyDrawsOnlyPartsThatShowWhileTurning) {
  Enemy& enemy = MakeEnemy(0, 0);
  // Facing 1 draws the body and only parts flagged drawWhileTurning; part 12 is the only one
  // flagged here.
  enemy.facing = 1;
  EnemyPartPool[12].drawWhileTurning = 1;
  const size_t mark = Mark();
  DrawEnemy(enemy);
  std::vector<int> order;
  for (const auto& r : PictureDrawsSince(mark)) order.push_back(r.handle);
  EXPECT_EQ(order, (std::vector<int>{8000, 8012}));
}

TEST_F(EnemyDrawTest, HitFlashDrawsTheBodyAgainAndFadesBy16) {
  Enemy& enemy = MakeEnemy(0, 0);
  // Parts are removed so only body draws are counted.
  enemy.partCountA = enemy.partCountB = 0;
  enemy.hitFlash = 40;
  const int16_t want[] = {24, 8, 0, 0};
  const size_t draws[] = {2, 2, 1, 1};
  // Each draw takes 16 off the flash and stops at 0; in these cases the extra body draw appears
  // while 16 or more was left before the draw: 40 and 24 give two draws, 8 and 0 one.
  for (int i = 0; i < 4; ++i) {
    const size_t mark = Mark();
    DrawEnemy(enemy);
    EXPECT_EQ(enemy.hitFlash, want[i]);
    EXPECT_EQ(PictureDrawsSince(mark).size(), draws[i]);
  }
}

TEST_F(EnemyDrawTest, APartOfAnotherOwnerOrNotYetPlacedIsNotDrawn) {
  Enemy& enemy = MakeEnemy(0, 0);
  Enemy& other = EnemyPool[301];
  other.slot = 301;
  enemy.slot = 300;
  EnemyPart& part = EnemyPartPool[12];
  size_t mark = Mark();
  // A part owned by another enemy draws nothing even though it is active and positioned.
  DrawEnemyPart(other, part);
  EXPECT_TRUE(DrawsSince(mark).empty());
  // An unpositioned part is skipped too; setting it back shows the same part then draws once.
  part.positioned = 0;
  mark = Mark();
  DrawEnemyPart(enemy, part);
  EXPECT_TRUE(DrawsSince(mark).empty());
  part.positioned = 1;
  mark = Mark();
  DrawEnemyPart(enemy, part);
  EXPECT_EQ(PictureDrawsSince(mark).size(), 1u);
}

// ---- items ----------------------------------------------------------------------------

TEST_F(DrawTest, ItemsStandOnTheirStandWithTheirLabelAndTypesPastThePicturesDrawNoItem) {
  EnemySpriteTable[23][0] = 9000;  // the stand
  // 26 item pictures and 24 labels; types past those ranges have no picture of their own.
  for (int t = 0; t < 26; ++t) ItemSpriteTable[t] = 9100 + t;
  for (int t = 0; t < 24; ++t) WeaponLabelPictures[t] = 9200 + t;
  struct Case {
    int32_t type;
    int16_t stage;
    std::vector<Placed> item, label;
  };
  // Worked numbers: the item draws at its bobOffset 147, the label 8 px higher at 139, and the
  // stand at the item's y 150, or 154 in the stage-19 case; types 40 and 41 draw only the stand.
  const Case cases[] = {
      {9, 2, {{9000, 100, 150}, {9109, 100, 147}}, {{9209, 100, 139}}},
      {24, 2, {{9000, 100, 150}, {9124, 100, 147}}, {}},
      {25, 19, {{9000, 100, 154}, {9125, 100, 147}}, {}},
      {40, 2, {{9000, 100, 150}}, {}},  // a large repair placed upright: no picture
      {17 + 24, 2, {{9000, 100, 150}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Reassigned whole each case so fields from the previous case don't carry over.
    ItemPickupPool[0] = ItemPickup{};
    ItemPickupPool[0].state = 2;
    ItemPickupPool[0].type = c.type;
    ItemPickupPool[0].x = 100.0;
    ItemPickupPool[0].y = 150.0;
    ItemPickupPool[0].bobOffset = 147.0;
    // Only types below 24 get a label frame; -1 stands for no label.
    ItemPickupPool[0].labelFrame = c.type < 24 ? static_cast<int16_t>(c.type) : -1;
    StageNumber = c.stage;
    size_t mark = Mark();
    DrawItemPickup(0);
    EXPECT_EQ(Placements(PictureDrawsSince(mark)), c.item);
    mark = Mark();
    DrawItemPickupLabels();
    EXPECT_EQ(Placements(PictureDrawsSince(mark)), c.label);
  }
}

TEST_F(DrawTest, AFallingItemHasNoStand) {
  EnemySpriteTable[23][0] = 9000;
  ItemSpriteTable[3] = 9103;
  ItemPickup& item = ItemPickupPool[4];
  item.state = 2;
  item.type = 3;
  item.x = 100.0;
  item.y = 150.0;
  item.bobOffset = 180.0;
  // A nonzero fall speed drops the stand, so only the item draws, at its bobOffset y of 180.
  item.fallSpeed = 2.0;
  const size_t mark = Mark();
  DrawItemPickup(4);
  EXPECT_EQ(Placements(PictureDrawsSince(mark)), (std::vector<Placed>{{9103, 100, 180}}));
}

// ---- blend and brightness --------------------------------------------------------------------

// After each object, a grey probe box drawn over a dark grey screen must come
// out exactly grey: no blend and full brightness left behind.
TEST_F(DrawTest, EveryObjectLeavesBlendAndBrightnessAsItFoundThem) {
  // Distinct, saturated colours keep any trace of the object visibly apart from the grey probe.
  const int sprite = MakePicture(8, 8, platform::PackColor(200, 40, 40));
  const int beam = MakePicture(8, 8, platform::PackColor(40, 200, 40));
  struct Case {
    const char* name;
    std::function<void()> draw;
  };
  const Case cases[] = {
      {"alpha enemy, dimmed, flashing",
       [&] {
         Enemy& e = EnemyPool[200];
         e.state = ENEMY_ACTIVE;
         e.x = 100;
         e.y = 100;
         e.viewMargin = 32;
         e.blendMode = 2;
         e.blendValue = 100;
         e.brightness = 90;
         e.hitFlash = 80;
         e.frame = 0;
         EnemySpriteTable[1][0] = sprite;
         e.type = 1;
         DrawEnemy(e);
       }},
      {"additive part behind a flashing owner",
       [&] {
         Enemy& e = EnemyPool[200];
         e.state = ENEMY_ACTIVE;
         e.x = 100;
         e.y = 100;
         e.frame = -1;
         e.facing = 0;
         e.hitFlash = 200;
         EnemyPart& p = EnemyPartPool[0];
         p.owner = &e;
         p.state = PART_ACTIVE;
         p.positioned = 1;
         p.x = 100;
         p.y = 100;
         p.viewMargin = 32;
         p.blendMode = 1;
         p.blendValue = 200;
         p.facing = 0;
         p.frame = 0;
         p.type = 0;
         p.drawScale = 100;
         PartSpriteTable[0][0] = sprite;
         e.partListA[0] = 0;
         e.partCountA = 1;
         DrawEnemy(e);
       }},
      {"dimmed missile",
       [&] {
         EnemyMissile& m = EnemyMissilePool[3];
         m.state = MISSILE_FLYING;
         m.x = 100;
         m.y = 100;
         m.despawnMargin = 32;
         m.brightness = 60;
         m.type = 0;
         m.frame = 0;
         MissileSpriteTable[0][0] = sprite;
         DrawEnemyMissile(m);
       }},
      {"additive bullet with a beam",
       [&] {
         EnemyBullet& b = EnemyBulletPool[7];
         b.state = BULLET_FLYING;
         b.x = 100;
         b.y = 100;
         b.onScreenMargin = 32;
         b.blendMode = 1;
         b.blendValue = 250;
         b.drawScale = 100;
         b.beamEndX = 150;
         b.beamEndY = 100;
         b.spawnX = 100;
         b.spawnY = 100;
         b.beamWidth = 8;
         b.beamPicture = 0;
         b.muzzleFrame = 0;
         EnemyBeamPicture[0] = beam;
         for (int f = 0; f < 12; ++f) BulletSpriteTable[4][f] = sprite;
         b.kind = 4;
         b.frame = 4;
         DrawEnemyBullet(b);
       }},
      {"additive effect",
       [&] {
         Effect& e = EffectTable[300];
         e.state = EFFECT_RUNNING;
         e.x = 100;
         e.y = 100;
         e.scale = 1.0;
         e.margin = 32;
         e.blendMode = 1;
         e.blendValue = 255;
         EffectSpriteTable[0][0] = sprite;
         DrawEffect(300);
       }},
      {"rail shot without its own blend",
       [&] {
         PlaceRailShot(100, 100, 180, 200, 100, sprite);
         RailTrailPicture = beam;
         DrawShot(kRailSlot);
       }},
      {"mech with its take-off flame",
       [&] {
         PlayerX = 100;
         PlayerY = 100;
         PlayerPose = kPoseFacingLeft;
         PlayerInvulnerable = 0;
         PlayerRecoilTimer = 1;
         FlightMode = 0;
         PlayerJetPictures[0] = sprite;
         PlayerBodyPictures[0] = sprite;
         DrawPlayer();
       }},
  };
  const platform::Color grey = platform::PackColor(80, 90, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetQuietWorld();
    // Over dark grey 30 a leftover additive blend would push the probe to 110, 120, 130, and a
    // leftover brightness below 255 would darken it; either breaks the equality below.
    platform::DrawBox(0, 0, 640, 480, platform::PackColor(30, 30, 30), true);
    const size_t mark = Mark();
    c.draw();
    // Asserts the object really drew, otherwise an object that drew nothing would pass trivially.
    ASSERT_FALSE(PictureDrawsSince(mark).empty());
    platform::DrawBox(500, 300, 510, 310, grey, true);
    // RGB only; the colour's top byte is masked.
    EXPECT_EQ(ScreenPixel(505, 305), grey & 0xFFFFFFu);
  }
}

// The rail shot's own sprite is drawn in the trail's additive blend: over the
// dark screen it comes out brighter than the picture's colour would alone.
TEST_F(DrawTest, AShotWithoutItsOwnBlendIsDrawnInTheBlendItsTrailLeft) {
  // Picture grey 100 over background 50: additive gives 150 (0x96), a plain draw gives 100 (0x64).
  const int sprite = MakePicture(4, 4, platform::PackColor(100, 100, 100));
  platform::DrawBox(0, 0, 640, 480, platform::PackColor(50, 50, 50), true);
  PlaceRailShot(300, 100, 255, 300, 300, sprite);
  Shots.drawAngle[kRailSlot] = 256;
  DrawShot(kRailSlot);
  EXPECT_EQ(ScreenPixel(300, 100), 0x969696u);  // 50 + 100
  // With both blendMode and piercing cleared the trail is not drawn, so nothing sets an additive
  // blend before the sprite.
  Shots.blendMode[kRailSlot] = 0;
  Shots.piercing[kRailSlot] = 0;
  DrawShot(kRailSlot);  // now without the trail: the plain colour
  EXPECT_EQ(ScreenPixel(300, 100), 0x646464u);
}

}  // namespace
