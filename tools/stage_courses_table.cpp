// The course table: one line for each of the 43 stages (its terrain string,
// its way out, its set pieces and its shape), the stages with an easier
// map, and the standard enemies of each AREA.
#include "tools/stage_courses.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "tools/stage_courses_builder.h"
#include "world/info_markers.h"

namespace tools {

namespace {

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

}  // namespace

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

}  // namespace tools
