// Sound files: every WAV form the game reads gives the samples of the same
// sound in plain 16-bit PCM (the lossy ones the samples of an encoder
// written here, which keeps its own copy of what a decoder must rebuild),
// surround Ogg Vorbis folds to stereo, and cut or inconsistent files are
// refused.
#include "platform/sound_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tools/little_endian.h"
#include "tools/ogg_writer.h"

namespace {

using platform::snd::DecodedSound;
using tools::PutU16;
using tools::PutU32;

// ---- fixture writers ------------------------------------------------------------

constexpr int kRate = 22050;
const std::string kGuidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);

// The body of a `fmt ` chunk; `extra` (when given) follows its size field.
std::string Fmt(int tag, int channels, int rate, int blockAlign, int bits,
                const std::optional<std::string>& extra = std::nullopt) {
  std::string f;
  PutU16(f, static_cast<uint32_t>(tag));
  PutU16(f, static_cast<uint32_t>(channels));
  PutU32(f, static_cast<uint32_t>(rate));
  PutU32(f, static_cast<uint32_t>(rate * blockAlign));
  PutU16(f, static_cast<uint32_t>(blockAlign));
  PutU16(f, static_cast<uint32_t>(bits));
  if (extra) {
    PutU16(f, static_cast<uint32_t>(extra->size()));
    f += *extra;
  }
  return f;
}

// A WAVE_FORMAT_EXTENSIBLE format naming `subTag` by its GUID.
std::string ExtensibleFmt(int subTag, int channels, int rate, int bits, int validBits,
                          const std::string& guidTail = kGuidTail) {
  std::string extra;
  PutU16(extra, static_cast<uint32_t>(validBits));
  PutU32(extra, channels == 2 ? 3 : 4);  // front left and right, or centre
  PutU16(extra, static_cast<uint32_t>(subTag));
  extra += guidTail;
  return Fmt(0xFFFE, channels, rate, channels * bits / 8, bits, extra);
}

// A RIFF/WAVE file: a chunk readers must step over, the format, a fact chunk
// when `factFrames` >= 0, the data (padded to an even size).
std::string Wav(const std::string& fmt, const std::string& data, int64_t factFrames = -1) {
  std::string body = "WAVE";
  body += "junk";
  PutU32(body, 5);
  body += std::string("12345\0", 6);
  body += "fmt ";
  PutU32(body, static_cast<uint32_t>(fmt.size()));
  body += fmt;
  if (fmt.size() & 1) body.push_back('\0');
  if (factFrames >= 0) {
    body += "fact";
    PutU32(body, 4);
    PutU32(body, static_cast<uint32_t>(factFrames));
  }
  body += "data";
  PutU32(body, static_cast<uint32_t>(data.size()));
  body += data;
  if (data.size() & 1) body.push_back('\0');
  std::string out = "RIFF";
  PutU32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

bool Decode(const std::string& file, DecodedSound* out) {
  return platform::snd::DecodeWav(reinterpret_cast<const uint8_t*>(file.data()), file.size(), out);
}

bool DecodeOgg(const std::string& file, DecodedSound* out) {
  return platform::snd::DecodeOgg(reinterpret_cast<const uint8_t*>(file.data()), file.size(), out);
}

// A second of a sweeping tone with a second voice growing in, interleaved;
// the right channel has its own phase so the two differ.
std::vector<int16_t> Tone(int channels, int frames = kRate) {
  std::vector<int16_t> s;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    for (int c = 0; c < channels; ++c) {
      const double v = 14000 * std::sin(2 * M_PI * (300 + 900 * t) * t + c) +
                       8000 * t * std::sin(2 * M_PI * 2500 * t + 2 * c);
      s.push_back(static_cast<int16_t>(std::lround(v)));
    }
  }
  return s;
}

// Samples of 8 (unsigned), 16, 24 or 32 bits whose top 16 bits are `s`; the
// bits below hold a pattern that must not matter.
std::string PcmBytes(const std::vector<int16_t>& s, int bits) {
  std::string d;
  for (size_t i = 0; i < s.size(); ++i) {
    const uint32_t low = static_cast<uint32_t>(i * 37 + 11);
    const uint32_t top = static_cast<uint16_t>(s[i]);
    switch (bits) {
      case 8: d.push_back(static_cast<char>((top >> 8) ^ 0x80)); break;
      case 16: PutU16(d, top); break;
      case 24: d.push_back(static_cast<char>(low & 0xFF)); PutU16(d, top); break;
      case 32: PutU16(d, low & 0xFFFF); PutU16(d, top); break;
    }
  }
  return d;
}

std::string FloatBytes(const std::vector<double>& values, int bits) {
  std::string d;
  for (double v : values) {
    if (bits == 32) {
      PutU32(d, std::bit_cast<uint32_t>(static_cast<float>(v)));
    } else {
      const uint64_t b = std::bit_cast<uint64_t>(v);
      PutU32(d, static_cast<uint32_t>(b));
      PutU32(d, static_cast<uint32_t>(b >> 32));
    }
  }
  return d;
}

std::vector<double> AsFractions(const std::vector<int16_t>& s) {
  std::vector<double> v;
  for (int16_t x : s) v.push_back(x / 32768.0);
  return v;
}

// ---- G.711 by its definition ---------------------------------------------------------

// The decoded value of a code as the standard lays it out: the sign bit,
// three bits of segment and four of step within it. u-law: magnitude
// ((2m + 33) << e) - 33 in 14-bit units, the code sent inverted. A-law:
// 2m + 1 in segment 0, else (2m + 33) << (e - 1), in 13-bit units, the code
// sent with every other bit inverted. Both scaled to 16 bits.
int MuLawByDefinition(int code) {
  const int u = ~code & 0xFF;
  const int e = (u >> 4) & 7, m = u & 15;
  const int magnitude = 4 * (((2 * m + 33) << e) - 33);
  return (u & 0x80) ? -magnitude : magnitude;
}

int ALawByDefinition(int code) {
  const int a = code ^ 0x55;
  const int e = (a >> 4) & 7, m = a & 15;
  const int magnitude = 8 * (e == 0 ? 2 * m + 1 : (2 * m + 33) << (e - 1));
  return (a & 0x80) ? magnitude : -magnitude;
}

// Encoders, by search: the code whose value lies nearest the sample.
uint8_t NearestCode(int x, int (*decode)(int)) {
  int best = 0;
  for (int c = 1; c < 256; ++c) {
    if (std::abs(decode(c) - x) < std::abs(decode(best) - x)) best = c;
  }
  return static_cast<uint8_t>(best);
}

// ---- ADPCM encoders that keep what a decoder must rebuild -----------------------------

struct Adpcm {
  std::string data;
  std::vector<int16_t> rebuilt;  // interleaved, every frame the blocks hold
  int samplesPerBlock = 0;
};

int16_t Clip16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// The sample of frame f, channel c; past the end, the last frame again.
int16_t SampleOrLast(const std::vector<int16_t>& in, int channels, int64_t f, int c) {
  const int64_t frames = static_cast<int64_t>(in.size()) / channels;
  return in[static_cast<size_t>(std::min(f, frames - 1) * channels + c)];
}

// IMA ADPCM (the DVI reference encoder): blocks of `blockAlign` bytes; the
// last block full (padded with the last frame) or `shortLast`: only the
// groups of 8 frames it needs.
Adpcm EncodeIma(const std::vector<int16_t>& in, int channels, int blockAlign, bool shortLast) {
  static const int kSteps[89] = {
      7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
      31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
      130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
      544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
      2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
      9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
  static const int kIndexMove[8] = {-1, -1, -1, -1, 2, 4, 6, 8};  // by the code's three magnitude bits
  Adpcm out;
  const int spb = 1 + (blockAlign - 4 * channels) / (4 * channels) * 8;
  out.samplesPerBlock = spb;
  const int64_t frames = static_cast<int64_t>(in.size()) / channels;
  int index[2] = {0, 0};
  for (int64_t start = 0; start < frames; start += spb) {
    const int64_t left = frames - start;
    const int64_t blockFrames = (shortLast && left < spb) ? 1 + (left - 1 + 7) / 8 * 8 : spb;
    std::string block;
    int predicted[2];
    std::vector<int16_t> rebuilt(static_cast<size_t>(blockFrames * channels));
    for (int c = 0; c < channels; ++c) {
      predicted[c] = SampleOrLast(in, channels, start, c);
      PutU16(block, static_cast<uint16_t>(predicted[c]));
      block.push_back(static_cast<char>(index[c]));
      block.push_back('\0');
      rebuilt[static_cast<size_t>(c)] = static_cast<int16_t>(predicted[c]);
    }
    for (int64_t group = 0; group < (blockFrames - 1) / 8; ++group) {
      for (int c = 0; c < channels; ++c) {
        uint8_t bytes[4] = {0, 0, 0, 0};
        for (int k = 0; k < 8; ++k) {
          const int64_t f = 1 + group * 8 + k;
          int diff = SampleOrLast(in, channels, start + f, c) - predicted[c];
          int code = 0;
          if (diff < 0) {
            code = 8;
            diff = -diff;
          }
          int step = kSteps[index[c]];
          int moved = step >> 3;
          if (diff >= step) {
            code |= 4;
            diff -= step;
            moved += step;
          }
          step >>= 1;
          if (diff >= step) {
            code |= 2;
            diff -= step;
            moved += step;
          }
          step >>= 1;
          if (diff >= step) {
            code |= 1;
            moved += step;
          }
          predicted[c] = Clip16(predicted[c] + ((code & 8) ? -moved : moved));
          index[c] = std::clamp(index[c] + kIndexMove[code & 7], 0, 88);
          rebuilt[static_cast<size_t>(f * channels + c)] = static_cast<int16_t>(predicted[c]);
          bytes[k / 2] = static_cast<uint8_t>(bytes[k / 2] | (k & 1 ? code << 4 : code));
        }
        block.append(reinterpret_cast<const char*>(bytes), 4);
      }
    }
    out.data += block;
    out.rebuilt.insert(out.rebuilt.end(), rebuilt.begin(), rebuilt.end());
  }
  return out;
}

std::string ImaFmt(int channels, int blockAlign, int samplesPerBlock) {
  std::string extra;
  PutU16(extra, static_cast<uint32_t>(samplesPerBlock));
  return Fmt(0x11, channels, kRate, blockAlign, 4, extra);
}

// The seven predictor pairs every Microsoft ADPCM file carries.
const int kMsCoefs[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};

// Microsoft ADPCM: each block uses another predictor pair (every pair in
// turn), the step carries on from block to block; the last block full
// (padded) or `shortLast`: only the bytes it needs.
Adpcm EncodeMsAdpcm(const std::vector<int16_t>& in, int channels, int blockAlign, bool shortLast) {
  static const int kScale[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
  Adpcm out;
  const int spb = 2 + (blockAlign - 7 * channels) * 2 / channels;
  out.samplesPerBlock = spb;
  const int64_t frames = static_cast<int64_t>(in.size()) / channels;
  int64_t delta[2] = {16, 16};
  int blockNumber = 0;
  for (int64_t start = 0; start < frames; start += spb, ++blockNumber) {
    const int64_t left = frames - start;
    int64_t blockFrames = spb;
    if (shortLast && left < spb) {
      blockFrames = std::max<int64_t>(2, left);
      if (channels == 1 && blockFrames % 2 == 1) ++blockFrames;  // whole bytes of nibbles
    }
    int predictor[2], older[2], newer[2];
    std::vector<int16_t> rebuilt(static_cast<size_t>(blockFrames * channels));
    std::string header(static_cast<size_t>(7 * channels), '\0');
    for (int c = 0; c < channels; ++c) {
      predictor[c] = (blockNumber + 3 * c) % 7;
      older[c] = SampleOrLast(in, channels, start, c);
      newer[c] = SampleOrLast(in, channels, start + 1, c);
      header[static_cast<size_t>(c)] = static_cast<char>(predictor[c]);
      auto put16 = [&](size_t at, int v) {
        header[at] = static_cast<char>(v & 0xFF);
        header[at + 1] = static_cast<char>((v >> 8) & 0xFF);
      };
      put16(static_cast<size_t>(channels + 2 * c), static_cast<int>(delta[c]));
      put16(static_cast<size_t>(3 * channels + 2 * c), newer[c]);
      put16(static_cast<size_t>(5 * channels + 2 * c), older[c]);
      rebuilt[static_cast<size_t>(c)] = static_cast<int16_t>(older[c]);
      rebuilt[static_cast<size_t>(channels + c)] = static_cast<int16_t>(newer[c]);
    }
    std::vector<int> codes;
    for (int64_t f = 2; f < blockFrames; ++f) {
      for (int c = 0; c < channels; ++c) {
        const int c1 = kMsCoefs[predictor[c]][0], c2 = kMsCoefs[predictor[c]][1];
        const int64_t guess = static_cast<int64_t>(std::floor((newer[c] * c1 + older[c] * c2) / 256.0));
        const int x = SampleOrLast(in, channels, start + f, c);
        const int code = static_cast<int>(std::clamp<int64_t>(
            std::llround(static_cast<double>(x - guess) / static_cast<double>(delta[c])), -8, 7));
        const int16_t sample = Clip16(guess + code * delta[c]);
        older[c] = newer[c];
        newer[c] = sample;
        delta[c] = std::max<int64_t>(16, kScale[code & 15] * delta[c] / 256);
        rebuilt[static_cast<size_t>(f * channels + c)] = sample;
        codes.push_back(code & 15);
      }
    }
    std::string block = header;
    for (size_t i = 0; i < codes.size(); i += 2) {
      const int low = i + 1 < codes.size() ? codes[i + 1] : 0;
      block.push_back(static_cast<char>((codes[i] << 4) | low));
    }
    if (blockFrames == spb) block.resize(static_cast<size_t>(blockAlign), '\0');
    out.data += block;
    out.rebuilt.insert(out.rebuilt.end(), rebuilt.begin(), rebuilt.end());
  }
  return out;
}

std::string MsAdpcmFmt(int channels, int blockAlign, int samplesPerBlock, int coefCount = 7) {
  std::string extra;
  PutU16(extra, static_cast<uint32_t>(samplesPerBlock));
  PutU16(extra, static_cast<uint32_t>(coefCount));
  for (int i = 0; i < std::min(coefCount, 7); ++i) {
    PutU16(extra, static_cast<uint16_t>(kMsCoefs[i][0]));
    PutU16(extra, static_cast<uint16_t>(kMsCoefs[i][1]));
  }
  return Fmt(0x02, channels, kRate, blockAlign, 4, extra);
}

// Signal to noise of `got` against `want`, in dB.
double SnrDb(const std::vector<int16_t>& want, const std::vector<int16_t>& got) {
  double signal = 0, noise = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    signal += static_cast<double>(want[i]) * want[i];
    noise += static_cast<double>(want[i] - got[i]) * (want[i] - got[i]);
  }
  return 10 * std::log10(signal / std::max(noise, 1.0));
}

// ---- lossless forms -------------------------------------------------------------------

TEST(SoundFilesTest, WiderAndFloatSamplesGiveTheSamplesOfThe16BitFile) {
  struct Case {
    const char* name;
    int channels;
    std::string fmt;
    std::string data;
  };
  std::vector<Case> cases;
  for (int ch : {1, 2}) {
    const std::vector<int16_t> tone = Tone(ch);
    const std::vector<double> fractions = AsFractions(tone);
    const int b = ch;  // bytes per frame per byte of sample
    cases.push_back({"24-bit PCM", ch, Fmt(1, ch, kRate, 3 * b, 24), PcmBytes(tone, 24)});
    cases.push_back({"32-bit PCM", ch, Fmt(1, ch, kRate, 4 * b, 32), PcmBytes(tone, 32)});
    cases.push_back({"32-bit float", ch, Fmt(3, ch, kRate, 4 * b, 32), FloatBytes(fractions, 32)});
    cases.push_back({"64-bit float", ch, Fmt(3, ch, kRate, 8 * b, 64), FloatBytes(fractions, 64)});
    cases.push_back({"extensible 16-bit PCM", ch, ExtensibleFmt(1, ch, kRate, 16, 16), PcmBytes(tone, 16)});
    cases.push_back({"extensible 24-bit PCM", ch, ExtensibleFmt(1, ch, kRate, 24, 24), PcmBytes(tone, 24)});
    cases.push_back({"extensible 24 valid bits in 32", ch, ExtensibleFmt(1, ch, kRate, 32, 24), PcmBytes(tone, 32)});
    cases.push_back({"extensible 32-bit float", ch, ExtensibleFmt(3, ch, kRate, 32, 32), FloatBytes(fractions, 32)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.channels == 2 ? " stereo" : " mono"));
    const std::vector<int16_t> tone = Tone(c.channels);
    DecodedSound plain, other;
    ASSERT_TRUE(Decode(Wav(Fmt(1, c.channels, kRate, 2 * c.channels, 16), PcmBytes(tone, 16)), &plain));
    ASSERT_EQ(plain.samples, tone);
    ASSERT_TRUE(Decode(Wav(c.fmt, c.data), &other));
    EXPECT_EQ(other.channels, c.channels);
    EXPECT_EQ(other.rate, kRate);
    EXPECT_EQ(other.samples, plain.samples);
  }
}

TEST(SoundFilesTest, FloatSamplesOutsideTheRangeSaturate) {
  struct Case {
    double value;
    int want;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0.0, 0},        {0.5, 16384},    {-0.5, -16384},  {1.0, 32767},  {-1.0, -32768}, {1.5, 32767},
      {-7.25, -32768}, {1e30, 32767},   {-1e30, -32768}, {inf, 32767},  {-inf, -32768},
      {std::numeric_limits<double>::quiet_NaN(), 0},     {1.0 / 65536, 1}, {-3.0 / 65536, -2},
  };
  for (int bits : {32, 64}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(c.value));
      DecodedSound out;
      ASSERT_TRUE(Decode(Wav(Fmt(3, 1, kRate, bits / 8, bits), FloatBytes({c.value, c.value}, bits)), &out));
      EXPECT_EQ(out.samples, std::vector<int16_t>(2, static_cast<int16_t>(c.want)));
    }
  }
}

// ---- G.711 ------------------------------------------------------------------------------

TEST(SoundFilesTest, ULawAndALawCodesDecodeToTheirStandardValues) {
  // The ends and the smallest steps, as the standard's tables give them.
  EXPECT_EQ(MuLawByDefinition(0x00), -32124);
  EXPECT_EQ(MuLawByDefinition(0x80), 32124);
  EXPECT_EQ(MuLawByDefinition(0xFF), 0);
  EXPECT_EQ(MuLawByDefinition(0xFE), 8);
  EXPECT_EQ(ALawByDefinition(0xD5), 8);
  EXPECT_EQ(ALawByDefinition(0x55), -8);
  EXPECT_EQ(ALawByDefinition(0xAA), 32256);
  EXPECT_EQ(ALawByDefinition(0x2A), -32256);
  struct Case {
    const char* name;
    int tag;
    int (*decode)(int);
  };
  const Case cases[] = {{"u-law", 7, MuLawByDefinition}, {"A-law", 6, ALawByDefinition}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string every;
    for (int code = 0; code < 256; ++code) every.push_back(static_cast<char>(code));
    for (const std::string& fmt : {Fmt(c.tag, 1, kRate, 1, 8), ExtensibleFmt(c.tag, 1, kRate, 8, 8)}) {
      DecodedSound out;
      ASSERT_TRUE(Decode(Wav(fmt, every), &out));
      ASSERT_EQ(out.samples.size(), 256u);
      for (int code = 0; code < 256; ++code) EXPECT_EQ(out.samples[static_cast<size_t>(code)], c.decode(code)) << code;
    }
  }
}

// A second of tone through the nearest codes comes back within each
// segment's half step: 1/32 of the level, and 8 near silence.
TEST(SoundFilesTest, ULawAndALawTonesComeBackWithinHalfAStep) {
  struct Case {
    const char* name;
    int tag;
    int (*decode)(int);
  };
  const Case cases[] = {{"u-law", 7, MuLawByDefinition}, {"A-law", 6, ALawByDefinition}};
  for (const Case& c : cases) {
    for (int ch : {1, 2}) {
      SCOPED_TRACE(std::string(c.name) + (ch == 2 ? " stereo" : " mono"));
      const std::vector<int16_t> tone = Tone(ch);
      std::string data;
      for (int16_t x : tone) data.push_back(static_cast<char>(NearestCode(x, c.decode)));
      DecodedSound out;
      ASSERT_TRUE(Decode(Wav(Fmt(c.tag, ch, kRate, ch, 8), data), &out));
      ASSERT_EQ(out.samples.size(), tone.size());
      EXPECT_EQ(out.channels, ch);
      int worst = 0;
      for (size_t i = 0; i < tone.size(); ++i) {
        const int err = std::abs(out.samples[i] - tone[i]);
        if (err > std::abs(tone[i]) / 32 + 8) ++worst;
      }
      EXPECT_EQ(worst, 0);
    }
  }
}

// ---- ADPCM ------------------------------------------------------------------------------

TEST(SoundFilesTest, AdpcmDecodesToWhatItsEncoderRebuilt) {
  struct Case {
    const char* name;
    bool ima;
    int channels, blockAlign;
    bool shortLast, fact;
  };
  const Case cases[] = {
      {"IMA mono, padded last block and fact", true, 1, 256, false, true},
      {"IMA stereo, padded last block and fact", true, 2, 512, false, true},
      {"IMA mono, short last block", true, 1, 1024, true, false},
      {"IMA stereo, short last block and fact", true, 2, 2048, true, true},
      {"MS mono, padded last block and fact", false, 1, 256, false, true},
      {"MS stereo, padded last block and fact", false, 2, 512, false, true},
      {"MS mono, short last block", false, 1, 1024, true, false},
      {"MS stereo, short last block", false, 2, 2048, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int16_t> tone = Tone(c.channels);
    const int64_t frames = static_cast<int64_t>(tone.size()) / c.channels;
    const Adpcm a = c.ima ? EncodeIma(tone, c.channels, c.blockAlign, c.shortLast)
                          : EncodeMsAdpcm(tone, c.channels, c.blockAlign, c.shortLast);
    const std::string fmt = c.ima ? ImaFmt(c.channels, c.blockAlign, a.samplesPerBlock)
                                  : MsAdpcmFmt(c.channels, c.blockAlign, a.samplesPerBlock);
    ASSERT_GE(a.rebuilt.size(), tone.size());
    if (!c.shortLast) {
      ASSERT_EQ(a.data.size() % static_cast<size_t>(c.blockAlign), 0u);
    }
    // Without a fact chunk every frame the blocks hold is sound.
    std::vector<int16_t> want = a.rebuilt;
    if (c.fact) want.resize(tone.size());
    DecodedSound out;
    ASSERT_TRUE(Decode(Wav(fmt, a.data, c.fact ? frames : -1), &out));
    EXPECT_EQ(out.channels, c.channels);
    EXPECT_EQ(out.rate, kRate);
    ASSERT_EQ(out.samples.size(), want.size());
    EXPECT_EQ(out.samples, want);
    // And the codec did its work: the tone comes back at better than 20 dB.
    EXPECT_GT(SnrDb(tone, std::vector<int16_t>(out.samples.begin(), out.samples.begin() + static_cast<long>(tone.size()))), 20.0);
  }
}

// ---- cut and inconsistent files ---------------------------------------------------------

struct Fixture {
  const char* name;
  std::string file;
};

// One file of every new form, each with an even amount of data so nothing
// but sound can be cut from its end.
std::vector<Fixture> NewForms() {
  const std::vector<int16_t> mono = Tone(1, 2000);
  const std::vector<int16_t> stereo = Tone(2, 2000);
  const Adpcm ima = EncodeIma(stereo, 2, 512, false);
  const Adpcm ms = EncodeMsAdpcm(mono, 1, 256, false);
  std::string law;
  for (int16_t x : mono) law.push_back(static_cast<char>(NearestCode(x, MuLawByDefinition)));
  return {
      {"24-bit PCM", Wav(Fmt(1, 2, kRate, 6, 24), PcmBytes(stereo, 24))},
      {"32-bit PCM", Wav(Fmt(1, 1, kRate, 4, 32), PcmBytes(mono, 32))},
      {"32-bit float", Wav(Fmt(3, 2, kRate, 8, 32), FloatBytes(AsFractions(stereo), 32))},
      {"64-bit float", Wav(Fmt(3, 1, kRate, 8, 64), FloatBytes(AsFractions(mono), 64))},
      {"u-law", Wav(Fmt(7, 1, kRate, 1, 8), law)},
      {"A-law", Wav(Fmt(6, 1, kRate, 1, 8), law)},
      {"IMA ADPCM", Wav(ImaFmt(2, 512, ima.samplesPerBlock), ima.data, 2000)},
      {"MS ADPCM", Wav(MsAdpcmFmt(1, 256, ms.samplesPerBlock), ms.data, 2000)},
      {"extensible 24-bit PCM", Wav(ExtensibleFmt(1, 2, kRate, 24, 24), PcmBytes(stereo, 24))},
  };
}

TEST(SoundFilesTest, EveryTruncationOfEveryNewFormIsRefused) {
  for (const Fixture& f : NewForms()) {
    SCOPED_TRACE(f.name);
    DecodedSound out;
    ASSERT_TRUE(Decode(f.file, &out));
    for (size_t size = 0; size < f.file.size(); ++size) {
      ASSERT_FALSE(Decode(f.file.substr(0, size), &out)) << "cut to " << size;
    }
  }
}

TEST(SoundFilesTest, InconsistentFormatsAndBlocksAreRefused) {
  const std::vector<int16_t> mono = Tone(1, 2000);
  const Adpcm ima = EncodeIma(mono, 1, 256, false);
  const Adpcm ms = EncodeMsAdpcm(mono, 1, 256, false);
  const std::string pcm16 = PcmBytes(mono, 16);
  std::string badStepIndex = ima.data;
  badStepIndex[256 + 2] = 89;  // the second block's step index, one past the table
  std::string badPredictor = ms.data;
  badPredictor[512] = 7;  // the third block's predictor, one past the seven pairs
  std::string otherGuid = kGuidTail;
  otherGuid[13] = '\x72';
  std::string shortExtensible;
  PutU16(shortExtensible, 16);
  PutU32(shortExtensible, 4);
  PutU16(shortExtensible, 1);
  std::string cbPastChunk = Fmt(1, 1, kRate, 2, 16, std::string("\x01\x02", 2));
  cbPastChunk[16] = 9;  // nine extra bytes claimed, two there
  std::string msNoPairs;
  PutU16(msNoPairs, static_cast<uint32_t>(ms.samplesPerBlock));
  PutU16(msNoPairs, 0);
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"20-bit PCM", Wav(Fmt(1, 1, kRate, 3, 20), PcmBytes(mono, 24))},
      {"24-bit PCM with a 16-bit frame size", Wav(Fmt(1, 1, kRate, 2, 24), PcmBytes(mono, 24))},
      {"16-bit float", Wav(Fmt(3, 1, kRate, 2, 16), pcm16)},
      {"16-bit u-law", Wav(Fmt(7, 1, kRate, 2, 16), pcm16)},
      {"A-law with two bytes a frame", Wav(Fmt(6, 1, kRate, 2, 8), pcm16)},
      {"three channels of 24 bits", Wav(Fmt(1, 3, kRate, 9, 24), PcmBytes(Tone(3, 10), 24))},
      {"a rate of 999", Wav(Fmt(1, 1, 999, 2, 16), pcm16)},
      {"a rate of 384001", Wav(Fmt(1, 1, 384001, 2, 16), pcm16)},
      {"extra bytes claimed past the format chunk", Wav(cbPastChunk, pcm16)},
      {"extensible of an unknown GUID", Wav(ExtensibleFmt(1, 1, kRate, 16, 16, otherGuid), pcm16)},
      {"extensible without its GUID", Wav(Fmt(0xFFFE, 1, kRate, 2, 16, shortExtensible), pcm16)},
      {"extensible naming IMA ADPCM", Wav(ExtensibleFmt(0x11, 1, kRate, 4, 4), ima.data)},
      {"extensible naming itself", Wav(ExtensibleFmt(0xFFFE, 1, kRate, 16, 16), pcm16)},
      {"unknown tag", Wav(Fmt(0x55, 1, kRate, 2, 16), pcm16)},
      {"IMA of 8 bits", Wav(Fmt(0x11, 1, kRate, 256, 8, std::string("\xF9\x01", 2)), ima.data)},
      {"IMA block not whole groups", Wav(ImaFmt(1, 258, 505), ima.data)},
      {"IMA block smaller than its header", Wav(ImaFmt(2, 4, 1), ima.data)},
      {"IMA block of more samples than it holds", Wav(ImaFmt(1, 256, 506), ima.data)},
      {"IMA step index past the table", Wav(ImaFmt(1, 256, ima.samplesPerBlock), badStepIndex)},
      {"MS ADPCM without its predictors", Wav(Fmt(2, 1, kRate, 256, 4), ms.data)},
      {"MS ADPCM of no predictor pairs", Wav(Fmt(2, 1, kRate, 256, 4, msNoPairs), ms.data)},
      {"MS ADPCM claiming more pairs than given", Wav(MsAdpcmFmt(1, 256, ms.samplesPerBlock, 8), ms.data)},
      {"MS ADPCM block of more samples than it holds", Wav(MsAdpcmFmt(1, 256, 501), ms.data)},
      {"MS ADPCM block of one sample", Wav(MsAdpcmFmt(1, 256, 1), ms.data)},
      {"MS ADPCM block smaller than its header", Wav(MsAdpcmFmt(2, 13, 2), ms.data)},
      {"MS ADPCM predictor past the pairs", Wav(MsAdpcmFmt(1, 256, ms.samplesPerBlock), badPredictor)},
      {"ADPCM whose fact counts no frames", Wav(ImaFmt(1, 256, ima.samplesPerBlock), ima.data, 0)},
      {"ADPCM data shorter than a block header", Wav(ImaFmt(2, 512, ima.samplesPerBlock), "1234567")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedSound out;
    out.channels = 7;
    EXPECT_FALSE(Decode(c.file, &out));
    EXPECT_EQ(out.channels, 7) << "untouched";
  }
}

// A file is decoded only when what it holds plays within the longest sound
// (15 minutes); the limit is counted before any room is made, so a small
// 4-bit file cannot make us hold four times its size of samples.
TEST(SoundFilesTest, SoundsPlayingLongerThanFifteenMinutesAreRefused) {
  // At 1000 Hz, 15 minutes played are 900000 frames.
  constexpr int64_t kLongest = 900000;
  struct Case {
    const char* name;
    int64_t frames;
    bool ima;
    bool want;
  };
  const Case cases[] = {
      {"8-bit at the limit", kLongest, false, true},
      {"8-bit a frame over", kLongest + 1, false, false},
      {"IMA a frame over", kLongest + 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file;
    if (c.ima) {
      // Mono blocks of 2041 frames in 1024 bytes; a silent block repeated.
      std::string block(1024, '\0');
      const int64_t blocks = (c.frames + 2040) / 2041;
      std::string data;
      for (int64_t i = 0; i < blocks; ++i) data += block;
      std::string extra;
      PutU16(extra, 2041);
      file = Wav(Fmt(0x11, 1, 1000, 1024, 4, extra), data, c.frames);
    } else {
      file = Wav(Fmt(1, 1, 1000, 1, 8), std::string(static_cast<size_t>(c.frames), '\x80'));
    }
    DecodedSound out;
    EXPECT_EQ(Decode(file, &out), c.want);
    if (c.want) {
      EXPECT_EQ(out.samples.size(), static_cast<size_t>(c.frames));
    }
  }
}

// ---- surround Ogg Vorbis ------------------------------------------------------------------

// Surround music, encoded with the tools' writer at a fixed quality.
std::string EncodeSurroundOgg(int rate, int channels, const std::vector<float>& samples) {
  return tools::EncodeOggVorbis(rate, channels, samples, 0.5f);
}

// 22050 Hz: libvorbisenc's 5.1 setup for 44100 Hz loses an allocation.
constexpr int kOggRate = 22050;

// Channel c's own tone: 220.5 Hz times c + 1 (a whole number of cycles in
// the measuring window), the low-frequency channel at 110.25 Hz.
double ChannelFrequency(int c, bool lfe) { return lfe ? 110.25 : 220.5 * (c + 1); }

// Where the low-frequency channel stands in each count, by Vorbis order.
int LfeChannel(int channels) { return channels == 6 ? 5 : channels == 7 ? 6 : channels == 8 ? 7 : -1; }

// The amplitude of `frequency` in one channel of stereo samples, measured
// over 8800 frames from frame 8000 (a whole number of cycles of every tone).
double Amplitude(const std::vector<int16_t>& stereo, int channel, double frequency) {
  constexpr int kStart = 8000, kLength = 8800;
  double re = 0, im = 0;
  for (int i = kStart; i < kStart + kLength; ++i) {
    const double phase = 2 * M_PI * frequency * i / kOggRate;
    const double v = stereo[static_cast<size_t>(i * 2 + channel)] / 32768.0;
    re += v * std::cos(phase);
    im += v * std::sin(phase);
  }
  return 2 * std::hypot(re, im) / kLength;
}

TEST(SoundFilesTest, SurroundOggFoldsToStereoByVorbisChannelOrder) {
  const double h = std::sqrt(0.5);  // -3 dB
  // Each channel's share of the left and right, in Vorbis order.
  struct Case {
    int channels;
    std::vector<double> left, right;
  };
  const Case cases[] = {
      // left, centre, right
      {3, {1, h, 0}, {0, h, 1}},
      // front left, front right, rear left, rear right
      {4, {1, 0, h, 0}, {0, 1, 0, h}},
      // front left, centre, front right, rear left, rear right
      {5, {1, h, 0, h, 0}, {0, h, 1, 0, h}},
      // ... and the low-frequency channel, left out
      {6, {1, h, 0, h, 0, 0}, {0, h, 1, 0, h, 0}},
      // front left, centre, front right, side left, side right, rear centre, LFE
      {7, {1, h, 0, h, 0, 0.5, 0}, {0, h, 1, 0, h, 0.5, 0}},
      // front left, centre, front right, side left, side right, rear left, rear right, LFE
      {8, {1, h, 0, h, 0, h, 0, 0}, {0, h, 1, 0, h, 0, h, 0}},
  };
  constexpr double kLevel = 0.15;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels");
    const int frames = kOggRate;
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
      for (int ch = 0; ch < c.channels; ++ch) {
        const double f = ChannelFrequency(ch, ch == LfeChannel(c.channels));
        samples.push_back(static_cast<float>(kLevel * std::sin(2 * M_PI * f * i / kOggRate)));
      }
    }
    const std::string ogg = EncodeSurroundOgg(kOggRate, c.channels, samples);
    ASSERT_FALSE(ogg.empty());
    DecodedSound out;
    ASSERT_TRUE(DecodeOgg(ogg, &out));
    EXPECT_EQ(out.channels, 2);
    EXPECT_EQ(out.rate, kOggRate);
    ASSERT_EQ(out.samples.size(), static_cast<size_t>(frames) * 2);
    for (int ch = 0; ch < c.channels; ++ch) {
      SCOPED_TRACE("channel " + std::to_string(ch));
      const double f = ChannelFrequency(ch, ch == LfeChannel(c.channels));
      EXPECT_NEAR(Amplitude(out.samples, 0, f), kLevel * c.left[static_cast<size_t>(ch)], 0.006);
      EXPECT_NEAR(Amplitude(out.samples, 1, f), kLevel * c.right[static_cast<size_t>(ch)], 0.006);
    }
  }
}

// Six loud channels in phase add up to more than full scale on each side:
// the fold clips at the ends and never wraps around.
TEST(SoundFilesTest, LoudSurroundSaturatesInsteadOfWrapping) {
  constexpr int kChannels = 6;
  const int frames = kOggRate / 2;
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i) {
    const float v = 0.8f * static_cast<float>(std::sin(2 * M_PI * 441.0 * i / kOggRate));
    for (int ch = 0; ch < kChannels; ++ch) samples.push_back(v);
  }
  const std::string ogg = EncodeSurroundOgg(kOggRate, kChannels, samples);
  ASSERT_FALSE(ogg.empty());
  DecodedSound out;
  ASSERT_TRUE(DecodeOgg(ogg, &out));
  ASSERT_EQ(out.channels, 2);
  // Front, centre and surround of one side: 1 + 2 x 0.707 = 2.41 of 0.8.
  const double gain = 1 + 2 * std::sqrt(0.5);
  int far = 0;
  int clipped = 0;
  for (int i = 2000; i < frames - 2000; ++i) {
    const double want = std::clamp(gain * samples[static_cast<size_t>(i * kChannels)] * 32768.0, -32768.0, 32767.0);
    for (int side = 0; side < 2; ++side) {
      const int got = out.samples[static_cast<size_t>(i * 2 + side)];
      if (std::abs(got - want) > 0.05 * 32768) ++far;
      if (got == 32767 || got == -32768) ++clipped;
    }
  }
  EXPECT_EQ(far, 0);
  EXPECT_GT(clipped, frames / 2);
}

TEST(SoundFilesTest, SurroundOggCutOrOfNineChannelsIsRefused) {
  std::vector<float> samples;
  for (int i = 0; i < 4000 * 6; ++i) samples.push_back(0.3f * static_cast<float>(std::sin(i * 0.01)));
  const std::string ogg = EncodeSurroundOgg(kOggRate, 6, samples);
  ASSERT_FALSE(ogg.empty());
  DecodedSound out;
  ASSERT_TRUE(DecodeOgg(ogg, &out));
  for (size_t size = 0; size < ogg.size(); ++size) {
    ASSERT_FALSE(DecodeOgg(ogg.substr(0, size), &out)) << "cut to " << size;
  }
  // Nine channels have no order to fold by.
  const std::string nine = EncodeSurroundOgg(kOggRate, 9, std::vector<float>(4000 * 9, 0.1f));
  ASSERT_FALSE(nine.empty());
  EXPECT_FALSE(DecodeOgg(nine, &out));
}

}  // namespace
