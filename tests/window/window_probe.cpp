// The game in a real window, writing what a player's input did to it at every
// frame, for the real-window test (real_window_test.sh) that plays it from
// outside through an X server: the stage, the pause, the aim cursor, and how
// often the keys and the left button it taps have read as pressed.
//
//   kelvarin-window-probe STATE_FILE     (run inside a game folder)
//
// The state file is replaced whole at every frame (written beside it, then
// renamed), one "name value" pair a line.
#include <cstdio>
#include <string>

#include "core/game_state.h"
#include "core/input.h"
#include "game/startup.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "support/key_codes.h"
#include "world/player.h"
#include "world/stage_load.h"

namespace {

struct Presses {
  int escape = 0, space = 0, mouseLeft = 0;
};

void CountPress(int16_t code, int& count) {
  if (GetKeyHoldCount(code) == 1) ++count;
}

// A stage is being played: loaded, in its frame loop, and the mech under the
// player's control.
bool Playing() {
  return StageResourcesLoaded == 1 && LeaveStageLoop == 0 && StageNumber > 0 &&
         StageEndState == EndState::NONE && FrameCounter >= 30 && ControlMode == 0 &&
         PlayerHp > 0;
}

void WriteState(const std::string& path, int frame, const Presses& presses) {
  const std::string temporary = path + ".tmp";
  FILE* out = std::fopen(temporary.c_str(), "w");
  if (!out) return;
  std::fprintf(out,
               "frame %d\nplaying %d\nstage %d\npaused %d\nconfined %d\npad_aim %d\n"
               "cursor_x %d\ncursor_y %d\nescape_presses %d\nspace_presses %d\n"
               "mouse_left_presses %d\n",
               frame, Playing() ? 1 : 0, StageNumber, Paused, platform::IsCursorConfined() ? 1 : 0,
               PadAimMode, CursorX, CursorY, presses.escape, presses.space, presses.mouseLeft);
  const bool written = std::fclose(out) == 0;
  if (written) std::rename(temporary.c_str(), path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s STATE_FILE\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  Presses presses;
  platform::SetWindowFrameObserver([path, &presses](int frame) {
    // One flip per frame, after the frame's input was counted.
    CountPress(kKeyEscape, presses.escape);
    CountPress(kKeySpace, presses.space);
    CountPress(kMouseLeftCode, presses.mouseLeft);
    WriteState(path, frame, presses);
  });
  return WinMain();
}
