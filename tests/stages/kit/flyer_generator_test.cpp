// The flyer generators of stages 30, 31 and 33: two DANGER signs and two
// flyers, 120 frames apart, each flyer 60 frames after its sign; the
// must-kill count held while it works and given back at its end; an idle
// generator (any parameter but 1 and 3) holding nothing; the clock standing
// while a typed message is open.
#include "stages/kit/flyer_generator.h"

#include <gtest/gtest.h>

#include <vector>

#include "stages/stage_harness.h"
#include "stages/kit/enemy_generator.h"
#include "world/info_markers.h"
#include "world/stage_flow.h"

namespace {

using stage_harness::Code;

// Where each stage routes its generator.
struct StageGenerator {
  int16_t stage;
  int type;
};
// Stage 30 routes the generator through type 25, stages 31 and 33 through type 31; each entry is
// run against every parameter case below.
constexpr StageGenerator kGenerators[] = {{30, 25}, {31, 31}, {33, 31}};

class FlyerGeneratorTest : public stage_harness::StageSetTest {
 protected:
  // OnStageOf calls this again for each case, so every case starts with no clear flag, a must-kill
  // count of 0 and the mech circle at (100, 300).
  void SetUp() override {
    StageSetTest::SetUp();
    StageClearFlag = 0;
    MustKillCount = 0;
    PutMechCircleAt(100, 300);
  }
  void OnStageOf(const StageGenerator& g) {
    SetUp();
    OnStage(g.stage);
  }
};

TEST_F(FlyerGeneratorTest, WarnsTwiceReleasesTwoFlyersAndEndsAfter181Frames) {
  struct Case {
    int16_t param;
    double warnDY;
    int16_t warnAngle;
    int16_t push;
  };
  // Parameter 1 puts the sign 112 px below the generator at angle 768 with push 2; parameter 3
  // mirrors it: 112 px above, angle 256, push -2.
  const Case cases[] = {{1, 112, 768, 2}, {3, -112, 256, -2}};
  for (const StageGenerator& s : kGenerators) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "stage " << s.stage << " parameter " << c.param);
      OnStageOf(s);
      Enemy& g = Place(Code(1, s.type), 20, 5, c.param);
      // Column 20's centre is 20 * 32 + 16 = 656; the generator sits a further 16 px right, at
      // 672.
      const double x = 20 * 32 + 16 + 16;
      EXPECT_DOUBLE_EQ(g.x, x);
      EXPECT_EQ(g.frame, -1);
      EXPECT_EQ(g.verticalVariant, 1);
      EXPECT_EQ(HandedPushDir(g), c.push);
      EXPECT_EQ(MustKillCount, 1) << "it holds the gates while it works";
      std::vector<int> warnings, releases;
      int frames = 0;
      // Markers and flyers are counted before each Step, so anything that appears during a frame
      // is logged under that frame's 1-based number; the 400 cap ends the loop if the generator
      // never stops.
      while (g.state == ENEMY_ACTIVE && frames < 400) {
        const int markers = CountMarkers(MARKER_DANGER);
        const int flyers = CountEnemies(7);
        Step();
        ++frames;
        if (CountMarkers(MARKER_DANGER) > markers) {
          warnings.push_back(frames);
          for (const InfoMarker& m : InfoMarkerPool) {
            if (m.state == 0 || m.type != MARKER_DANGER) continue;
            EXPECT_DOUBLE_EQ(m.x, x);
            EXPECT_DOUBLE_EQ(m.y, 5 * 32 + 16 + c.warnDY);
            EXPECT_EQ(m.angle, c.warnAngle);
          }
        }
        if (CountEnemies(7) > flyers) releases.push_back(frames);
      }
      // Warnings at 1 and 121 with each release 60 frames later put the second release at 181, the
      // same frame the generator stops being active.
      EXPECT_EQ(frames, 181);
      EXPECT_EQ(warnings, (std::vector<int>{1, 121}));
      EXPECT_EQ(releases, (std::vector<int>{61, 181}));
      int mustKillFlyers = 0;
      for (const Enemy& e : EnemyPool.records) {
        if (e.state == ENEMY_FREE || e.type != 7) continue;
        EXPECT_EQ(e.verticalVariant, 1);
        mustKillFlyers += e.mustKill;
      }
      EXPECT_EQ(mustKillFlyers, 2);
      // Two must-kill flyers account for the whole count of 2, so the generator's own 1 was given
      // back when it ended.
      EXPECT_EQ(MustKillCount, 2) << "the generator's own count went back; the flyers hold theirs";
    }
  }
}

TEST_F(FlyerGeneratorTest, AnyOtherParameterLeavesItIdleHoldingNoCount) {
  for (const StageGenerator& s : kGenerators) {
    for (int16_t param : {0, 2, 4, 7}) {
      SCOPED_TRACE(testing::Message() << "stage " << s.stage << " parameter " << param);
      OnStageOf(s);
      Enemy& g = Place(Code(1, s.type), 20, 5, param);
      // 400 frames is more than twice the 181 a working generator needs, so an idle one has had
      // ample time to act.
      Step(400);
      EXPECT_EQ(g.state, ENEMY_ACTIVE);
      EXPECT_EQ(g.frame, -1);
      EXPECT_EQ(MustKillCount, 0) << "a count it would never give back";
      EXPECT_EQ(CountMarkers(MARKER_DANGER), 0);
      EXPECT_EQ(CountEnemies(7), 0);
    }
  }
}

TEST_F(FlyerGeneratorTest, ItsClockStandsWhileAMessageIsOpen) {
  for (const StageGenerator& s : kGenerators) {
    SCOPED_TRACE(s.stage);
    OnStageOf(s);
    Enemy& g = Place(Code(1, s.type), 20, 5, 1);
    Step(10);
    const int32_t clock = FlyerGeneratorClock(g);
    // The clock must not move across 100 frames with the message open; once it closes, 10 + 60
    // frames pass the first release at 61 but fall short of the second at 181.
    MessageProgress = 0;
    Step(100);
    EXPECT_EQ(FlyerGeneratorClock(g), clock);
    EXPECT_EQ(CountEnemies(7), 0);
    MessageProgress = -64;
    Step(60);
    EXPECT_EQ(CountEnemies(7), 1);
  }
}

}  // namespace
