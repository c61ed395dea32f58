// A run through an AREA on the generated game folder, played from the title
// as a player plays it: keys tapped through the menus (NEW GAME, or LOAD and
// a file), then the stages one after the other as the game itself leads from
// each clear into the next stage, each stage steered its own way, through
// the AREA result after the AREA's last stage and on into the next stage.
// Nothing of the game's state is set between stages: the mech, its weapons
// and the game's progress go on from stage to stage as they would for a
// player.
//
//   area_run::AreaRunPlan plan;
//   plan.lastStage = 12;
//   plan.steer = [&](int stage, StageClearSteer& steer) { ... };
//   const area_run::AreaRun seen = area_run::PlayArea(plan);
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "game/stage_clear_run.h"
#include "game/startup.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "world/player.h"
#include "world/save_slots.h"
#include "world/stage_flow.h"
#include "world/weapons.h"

namespace area_run {

using stage_clear_run::InStage;
using stage_clear_run::StageClearSteer;

// The guns the mech holds: each one's ammunition (-1 not owned) and level,
// and the one in hand.
struct Guns {
  int16_t ammo[kWeaponIdCount] = {};
  int16_t level[kWeaponIdCount] = {};
  int16_t inHand = 0;
};

inline Guns HeldGuns() {
  Guns guns;
  guns.inHand = CurrentWeapon;
  std::copy(std::begin(WeaponAmmo), std::end(WeaponAmmo), guns.ammo);
  std::copy(std::begin(WeaponLevel), std::end(WeaponLevel), guns.level);
  return guns;
}

struct StagePlayed {
  int stage = 0;
  int frames = 0;         // frames played up to its clear
  bool cleared = false;
  int32_t startHp = 0;    // the mech's hit points on the stage's first frame
  int32_t lowestHp = 0;   // and the lowest they went in the stage
  int32_t lastHp = 0;     // on its last frame
  int repairs = 0;        // frames on which they went up (a repair kit taken)
  int areaResultFrames = 0;  // frames of an AREA result after its clear
  Guns startGuns;         // the guns on the stage's first frame
  Guns lastGuns;          // and on its last
  // The score on the stage's first frame and on its last before any AREA
  // result; the play time booked so far, likewise.
  int32_t startScore = 0, lastScore = 0;
  int32_t startTime = 0, lastTime = 0;
  // The stage of the automatic save as it stood on the stage's first frame
  // (0 none readable).
  int32_t savedStage = 0;
  uint8_t lastContinueUsed = 0;  // whether the game counted as continued, on its last frame
};

struct AreaRun {
  std::vector<StagePlayed> stages;  // in the order they started
  bool died = false;
  int diedInStage = 0;
  double diedAtX = 0;
  int frame = 0;
};

struct AreaRunPlan {
  int frameLimit = 60000;
  // The run closes once a stage past this one has begun.
  int lastStage = 12;
  // Keys tapped on the menus before RETURN takes over (none: NEW GAME and
  // the first difficulty, by RETURN alone).
  std::vector<int> menuKeys;
  // Keys for this frame of `stage`, until its clear.
  std::function<void(int stage, StageClearSteer&)> steer;
};

inline std::string Describe(const AreaRun& run) {
  std::ostringstream out;
  for (const StagePlayed& s : run.stages) {
    out << " [stage " << s.stage << (s.cleared ? " cleared" : " NOT cleared") << " in "
        << s.frames << " frames, hp " << s.startHp << " at the start, lowest " << s.lowestHp
        << ", " << s.lastHp << " at the end, " << s.repairs << " repairs"
        << (s.areaResultFrames > 0 ? ", AREA result" : "") << "]";
  }
  out << " last frame " << run.frame;
  return out.str();
}

// Plays from the title until a stage past the plan's last has started, the
// mech has died or the frame limit closes the window. Outside a stage
// (title, LOAD screen, stories, results) a key is tapped every 40th frame,
// the plan's menu keys first and RETURN after them; inside one the plan's
// steering plays it to its clear, after which the game plays on by itself,
// the AREA result being tapped through too.
inline AreaRun PlayArea(const AreaRunPlan& plan) {
  AreaRun seen;
  StageClearSteer steer;
  int tappedKey = 0;
  size_t menuKeysTapped = 0;
  platform::HeadlessConfig config;
  config.frameLimit = plan.frameLimit;
  config.onFrame = [&](int frame) {
    seen.frame = frame;
    if (tappedKey != 0) {
      platform::SetScriptedKey(tappedKey, false);
      tappedKey = 0;
    }
    // A stage other than the one last seen has begun.
    if (InStage() && (seen.stages.empty() || seen.stages.back().stage != StageNumber)) {
      StagePlayed started;
      started.stage = StageNumber;
      started.startHp = PlayerHp;
      started.lowestHp = PlayerHp;
      started.lastHp = PlayerHp;
      started.startGuns = HeldGuns();
      started.lastGuns = started.startGuns;
      started.startScore = started.lastScore = Score;
      started.startTime = started.lastTime = TotalPlayTime;
      int32_t year, month, day, hour, minute, difficulty, stage, score, hp;
      if (ReadSaveSlotSummary(0, year, month, day, hour, minute, difficulty, stage, score, hp)) {
        started.savedStage = stage;
      }
      seen.stages.push_back(started);
      steer = StageClearSteer{};
      if (StageNumber > plan.lastStage) {
        platform::RequestClose();
        return;
      }
    }
    StagePlayed* current = seen.stages.empty() ? nullptr : &seen.stages.back();
    if (current != nullptr && InStage()) {
      current->lowestHp = std::min(current->lowestHp, static_cast<int32_t>(PlayerHp));
      if (PlayerHp > current->lastHp) ++current->repairs;
      current->lastHp = PlayerHp;
      current->lastGuns = HeldGuns();
      // The AREA result's bonus is added as its screen opens.
      if (StageClearCounter <= kClearCountLeave) {
        current->lastScore = Score;
        current->lastTime = TotalPlayTime;
      }
      current->lastContinueUsed = ContinueUsed;
      if (PlayerHp <= 0 && !seen.died) {
        seen.died = true;
        seen.diedInStage = current->stage;
        seen.diedAtX = PlayerX;
        platform::RequestClose();
        return;
      }
    }
    const bool playing = current != nullptr && InStage() && !current->cleared;
    if (playing && StageClearFlag == 1) current->cleared = true;
    if (!playing || current->cleared) {
      // Keys only: the mouse stays where the steering left it, its button
      // let go on the frame of the clear (a mouse moved over the title's
      // menu would choose what RETURN picks).
      platform::SetScriptedKey(kKeyArrowLeft, false);
      platform::SetScriptedKey(kKeyArrowRight, false);
      platform::SetScriptedKey(kKeySpace, false);
      if (playing) platform::SetScriptedMouse(400, 240, 0);
      // The result screen shows while the cleared stage is still the game's
      // stage, its clear count past the leave; from any other stage's clear
      // the game moves straight on to the next stage.
      const bool inAreaResult = current != nullptr && current->cleared &&
                                StageClearCounter > 9999 && StageNumber == current->stage;
      if (inAreaResult) ++current->areaResultFrames;
      if ((!InStage() || inAreaResult) && frame >= 250 && frame % 40 == 0) {
        tappedKey = menuKeysTapped < plan.menuKeys.size() ? plan.menuKeys[menuKeysTapped++] : kKeyReturn;
        platform::SetScriptedKey(tappedKey, true);
      }
      return;
    }
    steer.stageFrame = current->frames++;
    plan.steer(current->stage, steer);
  };
  platform::UseHeadless(config);
  EXPECT_EQ(WinMain(), 0);
  return seen;
}

// The checks every AREA run makes of what it saw, from `firstStage` (the
// first stage the run plays) through `lastStage` and into the stage after
// it: every stage started once, in order, none skipped or played twice; each
// one cleared with the mech alive, an AREA result closing the AREA's last
// stages (12, 24, 36) and no other; the mech's hit points and guns (the one
// in hand too) going on from stage to stage as they were, the AREA result
// giving 100 hit points back (at most 200) and half a load to every gun
// owned (at most a full one) on its way out; the score going on as it was,
// the AREA result adding its bonus; each stage's play time booked when it
// was cleared (the frames up to the clear and the clear's own) and carried
// on; the automatic save written as each stage began, but for the stages
// that take none; and some of the repair kits on the way needed and taken.
inline void ExpectAPlayersRun(const AreaRun& seen, int firstStage, int lastStage) {
  EXPECT_FALSE(seen.died) << "the mech died in stage " << seen.diedInStage << " at x "
                          << seen.diedAtX << ";" << Describe(seen);
  std::vector<int> order, expected;
  for (const StagePlayed& s : seen.stages) order.push_back(s.stage);
  for (int stage = firstStage; stage <= lastStage + 1; ++stage) expected.push_back(stage);
  EXPECT_EQ(order, expected) << Describe(seen);
  auto endsAnArea = [](int stage) { return stage % 12 == 0; };
  // The stages that begin without an automatic save: the first, the AREAs'
  // departures and arrivals, stage 28's airship scene and the last.
  auto takesASave = [](int stage) {
    for (const int none : {1, 12, 13, 24, 28, 36, 43}) {
      if (stage == none) return false;
    }
    return true;
  };
  for (const StagePlayed& s : seen.stages) {
    if (s.stage > lastStage) continue;
    EXPECT_TRUE(s.cleared) << "stage " << s.stage << ";" << Describe(seen);
    EXPECT_GT(s.lowestHp, 0) << "stage " << s.stage;
    EXPECT_EQ(s.areaResultFrames > 0, endsAnArea(s.stage)) << "stage " << s.stage << ";"
                                                            << Describe(seen);
  }
  int repairs = 0;
  for (size_t i = 0; i + 1 < seen.stages.size(); ++i) {
    const StagePlayed& done = seen.stages[i];
    const StagePlayed& next = seen.stages[i + 1];
    const int32_t expectedHp = endsAnArea(done.stage) ? std::min(200, done.lastHp + 100) : done.lastHp;
    EXPECT_EQ(next.startHp, expectedHp) << "stage " << next.stage << ";" << Describe(seen);
    Guns expectedGuns = done.lastGuns;
    if (endsAnArea(done.stage)) {
      for (int w = 0; w < kWeaponIdCount; ++w) {
        if (expectedGuns.ammo[w] < 0) continue;
        expectedGuns.ammo[w] = static_cast<int16_t>(
            std::min<int>(WeaponMaxAmmo[w], expectedGuns.ammo[w] + WeaponMaxAmmo[w] / 2));
      }
    }
    EXPECT_EQ(next.startGuns.inHand, expectedGuns.inHand)
        << "the gun in hand at the start of stage " << next.stage;
    for (int w = 0; w < kWeaponIdCount; ++w) {
      EXPECT_EQ(next.startGuns.ammo[w], expectedGuns.ammo[w])
          << "gun " << w << "'s ammunition at the start of stage " << next.stage;
      EXPECT_EQ(next.startGuns.level[w], expectedGuns.level[w])
          << "gun " << w << "'s level at the start of stage " << next.stage;
    }
    EXPECT_GT(done.lastTime - done.startTime, done.frames)
        << "the play time booked in stage " << done.stage << ";" << Describe(seen);
    EXPECT_EQ(next.startTime, done.lastTime) << "the play time at the start of stage " << next.stage;
    if (endsAnArea(done.stage)) {
      EXPECT_GT(next.startScore, done.lastScore) << "the AREA result's bonus after stage " << done.stage;
    } else {
      EXPECT_EQ(next.startScore, done.lastScore) << "the score at the start of stage " << next.stage;
    }
    EXPECT_EQ(next.savedStage, takesASave(next.stage) ? next.stage : done.savedStage)
        << "the automatic save's stage at the start of stage " << next.stage;
    repairs += done.repairs;
  }
  EXPECT_GT(repairs, 0) << Describe(seen);
}

}  // namespace area_run
