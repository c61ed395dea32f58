// Stage 43: the closing scene on both versions (the director's set-up and
// the hidden mech, the wreck's fall, turn, fireballs and crash, the city
// finale's fires and plumes, the escaping mech's wait, flight and end), the
// blast's parts on their clocks, the skyline's fade, scenery wipe, three
// collapse steps with quakes and dust, the white flash and its rows of
// rising objects, the noise screen that stops the quake and sweeps the
// blast away, and the clear 33 frames after it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/sound.h"
#include "stage_harness.h"
#include "stages/stage43_closing_scene.h"
#include "support/sound_spy.h"
#include "world/stage_config.h"
#include "world/stage_load.h"

namespace {

using stage_harness::Code;
using stage_harness::ListedPart;

constexpr int kBand2First = 288, kBand3First = 388;

class Stage43Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(43);
    CurrentDifficulty = 0;
    ShakeOn = 0;
    ShakeDuration = 0;
    SceneryBackdropOn = 1;
    FillScenery(6, 10, 7);
  }
  void TearDown() override {
    SceneryWidth = SceneryHeight = 0;
    StageSetTest::TearDown();
  }

 public:
  // Both scenery grids full of chip `chip`, the stage's scenery `cols` x
  // `rows` chips.
  static void FillScenery(int rows, int cols, int32_t chip) {
    SceneryHeight = static_cast<int16_t>(rows);
    SceneryWidth = static_cast<int16_t>(cols);
    for (int r = 0; r < kSceneryMaxRows; ++r) {
      for (int c = 0; c < kSceneryMaxCols; ++c) FarSceneryGrid[r][c] = NearSceneryGrid[r][c] = chip;
    }
  }
  // How many cells of a grid are empty inside the scenery size, and how
  // many outside it.
  struct Emptied {
    int inside = 0, outside = 0;
  };
  static Emptied CountEmpty(const int32_t (&grid)[kSceneryMaxRows][kSceneryMaxCols]) {
    Emptied e;
    for (int r = 0; r < kSceneryMaxRows; ++r) {
      for (int c = 0; c < kSceneryMaxCols; ++c) {
        if (grid[r][c] != -1) continue;
        ++(r < SceneryHeight && c < SceneryWidth ? e.inside : e.outside);
      }
    }
    return e;
  }

  // Live enemies of a type in a slot range, in slot order.
  static std::vector<Enemy*> LiveIn(int32_t type, int first, int end) {
    std::vector<Enemy*> found;
    for (int s = first; s < end; ++s) {
      Enemy& e = EnemyPool[s];
      if (e.state != ENEMY_FREE && e.type == type) found.push_back(&e);
    }
    return found;
  }
  static std::vector<Effect*> LiveEffects(int32_t kind) {
    std::vector<Effect*> found;
    for (Effect& e : EffectTable) {
      if (e.state != EFFECT_FREE && e.kind == kind) found.push_back(&e);
    }
    return found;
  }
};

// ---- the director -------------------------------------------------------------------

TEST_F(Stage43Test, DirectorHidesTheMechAndSetsUpItsVersion) {
  struct Case {
    int16_t difficulty;
    bool city;
  };
  const Case cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    CameraX = -160;  // the view's left edge at x 160, its centre at (480, 200)
    Enemy& d = SetUpObject(Code(1, 24), 600, 150);
    EXPECT_EQ(ControlMode, 2);
    EXPECT_EQ(d.state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(d.viewMargin, 40);
    EXPECT_DOUBLE_EQ(d.despawnMargin, -1);
    EXPECT_DOUBLE_EQ(d.vy, 0.64);
    EXPECT_DOUBLE_EQ(d.spawnAngle, 992);
    const std::vector<Enemy*> directors = LiveIn(24, 0, kEnemyPoolSize);
    if (!c.city) {
      EXPECT_EQ(d.frame, 0);
      EXPECT_DOUBLE_EQ(d.x, 600);
      EXPECT_DOUBLE_EQ(d.y, 150 - 64);
      EXPECT_EQ(directors.size(), 1u);
      EXPECT_EQ(CountEmpty(FarSceneryGrid).inside, 0);
      EXPECT_EQ(CountEmpty(NearSceneryGrid).inside, 0);
      EXPECT_EQ(SceneryBackdropOn, 1);
      continue;
    }
    // The mushroom cloud stands at the view's centre and the scenery is gone;
    // its copy shows the city there.
    EXPECT_EQ(d.frame, 1);
    EXPECT_DOUBLE_EQ(d.x, 480);
    EXPECT_DOUBLE_EQ(d.y, 200);
    EXPECT_EQ(SceneryBackdropOn, 0);
    EXPECT_EQ(CountEmpty(FarSceneryGrid).inside, 60);
    EXPECT_EQ(CountEmpty(NearSceneryGrid).inside, 60);
    EXPECT_EQ(CountEmpty(FarSceneryGrid).outside, 0);
    EXPECT_EQ(CountEmpty(NearSceneryGrid).outside, 0);
    ASSERT_EQ(directors.size(), 2u);
    const Enemy& city = *directors[1];
    EXPECT_GE(city.slot, 188);
    EXPECT_LT(city.slot, kBand2First);
    EXPECT_EQ(city.frame, 2);
    EXPECT_DOUBLE_EQ(city.x, 480);
    EXPECT_DOUBLE_EQ(city.y, 200);
    // Neither moves afterwards, and nothing falls or crashes.
    Step(400);
    EXPECT_EQ(d.state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(d.x, 480);
    EXPECT_DOUBLE_EQ(d.y, 200);
    EXPECT_DOUBLE_EQ(city.x, 480);
    EXPECT_EQ(CountEnemies(26) + CountEnemies(27), 0);
  }
}

TEST_F(Stage43Test, SceneryLargerThanItsGridsIsErasedWithinThem) {
  CurrentDifficulty = 2;
  FillScenery(kSceneryMaxRows, kSceneryMaxCols, 3);
  SceneryHeight = 1000;
  SceneryWidth = 1000;
  SetUpObject(Code(1, 24), 600, 150);
  for (int r = 0; r < kSceneryMaxRows; ++r) {
    for (int c = 0; c < kSceneryMaxCols; ++c) {
      ASSERT_EQ(FarSceneryGrid[r][c], -1) << r << " " << c;
      ASSERT_EQ(NearSceneryGrid[r][c], -1) << r << " " << c;
    }
  }
}

TEST_F(Stage43Test, WreckFallsDriftsAndTurnsUntilItPassesTheViewBottom) {
  struct Case {
    int16_t difficulty;
    double cameraY;  // the view's top at -cameraY
  };
  const Case cases[] = {{0, 0}, {1, -48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    CameraY = c.cameraY;
    Enemy& d = SetUpObject(Code(1, 24), 500, 144);
    // The fall as the figures give it: 0.4 px left, 0.64 px down a frame and
    // 0.015 faster each frame, turning from 992 by -0.8.
    double x = 500, y = 80, vy = 0.64, angle = 992;
    const double bottom = -c.cameraY + 400;
    int frame = 0;
    while (y <= bottom) {
      ++frame;
      x -= 0.4;
      y += vy;
      vy += 0.015;
      angle -= 0.8;
      Step();
      ASSERT_EQ(d.state, y > bottom ? ENEMY_DESTROYED : ENEMY_ACTIVE) << "frame " << frame;
      EXPECT_NEAR(d.x, x, 1e-9);
      EXPECT_NEAR(d.y, y, 1e-9);
      EXPECT_NEAR(d.spawnAngle, angle, 1e-9);
      EXPECT_EQ(d.bodyAngle, static_cast<int16_t>(angle));
      ASSERT_LT(frame, 1000);
    }
    // It crashes on the next frame, where it stays, hidden.
    Step();
    EXPECT_EQ(d.state, kStage43WreckHidden);
    EXPECT_NEAR(d.y, y, 1e-9);
    Step(3);
    EXPECT_EQ(d.state, kStage43WreckHidden);
    EXPECT_EQ(d.frame, -1);
    EXPECT_NEAR(d.x, x, 1e-9);
  }
}

TEST_F(Stage43Test, WreckShedsTwoFireballsEveryEighthFrameInItsDrawOrder) {
  Enemy& d = SetUpObject(Code(1, 24), 500, 100);
  // Frames 1-7 shed nothing.
  Step(7);
  EXPECT_EQ(CountEffects(EFFECT_FIREBALL_SMALL) + CountEffects(EFFECT_FIREBALL_TINY), 0);
  const std::vector<int32_t> draws = PeekDraws(10);
  const int16_t firstFree = FindFreeEffectSlot(1);
  Step();  // frame 8
  const double wx = d.x, wy = d.y;
  const int16_t kinds[2] = {EFFECT_FIREBALL_SMALL, EFFECT_FIREBALL_TINY};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Effect& f = EffectTable[firstFree + i];
    const int32_t* r = &draws[5 * i];
    EXPECT_EQ(f.kind, kinds[i]);
    // Spawned at the wreck's place of this frame, jittered by up to 4 px.
    const double speed = (80 + r[4] % 40) / 60.0;
    const int16_t move = static_cast<int16_t>(736 + r[3] % 65);
    EXPECT_EQ(f.moveAngle, move);
    EXPECT_DOUBLE_EQ(f.speed, speed);
    EXPECT_NEAR(f.x - f.vx, wx + r[0] % 9 - 4, 1e-9);
    EXPECT_NEAR(f.y - f.vy, wy + r[1] % 9 - 4, 1e-9);
    EXPECT_NEAR(f.vx, speed * CosTable[move], 1e-12);
    EXPECT_DOUBLE_EQ(f.scale, 1.0);
  }
  Step(7);
  EXPECT_EQ(CountEffects(EFFECT_FIREBALL_SMALL) + CountEffects(EFFECT_FIREBALL_TINY), 2);
  Step();  // frame 16
  EXPECT_EQ(CountEffects(EFFECT_FIREBALL_SMALL) + CountEffects(EFFECT_FIREBALL_TINY), 4);
}

TEST_F(Stage43Test, CrashRaisesTheBlastAndTheSkylineWithAQuakeUntilTheNoiseIsUp) {
  struct Case {
    int16_t flag;
    bool quake;
  };
  const Case cases[] = {{-1, true}, {0, true}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    SetUp();
    test_support::SoundSpy sounds;
    Enemy& d = SetUpObject(Code(1, 24), 500, 480);
    // Below the view's bottom on its first step: it crashes on the second.
    Step();
    ASSERT_EQ(d.state, ENEMY_DESTROYED);
    StageEventFlags[0] = c.flag;
    const double crashX = d.x, crashY = d.y;
    Step();
    EXPECT_EQ(d.state, kStage43WreckHidden);
    EXPECT_EQ(d.boxHalfWidth, 0);
    EXPECT_EQ(d.boxUp, 0);
    EXPECT_EQ(d.boxDown, 0);
    EXPECT_TRUE(sounds.Took(kStage43CrashSound));
    EXPECT_EQ(ShakeOn, c.quake ? 1 : 0);
    if (c.quake) {
      EXPECT_EQ(ShakeDuration, 64);
    }
    EXPECT_GT(CountEffects(EFFECT_FIREBALL_LARGE) + CountEffects(EFFECT_FIREBALL_MEDIUM), 0)
        << "no explosion at " << crashX << ", " << crashY;
    if (c.flag == 1) continue;  // the blast holder goes again at once
    const std::vector<Enemy*> blast = LiveIn(26, kBand2First, kBand3First);
    const std::vector<Enemy*> skyline = LiveIn(27, kBand3First, kEnemyPoolSize);
    ASSERT_EQ(blast.size(), 1u);
    ASSERT_EQ(skyline.size(), 1u);
    EXPECT_DOUBLE_EQ(blast[0]->x, crashX);
    EXPECT_DOUBLE_EQ(skyline[0]->x, crashX);
    // Both hang at the view's bottom.
    EXPECT_DOUBLE_EQ(blast[0]->y, 400);
    EXPECT_DOUBLE_EQ(skyline[0]->y, 400);
  }
}

// ---- the escaping mech --------------------------------------------------------------

TEST_F(Stage43Test, EscapingMechWaitsNinetySixFramesThenFliesOffGrowing) {
  struct Case {
    int16_t difficulty;
    double startX, startY;
    double pullLeft;
    int16_t jetAngle;
  };
  const Case cases[] = {{0, 500, 200 - 32, 0.06, 0},
                        {1, 500, 200 - 32, 0.06, 0},
                        {2, 500 - 128, 200 - 64, 0.04, 960},
                        {3, 500 - 128, 200 - 64, 0.04, 960}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    test_support::SoundSpy sounds;
    Enemy& m = SetUpObject(Code(3, 25), 500, 200);
    EXPECT_EQ(m.state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(m.x, c.startX);
    EXPECT_DOUBLE_EQ(m.y, c.startY);
    EXPECT_DOUBLE_EQ(m.drawScale, 5);
    EXPECT_DOUBLE_EQ(m.viewMargin, 200);
    const EnemyPart* jet = ListedPart(m, false, 0);
    ASSERT_NE(jet, nullptr);
    EXPECT_EQ(jet->type, 24);
    EXPECT_DOUBLE_EQ(jet->attachX, 8);
    EXPECT_DOUBLE_EQ(jet->attachY, -22);
    EXPECT_DOUBLE_EQ(jet->drawAngle, c.jetAngle);
    EXPECT_EQ(jet->blendMode, 1);
    EXPECT_EQ(jet->blendValue, 255);
    // Frames 1-95: still, silent.
    for (int f = 1; f <= 95; ++f) {
      Step();
      ASSERT_FALSE(sounds.Took(kStage43JetSound)) << f;
    }
    EXPECT_DOUBLE_EQ(m.x, c.startX);
    EXPECT_DOUBLE_EQ(m.y, c.startY);
    Step();  // frame 96: the jet sound, no move yet
    EXPECT_TRUE(sounds.Took(kStage43JetSound));
    EXPECT_DOUBLE_EQ(m.x, c.startX);
    // From frame 97 on: k frames of flight have moved it by the sums of
    // speeds 0, -a, -2a, ... and grown it by 0, 0.015, 0.030, ...
    int k = 0;
    double x = c.startX, y = c.startY, vx = 0, vy = 0, scale = 5, growth = 0;
    while (true) {
      ++k;
      x += vx;
      y += vy;
      scale += growth;
      vx -= c.pullLeft;
      vy += 0.04;
      growth += 0.015;
      Step();
      const bool out = x < -200 || x > 840 || y < -200 || y > 600;
      if (out) break;
      ASSERT_EQ(m.state, ENEMY_ACTIVE) << "flight frame " << k;
      EXPECT_NEAR(m.x, x, 1e-9);
      EXPECT_NEAR(m.y, y, 1e-9);
      EXPECT_NEAR(m.drawScale, scale, 1e-9);
      const EnemyPart* flame = ListedPart(m, false, 0);
      ASSERT_NE(flame, nullptr);
      EXPECT_NEAR(flame->drawScale, scale * 0.75, 1e-9);
      EXPECT_EQ(flame->frame, (96 + k + 1) % 4);
      ASSERT_LT(k, 1000);
    }
    // Out of the view by its margin: gone on EASY and NORMAL, counting to the
    // stage's end on HARD and INSANE.
    if (c.difficulty < 2) {
      EXPECT_EQ(m.state, ENEMY_FREE);
    } else {
      EXPECT_EQ(m.state, ENEMY_DESTROYED);
    }
    EXPECT_EQ(StageClearFlag, 0);
  }
}

TEST_F(Stage43Test, CityFinaleEndsTheStageThirtyThreeFramesAfterTheMechHasGone) {
  struct Case {
    int16_t difficulty;
    bool ends;
  };
  const Case cases[] = {{1, false}, {2, true}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& m = SetUpObject(Code(3, 25), 500, 200);
    int gone = 0;
    for (int f = 1; f <= 600 && gone == 0; ++f) {
      Step();
      if (m.state != ENEMY_ACTIVE) gone = f;
    }
    ASSERT_GT(gone, 97);
    Step(32);
    EXPECT_EQ(StageClearFlag, 0);
    Step();
    EXPECT_EQ(StageClearFlag, c.ends ? 1 : 0);
    EXPECT_EQ(StageClearCounter, c.ends ? 159 : 0);
    if (!c.ends) continue;
    EXPECT_EQ(m.work1, 1);
    // It sets them once.
    StageClearCounter = 170;
    Step(5);
    EXPECT_EQ(StageClearCounter, 170);
  }
}

// ---- the city finale ----------------------------------------------------------------

TEST_F(Stage43Test, MushroomCloudLightsFiresAndPlumesAtItsFramesOneAndSixtyFour) {
  CurrentDifficulty = 2;
  Enemy& cloud = SetUpObject(Code(1, 24), 600, 150);
  ASSERT_EQ(cloud.frame, 1);
  EXPECT_EQ(LiveIn(31, 0, 188).size() + LiveIn(32, 0, 188).size(), 0u);
  // Lit on its frame 1, they are set up on the next (the background band
  // runs before the director's).
  Step(2);
  struct Expected {
    int32_t type;
    double dx, dy;
    int16_t angle;
    int32_t param;
  };
  const auto check = [&](const std::vector<Expected>& want, int firstSlot) {
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      const Enemy& e = EnemyPool[firstSlot + static_cast<int>(i)];
      ASSERT_NE(e.state, ENEMY_FREE);
      EXPECT_EQ(e.type, want[i].type);
      EXPECT_DOUBLE_EQ(e.spawnAngle, want[i].angle);
      // A plume has drifted once already (0.3 px along its angle, none for
      // variants of 200 and more); a fire stands.
      const double drift = want[i].type == 31 && want[i].param < 200 ? 0.3 : 0;
      EXPECT_NEAR(e.x, 320 + want[i].dx + drift * CosTable[want[i].angle], 1e-9);
      EXPECT_NEAR(e.y, 200 + want[i].dy + drift * SinTable[want[i].angle], 1e-9);
      if (want[i].type == 31) {
        EXPECT_EQ(e.work1, want[i].param);
      }
    }
  };
  const std::vector<Expected> first = {
      {32, -88, 0, 0, 1},        {32, -114, -65, 0, 2},     {32, -212, 63, 0, 3},
      {32, -254, 63, 0, 0},      {31, -60, -33, 0, 211},    {31, -275, 52, 0, 201},
      {31, -130, -130, 768, 100}, {31, -31, -145, 880, 100}, {31, 26, -97, 900, 110},
      {31, -262, 44, 928, 0},    {31, -49, 23, 960, 0},     {31, 196, -142, 0, 0},
      {31, -155, 0, 832, 1},     {31, -143, 22, 896, 1},    {31, -100, -104, 768, 0},
      {31, -147, 41, 960, 10},   {31, -24, -40, 832, 11},   {31, 23, -40, 960, 11},
      {31, 39, -108, 768, 10},   {31, 128, -139, 960, 11},  {32, -46, -86, 0, 0}};
  check(first, 0);
  EXPECT_EQ(LiveIn(32, 0, 188).size(), 5u);
  EXPECT_EQ(LiveIn(31, 0, 188).size(), 16u);
  Step(61);  // frame 63
  EXPECT_EQ(LiveIn(31, 0, 188).size(), 16u);
  Step(2);  // frame 64, and their set-up
  const std::vector<Expected> more = {
      {31, -242, 64, 920, 1}, {31, -135, 20, 824, 0},   {31, -123, 42, 888, 0},
      {31, -80, -84, 760, 1}, {31, 236, -142, 0, 0},    {31, -157, 21, 960, 10},
      {31, -34, -60, 832, 10}, {31, 33, -70, 960, 10},  {31, 29, -188, 768, 10},
      {31, 118, -149, 960, 10}};
  check(more, 21);
  EXPECT_EQ(LiveIn(31, 0, 188).size(), 26u);
  Step(200);
  EXPECT_EQ(LiveIn(31, 0, 188).size() + LiveIn(32, 0, 188).size(), 31u) << "nothing more";
}

TEST_F(Stage43Test, PlumeVariantsChooseTheirPictureSpinAndDrift) {
  struct Case {
    int16_t variant;
    int16_t picture;
    double spin;
    double speed;
  };
  const Case cases[] = {{0, 0, -0.6, 0.3},   {1, 1, -0.6, 0.3},   {10, 0, 0.6, 0.3},
                        {11, 1, 0.6, 0.3},   {100, 0, -0.3, 0.3}, {101, 1, -0.3, 0.3},
                        {110, 0, 0.3, 0.3},  {111, 1, 0.3, 0.3},  {200, 0, -0.3, 0},
                        {201, 1, -0.3, 0},   {210, 0, 0.3, 0},    {211, 1, 0.3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    SetUp();
    const int32_t bodyAngle = PeekDraws(1)[0] % 1024;
    Enemy* p = SpawnEnemy(Code(0, 31), 300, 200, 832, 0, 0, 0, 0, 0, c.variant, 0, 0, 0, 0);
    ASSERT_NE(p, nullptr);
    Step();
    EXPECT_EQ(p->frame, c.picture);
    EXPECT_EQ(p->work1, c.variant);
    EXPECT_EQ(p->blendMode, 2);
    EXPECT_DOUBLE_EQ(p->point1X, c.spin);
    EXPECT_DOUBLE_EQ(p->speed, c.speed);
    EXPECT_NEAR(p->point1Y, bodyAngle + c.spin, 1e-9);
    EXPECT_NEAR(p->vx, CosTable[832] * c.speed, 1e-12);
    EXPECT_NEAR(p->vy, SinTable[832] * c.speed, 1e-12);
    // It fades in by 8 a frame: full after 32 frames.
    EXPECT_EQ(p->blendValue, 8);
    Step(30);
    EXPECT_EQ(p->blendValue, 248);
    Step();
    EXPECT_EQ(p->blendValue, 255);
    EXPECT_NEAR(p->x, 300 + 32 * p->vx, 1e-9);
    EXPECT_NEAR(p->point1Y, bodyAngle + 32 * c.spin, 1e-9);
    EXPECT_EQ(p->bodyAngle, static_cast<int16_t>(bodyAngle + 32 * c.spin));
  }
}

TEST_F(Stage43Test, FiresCycleThroughThreePicturesEveryTenFrames) {
  struct Case {
    int16_t param;
    int16_t first;
  };
  const Case cases[] = {{0, 1}, {1, 2}, {2, 0}, {3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    SetUp();
    Enemy* f = SpawnEnemy(Code(0, 32), 300, 200, 0, 0, 0, 0, 0, 0, c.param, 0, 0, 0, 0);
    ASSERT_NE(f, nullptr);
    int16_t want = c.first;
    for (int t = 0; t < 60; ++t) {
      if (t > 0 && t % 10 == 0) want = static_cast<int16_t>((want + 1) % 3);
      Step();
      ASSERT_EQ(f->frame, want) << "frame " << t;
    }
  }
}

// ---- the blast ----------------------------------------------------------------------

TEST_F(Stage43Test, BlastPartsStandOnTheirSpotsAndPlayOutOnTheirClocks) {
  CameraX = -64;
  CameraY = -32;  // the view's top-left at (64, 32), its bottom at 432
  Enemy& blast = SetUpObject(Code(2, 26), 500, 0);
  EXPECT_DOUBLE_EQ(blast.y, 432);
  stage_harness::ExpectPartTree(blast, {{true, 0, 25, 0, 0, -1},
                                        {true, 1, 26, 0, 0, -1},
                                        {true, 2, 27, 0, 0, -1}});
  // The smoke layers keep their rise speed where an attach point would be.
  for (int slot : {0, 1}) {
    const EnemyPart* layer = ListedPart(blast, false, slot);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->type, 30 + slot);
    EXPECT_DOUBLE_EQ(layer->attachX, 0);
    EXPECT_DOUBLE_EQ(layer->attachY, slot == 0 ? 0.9 : 1.8);
  }
  EnemyPart& pillar = *ListedPart(blast, true, 0);
  EnemyPart& fireball = *ListedPart(blast, true, 1);
  EnemyPart& grow = *ListedPart(blast, true, 2);
  struct Spot {
    const EnemyPart* part;
    double y;
    int16_t blend;
  };
  for (const Spot& s : {Spot{&pillar, 32 + 200, 1}, Spot{&fireball, 432, 1}, Spot{&grow, 432, 1},
                        Spot{ListedPart(blast, false, 0), 32 + 280, 0},
                        Spot{ListedPart(blast, false, 1), 32 + 280, 0}}) {
    SCOPED_TRACE(s.part->type);
    EXPECT_DOUBLE_EQ(s.part->x, 500);
    EXPECT_EQ(s.part->positioned, 1);
    EXPECT_EQ(s.part->blendMode, s.blend);
    EXPECT_DOUBLE_EQ(s.part->y, s.y);
  }
  // t counts the parts' frames, 0 on the set-up frame.
  int pillarGone = -1, fireballGone = -1;
  for (int t = 0; t <= 320; ++t) {
    SCOPED_TRACE(t);
    if (t > 0) Step();
    if (pillarGone < 0 && pillar.state == PART_FREE) pillarGone = t;
    if (fireballGone < 0 && fireball.state == PART_FREE) fireballGone = t;
    if (pillarGone < 0) {
      // Pictures 1-5, one every 10 frames from the first; from picture 5
      // (t 40) it grows and fades 4 a frame.
      ASSERT_EQ(pillar.frame, std::min(t / 10 + 1, 5));
      ASSERT_EQ(pillar.blendValue, t < 40 ? 255 : std::max(0, 255 - 4 * (t - 39)));
      ASSERT_DOUBLE_EQ(pillar.drawScale, t < 40 ? 100 : 100 + (t - 39));
    }
    if (fireballGone < 0) {
      ASSERT_EQ(fireball.frame, std::min(t / 7 + 1, 7));
      ASSERT_EQ(fireball.blendValue, t < 42 ? 255 : std::max(0, 255 - 4 * (t - 41)));
      ASSERT_DOUBLE_EQ(fireball.drawScale, 80 + t + 1);
    }
    // The growing fireball waits 65 frames, then grows 4 % a frame to 1000 %.
    ASSERT_DOUBLE_EQ(grow.drawScale, t < 65 ? 0 : std::min(1000, 4 * (t - 64)));
    ASSERT_EQ(grow.frame, 2);
  }
  EXPECT_EQ(pillarGone, 103);
  EXPECT_EQ(fireballGone, 105);
}

TEST_F(Stage43Test, BlastPartsFadeOutToNothingOnTheFiguresFrames) {
  Enemy& blast = SetUpObject(Code(2, 26), 500, 0);
  EnemyPart& pillar = *ListedPart(blast, true, 0);
  EnemyPart& fireball = *ListedPart(blast, true, 1);
  Step(102);  // t 102
  EXPECT_EQ(pillar.blendValue, 3);
  Step();  // t 103
  EXPECT_EQ(pillar.blendValue, 0);
  Step(1);  // t 104
  EXPECT_EQ(fireball.blendValue, 3);
  Step();  // t 105
  EXPECT_EQ(fireball.blendValue, 0);
}

TEST_F(Stage43Test, SmokeLayersRiseAndGrowEverSlowerForTwoHundredFrames) {
  struct Case {
    bool fast;
    double speed, speedLoss, growth, growthLoss;
  };
  const Case cases[] = {{false, 0.9, 0.0045, 0.8, 0.004}, {true, 1.8, 0.009, 1.2, 0.006}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fast);
    SetUp();
    Enemy& blast = SetUpObject(Code(2, 26), 500, 0);
    const EnemyPart& layer = *ListedPart(blast, false, c.fast ? 1 : 0);
    EXPECT_DOUBLE_EQ(layer.drawScale, 0);
    EXPECT_DOUBLE_EQ(layer.y, 280);
    EXPECT_EQ(layer.blendValue, 255);
    double y = 280, scale = 0;
    for (int t = 1; t <= 230; ++t) {
      const double speed = std::max(0.0, c.speed - c.speedLoss * t);
      const double growth = std::max(0.0, c.growth - c.growthLoss * t);
      y -= speed;
      scale += growth;
      Step();
      ASSERT_NEAR(layer.y, y, 1e-6) << t;
      ASSERT_NEAR(layer.drawScale, scale, 1e-6) << t;
    }
    // At rest after 200 frames: risen 89.55 / 179.1 px, grown 79.6 / 119.4 %.
    EXPECT_NEAR(280 - layer.y, c.fast ? 179.1 : 89.55, 1e-6);
    EXPECT_NEAR(layer.drawScale, c.fast ? 119.4 : 79.6, 1e-6);
  }
}

// ---- the skyline and the flash ------------------------------------------------------

class Stage43SkylineTest : public Stage43Test {
 public:
  // The blast and the skyline as the crash at x 500 raises them, stepped
  // through their set-up frame (t 0).
  void Raise() {
    blast_ = Spawn(Code(2, 26), 500, 0);
    holder_ = Spawn(Code(3, 27), 500, 0);
    ASSERT_NE(blast_, nullptr);
    ASSERT_NE(holder_, nullptr);
    Step();
    skyline_ = ListedPart(*holder_, true, 0);
    flash_ = ListedPart(*holder_, true, 1);
    ASSERT_NE(skyline_, nullptr);
    ASSERT_NE(flash_, nullptr);
    t_ = 0;
  }
  // Steps on to the frame t.
  void StepTo(int t) {
    while (t_ < t) {
      Step();
      ++t_;
    }
  }

 protected:
  Enemy* blast_ = nullptr;
  Enemy* holder_ = nullptr;
  EnemyPart* skyline_ = nullptr;
  EnemyPart* flash_ = nullptr;
  int t_ = 0;
};

TEST_F(Stage43SkylineTest, SkylineStandsOverTheViewAndTheFlashOverIt) {
  struct Case {
    double cameraX, cameraY;
  };
  const Case cases[] = {{0, 0}, {-100, -48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cameraX);
    SetUp();
    CameraX = c.cameraX;
    CameraY = c.cameraY;
    Raise();
    EXPECT_DOUBLE_EQ(holder_->y, -c.cameraY + 400);
    EXPECT_EQ(skyline_->type, 29);
    EXPECT_EQ(flash_->type, 28);
    EXPECT_DOUBLE_EQ(skyline_->x, -c.cameraX + 336);
    EXPECT_DOUBLE_EQ(skyline_->y, -c.cameraY + 286);
    EXPECT_DOUBLE_EQ(flash_->x, -c.cameraX + 320);
    EXPECT_DOUBLE_EQ(flash_->y, -c.cameraY + 200);
    EXPECT_DOUBLE_EQ(flash_->drawScale, 1000);
    EXPECT_EQ(skyline_->blendMode, 2);
    EXPECT_EQ(flash_->blendMode, 2);
    EXPECT_EQ(skyline_->blendValue, 0);
    EXPECT_EQ(flash_->blendValue, 0);
  }
}

TEST_F(Stage43SkylineTest, SkylineFadesInThenWipesTheNearSceneryEveryFrame) {
  Raise();
  StepTo(48);
  EXPECT_EQ(skyline_->blendValue, 0);
  StepTo(49);
  EXPECT_EQ(skyline_->blendValue, 2);
  StepTo(175);
  EXPECT_EQ(skyline_->blendValue, 254);
  EXPECT_EQ(CountEmpty(NearSceneryGrid).inside, 0);
  EXPECT_EQ(skyline_->work0, 0);
  StepTo(176);
  EXPECT_EQ(skyline_->blendValue, 255);
  EXPECT_EQ(CountEmpty(NearSceneryGrid).inside, 60);
  EXPECT_EQ(CountEmpty(NearSceneryGrid).outside, 0);
  EXPECT_EQ(CountEmpty(FarSceneryGrid).inside, 0) << "the far layer stays";
  EXPECT_EQ(skyline_->work0, 1);
  // Scenery put back is wiped again on the next frame.
  FillScenery(6, 10, 9);
  StepTo(177);
  EXPECT_EQ(CountEmpty(NearSceneryGrid).inside, 60);
  EXPECT_EQ(skyline_->work0, 2);
}

TEST_F(Stage43SkylineTest, SkylineCollapsesInThreeStepsWithQuakesAndEndsTheStage) {
  Raise();
  struct Moment {
    int t;
    int16_t picture;
    int32_t quake;  // the duration of the quake started on that frame, 0 none
  };
  const Moment moments[] = {{214, 0, 0}, {215, 1, 32}, {234, 1, 0}, {235, 2, 32},
                        {255, 3, 32}, {274, 3, 0}, {275, 3, 0}};
  for (const Moment& s : moments) {
    SCOPED_TRACE(s.t);
    StepTo(s.t - 1);
    ShakeOn = 0;
    ShakeDuration = -1;
    StepTo(s.t);
    EXPECT_EQ(skyline_->frame, s.picture);
    if (s.quake > 0) {
      EXPECT_EQ(ShakeOn, 1);
      EXPECT_EQ(ShakeDuration, s.quake);
    } else if (s.t != 275) {
      EXPECT_EQ(ShakeDuration, -1) << "no quake started";
    }
  }
  // At t 275 the collapse is done: the 64-frame quake starts and is stopped
  // at once by the noise screen, which is up.
  EXPECT_EQ(ShakeOn, 0);
  EXPECT_EQ(ShakeDuration, 0);
  EXPECT_EQ(StageEventFlags[0], 1);
  EXPECT_EQ(CountEnemies(30), 1);
  EXPECT_EQ(skyline_->work1, 2);
  // The last picture stays; no quake starts any more.
  StepTo(296);
  EXPECT_EQ(skyline_->frame, 3);
  EXPECT_EQ(ShakeOn, 0);
  // The stage ends 33 frames after the noise came up.
  StepTo(306);
  EXPECT_EQ(StageClearFlag, 0);
  StepTo(307);
  EXPECT_EQ(StageClearFlag, 1);
  EXPECT_EQ(StageClearCounter, 159);
  EXPECT_EQ(skyline_->work1, 3);
  StageClearCounter = 170;
  StepTo(320);
  EXPECT_EQ(StageClearCounter, 170) << "set once";
}

TEST_F(Stage43SkylineTest, CollapseDustRisesFromTheSkylinesPointsMirroredAbout751) {
  Raise();
  StepTo(222);  // the skyline's count at 47
  ASSERT_EQ(skyline_->work0, 47);
  // At count 48 (t 223) the large, medium and small dust rise from set A in
  // both rows, in that order, each drawing its x and y jitter.
  const std::vector<int32_t> draws = PeekDraws(60);
  std::vector<bool> taken(kEffectSlots);
  for (int s = 0; s < kEffectSlots; ++s) taken[s] = EffectTable[s].state != EFFECT_FREE;
  StepTo(223);
  std::vector<const Effect*> dust;
  for (int s = 0; s < kEffectSlots; ++s) {
    if (!taken[s] && EffectTable[s].state != EFFECT_FREE) dust.push_back(&EffectTable[s]);
  }
  ASSERT_EQ(dust.size(), 30u);
  const int dx[5] = {-309, -164, -20, 147, 261};
  const int dy[5] = {36, -136, 0, 59, -110};
  const double rise[3] = {1.2, 0.9, 0.6};
  const double upper = 24 * 1.2;  // sunk 1.2 px for each count past 24
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    const int row = i / 15, size = i % 15 / 5, point = i % 5;
    const Effect& e = *dust[i];
    EXPECT_GE(e.kind, 30);
    EXPECT_EQ(e.kind, 30 + size);
    EXPECT_GE(dust[i] - EffectTable, 256) << "layer 1";
    const double x = 751 - (336 + dx[point] + draws[2 * i] % 65 - 32);
    const double y = 286 + dy[point] + draws[2 * i + 1] % 65 - 32 + (row == 0 ? upper : 160.8);
    EXPECT_NEAR(e.x, x, 1e-9);
    EXPECT_NEAR(e.y, y - rise[size], 1e-9) << "risen once";
  }
  EXPECT_NEAR(skyline_->value0, upper, 1e-9);
  EXPECT_DOUBLE_EQ(skyline_->value1, 160.8);
}

TEST_F(Stage43SkylineTest, DustRisesFromCountTwentyFiveOnEveryFourToEightFrames) {
  Raise();
  StepTo(200);  // count 25
  // Counts 25-27 raise nothing; 28 the small dust of set B (4 points, 2 rows).
  const int before = CountEffects(30) + CountEffects(31) + CountEffects(32);
  EXPECT_EQ(before, 0);
  StepTo(202);
  EXPECT_EQ(CountEffects(30) + CountEffects(31) + CountEffects(32), 0);
  StepTo(203);
  EXPECT_EQ(CountEffects(32), 8);
  EXPECT_EQ(CountEffects(30) + CountEffects(31), 0);
  StepTo(205);  // count 30: medium dust of set B
  EXPECT_EQ(CountEffects(31), 8);
  StepTo(207);  // count 32: large and small dust of set A
  EXPECT_EQ(CountEffects(30), 10);
  EXPECT_EQ(CountEffects(32), 18);
}

TEST_F(Stage43Test, DustEffectsRiseAndEndAfterEightPictures) {
  struct Case {
    int16_t kind;
    int16_t margin;
    double rise;
  };
  const Case cases[] = {{30, 32, 1.2}, {31, 24, 0.9}, {32, 12, 0.6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SetUp();
    const int32_t angle = PeekDraws(1)[0] % 1024;
    const int16_t slot = SpawnEffect(c.kind, 300, 200, 0, 0, 0, 1, 1.0);
    ASSERT_GE(slot, 0);
    const Effect& e = EffectTable[slot];
    for (int age = 1; age <= 95; ++age) {
      Step();
      ASSERT_EQ(e.state, EFFECT_RUNNING) << age;
      ASSERT_EQ(e.frame, age / 12) << age;
      ASSERT_NEAR(e.y, 200 - c.rise * age, 1e-9) << age;
    }
    EXPECT_EQ(e.margin, c.margin);
    EXPECT_EQ(e.drawAngle, angle);
    EXPECT_DOUBLE_EQ(e.x, 300);
    Step();
    EXPECT_EQ(e.state, EFFECT_FREE);
  }
}

TEST_F(Stage43SkylineTest, WhiteFlashWhitensTheViewFromFrameNinetySeven) {
  Raise();
  StepTo(96);
  EXPECT_EQ(flash_->blendValue, 0);
  StepTo(97);
  EXPECT_EQ(flash_->blendValue, 1);
  StepTo(350);
  EXPECT_EQ(flash_->blendValue, 254);
  StepTo(351);
  EXPECT_EQ(flash_->blendValue, 255);
}

TEST_F(Stage43SkylineTest, WhiteFlashSendsItsRowsOfRisingObjects) {
  Raise();
  struct Row {
    int t;
    int32_t type;
    int first, step, count;
  };
  // The rows, counted once each has been set up: rising smoke (band 2,
  // before the holder) takes its set-up on the frame after its spawn.
  const Row rows[] = {{120, 29, -48, 96, 8}, {150, 29, -52, 104, 7}, {180, 28, -56, 112, 7},
                      {256, 28, -80, 160, 5}, {272, 28, -80, 160, 5}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.t);
    StepTo(r.t - 1);
    std::vector<bool> taken(kEnemyPoolSize);
    for (int s = 0; s < kEnemyPoolSize; ++s) taken[s] = EnemyPool[s].state != ENEMY_FREE;
    StepTo(r.t);
    std::vector<const Enemy*> fresh;
    for (int s = 0; s < kEnemyPoolSize; ++s) {
      const Enemy& e = EnemyPool[s];
      if (!taken[s] && e.state != ENEMY_FREE && e.type == r.type) fresh.push_back(&e);
    }
    ASSERT_EQ(static_cast<int>(fresh.size()), r.count);
    for (int i = 0; i < r.count; ++i) {
      // Before or after its set-up, within 16 px of its place in the row.
      const double x = r.first + r.step * i;
      EXPECT_LE(std::fabs(fresh[i]->x - x), 16) << i;
    }
  }
  // Between the rows nothing more rises.
  const int risers = CountEnemies(28) + CountEnemies(29);
  StepTo(273);
  EXPECT_EQ(CountEnemies(28) + CountEnemies(29), risers);
}

TEST_F(Stage43Test, RisingObjectsTakeTheViewsEdgeAndTheirLook) {
  struct Case {
    int32_t type;
    double spawnY;
    double cameraX, cameraY;
    int32_t brightness;
    int32_t rise;
    double scale;
    double yBelowBottom;  // added to the view's bottom with the jitter
    int draws;            // the gameplay draws its set-up takes
  };
  const Case cases[] = {
      {28, 0, 0, 0, 244, 2, 75, 128, 3},
      {28, -20, -200, 0, 244, 2, 75, 128, 3},
      {28, 100, 0, 0, 218, 5, 160, 128, 3},
      {28, 100, -200, -40, 218, 5, 160, 128, 3},
      // Smoke: the first y always lies below 0 with the view's top at 0 or
      // lower, so the second look is taken.
      {29, 0, 0, 0, 252, 2, 125, 64, 4},
      {29, 100, -200, -40, 252, 2, 125, 64, 4},
      // With the view's top far above the world's, the first stands.
      {29, 0, 0, 600, 255, 1, 100, 64 - 96, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " y " << c.spawnY << " camera " << c.cameraX);
    SetUp();
    CameraX = c.cameraX;
    CameraY = c.cameraY;
    const std::vector<int32_t> r = PeekDraws(4);
    const uint32_t before = GameRandomState;
    Enemy* e = Spawn(Code(3, c.type), 200, c.spawnY);
    ASSERT_NE(e, nullptr);
    Step();
    const uint32_t after = GameRandomState;
    GameRandomState = before;
    for (int i = 0; i < c.draws; ++i) GameRandom();
    EXPECT_EQ(GameRandomState, after) << "draws taken";
    GameRandomState = after;
    EXPECT_EQ(e->viewDivisor, 4);
    EXPECT_EQ(e->bodyAngle, r[0] % 1024);
    EXPECT_DOUBLE_EQ(e->despawnMargin, -1);
    EXPECT_DOUBLE_EQ(e->viewMargin, 128);
    EXPECT_EQ(e->brightness, c.brightness);
    EXPECT_EQ(e->work0, c.rise);
    EXPECT_DOUBLE_EQ(e->drawScale, c.scale);
    EXPECT_DOUBLE_EQ(e->x, 200 - c.cameraX + r[1] % 33 - 16);
    const double bottom = -c.cameraY + 400;
    EXPECT_DOUBLE_EQ(e->y, bottom + r[c.draws - 1] % 33 - 16 + c.yBelowBottom - c.rise);
    // Pictures 1-11, one every 8 frames; gone on its 89th update.
    EXPECT_EQ(e->frame, 1);
    Step(87);
    EXPECT_EQ(e->frame, 11);
    EXPECT_NE(e->state, ENEMY_FREE);
    Step();
    EXPECT_EQ(e->state, ENEMY_FREE);
  }
}

TEST_F(Stage43Test, RisingObjectsAndTheBlastVanishOnceTheNoiseIsUp) {
  Enemy* smoke = Spawn(Code(2, 29), 100, 0);
  Enemy* fireball = Spawn(Code(3, 28), 100, 0);
  Enemy& blast = SetUpObject(Code(2, 26), 500, 0);
  ASSERT_NE(smoke, nullptr);
  ASSERT_NE(fireball, nullptr);
  const EnemyPart* pillar = ListedPart(blast, true, 0);
  ASSERT_NE(pillar, nullptr);
  Step(10);
  ASSERT_EQ(smoke->state, ENEMY_ACTIVE);
  StageEventFlags[0] = 1;
  Step();
  EXPECT_EQ(smoke->state, ENEMY_FREE);
  EXPECT_EQ(fireball->state, ENEMY_FREE);
  EXPECT_EQ(blast.state, ENEMY_FREE);
  Step();
  EXPECT_EQ(pillar->state, PART_FREE) << "its parts go with it";
  // Risers spawned now never set up nor draw.
  const uint32_t before = GameRandomState;
  Enemy* late = Spawn(Code(3, 28), 100, 100);
  ASSERT_NE(late, nullptr);
  Step();
  EXPECT_EQ(late->state, ENEMY_FREE);
  EXPECT_EQ(GameRandomState, before) << "no draws";
}

TEST_F(Stage43Test, NoiseScreenCoversTheViewWithThirtyTilesAndRaisesTheFlag) {
  const std::vector<int32_t> r = PeekDraws(31);
  Enemy* noise = Spawn(Code(3, 30), 80, 40, 2);
  ASSERT_NE(noise, nullptr);
  Step();
  EXPECT_EQ(noise->state, ENEMY_ACTIVE);
  EXPECT_DOUBLE_EQ(noise->y, 8);
  EXPECT_EQ(StageEventFlags[0], 1);
  for (int col = 0; col < 5; ++col) {
    for (int row = 0; row < 6; ++row) {
      SCOPED_TRACE(testing::Message() << col << " " << row);
      const int slot = 6 * col + row;
      const EnemyPart* tile = ListedPart(*noise, true, slot);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->type, 32);
      EXPECT_DOUBLE_EQ(tile->attachX, 160 * col);
      EXPECT_DOUBLE_EQ(tile->attachY, 80 * row);
      // Tiles 160 x 80 centred from (80, 8) cover x 0-800, y -32 to 448.
      EXPECT_DOUBLE_EQ(tile->x, 80 + 160 * col);
      EXPECT_DOUBLE_EQ(tile->y, 8 + 80 * row);
      EXPECT_EQ(tile->frame, (r[slot] % 4 + 1) % 4);
    }
  }
  // Every third frame the next picture.
  const EnemyPart* tile = ListedPart(*noise, true, 0);
  const int32_t start = tile->frame;
  Step(2);
  EXPECT_EQ(tile->frame, start);
  Step();
  EXPECT_EQ(tile->frame, (start + 1) % 4);
  // A flag already above 1 is left.
  StageEventFlags[0] = 5;
  Step();
  EXPECT_EQ(StageEventFlags[0], 5);
}

// ---- the whole scene ----------------------------------------------------------------

TEST_F(Stage43Test, EasySceneClearsThreeHundredSevenFramesAfterTheCrash) {
  struct Case {
    int16_t difficulty;
  };
  for (const Case& c : {Case{0}, Case{1}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy* d = Spawn(Code(1, 24), 464, 80);
    Enemy* m = Spawn(Code(3, 25), 496, 208);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(m, nullptr);
    int crash = 0, mechGone = 0, cleared = 0, noise = 0;
    for (int f = 1; f <= 1200 && cleared == 0; ++f) {
      Step();
      ASSERT_EQ(ControlMode, 2);
      if (crash == 0 && d->state == kStage43WreckHidden) crash = f;
      if (mechGone == 0 && m->state == ENEMY_FREE) mechGone = f;
      if (noise == 0 && StageEventFlags[0] == 1) noise = f;
      if (StageClearFlag == 1) cleared = f;
    }
    ASSERT_GT(crash, 0);
    EXPECT_GT(mechGone, 97);
    EXPECT_EQ(noise, crash + 275);
    EXPECT_EQ(cleared, crash + 307);
    EXPECT_EQ(StageClearCounter, 159);
    EXPECT_EQ(CountEnemies(26), 0);
    EXPECT_EQ(CountEnemies(28) + CountEnemies(29), 0);
  }
}

}  // namespace
