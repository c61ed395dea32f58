// The mech's damage and death, its body bob and hit circles, and the gun
// mount.
#include "world/player.h"

#include <gtest/gtest.h>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "core/sound.h"
#include "support/declared_values.h"
#include "world/stage_flow.h"
#include "world/weapons.h"
#include "world/world_draw.h"

namespace {

using test_support::DeclaredValue;

// What a new game puts back: the body and the life of the mech.
const std::vector<DeclaredValue> kNewGameGlobals = {
    DECLARED(PlayerViewMargin), DECLARED(PlayerHitRadius),   DECLARED(PlayerHitOffsetX),
    DECLARED(PlayerHitOffsetY), DECLARED(PlayerHitBob),      DECLARED(PlayerBodyFlag),
    DECLARED(PlayerBoxHalfWidth), DECLARED(PlayerBoxUp),     DECLARED(PlayerBoxDown),
    DECLARED(PlayerInvulnerable), DECLARED(PlayerAimAngle),  DECLARED(PlayerAimTarget),
    DECLARED(PlayerBodyTilt),   DECLARED(PlayerStateAux),    DECLARED(PlayerDeathX),
    DECLARED(PlayerDeathY),     DECLARED(PlayerWalkSpeed),   DECLARED(PlayerAimAnim),
    DECLARED(PlayerAimAnimStep), DECLARED(PlayerHp),         DECLARED(StageTimer),
};
// What a new game leaves to the stage load.
const std::vector<DeclaredValue> kNewGameKeeps = {
    DECLARED(PlayerX), DECLARED(PlayerMouseAngle), DECLARED(PlayerPushSpeed),
    DECLARED(PlayerPose), DECLARED(PlayerTurnCounter), DECLARED(TimeOverFlash),
};

// What each stage load puts back.
const std::vector<DeclaredValue> kStageGlobals = {
    DECLARED(PlayerX),          DECLARED(PlayerY),           DECLARED(PlayerLagX8),
    DECLARED(PlayerLagX32),     DECLARED(PlayerVX),          DECLARED(PlayerVY),
    DECLARED(PlayerAirState),   DECLARED(PlayerAirAux),      DECLARED(PlayerBulletHitOverride),
    DECLARED(PlayerMoveFlag),   DECLARED(PlayerJetTime),     DECLARED(PlayerJetFlame),
    DECLARED(PlayerRecoilTimer), DECLARED(RiddenEnemy),      DECLARED(PlayerBoxDown),
    DECLARED(PlayerInvulnerable), DECLARED(PlayerAimAngle),  DECLARED(PlayerAimTarget),
    DECLARED(PlayerMouseAngle), DECLARED(PlayerBodyTilt),    DECLARED(PlayerPushSpeed),
    DECLARED(PlayerPushAngle),  DECLARED(PlayerPushExtraX),  DECLARED(PlayerStateAux),
    DECLARED(PlayerDeathX),     DECLARED(PlayerDeathY),      DECLARED(StageTimer),
    DECLARED(TimeOverFlash),    DECLARED(PlayerWalkSpeed),   DECLARED(PlayerAimAnim),
    DECLARED(PlayerAimAnimStep), DECLARED(PlayerJointAngleA), DECLARED(PlayerJointAngleB),
    DECLARED(PlayerLegLiftA),   DECLARED(PlayerLegLiftB),    DECLARED(PlayerLegFrameA),
    DECLARED(PlayerLegFrameB),  DECLARED(PlayerHipHeight),   DECLARED(PlayerFacingLean),
    DECLARED(PlayerPose),       DECLARED(PlayerRecoil),      DECLARED(PlayerMoveMode),
    DECLARED(PlayerBob),
};
// What carries from one stage into the next: the crouch, the hit circles,
// the turn and the hit points.
const std::vector<DeclaredValue> kStageKeeps = {
    DECLARED(PlayerBodyFlag), DECLARED(PlayerHitRadius), DECLARED(PlayerBoxUp),
    DECLARED(PlayerTurnCounter), DECLARED(PlayerHp), DECLARED(PlayerViewMargin),
};

const std::vector<DeclaredValue> kWorldDrawGlobals = {
    DECLARED(MuzzleClear), DECLARED(AimGuideEndX), DECLARED(AimGuideEndY)};

// A new game and a stage load each put their globals back to the values the
// headers declare, and leave alone what the game carries past them.
TEST(PlayerResetTest, ANewGameAndAStageLoadPutBackWhatTheyOwnAndKeepTheRest) {
  // The lists overlap both ways: PlayerX is left alone by a new game but reset by a stage load,
  // while PlayerHp and PlayerHitRadius are reset by a new game and carried through a stage load,
  // so a global added to one list needs its place in the other decided too.
  const test_support::ResetCase cases[] = {
      {"new game", ResetPlayerForNewGame, kNewGameGlobals, kNewGameKeeps},
      {"stage load", ResetPlayerMechForStage, kStageGlobals, kStageKeeps},
      {"stage load's aim guide", ResetWorldDrawForStage, kWorldDrawGlobals, {}},
  };
  test_support::ExpectResetsPutBackWhatTheyOwn(cases);
  // A new game's mech, as the game's own figures give it.
  ResetPlayerForNewGame();
  // These figures feed the other tests: the fixture's 200 HP matches a new game's, and the
  // circle-0 offset of -16 is what the body-bob table expects with no bob, crouch or hips.
  EXPECT_EQ(PlayerHp, 200);
  EXPECT_EQ(StageTimer, 18000);
  EXPECT_EQ(PlayerHitOffsetY[0], -16);
  EXPECT_EQ(PlayerHitRadius[1], 12);
}

// The globals are shared, so SetUp builds the sine and cosine tables and puts a living mech at
// (100, 200) with 200 HP, pose 3 and box depth 32, on stage 2, with no clear, shake,
// invulnerability or death under way.
class PlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    BuildSinCosTables();
    SeVolume = 0;
    StageNumber = 2;
    PlayerHp = 200;
    PlayerDeathCounter = 0;
    PlayerInvulnerable = 0;
    PlayerPose = 3;
    PlayerBoxDown = 32;
    PlayerAirState = 0;
    PlayerX = 100;
    PlayerY = 200;
    StageClearFlag = 0;
    StageClearCounter = 0;
    // Flag 1 starts at -1 so the stage-17 cases can see it raised to 1.
    StageEventFlags[1] = -1;
    ShakeOn = 0;
    ShakeDuration = 0;
  }
};

// The table pins the rules by amount: 0, 1 and -2 do nothing, -1 takes one point with no
// invulnerability or shake, and larger amounts subtract, set invulnerability to 32 and shake for
// 16 unless silent. For example, 5 HP hit by 20 stops at 0, not -15. On stage 17 a loud hit of 201
// only raises flag 1, even through invulnerability, while a silent 201 or a loud 200 is handled
// like any hit.
TEST_F(PlayerTest, DamageFollowsTheAmountTheStageAndTheMechsState) {
  struct Case {
    const char* name;
    int16_t stage;
    int32_t hp;
    int32_t deathCounter;
    int16_t invulnerable;
    int16_t amount;
    bool silent;
    int32_t wantHp;
    int16_t wantInvulnerable;
    bool wantShake;
    int16_t wantStageFlag;
  };
  const Case cases[] = {
      {"0 never hurts", 2, 200, 0, 0, 0, false, 200, 0, false, -1},
      {"1 never hurts", 2, 200, 0, 0, 1, false, 200, 0, false, -1},
      {"-1 takes a point without invulnerability or shake", 2, 200, 0, 0, -1, false, 199, 0,
       false, -1},
      {"-2 is ignored", 2, 200, 0, 0, -2, false, 200, 0, false, -1},
      {"a hit", 2, 200, 0, 0, 20, false, 180, 32, true, -1},
      {"a silent hit does not shake", 2, 200, 0, 0, 20, true, 180, 32, false, -1},
      {"nothing while invulnerable", 2, 200, 0, 5, 20, false, 200, 5, false, -1},
      {"not even -1 while invulnerable", 2, 200, 0, 5, -1, false, 200, 5, false, -1},
      {"nothing once dead", 2, 0, 3, 0, 20, false, 0, 0, false, -1},
      {"201 kills", 2, 200, 0, 0, 201, false, 0, 32, true, -1},
      {"hit points stop at 0", 2, 5, 0, 0, 20, false, 0, 32, true, -1},
      {"stage 17: a lethal loud hit only raises the flag", 17, 200, 0, 0, 201, false, 200, 0,
       false, 1},
      {"stage 17: also while invulnerable", 17, 200, 0, 9, 201, false, 200, 9, false, 1},
      {"stage 17: a silent one kills", 17, 200, 0, 0, 201, true, 0, 32, false, -1},
      {"stage 17: 200 is an ordinary hit", 17, 200, 0, 0, 200, false, 0, 32, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case runs in one test body, so SetUp is called again to undo the previous case's
    // damage, shake and flag.
    SetUp();
    StageNumber = c.stage;
    PlayerHp = c.hp;
    PlayerDeathCounter = c.deathCounter;
    PlayerInvulnerable = c.invulnerable;
    DamagePlayer(c.amount, c.silent);
    EXPECT_EQ(PlayerHp, c.wantHp);
    EXPECT_EQ(PlayerInvulnerable, c.wantInvulnerable);
    EXPECT_EQ(ShakeOn == 1, c.wantShake);
    if (c.wantShake) {
      EXPECT_EQ(ShakeDuration, 16);
    }
    EXPECT_EQ(StageEventFlags[1], c.wantStageFlag);
    // A mech brought to 0 here has died.
    if (c.hp > 0 && c.wantHp == 0) {
      EXPECT_EQ(PlayerDeathCounter, 1);
    }
  }
}

// Poses 0 and 1 leave the wreck in pose 0 and poses 2 and 3 in pose 3, while a silent death sets
// pose 100. Every case records the death point, zeroes PlayerBoxDown, sets air state 3 and drops
// the clear flag; the clear counter is zeroed at 120 but kept at 170.
TEST_F(PlayerTest, DeathLeavesAWreckOrNothingAndCancelsTheClear) {
  struct Case {
    const char* name;
    int16_t pose;
    bool silent;
    int32_t clearCount;
    int16_t wantPose;
    int32_t wantClearCount;
  };
  const Case cases[] = {
      {"facing left", 0, false, 0, 0, 0},
      {"turning from the left", 1, false, 0, 0, 0},
      {"turning to the right", 2, false, 0, 3, 0},
      {"facing right", 3, false, 0, 3, 0},
      {"silent: no wreck", 3, true, 0, 100, 0},
      {"during the clear", 3, false, 120, 3, 0},
      {"after the clear was booked", 3, false, 170, 3, 170},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    PlayerPose = c.pose;
    StageClearFlag = 1;
    StageClearCounter = c.clearCount;
    // Fractional coordinates show the death point is copied exactly, not rounded.
    PlayerX = 321.5;
    PlayerY = 123.25;
    PlayerHp = 0;
    KillPlayerIfDepleted(c.silent);
    EXPECT_EQ(PlayerPose, c.wantPose);
    EXPECT_EQ(PlayerDeathCounter, 1);
    EXPECT_EQ(PlayerDeathX, 321.5);
    EXPECT_EQ(PlayerDeathY, 123.25);
    EXPECT_EQ(PlayerBoxDown, 0);
    EXPECT_EQ(PlayerAirState, 3);
    EXPECT_EQ(StageClearFlag, 0);
    EXPECT_EQ(StageClearCounter, c.wantClearCount);
  }
}

// With 1 HP left nothing about a death happens, and PlayerBoxDown keeps SetUp's 32.
TEST_F(PlayerTest, KillStepLeavesALivingMechAlone) {
  PlayerHp = 1;
  KillPlayerIfDepleted(false);
  EXPECT_EQ(PlayerDeathCounter, 0);
  EXPECT_EQ(PlayerBoxDown, 32);
}

// Traced through the table: the bob is half of PlayerBob, rounded down, plus the hip height, or
// plus the crouch depth when crouching, then truncated, so 20 and 5.5 give 10 + 5.5 = 15 and 3 and
// 0.9 give 1 + 0.9 = 1. Circle 0 moves by the whole bob (-16 + 15 = -1), circle 1 by half of it (2
// + 15 / 2 = 9), and circle 2 stays at 21.
TEST_F(PlayerTest, BodyBobAndHitCirclesFollowTheSquashCrouchAndHips) {
  struct Case {
    int16_t bob, crouch;
    double hip;
    int16_t wantBob;
    int16_t wantOffsetY[3];
  };
  const Case cases[] = {
      {0, 0, 0, 0, {-16, 2, 21}},
      {20, 0, 5.5, 15, {-1, 9, 21}},   // 10 + 5.5, truncated
      {20, 7, 5.5, 17, {1, 10, 21}},   // crouching: the depth instead of the hips
      {3, 0, 0.9, 1, {-15, 2, 21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bob " << c.bob << " crouch " << c.crouch << " hip "
                                    << c.hip);
    // No SetUp per case: each case sets all three inputs, X always stays at PlayerX, and Y is
    // PlayerY plus the offset.
    PlayerBob = c.bob;
    PlayerBodyFlag = c.crouch;
    PlayerHipHeight = c.hip;
    EXPECT_EQ(GetPlayerBodyBob(), c.wantBob);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(GetPlayerHitCircleOffsetY(i), c.wantOffsetY[i]) << "circle " << i;
      EXPECT_EQ(GetPlayerHitCircleY(i), 200 + c.wantOffsetY[i]);
      EXPECT_EQ(GetPlayerHitCircleX(i), 100);
    }
  }
  // The dead mech's circles stay where it died.
  PlayerBob = 0;
  PlayerBodyFlag = 0;
  PlayerHipHeight = 0;
  // Once a death is counted, the circles are placed from PlayerDeathX and PlayerDeathY with the
  // same offsets, not from the live position.
  PlayerDeathCounter = 1;
  PlayerDeathX = 40;
  PlayerDeathY = 50;
  EXPECT_EQ(GetPlayerHitCircleX(0), 40);
  EXPECT_EQ(GetPlayerHitCircleY(0), 50 - 16);
}

// The shoulder offset flips between the right- and left-facing cases, (-3, -12) and then (3, -12),
// so aiming right gives x 100 - 3 + 2 = 99 and y 200 - 12 = 188. The pivot sits PlayerRecoil
// behind the shoulder along the aim: 6 px back from 99 is 93 at angle 0, and 6 px back from 101 is
// 107 at angle 512.
TEST_F(PlayerTest, GunMountSitsOnTheShoulderAndRecoilsAlongTheAim) {
  struct Case {
    const char* name;
    int16_t aim, pose, legB, tilt;
    double recoil;
    double shoulderX, shoulderY, pivotX, pivotY;
  };
  const Case cases[] = {
      // Offset (-3, -12), leg angle 768 + 256 = 0 adds 2 px in x.
      {"aiming right", 0, 3, 768, 0, 6, 99, 188, 93, 188},
      // Offset (3, -12), leg angle 768 + 512 + 256 = 512 takes 2 px away.
      {"aiming left", 512, 0, 768, 0, 6, 101, 188, 107, 188},
      // The body turned a quarter: the offset (-3, -12) becomes (12, -3); leg
      // angle 256 lifts the shoulder by 2 x 2.
      {"tilted", 0, 3, 0, 256, 0, 112, 193, 112, 193},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerAimAngle = c.aim;
    PlayerPose = c.pose;
    // Aim-guide globals that ResetWorldDrawForStage restores; its case below passes an empty keep
    // list, so only the restoring is checked for it.
    PlayerJointAngleB = c.legB;
    PlayerBodyTilt = c.tilt;
    PlayerRecoil = c.recoil;
    // With bob, crouch and hips at zero, the expected shoulder is the offset and the leg term
    // alone.
    PlayerBob = 0;
    PlayerBodyFlag = 0;
    PlayerHipHeight = 0;
    ShoulderOffset[0] = 3;
    ShoulderOffset[1] = -12;
    ComputeWeaponMount();
    // The mount comes from trigonometry on doubles, so it is compared within a tolerance.
    EXPECT_NEAR(ShoulderX, c.shoulderX, 1e-9);
    EXPECT_NEAR(ShoulderY, c.shoulderY, 1e-9);
    EXPECT_NEAR(GunPivotX, c.pivotX, 1e-9);
    EXPECT_NEAR(GunPivotY, c.pivotY, 1e-9);
  }
}

}  // namespace
