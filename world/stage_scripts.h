// The scripted events of the stages that have one, run by the stage events
// every frame after the trigger rectangles and before the scene spawning:
// jumps out of a carrier, hazard walls that rise or advance and kill the mech
// behind their edge, forced-scroll set-ups, the flight of stage 25 and the
// booster climb of stage 42. They talk to the stage objects through
// StageEventFlags and StageScratch, whose meaning on these stages is:
//
//   7        flags[0]  a timer a stage object starts; counts up while above 0
//   13, 24   flags[0]  0 while the mech is being thrown out of the carrier,
//                      1 once it is airborne
//   18       flags[0]  as on 13; 2 (set by a stage object) leaves the stage
//   25       flags[0]  flight phase (0 before the jet lights); after the
//                      flight flags[3], [4], [1], [2] are the landing zone's
//                      left, right, top and bottom; scratch[0] the flight
//                      speed (stage objects), scratch[1] the distance flown
//   29       flags[0]  phase 0-8, flags[1] 1 when a new phase begins,
//                      flags[2] the phase the stage objects skip to
//   40       flags[0]  0 carrier jump, 1 jet burning, 2 done, -1 landed;
//                      flags[1] 0 lets a landing end the jump
//   42       flags[0]  -1 until the climb starts; flags[3] below 0 while the
//                      mech still drifts in; scratch[0] the climb speed,
//                      scratch[1] the view's top, scratch[3] the backdrop
//                      strip's scroll
#pragma once

#include <cstdint>

// Speed of the forced scroll of the scrolling stages (px per frame), which
// is also the strength of their wind.
inline constexpr double kForcedScrollSpeed = 12.8;

// The scripted events of `stage` for this frame; nothing for stages without
// a script.
void RunStageScript(int16_t stage);
