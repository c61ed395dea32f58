#include "tools/stage_courses.h"

#include <algorithm>
#include <cstdlib>

#include "world/info_markers.h"
#include "world/terrain.h"

namespace tools {

namespace {

constexpr int16_t Band(int band, int type) { return static_cast<int16_t>(band * 64 + type); }

// A large repair kit (item 25, 100 hit points back) lying on the floor of
// column `col`, its placer in band 1 among the AREA's own placers.
SetPiece RepairKit(int col) {
  return ItemPlacer(kLargeRepairItem, col, 1);
}

// One list of set pieces from several.
std::vector<SetPiece> Join(std::initializer_list<std::vector<SetPiece>> parts) {
  std::vector<SetPiece> all;
  for (const std::vector<SetPiece>& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A chain of `spans` collapsing-bridge spans from column `first` on, three
// columns apart in the floor row of an open stretch or a deep shaft, every
// second one with a girder, all entering with `scene`.
std::vector<SetPiece> TrenchWalkway(int first, int spans, int scene) {
  std::vector<SetPiece> pieces;
  for (int i = 0; i < spans; ++i) {
    pieces.push_back({Band(3, 24), static_cast<int16_t>(first + 3 * i), -1,
                      static_cast<int8_t>(scene), static_cast<int8_t>(i % 2 == 1 ? 1 : -1),
                      false});
  }
  return pieces;
}

// Tile shapes (the marker layer) used by the terrain letters: besides the
// empty cell and the full block, a one-way floor.
constexpr int kOneWay = 33;

// Terrain chips (layer 1): the chip of a shape is the shape's number, so
// the chip sheet shows the collision shapes; deep ground has its own chip.
constexpr int kDeepGroundChip = 48;
constexpr int kCeilingChip = 49;  // a full block lit from below
// Back-tile chips (layer 0): the frame behind a one-way platform.
constexpr int kBackFrameChip = 1;
constexpr int kBackPillarChip = 2;

// Markers (layer 3).
constexpr int kMarkStart = 128;
constexpr int kMarkMustKill = 129;
constexpr int kMarkBoundsTopLeft = 130;
constexpr int kMarkBoundsBottomRight = 131;
constexpr int kMarkSceneTrigger = 132;  // + 2 x rectangle, + 1 for the bottom-right corner
constexpr int kMarkGoalTopLeft = 144;   // + exit direction / 256
constexpr int kMarkCheckpoint = 148;    // + checkpoint - 1
constexpr int kMarkGoalBottomRight = 159;
constexpr int kMarkParam = 160;           // + parameter 0-15
constexpr int kMarkParamUpper = 192;      // + parameter 0-3 in the upper sub-range
constexpr int kMarkWakeTrigger = 196;     // + 2 x rectangle, + 1 for the bottom-right corner

// Layer-4 codes.
constexpr int kHintVerticalScene = 8;  // scene + 8: the enemy spawns in its vertical variant
constexpr int kHintAimRight = 17;
constexpr int kHintAimLeft = 18;

}  // namespace

SetPiece ItemPlacer(int itemType, int col, int band) {
  // The vertical variant adds 16 to the parameter the placer lays.
  constexpr int kVerticalVariantItems = 16;
  const bool vertical = itemType >= kVerticalVariantItems;
  const int param = vertical ? itemType - kVerticalVariantItems : itemType;
  return {Band(band, 23), static_cast<int16_t>(col), 0, 0, static_cast<int8_t>(param), false, vertical};
}

namespace {

// Stage 19's train: forty cars six columns apart from column 8 to 247, their
// roofs in the floor's row (they enter with the stage); a long car whose
// high block the mech climbs over by a crate on the car before it, with a
// crate filling the roof row under its far end; box cars to jump, crates on
// the roofs as cover. The giant wheel waits on the running ground at
// column 150, entering with scene 5 some 600 px behind the mech, and rolls
// along the train to its drop at x 7620 (column 238).
std::vector<SetPiece> Stage19Train() {
  constexpr int16_t kCar = Band(3, 24);
  constexpr int kFirstCarCol = 10;
  constexpr int kCars = 40;
  constexpr int kLongCarSlot = 15;  // it takes slots 15 and 16
  std::vector<SetPiece> pieces;
  const auto put = [&](int col, int height, int layout) {
    pieces.push_back({kCar, static_cast<int16_t>(col), static_cast<int16_t>(height), 1,
                      static_cast<int8_t>(layout), false});
  };
  for (int slot = 0; slot < kCars; ++slot) {
    const int col = kFirstCarCol + 6 * slot;
    if (slot == kLongCarSlot + 1) continue;
    const bool tall = slot == 5 || slot == 21 || slot == 30 || slot == 36;
    put(col, -1, slot == kLongCarSlot ? 2 : tall ? 1 : 0);
  }
  const int longCol = kFirstCarCol + 6 * kLongCarSlot;
  put(longCol - 3, 0, 3);   // the step up, on the car before it
  put(longCol + 9, -1, 3);  // its far end's roof
  for (int slot : {8, 25, 33}) put(kFirstCarCol + 6 * slot + 1, 0, 3);
  pieces.push_back({Band(3, 25), 150, -1, 5, -1, false});
  // The gate before the goal opens once the boss and the heavy debris are gone.
  pieces.push_back({Band(1, 12), -7, 1, 0, -1, false});
  return pieces;
}

// Stage 29's jet platforms, waypoints 0 to 8 from left to right, seven
// columns apart over the open sky of columns 24-103, at heights that rise
// and fall so that the boss's way from one to the next crosses the others
// (index 0 first, 128 frames before the boss enters from the left).
std::vector<SetPiece> Stage29Sky() {
  constexpr int kFirstCol = 28;
  constexpr int kHeights[9] = {2, 4, 3, 5, 2, 4, 3, 5, 2};
  std::vector<SetPiece> pieces;
  for (int i = 0; i < 9; ++i) {
    pieces.push_back({Band(3, 24), static_cast<int16_t>(kFirstCol + 7 * i),
                      static_cast<int16_t>(kHeights[i]), 1, static_cast<int8_t>(i), false});
  }
  return pieces;
}

// Stage 22's arena (see its line in the table): six holes three columns
// wide, four columns apart (their centres columns 74 to 94, x 2384 to 3024),
// in the floor of row 19. A breakable block covers each hole, its cell in
// the floor's row over the hole's centre (its picture fills the hole's
// three columns down to the map's foot), and one tentacle waits below each,
// its parameter the hole's number. The boss hangs in the wall over the
// third hole (column 80, its core at y 400); all of them enter with the
// stage, the fight begins with scene 2. A gate at the arena's way out
// (column 98) holds the camera and the way shut while the boss lives; it
// stands in the last band, after the tentacles, so they see the boss's end
// before the gate takes it for its own opening.
std::vector<SetPiece> Stage22Arena() {
  std::vector<SetPiece> pieces = {{Band(1, 25), 80, 4, 1, -1, true}};
  for (int8_t hole = 0; hole < 6; ++hole) {
    const auto col = static_cast<int16_t>(74 + 4 * hole);
    pieces.push_back({Band(3, 24), col, -1, 1, -1, false});
    pieces.push_back({Band(2, 26), col, -2, 1, hole, false});
  }
  pieces.push_back({Band(3, 12), 98, 1, 0, -1, false});
  return pieces;
}

// Stage 30's set pieces. The drop ship waits in column 5, ten rows over
// the floor (x 176, y 400); its set-up takes the mech from the start, it
// flies right, is wrecked by its third rocket and comes down on the ground
// line at y 720, its deck's underside on the floor's top, some 1800 px on;
// the mech it throws lands further on still, before scene 2. The
// generators hang in the open over the way: one high, releasing down
// (parameter 1), one low, releasing up (3); a flyer let out against the
// floor would stick in it.
constexpr int kStage30Rows = 26;
constexpr int kStage30Floor = 23;
std::vector<SetPiece> Stage30Landing() {
  return {{Band(1, 24), 5, 10, 1, -1, false},
          {Band(1, 25), 104, 5, 0, 1, false},
          {Band(1, 25), 124, 2, 0, 3, false}};
}

// Stage 26's set pieces. The arm's cell lies under the roof (row 8, seven
// rows above the floor's top row 16): it hangs at y 280, its cores at
// x 391-497, y 299-404. The floor hatches, the shutters and the wall
// hatches, which the arm's signal works from the stage's start, enter with
// the first scene. The floor hatches stand in the pit's floor row, the left
// one (parameter 0, sliding left to open) in its first column, the right
// one (1, sliding right) in its last: at rest they meet at x 1232 and cover
// the pit (x 1056-1408) from bank to bank, their decks 15 px above the
// banks. The shutters (parameter 0: the mech passes them going right) stand
// a row above the floor, so that their three cells bar the floor's first
// three rows. The wall hatch sits in the ceiling of the overhang at column
// 53 (parameter 0: it bursts once the mech is 304-336 px past it, its
// enemies dropping behind the mech), the wide one in the floor's top row at
// column 61 (parameter 5: 240-272 px past, pushing its enemies up). The end
// wall's cell lies in the ground past the goal (see Stage26Terrain). The
// cells of these last four are opened for them and their heights count
// from the floor, as in a shaft.
constexpr int kStage26PitFirstCol = 33;
constexpr int kStage26PitLastCol = 43;
constexpr int kStage26CeilingHatchCol = 53;
constexpr int kStage26FloorHatchCol = 61;
constexpr int kStage26EndWallCol = 101;  // the run-out's second column
constexpr int kStage26EndWallDepth = 2;  // rows into the ground

std::vector<SetPiece> Stage26Factory() {
  return {{Band(1, 24), 13, 7, 1, -1, false},
          {Band(3, 25), kStage26PitFirstCol, -1, 1, 0, false},
          {Band(3, 25), kStage26PitLastCol, -1, 1, 1, false},
          {Band(3, 27), 46, 1, 1, 0, false},
          {Band(3, 27), 58, 1, 1, 0, false},
          {Band(3, 28), kStage26CeilingHatchCol, 4, 0, 0, false},  // the ceiling 5 rows up
          {Band(3, 29), kStage26FloorHatchCol, -1, 0, 5, false},
          {Band(3, 26), kStage26EndWallCol, -1 - kStage26EndWallDepth, 6, -1, false}};
}

// Stage 35's set pieces. The arena is the start of the course, its ground's
// top at y 576 (row 18), where the walker's slabs fly up and its buildings
// (x 576-1024) sink. The walker (must-kill) waits in the ground of column 20
// (x 656; it stands at x 640), its cell in row 30, and rises when the stage
// starts; a gate in column 44 holds the camera (the arena's middle near
// x 712) and the way on until the walker's wreck has come to rest.
constexpr int kStage35Rows = 32;
constexpr int kStage35Floor = 18;
constexpr int kStage35ViewRows = 20;  // the view keeps the ground's top two rows
constexpr int kStage35WalkerCol = 20;
constexpr int kStage35WalkerRow = 30;
constexpr int kStage35GateCol = 44;
std::vector<SetPiece> Stage35Arena() {
  return {{Band(1, 24), kStage35WalkerCol, kStage35Floor - 1 - kStage35WalkerRow, 1, -1, true},
          {Band(1, 12), kStage35GateCol, 1, 1, -1, false}};
}

// Stage 39's set pieces. The arena is the start of the course, its floor's
// top at y 576 (row 18), where the mortar shells come down: six breakable
// blocks, block i standing in map column 3 x i of row 19 and covering the
// three columns about it and rows 18-20 (block 0's left column lies off
// the map). The walker (must-kill) stands at the arena's right, in column
// 18 (x 592) on the ground beyond the blocks; a gate in column 20 holds the
// camera at the map's first 640 px and the way on until the walker falls.
constexpr int kStage39Floor = 18;
constexpr int kStage39BlockRow = 19;
constexpr int kStage39Blocks = 6;
constexpr int kStage39WalkerCol = 18;
constexpr int kStage39GateCol = 20;
std::vector<SetPiece> Stage39Arena() {
  std::vector<SetPiece> pieces;
  for (int i = 0; i < kStage39Blocks; ++i) {
    pieces.push_back({Band(1, 25), static_cast<int16_t>(3 * i), kStage39Floor - 1 - kStage39BlockRow, 1, -1,
                      false});
  }
  pieces.push_back({Band(1, 24), kStage39WalkerCol, 0, 1, -1, true});
  pieces.push_back({Band(1, 12), kStage39GateCol, 1, 1, -1, false});
  return pieces;
}

// Stage 27's set pieces. Scene 2 begins at column 48, where the explosion
// wall waits; the hatch hangs under the ceiling of the overhang at column
// 57, its block closing the cell there (parameter 0: its DANGER sign below
// it), the gate at column 86, two
// columns before scene 3 (whose checkpoint stands on the bank's last
// columns, 88 to 91). The open sky runs from column 92 over five
// segments; the jet platform's centre stands over its third column, its
// deck (192 px wide) a row above the bank and reaching 16 px back over the
// bank's edge, so the mech hops aboard. Two drifting platforms hang high over the open
// sky. All of these enter with scene 2, so they stand before the mech comes.
constexpr int kStage27WallCol = 48;
constexpr int kStage27OpenSkyCol = 92;
constexpr int kStage27GateCol = 86;

std::vector<SetPiece> Stage27Escape() {
  return {{Band(1, 30), 18, 3, 1, 0, false},
          {Band(1, 30), 38, 3, 1, 3, false},
          {Band(1, 25), kStage27WallCol, 0, 2, -1, false},
          {Band(3, 28), 57, 3, 2, 0, false},  // the ceiling 5 rows up
          {Band(1, 12), kStage27GateCol, 1, 2, -1, false},
          {Band(1, 24), kStage27OpenSkyCol + 2, 0, 2, -1, false},
          {Band(0, 26), kStage27OpenSkyCol + 8, 8, 2, -1, false},
          {Band(0, 26), kStage27OpenSkyCol + 14, 6, 2, -1, false}};
}

// Stage 38's set pieces. The background battle stands in the near scenery's
// layer (a sixth of the world's scale), entering with the first scene: the
// lead gun battery high over column 2 (it sets six more along the layer),
// the lead smoke vent on the floor at column 40 (three more beside it), and
// the battle director over column 16, which stands a third of the view in
// from the left and keeps that place on the screen, with the allied carrier
// it sets waiting left of the view. The fortress wall's cell lies six rows
// over the arena's floor in column 146 (the wall's centre at x 4800, y 592,
// its cannons sliding out to x 4665); it enters with the stage, so its right
// camera bound of 4864 holds from the start.
constexpr int kStage38Rows = 24;
constexpr int kStage38ArenaFloor = 20;
constexpr int kStage38ArenaSceneCol = 134;
constexpr int kStage38WallCol = 146;
constexpr int kStage38WallHeight = 6;

std::vector<SetPiece> Stage38Fortress() {
  return {{Band(0, 24), 2, 10, 1, 0, false},
          {Band(0, 24), 40, 0, 1, 2, false},
          {Band(0, 24), 16, 4, 1, 4, false},
          {Band(1, 32), kStage38WallCol, kStage38WallHeight, 1, -1, false}};
}

}  // namespace

// ---- the campaign's items -------------------------------------------------------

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

// ---- the course table ---------------------------------------------------------

const std::vector<StageLayout>& StageLayouts() {
  static const std::vector<StageLayout> layouts = {
      // AREA 1: works, bridges and depots. The mech's hit points carry from
      // stage to stage through the AREA, so from stage 3 on most stages lay
      // a large repair kit on the way, ahead of the heavy fights.
      // Stage 1: the arrival scene on a map 14 rows tall, so the view never
      // looks below y 448: the container lands at y 96 and the lift sets the
      // truck down at y 400, its top level with the floor (row 12); the
      // container and the lift frame share x 416 (their map offsets of +16
      // and -16), and the truck drives off over flat ground. The hidden mech
      // never leaves scene 1, which holds no standard enemy.
      {1, "_________/_=_ _A_b_^_p_\\_G_V__#_v__", 0,
       {{Band(1, 24), 12, 0, 1, -1, false}, {Band(1, 25), 13, 0, 1, -1, false}}, 14, 12, 2},
      // Stage 2: the truck waits at the start with the mech aboard and rides
      // flat ground into the wall just before the first gap; the mech is
      // thrown over the gap.
      {2, "_________ \\___#__b_A=__V_ _G__p__#_\\_______", 0,
       {{Band(1, 26), 6, 0, 1, -1, false}, {Band(1, 27), 33, 0, 1, -1, false}}},
      // Stage 3: a sideways generator at the far end of scene 3 sends its
      // troopers left toward the mech as it comes; a vertical one high over
      // the end of scene 4 drops its troopers onto the floor there.
      {3, "___=__ _/_#__\\__b_=A_#_V__G_=__/_\\_p______", 0,
       {{Band(1, 24), 80, 0, 0, 2, false}, {Band(1, 25), 104, 7, 0, 1, false}, RepairKit(38)}},
      // Stage 4: down to the lift shaft, up on the gear lift under the boss,
      // off at the upper landing. Over the shaft: the lift at its lower stop
      // (its deck flush with the floor), the boss high above it, two trooper
      // generators the rising deck passes, a drone and a bomber.
      {4, "__ _=_/_A_b_v_v___LLLT_#______", 0,
       {{Band(3, 24), 77, -2, 0, -1, false},
        {Band(1, 25), 77, 14, 0, -1, false},
        {Band(1, 26), 74, 3, 0, 0, false},
        {Band(1, 26), 81, 6, 4, 2, false},
        {Band(2, 27), 73, 9, 0, -1, false},
        {Band(2, 28), 82, 11, 4, -1, false}}},
      // Stage 5: a crusher that drops ahead of the mech (parameter 1), a twin
      // cannon under an overhang, a crusher that drops on a mech lingering
      // under it (2), a launcher by the elevator shaft whose lift climbs to
      // the upper floor, the way down to a crusher that drops behind the
      // mech (0), and the two generators of the last fight, their troops
      // walking left (2). Each crusher hangs in the second column of its
      // roofed bay; the steam vent is the crushers' own.
      {5, "___=_R_/_c_ _\\_R_b_v___E__VvvvG_R_________", 0,
       {{Band(3, 27), 21, 0, 0, 1, false},
        {Band(1, 25), 37, 3, 0, -1, false},
        {Band(3, 27), 61, 0, 0, 2, false},
        {Band(1, 26), 85, 0, 0, -1, false},
        {Band(3, 24), 93, 10, 0, -1, false},
        {Band(3, 27), 129, 0, 0, -1, false},
        {Band(1, 28), 150, 0, 0, 2, false},
        {Band(1, 29), 154, 0, 0, 2, false},
        RepairKit(34)}},
      // Stage 6: the background battle's anchor, at the top of the map
      // before the first bridge, enters with scene 1 (the battle plays at
      // 1/6 scale: the craft comes in from the right, halts in the view and
      // cuts down the mechs about when a walking mech reaches the bridge);
      // the map spawners, drone, bomber, drone, bomber, wait in the air of
      // scenes 2, 3, 5 and 6.
      {6, "____b__/=_\\__OOO__ __#_A__V_=_OOO_G__b_^_=_v_______", 0,
       {{Band(0, 25), 44, 14, 1, -1, false},
        {Band(0, 33), 45, 6, 0, 0, false},
        {Band(0, 33), 90, 6, 0, 1, false},
        {Band(0, 33), 146, 6, 0, 0, false},
        {Band(0, 33), 178, 6, 0, 1, false},
        // Two collapsing bridges of four spans over the open stretches of
        // columns 52-63 and 120-131, every second span with a girder, all of
        // a bridge entering with the scene of the ground before it.
        {Band(3, 24), 53, -1, 2, -1, false}, {Band(3, 24), 56, -1, 2, 1, false},
        {Band(3, 24), 59, -1, 2, -1, false}, {Band(3, 24), 62, -1, 2, 1, false},
        {Band(3, 24), 121, -1, 4, -1, false}, {Band(3, 24), 124, -1, 4, 1, false},
        {Band(3, 24), 127, -1, 4, -1, false}, {Band(3, 24), 130, -1, 4, 1, false}}},
      // Stage 7: a collapsing bridge of four spans (as on stage 6) over
      // columns 60-71; then a deep trench (columns 144-167, its floor in
      // row 34) spanned by a walkway of eight bridge spans in the course's
      // floor row 14, all entering with scene 5. The walker (must-kill)
      // drops in from above column 138 when the mech enters scene 6 (column
      // 156); striding on as it falls, it stomps through the walkway behind
      // the mech down to the trench's floor and chases the mech along it.
      // Standing some 780 px tall, feet to core, down there its core glows a
      // little above the walkway, where the mech's gun reaches it. The gate
      // before the goal opens once the walker is dead.
      {7, "___ __/_=_\\_#__OOO__b_A_V__=_G_#__p_YYYYYY_____", 0,
       Join({{{Band(3, 24), 61, -1, 2, -1, false}, {Band(3, 24), 64, -1, 2, 1, false},
              {Band(3, 24), 67, -1, 2, -1, false}, {Band(3, 24), 70, -1, 2, 1, false}},
             TrenchWalkway(145, 8, 5),
             {{Band(1, 25), 138, 0, 6, -1, true}, {Band(1, 12), -7, 1, 0, -1, false},
              RepairKit(113)}}),
       36, 14},
      // Stage 8: a collapsing bridge of four spans (as on stage 6) over
      // columns 32-43; footholds hanging in the gaps of columns 65-67
      // (falling with dust), 89-91 (splitting), 125-127 (puffing) and
      // 165-167, the first standing past column 164, which starts the cliffs'
      // scene whose anchor enters with scene 4; two delayed spawners over
      // scenes 2 and 3 dropping missile carriers 160 and 320 frames after
      // they enter; the returning boss, must-kill, high over the floor of row
      // 18 (y 576, where its wreck bursts) in its patrol stretch x 5504-6080
      // (columns 172-190), entering with scene 5.
      {8, "____=_/_OOO_ _\\_F_#_b_F_A=_V_ _F_#_=__\\__F_\\___#________", 0,
       {{Band(3, 24), 33, -1, 1, -1, false}, {Band(3, 24), 36, -1, 1, 1, false},
        {Band(3, 24), 39, -1, 1, -1, false}, {Band(3, 24), 42, -1, 1, 1, false},
        {Band(1, 27), 66, -1, 0, -1, false},
        {Band(1, 27), 90, -1, 0, 1, false},
        {Band(1, 27), 126, -1, 0, 2, false},
        {Band(1, 27), 166, -1, 0, -1, false},
        {Band(0, 28), 146, 8, 4, -1, false},
        {Band(0, 26), 60, 7, 0, 1, false},
        {Band(0, 26), 100, 7, 0, 2, false},
        {Band(1, 25), 180, 9, 5, -1, true},
        RepairKit(144)}},
      // Stage 9: the gear lift waits in a deep shaft (x 448-832), its deck
      // flush with the upper floor, and rides down to its lower stop at
      // y 3008; the spider hangs idle high over it until it starts. The
      // spider's wreck breaks the lift, which falls to the shaft's floor,
      // level with the lower landing; the spider must die before the goal.
      // A map of 100 rows; the course runs on down at the lower landing.
      {9, "___DSSU_/_=_ _\\_p____", 0,
       {{Band(3, 24), 19, -2, 1, -1, false}, {Band(1, 25), 19, 11, 1, -1, true}, RepairKit(10)},
       100, kCourseStartFloor, 1, 98},
      // Stage 10: platforms from a generator in the pit's first column carry
      // the mech across (each appears with its left edge on the bank's last
      // column, under a mech waiting there, and is gone past x 4464; the far
      // bank starts at 4352); then the gear lift in the hoist shaft (its
      // deck flush with the floor, the mech on it right of x 6336) climbs to
      // y 240, level with the floor beyond, under drones and a bomber.
      {10, "____/_=_\\__ _#__b_=A__V_G__=__OOOO____p__^_v__#__H______", 0,
       {{Band(3, 26), 120, -1, 0, -1, false},
        {Band(3, 25), 198, -1, 0, -1, false},
        {Band(2, 27), 192, 6, 0, -1, false},
        {Band(2, 27), 205, 3, 0, -1, false},
        {Band(2, 28), 209, 3, 0, -1, false},
        RepairKit(40)}},
      // Stage 11: the pile-bunker boss waits, must-kill, on the flat ground at
      // the end; a gate 9 columns right of it holds the camera and the way to
      // the goal shut until the boss's wreck has burnt out.
      {11, "___=_ __/_#_\\__b__A_=V__G_#_=__/__\\_______", 0,
       {{Band(1, 24), -16, 0, 0, -1, true}, {Band(1, 12), -7, 1, 0, -1, false}, RepairKit(132)}},
      // Stage 12: the departure on a map 14 rows tall, as stage 1: the lift
      // comes down to y 400 (its top level with the floor) under x 416, where
      // the mech is walked on board.
      {12, "________/__=_ _A_b__^_#_\\_p_G_V__v__", 0,
       {{Band(1, 24), 12, 0, 1, -1, false}, {Band(1, 25), 13, 0, 1, -1, false}}, 14, 12, 2},
      // AREA 2: city streets, rail lines and shafts.
      // Stage 13: the arrival on a map 14 rows tall: the lift comes down under
      // x 416 to y 384, the mech steps off it to the right and walks on, held
      // by the script, over flat ground that keeps it in scene 1 (and far from
      // the goal) until the exit carrier at x 1600 has climbed out.
      {13,
       "________________/_=_ _A_b_^_p_\\_G_V__#_v__"
       "__/_c__=_\\_#__A_b_V_ _^__p_v_/_ _=_A_#_\\__b_V__",
       0, {{Band(1, 24), 12, 0, 1, -1, false}, {Band(1, 25), 50, 0, 1, -1, false}}, 14, 12, 2},
      // Stage 14: four buildings along the street, each standing on the
      // floor four columns right of its cell, with its centre (where its
      // enemy leaps out) 80 px above that floor: the large one and two small
      // ones burst as the mech comes within 320-352 px of them (they enter
      // with the scene before their own, so they stand before the mech gets
      // that close), one small one after the mech has passed it.
      {14, "___#__/_=_\\_ __b_A_#_V_=_G__^_=_v__#______", 0,
       {{Band(1, 24), 30, 5, 1, 1, false},
        {Band(1, 24), 55, 4, 2, 3, false},
        {Band(1, 24), 90, 4, 0, 2, false},
        {Band(1, 24), 118, 4, 4, 5, false}}},
      // Stage 15: the boss mech waits, must-kill, on the long flat ground at
      // the end; a gate 9 columns right of it holds the camera and the way to
      // the goal shut until the boss's wreck has burnt out.
      {15, "____ _A_#_V__=_/__\\_b__=_G_#_p__A__V__________", 0,
       {{Band(1, 24), -16, 0, 0, -1, true}, {Band(1, 12), -7, 1, 0, -1, false}}},
      // Stage 16: flyer generators high over the starts of scenes 3 and 4,
      // and the ground-troop generator at the far end of scene 3 sending its
      // waves left toward the mech.
      {16, "___=_/_ _\\__#_b__=A_V_G__=_#_^__v__=______", 0,
       {{Band(1, 24), 56, 7, 0, 2, false},
        {Band(1, 25), 100, 7, 0, 2, false},
        {Band(1, 26), 78, 0, 0, 2, false}}},
      // Stage 17: the course comes down to row 18 (its top at y 576, just
      // below the line the walker's shells bounce on) and meets a pit six
      // columns wide and three rows deep (columns 118-123) under the bridge,
      // whose span stands in the pit's first full segment; the walker
      // (must-kill) waits on the flat ground beyond, entering with the
      // bridge in scene 5, well before the mech reaches the pit, so it takes
      // its stand past the bridge's far end; a gate 13 columns right of it
      // holds the camera and the way to the goal shut until the wreck lies.
      {17, "____ __/_=_\\_#__b_V=__G_#_\\__DS_________", 0,
       {{Band(3, 25), 120, -1, 5, -1, false},
        {Band(1, 24), 140, 0, 5, -1, true},
        {Band(1, 12), -7, 1, 0, -1, false}}},
      // Stage 18, on a map 33 rows tall whose floor ends in row 31 (its top at
      // y 992, where the saw rolls). The AREA's enemies keep to scenes 1-4;
      // over the last two scenes two platforms hang in each of the two
      // eight-column gaps (columns 104-111 and 116-123), one at each bank,
      // 64 px apart, their decks level with the banks, entering with scene 4:
      // the mech steps onto the first, jumps as it gives way onto the second,
      // and walks or jumps on to the far bank. At the end the
      // lifts stand on the rails: the lead car (its centre at x 4592) where the
      // mech lands from the jump it is made to take at x 4448, a coupling and
      // a second car ahead of it, short of the goal's columns. They carry the
      // mech into the goal zone (x 4960 on) and out of the view (the camera
      // stops at x 5120) before the lead car leaves, with deck enough ahead
      // for the mech's walk out of the cleared stage, and the saw drops at
      // x 4608 behind them.
      {18, "___#_=_/_ _\\_b_A_=V_^_#_v_OO_OO_________", 0,
       {{Band(1, 24), 105, -1, 4, -1, false}, {Band(1, 24), 110, -1, 4, -1, false},
        {Band(1, 24), 117, -1, 4, -1, false}, {Band(1, 24), 122, -1, 4, -1, false},
        {Band(3, 25), 143, 0, 5, 2, false}, {Band(3, 25), 148, 0, 5, 1, false},
        {Band(3, 25), 151, 0, 5, -1, false}},
       33, 31, 1, 31, {}, 4},
      // Stage 19: on top of the train (see Stage19Train), the ground running
      // a row under its roofs, a short stretch of solid floor at each end.
      {19, "__KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK__", 0, Stage19Train(), 22,
       19},
      // Stage 20: a pit 60 columns wide (96-155) under the platforms'
      // stretch (x 3088-5008, the centres of columns 96 and 156). The
      // generator in its first column sends a platform right every 120
      // frames from the stage's first frame, its deck flush with the banks;
      // each appears with its left edge on the near bank's last column and
      // slides into the far bank, where it goes. Beyond: a sensor under
      // the first overhang looking down and sweeping back toward the pit,
      // one in the floor looking up and sweeping back, one under the second
      // overhang sweeping ahead, and the parked car on flat ground before
      // the goal.
      {20, "___=_/_#__\\_b__A_=V_ ___OOOOOOOOOOOOOOO___c__=c______", 0,
       {{Band(3, 25), 96, -1, 1, 1, false},
        {Band(1, 26), 169, 3, 0, 1, false},
        {Band(1, 26), 176, 0, 0, 11, false},
        {Band(1, 26), 185, 3, 0, 9, false},
        {Band(1, 27), 198, 0, 0, -1, false}}},
      // Stage 21: the leaping boss (must-kill) waits on the long flat ground
      // at the end, entering with the last scene; a gate 9 columns right of
      // it holds the camera and the way to the goal shut until its wreck has
      // burnt out. A repair kit lies on the way, before the fight.
      {21, "____=_A__V_ _#__/=_\\_b__G_#__p___________", 0,
       {{Band(1, 24), -16, 0, 0, -1, true}, {Band(1, 12), -7, 1, 0, -1, false},
        RepairKit(-34)}},
      // Stage 22: the AREA's enemies on the way down to the boss's arena,
      // whose floor lies in row 19 (top y 608): the fire the dead boss leaves
      // rises to y 544 and kills a mech still standing there, so past the
      // gate the way out climbs two steep steps to row 15 (see Stage22Arena).
      // Scene 2, the fight, begins as the mech enters the arena (column 70)
      // and lasts until the climb is behind it; the scenes after it are too
      // short for the AREA's enemies, whose share the first scene takes.
      {22, "___=_/_\\_bA_V_VVV_FFFFFF_^_^______", 0, Stage22Arena(), kCourseRows,
       kCourseStartFloor, 1, kCourseLowestFloor, {}, 1, {70, 120, 123, 126, 129}},
      // Stage 23: the climb up a shaft ahead of the rising fire (see
      // BuildFireClimb): the fire waits in the deep ground six rows under the
      // start floor; nozzles in the walls fire right (parameters 0 and 4)
      // and left (2 and 6), two hang from the walls firing down without the
      // start delay (3 and 5). Heights count from the start floor.
      {23, "", 0,
       {{Band(1, 24), 12, -6, 1, -1, false},
        {Band(1, 25), 1, 5, 1, 0, false},
        {Band(1, 25), 22, 13, 1, 2, false},
        {Band(1, 25), 20, 28, 1, 3, false},
        {Band(1, 25), 1, 21, 1, 4, false},
        {Band(1, 25), 22, 37, 1, 6, false},
        {Band(1, 25), 3, 44, 1, 5, false}},
       kClimbRows, kClimbStartFloor},
      // Stage 24: the escape, on a ledge (its top at y 352) that ends at
      // x 256 over a pit 12 columns wide, with the camera seeing no lower
      // than y 448 and the map going on four rows deeper, where the fire
      // burns at the pit's bottom below the view (from y 560 it climbs to
      // 512 once the fortress falls). The carrier lowers the lift under
      // x 416 into the pit, its top 16 px below the ledge at y 384; the
      // mech, starting at x 112, is walked right, jumps past x 128, steps
      // down onto the lift and is stopped at x 416. The exit carrier comes
      // down left of it; the fortress stands in the pit behind the lift.
      {24,
       "__OOO_________/_=_ _A_b_^_p_\\_G_V__#_v__"
       "__/_c__=_\\_#__A_b_V_ _^__p_v_/_ _=_A_#_\\__b_V__",
       0,
       {{Band(1, 24), 12, 0, 1, -1, false},
        {Band(1, 25), 6, 0, 1, -1, false},
        {Band(1, 27), 10, -6, 1, -1, false},
        {Band(0, 28), 18, 3, 1, -1, false}},
       18, 11, 2, kCourseLowestFloor, {}, 6, {}, 14},
      // AREA 3: sky routes and factories, with overhangs for the ceiling walkers.
      // Stage 25: the flight (kFlightStage). The mech kneels on the
      // catapult at x 264 over the carrier's deck; the launch carries it
      // out over the open sky. Scene 2 brings two small flyers and the
      // gunship (keeping to the upper half), scene 3 the jet flyers and
      // the drones (one from above the middle, one from below). A flyer
      // shows at its map cell until its first frame in flight places it at
      // the view's edge, so the cells lie just beyond the view the scene
      // begins with, in the map's top or bottom row: the small and jet
      // flyers come up from below the view, staggered by their parameters,
      // the gunship comes in from the right at its own height (the map's
      // corner cells hold the scene and bound markers). Scene 4
      // sends them away, and at scene 5 the mech lands on the ground
      // before the goal.
      {25, "____OOOOOOOOOOOOOO__/=\\___", 0,
       {{Band(1, 26), 5, 0, 1, -1, false},
        {Band(1, 25), 14, 1, 1, -1, false},
        {Band(2, 27), 37, -6, 2, 0, false},
        {Band(2, 27), 38, -6, 2, 4, false},
        {Band(2, 30), 39, 10, 2, 0, false},
        {Band(2, 28), 60, -6, 3, 1, false},
        {Band(2, 28), 61, -6, 3, 6, false},
        {Band(2, 29), 62, 15, 3, -1, false},
        {Band(2, 29), 62, -6, 3, -1, false}},
       kCourseRows, kCourseStartFloor, 1, kCourseLowestFloor, {}, 4,
       {16, 40, 64, kFlightLandingCol, 102}},
      // Stage 26 (see Stage26Factory and Stage26Terrain): the arm hangs
      // under the roof at column 13 with its three cores in the mech's view
      // from the start; it travels 17 columns along the roof and drops its
      // load into the pit of columns 33-43, whose two floor hatches slide
      // aside while it travels and back once the load falls; two shutters
      // bar the way on until then; a wall hatch in a ceiling and a wide one
      // in the floor burst behind the mech; the end wall stands across the
      // way out just past the goal.
      {26, "__RRRRRRGOO__c__/\\=_p____", 0, Stage26Factory()},
      // Stage 27 (see Stage27Escape): the AREA's enemies and the wall
      // pieces on the way through the base in scene 1; in scene 2 a hatch
      // in a ceiling lets out four must-kill enemies while a gate at the
      // scene's end holds the way; the explosion wall waits behind the
      // mech and chases once they are dead. Past the gate the jet platform
      // waits over open sky, its deck a row above the bank, and flies the
      // mech over to the goal, drifting platforms flying off above it.
      {27, "___c__/=\\_#___c________OOOOOV___", 0, Stage27Escape(), kCourseRows,
       kCourseStartFloor, 1, kCourseLowestFloor, {}, 1,
       {kStage27WallCol, kStage27GateCol + 2, 112, 116, 120}},
      // Stage 28: the airship scene, on a map 14 rows tall (the view sees
      // down to y 448, as on the carrier scenes) over the flat start of a
      // course the hidden mech never walks. The airship starts high in the view (x 304 once
      // it has moved up its 32 px, y 144) and drifts down-right; the fleet
      // stands hidden on the ground below: the turrets by their variants
      // (the first, at x 397, fires up-left into the hull), the guns with
      // theirs, all entering with scene 1.
      {28, "_________/_=_ _A_b_^_c_\\_G_V__#_v__", 0,
       {{Band(1, 24), 8, 7, 1, 0, false},
        {Band(3, 25), 8, 0, 1, 0, false},
        {Band(3, 25), 12, 0, 1, 1, false},
        {Band(3, 25), 14, 0, 1, 2, false},
        {Band(3, 26), 2, 0, 1, 0, false},
        {Band(3, 26), 6, 0, 1, 1, false},
        {Band(3, 26), 10, 0, 1, 2, false},
        {Band(3, 26), 13, 0, 1, 3, false}},
       14, 12, 2},
      // Stage 29, the sky (see Stage29Sky): a deck the mech starts on, open
      // sky beyond with the nine jet platforms, and a deck past them. No
      // standard enemy: the aircraft boss comes for the mech, and its fall
      // clears the stage. The scenes all begin on the first deck, where the
      // checkpoints stand.
      {kSkyStage, "______OOOOOOOOOOOOOOOOOOOO____", 0, Stage29Sky(), kCourseRows, kCourseStartFloor, 7,
       kCourseLowestFloor, {}, 6, {8, 11, 14, 17, 20}},
      // Stage 30 (see Stage30Landing), on a map 26 rows tall whose floor lies
      // in row 23 (its top at y 736, where the wrecked drop ship bounces):
      // 22 flat segments under the ride, the throw and the landing, then the
      // course, the AREA's enemies and the generators from scene 2 on.
      {30, "______________________" "_c_/_=_\\_#_b_A=_V_G___", 0, Stage30Landing(),
       kStage30Rows, kStage30Floor, 2, kStage30Floor, {}, 6, {84, 100, 116, 132, 148}},
      // Stage 31, the factory floor (see Stage31Factory): a long belt
      // running right to hop onto, a press stamping over the way, a turret
      // hidden in the floor, a flame gun in a hanging block firing down, a
      // generator high over the way sending two flyers down, a quick belt,
      // and a press half a period out of step with the first. The solid
      // pieces enter with the scene before their own, standing before the
      // mech comes near; the generator with its own, so that its flyers
      // come out in view.
      {31, "____/= ______b_____\\_____A_____G_________V_____", 0,
       {{Band(3, 24), 40, 0, 1, 9, false},
        {Band(3, 28), 63, 8, 2, 0, false},
        {Band(1, 29), 88, 0, 2, 1, false},
        {Band(1, 30), 112, 6, 3, 4, false},
        {Band(1, 31), 134, 8, 0, 1, false},
        {Band(3, 26), 140, 0, 4, 6, false},
        {Band(3, 28), 151, 8, 4, 8, false}}},
      // Stage 32: two gaps of one open segment each (columns 84-87 and
      // 100-103), each spanned by a platform that drops once stood on: its
      // deck, 160 px wide and level with the banks, lies from 32 px over the
      // near bank to the far bank's edge. The blade boss (must-kill) waits
      // high over the flat ground at the end, eight rows above the floor,
      // entering with the last scene; a gate 9 columns right of it holds
      // the camera and the way to the goal shut until its wreck has burst.
      {32, "___=_c__/_ _\\_#_b_c__O___O__A_V=___#_c_______", 0,
       {{Band(1, 24), 85, -1, 0, -1, false},
        {Band(1, 24), 101, -1, 0, -1, false},
        {Band(1, 25), -16, 8, 0, -1, true},
        {Band(1, 12), -7, 1, 0, -1, false}}},
      // Stage 33, the same factory: a long quick belt on rollers, a press
      // that waits for the mech to come near, two hidden turrets, a flame
      // gun firing early on the easier difficulties, a press and a
      // generator beyond the block, and a belt on rollers before the goal
      // (entering as on stage 31).
      {33, "____=_____/_____ _____\\_____#_____A_____V_____", 0,
       {{Band(3, 26), 31, 0, 1, 10, false},
        {Band(3, 28), 58, 8, 1, 12, false},
        {Band(1, 29), 80, 0, 2, 0, false},
        {Band(1, 29), 85, 0, 2, 2, false},
        {Band(1, 30), 104, 6, 3, 12, false},
        {Band(3, 28), 124, 8, 4, 0, false},
        {Band(1, 31), 131, 8, 0, 1, false},
        {Band(3, 24), 151, 0, 4, 7, false}}},
      // Stage 34: scaffolds hang in two gaps (columns 57-59 and 121-123),
      // the first intact (it bursts and leaves its uprights), the second
      // already collapsing; flyer generators A and B high over scenes 2 and
      // 3; a ground generator C short of x 4480 on the floor of scene 3 and
      // one beyond it (column 142, x 4560) in scene 5, both sending their
      // troops left toward the mech.
      {34, "___c__=_/_ _\\_F_#_b_A_c_V_=_G_F_#_c__=_^_v_____", 0,
       {{Band(1, 27), 58, -1, 0, 0, false},
        {Band(1, 27), 122, -1, 0, 1, false},
        {Band(1, 24), 40, 7, 0, 2, false},
        {Band(1, 25), 66, 7, 0, 2, false},
        {Band(1, 26), 90, 0, 0, 2, false},
        {Band(1, 26), 142, 0, 0, 2, false}}},
      // Stage 35 (see Stage35Arena): the giant walker's arena from the start
      // (scene 1, no standard enemy), on ground whose top is y 576, the
      // walker waiting deep under it; past its gate the AREA's enemies on
      // the way to the goal.
      {35, "___________" "_/_=_ _\\_A_V_b__", 0, Stage35Arena(), kStage35Rows, kStage35Floor, 2,
       kStage35Floor, {}, 6, {kStage35GateCol + 2, 58, 70, 82, 94}, kStage35ViewRows},
      // Stage 36: the stage-12 departure again, on the AREA's ground.
      {36, "________/_c_=_ _A_b_^_c_\\_p_G_V__#_v__", 0,
       {{Band(1, 24), 12, 0, 1, -1, false}, {Band(1, 25), 13, 0, 1, -1, false}}, 14, 12, 2},
      // AREA 4: the fortress.
      // Stage 37 rides the carrier (see BuildCarrierBattle): the near
      // carrier in the deck's middle, the wave spawner high over the deck;
      // the rest of the set (directors, far carrier, the battle behind, the
      // waves, the gunship, its troopers and the boss) is theirs to spawn.
      {37, "", 0,
       {{Band(1, 24), kCarrierCol, kCarrierRow, 1, 0, false},
        {Band(1, 30), kCarrierStartCol, kCarrierSpawnerRow, 1, -1, false}},
       kCarrierBattleRows, kCarrierDeckRow},
      // Stage 38 (see Stage38Fortress and Stage38Terrain), on a map 24 rows
      // tall: the course comes down to row 20 (its top at y 640) by column
      // 120 and runs flat through the arena (columns 131-151) before the
      // fortress wall and on to x 7520, where the broken wall lets the view
      // go; the AREA's enemies keep to the first two scenes, scene 3 is the
      // arena and the way beyond lies open.
      {38, "___=_ _\\_#__b_=V__#_A_\\__V___V" "_________" "__=__b___=_____b____", 0,
       Stage38Fortress(), kStage38Rows, kCourseStartFloor, 1, kStage38ArenaFloor, {}, 2,
       {60, kStage38ArenaSceneCol, 160, 190, 215}},
      // Stage 39 (see Stage39Arena): the walker's arena on its floor of six
      // breakable blocks from the start (scene 1, no standard enemy), its
      // top at y 576; past the gate the AREA's enemies on the way to the
      // goal.
      {39, "________/_=_\\__b_A_#=_V__ _#_=__^_v_________", 0, Stage39Arena(), kCourseRows, kStage39Floor, 2,
       kCourseLowestFloor, {}, 6, {kStage39GateCol + 2, 60, 90, 120, 150}},
      // Stage 40: the ride down the diagonal shaft (see BuildStaircaseDescent):
      // the lift's deck level with the start floor (seven rows above the
      // slope under it), flyers over the start, flyers and a diving drone
      // where the second scene begins, a flyer over the landing and the gate
      // 8 columns into it, and the must-kill drone whose end opens the gate,
      // entering over the shaft's foot as the deck nears its stop (scene 4),
      // so that it hovers over the mech standing there and dives; heights
      // count from the ground under them.
      {40, "", 0,
       {{Band(3, 24), kStaircaseDeckCol, 7, 1, 0, false},
        {Band(1, 26), 127, 1, 3, 0, false},
        {Band(2, 25), 40, 25, 1, -1, false},
        {Band(2, 25), 46, 30, 1, -1, false},
        {Band(2, 25), 74, 25, 2, -1, false},
        {Band(2, 25), 80, 22, 2, -1, false},
        {Band(2, 27), 78, 17, 2, -1, false},
        {Band(2, 25), 114, 16, 3, -1, false},
        {Band(2, 27), 103, 8, 4, -1, true}},
       kStaircaseRows, kStaircaseStartFloor},
      // Stage 41, on a map 29 rows tall: the lift waits at the top of a
      // deep shaft (columns 70-73) on the floor it writes there, level with
      // the way in (row 13), and carries the mech 13 rows down to the lower
      // landing (row 26), where its place becomes ground; it enters with
      // scene 2, long before the mech comes near. The spawners stand on the
      // lower landing in scene 4 and send their waves left toward the mech:
      // A high over the floor, B and C on it, C's second wave led by a heavy
      // walker.
      {41, "____=_ _#_b_/\\_c_DU___=_#_ _A_V__b______", 0,
       {{Band(1, 24), kStage41LiftCol, -14, 2, -1, false},
        {Band(1, 25), 88, 7, 4, 2, false},
        {Band(1, 26), 94, 0, 4, 2, false},
        {Band(1, 27), 100, 0, 4, 2, false}},
       kStage41Rows, kStage41TopFloor, 1, kStage41LowerLanding},
      // Stage 42: the final boss's arena at the shaft's foot (see
      // BuildFinalBossArena); its set pieces give their cells directly:
      // the boss lift in the shaft under the floor, the two shutter halves
      // over it (each 6 columns wide, level with the floor), the walker
      // standing on the floor's level above the lift, the gate in the wall's
      // face and the flight's director, all there from the start.
      {42, "", 0,
       {{Band(1, 34), kFinalBossLiftCol, kFinalBossLiftRow, 1, -1, false},
        {Band(1, 34), kFinalBossShaftFirstCol + 2, kFinalBossFloor, 1, 1, false},
        {Band(1, 34), kFinalBossShaftFirstCol + 8, kFinalBossFloor, 1, 2, false},
        {Band(1, 24), kFinalBossLiftCol + 1, kFinalBossFloor - 1, 1, -1, false},
        {Band(1, 28), kFinalBossGateCol, kFinalBossGateRow, 1, 1, false},
        {Band(1, 29), 10, kFinalBossFloor - 7, 1, -1, false}},
       kFinalBossRows, kFinalBossFloor},
      // Stage 43: the closing scene, over a course the hidden mech never
      // walks (flat under the view), nothing of the AREA in scene 1. The map is 16 rows tall, its
      // floor's top at y 448, and the view sees down to y 416, so the view
      // lies at y 16-416 and no terrain shows over the scene (the noise
      // screen covers all of it). The wreck hangs high in the view (x 464, y 80:
      // 64 px above its cell once set up, y 16) and falls, drifting left, to
      // crash under the view's middle; the escaping mech stands to its right
      // above the city's roofs (x 528, y 144 once set up; 128 px further
      // left and 32 higher on HARD and INSANE) and flies off down to the
      // left.
      {43, "______ _/_#_\\__b__A_=V_#_G__=_^_v__#_________", 0,
       {{Band(1, 24), 14, 11, 1, -1, false}, {Band(3, 25), 16, 8, 1, -1, false}}, 16, 14, 2,
       kCourseLowestFloor, {}, 6, {}, 13},
  };
  return layouts;
}

const StageLayout* FindStageLayout(int stage) {
  for (const StageLayout& layout : StageLayouts()) {
    if (layout.stage == stage) return &layout;
  }
  return nullptr;
}

bool StageHasEasyMap(int stage) {
  switch (stage) {
    case 2: case 3: case 4: case 5: case 6: case 8: case 10: case 14: case 16: case 18:
    case 19: case 20: case 23: case 25: case 26: case 27: case 30: case 31: case 32: case 33:
    case 34: case 38: case 40: case 41:
      return true;
    default:
      return false;
  }
}

const std::vector<CourseEnemyKind>& AreaCourseEnemies(int area) {
  using enum CoursePlacement;
  // Troopers and walkers in band 1, flyers in band 2 (drawn over the
  // player), background spawners in band 0; the floor mine (15, which has
  // no picture in the fourth AREA) and the item placer (23) behave alike in
  // every AREA.
  static const std::vector<CourseEnemyKind> kAreas[4] = {
      {{Band(1, 0), Ground}, {Band(1, 1), Ground}, {Band(2, 7), Air}, {Band(1, 3), Ground},
       {Band(1, 6), Ground}, {Band(1, 23), Ground}, {Band(1, 2), Ground}, {Band(2, 10), Air},
       {Band(1, 5), Ground}, {Band(1, 8), Ground}, {Band(1, 16), Ground}, {Band(1, 15), Ground},
       {Band(1, 4), Ground}, {Band(2, 11), Air}},
      {{Band(1, 1), Ground}, {Band(1, 9), Ground}, {Band(2, 7), Air}, {Band(1, 3), Ground},
       {Band(1, 6), Ground}, {Band(1, 23), Ground}, {Band(1, 2), Ground}, {Band(2, 10), Air},
       {Band(1, 5), Ground}, {Band(1, 8), Ground}, {Band(1, 16), Ground}, {Band(2, 17), Air},
       {Band(1, 18), Ground}, {Band(1, 15), Ground}, {Band(1, 19), Ground}, {Band(1, 14), Ground}},
      {{Band(1, 1), Ground}, {Band(1, 4), Ceiling}, {Band(2, 7), Air}, {Band(1, 3), Ground},
       {Band(1, 6), Ceiling}, {Band(1, 23), Ground}, {Band(1, 2), Ground}, {Band(2, 11), Air},
       {Band(1, 5), Ground}, {Band(1, 8), Ground}, {Band(1, 10), Ceiling}, {Band(1, 9), Ground},
       {Band(0, 0), Air}, {Band(1, 15), Ground}, {Band(1, 14), Ground}},
      {{Band(1, 0), Ground}, {Band(1, 1), Ground}, {Band(2, 7), Air}, {Band(1, 5), Ground},
       {Band(1, 3), Ground}, {Band(1, 23), Ground}, {Band(1, 8), Ground}, {Band(2, 9), Air},
       {Band(1, 6), Ground}, {Band(1, 2), Ground}, {Band(2, 10), Air}, {Band(1, 4), Ground},
       {Band(1, 11), Ground}},
  };
  return kAreas[std::clamp(area, 0, 3)];
}

int NearSkylineFirstRow(int chipRows) { return std::clamp(chipRows - 3, 0, 5); }

int NearGirdersFirstRow(int chipRows) {
  const int first = NearSkylineFirstRow(chipRows) + 3;
  return first + kNearGirderRows <= chipRows ? first : -1;
}
// Stage 27 escapes from the base into the open sky, where the drifting
// platforms fly: the sky stands behind the whole stage.
bool NearSceneryFillsTheView(int stage) {
  return stage == 20 || stage == 21 || stage == 22 || stage == 27;
}

// ---- building a course ------------------------------------------------------------

namespace {

// A course of its own shape, `cols` wide (and the run-out beyond them) and
// `rows` tall, left toward the right.
StageCourse OpenCourse(int stage, bool easy, int cols, int rows) {
  StageCourse course;
  course.stage = stage;
  course.easy = easy;
  course.end = cols;
  course.width = cols + kCourseRunoutCols;
  course.height = rows;
  course.exitDirection = 0;
  return course;
}

struct Builder {
  StageCourse& course;
  std::vector<int> shape;    // layer 3 tile shapes, row-major
  std::vector<int> marker;   // layer 3 markers, -1 none
  std::vector<int> terrain;  // layer 1 chips, -1 none
  std::vector<int> back;     // layer 0 chips, -1 none
  std::vector<int> enemy;    // layer 2: spawn code, -1 none
  std::vector<int> hint;     // layer 4 codes, -1 none
  std::vector<int> ceilingRow;  // per column: row of the overhang's lowest cell, -1 none
  // Per column of a lift shaft: the floor row of its lower landing, -1 none.
  std::vector<int> shaftLanding = {};

  // Empty layers for the course's width and height.
  void Allocate() {
    const size_t cells = static_cast<size_t>(course.width) * course.height;
    shape.assign(cells, kEmptyTile);
    marker.assign(cells, -1);
    terrain.assign(cells, -1);
    back.assign(cells, -1);
    enemy.assign(cells, -1);
    hint.assign(cells, -1);
    ceilingRow.assign(static_cast<size_t>(course.width), -1);
    shaftLanding.assign(static_cast<size_t>(course.width), -1);
    course.floorRow.assign(static_cast<size_t>(course.width), -1);
  }

  int W() const { return course.width; }
  int H() const { return course.height; }
  size_t At(int col, int row) const { return static_cast<size_t>(row) * W() + col; }
  bool Inside(int col, int row) const { return col >= 0 && row >= 0 && col < W() && row < H(); }

  void Fail(const std::string& why) {
    if (course.error.empty()) course.error = "stage " + std::to_string(course.stage) + ": " + why;
  }

  void SetShape(int col, int row, int s) {
    if (!Inside(col, row)) return;
    shape[At(col, row)] = s;
    terrain[At(col, row)] = s == kEmptyTile ? -1 : s;
  }

  // A column whose floor's top row is `top` (solid from there down).
  void FloorColumn(int col, int top) {
    for (int row = top; row < H(); ++row) SetShape(col, row, kFullBlock);
    for (int row = top + 1; row < H(); ++row) terrain[At(col, row)] = kDeepGroundChip;
    course.floorRow[static_cast<size_t>(col)] = top;
  }

  // A column with a slope cell of `s` in row `row` and solid ground below.
  void SlopeColumn(int col, int row, int s) {
    FloorColumn(col, row + 1);
    if (Inside(col, row + 1)) terrain[At(col, row + 1)] = kDeepGroundChip;
    SetShape(col, row, s);
    course.floorRow[static_cast<size_t>(col)] = -1;  // no flat footing here
  }

  void GapColumn(int col) { course.floorRow[static_cast<size_t>(col)] = -1; }

  // A column of a deep shaft: open down to a floor in the map's last row
  // (a marker there is never solid); set pieces in it count their height
  // from the level above, as in a lift shaft.
  void DeepShaftColumn(int col, int level) {
    FloorColumn(col, H() - 1);
    GapColumn(col);
    shaftLanding[static_cast<size_t>(col)] = level;
  }

  // Markers share layer 3 with the tile shapes: a marker cell is never solid
  // (its terrain chip still draws, so a marker buried in the ground shows
  // as ground). Two markers never share a cell.
  void Mark(int col, int row, int code) {
    if (!Inside(col, row)) {
      Fail("marker " + std::to_string(code) + " outside the map");
      return;
    }
    if (marker[At(col, row)] >= 0) {
      Fail("markers " + std::to_string(marker[At(col, row)]) + " and " + std::to_string(code) +
           " in one cell");
      return;
    }
    marker[At(col, row)] = code;
  }

  // The camera's bounds: from the map's top-left cell to the cell
  // (rightCol, bottomRow), both holding their markers.
  void MarkBounds(int rightCol, int bottomRow) {
    Mark(0, 0, kMarkBoundsTopLeft);
    Mark(rightCol, bottomRow, kMarkBoundsBottomRight);
    course.bounds = {0, 0, (rightCol + 1) * 32, (bottomRow + 1) * 32};
  }

  // Scene `i`'s trigger: the cells from (c1, r1) to (c2, r2), both included.
  void MarkSceneTrigger(int i, int c1, int r1, int c2, int r2) {
    Mark(c1, r1, kMarkSceneTrigger + 2 * i);
    Mark(c2, r2, kMarkSceneTrigger + 2 * i + 1);
    course.triggers[i] = {c1 * 32, r1 * 32, (c2 + 1) * 32, (r2 + 1) * 32};
  }

  // Six scenes side by side over the whole height, scene i from column
  // edges[i] up to the column before edges[i + 1].
  void MarkScenesSideBySide(const int (&edges)[7]) {
    for (int i = 0; i < 6; ++i) MarkSceneTrigger(i, edges[i], 0, edges[i + 1] - 1, H() - 1);
  }

  // The start: standing in column `col` on the floor whose top is row
  // `floorRow`, aiming right (0) or left (512).
  void MarkStart(int col, int floorRow, int16_t aim = 0) {
    course.start = {static_cast<int16_t>(col), static_cast<int16_t>(floorRow - 1)};
    course.startAim = aim;
    Mark(col, floorRow - 1, kMarkStart);
    if (Inside(col, floorRow - 1)) hint[At(col, floorRow - 1)] = aim == 0 ? kHintAimRight : kHintAimLeft;
  }

  bool BuildTerrain(const char* letters, int startFloor = kCourseStartFloor,
                    int lowestFloor = kCourseLowestFloor) {
    int level = startFloor;
    // The last row stays deep ground under any floor: the corners of the
    // bounds and the triggers are marked in it, and a marker is never solid.
    const int lowest = std::min(lowestFloor, H() - 2);
    const auto clampLevel = [&](int wanted) {
      if (wanted < kCourseHighestFloor || wanted > lowest) {
        Fail("the floor leaves rows " + std::to_string(kCourseHighestFloor) + "-" +
             std::to_string(lowest));
        return level;
      }
      return wanted;
    };
    const int segments = static_cast<int>(std::char_traits<char>::length(letters));
    for (int s = 0; s < segments; ++s) {
      const int c0 = s * kCourseSegmentWidth;
      switch (letters[s]) {
        case '_':
          for (int i = 0; i < 4; ++i) FloorColumn(c0 + i, level);
          break;
        case ' ':
          FloorColumn(c0, level);
          GapColumn(c0 + 1);
          GapColumn(c0 + 2);
          FloorColumn(c0 + 3, level);
          break;
        case 'G':
          FloorColumn(c0, level);
          for (int i = 1; i < 4; ++i) GapColumn(c0 + i);
          break;
        case 'b':
          FloorColumn(c0, level);
          for (int i = 1; i < 3; ++i) {
            GapColumn(c0 + i);
            SetShape(c0 + i, level, kOneWay);
          }
          FloorColumn(c0 + 3, level);
          break;
        case '/': {
          const int row = level - 1;
          const int shapes[4] = {8, 9, 10, 11};
          for (int i = 0; i < 4; ++i) SlopeColumn(c0 + i, row, shapes[i]);
          level = clampLevel(level - 1);
          break;
        }
        case 'A':
          SlopeColumn(c0, level - 1, 4);
          SlopeColumn(c0 + 1, level - 1, 5);
          level = clampLevel(level - 1);
          FloorColumn(c0 + 2, level);
          FloorColumn(c0 + 3, level);
          break;
        case '^':
          SlopeColumn(c0, level - 1, 2);
          SlopeColumn(c0 + 1, level - 2, 2);
          SetShape(c0 + 1, level - 1, kFullBlock);
          terrain[At(c0 + 1, level - 1)] = kDeepGroundChip;
          level = clampLevel(level - 2);
          FloorColumn(c0 + 2, level);
          FloorColumn(c0 + 3, level);
          break;
        case '\\': {
          const int shapes[4] = {12, 13, 14, 15};
          for (int i = 0; i < 4; ++i) SlopeColumn(c0 + i, level, shapes[i]);
          level = clampLevel(level + 1);
          break;
        }
        case 'V':
          SlopeColumn(c0, level, 6);
          SlopeColumn(c0 + 1, level, 7);
          level = clampLevel(level + 1);
          FloorColumn(c0 + 2, level);
          FloorColumn(c0 + 3, level);
          break;
        case 'v':
          SlopeColumn(c0, level, 3);
          SlopeColumn(c0 + 1, level + 1, 3);
          level = clampLevel(level + 2);
          FloorColumn(c0 + 2, level);
          FloorColumn(c0 + 3, level);
          break;
        case '=':
          for (int i = 0; i < 4; ++i) {
            FloorColumn(c0 + i, level);
            SetShape(c0 + i, level - 3, kOneWay);
            back[At(c0 + i, level - 2)] = kBackFrameChip;
            back[At(c0 + i, level - 1)] = i == 0 || i == 3 ? kBackPillarChip : kBackFrameChip;
          }
          break;
        case 'p': {
          const int shapes[4] = {40, 41, 42, 43};
          for (int i = 0; i < 4; ++i) {
            FloorColumn(c0 + i, level);
            SetShape(c0 + i, level - 3, shapes[i]);
            back[At(c0 + i, level - 1)] = kBackPillarChip;
          }
          break;
        }
        case '#':
          FloorColumn(c0, level);
          FloorColumn(c0 + 1, level - 2);
          FloorColumn(c0 + 2, level - 2);
          FloorColumn(c0 + 3, level);
          break;
        case 'c': {
          const int bottom = level - 5;
          if (bottom < 2) Fail("an overhang too high");
          for (int i = 0; i < 4; ++i) {
            FloorColumn(c0 + i, level);
            for (int row = 1; row < bottom; ++row) {
              SetShape(c0 + i, row, kFullBlock);
              terrain[At(c0 + i, row)] = kDeepGroundChip;
            }
            SetShape(c0 + i, bottom, i == 0 ? 18 : i == 3 ? 19 : kFullBlock);
            if (i == 1 || i == 2) terrain[At(c0 + i, bottom)] = kCeilingChip;
            if (i == 1 || i == 2) ceilingRow[static_cast<size_t>(c0 + i)] = bottom;
          }
          break;
        }
        case 'R': {
          // A ceiling crusher's bay: it hangs in the eighth row above the
          // floor, 224 px over the row it lands in, just under this roof.
          const int bottom = level - kCourseCrusherRoofRows;
          if (bottom < 2) Fail("a crusher roof too high");
          for (int i = 0; i < 4; ++i) {
            FloorColumn(c0 + i, level);
            for (int row = 1; row <= bottom; ++row) {
              SetShape(c0 + i, row, kFullBlock);
              terrain[At(c0 + i, row)] = kDeepGroundChip;
            }
            if (bottom >= 1) terrain[At(c0 + i, bottom)] = kCeilingChip;
          }
          break;
        }
        case 'E':
          // An elevator shaft: three columns of floor where the lift rests
          // (its deck flush with the floor), then the wall it climbs.
          for (int i = 0; i < 3; ++i) FloorColumn(c0 + i, level);
          level = clampLevel(level - kCourseElevatorRise);
          FloorColumn(c0 + 3, level);
          break;
        case 'L':
          for (int i = 0; i < 4; ++i) {
            FloorColumn(c0 + i, H() - 2);
            GapColumn(c0 + i);  // no footing for the standard enemies
            shaftLanding[static_cast<size_t>(c0 + i)] = level;
          }
          break;
        case 'T':
          level = clampLevel(kCourseLiftLandingRow);
          for (int i = 0; i < 4; ++i) FloorColumn(c0 + i, level);
          break;
        case 'O':
          for (int i = 0; i < 4; ++i) {
            GapColumn(c0 + i);
            shaftLanding[static_cast<size_t>(c0 + i)] = level;
          }
          break;
        case 'F':
          // A foothold's gap: the segment's first column is floor, the other
          // three open, the level unchanged; set pieces in them at height -1
          // stand in the floor row (a foothold in the third spans the gap).
          FloorColumn(c0, level);
          for (int i = 1; i < 4; ++i) {
            GapColumn(c0 + i);
            shaftLanding[static_cast<size_t>(c0 + i)] = level;
          }
          break;
        case 'H':
          FloorColumn(c0, level);
          for (int i = 1; i < 4; ++i) {
            GapColumn(c0 + i);
            shaftLanding[static_cast<size_t>(c0 + i)] = level;
          }
          level = clampLevel(level - kCourseHoistRise);
          break;
        case 'D':
          // The upper edge of a deep shaft: two columns of floor, then the
          // shaft's first two columns.
          for (int i = 0; i < 2; ++i) FloorColumn(c0 + i, level);
          for (int i = 2; i < 4; ++i) DeepShaftColumn(c0 + i, level);
          break;
        case 'S':
          for (int i = 0; i < 4; ++i) DeepShaftColumn(c0 + i, level);
          break;
        case 'U':
          // The deep shaft's last two columns, then its lower landing, level
          // with the deck of a lift come to rest on the shaft's floor; the
          // course goes on down there, below the usual lowest floor.
          for (int i = 0; i < 2; ++i) DeepShaftColumn(c0 + i, level);
          level = H() - 3;
          for (int i = 2; i < 4; ++i) FloorColumn(c0 + i, level);
          break;
        case 'Y':
          // A walker's trench: open down to a floor in the map's last row
          // but one (the markers of the last row never make a hole in it),
          // the level unchanged; set pieces in it at height -1 stand in the
          // floor row (a walkway of bridge spans over it).
          for (int i = 0; i < 4; ++i) {
            FloorColumn(c0 + i, H() - 2);
            GapColumn(c0 + i);
            shaftLanding[static_cast<size_t>(c0 + i)] = level;
          }
          break;
        case 'K':
          // A stretch of train: the cars placed over it write their roofs
          // into the floor's row as they enter; the running ground a row
          // lower is solid but not drawn (the scenery shows it).
          for (int i = 0; i < 4; ++i) {
            FloorColumn(c0 + i, level);
            SetShape(c0 + i, level, kEmptyTile);
            for (int row = level + 1; row < H(); ++row) terrain[At(c0 + i, row)] = -1;
          }
          break;
        default:
          Fail(std::string("unknown terrain letter '") + letters[s] + "'");
          for (int i = 0; i < 4; ++i) FloorColumn(c0 + i, level);
          break;
      }
    }
    return course.error.empty();
  }

  int SceneOfColumn(int col) const {
    for (int i = 5; i >= 0; --i) {
      if (col * 32 >= course.triggers[i].x1) return i + 1;
    }
    return 1;
  }

  bool CellFree(int col, int row) const {
    return Inside(col, row) && shape[At(col, row)] == kEmptyTile && marker[At(col, row)] < 0 &&
           enemy[At(col, row)] < 0 && hint[At(col, row)] < 0;
  }

  // The nearest column at or left of `col` (then right of it) with a flat
  // floor and a free cell `height` rows above it, within [lo, hi).
  int FindFooting(int col, int height, int lo, int hi) const {
    for (int d = 0; d < hi - lo; ++d) {
      for (int sign : {-1, 1}) {
        const int c = col + sign * d;
        if (c < lo || c >= hi) continue;
        const int floor = course.floorRow[static_cast<size_t>(c)];
        if (floor >= 0 && CellFree(c, floor - 1 - height)) return c;
      }
    }
    return -1;
  }

  // A set piece at its column when the floor there is flat, else at the
  // nearest flat footing between the start and the goal.
  void PlaceSetPiece(const SetPiece& piece) {
    const int W = course.end;
    int col = piece.col < 0 ? W + piece.col : piece.col;
    // A piece may stand in the run-out past the camera's bound only where
    // its column counts from a landing (no footing is searched there).
    const bool inRunout = col >= W && col < course.width && shaftLanding[static_cast<size_t>(col)] >= 0;
    if (col < 0 || (col >= W && !inRunout)) {
      Fail("set piece " + std::to_string(piece.spawnCode) + " outside the map");
      return;
    }
    const int landing = shaftLanding[static_cast<size_t>(col)];
    if (landing < 0) col = FindFooting(col, piece.height, kCourseStartCol + 2, W - kCourseGoalCols);
    if (col < 0) {
      Fail("no footing for set piece " + std::to_string(piece.spawnCode));
      return;
    }
    const int row = (landing >= 0 ? landing : course.floorRow[static_cast<size_t>(col)]) - 1 -
                    piece.height;
    const int scene = piece.scene > 0 ? piece.scene : SceneOfColumn(col);
    PlaceEnemy(col, row, piece.spawnCode, scene, piece.param, piece.mustKill, piece.verticalVariant);
  }

  void PlaceEnemy(int col, int row, int16_t code, int scene, int param, bool mustKill,
                  bool verticalVariant = false) {
    if (!CellFree(col, row)) {
      Fail("no room for enemy " + std::to_string(code) + " at column " + std::to_string(col));
      return;
    }
    if (mustKill && param > 0) {
      Fail("a must-kill enemy cannot carry a parameter");
      return;
    }
    enemy[At(col, row)] = code;
    hint[At(col, row)] = verticalVariant ? scene + kHintVerticalScene : scene;
    if (mustKill) {
      Mark(col, row, kMarkMustKill);
    } else if (param >= 16 && param <= 19) {
      Mark(col, row, kMarkParamUpper + param - 16);
    } else if (param > 0 && param <= 15) {
      Mark(col, row, kMarkParam + param);
    }
    course.enemies.push_back({static_cast<int16_t>(col), static_cast<int16_t>(row), code,
                              static_cast<int8_t>(scene), static_cast<int8_t>(param), mustKill,
                              verticalVariant});
  }
};

// Stage 26's terrain for its set pieces, before they are placed: the cells
// of the floor hatches, the wall hatches and the end wall count their
// heights from the floor, as in a shaft, and the cells in the ground are
// opened (their pictures kept: each hatch writes its cell back). The end
// wall's cell lies two rows into the ground in the run-out's second column
// (x 3248, y 592): its first break opens the floor's two rows over the six
// columns 97-102, where the wall bars the way out, and its second break the
// rows 5 and 6 over columns 93-98, where the wall leans back over the goal;
// the goal's columns 95 and 96 stay open to the mech.
void Stage26Terrain(Builder& b) {
  for (const int col : {kStage26PitFirstCol, kStage26PitLastCol, kStage26CeilingHatchCol,
                        kStage26FloorHatchCol, kStage26EndWallCol}) {
    b.shaftLanding[static_cast<size_t>(col)] = kCourseStartFloor;
  }
  const auto open = [&](int col, int row) { b.shape[b.At(col, row)] = kEmptyTile; };
  const int ceiling = b.ceilingRow[static_cast<size_t>(kStage26CeilingHatchCol)];
  if (ceiling < 0 || b.course.floorRow[static_cast<size_t>(kStage26FloorHatchCol)] < 0) {
    b.Fail("no ceiling or floor for the wall hatches");
    return;
  }
  open(kStage26CeilingHatchCol, ceiling);
  open(kStage26FloorHatchCol, kCourseStartFloor);
  // Neither the hatch's cell nor the wall's columns are a floor to stand
  // things on (the wall bars the run-out until it collapses).
  b.course.floorRow[static_cast<size_t>(kStage26FloorHatchCol)] = -1;
  const int wallRow = kCourseStartFloor + kStage26EndWallDepth;
  constexpr int kWallTop = 2;
  for (int col = kStage26EndWallCol - 8; col <= kStage26EndWallCol + 1; ++col) {
    const int bottom = col >= kStage26EndWallCol - 4 ? wallRow - 3 : wallRow - 12;
    for (int row = kWallTop; row <= bottom; ++row) {
      b.SetShape(col, row, kFullBlock);
      if (row > kWallTop && row < bottom) b.terrain[b.At(col, row)] = kDeepGroundChip;
    }
  }
  for (int col = kStage26EndWallCol - 4; col <= kStage26EndWallCol + 1; ++col) {
    b.course.floorRow[static_cast<size_t>(col)] = -1;
  }
  open(kStage26EndWallCol, wallRow);
}

// Stage 38's fortress wall stands on the arena's floor as a block of three
// columns and three rows (its picture drawn over them: the cells carry no
// chip), six rows up to the wall's cell; the trooper robots come out through
// the gate of two rows under it. The broken wall clears the block but its
// lower right cell.
void Stage38Terrain(Builder& b) {
  const int wallRow = kStage38ArenaFloor - 1 - kStage38WallHeight;
  for (int col = kStage38WallCol; col < kStage38WallCol + 3; ++col) {
    for (int row = wallRow + 1; row <= wallRow + 3; ++row) {
      b.SetShape(col, row, kFullBlock);
      b.terrain[b.At(col, row)] = -1;
    }
  }
}

// Stage 39's floor of blocks is open below: under the blocks' three rows
// the map's last row is left empty, so that what falls through a broken
// block falls out of the world. Each block's own cell is left open for it
// (it makes its nine cells solid as it is set up; its picture stays) and
// counts its height from the floor, as in a shaft, so that the first two
// stand by the start.
void Stage39Terrain(Builder& b) {
  for (int i = 0; i < kStage39Blocks; ++i) {
    b.shaftLanding[static_cast<size_t>(3 * i)] = kStage39Floor;
    b.shape[b.At(3 * i, kStage39BlockRow)] = kEmptyTile;
  }
  const int lastCol = 3 * (kStage39Blocks - 1) + 1;
  for (int col = 0; col <= lastCol; ++col) {
    for (int row = kStage39BlockRow + 2; row < b.H(); ++row) {
      b.SetShape(col, row, kEmptyTile);
      b.terrain[b.At(col, row)] = -1;
    }
  }
}

// Stage 35's walker waits in the ground under the arena: its cell (deep
// enough for its body to stand hidden under the ground's top) is opened
// and counts its height from the floor, as in a shaft.
void Stage35Terrain(Builder& b) {
  b.shaftLanding[static_cast<size_t>(kStage35WalkerCol)] = kStage35Floor;
  b.shape[b.At(kStage35WalkerCol, kStage35WalkerRow)] = kEmptyTile;
}

// The map's layers from the builder's.
void WriteCourseLayers(Builder& b) {
  StageCourse& course = b.course;
  course.map = MakeFmfImage(static_cast<uint32_t>(course.width),
                            static_cast<uint32_t>(course.height), kStageMapLayers);
  for (int row = 0; row < course.height; ++row) {
    for (int col = 0; col < course.width; ++col) {
      const size_t i = b.At(col, row);
      if (b.back[i] >= 0) SetFmfImageCell(course.map, kStageLayerBack, col, row, EncodeFmfChip(b.back[i]));
      if (b.terrain[i] >= 0) {
        SetFmfImageCell(course.map, kStageLayerTerrain, col, row, EncodeFmfChip(b.terrain[i]));
      }
      if (b.enemy[i] >= 0) {
        SetFmfImageCell(course.map, kStageLayerEnemy, col, row, EncodeFmfChip(b.enemy[i] + 1));
      }
      const int code = b.marker[i] >= 0 ? b.marker[i] : b.shape[i];
      if (code > 0) SetFmfImageCell(course.map, kStageLayerMarker, col, row, EncodeFmfChip(code));
      if (b.hint[i] >= 0) SetFmfImageCell(course.map, kStageLayerHint, col, row, EncodeFmfChip(b.hint[i]));
    }
  }
}

// A near layer that fills the view: 9 rows of 64 px, so that a view 400 px
// tall scrolled at half speed over a map up to 23 rows tall never sees the
// grid wrap: five rows of the plain sky, then the sky's two rows of fall to
// the horizon and the skyline's two. The far grid stays empty.
FmfImage BuildNearBackdropScenery(int width) {
  constexpr int kPlainSkyRows = 5;
  constexpr int kHeight = kPlainSkyRows + kNearBackdropRows - 1;
  FmfImage map = MakeFmfImage(static_cast<uint32_t>(width), kHeight, kSceneryMapLayers);
  for (int r = 0; r < kHeight; ++r) {
    const int sheetRow = kNearBackdropFirstRow + std::max(0, r - (kPlainSkyRows - 1));
    for (int c = 0; c < width; ++c) {
      SetFmfImageCell(map, kSceneryLayerNear, c, r, static_cast<uint16_t>(sheetRow * 16 + c));
    }
  }
  return map;
}

// Stage 42's arena stands before the city under the night sky: the near
// grid is 28 rows of that sheet's chips (16 x 6), repeated across: the
// sheet's first row (plain sky) up to row 21, its two rows falling to the
// horizon, its three skyline rows in grid rows 24-26, where the arena's
// view sees them (the near layer moves at half the camera's pace: the
// arena's view, its top at y 2800, shows grid y 1400-1800, the skyline's
// foot just under the floor), and the last skyline row once more below.
// The flight climbs through the plain sky. The far layer is the flight's
// backdrop strip, which shows once the climb is over and the director
// empties this grid.
FmfImage BuildCitySkyScenery(int width, int sheetRows) {
  constexpr int kRows = 28;  // the scenery grid's most
  constexpr int kSkylineFirstRow = 24;
  FmfImage map = MakeFmfImage(static_cast<uint32_t>(width), kRows, kSceneryMapLayers);
  for (int r = 0; r < kRows; ++r) {
    const int sheetRow =
        std::clamp(r - (kSkylineFirstRow - NearSkylineFirstRow(sheetRows)), 0, sheetRows - 1);
    for (int c = 0; c < width; ++c) {
      SetFmfImageCell(map, kSceneryLayerNear, c, r, static_cast<uint16_t>(sheetRow * 16 + c));
    }
  }
  return map;
}

FmfImage BuildScenery(int stage) {
  // Chip sheets: 16 x 16 chips in every numbered set; stage 25 flies over
  // clouds of 16 x 7 chips; stage 42 has two far strips and 16 x 6 near chips.
  int farChips = 256, nearRows = 16;
  if (stage == 25) {
    farChips = 112;
    nearRows = 7;
  } else if (stage == 42) {
    farChips = 2;
    nearRows = 6;
  }
  const int width = 16;
  if (NearSceneryFillsTheView(stage)) return BuildNearBackdropScenery(width);
  if (stage == kFinalBossStage) return BuildCitySkyScenery(width, nearRows);
  const int height = stage == 25 ? 7 : 8;
  FmfImage map = MakeFmfImage(width, height, kSceneryMapLayers);
  const int skyline = NearSkylineFirstRow(nearRows);
  // Stages 18, 23, 26 and 40 draw no far layer and no backdrop: their near
  // layer alone stands behind the play, the wall rows of their sheet over
  // the whole grid: the girders of the building site (of the shafts' walls),
  // and on stage 26 the factory's hall (the AREA's sheet draws its hall in
  // those rows).
  const bool wallBehind =
      stage == 18 || stage == kFireClimbStage || stage == 26 || stage == kStaircaseStage;
  const int girders = wallBehind ? NearGirdersFirstRow(nearRows) : -1;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const int far = farChips >= width * height ? r * 16 + c : (r * farChips) / height;
      SetFmfImageCell(map, kSceneryLayerFar, c, r, static_cast<uint16_t>(far));
      const int nearRow = r - (height - 3);
      if (girders >= 0) {
        SetFmfImageCell(map, kSceneryLayerNear, c, r, static_cast<uint16_t>((girders + r) * 16 + c));
      } else if (nearRow >= 0) {
        SetFmfImageCell(map, kSceneryLayerNear, c, r,
                        static_cast<uint16_t>((skyline + nearRow) * 16 + c));
      }
    }
  }
  return map;
}

}  // namespace

std::vector<ClimbLedge> FireClimbLedges() {
  constexpr int kWall = 2;
  constexpr int kLedgeCols = 11;  // two columns of overlap in the shaft's middle
  std::vector<ClimbLedge> ledges;
  for (int i = 0; i < kClimbLedges; ++i) {
    const int row = kClimbStartFloor - kClimbLedgeStep * (i + 1);
    const int first = i % 2 == 0 ? kWall : kClimbShaftCols - kWall - kLedgeCols;
    ledges.push_back({static_cast<int16_t>(row), static_cast<int16_t>(first),
                      static_cast<int16_t>(first + kLedgeCols - 1)});
  }
  return ledges;
}

namespace {

// Stage 37's sky (see kCarrierBattleStage): set pieces give their cell
// (col, row) directly; one scene covers the deck and the sky round it from
// the first frame, the other five lie beyond over the ground at the foot.
StageCourse BuildCarrierBattle(const StageLayout& line, bool easy) {
  StageCourse course = OpenCourse(line.stage, easy, kCarrierBattleCols, kCarrierBattleRows);
  Builder b{course, {}, {}, {}, {}, {}, {}, {}};
  b.Allocate();
  const int W = course.end, H = course.height;

  for (int col = 0; col < course.width; ++col) {
    if (col >= kCarrierGroundFirstCol) b.FloorColumn(col, kCarrierCrashFloor);
  }
  for (int col = kCarrierDeckFirstCol; col < kCarrierDeckFirstCol + kCarrierDeckCols; ++col) {
    for (int row = kCarrierDeckRow; row <= kCarrierRow + 1; ++row) {
      b.SetShape(col, row, kFullBlock);
      b.terrain[b.At(col, row)] = -1;
    }
    course.floorRow[static_cast<size_t>(col)] = kCarrierDeckRow;
  }

  b.MarkBounds(W - 1, H - 1);
  const int edges[7] = {1, 56, 60, 64, 68, 72, W - 1};
  b.MarkScenesSideBySide(edges);
  b.MarkStart(kCarrierStartCol, kCarrierDeckRow);

  const int goalLeft = W - kCourseGoalCols;
  b.Mark(goalLeft, 0, kMarkGoalTopLeft);
  b.Mark(W - 1, kCarrierCrashFloor - 1, kMarkGoalBottomRight);
  course.goal = {goalLeft * 32, 0, W * 32, kCarrierCrashFloor * 32};

  // Checkpoints on the deck, either side of the start.
  for (int col : {kCarrierDeckFirstCol + 2, kCarrierDeckFirstCol + kCarrierDeckCols - 3}) {
    const int row = kCarrierDeckRow - 1;
    b.Mark(col, row, kMarkCheckpoint + static_cast<int>(course.checkpoints.size()));
    course.checkpoints.push_back({static_cast<int16_t>(col), static_cast<int16_t>(row)});
  }

  for (const SetPiece& piece : line.setPieces) {
    b.SetShape(piece.col, piece.height, kEmptyTile);
    b.PlaceEnemy(piece.col, piece.height, piece.spawnCode, piece.scene, piece.param, piece.mustKill);
  }
  for (size_t i = 0; i < line.items.size(); ++i) {
    const SetPiece& item = line.items[i];
    const int col = kCarrierStartCol + 4 + 3 * static_cast<int>(i);
    b.PlaceEnemy(col, kCarrierDeckRow - 1, item.spawnCode, 1, item.param, false, item.verticalVariant);
  }
  WriteCourseLayers(b);
  course.scenery = BuildScenery(course.stage);
  return course;
}

// Stage 23's climb. Its set pieces stand at their column, `height` rows
// above the start floor; a wall or ground cell is opened for one (a nozzle
// builds its wall back as it enters). Its items lie on every fourth ledge
// from the fourth (along the right wall), each a little further right than
// the one before, so that they lie left to right in their order.
StageCourse BuildFireClimb(const StageLayout& line, bool easy) {
  StageCourse course = OpenCourse(line.stage, easy, kClimbShaftCols, kClimbRows);
  Builder b{course, {}, {}, {}, {}, {}, {}, {}};
  b.Allocate();
  const int W = course.end, H = course.height;
  constexpr int kWall = 2;

  // The walls, the shaft's floor, the ledges and the top floor, which runs
  // out through the right wall.
  for (int col = 0; col < kWall; ++col) {
    b.FloorColumn(col, 0);
    b.GapColumn(col);  // no footing on the wall's top
  }
  for (int col = kWall; col < W - kWall; ++col) {
    b.FloorColumn(col, kClimbStartFloor);
    b.SetShape(col, kClimbTopFloor, kOneWay);
  }
  for (int col = W - kWall; col < course.width; ++col) b.FloorColumn(col, kClimbTopFloor);
  const std::vector<ClimbLedge> ledges = FireClimbLedges();
  for (const ClimbLedge& ledge : ledges) {
    for (int col = ledge.firstCol; col <= ledge.lastCol; ++col) b.SetShape(col, ledge.row, kOneWay);
  }

  b.MarkBounds(W - 1, H - 1);
  // One scene, the whole shaft, from the first frame.
  b.MarkSceneTrigger(0, kWall, 0, W - kWall - 1, kClimbStartFloor - 1);
  b.Mark(kWall, kClimbWakeTopRow, kMarkWakeTrigger);
  b.Mark(W - kWall - 1, kClimbWakeBottomRow, kMarkWakeTrigger + 1);

  b.MarkStart(kCourseStartCol, kClimbStartFloor);

  // The goal: the top floor's right part, where it leaves the shaft.
  const int goalLeft = W - 10;
  b.Mark(goalLeft, 0, kMarkGoalTopLeft);
  b.Mark(W - 1, kClimbTopFloor - 1, kMarkGoalBottomRight);
  course.goal = {goalLeft * 32, 0, W * 32, kClimbTopFloor * 32};

  // Checkpoints on the third and seventh ledges, along the left wall.
  for (int i : {2, 6}) {
    const ClimbLedge& ledge = ledges[static_cast<size_t>(i)];
    const int col = ledge.firstCol + 5, row = ledge.row - 1;
    b.Mark(col, row, kMarkCheckpoint + static_cast<int>(course.checkpoints.size()));
    course.checkpoints.push_back({static_cast<int16_t>(col), static_cast<int16_t>(row)});
  }

  for (const SetPiece& piece : line.setPieces) {
    const int row = kClimbStartFloor - 1 - piece.height;
    b.SetShape(piece.col, row, kEmptyTile);
    b.PlaceEnemy(piece.col, row, piece.spawnCode, piece.scene, piece.param, piece.mustKill);
  }
  for (size_t i = 0; i < line.items.size(); ++i) {
    const size_t at = 3 + 4 * i;
    if (at >= ledges.size()) {
      b.Fail("more items than ledges");
      break;
    }
    const ClimbLedge& ledge = ledges[at];
    const SetPiece& item = line.items[i];
    const int col = ledge.firstCol + 2 + 4 * static_cast<int>(i);
    b.PlaceEnemy(col, ledge.row - 1, item.spawnCode, 1, item.param, false, item.verticalVariant);
  }
  WriteCourseLayers(b);
  course.scenery = BuildScenery(course.stage);
  return course;
}

}  // namespace

int StaircaseLandingCol() {
  // The deck stands 16 px right of its cell's centre, its centre line 16 px
  // below its top; it stops at y 3088 as far right as it went down.
  const int deckX = kStaircaseDeckCol * 32 + 32;
  const int deckY = kStaircaseStartFloor * 32 + 16;
  const int stopX = deckX + (3088 - deckY);
  return (stopX + 192 + 31) / 32;
}

namespace {

StageCourse BuildStaircaseDescent(const StageLayout& line, bool easy) {
  StageCourse course = OpenCourse(line.stage, easy, kStaircaseCols, kStaircaseRows);
  Builder b{course, {}, {}, {}, {}, {}, {}, {}};
  b.Allocate();
  const int W = course.end, H = course.height;
  constexpr int kFallingSlope = 3;  // falls 32 px over its column

  // The start floor up to the deck's left end, the shaft's floor falling
  // under the deck's way to its foot, and the landing.
  const int deckLeftCol = kStaircaseDeckCol - 5;
  const int landing = StaircaseLandingCol();
  // The slope runs out at the map's foot, where the shaft ends in a pit:
  // the steps of the stopped deck hang down into it, below the map.
  const auto surfaceRow = [&](int col) {
    if (col < deckLeftCol) return kStaircaseStartFloor;
    if (col >= landing) return kStaircaseLandingFloor;
    return StaircaseSlopeRow(col);
  };
  for (int col = 0; col < course.width; ++col) {
    const int row = surfaceRow(col);
    if (col < deckLeftCol || col >= landing) {
      b.FloorColumn(col, row);
    } else if (row <= H - 2) {
      b.SlopeColumn(col, row, kFallingSlope);
    } else {
      b.GapColumn(col);
    }
  }

  b.MarkBounds(W - 1, H - 1);
  // Six scenes side by side over the whole height, as on every course: the
  // start, the shaft's middle from column 56, its foot from column 100 (the
  // landing's objects enter there), the deck's stop from column 112; the
  // later ones bring nothing.
  const int edges[7] = {1, 56, 100, 112, 130, 140, W - 1};
  b.MarkScenesSideBySide(edges);

  b.MarkStart(kCourseStartCol, kStaircaseStartFloor);
  const int goalLeft = W - 6;
  b.Mark(goalLeft, 0, kMarkGoalTopLeft);
  b.Mark(W - 1, kStaircaseLandingFloor - 1, kMarkGoalBottomRight);
  course.goal = {goalLeft * 32, 0, W * 32, kStaircaseLandingFloor * 32};

  for (const SetPiece& piece : line.setPieces) {
    const int row = surfaceRow(piece.col) - 1 - piece.height;
    b.PlaceEnemy(piece.col, row, piece.spawnCode, piece.scene, piece.param, piece.mustKill);
  }
  // The items lie on the start floor.
  for (size_t i = 0; i < line.items.size(); ++i) {
    const SetPiece& item = line.items[i];
    const int col = 6 + 3 * static_cast<int>(i);
    b.PlaceEnemy(col, kStaircaseStartFloor - 1, item.spawnCode, 1, item.param, false,
                 item.verticalVariant);
  }
  WriteCourseLayers(b);
  course.scenery = BuildScenery(course.stage);
  return course;
}

}  // namespace

namespace {

// Stage 42's arena (see kFinalBossStage).
StageCourse BuildFinalBossArena(const StageLayout& line, bool easy) {
  StageCourse course = OpenCourse(line.stage, easy, kFinalBossCols, kFinalBossRows);
  Builder b{course, {}, {}, {}, {}, {}, {}, {}};
  b.Allocate();
  const int W = course.end, H = course.height;
  // The wall's inner face draws only where the arena's view sees it: above,
  // the falling wall pieces of the flight draw it.
  constexpr int kFaceDrawnFromRow = kFinalBossFloor - 14;

  for (int col = 0; col < course.width; ++col) {
    if (col < kFinalBossWallCols) {
      b.FloorColumn(col, 0);
      b.GapColumn(col);  // no footing on the wall's top
    } else if (col >= kFinalBossShaftFirstCol && col <= kFinalBossShaftLastCol) {
      b.GapColumn(col);
    } else {
      b.FloorColumn(col, kFinalBossFloor);
    }
  }
  for (int row = 0; row < kFaceDrawnFromRow; ++row) {
    b.terrain[b.At(kFinalBossGateCol, row)] = -1;
  }
  // The gate's three cells, which it fills itself while shut.
  for (int row = kFinalBossGateRow - 1; row <= kFinalBossGateRow + 1; ++row) {
    b.SetShape(kFinalBossGateCol, row, kEmptyTile);
  }

  b.MarkBounds(W - 1, H - 1);
  // Scene 1 the arena's left part, scene 2 from column 14 to the shaft's
  // far side; scenes 3-6 are single cells at the map's top right, out of
  // reach of a mech on foot (scenes are not entered in flight).
  b.MarkSceneTrigger(0, kFinalBossWallCols, 1, kFinalBossSceneTwoCol - 1, H - 2);
  b.MarkSceneTrigger(1, kFinalBossSceneTwoCol, 1, W - 1, H - 2);
  for (int i = 2; i < 6; ++i) b.MarkSceneTrigger(i, W + 2 * i, 0, W + 2 * i + 1, 0);

  b.MarkStart(kFinalBossStartCol, kFinalBossFloor);
  // No goal to walk to: the boss's end clears the stage. Its zone lies out
  // of reach at the map's top right corner.
  const int goalLeft = course.width - kCourseGoalCols;
  b.Mark(goalLeft, 1, kMarkGoalTopLeft);
  b.Mark(course.width - 1, 2, kMarkGoalBottomRight);
  course.goal = {goalLeft * 32, 32, course.width * 32, 3 * 32};

  for (const SetPiece& piece : line.setPieces) {
    b.PlaceEnemy(piece.col, piece.height, piece.spawnCode, piece.scene, piece.param, piece.mustKill);
  }
  // The items lie on the arena's floor, on the way to the shaft.
  for (size_t i = 0; i < line.items.size(); ++i) {
    const SetPiece& item = line.items[i];
    const int col = kFinalBossStartCol + 2 + 2 * static_cast<int>(i);
    b.PlaceEnemy(col, kFinalBossFloor - 1, item.spawnCode, 1, item.param, false,
                 item.verticalVariant);
  }
  WriteCourseLayers(b);
  course.scenery = BuildScenery(course.stage);
  return course;
}

}  // namespace

StageCourse BuildStageCourse(int stage, bool easy) {
  const StageLayout* layout = FindStageLayout(stage);
  if (layout == nullptr) {
    StageCourse course;
    course.stage = stage;
    course.easy = easy;
    course.error = "no course for stage " + std::to_string(stage);
    return course;
  }
  StageLayout withItems = *layout;
  for (const CourseItem& item : CourseItems()) {
    if (item.stage == stage) withItems.items.push_back(ItemPlacer(item.itemType, item.col));
  }
  return BuildCourse(withItems, easy);
}

StageCourse BuildCourse(const StageLayout& line, bool easy) {
  if (line.stage == kFireClimbStage) return BuildFireClimb(line, easy);
  if (line.stage == kStaircaseStage) return BuildStaircaseDescent(line, easy);
  if (line.stage == kCarrierBattleStage) return BuildCarrierBattle(line, easy);
  if (line.stage == kFinalBossStage) return BuildFinalBossArena(line, easy);
  StageCourse course;
  const int stage = line.stage;
  course.stage = stage;
  course.easy = easy;
  const StageLayout* layout = &line;
  const int segments = static_cast<int>(std::char_traits<char>::length(layout->terrain));
  course.end = segments * kCourseSegmentWidth;
  course.width = course.end + kCourseRunoutCols;
  course.height = layout->rows;
  course.exitDirection = layout->exitDirection;
  if (course.end < 48 || course.width > 400) {
    course.error = "stage " + std::to_string(stage) + ": a course of 12 to 100 segments";
    return course;
  }
  if (layout->rows > 100 || layout->startFloor < kCourseHighestFloor ||
      layout->startFloor > std::min<int>(layout->lowestFloor, layout->rows - 2)) {
    course.error = "stage " + std::to_string(stage) + ": a start floor outside the map's rows";
    return course;
  }
  if (std::string(layout->terrain).substr(0, 2) != "__" ||
      std::string(layout->terrain).substr(static_cast<size_t>(segments - 2)) != "__") {
    course.error = "stage " + std::to_string(stage) + ": a course starts and ends on flat floor";
    return course;
  }

  Builder b{course, {}, {}, {}, {}, {}, {}, {}};
  b.Allocate();
  const std::string terrain =
      std::string(layout->terrain) + std::string(kCourseRunoutCols / kCourseSegmentWidth, '_');
  b.BuildTerrain(terrain.c_str(), layout->startFloor, layout->lowestFloor);

  const int W = course.end, H = course.height;

  // Camera bounds: the whole course, the run-out beyond them.
  const int viewRows = layout->viewRows > 0 ? std::min<int>(layout->viewRows, H) : H;
  b.MarkBounds(W - 1, viewRows - 1);

  // Scene triggers: six rectangles side by side over the whole height; the
  // first holds the start, so scene 1 begins on the first frame. The last
  // stops one column short of the map's corner, which holds the bounds.
  int edges[7];
  for (int i = 0; i <= 6; ++i) edges[i] = W * i / 6;
  if (!layout->sceneStarts.empty()) {
    if (layout->sceneStarts.size() != 5) b.Fail("scene starts for scenes 2 to 6");
    for (size_t i = 0; i < layout->sceneStarts.size() && i < 5; ++i) edges[i + 1] = layout->sceneStarts[i];
  }
  edges[0] = 1;
  edges[6] = W - 1;
  for (int i = 0; i < 6; ++i) {
    if (edges[i + 1] <= edges[i]) b.Fail("scenes out of order");
  }
  b.MarkScenesSideBySide(edges);

  // The start, aiming along the way out.
  b.MarkStart(kCourseStartCol, course.floorRow[kCourseStartCol],
              layout->exitDirection == 512 ? 512 : 0);

  // The goal: the last five columns, from the top down to the floor.
  const int goalLeft = W - kCourseGoalCols;
  const int endFloor = course.floorRow[static_cast<size_t>(W - 1)];
  b.Mark(goalLeft, 0, kMarkGoalTopLeft + layout->exitDirection / 256);
  b.Mark(W - 1, endFloor - 1, kMarkGoalBottomRight);
  course.goal = {goalLeft * 32, 0, W * 32, endFloor * 32};

  // Checkpoints at the starts of scenes 3 and 5 (none on the flight).
  for (int scene : {3, 5}) {
    if (stage == kFlightStage) break;
    const int col = b.FindFooting(edges[scene - 1] + 2, 0, edges[scene - 1], edges[scene]);
    if (col < 0) {
      b.Fail("no footing for a checkpoint in scene " + std::to_string(scene));
      continue;
    }
    const int row = course.floorRow[static_cast<size_t>(col)] - 1;
    b.Mark(col, row, kMarkCheckpoint + static_cast<int>(course.checkpoints.size()));
    course.checkpoints.push_back({static_cast<int16_t>(col), static_cast<int16_t>(row)});
  }

  if (stage == 26) Stage26Terrain(b);
  if (stage == 35) Stage35Terrain(b);
  if (stage == 38) Stage38Terrain(b);
  if (stage == 39) Stage39Terrain(b);

  // The stage's own set pieces first: at their column when the floor there
  // is flat, else at the nearest flat footing.
  for (const SetPiece& piece : layout->setPieces) b.PlaceSetPiece(piece);

  // Stage 19's box cars and long car stand taller than the roof row: no
  // standard enemy or item is put where they stand.
  if (stage == 19) {
    for (const PlacedEnemy& car : course.enemies) {
      if (car.spawnCode != Band(3, 24) || (car.param != 1 && car.param != 2)) continue;
      const int last = car.param == 2 ? 9 : 3;
      for (int c = car.col - 2; c <= car.col + last; ++c) course.floorRow[static_cast<size_t>(c)] = -1;
    }
  }

  // Stage 22's blocks are pictured by the terrain: ground chips over the
  // three columns of their hole, down three rows from the floor's (the cells
  // stay open; the block makes its top row solid and takes the pictures
  // away when it is smashed).
  if (stage == 22) {
    for (const PlacedEnemy& block : course.enemies) {
      if (block.spawnCode != Band(3, 24)) continue;
      for (int col = block.col - 1; col <= block.col + 1; ++col) {
        for (int row = block.row; row <= block.row + 2; ++row) {
          if (b.Inside(col, row)) b.terrain[b.At(col, row)] = row == block.row ? kFullBlock : kDeepGroundChip;
        }
      }
    }
  }

  // Standard enemies: three to a scene (two in the first, well ahead of
  // the start), taking the AREA's list in turn so that every type appears.
  const int area = stage >= 37 ? 3 : stage >= 25 ? 2 : stage >= 13 ? 1 : 0;
  const std::vector<CourseEnemyKind>& kinds = AreaCourseEnemies(area);
  size_t next = 0;
  int counted = 0;
  std::vector<int> ceilingCols;
  for (int col = 0; col < W; ++col) {
    if (b.ceilingRow[static_cast<size_t>(col)] >= 0 &&
        b.SceneOfColumn(col) >= layout->firstEnemyScene) {
      ceilingCols.push_back(col);
    }
  }
  size_t nextCeiling = 0;
  int passedOn = 0;  // the share of the scenes kept free of them
  for (int scene = 1; scene <= 6; ++scene) {
    const int lo = scene == 1 ? kCourseStartCol + 11 : edges[scene - 1];
    // The last scene with enemies takes the share of the scenes after it,
    // and keeps four columns short of the set pieces there.
    const bool lastOne = scene == layout->lastEnemyScene && scene < 6;
    const int hi = scene == 6 ? goalLeft - 2 : edges[scene] - (lastOne ? 4 : 0);
    int count = scene == 1 ? 2 : 3;
    // A scene kept free of them, or one wholly over open ground (a wide
    // pit), passes its share on.
    const bool overOpenGround = hi - lo >= 4 && scene < 6 && b.FindFooting(lo, 0, lo, hi) < 0;
    if (scene < layout->firstEnemyScene || overOpenGround) {
      passedOn += count;
      continue;
    }
    if (scene > layout->lastEnemyScene) continue;
    if (lastOne) count += 3 * (6 - scene);
    count += passedOn;
    passedOn = 0;
    if (hi - lo < 4) continue;  // a scene too short to hold enemies (small test courses)
    for (int k = 0; k < count; ++k) {
      const CourseEnemyKind kind = kinds[next % kinds.size()];
      ++next;
      // The easier map keeps every second one.
      if (easy && (counted++ % 2) == 1) continue;
      const int want = lo + (hi - lo) * (k + 1) / (count + 1);
      // A ceiling cell a set piece hangs in is passed over.
      while (kind.placement == CoursePlacement::Ceiling && nextCeiling < ceilingCols.size() &&
             !b.CellFree(ceilingCols[nextCeiling],
                         b.ceilingRow[static_cast<size_t>(ceilingCols[nextCeiling])] + 1)) {
        ++nextCeiling;
      }
      if (kind.placement == CoursePlacement::Ceiling && nextCeiling < ceilingCols.size()) {
        const int col = ceilingCols[nextCeiling++];
        const int row = b.ceilingRow[static_cast<size_t>(col)] + 1;
        b.PlaceEnemy(col, row, kind.spawnCode, b.SceneOfColumn(col), -1, false);
        continue;
      }
      const int height = kind.placement == CoursePlacement::Air ? 6 : 0;
      const int col = b.FindFooting(want, height, lo, hi);
      if (col < 0) {
        b.Fail("no room for enemy " + std::to_string(kind.spawnCode) + " in scene " +
               std::to_string(scene));
        continue;
      }
      const int row = course.floorRow[static_cast<size_t>(col)] - 1 - height;
      b.PlaceEnemy(col, row, kind.spawnCode, scene, -1, false);
    }
  }

  // The items last, so that no standard enemy gives up its place to one.
  for (const SetPiece& item : layout->items) b.PlaceSetPiece(item);

  WriteCourseLayers(b);
  course.scenery = BuildScenery(stage);
  return course;
}

}  // namespace tools
