// Fuzzes the Ogg Vorbis sound reader behind LoadSound (music), on the input
// with its page CRCs made right and on the input as it came, then plays what
// it accepted through the mixer for a moment.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/sound.h"
#include "tools/fuzz/fuzz_support.h"
#include "tools/ogg_writer.h"

namespace {

using fuzz_support::Check;

std::vector<float> Tone(int frames, int channels) {
  std::vector<float> samples(static_cast<size_t>(frames) * channels);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.07f);
  return samples;
}

std::vector<fuzz_support::Seed> Seeds() {
  return {
      {"mono.ogg", tools::EncodeOggVorbis(22050, 1, Tone(600, 1), 0.0f)},
      {"stereo.ogg", tools::EncodeOggVorbis(44100, 2, Tone(300, 2), -0.1f)},
      // (5.1 at 22050 Hz: libvorbisenc's 5.1 setup for 44100 Hz loses an
      // allocation, which the leak check would blame on the first input.)
      {"three.ogg", tools::EncodeOggVorbis(22050, 3, Tone(300, 3), 0.0f)},
      {"surround51.ogg", tools::EncodeOggVorbis(22050, 6, Tone(300, 6), 0.0f)},
      {"surround71.ogg", tools::EncodeOggVorbis(44100, 8, Tone(300, 8), 0.0f)},
  };
}

// The input with the CRC of every whole Ogg page made right: libogg skips a
// page whose CRC is wrong, so without this nearly every mutation would only
// lose a page and never reach the decoder with what the page says.
std::vector<uint8_t> WithPageCrcsFixed(const uint8_t* data, size_t size) {
  static const std::vector<uint32_t> table = [] {
    std::vector<uint32_t> t(256);
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  std::vector<uint8_t> fixed(data, data + size);
  constexpr size_t kHeader = 27;
  size_t at = 0;
  while (fixed.size() - at >= kHeader && std::memcmp(fixed.data() + at, "OggS", 4) == 0) {
    const size_t segments = fixed[at + 26];
    if (fixed.size() - at - kHeader < segments) break;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += fixed[at + kHeader + i];
    const size_t page = kHeader + segments + body;
    if (fixed.size() - at < page) break;
    uint8_t* p = fixed.data() + at;
    std::memset(p + 22, 0, 4);
    uint32_t crc = 0;
    for (size_t i = 0; i < page; ++i) crc = (crc << 8) ^ table[((crc >> 24) & 0xFF) ^ p[i]];
    p[22] = static_cast<uint8_t>(crc);
    p[23] = static_cast<uint8_t>(crc >> 8);
    p[24] = static_cast<uint8_t>(crc >> 16);
    p[25] = static_cast<uint8_t>(crc >> 24);
    at += page;
  }
  return fixed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_support::PlantSeeds(*argc, *argv, Seeds());
  fuzz_support::MakeScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::StartHeadless();
  fuzz_support::ScratchFolderScope scratch;
  const std::vector<uint8_t> fixed = WithPageCrcsFixed(data, size);
  fuzz_support::LoadAndMixSound("data/music.ogg", fixed.data(), fixed.size(), false);
  // The bytes as they came too, when their CRCs were not all right.
  if (size > 0 && std::memcmp(fixed.data(), data, size) != 0) fuzz_support::LoadAndMixSound("data/music.ogg", data, size, false);
  return 0;
}
