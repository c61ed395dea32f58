// A run through an AREA on the generated game folder, played from the title
// as a player plays it: keys tapped through the menus (NEW GAME, or LOAD and
// a file), then the stages one after the other as the game itself leads from
// each clear into the next stage, each stage steered its own way, through
// the AREA result after the AREA's last stage and on into the next stage.
// Nothing of the game's state is set between stages: the mech, its weapons
// and the game's progress go on from stage to stage as they would for a
// player.
//
// Within a stage the steering does set one thing: it lowers the hit points
// of the bosses and cores below, each when it first stands (or opens, or
// comes into the gun's reach), so that the marksman's handgun ends the fight
// in a few shots. It never skips a death: each of these still dies by the
// mech's fire, and its wreck, its must-kill count, its gate and the clear
// play out as the game runs them. Hit points "at most N" are cut to N only
// where they stand higher.
//   stage  4  the flying boss: 1, once the lift is at the top (lift_steering.h)
//   stage  7  the walker's core: at most 150, as the mech first fires at it
//             (boss_steering.h)
//   stage  8  the returning flying boss: 1, once in its chase (boss_steering.h)
//   stage  9  the spider's head: 1, once it hangs over the lift (lift_steering.h)
//   stage 11  the pile-bunker boss: 1, once met at the gate (boss_steering.h)
//   stage 15  the wire-arm boss: 640, as it first stands (area2_steering.h)
//   stage 17  the four-legged walker: 640, as it first stands (area2_steering.h)
//   stage 19  the gun walker: 320, as it first stands (area2_steering.h)
//   stage 21  the leaping boss: 160, as it first stands (area2_steering.h)
//   stage 22  the tentacle boss's core: 400, as it first opens (area2_steering.h)
//   stage 25  the gunship: at most 96 (area3_steering.h)
//   stage 26  the arm's three cores: at most 32 each (area3_steering.h)
//   stage 29  the aircraft's core: at most 32 (area3_steering.h)
//   stage 30  a generator's flyer in view: at most 48 (area3_steering.h)
//   stage 32  the blade boss: 1, once in its chase and in view (area3_steering.h)
//   stage 35  the giant walker's core: at most 64, as it first opens
//             (area3_steering.h)
//   stage 37  every must-kill enemy of the waves and the gunship's turrets: at
//             most 48; the boss mech: at most 160 (area4_steering.h)
//   stage 38  each cannon standing out of the fortress wall: at most 96
//             (area4_steering.h)
//   stage 39  the walker's core: at most 64, once a mortar volley has cracked
//             a floor block or after 1200 frames (area4_steering.h)
//   stage 42  the walker's core and then the flying form's core: at most 64
//             each, as each first opens (area4_steering.h)
// The runs of single stages (stage_set_runs_test.cpp) steer the same way.
//
//   area_run::AreaRunPlan plan;
//   plan.lastStage = 12;
//   plan.steer = [&](int stage, StageClearSteer& steer) { ... };
//   const area_run::AreaRun seen = area_run::PlayArea(plan);
//
// A run that goes on past the last stage (plan.throughTheEnding) watches the
// ending and its staff roll play out untouched, then chooses QUIT on the
// title's menu, which ends the program.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "core/sound.h"
#include "game/stage_clear_run.h"
#include "game/startup.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "support/scratch_folder.h"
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
  // The AREA's own score and play time, likewise.
  int32_t startAreaScore = 0, lastAreaScore = 0;
  int32_t startAreaTime = 0, lastAreaTime = 0;
  // The stage of the automatic save as it stood on the stage's first frame
  // (0 none readable).
  int32_t savedStage = 0;
  uint8_t lastContinueUsed = 0;  // whether the game counted as continued, on its last frame
};

// What a run through the end of the game saw after the last stage's clear.
struct EndingSeen {
  int frames = 0;                // frames of the ending: its roll and black close
  int16_t difficulty = -1;       // the game's difficulty, as the ending began
  int32_t score = -1;            // the score, likewise
  int16_t track = -1;            // the music track loaded while it ran
  // The roll's plainly drawn lines (its first part), each distinct text once,
  // in the order they first showed.
  std::vector<std::string> plainLines;
  // Back at the title loop: frames since the ending closed, the difficulty's
  // best game score and the AREA results' bests there, and the title menu's
  // QUIT ending the program.
  int titleFrames = 0;
  int32_t bests[5] = {-1, -1, -1, -1, -1};
  int titleKeysTapped = 0;
  bool quitFromTheTitle = false;
};

struct AreaRun {
  std::vector<StagePlayed> stages;  // in the order they started
  bool died = false;
  int diedInStage = 0;
  double diedAtX = 0;
  int frame = 0;
  EndingSeen ending;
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
  // Go on past the last stage's clear: the ending and its staff roll play
  // with no key touched, then the title's menu is given DOWN, DOWN, DOWN and
  // RETURN (QUIT). Needs lastStage 43.
  bool throughTheEnding = false;
};

// The title's menu takes keys once the logo (160 frames without a key) and
// the title intro (about 85 frames) are over; after the ending the run waits
// this long before tapping them.
inline constexpr int kTitleMenuReadyAfter = 320;
inline constexpr int kTitleQuitKeys[] = {kKeyArrowDown, kKeyArrowDown, kKeyArrowDown, kKeyReturn};

inline std::string Describe(const AreaRun& run) {
  std::ostringstream out;
  for (const StagePlayed& s : run.stages) {
    out << " [stage " << s.stage << (s.cleared ? " cleared" : " NOT cleared") << " in "
        << s.frames << " frames, hp " << s.startHp << " at the start, lowest " << s.lowestHp
        << ", " << s.lastHp << " at the end, " << s.repairs << " repairs"
        << (s.areaResultFrames > 0 ? ", AREA result" : "") << "]";
  }
  if (run.ending.frames > 0) {
    out << " [ending: " << run.ending.frames << " frames, then " << run.ending.titleFrames
        << " at the title]";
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
  // A run through the ending plays with the music on, as the player's
  // settings may have it, so that the ending's track is loaded.
  if (plan.throughTheEnding) test_support::WriteFile("Option/volumemusic.dat", "80\r\n");
  AreaRun seen;
  StageClearSteer steer;
  int tappedKey = 0;
  size_t menuKeysTapped = 0;
  bool closedByTheRun = false;
  auto close = [&] {
    closedByTheRun = true;
    platform::RequestClose();
  };
  platform::HeadlessConfig config;
  config.frameLimit = plan.frameLimit;
  // The staff roll's lines are told apart by the draw calls that show them.
  config.recordDraws = plan.throughTheEnding;
  config.onFrame = [&](int frame) {
    seen.frame = frame;
    if (tappedKey != 0) {
      platform::SetScriptedKey(tappedKey, false);
      tappedKey = 0;
    }
    // The ending runs after the last stage has been left, its resources
    // freed; the title loop ends its state on its next pass.
    EndingSeen& ending = seen.ending;
    if (StageEndState == EndState::ENDING && StageNumber == 0 && StageResourcesLoaded == 0) {
      if (ending.frames++ == 0) {
        ending.difficulty = CurrentDifficulty;
        ending.score = Score;
      }
      ending.track = LoadedTrack;
      for (const platform::DrawRecord& draw : platform::LastFrameDraws()) {
        if (draw.op != "text") continue;
        if (std::find(ending.plainLines.begin(), ending.plainLines.end(), draw.text) ==
            ending.plainLines.end()) {
          ending.plainLines.push_back(draw.text);
        }
      }
      return;
    }
    if (ending.frames > 0) {
      // Back at the title: the logo, the title intro, then QUIT on the menu.
      ++ending.titleFrames;
      if (ending.difficulty >= 0 && ending.difficulty <= 3) {
        std::copy(std::begin(ScoreTable[ending.difficulty]), std::end(ScoreTable[ending.difficulty]),
                  ending.bests);
      }
      const int sinceReady = ending.titleFrames - kTitleMenuReadyAfter;
      if (sinceReady >= 0 && sinceReady % 40 == 0 &&
          ending.titleKeysTapped < static_cast<int>(std::size(kTitleQuitKeys))) {
        tappedKey = kTitleQuitKeys[ending.titleKeysTapped++];
        platform::SetScriptedKey(tappedKey, true);
      }
      return;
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
      started.startAreaScore = started.lastAreaScore = AreaScore;
      started.startAreaTime = started.lastAreaTime = AreaPlayTime;
      int32_t year, month, day, hour, minute, difficulty, stage, score, hp;
      if (ReadSaveSlotSummary(0, year, month, day, hour, minute, difficulty, stage, score, hp)) {
        started.savedStage = stage;
      }
      seen.stages.push_back(started);
      steer = StageClearSteer{};
      if (StageNumber > plan.lastStage) {
        close();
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
        current->lastAreaScore = AreaScore;
        current->lastAreaTime = AreaPlayTime;
      }
      current->lastContinueUsed = ContinueUsed;
      if (PlayerHp <= 0 && !seen.died) {
        seen.died = true;
        seen.diedInStage = current->stage;
        seen.diedAtX = PlayerX;
        close();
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
  // Only the title menu's QUIT (or a closed window) ends the program.
  seen.ending.quitFromTheTitle =
      seen.ending.frames > 0 && !closedByTheRun && seen.frame < plan.frameLimit &&
      seen.ending.titleKeysTapped == static_cast<int>(std::size(kTitleQuitKeys));
  return seen;
}

// The checks every AREA run makes of what it saw, from `firstStage` (the
// first stage the run plays) through `lastStage` and into the stage after
// it (none after the last stage, 43): every stage started once, in order,
// none skipped or played twice; each one cleared with the mech alive, an
// AREA result closing the AREA's last stages (12, 24, 36) and no other; the
// mech's hit points and guns (the one in hand too) going on from stage to
// stage as they were, the AREA result giving 100 hit points back (at most
// 200) and half a load to every gun owned (at most a full one) on its way
// out; the score going on as it was, the AREA result adding its bonus; each
// stage's play time booked when it was cleared (the frames up to the clear
// and the clear's own) and carried on; the automatic save written as each
// stage began, but for the stages that take none; some of the repair kits
// on the way needed and taken; and the AREA's own score and play time
// counted from its first stage.
inline void ExpectAPlayersRun(const AreaRun& seen, int firstStage, int lastStage) {
  EXPECT_FALSE(seen.died) << "the mech died in stage " << seen.diedInStage << " at x "
                          << seen.diedAtX << ";" << Describe(seen);
  std::vector<int> order, expected;
  for (const StagePlayed& s : seen.stages) order.push_back(s.stage);
  // After the last stage the ending follows, no stage.
  const int following = lastStage < kLastStage ? lastStage + 1 : lastStage;
  for (int stage = firstStage; stage <= following; ++stage) expected.push_back(stage);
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
  // The AREA's own score and play time start from nothing at its first stage
  // and grow with the game's own (where the run saw that stage begin).
  for (const StagePlayed& s : seen.stages) {
    const int areaFirst = GetFirstStageOfArea(s.stage);
    const auto first = std::find_if(seen.stages.begin(), seen.stages.end(),
                                    [&](const StagePlayed& p) { return p.stage == areaFirst; });
    if (first == seen.stages.end()) continue;
    EXPECT_EQ(s.startAreaScore, s.startScore - first->startScore) << "the AREA score at the start of stage "
                                                                  << s.stage;
    EXPECT_EQ(s.startAreaTime, s.startTime - first->startTime) << "the AREA time at the start of stage "
                                                               << s.stage;
  }
}

// The automatic save's fields after its date, in the file's order:
// difficulty, stage, score, play time, hit points, gun in hand, the eight
// guns' ammunition and levels; the AREA's start (score, play time, hit
// points, gun in hand, ammunition, levels); the AREA's score and play time.
struct SavedState {
  int32_t score, time, hp;
  Guns guns;
};

inline SavedState StateAtTheStartOf(const StagePlayed& s) {
  return {s.startScore, s.startTime, s.startHp, s.startGuns};
}

inline Guns GunsOf(const int16_t (&ammo)[kWeaponIdCount], const int16_t (&level)[kWeaponIdCount],
                   int16_t inHand) {
  Guns guns;
  std::copy(std::begin(ammo), std::end(ammo), guns.ammo);
  std::copy(std::begin(level), std::end(level), guns.level);
  guns.inHand = inHand;
  return guns;
}

// The title's LOAD, then RETURN on the LOAD screen's first file: the
// automatic save.
inline const std::vector<int> kLoadTheAutomaticSave = {kKeyArrowDown, kKeyReturn, kKeyReturn};

// The game went on from the save: the run's first stage is the saved one,
// and on its first frame the score, play time, hit points and guns are
// the saved ones.
inline void ExpectTheLoadedGame(const AreaRun& seen, int stage, const SavedState& saved) {
  ASSERT_FALSE(seen.stages.empty());
  const StagePlayed& loaded = seen.stages.front();
  EXPECT_EQ(loaded.stage, stage);
  EXPECT_EQ(loaded.startScore, saved.score);
  EXPECT_EQ(loaded.startTime, saved.time);
  EXPECT_EQ(loaded.startHp, saved.hp);
  EXPECT_EQ(loaded.startGuns.inHand, saved.guns.inHand);
  for (int w = 0; w < kWeaponIdCount; ++w) {
    EXPECT_EQ(loaded.startGuns.ammo[w], saved.guns.ammo[w]) << "gun " << w;
    EXPECT_EQ(loaded.startGuns.level[w], saved.guns.level[w]) << "gun " << w;
  }
}

inline std::vector<int32_t> SaveLineAfterTheDate(int32_t difficulty, int32_t stage,
                                                 const SavedState& now,
                                                 const SavedState& areaStart,
                                                 int32_t areaScore, int32_t areaTime) {
  std::vector<int32_t> line = {difficulty, stage};
  for (const SavedState* s : {&now, &areaStart}) {
    line.insert(line.end(), {s->score, s->time, s->hp, s->guns.inHand});
    line.insert(line.end(), std::begin(s->guns.ammo), std::end(s->guns.ammo));
    line.insert(line.end(), std::begin(s->guns.level), std::end(s->guns.level));
  }
  line.insert(line.end(), {areaScore, areaTime});
  return line;
}

// Compares the automatic save (file 0) after its five date fields.
inline void ExpectTheAutomaticSave(const std::vector<int32_t>& expected, int stage) {
  int32_t fields[kSaveSlotFieldCount];
  ASSERT_TRUE(ReadSaveSlotFields(0, fields));
  ASSERT_EQ(expected.size(), static_cast<size_t>(kSaveSlotFieldCount - 5));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(fields[5 + i], expected[i])
        << "field " << 5 + i << " of the automatic save at the start of stage " << stage;
  }
}

// The automatic save the run leaves behind: written as the AREA's last
// stage that takes one (42 in AREA 4) began, it holds the state the run saw
// on that stage's first frame, the AREA's start as its first stage began,
// and the AREA's score and play time so far.
inline void ExpectTheLastAutomaticSave(const AreaRun& seen, int savedStage) {
  const int areaFirst = GetFirstStageOfArea(savedStage);
  const StagePlayed* saved = nullptr;
  const StagePlayed* first = nullptr;
  for (const StagePlayed& s : seen.stages) {
    if (s.stage == savedStage) saved = &s;
    if (s.stage == areaFirst) first = &s;
  }
  ASSERT_NE(saved, nullptr) << "stage " << savedStage << " never began";
  ASSERT_NE(first, nullptr) << "stage " << areaFirst << " never began";
  EXPECT_EQ(saved->savedStage, savedStage);
  ExpectTheAutomaticSave(SaveLineAfterTheDate(0 /* EASY */, savedStage, StateAtTheStartOf(*saved),
                                              StateAtTheStartOf(*first), saved->startAreaScore,
                                              saved->startAreaTime),
                         savedStage);
}

// The staff text as the game folder holds it: its lines up to the end of the
// file or the first empty line, at most 115.
inline std::vector<std::string> ReadStaffLines(const char* path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (lines.size() < 115 && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) break;
    lines.push_back(line);
  }
  return lines;
}

// Frames the ending runs when nothing cuts its roll short: line i of n
// stands at y = 490 + 30 i - trunc(s), s starting at 96 and growing by 0.64
// a frame; from the frame in which the last line has reached y 64 the roll
// runs 8 frames (that one included), and the black close 25 more.
inline int EndingFramesForLines(int n) {
  double s = 96.0;
  for (int k = 0; k < 20000; ++k, s += 0.64) {
    if (490 + 30 * (n - 1) - static_cast<int>(s) <= 64) return k + 8 + 25;
  }
  return -1;
}

// The checks of a run that went on past the last stage's clear: the ending
// followed at once, with its own music, the whole staff roll rolling by
// itself (its first part drawn plainly line by line) and the black close;
// the AREA 4 stages pay no AREA result, so the score the ending saw is the
// last stage's; the ending stored it as the difficulty's best game score
// (entry 4 of the score file), the AREA results' bests (`areaBests`, entries
// 0-3) standing as they were; and back at the title the menu took QUIT.
inline void ExpectTheEndingAndTheTitle(const AreaRun& seen, const int32_t (&areaBests)[4]) {
  const EndingSeen& ending = seen.ending;
  ASSERT_GT(ending.frames, 0) << "no ending;" << Describe(seen);
  ASSERT_FALSE(seen.stages.empty());
  const StagePlayed& last = seen.stages.back();
  ASSERT_EQ(last.stage, kLastStage);
  EXPECT_GT(last.lastTime - last.startTime, last.frames) << "the play time booked in the last stage";

  EXPECT_EQ(ending.track, 15) << "the ending's music";
  const std::vector<std::string> staff = ReadStaffLines("data/end/staff.txt");
  ASSERT_FALSE(staff.empty());
  EXPECT_EQ(ending.frames, EndingFramesForLines(static_cast<int>(staff.size())));
  std::vector<std::string> partOne;
  for (const std::string& line : staff) {
    // The "+++" line ends part one and shows as an empty line.
    const std::string shown = line.rfind("+++", 0) == 0 ? "" : line;
    if (std::find(partOne.begin(), partOne.end(), shown) == partOne.end()) partOne.push_back(shown);
    if (shown.empty()) break;
  }
  EXPECT_EQ(ending.plainLines, partOne);

  EXPECT_EQ(ending.score, last.lastScore) << "the score the ending began with";
  EXPECT_EQ(ending.difficulty, 0);
  for (int entry = 0; entry < 4; ++entry) {
    EXPECT_EQ(ending.bests[entry], areaBests[entry]) << "the AREA " << entry + 1 << " best";
  }
  EXPECT_EQ(ending.bests[4], ending.score) << "the best game score after the ending";
  std::ostringstream file;
  for (int entry = 0; entry < 4; ++entry) file << areaBests[entry] << " ";
  file << ending.score << "\r\n";
  std::ifstream in("Option/score0.dat", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, file.str()) << "the EASY score file";

  EXPECT_GT(ending.titleFrames, kTitleMenuReadyAfter);
  EXPECT_TRUE(ending.quitFromTheTitle) << "QUIT on the title's menu should end the program;"
                                       << Describe(seen);
}

}  // namespace area_run
