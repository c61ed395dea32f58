// The soak: every stage of AREAs 1-4, played on the generated game folder
// from its load for a minute of game time (3,600 frames) with a scripted
// player who walks right, hops, holds the trigger, tries each gun in turn and
// swings the blade. Every frame the pools must stay inside their bands and
// arrays and the must-kill count must never go below zero; the run must end
// cleanly. A stage that clears early is soaked up to its clear. The blind
// player may still die (a fall out of the map): its wreck then runs to the
// game over, and the soak takes RETRY and plays the stage again from its
// start, this time stopping short of the place where the mech died.
// So that the minute is really played, the mech may spend no more than a
// tenth of it as a wreck.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "core/game_state.h"
#include "game/startup.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "support/key_codes.h"
#include "support/scratch_folder.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/weapons.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFirstWeaponKey = 2;  // keys 1-8 pick HANDGUN..RAILGUN
constexpr int kSoakFrames = 3600;
// The title menu, the story and the stage load before the soak begins.
constexpr int kLeadInFrames = 1500;
constexpr int kWeaponPeriod = 90;  // frames each gun is held
constexpr int kBladePeriod = 45;   // a blade swing this often
// Room for the stage reloads of the retries.
constexpr int kRetryFrames = 1200;
// After a death the walk right ends this far before the place of death.
constexpr double kDeathClearance = 160;

struct Soak {
  int target = 0;
  bool tapped = false;
  bool jumped = false;
  bool jumpDown = false;
  bool mouseDown = false;
  int stageFrames = 0;
  int wreckFrames = 0;  // stage frames the mech spent as a wreck
  int retries = 0;
  bool retrying = false;  // the stage is being loaded again
  bool wasWreck = false;
  double walkUntilX = 1e9;  // the walk right ends here
  bool cleared = false;
  bool done = false;
  int16_t lowestMustKill = 0;
  std::string fault;  // the first broken rule, with its frame
};
Soak SoakSeen;

bool InStage() {
  return StageResourcesLoaded == 1 && LeaveStageLoop == 0 && StageNumber > 0 &&
         StageEndState == EndState::NONE && FrameCounter > 0;
}

// The first rule the pools break this frame, or an empty text.
std::string BrokenPoolRule() {
  std::ostringstream why;
  const int16_t lower[4] = {Band0LowerEnd, Band1LowerEnd, Band2LowerEnd, Band3LowerEnd};
  const int16_t upper[4] = {Band0UpperEnd, Band1UpperEnd, Band2UpperEnd, Band3UpperEnd};
  const int16_t split[4] = {Band0Split, Band1Split, Band2Split, Band3Split};
  for (int b = 0; b < 4; ++b) {
    const int16_t first = kBandFirstSlot[b];
    const int16_t end = kBandEndSlot[b];
    if (BandEnd[b] < first || BandEnd[b] > end || lower[b] < first || lower[b] > end ||
        upper[b] < first || upper[b] > end || split[b] < first || split[b] > end) {
      why << "band " << b << " [" << first << ", " << end << ") overflowed: mark " << BandEnd[b]
          << ", split " << split[b] << ", ends " << lower[b] << "/" << upper[b];
      return why.str();
    }
  }
  for (int i = 0; i < kEnemyPoolSize; ++i) {
    const Enemy& e = EnemyPool[i];
    if (e.state == ENEMY_FREE) continue;
    if (e.state < 0 || e.slot != i) {
      why << "enemy slot " << i << " (type " << e.type << ") has state " << e.state << ", slot "
          << e.slot;
      return why.str();
    }
    for (const int16_t entry : e.partListA) {
      if (entry < -1 || entry >= kEnemyPartPoolSize) {
        why << "enemy " << i << " (type " << e.type << ") lists part " << entry;
        return why.str();
      }
    }
    for (const int16_t entry : e.partListB) {
      if (entry < -1 || entry >= kEnemyPartPoolSize) {
        why << "enemy " << i << " (type " << e.type << ") lists part " << entry;
        return why.str();
      }
    }
  }
  for (int i = 0; i < kEnemyPartPoolSize; ++i) {
    const EnemyPart& p = EnemyPartPool[i];
    if (p.state == PART_FREE) continue;
    if (p.state < 0 || p.ownerSlot < 0 || p.ownerSlot >= kEnemyPoolSize) {
      why << "part " << i << " (type " << p.type << ") state " << p.state << ", owner slot "
          << p.ownerSlot;
      return why.str();
    }
  }
  for (int i = 0; i < kEnemyBulletPoolSize; ++i) {
    const EnemyBullet& bullet = EnemyBulletPool[i];
    if (bullet.state == BULLET_FREE) continue;
    if (bullet.slot != i || bullet.ownerSlot < -1 || bullet.ownerSlot >= kEnemyPoolSize) {
      why << "bullet " << i << " slot " << bullet.slot << ", owner slot " << bullet.ownerSlot;
      return why.str();
    }
  }
  for (int i = 0; i < kEnemyMissilePoolSize; ++i) {
    const int16_t state = EnemyMissilePool[i].state;
    if (state < MISSILE_FREE || state > MISSILE_REMOVED) {
      why << "missile " << i << " state " << state;
      return why.str();
    }
  }
  for (int i = 0; i < kEffectSlots; ++i) {
    if (EffectTable[i].state < 0) {
      why << "effect " << i << " state " << EffectTable[i].state;
      return why.str();
    }
  }
  for (int i = 0; i < kShotPoolSize; ++i) {
    if (Shots.state[i] < SHOT_FREE || Shots.state[i] > SHOT_DONE) {
      why << "shot " << i << " state " << Shots.state[i];
      return why.str();
    }
  }
  if (SolidEnemyCount < 0 || SolidEnemyCount > kSolidEnemyListSize) {
    why << "solid list count " << SolidEnemyCount;
    return why.str();
  }
  if (MustKillCount < 0) {
    why << "MustKillCount went to " << MustKillCount;
    return why.str();
  }
  return {};
}

// Every gun owned and loaded, the level turning with the stage so the soak
// covers all three levels of each gun across the stages.
void ArmEveryGun() {
  for (int w = 0; w < kWeaponIdCount; ++w) {
    WeaponAmmo[w] = WeaponMaxAmmo[w];
    WeaponLevel[w] = static_cast<int16_t>(SoakSeen.target % 3);
  }
}

void ReleaseControls() {
  platform::SetScriptedKey(kKeyArrowRight, false);
  platform::SetScriptedKey(kKeySpace, false);
  for (int w = 0; w < kWeaponIdCount; ++w) platform::SetScriptedKey(kFirstWeaponKey + w, false);
  // The pointer is left alone outside the stage: the menus follow it.
  if (SoakSeen.mouseDown) platform::SetScriptedMouse(400, 240, 0);
  SoakSeen.mouseDown = false;
  SoakSeen.jumpDown = false;
}

// Called at every flip, before the next frame reads its input.
void SoakTheStage(int frame) {
  if (SoakSeen.done) return;
  if (SoakSeen.tapped) {
    platform::SetScriptedKey(kKeyReturn, false);
    SoakSeen.tapped = false;
  }
  // NEW GAME has set stage 1 and its story is on: the stage loaded next is
  // the one soaked.
  if (!SoakSeen.jumped && StageNumber == 1 && StageResourcesLoaded == 0) {
    StageNumber = static_cast<int16_t>(SoakSeen.target);
    SoakSeen.jumped = true;
  }
  // The death count has run out: RETRY, as the game-over screen offers it.
  if (SoakSeen.stageFrames > 0 && StageEndState == EndState::GAME_OVER) {
    StageEndState = EndState::RESTART_STAGE;
    SoakSeen.retrying = true;
    ++SoakSeen.retries;
  }
  const bool playing = InStage() && SoakSeen.jumped && StageNumber == SoakSeen.target;
  if (playing) SoakSeen.retrying = false;
  if (!playing) {
    ReleaseControls();
    if (SoakSeen.stageFrames > 0 && !SoakSeen.retrying) {
      // The stage has ended (its clear): the soak is over.
      SoakSeen.done = true;
      platform::RequestClose();
      return;
    }
    if (frame >= 250 && frame % 40 == 0) {
      platform::SetScriptedKey(kKeyReturn, true);
      SoakSeen.tapped = true;
    }
    return;
  }

  ++SoakSeen.stageFrames;
  const bool wreck = PlayerDeathCounter != 0;
  if (wreck) ++SoakSeen.wreckFrames;
  // After a death the blind player walks on only up to a safe distance
  // before the place where it died, and plays the rest of the minute there.
  if (wreck && !SoakSeen.wasWreck) SoakSeen.walkUntilX = std::min(SoakSeen.walkUntilX, PlayerDeathX - kDeathClearance);
  SoakSeen.wasWreck = wreck;
  if (MustKillCount < SoakSeen.lowestMustKill) SoakSeen.lowestMustKill = MustKillCount;
  if (SoakSeen.fault.empty()) {
    const std::string broken = BrokenPoolRule();
    if (!broken.empty()) {
      SoakSeen.fault = "stage frame " + std::to_string(SoakSeen.stageFrames) + ": " + broken;
    }
  }
  if (StageClearFlag == 1) SoakSeen.cleared = true;
  if (SoakSeen.stageFrames >= kSoakFrames || !SoakSeen.fault.empty()) {
    SoakSeen.done = true;
    ReleaseControls();
    platform::RequestClose();
    return;
  }

  // The soak wants the stage's enemies at work for the whole minute, not the
  // mech's death: its hit points are topped up every frame, its guns kept
  // loaded. A wreck is left to its death count.
  if (!wreck) PlayerHp = StageStartHp > 0 ? StageStartHp : 200;
  ArmEveryGun();

  const int t = SoakSeen.stageFrames;
  platform::SetScriptedKey(kKeyArrowRight, StageClearFlag == 0 && PlayerX < SoakSeen.walkUntilX);
  SoakSeen.jumpDown = PlayerAirState == 0 ? !SoakSeen.jumpDown : true;
  platform::SetScriptedKey(kKeySpace, SoakSeen.jumpDown && StageClearFlag == 0);
  // Each gun in turn for kWeaponPeriod frames, picked by its number key.
  const int weapon = (t / kWeaponPeriod) % kWeaponIdCount;
  for (int w = 0; w < kWeaponIdCount; ++w) {
    platform::SetScriptedKey(kFirstWeaponKey + w, w == weapon && t % kWeaponPeriod == 1);
  }
  // The trigger held; the blade swung now and then.
  int buttons = platform::kMouseLeft;
  if (t % kBladePeriod == 0) buttons |= platform::kMouseRight;
  platform::SetScriptedMouse(400, 240, buttons);
  SoakSeen.mouseDown = true;
}

class SoakTest : public test_support::ScratchFolderTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_TRUE(fs::is_directory(KELVARIN_GAME_DIR)) << KELVARIN_GAME_DIR;
    for (const char* folder : {"data", "data_noenc"}) {
      fs::copy(fs::path(KELVARIN_GAME_DIR) / folder, folder, fs::copy_options::recursive);
    }
  }
  void TearDown() override {
    platform::ReleaseAllScriptedKeys();
    platform::SetScriptedMouse(0, 0, 0);
    platform::UseWindowed();
    ScratchFolderTest::TearDown();
  }
};

TEST_P(SoakTest, AMinuteOfPlayKeepsThePoolsInTheirBandsAndTheMustKillCountAboveZero) {
  SoakSeen = Soak{};
  SoakSeen.target = GetParam();
  platform::HeadlessConfig config;
  config.frameLimit = kLeadInFrames + kSoakFrames + kRetryFrames;
  config.onFrame = SoakTheStage;
  platform::UseHeadless(config);
  EXPECT_EQ(WinMain(), 0);
  EXPECT_GT(SoakSeen.stageFrames, 0) << "stage " << SoakSeen.target << " never started";
  EXPECT_TRUE(SoakSeen.stageFrames >= kSoakFrames || SoakSeen.cleared || !SoakSeen.fault.empty())
      << "the stage ended after " << SoakSeen.stageFrames << " frames without a clear";
  EXPECT_EQ(SoakSeen.fault, "");
  EXPECT_GE(SoakSeen.lowestMustKill, 0);
  EXPECT_LE(SoakSeen.wreckFrames * 10, SoakSeen.stageFrames)
      << "the mech was a wreck for " << SoakSeen.wreckFrames << " of " << SoakSeen.stageFrames
      << " frames, with " << SoakSeen.retries << " retries";
}

INSTANTIATE_TEST_SUITE_P(Stages, SoakTest, ::testing::Range(1, 44),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Stage" + std::to_string(info.param);
                         });

}  // namespace
