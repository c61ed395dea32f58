// Seams inside the sound room: the sound file decoders. Not for game code;
// tests use it to reach the decoders directly.
//
// WAV is read in every common form: PCM of 8, 16, 24 or 32 bits, IEEE float
// of 32 or 64 bits, u-law and A-law, IMA and Microsoft ADPCM, each also under
// a WAVE_FORMAT_EXTENSIBLE header (ADPCM only under its own tag), mono or
// stereo. Ogg Vorbis is read with one to eight channels; more than two are
// folded to stereo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/internal.h"

namespace platform::snd {

// Nothing the game plays runs longer than this (in frames at the mixer's
// rate); a longer sound is a broken file.
inline constexpr int64_t kMaxSoundFrames = int64_t{internal::kMixRate} * 60 * 15;

// A decoded sound: interleaved 16-bit samples of one or two channels at the
// file's own rate.
struct DecodedSound {
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;
};

// Decoders of whole files held in memory. false (and *out untouched) for
// anything they cannot read completely: wrong magic, unsupported forms,
// truncated or inconsistent data, no samples, or more than kMaxSoundFrames
// as played (nor as stored, so a file declaring a very high rate cannot
// hold gigabytes of samples).
bool DecodeWav(const uint8_t* data, size_t size, DecodedSound* out);
bool DecodeOgg(const uint8_t* data, size_t size, DecodedSound* out);

}  // namespace platform::snd
