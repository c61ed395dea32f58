// Fuzzes the WAV sound reader behind LoadSound, then plays what it accepted
// through the mixer for a moment.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/sound.h"
#include "tools/fuzz/fuzz_support.h"
#include "tools/wav_writer.h"

namespace {

using fuzz_support::Check;

std::vector<fuzz_support::Seed> Seeds() {
  std::vector<int16_t> samples(40);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 1500 - 30000);
  std::string odd = tools::EncodeWav16Mono(11025, std::vector<int16_t>(3, 1234));
  // A stereo 8-bit file with an odd-sized chunk before its data.
  std::string stereo8 = "RIFF";
  const char body[] =
      "\x2F\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00\x44\xAC\x00\x00\x88\x58\x01\x00"
      "\x02\x00\x08\x00LIST\x01\x00\x00\x00\x00\x00data\x04\x00\x00\x00\x80\x7F\x00\xFF";
  stereo8.append(body, sizeof body - 1);
  return {
      {"mono16.wav", tools::EncodeWav16Mono(22050, samples)},
      {"short.wav", odd},
      {"stereo8.wav", stereo8},
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_support::PlantSeeds(*argc, *argv, Seeds());
  fuzz_support::MakeScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh mixer each time: sound handles keep counting up.
  fuzz_support::StartHeadless();
  fuzz_support::ScratchFolderScope scratch;
  fuzz_support::LoadAndMixSound("data/se.wav", data, size, true);
  return 0;
}
