// Stage 18: the hanging platforms that give way only under a load, their
// chains bursting into fragments that keep their pictures; the scaffold
// lifts, only the lead of which starts the escape, rolling once the mech
// stands on them past 4512 and speeding up to 4.8 px a frame, carrying it
// out of the view; the saw let loose once, dropping from above the view
// onto the rails with a quake and rolling after the lifts up to 16 px a
// frame; and the stage clear held back while any lift or the saw exists.
#include "stages/stage18_falling_platforms_and_saw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/input.h"
#include "core/sound.h"
#include "enemies/part_tree.h"
#include "mech_on_stage.h"
#include "stage_harness.h"
#include "support/reference_random.h"
#include "support/sound_spy.h"
#include "world/effects.h"
#include "world/map_fixture.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/stage_scripts.h"

namespace {

using stage_harness::Code;

constexpr int32_t kPlatform = 24, kScaffoldLift = 25, kSaw = 26;
constexpr int32_t kChain = 27, kTrainWheel = 24, kHub = 25, kSpoke = 26;
constexpr int kSoundPlatformFalls = 50, kSoundSawRolls = 51, kSoundLeadLiftStarts = 52;

// The escape's map: 170 columns (5440 px) by 22 rows, a floor in row 16
// (its top at y 512); the camera's right bound at x 5120 as on the stage.
constexpr int kEscapeMapCols = 170;
constexpr int kEscapeMapRows = 22;
using map_test::kFloorTop;
constexpr int32_t kRightBound = 5120;
// A lift standing on that floor is spawned in the cell above it; it sets
// itself 16 px higher, its deck's top 32 px above the cell's centre.
constexpr double kLiftCellY = kFloorTop - 16;
constexpr double kDeckTop = kLiftCellY - 32;

using test_support::ReferenceRandom;

class Stage18Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(18);
    map_test::UseEmptyMap(kEscapeMapCols, kEscapeMapRows);
    for (int16_t col = 0; col < kEscapeMapCols; ++col) SetTile(col, map_test::kFloorRow, 1);
    CameraBoundLeft = 0;
    CameraBoundRight = CameraTargetRight = StageBoundRight = kRightBound;
    CameraBoundTop = 0;
    CameraBoundBottom = StageBoundBottom = kEscapeMapRows * 32;
    LookAt(4300, 304);
  }

 public:
  // The view with its top-left corner at world (left, top).
  static void LookAt(double left, double top) {
    CameraX = -left;
    CameraY = -top;
  }

  // Puts the mech's first hit circle at x (the lifts watch the circle),
  // standing on the floor, in the view's height.
  static void PutMechCircleAt(double x) {
    PlayerX = 0;
    PlayerX = x - GetPlayerHitCircleX(0);
    PlayerY = kFloorTop - 32;
  }

  // Effects of a kind spawned in the last frame (their first update done).
  static int NewEffects(int32_t kind) {
    int n = 0;
    for (const Effect& e : EffectTable) n += e.state != EFFECT_FREE && e.kind == kind && e.age == 1;
    return n;
  }

  static std::vector<const Effect*> Shards() {
    std::vector<const Effect*> found;
    for (const Effect& e : EffectTable) {
      if (e.state != EFFECT_FREE && e.kind == EFFECT_STAGE_A) found.push_back(&e);
    }
    return found;
  }
};

// ---- the hanging platforms -------------------------------------------------------

TEST_F(Stage18Test, APlatformHangsOnTwoChainsAsADeckThatNothingDamages) {
  Enemy& p = SetUpObject(Code(1, kPlatform), 640, 368);
  EXPECT_EQ(p.state, ENEMY_ACTIVE);
  EXPECT_LT(p.hp, -1) << "a block: shots pass it by";
  EXPECT_EQ(p.solidKind, kSolidKindBlock);
  EXPECT_EQ(p.boxHalfWidth, 48);
  EXPECT_EQ(p.boxUp, 16);
  EXPECT_EQ(p.boxDown, 12);
  EXPECT_EQ(p.probeDistance, 48);
  EXPECT_EQ(p.viewMargin, 48);
  EXPECT_EQ(p.despawnMargin, 48);
  EXPECT_EQ(p.frame, 0);
  struct ChainRow {
    int slot;
    double attachX;
  };
  for (const ChainRow c : {ChainRow{0, -40}, ChainRow{1, 40}}) {
    SCOPED_TRACE(c.slot);
    const EnemyPart* chain = GetOwnedPart(p, PartList::kFront, c.slot);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->type, kChain);
    EXPECT_DOUBLE_EQ(chain->attachX, c.attachX);
    EXPECT_DOUBLE_EQ(chain->attachY, -144);
  }
  EXPECT_EQ(GetOwnedPart(p, PartList::kFront, 2), nullptr);
  // With nothing on it, it hangs where it is, its chains on it.
  Step(200);
  EXPECT_EQ(p.state, ENEMY_ACTIVE);
  EXPECT_DOUBLE_EQ(p.y, 368);
  EXPECT_EQ(HangingPlatformFalling(p), 0);
  for (int slot = 0; slot < 2; ++slot) {
    const EnemyPart* chain = GetOwnedPart(p, PartList::kFront, slot);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->state, PART_ACTIVE);
    EXPECT_EQ(chain->viewMargin, 128);
    EXPECT_DOUBLE_EQ(chain->y, 368 - 144);
  }
  EXPECT_TRUE(Shards().empty());
}

TEST_F(Stage18Test, APlatformGivesWayOnlyUnderALoadWithOneSoundAndFallsOutOfTheView) {
  enum class Load { kNothing, kMech, kMainBandWalker, kForegroundBody };
  struct Case {
    Load load;
    bool falls;
  };
  const Case cases[] = {{Load::kNothing, false},
                        {Load::kMech, true},
                        {Load::kMainBandWalker, true},
                        {Load::kForegroundBody, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.load));
    SetUp();
    LookAt(320, 100);
    test_support::SoundSpy sounds;
    // Its deck's top at y 288.
    Enemy& p = SetUpObject(Code(1, kPlatform), 640, 304);
    mech_on_stage::PlaceMech(c.load == Load::kMech ? 640 : 200, c.load == Load::kMech ? 256 : 416);
    SeVolume = 100;
    Enemy* body = nullptr;
    if (c.load == Load::kMainBandWalker) body = Spawn(Code(1, 0), 2000, 100);
    if (c.load == Load::kForegroundBody) body = Spawn(Code(3, 0), 2000, 100);
    if (body != nullptr) body->standingOnSlot = p.slot;
    int fellOn = -1;
    int sounds50 = 0;
    for (int frame = 1; frame <= 4; ++frame) {
      if (body != nullptr) body->standingOnSlot = p.slot;
      mech_on_stage::WorldFrame();
      if (sounds.Took(kSoundPlatformFalls)) ++sounds50;
      if (fellOn < 0 && HangingPlatformFalling(p) == 1) fellOn = frame;
    }
    if (!c.falls) {
      EXPECT_EQ(fellOn, -1);
      EXPECT_EQ(sounds50, 0);
      EXPECT_DOUBLE_EQ(p.y, 304);
      EXPECT_TRUE(Shards().empty());
      continue;
    }
    ASSERT_GT(fellOn, 0);
    EXPECT_EQ(sounds50, 1) << "it gives way once";
    // It drops from its first frame under the load, 0.1 px a frame faster
    // each frame up to 4.8, and is gone once 48 px below the view.
    double y = 304, vy = 0;
    for (int frame = fellOn; frame <= 4; ++frame) {
      vy = std::min(vy + 0.1, 4.8);
      y += vy;
    }
    EXPECT_NEAR(p.y, y, 1e-9);
    int frames = 4;
    while (p.state == ENEMY_ACTIVE && frames < 400) {
      vy = std::min(vy + 0.1, 4.8);
      y += vy;
      mech_on_stage::WorldFrame();
      ++frames;
      if (p.state == ENEMY_ACTIVE) {
        ASSERT_NEAR(p.y, y, 1e-9) << frames;
      }
      EXPECT_FALSE(sounds.Took(kSoundPlatformFalls));
    }
    EXPECT_EQ(p.state, ENEMY_FREE);
    EXPECT_GT(y + CameraY, 400 + 48) << "freed only once out of the view by its margin";
    EXPECT_LE(y - vy + CameraY, 400 + 48);
  }
}

TEST_F(Stage18Test, BothChainsBurstIntoEightFragmentsEachWhenThePlatformGivesWay) {
  LookAt(320, 100);
  Enemy& p = SetUpObject(Code(1, kPlatform), 640, 304);
  const EnemyPart* chains[2] = {GetOwnedPart(p, PartList::kFront, 0),
                                GetOwnedPart(p, PartList::kFront, 1)};
  ASSERT_NE(chains[0], nullptr);
  ASSERT_NE(chains[1], nullptr);
  const double chainX[2] = {chains[0]->x, chains[1]->x};
  const double chainY = chains[0]->y;
  // The draws of the burst, from the generator as it stands now: per
  // fragment its speed, its way, then its picture's angle; chain 0's eight
  // fragments first, then chain 1's.
  ReferenceRandom reference{GameRandomState};
  struct Want {
    double x, y, speed;
    int16_t moveAngle, drawAngle;
  };
  std::vector<Want> want;
  for (int chain = 0; chain < 2; ++chain) {
    for (int i = 0; i < 8; ++i) {
      const int32_t speedDraw = reference.Next();
      const int32_t wayDraw = reference.Next();
      const int32_t angleDraw = reference.Next();
      want.push_back({chainX[chain], chainY - 112 + 30 * i, ((speedDraw % 24) + 48) / 12.0,
                      static_cast<int16_t>(640 + wayDraw % 257),
                      static_cast<int16_t>(angleDraw % 1024)});
    }
  }
  RiddenEnemy = p.slot;
  Step();
  RiddenEnemy = -1;
  for (const EnemyPart* chain : chains) EXPECT_EQ(chain->state, PART_FREE) << "burst and gone";
  const std::vector<const Effect*> shards = Shards();
  ASSERT_EQ(shards.size(), 16u);
  for (size_t i = 0; i < shards.size(); ++i) {
    SCOPED_TRACE(i);
    const Effect& s = *shards[i];
    const int16_t slot = static_cast<int16_t>(&s - EffectTable);
    EXPECT_GE(slot, 256) << "effect layer 1";
    EXPECT_LT(slot, 600);
    EXPECT_NEAR(s.x - s.vx, want[i].x, 1e-9);
    EXPECT_DOUBLE_EQ(s.speed, want[i].speed);
    EXPECT_EQ(s.drawAngle, want[i].drawAngle);
    EXPECT_EQ(s.moveAngle, want[i].moveAngle);
    EXPECT_GE(s.moveAngle, 640);
    EXPECT_LE(s.moveAngle, 896);
    EXPECT_EQ(s.decelerating, 1);
    EXPECT_GE(want[i].speed, 4.0);
    EXPECT_LT(want[i].speed, 6.0);
    EXPECT_EQ(s.blendMode, kEffectBlendAlpha);
    EXPECT_EQ(s.margin, 19);
  }
  // Set up in the same frame, each has drawn its picture and moved once.
  EXPECT_NEAR(shards[0]->y, want[0].y + shards[0]->vy - 0.24f, 1e-6);
}

TEST_F(Stage18Test, AChainFragmentKeepsThePictureItDrewWhileItsClockSteps) {
  LookAt(320, 0);
  Enemy& p = SetUpObject(Code(1, kPlatform), 640, 200);
  RiddenEnemy = p.slot;
  Step();
  RiddenEnemy = -1;
  std::vector<const Effect*> shards = Shards();
  ASSERT_EQ(shards.size(), 16u);
  std::vector<int16_t> pictures;
  bool varied = false;
  for (const Effect* s : shards) {
    EXPECT_GE(s->frame, 0);
    EXPECT_LT(s->frame, 4);
    EXPECT_EQ(s->frame, s->phase);
    if (s->frame != shards[0]->frame) varied = true;
    pictures.push_back(s->frame);
  }
  EXPECT_TRUE(varied) << "each fragment draws its own picture";
  // The debris step moves the clock on every 4th frame; the picture stays.
  for (int frame = 0; frame < 20; ++frame) {
    Step();
    for (size_t i = 0; i < shards.size(); ++i) {
      if (shards[i]->state == EFFECT_FREE) continue;
      ASSERT_EQ(shards[i]->frame, pictures[i]) << "fragment " << i << " frame " << frame;
    }
  }
  // Past 16 frames they fade by 3 a frame.
  for (const Effect* s : shards) {
    if (s->state != EFFECT_FREE) {
      EXPECT_EQ(s->blendValue, 255 - 3 * (s->age - 16));
    }
  }
}

// ---- the lifts ------------------------------------------------------------------------

TEST_F(Stage18Test, LiftsStandOnTheirWheelsOrAsCouplingsByVariant) {
  struct Case {
    int16_t variant;
    int16_t frame;
    double x;
    bool wheels;
  };
  const Case cases[] = {{0, 0, 4592, true}, {1, 2, 4576, false}, {2, 0, 4592, true},
                        {3, 2, 4576, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    SetUp();
    for (double& value : StageScratch) value = 0;
    Enemy& lift = SetUpObject(Code(3, kScaffoldLift), 4592, kLiftCellY, c.variant);
    EXPECT_EQ(lift.state, ENEMY_ACTIVE);
    EXPECT_EQ(Stage18LiftVariant(lift), c.variant);
    EXPECT_EQ(Stage18LiftSpawnVariant(lift), c.variant);
    EXPECT_EQ(lift.frame, c.frame);
    EXPECT_DOUBLE_EQ(lift.x, c.x);
    EXPECT_DOUBLE_EQ(lift.y, kLiftCellY - 16);
    EXPECT_DOUBLE_EQ(lift.lastSeenX, c.x);
    EXPECT_LT(lift.hp, -1);
    EXPECT_EQ(lift.solidKind, kSolidKindBlock);
    EXPECT_EQ(lift.boxHalfWidth, 96);
    EXPECT_EQ(lift.boxUp, 16);
    EXPECT_EQ(lift.boxDown, 12);
    EXPECT_EQ(lift.viewMargin, 96);
    EXPECT_EQ(lift.despawnMargin, -1);
    EXPECT_DOUBLE_EQ(StageScratch[0], 4448);
    EXPECT_DOUBLE_EQ(StageScratch[1], 4512);
    struct Wheel {
      double attachX;
      int16_t angle;
    };
    const Wheel wheels[] = {{-80, 0}, {-27, 128}, {27, 192}, {80, 368}};
    for (int slot = 0; slot < 4; ++slot) {
      const EnemyPart* wheel = GetOwnedPart(lift, PartList::kBack, slot);
      if (!c.wheels) {
        EXPECT_EQ(wheel, nullptr);
        continue;
      }
      ASSERT_NE(wheel, nullptr);
      EXPECT_EQ(wheel->type, kTrainWheel);
      EXPECT_DOUBLE_EQ(wheel->attachX, wheels[slot].attachX);
      EXPECT_DOUBLE_EQ(wheel->attachY, 22);
      EXPECT_EQ(TruncateToInt(wheel->aimAngle), wheels[slot].angle);
    }
    EXPECT_EQ(GetOwnedPart(lift, PartList::kBack, 4), nullptr);
  }
}

TEST_F(Stage18Test, OnlyTheLeadLiftStartsTheEscapeWithTheMechOnTheGroundFrom4448) {
  struct Case {
    int16_t variant;
    double circleX;
    int16_t airState;
    int16_t flagBefore;
    int16_t flagAfter;
  };
  const Case cases[] = {
      {2, 4447, 0, -1, -1}, {2, 4448, 0, -1, 0}, {2, 4448, 3, -1, -1},
      {2, 4460, 1, -1, -1}, {2, 4480, 0, 1, 1},  {0, 4448, 0, -1, -1},
      {1, 4480, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "variant " << c.variant << " at " << c.circleX
                                    << " air " << c.airState << " flag " << c.flagBefore);
    SetUp();
    Enemy& lift = SetUpObject(Code(3, kScaffoldLift), 4800, kLiftCellY, c.variant);
    StageEventFlags[0] = c.flagBefore;
    PutMechCircleAt(c.circleX);
    PlayerAirState = c.airState;
    Step();
    EXPECT_EQ(StageEventFlags[0], c.flagAfter);
    EXPECT_DOUBLE_EQ(lift.vx, 0) << "short of 4512 nothing rolls";
  }
}

TEST_F(Stage18Test, LiftsRollOnceTheMechStandsPast4512AfterTheJumpUpTo4Point8) {
  struct Case {
    int16_t flag;
    double circleX;
    int16_t airState;
    bool withLead;
    bool rolls;
  };
  // Without a lead car no one starts the escape; with one, a mech on the
  // ground past 4448 starts it that very frame.
  const Case cases[] = {{1, 4512, 0, true, true},   {0, 4600, 0, true, true},
                        {-1, 4600, 0, false, false}, {-1, 4600, 0, true, true},
                        {1, 4511, 0, true, false},   {1, 4600, 3, true, false},
                        {1, 4600, 1, false, false},  {2, 4700, 0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flag " << c.flag << " at " << c.circleX << " air "
                                    << c.airState << " lead " << c.withLead);
    SetUp();
    test_support::SoundSpy sounds;
    // The train: the lead car, a coupling and a car, in view.
    Enemy& lead = SetUpObject(Code(3, kScaffoldLift), 4400, kLiftCellY, c.withLead ? LIFT_LEAD : LIFT_CAR);
    Enemy& coupling = SetUpObject(Code(3, kScaffoldLift), 4528, kLiftCellY, LIFT_COUPLING);
    Enemy& car = SetUpObject(Code(3, kScaffoldLift), 4624, kLiftCellY, LIFT_CAR);
    LookAt(4224, 304);
    StageEventFlags[0] = c.flag;
    PutMechCircleAt(c.circleX);
    PlayerAirState = c.airState;
    std::vector<Enemy*> train = {&lead, &coupling, &car};
    std::vector<double> x;
    for (const Enemy* e : train) x.push_back(e->x);
    double vx = 0;
    for (int frame = 1; frame <= 60; ++frame) {
      PutMechCircleAt(c.circleX);
      Step();
      const bool sound = sounds.Took(kSoundLeadLiftStarts);
      if (!c.rolls) {
        ASSERT_FALSE(sound);
        for (size_t i = 0; i < train.size(); ++i) ASSERT_DOUBLE_EQ(train[i]->x, x[i]);
        continue;
      }
      // A frame moves each lift by last frame's speed, then the speed rises
      // by 0.1 toward 4.8; the lead's start sound comes once, as it leaves 0.
      for (size_t i = 0; i < train.size(); ++i) {
        x[i] += vx;
        ASSERT_NEAR(train[i]->x, x[i], 1e-9) << "lift " << i << " frame " << frame;
      }
      vx = std::min(vx + 0.1, 4.8);
      for (const Enemy* e : train) ASSERT_NEAR(e->vx, vx, 1e-9) << frame;
      ASSERT_EQ(sound, c.withLead && frame == 1) << frame;
    }
    if (c.rolls) {
      EXPECT_DOUBLE_EQ(lead.vx, kStage18LiftTopSpeed) << "its top speed";
      EXPECT_DOUBLE_EQ(car.vx, 4.8);
    }
    EXPECT_EQ(StageEventFlags[0], c.withLead && c.flag < 0 ? 0 : c.flag)
        << "the mech is still in the view";
  }
}

TEST_F(Stage18Test, TheMechCarriedOutOfTheViewLetsTheSawLooseOnce) {
  Enemy& lead = SetUpObject(Code(3, kScaffoldLift), 4700, kLiftCellY, LIFT_LEAD);
  Enemy& car = SetUpObject(Code(3, kScaffoldLift), 4508, kLiftCellY, LIFT_CAR);
  LookAt(kRightBound - 640, 304);
  StageEventFlags[0] = 1;
  lead.vx = car.vx = 4.8;
  // In the view by its margin: nothing yet.
  PutMechCircleAt(4700);
  PlayerX = kRightBound + 32;
  PlayerAirState = 0;
  Step();
  EXPECT_EQ(StageEventFlags[0], 1);
  EXPECT_EQ(CountEnemies(kSaw), 0);
  PlayerX = kRightBound + 33;
  Step();
  EXPECT_EQ(StageEventFlags[0], 2);
  ASSERT_EQ(CountEnemies(kSaw), 1) << "the lead car lets the saw loose";
  EXPECT_EQ(SawReleased(lead), 1);
  const Enemy* saw = FindEnemy(kSaw);
  EXPECT_GE(saw->slot, kBandFirstSlot[BAND_FOREGROUND]);
  EXPECT_EQ(car.subState, 0) << "the other car has no saw to let loose";
  // The mech stays out of the view: still one saw.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(CountEnemies(kSaw), 1);
  EXPECT_EQ(StageEventFlags[0], 2);
}

TEST_F(Stage18Test, TheLeadCarCarriesTheMechStandingOnItAtItsSpeed) {
  // The mech has jumped (flag 1) and landed on the lead car's deck, its
  // first hit circle past 4512.
  Enemy& lead = SetUpObject(Code(3, kScaffoldLift), 4592, kLiftCellY, LIFT_LEAD);
  LookAt(4224, 304);
  StageEventFlags[0] = 1;
  mech_on_stage::PlaceMech(4580, kDeckTop - 32);
  mech_on_stage::WorldFrame();
  ASSERT_EQ(RiddenEnemy, lead.slot);
  ASSERT_EQ(PlayerAirState, 0);
  const double liftFrom = lead.x;
  for (int frame = 0; frame < 50; ++frame) mech_on_stage::WorldFrame();
  EXPECT_DOUBLE_EQ(lead.vx, 4.8) << "from rest to its top speed within 48 frames";
  EXPECT_GT(lead.x - liftFrom, 110);
  // At its top speed the mech goes with it, 4.8 px a frame.
  const double mechFrom = PlayerX;
  for (int frame = 0; frame < 20; ++frame) mech_on_stage::WorldFrame();
  EXPECT_NEAR(PlayerX - mechFrom, 20 * 4.8, 1e-9);
  EXPECT_DOUBLE_EQ(PlayerY, kDeckTop - 32);
  EXPECT_EQ(RiddenEnemy, lead.slot);
  EXPECT_EQ(StageEventFlags[0], 1) << "still in the view";
}

// ---- the saw --------------------------------------------------------------------------

TEST_F(Stage18Test, TheSawIsBuiltOfAHubAndSixteenSpokesAndEntersAboveTheView) {
  LookAt(kRightBound - 640, 656);
  Enemy* saw = Spawn(Code(3, kSaw), 0, 0);
  ASSERT_NE(saw, nullptr);
  Step();
  EXPECT_EQ(saw->state, ENEMY_ACTIVE);
  EXPECT_DOUBLE_EQ(saw->x, 4608);
  EXPECT_DOUBLE_EQ(saw->y, 656 - 212 - 64);
  EXPECT_DOUBLE_EQ(SawRollingY(*saw), 992 - 212);
  EXPECT_EQ(saw->contactMode, 0);
  EXPECT_EQ(saw->boxHalfWidth, 224);
  EXPECT_EQ(saw->boxUp, 16);
  EXPECT_EQ(saw->boxDown, 212);
  EXPECT_EQ(saw->viewMargin, 224);
  EXPECT_EQ(saw->despawnMargin, 448);
  const EnemyPart* hub = GetOwnedPart(*saw, PartList::kBack, 0);
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->type, kHub);
  EXPECT_EQ(hub->parent, nullptr);
  EXPECT_EQ(TruncateToInt(hub->aimAngle), 768);
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const EnemyPart* spoke = GetOwnedPart(*saw, PartList::kBack, 1 + i);
    ASSERT_NE(spoke, nullptr);
    EXPECT_EQ(spoke->type, kSpoke);
    EXPECT_EQ(spoke->parent, hub);
    EXPECT_NEAR(spoke->attachX, 128 * CosTable[64 * i], 1e-9);
    EXPECT_NEAR(spoke->attachY, 128 * SinTable[64 * i], 1e-9);
    EXPECT_EQ(TruncateToInt(spoke->aimAngle), 64 * i);
  }
  EXPECT_EQ(GetOwnedPart(*saw, PartList::kBack, 17), nullptr);
  EXPECT_LT(saw->y + 212, 656) << "its rim just out of sight above the view";
}

TEST_F(Stage18Test, TheSawDropsOntoTheRailsWithAQuakeThenGrindsAndRollsUpTo16) {
  test_support::SoundSpy sounds;
  LookAt(kRightBound - 640, 656);
  Enemy* saw = Spawn(Code(3, kSaw), 0, 0);
  ASSERT_NE(saw, nullptr);
  Step();
  // The drop: 0.24 (single precision) faster each frame until its centre
  // reaches y 780, where it is set down.
  double y = saw->y, vy = 0;
  int frames = 0;
  while (SawRolling(*saw) == 0 && frames < 200) {
    vy += 0.24f;
    const bool lands = y >= 780;
    if (!lands) y += vy;
    const int fireballsBefore = CountEffects(EFFECT_ALT_FIREBALL_MEDIUM) +
                                CountEffects(EFFECT_ALT_FIREBALL_LARGE);
    Step();
    ++frames;
    if (lands) {
      EXPECT_DOUBLE_EQ(saw->y, 780);
      EXPECT_DOUBLE_EQ(saw->vy, 0);
      EXPECT_EQ(ShakeDuration, 40);
      EXPECT_GT(CountEffects(EFFECT_ALT_FIREBALL_MEDIUM) + CountEffects(EFFECT_ALT_FIREBALL_LARGE),
                fireballsBefore)
          << "two collapse blasts at its foot";
    } else {
      ASSERT_NEAR(saw->y, y, 1e-9) << frames;
      ASSERT_EQ(SawRolling(*saw), 0);
    }
  }
  ASSERT_EQ(SawRolling(*saw), 1);
  EXPECT_DOUBLE_EQ(saw->vx, 0);
  // 48 frames of grinding on the spot, sparks every frame and its sound on
  // the 48th; then 0.1 faster a frame up to 16, while its spin rises by 1 a
  // frame to 12.
  const double x = saw->x;
  for (int frame = 1; frame <= 48; ++frame) {
    Step();
    ASSERT_DOUBLE_EQ(saw->x, x) << frame;
    ASSERT_EQ(NewEffects(EFFECT_SPARK), 2) << frame;
    ASSERT_EQ(NewEffects(EFFECT_EXHAUST_PUFF), saw->frameCount % 2 == 1 ? 1 : 0) << frame;
    ASSERT_EQ(sounds.Took(kSoundSawRolls), frame == 48) << frame;
    ASSERT_EQ(SawSpinSpeed(*saw), std::min(frame, 12));
  }
  double vx = 0;
  double sx = x;
  double fastest = 0;
  for (int frame = 49; frame <= 260 && saw->state == ENEMY_ACTIVE; ++frame) {
    LookAt(kRightBound - 640, 656);
    vx = std::min(vx + 0.1, 16.0);
    sx += vx;
    Step();
    if (saw->state != ENEMY_ACTIVE) {
      EXPECT_GT(sx, kRightBound + 224) << "gone once past the view's right edge by 224";
      EXPECT_LE(sx - vx, kRightBound + 224);
      break;
    }
    ASSERT_NEAR(saw->vx, vx, 1e-9) << frame;
    ASSERT_EQ(NewEffects(EFFECT_SPARK), (saw->frameCount - 1) % 3 == 0 ? 2 : 0) << frame;
    ASSERT_NEAR(saw->x, sx, 1e-9) << frame;
    ASSERT_FALSE(sounds.Took(kSoundSawRolls));
    fastest = saw->vx;
  }
  EXPECT_GT(fastest, 9) << "it was already racing when it left";
  EXPECT_EQ(saw->state, ENEMY_FREE);
}

TEST_F(Stage18Test, TheSawTopsOutAt16AndSpinsItsWheelWithItsBody) {
  // A map long enough for the whole run-up, the view following the saw.
  map_test::UseEmptyMap(400, kEscapeMapRows);
  LookAt(4300, 656);
  Enemy* saw = Spawn(Code(3, kSaw), 0, 0);
  ASSERT_NE(saw, nullptr);
  Step();
  for (int i = 0; i < 400 && saw->state == ENEMY_ACTIVE; ++i) {
    LookAt(saw->x - 320, 656);
    Step();
  }
  ASSERT_EQ(saw->state, ENEMY_ACTIVE);
  EXPECT_DOUBLE_EQ(saw->vx, kStage18SawTopSpeed);
  EXPECT_DOUBLE_EQ(SawSpinSpeed(*saw), 12);
  const double angle = saw->spawnAngle;
  LookAt(saw->x - 320, 656);
  Step();
  EXPECT_DOUBLE_EQ(saw->spawnAngle, WrapAngle(angle + 12));
  EXPECT_EQ(saw->bodyAngle, TruncateToInt(saw->spawnAngle));
}

// ---- the clear held back ---------------------------------------------------------------

TEST_F(Stage18Test, TheClearCountStaysAt157WhileAnyLiftOrTheSawExists) {
  struct Case {
    const char* what;
    int32_t code;
    int16_t param;
  };
  const Case cases[] = {{"lead car", Code(3, kScaffoldLift), LIFT_LEAD},
                        {"car", Code(3, kScaffoldLift), LIFT_CAR},
                        {"coupling", Code(3, kScaffoldLift), LIFT_COUPLING},
                        {"saw", Code(3, kSaw), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    LookAt(kRightBound - 640, 656);
    Enemy& e = SetUpObject(c.code, 4700, kLiftCellY, c.param);
    StageClearFlag = 1;
    for (int32_t count : {0, 150, 157, 158, 159, 200}) {
      StageClearCounter = count;
      Step();
      EXPECT_EQ(StageClearCounter, std::min(count, 157)) << count;
    }
    // Once it has left past the right edge, the count runs on.
    e.x = c.code == Code(3, kSaw) ? kRightBound + 300 : kRightBound + 200;
    e.vx = 1;
    Step();
    EXPECT_EQ(e.state, ENEMY_FREE);
    StageClearCounter = 158;
    Step();
    EXPECT_EQ(StageClearCounter, 158);
    StageClearFlag = 0;
    StageClearCounter = 0;
  }
}

TEST_F(Stage18Test, ALiftIsGonePast96BeyondTheCamerasRightBound) {
  Enemy& lift = SetUpObject(Code(3, kScaffoldLift), kRightBound + 90, kLiftCellY, LIFT_CAR);
  lift.vx = 4.8;
  Step();
  EXPECT_EQ(lift.state, ENEMY_ACTIVE) << "at " << lift.x;
  Step();
  EXPECT_EQ(lift.state, ENEMY_FREE) << "at " << lift.x;
}

}  // namespace
