// A sound as the player hears it: played once through the mixer, headless,
// from its first frame to its last, and its level in dB under full scale.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/internal.h"
#include "platform/sound.h"

namespace test_support {

// The mixer's next `frames` stereo frames.
inline std::vector<int16_t> MixFrames(int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  platform::internal::MixAudio(out.data(), frames);
  return out;
}

// Starts the sound once and mixes it to its last frame exactly (the mixer
// must hold no other playing sound).
inline std::vector<int16_t> MixWholeSound(int handle) {
  constexpr int kFramesPerMs = platform::internal::kMixRate / 1000;
  platform::PlaySound(handle, false);
  std::vector<int16_t> out = MixFrames(std::max(0, platform::GetSoundLengthMs(handle) - 2) * kFramesPerMs);
  while (platform::IsSoundPlaying(handle)) {
    const std::vector<int16_t> frame = MixFrames(1);
    out.insert(out.end(), frame.begin(), frame.end());
  }
  return out;
}

inline double Rms(const int16_t* begin, const int16_t* end) {
  double sum = 0;
  for (const int16_t* s = begin; s != end; ++s) sum += static_cast<double>(*s) * *s;
  return std::sqrt(sum / static_cast<double>(std::max<std::ptrdiff_t>(1, end - begin)));
}

inline double RmsDbfs(const std::vector<int16_t>& samples) {
  return 20 * std::log10(Rms(samples.data(), samples.data() + samples.size()) / 32768);
}

}  // namespace test_support
