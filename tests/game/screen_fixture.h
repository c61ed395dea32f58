// Running the menus and screens headless: a fresh game folder per test, the
// platform in headless mode with a frame limit, and an input script played
// by frame number. Frame f is the f-th frame a screen runs (0 the first):
// its input is what the script set for f.
//
// Glyph pictures of 1 x 1 pixel stand in for the bitmap fonts, so a test can
// read back from the draw record which texts a frame drew and where.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "core/pictures.h"
#include "core/settings.h"
#include "core/sound.h"
#include "game/startup.h"
#include "game/title_menu.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/system.h"
#include "support/headless_start.h"
#include "support/key_codes.h"
#include "support/scratch_folder.h"
#include "world/status_panel.h"

namespace screen_test {

// The rows of the CONFIG page, top to bottom.
inline constexpr int kKeyConfigRow = 0;
inline constexpr int kMouseConfigRow = 1;
inline constexpr int kPadConfigRow = 2;
inline constexpr int kSoundRow = 3;
inline constexpr int kDisplayRow = 4;

// Pad bits: bit 4 + n is button n + 1.
inline constexpr uint32_t PadButtonBit(int virtualPadIndex) { return 1u << virtualPadIndex; }

// Input by frame. Taps are spaced so that every one lands on a frame in
// which the page is running (a page ignores its first two frames).
class InputScript {
 public:
  void At(int frame, std::function<void()> action) { actions_[frame].push_back(std::move(action)); }

  // A key down for one frame at the next free frame.
  void Tap(int key) {
    const int f = next_;
    At(f, [key] { platform::SetScriptedKey(key, true); });
    At(f + 1, [key] { platform::SetScriptedKey(key, false); });
    next_ += 4;
  }
  void Taps(int key, int count) {
    for (int i = 0; i < count; ++i) Tap(key);
  }
  // A key held for `frames` frames from the next free frame.
  void Hold(int key, int frames) {
    const int f = next_;
    At(f, [key] { platform::SetScriptedKey(key, true); });
    At(f + frames, [key] { platform::SetScriptedKey(key, false); });
    next_ += frames + 4;
  }
  // Pad buttons pressed for one frame.
  void TapPad(uint32_t bits) {
    const int f = next_;
    At(f, [bits] { platform::SetScriptedPad(bits); });
    At(f + 1, [] { platform::SetScriptedPad(0); });
    next_ += 4;
  }
  // The pointer moved to (x, y) and, one frame later, the left button
  // clicked there.
  void Click(int x, int y) {
    const int f = next_;
    At(f, [x, y] { platform::SetScriptedMouse(x, y, 0); });
    At(f + 1, [x, y] { platform::SetScriptedMouse(x, y, platform::kMouseLeft); });
    At(f + 2, [x, y] { platform::SetScriptedMouse(x, y, 0); });
    next_ += 5;
  }
  void MoveMouse(int x, int y) {
    const int f = next_;
    At(f, [x, y] { platform::SetScriptedMouse(x, y, 0); });
    next_ += 4;
  }
  void Wait(int frames) { next_ += frames; }
  int NextFrame() const { return next_; }
  void SetNextFrame(int frame) { next_ = frame; }

  // Keeps the draws of frame f.
  void CaptureDraws(int frame) { captureFrames_.push_back(frame); }
  const std::vector<platform::DrawRecord>& Draws(int frame) { return captured_[frame]; }

  // Called with the number of flips so far: sets the input of that frame and
  // keeps the draws of the frame just shown when asked.
  void OnFlip(int flips) {
    for (int f : captureFrames_) {
      if (f == flips - 1) captured_[f] = platform::LastFrameDraws();
    }
    Apply(flips);
  }
  void Apply(int frame) {
    auto it = actions_.find(frame);
    if (it == actions_.end()) return;
    for (auto& action : it->second) action();
  }

 private:
  std::map<int, std::vector<std::function<void()>>> actions_;
  std::vector<int> captureFrames_;
  std::map<int, std::vector<platform::DrawRecord>> captured_;
  int next_ = 2;  // the first frame in which a freshly opened menu page reacts
};

// The character a glyph handle stands for, and whether it is the
// highlighted form.
struct Glyph {
  char character;
  bool highlighted;
  bool big;
};

class ScreenTest : public test_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScratchFolderTest::SetUp());
    std::filesystem::create_directories("Option/sav");
  }

  void TearDown() override {
    platform::StopPlatform();
    platform::UseWindowed();
    ForgetPictureHandles();
    ForgetSoundHandles();
    ScratchFolderTest::TearDown();
  }

  // Headless platform with the frame limit, the game state as a new pass of
  // the outer loop leaves it, default settings, and the script's frame 0.
  void Start(int frameLimit) {
    platform::HeadlessConfig config;
    config.frameLimit = frameLimit;
    config.recordDraws = true;
    config.onFrame = [this](int flips) { script_.OnFlip(flips); };
    ASSERT_NO_FATAL_FAILURE(test_support::StartHeadless(config));
    InitGameState();
    LoadOptions();
    SeVolume = 0;
    MusicVolume = 0;
    ResetGameStateForProgram();
    ControlConfigOpen = 0;
    LastPointerX = 0;
    LastPointerY = 0;
    platform::SetScriptedMouse(0, 0, 0);
    script_.Apply(0);
  }

  // 1 x 1 glyph pictures for the four text fonts.
  void InstallGlyphs() {
    const platform::Color white = platform::PackColor(255, 255, 255);
    glyphs_.clear();
    struct Font {
      int32_t* table;
      bool highlighted;
      bool big;
    };
    const Font fonts[4] = {{BigFontPictures, true, true},
                           {BigFont2Pictures, false, true},
                           {SmallFontPictures, true, false},
                           {SmallFont2Pictures, false, false}};
    for (const Font& font : fonts) {
      for (int c = 0; c < 96; ++c) {
        const int handle = platform::CreatePictureFromPixels(1, 1, &white);
        font.table[c] = handle;
        glyphs_[handle] = Glyph{static_cast<char>(c), font.highlighted, font.big};
      }
    }
  }

  // The text a font drew on one line: glyphs centred at y + 10 (big) or
  // y + 8 (small), from x on, one character cell each; empty cells between
  // glyphs read as spaces. `highlighted` chooses the form.
  std::string TextAt(const std::vector<platform::DrawRecord>& draws, int x, int y, bool big,
                     bool highlighted) const {
    const int advance = big ? 16 : 11;
    const int offsetX = big ? 8 : 5;
    const int offsetY = big ? 10 : 8;
    std::map<int, char> cells;
    for (const auto& d : draws) {
      if (d.op != "rotated") continue;
      auto it = glyphs_.find(d.handle);
      if (it == glyphs_.end() || it->second.big != big || it->second.highlighted != highlighted) continue;
      if (static_cast<int>(d.y) != y + offsetY) continue;
      const int dx = static_cast<int>(d.x) - (x + offsetX);
      if (dx < 0 || dx % advance != 0) continue;
      // Texts drawn over each other (a key name under "AND LEFT"): a space
      // glyph never hides a character.
      const char c = it->second.character;
      auto [cell, added] = cells.emplace(dx / advance, c);
      if (!added && c != ' ') cell->second = c;
    }
    std::string text;
    for (const auto& [cell, c] : cells) {
      while (static_cast<int>(text.size()) < cell) text += ' ';
      text += c;
    }
    return text;
  }

  std::string BigTextAt(const std::vector<platform::DrawRecord>& draws, int x, int y, bool highlighted) const {
    return TextAt(draws, x, y, true, highlighted);
  }
  std::string SmallTextAt(const std::vector<platform::DrawRecord>& draws, int x, int y,
                          bool highlighted) const {
    return TextAt(draws, x, y, false, highlighted);
  }

  InputScript script_;

 private:
  std::map<int, Glyph> glyphs_;
};

}  // namespace screen_test
