// The text files: story texts, pause-menu help, the trapped message, the
// staff roll and the balance table.
//
// The game's line reader stops at the first empty line, so a spacer line in
// a text holds one blank.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/datagen/datagen.h"

namespace datagen {

namespace {

using Lines = std::vector<std::string>;

std::string JoinLines(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

struct StoryText {
  int stage;
  Lines lines;
};

// Shown before these stages, typed out two letters at a time; at most 63
// bytes a line.
const std::vector<StoryText>& StoryTexts() {
  static const std::vector<StoryText> texts = {
      {1,
       {"AREA 1 - THE LOWER WORKS", " ", "The carrier drops you at the edge of the old foundry.",
        "Hostile walkers hold the lifts and the rail yard.",
        "Clear a path to the east gate and keep your ammunition up.", " ",
        "Controls: move with W A S D, aim with the mouse,",
        "fire with the left button, strike with the right one,",
        "jump and boost with SPACE, pause with the left CTRL key."}},
      {6,
       {"AREA 1 - THE BRIDGE", " ", "Our forces are holding the river crossing.",
        "Their heavy craft is shelling the bridge from above.",
        "Cross before the spans give way."}},
      {11,
       {"AREA 1 - THE DEPOT", " ", "A single heavy mech guards the depot doors.",
        "It strikes hard at close range. Keep your distance."}},
      {13,
       {"AREA 2 - THE CITY", " ", "The lift sets you down between the towers.",
        "Sensors watch every street: an alarm brings reinforcements.",
        "Move fast and keep to the rooftops where you can."}},
      {18,
       {"AREA 2 - THE RAIL LINE", " ", "The enemy moves its guns by train.",
        "Ride the scaffolds down to the track and stop the convoy."}},
      {22,
       {"AREA 2 - THE UNDERWORKS", " ", "Something large lives below the city.",
        "Fire is rising in the shafts. Do not stay in one place."}},
      {25,
       {"AREA 3 - THE SKY ROUTE", " ", "The catapult throws you after their fleet.",
        "Keep the booster lit and watch for lightning."}},
      {27,
       {"AREA 3 - THE FACTORY", " ", "Hatches open in the floor and the walls.",
        "Break through before the line is sealed."}},
      {35,
       {"AREA 3 - THE GIANT", " ", "Their largest walker blocks the last valley.",
        "Its legs are armoured. Find the weak points."}},
      {37,
       {"AREA 4 - THE FORTRESS", " ", "This is the final push.",
        "The fortress walls are lined with cannons and troops.",
        "Our carriers will cover you as long as they can."}},
      {40,
       {"AREA 4 - THE STAIRWAY", " ", "A lift climbs the fortress side.",
        "Flyers will come at you from every direction."}},
      {42,
       {"AREA 4 - THE CORE", " ", "The enemy commander waits at the top.",
        "End it here."}},
  };
  return texts;
}

// Help lines of the six pause-menu items: RESUME, RESTART, AREA RESTART,
// SAVE, LOAD, RETURN (at most four lines each).
const std::vector<Lines>& PauseHelpTexts() {
  static const std::vector<Lines> texts = {
      {"Back to the game."},
      {"Start this stage again with the score, armour and", "weapons you had when it began."},
      {"Start this AREA again from its first stage.", "The AREA score and time start from zero."},
      {"Save the state at the start of this stage", "in one of 60 slots."},
      {"Load a saved game.", "A loaded game counts as a continue."},
      {"Give up and return to the title."},
  };
  return texts;
}

// The staff roll: part one in plain text, then after the "+++" line part
// two in the big bitmap font (upper case).
Lines StaffRoll() {
  return {
      "KELVARIN",
      " ",
      "The war is over.",
      "The fortress has fallen and the skies are quiet again.",
      " ",
      "Thank you for playing.",
      "+++",
      "KELVARIN",
      " ",
      "GAME DESIGN",
      "THE KELVARIN TEAM",
      " ",
      "PROGRAM",
      "THE KELVARIN TEAM",
      " ",
      "PLACEHOLDER ART AND SOUND",
      "KELVARIN-DATAGEN",
      " ",
      "THANK YOU FOR PLAYING",
  };
}

// Built-in difficulty factors (per mille) by column, EASY to INSANE, and
// the percentage of the alternative table.
constexpr int kBalance[6][4] = {
    {6859, 3610, 1900, 1000}, {5500, 2560, 1600, 1000}, {4500, 1900, 1300, 1000},
    {550, 700, 850, 1000},    {700, 800, 900, 1000},    {850, 900, 950, 1000},
};
constexpr int kAltTablePercent = 55;

// 38 lines: a heading and four factors for each column, a separator, and
// the percentage on line 37. The reader takes each line's leading integer.
std::string BalanceText() {
  static const char* const kNames[4] = {"EASY", "NORMAL", "HARD", "INSANE"};
  Lines lines;
  for (int column = 0; column < 6; ++column) {
    lines.push_back(column < 3 ? "column " + std::to_string(column) + ": interval factor"
                               : "column " + std::to_string(column) + ": speed factor");
    for (int d = 0; d < 4; ++d) {
      lines.push_back(std::to_string(kBalance[column][d]) + " " + kNames[d]);
    }
    lines.push_back("-");
  }
  lines.push_back("alternative table: percent of the way from INSANE");
  lines.push_back(std::to_string(kAltTablePercent));
  return JoinLines(lines);
}

}  // namespace

void WriteTexts(Output& out) {
  for (const StoryText& story : StoryTexts()) {
    WriteGeneratedFile(out, "data/demo/demo" + std::to_string(story.stage) + ".txt",
                       JoinLines(story.lines));
  }
  const std::vector<Lines>& help = PauseHelpTexts();
  for (size_t i = 0; i < help.size(); ++i) {
    WriteGeneratedFile(out, "data/demo/PauseMenu" + std::to_string(i + 1) + ".txt",
                       JoinLines(help[i]));
  }
  WriteGeneratedFile(out, "data/demo/trapped.txt",
                     JoinLines({"WARNING: THE DOORS HAVE SEALED BEHIND YOU.",
                                "ENEMY UNITS ARE CLOSING IN.", "DESTROY THEM ALL TO BREAK OUT."}));
  WriteGeneratedFile(out, "data/end/staff.txt", JoinLines(StaffRoll()));
  WriteGeneratedFile(out, "data/balance.txt", BalanceText());
}

}  // namespace datagen
