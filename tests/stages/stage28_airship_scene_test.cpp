// Stage 28: the airship's parts and drift, its bomb bay opening at frame 48
// and letting nine rockets go 14 frames apart (the ninth on picture 1); the
// turrets' lasers, the first of which breaks the airship 79 frames after it
// fires; the guns' bursts, which start only while the airship is whole; the
// scene's clock (the fly-by at 275, the clear at 521, hit or not); the
// halves' tilt, fall and rest; the smoke and its draws; the aircraft and its
// thrusters; the rockets and the flames.
#include "stages/stage28_airship_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/standard/behaviour_kit.h"
#include "stage_harness.h"
#include "support/sound_spy.h"
#include "world/effects.h"
#include "world/stage_flow.h"

namespace {

using stage_harness::Code;
using stage_harness::ExpectPartTree;

constexpr int32_t kAirshipCode = Code(1, 24);
constexpr int32_t kTurretCode = Code(3, 25);
constexpr int32_t kGunCode = Code(3, 26);
constexpr double kBottom = 448;

// Every test starts on stage 28 with the control, clear and shake state zeroed, the camera's
// bottom bound set to kBottom and every enemy-bullet record emptied, so bullet counts start from
// nothing. Tests that loop over cases call SetUp() again for each case to begin from the same
// state.
class Stage28Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(28);
    // Zeroed here so the airship test can see placing the ship switch it to 2.
    ControlMode = 0;
    StageClearFlag = 0;
    StageClearCounter = 0;
    ShakeOn = 0;
    ShakeDuration = 0;
    // The halves test treats this bound as the floor: a resting half must lie at or just below
    // kBottom - 32.
    CameraBoundBottom = static_cast<int32_t>(kBottom);
    for (EnemyBullet& b : EnemyBulletPool.records) b = EnemyBullet{};
  }

  // Runs one Step after spawning, so the handler's set-up has already run when a test reads the
  // enemy's fields.
  static Enemy& Place(int32_t code, double x, double y, int16_t param = 0) {
    Enemy* e = Spawn(code, x, y, param);
    EXPECT_NE(e, nullptr);
    Step();  // the set-up
    return *e;
  }
  // The frame count the handler saw in the last step.
  static int32_t SeenFrame(const Enemy& e) { return e.frameCount - 1; }

  // Returns every non-free bullet of the given kind, in pool order. The pointers stay valid only
  // until the records are reset, as SetUp does.
  static std::vector<EnemyBullet*> Bullets(int32_t kind) {
    std::vector<EnemyBullet*> found;
    for (EnemyBullet& b : EnemyBulletPool.records) {
      if (b.state != BULLET_FREE && b.kind == kind) found.push_back(&b);
    }
    return found;
  }
  // The tests pass the numeric types they expect for the rockets (27), the sinking halves (28),
  // the smoke puffs (29) and the fly-by aircraft (30).
  static std::vector<Enemy*> All(int32_t type) {
    std::vector<Enemy*> found;
    for (Enemy& e : EnemyPool.records) {
      if (e.state != ENEMY_FREE && e.type == type) found.push_back(&e);
    }
    return found;
  }
};

// ---- the airship ----------------------------------------------------------------------

TEST_F(Stage28Test, AirshipHidesTheMechStandsSolidAndDriftsWithItsFlamesAndBay) {
  // Placing the ship switches ControlMode to 2 and moves x 32 to the right, while lastSeenX keeps
  // the spawn x.
  Enemy& ship = Place(kAirshipCode, 300, 150);
  EXPECT_EQ(ControlMode, 2);
  EXPECT_DOUBLE_EQ(ship.x, 332);
  EXPECT_DOUBLE_EQ(ship.lastSeenX, 300) << "kept before the shift of 32";
  EXPECT_EQ(ship.boxHalfWidth, 176);
  EXPECT_EQ(ship.boxUp, 48);
  EXPECT_EQ(ship.boxDown, 48);
  EXPECT_EQ(ship.solidKind, kSolidKindBlock);
  // Five back parts (the leading false), numbered 0 to 4. Later tests fetch part 0 as a jet flame
  // and part 4 as the bomb bay.
  ExpectPartTree(ship, {{false, 0, 24, -143, 51, -1},
                        {false, 1, 24, -105, 51, -1},
                        {false, 2, 24, 36, 47, -1},
                        {false, 3, 24, 67, 47, -1},
                        {false, 4, 26, 91, 31, -1}});
  // On each step lastSeenX and lastSeenY hold the position from before the move, and the ship
  // drifts 0.1 right and 0.3 down.
  for (int i = 0; i < 10; ++i) {
    const double x = ship.x, y = ship.y;
    Step();
    EXPECT_DOUBLE_EQ(ship.lastSeenX, x);
    EXPECT_DOUBLE_EQ(ship.lastSeenY, y);
    EXPECT_NEAR(ship.x - x, 0.1, 1e-9);
    EXPECT_NEAR(ship.y - y, 0.3, 1e-9);
  }
}

TEST_F(Stage28Test, BayOpensAtFrame48AndLetsNineRocketsGo14FramesApartTheLastOnPicture1) {
  Enemy& ship = Place(kAirshipCode, 300, 150);
  EnemyPart* bay = GetBackPart(ship, 4);
  ASSERT_NE(bay, nullptr);
  std::vector<int32_t> rocketFrames;
  std::vector<int16_t> pictures;
  int32_t openFrame = -1, releasingFrame = -1;
  // 260 frames covers the release at 63 and the ninth rocket at 63 + 9 * 14 = 189.
  while (ship.frameCount < 260) {
    const int16_t before = bay->trigger;
    const size_t rockets = All(27).size();
    Step();
    // Records the first step on which the bay's trigger leaves BAY_CLOSED.
    if (before == BAY_CLOSED && bay->trigger != BAY_CLOSED) openFrame = SeenFrame(ship);
    // The switch from opening to releasing is where the flap must have reached 32 and the bay must
    // sit at attachY 50.
    if (before == BAY_OPENING && bay->trigger == BAY_RELEASING) {
      releasingFrame = SeenFrame(ship);
      EXPECT_DOUBLE_EQ(BombBayOpening(*bay), 32);
      EXPECT_DOUBLE_EQ(bay->attachY, 50);
    }
    for (Enemy* rocket : All(27)) {
      // A rocket whose frameCount is still 0 after the step was spawned during it, so each rocket
      // is recorded exactly once.
      if (rocket->frameCount == 0) {  // let go this frame
        rocketFrames.push_back(SeenFrame(ship));
        pictures.push_back(rocket->frame);
        // A rocket starts 8 left of the bay and within 1 unit of its height.
        EXPECT_NEAR(rocket->x, bay->x - 8, 1e-9);
        EXPECT_LE(std::fabs(rocket->y - bay->y), 1.0);
      }
    }
    (void)rockets;
  }
  EXPECT_EQ(openFrame, 48);
  // Its flap turns 2 units a frame to 32: 16 frames.
  EXPECT_EQ(releasingFrame, 63);
  ASSERT_EQ(rocketFrames.size(), 9u);
  for (size_t i = 0; i < rocketFrames.size(); ++i) {
    SCOPED_TRACE(i);
    // Rocket i (from 0) goes at 63 + 14 * (i + 1): 77, 91 and so on up to 189.
    EXPECT_EQ(rocketFrames[i], releasingFrame + 14 * static_cast<int32_t>(i + 1));
    EXPECT_EQ(pictures[i], i == 8 ? 1 : 0);
  }
  EXPECT_EQ(bay->trigger, BAY_DONE);
}

// Clearing StageEventFlags[0] breaks the ship on the next step. One step later it has lost its
// box, the screen shakes for 16 frames and two halves stand 128 to each side.
TEST_F(Stage28Test, AirshipBreaksIntoTwoHalvesWhenTheFlagComesToZero) {
  Enemy& ship = Place(kAirshipCode, 300, 150);
  Step(20);
  EXPECT_EQ(ship.state, ENEMY_ACTIVE);
  StageEventFlags[0] = 0;
  Step();
  EXPECT_EQ(ship.state, ENEMY_DESTROYED);
  // The halves are placed relative to the ship's position on the step it was destroyed.
  const double x = ship.x, y = ship.y;
  Step();
  EXPECT_EQ(ship.boxHalfWidth, 0) << "no longer solid";
  EXPECT_EQ(ShakeDuration, 16);
  const std::vector<Enemy*> halves = All(28);
  ASSERT_EQ(halves.size(), 2u);
  for (Enemy* half : halves) {
    SCOPED_TRACE(half->frame);
    EXPECT_GE(half->slot, 288) << "band 2";
    // The half with picture 0 goes to the left (-128) and picture 1 to the right.
    EXPECT_DOUBLE_EQ(half->x, x + (half->frame == 0 ? -128 : 128));
    EXPECT_NEAR(half->y, y, 1.0);
  }
  EXPECT_NE(halves[0]->frame, halves[1]->frame);
  // Two more steps are needed before the ship is hidden and its bay and flame parts are removed.
  Step(2);
  EXPECT_EQ(ship.frame, -1) << "hidden";
  EXPECT_EQ(GetBackPart(ship, 4), nullptr) << "the bay is gone";
  EXPECT_EQ(GetBackPart(ship, 0), nullptr) << "and the flames";
}

// The clear at 521 whether or not the airship was hit, and the fly-by at 275.
TEST_F(Stage28Test, SceneClearsAtFrame521HitOrNotWithTheFlybyAt275) {
  // Runs the scene once untouched and once with a variant-0 turret, whose beam is the one that
  // breaks the ship.
  for (const bool withTurret : {false, true}) {
    SCOPED_TRACE(withTurret ? "hit by the first turret" : "never hit");
    SetUp();
    Enemy& ship = Place(kAirshipCode, 300, 150);
    if (withTurret) Place(kTurretCode, 280, 400, 0);
    int32_t flybyFrame = -1, brokenFrame = -1, clearFrame = -1;
    // 530 frames covers the clear at 521.
    while (ship.frameCount < 530) {
      // The fly-by frame is the first step after which an enemy of type 30 exists.
      const bool flyby = !All(30).empty();
      Step();
      if (!flyby && !All(30).empty()) flybyFrame = SeenFrame(ship);
      if (brokenFrame < 0 && ship.state != ENEMY_ACTIVE) brokenFrame = SeenFrame(ship);
      if (clearFrame < 0 && StageClearFlag == 1) {
        clearFrame = SeenFrame(ship);
        // When the clear is set, the counter reads 159 and the ship's clear mark reads 999.
        // Setting the counter to 20 and finding it still 20 at the end shows the clear is not set
        // a second time.
        EXPECT_EQ(StageClearCounter, 159);
        EXPECT_EQ(AirshipClearMark(ship), 999);
        StageClearCounter = 20;  // the clear is set once only
      }
    }
    EXPECT_EQ(flybyFrame, 275);
    EXPECT_EQ(clearFrame, 521);
    EXPECT_EQ(StageClearCounter, 20);
    if (withTurret) {
      // The airship runs its frames one ahead of the turret placed after it.
      EXPECT_EQ(brokenFrame, 1 + 120 + 79 + 1);
      EXPECT_EQ(ship.state, 4);
    } else {
      EXPECT_EQ(brokenFrame, -1);
      EXPECT_EQ(ship.state, ENEMY_ACTIVE);
    }
  }
}

// ---- the turrets and their lasers ------------------------------------------------------

TEST_F(Stage28Test, EachTurretFiresItsBeamOnceAndOnlyTheFirstHitsTheAirship79FramesLater) {
  // Records the sounds played, so Took can check for the beam sound.
  test_support::SoundSpy sounds;
  struct Case {
    int16_t variant;
    double angle;
    int32_t fireFrame;
    double shift;
    int32_t width;
  };
  // Each case gives the variant, the laser's aim angle, the frame it fires on, the turret's x
  // shift and the beam width passed to BeamMode.
  const Case cases[] = {{0, 704, 120, 125, 16}, {1, 640, 30, 190, 9}, {2, 608, 60, 100, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    SetUp();
    Enemy& turret = Place(kTurretCode, 200, 400, c.variant);
    // The turret is hidden (frame -1), and its back part 0 is the laser that anchors the beam.
    EXPECT_EQ(turret.frame, -1);
    EXPECT_DOUBLE_EQ(turret.x, 200 + c.shift);
    EnemyPart* laser = GetBackPart(turret, 0);
    ASSERT_NE(laser, nullptr);
    EXPECT_DOUBLE_EQ(laser->aimAngle, c.angle);
    int32_t fired = -1, struck = -1, beams = 0;
    while (turret.frameCount < 400) {
      Step();
      // Firing is caught on the first step the laser reports burning. At that moment its timer is
      // 140, the beam sound has played, and exactly one beam exists, anchored to this laser.
      if (ShipLaserBurning(*laser) == 1 && fired < 0) {
        fired = SeenFrame(turret);
        EXPECT_EQ(laser->trigger, 140);
        EXPECT_TRUE(sounds.Took(SE_ENEMY_BEAM0));
        const std::vector<EnemyBullet*> beam = Bullets(BULLET_LASER_BEAM);
        ASSERT_EQ(beam.size(), 1u);
        EXPECT_EQ(beam[0]->anchorPart, laser);
        EXPECT_EQ(BeamMode(*beam[0]), c.width);
      }
      // Keeps the count from the last step only, so the check after the loop sees the pool at
      // frame 400.
      beams = static_cast<int>(Bullets(BULLET_LASER_BEAM).size());
      // Records the first frame the event flag reads zero, which only the variant-0 beam causes:
      // 120 + 79 = 199.
      if (struck < 0 && StageEventFlags[0] == 0) struck = SeenFrame(turret);
    }
    EXPECT_EQ(fired, c.fireFrame);
    EXPECT_EQ(beams, 1) << "it fires once";
    EXPECT_EQ(struck, c.variant == 0 ? c.fireFrame + 79 : -1);
    // The timer ran down to 0, skipping 1, and the laser is cold.
    EXPECT_EQ(laser->trigger, 0);
    EXPECT_EQ(ShipLaserBurning(*laser), 0);
  }
}

// Variant 1 fires at frame 30, and its timer then falls by one each step from 139 to 2.
TEST_F(Stage28Test, BeamRunsDownItsTimerFrameByFrameAndNeverRestsOnOne) {
  Enemy& turret = Place(kTurretCode, 200, 400, 1);
  EnemyPart* laser = GetBackPart(turret, 0);
  ASSERT_NE(laser, nullptr);
  Step(30);  // fires on the last of these
  ASSERT_EQ(laser->trigger, 140);
  for (int16_t want = 139; want >= 2; --want) {
    Step();
    ASSERT_EQ(laser->trigger, want);
  }
  // From 2 the next step goes straight to 0, and no second beam appears.
  Step();
  EXPECT_EQ(laser->trigger, 0);
  EXPECT_EQ(Bullets(BULLET_LASER_BEAM).size(), 1u) << "no second beam";
}

// With the flag already cleared, variant 1 passes its frame-30 fire point without firing, leaving
// no fired mark, a zero timer and no beam.
TEST_F(Stage28Test, TurretOnceTheAirshipIsHitNeverFires) {
  Enemy& turret = Place(kTurretCode, 200, 400, 1);
  StageEventFlags[0] = 0;
  Step(60);
  EXPECT_EQ(ShipTurretFired(turret), 0);
  EXPECT_EQ(GetBackPart(turret, 0)->trigger, 0);
  EXPECT_TRUE(Bullets(BULLET_LASER_BEAM).empty());
}

// ---- the guns --------------------------------------------------------------------------

TEST_F(Stage28Test, GunsFireBurstsOfFourEvery64FramesFromTheirStartDelay) {
  struct Case {
    int16_t variant;
    int16_t angle;
    int32_t start;
    double shift;
  };
  // Each case gives the variant, the gun's body angle, its start delay and its x shift.
  const Case cases[] = {{0, 704, 48, 0}, {1, 672, 8, 0}, {2, 640, 16, 40}, {3, 608, 64, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    SetUp();
    Enemy& gun = Place(kGunCode, 200, 400, c.variant);
    EXPECT_EQ(gun.frame, -1);
    EXPECT_EQ(gun.bodyAngle, c.angle);
    EXPECT_DOUBLE_EQ(gun.x, 200 + c.shift);
    std::vector<int32_t> shotFrames;
    size_t seen = 0;
    // start + 140 covers the ninth shot at start + 135.
    while (gun.frameCount < c.start + 140) {
      Step();
      const std::vector<EnemyBullet*> shots = Bullets(kStage28ShotKind);
      // The previous step's shots were all freed, so every shot listed here was spawned on this
      // step.
      for (size_t i = seen; i < shots.size(); ++i) {
        shotFrames.push_back(SeenFrame(gun));
        EXPECT_NEAR(shots[i]->x, gun.x, 1e-9);
        EXPECT_NEAR(shots[i]->y, GetEnemyVisualY(gun), 1e-9);
        // Converts the shot's velocity to the game's angle units, 1024 to a turn (512 / pi per
        // radian). remainder then wraps the difference into -512..512, so 1020 against 4 counts as
        // 8 apart.
        const double heading = std::atan2(shots[i]->vy, shots[i]->vx) * 512 / M_PI;
        const double off = std::remainder(heading - c.angle, 1024.0);
        EXPECT_LE(std::fabs(off), 10.0) << "within 9 units of its angle";
      }
      seen = shots.size();
      for (EnemyBullet* b : shots) b->state = BULLET_FREE;  // keep the pool clear
      seen = 0;
    }
    // The clock starts on the delay's frame, and so does the first burst,
    // its count at 2 by the frame's end: its shots fly as the count passes
    // 9, 17, 25 and 33, the next burst 64 frames after the first.
    const int32_t s = c.start;
    // For variant 1 (start 8) these are frames 15, 23, 31, 39, then 79, 87, 95, 103, then 143.
    const std::vector<int32_t> want = {s + 7,  s + 15, s + 23, s + 31, s + 71,
                                       s + 79, s + 87, s + 95, s + 135};
    EXPECT_EQ(shotFrames, want);
  }
}

// Variant 1's first burst begins at frame 8. After the flag is cleared, its remaining three shots
// still fly, making four, but the burst due at 72 never starts and the burst counter ends at 0.
TEST_F(Stage28Test, GunBurstUnderWayFinishesOnceTheAirshipIsHitButNoneStarts) {
  Enemy& gun = Place(kGunCode, 200, 400, 1);
  Step(16);  // the burst began at frame 8 and its first shot flew at 15
  ASSERT_EQ(Bullets(kStage28ShotKind).size(), 1u);
  StageEventFlags[0] = 0;
  Step(200);
  EXPECT_EQ(Bullets(kStage28ShotKind).size(), 4u);
  EXPECT_EQ(ShipGunBurstFrames(gun), 0);
}

TEST_F(Stage28Test, ShotFliesStraightAndLeavesOnePuffAsItVanishes) {
  test_support::SoundSpy sounds;
  // Spawns a shot directly at speed 6.4 and angle 768, bypassing any gun.
  EnemyBullet* shot = SpawnEnemyBullet(300, 200, 6.4, 768, kStage28ShotKind, 400, -1, 1, 0, 1, 0);
  ASSERT_NE(shot, nullptr);
  // The first pool update puts the shot in flight, plays its sound and sets its hit radius and
  // margins.
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  EXPECT_EQ(shot->state, BULLET_FLYING);
  EXPECT_TRUE(sounds.Took(SE_ENEMY_SHOT2));
  EXPECT_EQ(shot->hitRadius[0], 5);
  EXPECT_DOUBLE_EQ(shot->cullMargin, 512);
  EXPECT_DOUBLE_EQ(shot->onScreenMargin, 48);
  const double y = shot->y;
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  // At angle 768 the shot moves straight up the screen, its y falling by the full 6.4 per update.
  EXPECT_NEAR(shot->y, y - 6.4, 1e-9);
  shot->state = BULLET_VANISHING;
  // Four updates while vanishing still leave exactly one tiny fireball.
  for (int i = 0; i < 4; ++i) UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  EXPECT_EQ(CountEffects(EFFECT_FIREBALL_TINY), 1) << "one puff, however long it vanishes";
}

// ---- the sinking halves ----------------------------------------------------------------

struct RestCase {
  // Selects the half: 0 is the front, 1 the rear.
  int16_t half;
  double startY;
  double flungVx;
  int16_t tiltedAngle;       // its body angle as it is flung
  int16_t restMin, restMax;  // and at rest
};

TEST_F(Stage28Test, HalvesTiltAreFlungThenSinkAndRest32AboveTheBottom) {
  // The front half tilts 0.25 a frame to 16 and settles its spin from 64
  // (from 64.25 at most, by 0.225 + 0.2 + ... + 0.025 more: 1024 - 65.1..65.4
  // at rest); the rear tilts 0.5 a frame to 32, swings back at 1 a frame and
  // settles from 992 (by 0.95 + ... + 0.05 more: 1024 - 981.5..982.5). Both
  // start their spin on their first tilting frame, 65 frames before it has
  // turned 64 quarter or 32 half units. A front half that lands from lower,
  // before it has turned 64, lies still at the angle it landed at.
  const RestCase cases[] = {{0, 0, -1.6, 1008, 958, 958},
                            {1, 200, 1.6, 992, 41, 42},
                            {0, 200, -1.6, 1008, 960, 966}};
  for (const RestCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "half " << c.half << " from y " << c.startY);
    SetUp();
    // The front half starts drifting left at 0.8 and the rear right at 0.8. Only the rear carries
    // a bay part, held open at 32.
    Enemy& half = Place(kStage28SinkingHalfCode, 300, c.startY, c.half);
    EXPECT_DOUBLE_EQ(half.vx, c.half == 0 ? -0.8 : 0.8);
    if (c.half == 1) {
      ExpectPartTree(half, {{false, 0, 26, -36, 44, -1}});
      EXPECT_DOUBLE_EQ(BombBayOpening(*GetBackPart(half, 0)), 32);
    } else {
      EXPECT_DOUBLE_EQ(SinkingHalfBreakX(half), 428);
    }
    int frames = 0;
    // Tilting lasts 65 steps at a steady fall of 0.2. The front turns 16 at 0.25 a frame in 64
    // frames, plus its first frame, and leaves at 1024 - 16 = 1008. The rear turns 32 at 0.5 and
    // leaves at 992.
    while (SinkingHalfStep(half) == HALF_TILTING && frames < 200) {
      Step();
      ++frames;
      EXPECT_DOUBLE_EQ(half.vy, 0.2);
    }
    EXPECT_EQ(frames, 65);
    // Once tilted, each half is flung at twice its drift speed.
    EXPECT_DOUBLE_EQ(half.vx, c.flungVx);
    EXPECT_EQ(half.bodyAngle, c.tiltedAngle);
    if (c.half == 0) {
      EXPECT_EQ(ShakeDuration, 64) << "the break point bursts";
      EXPECT_NEAR(SinkingHalfBreakY(half), half.y, 1e-9) << "the break point sank with it";
    }
    // Puffs are counted before the fall so the three spawned on landing can be told apart.
    const int puffsBefore = static_cast<int>(All(29).size());
    while (SinkingHalfStep(half) != HALF_AT_REST && frames < 2000) {
      Step();
      ++frames;
    }
    ASSERT_EQ(SinkingHalfStep(half), HALF_AT_REST);
    // The half comes to rest on or below 448 - 32 = 416, overshooting by less than 3.5.
    EXPECT_GE(half.y, kBottom - 32);
    EXPECT_LT(half.y, kBottom - 32 + 3.5) << "past the line by less than its last fall speed";
    EXPECT_EQ(half.vx, 0);
    EXPECT_EQ(half.vy, 0);
    EXPECT_EQ(ShakeDuration, 32);
    const std::vector<Enemy*> puffs = All(29);
    EXPECT_EQ(static_cast<int>(puffs.size()), puffsBefore + 3);
    // Three more steps let the spin settle before the rest angle is checked.
    Step(3);
    EXPECT_GE(half.bodyAngle, c.restMin);
    EXPECT_LE(half.bodyAngle, c.restMax);
    const double y = half.y;
    const int16_t angle = half.bodyAngle;
    const int fireballs = CountEffects(EFFECT_FIREBALL_MEDIUM);
    // Over 16 more steps at rest, the position and angle stay fixed and no new medium fireballs
    // appear.
    Step(16);
    EXPECT_EQ(half.y, y);
    EXPECT_EQ(half.bodyAngle, angle);
    EXPECT_LE(CountEffects(EFFECT_FIREBALL_MEDIUM), fireballs) << "no more smoke at rest";
  }
}

// ---- smoke -----------------------------------------------------------------------------

// Draws of a burst, in the game's order.
struct BurstDraws {
  double speed;
  int16_t heading, turn;
  int32_t jitterY, jitterX;
};
// Replays five GameRandom draws: a speed of 80..119 over 60, a heading of 736..800, a turn of
// 0..1023, then a y jitter and an x jitter of 0..16 each.
BurstDraws DrawBurst() {
  BurstDraws d{};
  d.speed = (80 + GameRandom() % 40) / 60.0;
  d.heading = static_cast<int16_t>(736 + GameRandom() % 65);
  d.turn = static_cast<int16_t>(GameRandom() % 1024);
  d.jitterY = GameRandom() % 17;
  d.jitterX = GameRandom() % 17;
  return d;
}

// Returns the n-th live effect in table order, or null if there are fewer. It assumes the table
// was cleared first, so every live effect is new.
const Effect* NthNewEffect(int n) {
  for (const Effect& fx : EffectTable) {
    if (fx.state != EFFECT_FREE && n-- == 0) return &fx;
  }
  return nullptr;
}

TEST_F(Stage28Test, SmokeBurstsDrawSpeedHeadingTurnThenDownAndAcrossJitters) {
  Enemy& ship = Place(kAirshipCode, 300, 150);
  for (Effect& effect : EffectTable) effect = Effect{};
  // Frame 96: both bursts of the cycle's start, then the one under the hull.
  ship.frameCount = 96;
  const uint32_t seed = 12345;
  SeedGameRandom(seed);
  UpdateStage28Airship(ship);
  // Reseeding with the same value replays the ship's draws, so the test computes the very numbers
  // each effect should carry.
  SeedGameRandom(seed);
  const BurstDraws first = DrawBurst();
  const BurstDraws second = DrawBurst();
  // The burst under the hull draws a speed, a heading and a turn, then one position of 0..160
  // along the hull.
  const double underSpeed = (80 + GameRandom() % 40) / 60.0;
  const auto underHeading = static_cast<int16_t>(736 + GameRandom() % 65);
  const auto underTurn = static_cast<int16_t>(GameRandom() % 1024);
  const int32_t underAlong = GameRandom() % 161;

  struct Want {
    const BurstDraws& draws;
    double along, across;
  };
  // The first burst sits 28 along and 9 across, the second 110 and 55. Subtracting 8 turns each
  // 0..16 jitter into -8..8.
  const Want wants[] = {{first, 28, 9}, {second, 110, 55}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Effect* fx = NthNewEffect(i);
    ASSERT_NE(fx, nullptr);
    const Want& w = wants[i];
    EXPECT_EQ(fx->kind, EFFECT_FIREBALL_TINY);
    // Effect slots from 256 upward are taken as layer 1.
    EXPECT_GE(fx - EffectTable, 256) << "layer 1";
    EXPECT_DOUBLE_EQ(fx->speed, w.draws.speed);
    EXPECT_EQ(fx->moveAngle, w.draws.heading);
    EXPECT_EQ(fx->drawAngle, w.draws.turn);
    EXPECT_DOUBLE_EQ(fx->x, ship.x + w.along + w.draws.jitterX - 8);
    EXPECT_DOUBLE_EQ(fx->y, ship.y + w.across + w.draws.jitterY - 8);
  }
  const Effect* under = NthNewEffect(2);
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(under->kind, EFFECT_FIREBALL_SMALL);
  EXPECT_DOUBLE_EQ(under->speed, underSpeed);
  EXPECT_EQ(under->moveAngle, underHeading);
  EXPECT_EQ(under->drawAngle, underTurn);
  // The hull burst lands between 80 left and 80 right of the ship's x, 48 below it.
  EXPECT_DOUBLE_EQ(under->x, ship.x + underAlong - 80);
  EXPECT_DOUBLE_EQ(under->y, ship.y + 48);
  // Frame 96 spawns exactly three effects: two tiny and one small.
  EXPECT_EQ(NthNewEffect(3), nullptr);
}

TEST_F(Stage28Test, AirshipSmokesOnItsCycleOfFortyEightFrames) {
  struct Case {
    int32_t frame;
    int tiny, small;
  };
  // Each case gives a frame of the cycle and the tiny and small effects it should spawn. Frame 48
  // matches 96, and frame 5 spawns none.
  const Case cases[] = {{48, 2, 1}, {36, 1, 0}, {24, 1, 0}, {16, 1, 1}, {32, 0, 1}, {5, 0, 0}};
  Enemy& ship = Place(kAirshipCode, 300, 150);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    // Each case clears the table and calls the update once with frameCount forced to the case's
    // frame.
    for (Effect& effect : EffectTable) effect = Effect{};
    ship.frameCount = c.frame;
    UpdateStage28Airship(ship);
    EXPECT_EQ(CountEffects(EFFECT_FIREBALL_TINY), c.tiny);
    EXPECT_EQ(CountEffects(EFFECT_FIREBALL_SMALL), c.small);
  }
}

TEST_F(Stage28Test, SmokePuffRisesOnTheQuarterLayerGrowingAndGoesAfterTwelvePictures) {
  SeedGameRandom(77);
  const Enemy& puff = Place(kStage28SmokePuffCode, 300, 400);
  // The puff's set-up draws twice: the first draw is discarded and the second, taken mod 1024,
  // becomes its body angle.
  SeedGameRandom(77);
  GameRandom();  // the first draw only advances the generator
  const int32_t turn = GameRandom() % 1024;
  EXPECT_EQ(puff.viewDivisor, kStage28SmokeDivisor);
  EXPECT_EQ(puff.bodyAngle, turn);
  EXPECT_EQ(puff.brightness, 128);
  EXPECT_DOUBLE_EQ(puff.drawScale, 20);
  EXPECT_DOUBLE_EQ(puff.viewMargin, 128);
  // Over ten steps the puff rises 20, its scale grows from 20 to 30 and it reaches picture 1.
  Step(10);
  EXPECT_DOUBLE_EQ(puff.y, 400 - 20);
  EXPECT_DOUBLE_EQ(puff.drawScale, 30);
  EXPECT_EQ(puff.frame, 1);
  // Its twelfth picture step, at frame 96, ends it.
  Step(85);
  EXPECT_EQ(puff.state, ENEMY_ACTIVE);
  EXPECT_EQ(puff.frame, 11);
  Step();
  EXPECT_EQ(puff.state, ENEMY_FREE);
}

// ---- the aircraft, the rockets and the flames ------------------------------------------

TEST_F(Stage28Test, AircraftClimbsFrom448By416LevelsOffAboveY256AndDashesAway) {
  // The spawn position is ignored: the aircraft always starts at 448, 416, with two front parts,
  // the rear thruster (0) and the downward one (1).
  Enemy& craft = Place(kStage28FlybyCode, 0, 0);
  EXPECT_DOUBLE_EQ(craft.x, 448);
  EXPECT_DOUBLE_EQ(craft.y, 416);
  ExpectPartTree(craft, {{true, 0, 27, -57, 3, -1}, {true, 1, 27, -39, 29, -1}});
  EnemyPart* rear = GetFrontPart(craft, 0);
  EnemyPart* down = GetFrontPart(craft, 1);
  EXPECT_EQ(rear->blendValue, 0) << "dark while it climbs";
  EXPECT_EQ(down->blendValue, 255);
  int frames = 0;
  // The climb holds vy at -2.8 until y passes 256, so it ends within one step's rise of that line.
  while (FlybyStep(craft) == FLYBY_CLIMBING && frames < 200) {
    Step();
    ++frames;
    EXPECT_DOUBLE_EQ(craft.vy, -2.8);
  }
  EXPECT_LT(craft.y, 256);
  EXPECT_GE(craft.y + 2.8, 256);
  // -2.8 up to -0.4 by 0.2: 12 frames.
  frames = 0;
  while (FlybyStep(craft) == FLYBY_LEVELLING && frames < 100) {
    Step();
    ++frames;
  }
  // (2.8 - 0.4) / 0.2 = 12 steps of levelling.
  EXPECT_EQ(frames, 12);
  EXPECT_DOUBLE_EQ(craft.vy, -0.4);
  // The thrusters run after their owner: the downward one fades by 8 from
  // the frame the climb ends (13 frames so far), the rear one lights by 8
  // from the frame the dash begins.
  EXPECT_EQ(down->blendValue, 255 - 13 * 8) << "the downward thruster fades as it levels";
  EXPECT_EQ(rear->blendValue, 8);
  Step(4);
  // Four steps into the dash, vx has reached 1.2, and the rear thruster has lit by 8 on each of
  // five frames, reaching 40.
  EXPECT_NEAR(craft.vx, 0.8 + 0.4, 1e-9);
  EXPECT_EQ(rear->blendValue, 40) << "the rear one lights for the dash";
  Step(20);
  EXPECT_EQ(down->blendValue, 0);
  int dash = 0;
  // The dash runs until the aircraft is freed, which happens between 704 and 713.6 in x.
  while (craft.state == ENEMY_ACTIVE && dash < 400) {
    Step();
    ++dash;
  }
  EXPECT_EQ(craft.state, ENEMY_FREE) << "gone once 64 px off screen";
  EXPECT_GT(craft.x, 640 + 64);
  EXPECT_LT(craft.x, 640 + 64 + 9.6);
}

TEST_F(Stage28Test, RocketSpeedsUpByAQuarterEachFrameWithItsFlameAndGoesOffScreen) {
  // The spawn parameter becomes the rocket's picture, and the rocket carries one front flame part.
  Enemy& rocket = Place(kStage28RocketCode, 300, 200, 1);
  EXPECT_EQ(rocket.frame, 1);
  ExpectPartTree(rocket, {{true, 0, 24, -7, 1, -1}});
  const EnemyPart* flame = GetFrontPart(rocket, 0);
  // Models the rocket's motion: it moves by vx each step and then gains 0.25, starting from 2.8.
  // Its flame cycles through pictures 4 to 7.
  double vx = 2.8, x = 300;
  for (int i = 0; i < 10; ++i) {
    Step();
    x += vx;
    vx += 0.25;
    EXPECT_NEAR(rocket.x, x, 1e-9);
    EXPECT_GE(flame->frame, 4);
    EXPECT_LE(flame->frame, 7);
  }
  while (rocket.state == ENEMY_ACTIVE && x < 2000) {
    Step();
    x += vx;
    vx += 0.25;
  }
  // The rocket is freed once past 656 in x, within one step's travel of that line.
  EXPECT_EQ(rocket.state, ENEMY_FREE) << "gone once 16 px off screen";
  EXPECT_GT(x, 640 + 16);
  EXPECT_LT(x, 640 + 16 + vx);
}

TEST_F(Stage28Test, JetFlamesLoopTheirFourPicturesTwoFramesEachAdditively) {
  Enemy& ship = Place(kAirshipCode, 300, 150);
  EnemyPart* flame = GetBackPart(ship, 0);
  ASSERT_NE(flame, nullptr);
  // Blend mode 1 at full value 255 is the additive drawing the test name refers to.
  EXPECT_EQ(flame->blendMode, 1);
  EXPECT_EQ(flame->blendValue, 255);
  std::vector<int32_t> frames;
  for (int i = 0; i < 10; ++i) {
    Step();
    frames.push_back(flame->frame);
  }
  // The picture changes every two steps and loops 0 to 3. The set-up step has already shown
  // picture 1 once, so the first step recorded completes its second frame.
  const std::vector<int32_t> want = {1, 2, 2, 3, 3, 0, 0, 1, 1, 2};
  EXPECT_EQ(frames, want);
}

}  // namespace
