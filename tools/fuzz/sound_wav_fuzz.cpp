// Fuzzes the WAV sound reader behind LoadSound, then plays what it accepted
// through the mixer for a moment. The seeds hold every form the reader
// knows: PCM of 8 to 32 bits, float, u-law and A-law, IMA and Microsoft
// ADPCM (with short last blocks and fact chunks), and extensible headers.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/sound.h"
#include "tools/fuzz/fuzz_support.h"
#include "tools/little_endian.h"
#include "tools/wav_writer.h"

namespace {

using fuzz_support::Check;

// A WAV file of the given format chunk body and data, with a fact chunk
// when `factFrames` >= 0.
std::string Wav(const std::string& fmt, const std::string& data, int factFrames = -1) {
  std::string body = "WAVEfmt ";
  tools::PutU32(body, static_cast<uint32_t>(fmt.size()));
  body += fmt;
  if (factFrames >= 0) {
    body += "fact";
    tools::PutU32(body, 4);
    tools::PutU32(body, static_cast<uint32_t>(factFrames));
  }
  body += "data";
  tools::PutU32(body, static_cast<uint32_t>(data.size()));
  body += data;
  if (data.size() & 1) body.push_back('\0');
  std::string out = "RIFF";
  tools::PutU32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

// A format chunk body; `extra` (when given) follows its size field.
std::string Fmt(int tag, int channels, int rate, int blockAlign, int bits, const std::string* extra = nullptr) {
  std::string f;
  tools::PutU16(f, static_cast<uint32_t>(tag));
  tools::PutU16(f, static_cast<uint32_t>(channels));
  tools::PutU32(f, static_cast<uint32_t>(rate));
  tools::PutU32(f, static_cast<uint32_t>(rate * blockAlign));
  tools::PutU16(f, static_cast<uint32_t>(blockAlign));
  tools::PutU16(f, static_cast<uint32_t>(bits));
  if (extra) {
    tools::PutU16(f, static_cast<uint32_t>(extra->size()));
    f += *extra;
  }
  return f;
}

// WAVE_FORMAT_EXTENSIBLE naming `subTag` by its GUID.
std::string ExtensibleFmt(int subTag, int channels, int rate, int bits) {
  std::string extra;
  tools::PutU16(extra, static_cast<uint32_t>(bits));
  tools::PutU32(extra, channels == 2 ? 3 : 4);
  tools::PutU16(extra, static_cast<uint32_t>(subTag));
  extra += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  return Fmt(0xFFFE, channels, rate, channels * bits / 8, bits, &extra);
}

// Bytes that vary, for sample data of any form.
std::string Pattern(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(i * 73 + (i >> 3) * 29));
  return s;
}

// ADPCM blocks: each `headerBytes` header set to `header`, the rest varying.
std::string AdpcmBlocks(int blocks, int blockAlign, const std::string& header) {
  std::string data;
  for (int b = 0; b < blocks; ++b) data += header + Pattern(static_cast<size_t>(blockAlign) - header.size());
  return data;
}

std::vector<fuzz_support::Seed> Seeds() {
  std::vector<int16_t> samples(40);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 1500 - 30000);
  std::string odd = tools::EncodeWav16Mono(11025, std::vector<int16_t>(3, 1234));
  // A stereo 8-bit file with an odd-sized chunk before its data. (The string
  // is split before "data": a hex escape would take in its "da".)
  std::string stereo8 = "RIFF";
  const char body[] =
      "\x2F\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00\x44\xAC\x00\x00\x88\x58\x01\x00"
      "\x02\x00\x08\x00LIST\x01\x00\x00\x00\x00\x00" "data\x04\x00\x00\x00\x80\x7F\x00\xFF";
  stereo8.append(body, sizeof body - 1);
  // IMA ADPCM: 1 + 8 x 7 = 57 frames in a 32-byte mono block, 25 in a
  // 32-byte stereo block; the block headers hold a sample and a step index.
  std::string imaExtra;
  tools::PutU16(imaExtra, 57);
  std::string imaStereoExtra;
  tools::PutU16(imaStereoExtra, 25);
  const std::string imaHeader("\x10\x00\x20\x00", 4);
  // Microsoft ADPCM: 2 + 2 x 25 = 52 frames in a 32-byte mono block, 20 in a
  // 32-byte stereo one, with the seven standard predictor pairs.
  auto msExtra = [](int samplesPerBlock) {
    std::string e;
    tools::PutU16(e, static_cast<uint32_t>(samplesPerBlock));
    tools::PutU16(e, 7);
    const int pairs[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    for (const auto& p : pairs) {
      tools::PutU16(e, static_cast<uint16_t>(p[0]));
      tools::PutU16(e, static_cast<uint16_t>(p[1]));
    }
    return e;
  };
  const std::string msMono = msExtra(52);
  const std::string msStereo = msExtra(20);
  const std::string msMonoHeader("\x01\x20\x00\x00\x10\x00\xF0", 7);
  const std::string msStereoHeader("\x03\x05\x20\x00\x40\x00\x00\x10\x00\x08\xF0\x00\xF8\xFF", 14);
  return {
      {"pcm24.wav", Wav(Fmt(1, 2, 22050, 6, 24), Pattern(60))},
      {"pcm32.wav", Wav(Fmt(1, 1, 8000, 4, 32), Pattern(40))},
      {"float32.wav", Wav(Fmt(3, 1, 11025, 4, 32), Pattern(40))},
      {"float64.wav", Wav(Fmt(3, 2, 44100, 16, 64), Pattern(64))},
      {"ulaw.wav", Wav(Fmt(7, 1, 8000, 1, 8), Pattern(31))},
      {"alaw.wav", Wav(Fmt(6, 2, 8000, 2, 8), Pattern(30))},
      {"ima_mono.wav", Wav(Fmt(0x11, 1, 22050, 32, 4, &imaExtra), AdpcmBlocks(3, 32, imaHeader) + imaHeader + Pattern(6), 170)},
      {"ima_stereo.wav", Wav(Fmt(0x11, 2, 22050, 32, 4, &imaStereoExtra), AdpcmBlocks(2, 32, imaHeader + imaHeader))},
      {"ms_mono.wav", Wav(Fmt(2, 1, 22050, 32, 4, &msMono), AdpcmBlocks(2, 32, msMonoHeader) + msMonoHeader + Pattern(5), 110)},
      {"ms_stereo.wav", Wav(Fmt(2, 2, 22050, 32, 4, &msStereo), AdpcmBlocks(3, 32, msStereoHeader))},
      {"ext_pcm24.wav", Wav(ExtensibleFmt(1, 2, 48000, 24), Pattern(36))},
      {"ext_float.wav", Wav(ExtensibleFmt(3, 1, 22050, 32), Pattern(40))},
      {"ext_ulaw.wav", Wav(ExtensibleFmt(7, 1, 8000, 8), Pattern(20))},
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
