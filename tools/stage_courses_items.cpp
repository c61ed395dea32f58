// The campaign's items: the item placer that lays one on a stage's floor,
// and the table of the items each stage lays.
#include "tools/stage_courses.h"

#include <vector>

#include "tools/stage_courses_builder.h"
#include "world/info_markers.h"

namespace tools {

SetPiece ItemPlacer(int itemType, int col, int band) {
  // The vertical variant adds 16 to the parameter the placer lays.
  constexpr int kVerticalVariantItems = 16;
  const bool vertical = itemType >= kVerticalVariantItems;
  const int param = vertical ? itemType - kVerticalVariantItems : itemType;
  return {Band(band, 23), static_cast<int16_t>(col), 0, 0, static_cast<int8_t>(param), false, vertical};
}

const std::vector<CourseItem>& CourseItems() {
  // Item types: weapon id + 8 x level. Ids: 0 handgun, 1 rifle, 2 shotgun,
  // 3 grenade, 4 rocket, 5 missile, 6 lightning gun, 7 railgun.
  static const std::vector<CourseItem> items = [] {
    std::vector<CourseItem> laid = {
        // AREA 1 brings one gun after another and refills what came before;
        // a gun of a fight's stage lies past its boss or well ahead of it.
        // The carrier scenes lay theirs on the short way the mech walks
        // (none on stage 1, where it stays hidden in the container).
        {2, 1, 64}, {2, 8, 120},       // the rifle, the handgun at LEVEL2
        {3, 2, 64}, {3, 1, 120},       // the shotgun
        {4, 3, 104},                   // the grenade launcher, on the lift's upper landing
        {5, 4, 100}, {5, 2, 140},      // the rocket launcher
        {6, 5, 80}, {6, 3, 170},       // the missile launcher
        {7, 9, 40}, {7, 4, 100},       // the rifle at LEVEL2
        {8, 6, 50}, {8, 5, 120},       // the lightning gun
        {9, 10, 50}, {9, 3, 70},       // the shotgun at LEVEL2, past the spider
        {10, 7, 150}, {10, 6, 60},     // the railgun, past the drifting platforms
        {11, 24, 40}, {11, 7, -10},    // a small repair kit; the railgun past the boss
        {12, 7, 6}, {12, 11, 9},       // the grenade at LEVEL2
        // AREA 2: the heavy guns at LEVEL2 and refills of every gun.
        {13, 1, 24}, {13, 2, 32},
        {14, 12, 70}, {14, 3, 140},    // the rocket at LEVEL2
        {15, 13, 60}, {15, 4, 100},    // the missile at LEVEL2
        {16, 14, 60}, {16, 5, 110},    // the lightning gun at LEVEL2
        {17, 15, 60}, {17, 6, 100},    // the railgun at LEVEL2
        {18, 7, 60}, {18, 1, 98},
        {19, 2, 60}, {19, 3, 110},
        {20, 16, 60}, {20, 4, 164},    // the handgun at LEVEL3; a refill past the pit
        {21, 5, 60}, {21, 6, 110},
        {22, 7, 20}, {22, 1, 110},     // the railgun before the boss, a refill past it
        {23, 2, 60}, {23, 3, 110},
        {24, 4, 60}, {24, 5, 110},
        // AREA 3: every gun at LEVEL3, and refills.
        {25, 17, 74}, {25, 2, 96},     // the rifle at LEVEL3, on the landing
        {26, 18, 60}, {26, 3, 72},     // the shotgun at LEVEL3
        {27, 19, 60}, {27, 4, 80},     // the grenade at LEVEL3
        // None on stage 28, where the mech rides hidden aboard the airship:
        // its rocket at LEVEL3 lies on stage 29 instead.
        // Stage 29's sky has ground only on its decks: on the first one.
        {29, 21, 21}, {29, 20, 22}, {29, 6, 23},  // the missile and the rocket at LEVEL3
        // Stage 30: past the landing of the ride (the view keeps the mech from
        // going back under it).
        {30, 22, 90}, {30, 7, 120},    // the lightning gun at LEVEL3
        {31, 23, 60}, {31, 1, 110},    // the railgun at LEVEL3
        {32, 2, 60}, {32, 3, 110},
        {33, 4, 60}, {33, 5, 110},
        {34, 6, 60}, {34, 7, 110},
        {35, 1, 8}, {35, 4, 11},
        {36, 5, 8},
        // AREA 4: refills of every gun on the way through the fortress.
        {37, 1, 60}, {37, 2, 110},
        {38, 3, 60}, {38, 4, 110},
        {39, 5, 60}, {39, 6, 110},
        {40, 7, 60}, {40, 1, 110},
        {41, 2, 60}, {41, 3, 110},
        {42, 4, 60}, {42, 5, 110},
        {43, 6, 60}, {43, 7, 110},
    };
    // From AREA 2 on a large repair kit lies on every stage but the carrier
    // scenes, ahead of the stage's own enemies near its end.
    for (int16_t stage = 14; stage <= 43; ++stage) {
      // Stage 29's lies on its first deck, the only ground the mech stands on;
      // stage 35's in the walker's arena, on the way in.
      const int16_t col = stage == kSkyStage ? 19 : stage == 35 ? 14 : 88;
      if (stage != 36) laid.push_back({stage, kLargeRepairItem, col});
    }
    return laid;
  }();
  return items;
}

}  // namespace tools
