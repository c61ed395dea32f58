// Sound requests seen without a sound device: while a spy lives, every
// effect counts as loaded (a made-up handle) at full volume, and each
// request can be read back once.
#pragma once

#include <cstdint>

#include "core/settings.h"
#include "core/sound.h"

namespace test_support {

class SoundSpy {
 public:
  SoundSpy() {
    savedVolume_ = SeVolume;
    SeVolume = 100;
    for (int id = 0; id < kSoundEffectSlots; ++id) {
      SeHandles[id] = 5000 + id;
      SeCooldown[id] = 0;
      SeRequested[id] = 0;
    }
  }
  ~SoundSpy() {
    SeVolume = savedVolume_;
    for (int id = 0; id < kSoundEffectSlots; ++id) {
      SeHandles[id] = 0;
      SeCooldown[id] = 0;
      SeRequested[id] = 0;
    }
  }
  SoundSpy(const SoundSpy&) = delete;
  SoundSpy& operator=(const SoundSpy&) = delete;

  // Whether the effect was asked for since the last look (the cooldown is
  // cleared so every frame counts on its own).
  static bool Took(int id) {
    const bool requested = SeRequested[id] != 0;
    SeRequested[id] = 0;
    SeCooldown[id] = 0;
    return requested;
  }

 private:
  int16_t savedVolume_ = 0;
};

}  // namespace test_support
