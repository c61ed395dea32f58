// The stage-7 walker boss on the spawn harness (seed 1): the walker's part
// tree, its drop and landing, its speed by the mech's distance, the spans it
// tramples, the core as its only weak point, the cannon that can be shot
// off on its own, the cannon's firing rhythm and its beams by difficulty,
// the arm's attack windows, the bomb salvoes, and the death that opens the
// way on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "core/difficulty.h"
#include "core/settings.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "stage_harness.h"
#include "stages/stage07_walker_boss.h"
#include "support/sound_spy.h"
#include "world/enemy_hits.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/stage_scripts.h"
#include "world/status_panel.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

using stage_harness::Code;
using stage_harness::kFloorRow;

// Type numbers handed to Code(): the walker is built from set 1 and the span from set 3, as the
// spawns below show.
constexpr int32_t kWalkerBoss = 25;
constexpr int32_t kSpan = 24;
// Bullet kinds that LiveBullets filters on: kind 9 finds the cannon's guide and main beams, kind
// 16 the shoulder's salvo bombs.
constexpr int32_t kBeamKind = 9;
constexpr int32_t kBombKind = 16;
// Where the walker keeps its pieces: back list, then front list.
constexpr int16_t kBackShin = 0, kBackThigh = 1, kBackFoot = 2, kCore = 3, kBody = 4,
                  kWalkerCannon = 5, kShoulder = 6;
// Front-list slots; they reuse the numbers 0 to 5 of the back list, so each slot only means
// something together with Front() or Back().
constexpr int16_t kFrontShin = 0, kFrontThigh = 1, kFrontFoot = 2, kUpperArm = 3,
                  kForearm = 4, kPile = 5;
// The ground under the walker's hip: the floor's top less its 32 px below.
constexpr double kHipOnFloor = stage_harness::kFloorY - 32;

// Puts every case on stage 7, clears the globals that the walker's set-up and death write, and
// lays a long floor. Looping cases call SetUp() and TearDown() themselves so each case starts from
// this state.
class Stage07Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(7);
    // What a walker's death leaves behind.
    ProjectileClearTimer = 0;
    // Death must turn this from 0 to 1, ExitDirection from -1 to 0 and ShakeDuration to 60. The
    // set-up must turn RequestedSlot from -1 to 0, and death must restore -1. The tests can only
    // see these changes because they start from these values.
    ScrollUnlockArmed = 0;
    ExitDirection = -1;
    ShakeDuration = 0;
    RequestedSlot = -1;
    // A long floor: the walker strides far in some of the runs.
    MapWidth = 400;
    for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, kFloorRow, 1);
  }

 public:
  // Each helper resolves one entry of a part list through GetListedPart. Tests that go on to
  // dereference the result assert it is non-null first.
  static EnemyPart* Back(Enemy& e, int16_t slot) { return GetListedPart(e, e.partListA[slot]); }
  static EnemyPart* Front(Enemy& e, int16_t slot) { return GetListedPart(e, e.partListB[slot]); }

  // The mech's upper hit circle `ahead` px ahead of the walker.
  static void KeepMechAhead(const Enemy& e, double ahead) {
    // Sets the mech's height to the floor top less 32.
    PlayerY = stage_harness::kFloorY - 32;
    // Shifts PlayerX by the gap between the wanted x and the hit circle's current x, so no fixed
    // offset between the two is assumed. Example: walker at 200, ahead 200, circle at 350 gives
    // PlayerX += 50, which puts the circle at 400.
    PlayerX += e.x + ahead - GetPlayerHitCircleX(0);
  }

  // The walker dropped in at x and past its landing crouch.
  static Enemy& LandedWalker(double x) {
    // The y of 300 is overridden: the set-up puts the walker at y 0, the top of the world.
    Enemy* e = Spawn(Code(1, kWalkerBoss), x, 300);
    EXPECT_NE(e, nullptr);
    KeepMechAhead(*e, 200);
    Step(2);  // built, then off the top of the world
    // Steps while the walker is still falling, stunned or crouching. The mech is kept 200 ahead
    // throughout. The 400-frame cap ends a walker that never lands, and the check after the loop
    // reports it.
    for (int f = 0;
         f < 400 && (e->airborne || e->landingStun > 0 || WalkerLandingCrouch(*e) == 1); ++f) {
      KeepMechAhead(*e, 200);
      Step();
    }
    EXPECT_EQ(e->airborne, 0);
    return *e;
  }

  // A frame of the enemies, effects and bullets with the stage's script,
  // the view kept on the walker's cannon (the walker stands far taller than
  // the view).
  static void FollowCannon(Enemy& e) {
    // Guarded because Back() can yield null. In that case the camera simply stays where it was.
    if (EnemyPart* cannon = Back(e, kWalkerCannon)) {
      // Chooses CameraX and CameraY so that the cannon's x plus CameraX is 320 and its drawn y
      // plus CameraY is 200, each truncated to whole pixels.
      CameraX = static_cast<int32_t>(320 - cannon->x);
      CameraY = static_cast<int32_t>(200 - GetPartVisualY(*cannon));
    }
  }
  // Order within a frame: aim the view, step the enemies, then all bullets, then stage 7's script.
  // The script sees the bullets after their move, which the salvo test relies on when it reads
  // bomb state between these calls.
  static void FullFrame(Enemy& e) {
    FollowCannon(e);
    Step();
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    RunStageScript(7);
  }
};

// ---- the part tree ----------------------------------------------------------------

TEST_F(Stage07Test, TheWalkerBuildsItsThirteenPartsOnTheirParentsAndDropsFromTheTopOfTheWorld) {
  Enemy* e = Spawn(Code(1, kWalkerBoss), 300, 300);
  ASSERT_NE(e, nullptr);
  // Calling the update directly, without Step(), runs only the first frame's set-up. The parts can
  // therefore be read exactly as they were made, before any animation moves them.
  UpdateStage07Boss(*e);  // the set-up alone: the parts as they are made

  // `role` is checked against the part's frame field; parentList and parentSlot name the expected
  // parent through the same Back()/Front() lookups.
  struct Expected {
    bool front;
    int16_t slot, type, x, y, angle;
    int parentList;  // -1 none, 0 back, 1 front
    int16_t parentSlot, role;
  };
  // Seven back parts and six front parts. Matching leg pieces differ only in drawAngle, 256 on the
  // back leg and 768 on the front. The thighs have no parent, each shin hangs on its thigh and
  // each foot on its shin.
  const Expected table[] = {
      {false, 1, 24, 0, 0, 256, -1, 0, 0},        {false, 0, 24, 238, 0, 256, 0, 1, 1},
      {false, 2, 24, 238, 0, 256, 0, 0, 2},       {false, 4, 26, 0, -128, 0, -1, 0, 0},
      {false, 3, 28, 96, -154, 0, 0, 4, 0},       {false, 5, 29, 0, -110, 0, 0, 4, 0},
      {false, 6, 30, 0, -110, 0, 0, 4, 0},        {true, 1, 24, 0, 0, 768, -1, 0, 0},
      {true, 0, 24, 238, 0, 768, 1, 1, 1},        {true, 2, 24, 238, 0, 768, 1, 0, 2},
      {true, 3, 25, 6, -206, 0, -1, 0, 0},        {true, 4, 25, 164, 0, 0, 1, 3, 1},
      {true, 5, 27, 66, 0, 0, 1, 4, 0},
  };
  // Exactly thirteen parts in the whole pool shows the set-up made no part beyond the table.
  EXPECT_EQ(enemy_test::PartsInUse(), 13);
  for (const Expected& x : table) {
    SCOPED_TRACE(testing::Message() << (x.front ? "front " : "back ") << x.slot);
    EnemyPart* p = x.front ? Front(*e, x.slot) : Back(*e, x.slot);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, x.type);
    EXPECT_EQ(p->attachX, x.x);
    EXPECT_EQ(p->attachY, x.y);
    EXPECT_EQ(p->drawAngle, x.angle);
    EXPECT_EQ(p->frame, x.role);
    EnemyPart* parent = x.parentList < 0   ? nullptr
                        : x.parentList == 1 ? Front(*e, x.parentSlot)
                                            : Back(*e, x.parentSlot);
    EXPECT_EQ(p->parent, parent);
  }
  // A record hp of -1 is consistent with the damage test, where DamageEnemy on the record leaves
  // the walker active.
  EXPECT_EQ(e->hp, -1);
  EXPECT_EQ(e->frame, -1);
  EXPECT_EQ(e->y, 0);
  EXPECT_EQ(e->facing, 3);
  EXPECT_EQ(e->despawnMargin, -1);
  EXPECT_EQ(RequestedSlot, 0);
  EXPECT_EQ(e->boxHalfWidth, 8);
  EXPECT_EQ(e->boxUp, 16);
  EXPECT_EQ(e->boxDown, 32);
  EXPECT_EQ(e->contactHalfWidth, 24);
}

TEST_F(Stage07Test, TheWalkerFallsForwardLandsWithAQuakeAndCrouchesBeforeItWalks) {
  Enemy* e = Spawn(Code(1, kWalkerBoss), 200, 300);
  ASSERT_NE(e, nullptr);
  KeepMechAhead(*e, 200);
  Step();  // built at the top of the world
  EXPECT_EQ(e->y, 0);
  Step();
  // The walker is airborne from the second frame, after the frame that built it at y 0.
  ASSERT_EQ(e->airborne, 1);
  double x = e->x, fastest = 0;
  int fallFrames = 0;
  while (e->airborne && fallFrames < 300) {
    Step();
    ++fallFrames;
    // Only airborne frames count, so the walk after landing cannot raise the largest forward step.
    if (e->airborne) fastest = std::max(fastest, e->x - x);
    x = e->x;
  }
  EXPECT_NEAR(fastest, 7.2, 1e-9) << "it falls forward at the drop speed";
  ASSERT_EQ(e->airborne, 0);
  EXPECT_DOUBLE_EQ(e->y, kHipOnFloor);
  // Landing starts a 16-frame shake. The walker's death later sets the shake to 60.
  EXPECT_EQ(ShakeDuration, 16);
  int16_t deepest = 0;
  int crouchFrames = 0;
  // Records the deepest landingStun seen while the crouch flag is 1 or the stun is positive. The
  // peak must be 64. Afterwards the walker must gain x within 60 frames.
  while ((WalkerLandingCrouch(*e) == 1 || e->landingStun > 0) && crouchFrames < 300) {
    deepest = std::max(deepest, e->landingStun);
    Step();
    ++crouchFrames;
  }
  EXPECT_EQ(deepest, 64);
  const double risenX = e->x;
  Step(60);
  EXPECT_GT(e->x, risenX) << "the walker never set off";
}

// ---- the walk ---------------------------------------------------------------------

TEST_F(Stage07Test, TheWalkerStridesFasterTheFartherAheadTheMechRuns) {
  struct Case {
    const char* name;
    double ahead;
    bool cannonFiring, pileOut;
    double topSpeed;
  };
  // Top carryDX by case. Up to 320 ahead it is 1.9, beyond 320 it is 5.8, beyond 480 it is 6.6. A
  // firing cannon caps it at 1.6 even far ahead, and an extended pile stops the walker at 0.
  const Case cases[] = {
      {"close", 200, false, false, 1.9},       {"within 320", 300, false, false, 1.9},
      {"beyond 320", 400, false, false, 5.8},  {"beyond 480", 600, false, false, 6.6},
      {"cannon firing", 600, true, false, 1.6}, {"pile out", 200, false, true, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enemy& e = LandedWalker(200);
    double top = 0;
    for (int f = 0; f < 120; ++f) {
      KeepMechAhead(e, c.ahead);
      // A trigger of 50 is rewritten every frame, so the cannon counts as firing for the whole run
      // and never finishes.
      if (c.cannonFiring) Back(e, kWalkerCannon)->trigger = 50;
      if (c.pileOut) {
        // Forearm trigger 2 with 20 held frames is rewritten every frame, so the pile stays out
        // and the walk never resumes.
        Front(e, kForearm)->trigger = 2;
        ArmHeldFrames(*Front(e, kForearm)) = 20;
      }
      Step();
      top = std::max(top, e.carryDX);
    }
    EXPECT_NEAR(top, c.topSpeed, 1e-9);
    TearDown();
  }
}

TEST_F(Stage07Test, TheWalkerTramplesTheCrushableSpansItOverlapsButNoOtherKind) {
  struct Case {
    const char* name;
    int16_t solidKind;
    bool trampled;
  };
  const Case cases[] = {{"a bridge span", kSolidKindCrushable, true},
                        {"a solid block", kSolidKindBlock, false},
                        {"no solid body", kSolidKindNone, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enemy& walker = LandedWalker(200);
    // The span goes in the floor cell under the walker's x. For example, x 200 gives column 6, and
    // the span is centred at 208 on row kFloorRow.
    const int16_t col = static_cast<int16_t>(walker.x / 32);
    // A span set into the floor under the walker's hip, ground on both sides.
    Enemy* span = SpawnEnemy(Code(3, kSpan), col * 32 + 16, kFloorRow * 32 + 16, 0, col,
                             kFloorRow, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(span, nullptr);
    KeepMechAhead(walker, 200);
    Step();  // the span stands and takes its cells
    ASSERT_EQ(span->state, ENEMY_ACTIVE);
    // The kind is changed only after the span has stood a frame and taken its cells, so only the
    // walker's reaction to the kind is tested.
    span->solidKind = c.solidKind;
    Step();
    EXPECT_EQ(span->state != ENEMY_ACTIVE, c.trampled);
    // The floor tile is emptied exactly when the span is trampled; other kinds leave the ground in
    // place.
    EXPECT_EQ(GetTile(col, kFloorRow) == 0, c.trampled);
    TearDown();
  }
}

// ---- damage and death ---------------------------------------------------------------

TEST_F(Stage07Test, OnlyTheCoreKillsTheWalkerAndTheCannonCanBeShotOffOnItsOwn) {
  Enemy& e = LandedWalker(200);
  // Every armour piece, and the walker's own record, shrug off any damage.
  struct Piece {
    const char* name;
    bool front;
    int16_t slot;
  };
  const Piece armour[] = {{"thigh", false, kBackThigh}, {"shin", true, kFrontShin},
                          {"foot", true, kFrontFoot},   {"body", false, kBody},
                          {"upper arm", true, kUpperArm}, {"forearm", true, kForearm},
                          {"pile", true, kPile}};
  for (const Piece& piece : armour) {
    SCOPED_TRACE(piece.name);
    EnemyPart* p = piece.front ? Front(e, piece.slot) : Back(e, piece.slot);
    ASSERT_NE(p, nullptr);
    // Far more than either vital piece's hit points, yet every armour part stays active.
    DamageEnemyPart(*p, 100000);
    EXPECT_EQ(p->state, PART_ACTIVE);
  }
  DamageEnemy(e, 100000);
  Step(4);
  EXPECT_EQ(e.state, ENEMY_ACTIVE);

  // The cannon, 3800 hit points, goes alone and leaves a hidden wreck.
  EnemyPart* cannon = Back(e, kWalkerCannon);
  EXPECT_EQ(cannon->hp, 3800);
  // Leaves the cannon at 1 hit point: still active, so the 3800th point is the one that kills it.
  DamageEnemyPart(*cannon, 3799);
  EXPECT_EQ(cannon->state, PART_ACTIVE);
  DamageEnemyPart(*cannon, 1);
  Step(2);
  EXPECT_EQ(e.state, ENEMY_ACTIVE);
  EXPECT_EQ(cannon->state, PART_AFTER_DEATH);
  EXPECT_EQ(cannon->frame, -1);
  // For 600 frames the mech is far ahead, which is when a live cannon would fire. The countdown
  // must stay 0 on every frame.
  for (int f = 0; f < 600; ++f) {
    KeepMechAhead(e, 600);
    Step();
    ASSERT_EQ(WalkerCannonCountdown(e), 0) << "the dead cannon still fires";
  }

  // The core, 7600 hit points, takes the walker with it.
  EnemyPart* core = Back(e, kCore);
  EXPECT_EQ(core->hp, 7600);
  // One hit point short: the walker lives and the boss gauge stays shown until the last point
  // lands.
  DamageEnemyPart(*core, 7599);
  Step();
  EXPECT_EQ(e.state, ENEMY_ACTIVE);
  EXPECT_TRUE(BossGaugeVisible);
  DamageEnemyPart(*core, 1);
  Step(2);
  EXPECT_GE(e.state, ENEMY_DESTROYED);
}

TEST_F(Stage07Test, TheDeadWalkerSinksBurstsOnTheGroundAndOpensTheWayOn) {
  test_support::SoundSpy sounds;
  MusicVolume = 100;
  Enemy& e = LandedWalker(200);
  // The body's drawn height; the collapsing wreck must start within 64 px of it.
  const double bodyHeight = e.y + e.visualOffsetY;
  DamageEnemyPart(*Back(e, kCore), 7600);
  Step();  // the core dies and marks the walker
  Step();  // the walker collapses
  ASSERT_EQ(e.state, ENEMY_WRECK_FALLING);
  EXPECT_TRUE(test_support::SoundSpy::Took(SE_ROBOT_DOWN));
  EXPECT_NEAR(e.y, bodyHeight, 64) << "the wreck starts where the body stood";
  EXPECT_FALSE(BossGaugeVisible);
  EXPECT_EQ(ScrollUnlockArmed, 0);

  double lastY = e.y, lastVy = 0;
  int frames = 0;
  while (e.state == ENEMY_WRECK_FALLING && frames < 1000) {
    Step();
    ++frames;
    if (e.state != ENEMY_WRECK_FALLING) break;
    // While sinking, vy grows by 0.06 each frame and y never goes up. More than 60 frames of
    // sinking rules out a plain drop.
    EXPECT_NEAR(e.vy - lastVy, 0.06, 1e-6) << "frame " << frames;
    EXPECT_GE(e.y, lastY);
    lastY = e.y;
    lastVy = e.vy;
  }
  EXPECT_EQ(e.state, ENEMY_FREE);
  EXPECT_GT(frames, 60) << "the wreck dropped instead of sinking";
  EXPECT_EQ(CountEffects(4), 1) << "no shock ring";
  EXPECT_TRUE(test_support::SoundSpy::Took(SE_BOSS_DEATH));
  // After sinking: one shock-ring effect, the boss-death sound, a 16-frame projectile clear, a
  // 60-frame shake, the scroll unlock armed, exit direction 0 and the requested slot back to -1.
  EXPECT_EQ(ProjectileClearTimer, 16);
  EXPECT_EQ(ShakeDuration, 60);
  EXPECT_EQ(ScrollUnlockArmed, 1);
  EXPECT_EQ(ExitDirection, 0);
  EXPECT_EQ(RequestedSlot, -1);
}

// ---- the cannon -------------------------------------------------------------------

struct CannonCase {
  const char* name;
  int16_t difficulty;
  double aim;
  int32_t firing;  // the firing count it starts from
  double sweepEnd;
};
// On EASY the cannon starts from 900 and sweeps to 996, the angle the other levels start from.
// NORMAL starts its count at 190, HARD and INSANE at 140.
const CannonCase kCannonCases[] = {
    {"EASY", 0, 900, 190, 996},
    {"NORMAL", 1, 996, 190, 56},
    {"HARD", 2, 996, 140, 56},
    {"INSANE", 3, 996, 140, 56},
};

TEST_F(Stage07Test, TheCannonChargesFiresItsBeamAtNinetyAndSweepsByDifficulty) {
  for (const CannonCase& c : kCannonCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& e = LandedWalker(200);
    EnemyPart* cannon = Back(e, kWalkerCannon);
    int started = -1;
    bool guide = false, beam = false;
    double aimAtStart = -1;
    bool swept = false;
    // Ends once the cannon has fired and its trigger is back to 0, or after 600 frames.
    for (int f = 0; f < 600 && !(started >= 0 && cannon->trigger == 0); ++f) {
      KeepMechAhead(e, 200);
      ArmAttacks(*Front(e, kForearm)) = ARM_ATTACKS_DONE;  // the arm keeps still
      const double before = cannon->drawAngle;
      FullFrame(e);
      if (started < 0 && cannon->trigger > 0) {
        started = f;
        // On the first firing frame the trigger is already one below its start, so trigger + 1
        // gives the starting count. For example, 189 + 1 = 190 on NORMAL.
        EXPECT_EQ(cannon->trigger + 1, c.firing);
        aimAtStart = before;
        for (EnemyBullet* b : LiveBullets(kBeamKind)) {
          // A cannon-anchored beam with workA 0 is the guide shown during the charge.
          guide = guide || (b->anchorPart == cannon && b->workA == 0);
        }
      }
      swept = swept || (started >= 0 && cannon->drawAngle == c.sweepEnd);
      // At trigger 89 the main beam of width 64 must be attached to the cannon.
      if (cannon->trigger == 89) {
        for (EnemyBullet* b : LiveBullets(kBeamKind)) {
          beam = beam || (b->anchorPart == cannon && b->beamWidth == 64);
        }
      }
    }
    ASSERT_GE(started, 0) << "the cannon never fired";
    EXPECT_EQ(aimAtStart, c.aim);
    EXPECT_TRUE(guide) << "no guide beam at the charge";
    EXPECT_TRUE(beam) << "no beam of width 64 at 90";
    EXPECT_TRUE(swept) << "the sweep stopped at " << cannon->drawAngle;
    TearDown();
  }
}

TEST_F(Stage07Test, TheCannonsBeamsEndWithTheCannonsFiringOrWithTheCannon) {
  struct Case {
    const char* name;
    bool shootOffCannon;
  };
  for (const Case& c : {Case{"the firing runs out", false}, Case{"the cannon is shot off", true}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enemy& e = LandedWalker(200);
    EnemyPart* cannon = Back(e, kWalkerCannon);
    bool sawBeams = false;
    // Runs until the count reaches 100. Beams have been seen by then, so one run lets the firing
    // end on its own and the other cuts it short by killing the cannon.
    for (int f = 0; f < 400 && cannon->trigger != 100; ++f) {
      KeepMechAhead(e, 200);
      ArmAttacks(*Front(e, kForearm)) = ARM_ATTACKS_DONE;
      FullFrame(e);
      sawBeams = sawBeams || !LiveBullets(kBeamKind).empty();
    }
    ASSERT_EQ(cannon->trigger, 100);
    ASSERT_TRUE(sawBeams);
    // Damage equal to the cannon's remaining hp destroys it in the middle of its firing.
    if (c.shootOffCannon) DamageEnemyPart(*cannon, cannon->hp);
    for (int f = 0; f < 200 && cannon->trigger > 0; ++f) {
      KeepMechAhead(e, 200);
      FullFrame(e);
    }
    // Sixteen more frames let fading beams finish before the pool is checked for leftovers.
    for (int f = 0; f < 16; ++f) FullFrame(e);  // the vanish frames
    EXPECT_TRUE(LiveBullets(kBeamKind).empty()) << "a beam outlived the cannon's firing";
    TearDown();
  }
}

TEST_F(Stage07Test, TheCannonFiresTwiceThenSkipsAChecksAndAnOffAimCheckRestartsTheCount) {
  struct Case {
    const char* name;
    int offAimCheck;  // the check (1, 2, ...) at which the cannon is turned away; 0 none
    std::vector<int> firingChecks;
  };
  const Case cases[] = {{"on aim", 0, {1, 2, 4, 5, 7, 8}},
                        {"off aim at check 2", 2, {1, 3, 4, 6, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Spawned directly rather than through LandedWalker, so fireTimer counts from the spawn and
    // the checks fall on the same frames in both cases.
    Enemy& e = *Spawn(Code(1, kWalkerBoss), 100, 300);
    KeepMechAhead(e, 200);
    Step();
    EnemyPart* cannon = Back(e, kWalkerCannon);
    std::vector<int> fired;
    for (int f = 0; f < 1900; ++f) {
      KeepMechAhead(e, 200);
      ArmAttacks(*Front(e, kForearm)) = ARM_ATTACKS_DONE;
      // A check happens when fireTimer mod 255 is 65, and its number is fireTimer / 255 + 1. For
      // example, 575 is check 3, since 575 = 2 × 255 + 65.
      const bool atCheck = cannon->fireTimer % 255 == 65;
      const int check = cannon->fireTimer / 255 + 1;
      // Turning the cannon to angle 20 just before that check makes it off aim for that check
      // only.
      if (atCheck && check == c.offAimCheck) cannon->drawAngle = 20;
      const int16_t before = cannon->trigger;
      FullFrame(e);
      if (before == 0 && cannon->trigger > 0) {
        ASSERT_TRUE(atCheck);
        fired.push_back(check);
      }
    }
    // On aim, the cannon fires at checks 1, 2, 4, 5, 7 and 8, skipping every third. Off aim at
    // check 2, it fires at 1, misses 2, then restarts the count: 3 and 4, skip 5, then 6 and 7.
    EXPECT_EQ(fired, c.firingChecks);
    TearDown();
  }
}

// ---- the arm ----------------------------------------------------------------------

TEST_F(Stage07Test, TheArmAttacksByItsWindowsDifficultyAndTheWalkersPlace) {
  struct Case {
    const char* name;
    int16_t difficulty;
    double holdX;  // 0: the walker strides on
    bool cannonFiring;
    int attacks;  // over four windows
  };
  const Case cases[] = {
      {"NORMAL", 1, 0, false, 3},
      {"NORMAL while the cannon fires", 1, 0, true, 0},
      {"EASY", 0, 0, false, 1},
      {"EASY from x 12288", 0, 12300, false, 3},
      {"NORMAL from x 12288 while the cannon fires", 1, 12300, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& e = LandedWalker(200);
    EnemyPart* forearm = Front(e, kForearm);
    EnemyPart* pile = Front(e, kPile);
    // Windows open at 239 plus a multiple of 320. The first one taken is the earliest at or past
    // the forearm's current fireTimer, and the end covers four windows. For example, fireTimer 300
    // gives 559 and an end of 1520.
    int32_t firstWindow = 239;
    while (firstWindow < forearm->fireTimer) firstWindow += 320;
    const int32_t windowsEnd = firstWindow + 3 * 320 + 1;
    int attacks = 0;
    double farthestPile = 0;
    bool piledHurts = false;
    while (forearm->fireTimer < windowsEnd) {
      // Pins the walker at x 12300 every frame. That lets EASY reach three attacks and lets NORMAL
      // attack even while the cannon fires.
      if (c.holdX > 0) e.x = c.holdX;
      KeepMechAhead(e, 200);
      if (c.cannonFiring) Back(e, kWalkerCannon)->trigger = 50;
      const int16_t before = forearm->trigger;
      Step();
      // Only a change of the forearm trigger from 0 to 1 counts as an attack, so a long thrust is
      // counted once.
      if (before == 0 && forearm->trigger == 1) ++attacks;
      farthestPile = std::max(farthestPile, pile->attachX);
      piledHurts = piledHurts || pile->contactDamage == 64;
    }
    EXPECT_EQ(attacks, c.attacks);
    if (c.attacks > 0) {
      // Any attack must push the pile out to attachX 180, give it 64 contact damage and place a
      // danger marker.
      EXPECT_EQ(farthestPile, 180) << "the pile never rammed out";
      EXPECT_TRUE(piledHurts);
      EXPECT_GT(CountMarkers(MARKER_DANGER), 0);
    }
    TearDown();
  }
}

// ---- the bombs --------------------------------------------------------------------

TEST_F(Stage07Test, ASalvoOfTwentyFourBombsFallsInItsOrderOnSpotsSeventyTwoApart) {
  Enemy& e = LandedWalker(200);
  struct Seen {
    double launchX = 0;
    int32_t place = 0;
    double spot = 0;
    int fellAt = -1;
  };
  // The shoulder part launches the salvo; its trigger is nonzero from the salvo's start until the
  // salvo is done.
  EnemyPart* launcher = Back(e, kShoulder);
  std::vector<Seen> order;
  // Maps each live bomb to its entry in `order`, so values read later land on the right bomb.
  std::map<const EnemyBullet*, size_t> flying;  // a live bomb's entry in `order`
  int salvoStart = -1, frame = 0;
  for (int f = 0; f < 3000 && (salvoStart < 0 || launcher->trigger != 0); ++f, ++frame) {
    KeepMechAhead(e, 200);
    ArmAttacks(*Front(e, kForearm)) = ARM_ATTACKS_DONE;
    if (salvoStart < 0 && launcher->trigger != 0) salvoStart = f;
    FollowCannon(e);
    Step();
    for (EnemyBullet* b : LiveBullets(kBombKind)) {
      // A bomb in BULLET_SPAWNED state was made during this Step. Its x is recorded before the
      // bullet update moves it.
      if (b->state == BULLET_SPAWNED) {
        flying[b] = order.size();
        order.push_back(Seen{b->x, 0, 0, -1});
      }
    }
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    RunStageScript(7);
    for (EnemyBullet* b : LiveBullets(kBombKind)) {
      Seen& s = order[flying.at(b)];
      s.place = SalvoPlace(*b);
      s.spot = SalvoBombFallX(*b);
      // Records the first frame at which the bomb's step reads BOMB_FALLING.
      if (SalvoBombStep(*b) == BOMB_FALLING && s.fellAt < 0) s.fellAt = frame;
    }
  }
  // Enemies and bullets keep running, without the mech or camera upkeep, so every bomb of the
  // salvo reaches its fall.
  for (int f = 0; f < 2000; ++f, ++frame) {  // the last bombs fall
    Step();
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    RunStageScript(7);
    for (EnemyBullet* b : LiveBullets(kBombKind)) {
      Seen& s = order[flying.at(b)];
      if (SalvoBombStep(*b) == BOMB_FALLING && s.fellAt < 0) s.fellAt = frame;
    }
  }
  ASSERT_GE(salvoStart, 0) << "no salvo started";
  ASSERT_EQ(order.size(), 24u);
  // Launch order can differ from place order, so the bombs are sorted by place before the rules
  // are checked.
  std::sort(order.begin(), order.end(), [](const Seen& a, const Seen& b) { return a.place < b.place; });
  const int spacing = ScaleByDifficulty(15, 0, false);
  for (int k = 0; k < 24; ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(order[k].place, k + 1);
    // Spots lie 72 px apart, measured from each bomb's launch x. Place 1 lands 1024 ahead and
    // place 24 lands 632 behind, since 520 - 16 × 72 = -632.
    EXPECT_NEAR(order[k].spot - order[k].launchX, 520 + (8 - (k + 1)) * 72, 1e-9);
    ASSERT_GE(order[k].fellAt, 0);
    if (k > 0) {
      // Consecutive places start falling exactly `spacing` frames apart, where the spacing is
      // ScaleByDifficulty(15, 0, false).
      EXPECT_EQ(order[k].fellAt - order[k - 1].fellAt, spacing);
    }
  }
}

TEST_F(Stage07Test, OnEasyTheLauncherNeverFiresButStillResetsTheSalvoClock) {
  CurrentDifficulty = 0;
  Enemy& e = LandedWalker(200);
  bool reset = false;
  for (int f = 0; f < 2600; ++f) {
    KeepMechAhead(e, 200);
    // The salvo clock is set to 5 every frame, so any frame that reads 0 afterwards proves the
    // script reset it. Meanwhile no bomb may appear.
    StageEventFlags[0] = 5;
    FullFrame(e);
    reset = reset || StageEventFlags[0] == 0;
    ASSERT_TRUE(LiveBullets(kBombKind).empty());
  }
  EXPECT_TRUE(reset);
}

}  // namespace
