// Writes sounds as plain PCM WAV files (16-bit, mono), the format of the
// game's sound effects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// A complete RIFF/WAVE file of the samples at the given rate. Empty string
// for a rate below 1.
std::string EncodeWav16Mono(int sampleRate, const std::vector<int16_t>& samples);

}  // namespace tools
