// Sound files: WAV in every common form (our own small readers) and Ogg
// Vorbis (through vorbisfile), decoded whole into 16-bit samples.
//
// Every reader checks each size against the bytes it actually has before it
// touches them, and counts the samples a file will give before it makes
// room for them, so a truncated, corrupt or oversized file is refused,
// never overrun.
#include "platform/sound_files.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

namespace platform::snd {

namespace {

using internal::kMixRate;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int16_t ReadI16(const uint8_t* p) { return static_cast<int16_t>(ReadU16(p)); }
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int16_t Saturate(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// Whether `frames` source frames at `rate` stay within the longest sound we
// play, both as played and as held before resampling.
bool WithinSoundLimit(int64_t frames, int64_t rate) {
  return frames <= kMaxSoundFrames && frames * kMixRate / rate <= kMaxSoundFrames;
}

constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

// ---- WAV ------------------------------------------------------------------------

// The format tags of the forms we read.
constexpr uint16_t kTagPcm = 0x0001;
constexpr uint16_t kTagMsAdpcm = 0x0002;
constexpr uint16_t kTagFloat = 0x0003;
constexpr uint16_t kTagALaw = 0x0006;
constexpr uint16_t kTagMuLaw = 0x0007;
constexpr uint16_t kTagImaAdpcm = 0x0011;
constexpr uint16_t kTagExtensible = 0xFFFE;

// WAVE_FORMAT_EXTENSIBLE names its sample form by a GUID: the classic format
// tag in its first two bytes, then these fourteen for every such form.
constexpr uint8_t kSubFormatGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// IMA ADPCM: each 4-bit code moves the sample by a step from this table and
// moves the place in the table by the second.
constexpr int kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kImaIndexMoves[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kImaLastIndex = 88;

// Microsoft ADPCM: how each 4-bit code scales the step (in 1/256).
constexpr int kMsAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                   768, 614, 512, 409, 307, 230, 230, 230};
constexpr int kMsMinDelta = 16;
// Kept below this so the step times the largest scale still fits 32 bits.
constexpr int64_t kMsMaxDelta = INT32_MAX / 768;

struct WavFormat {
  uint16_t tag = 0;  // the resolved form, never kTagExtensible
  int channels = 0;
  int64_t rate = 0;
  int64_t blockAlign = 0;
  int bits = 0;
  int64_t samplesPerBlock = 0;             // ADPCM: frames one whole block gives
  std::vector<std::pair<int, int>> coefs;  // Microsoft ADPCM predictor pairs
};

// The `fmt ` chunk's body: checks that the form is one we read and that its
// sizes agree with each other.
bool ReadWavFormat(const uint8_t* body, size_t size, WavFormat* f) {
  if (size < 16) return false;
  f->tag = ReadU16(body);
  f->channels = ReadU16(body + 2);
  f->rate = ReadU32(body + 4);
  f->blockAlign = ReadU16(body + 12);
  f->bits = ReadU16(body + 14);
  const uint8_t* extra = nullptr;
  size_t extraSize = 0;
  if (size >= 18) {
    extraSize = ReadU16(body + 16);
    if (extraSize > size - 18) return false;
    extra = body + 18;
  }
  if (f->tag == kTagExtensible) {
    // valid bits (2), channel mask (4), sub-format GUID (16). The samples
    // are read at their container size, where the valid bits sit highest.
    if (extraSize < 22 || std::memcmp(extra + 8, kSubFormatGuidTail, sizeof kSubFormatGuidTail) != 0)
      return false;
    f->tag = ReadU16(extra + 6);
    if (f->tag != kTagPcm && f->tag != kTagFloat && f->tag != kTagALaw && f->tag != kTagMuLaw)
      return false;
  }
  if (f->channels < 1 || f->channels > 2 || f->rate < kMinRate || f->rate > kMaxRate) return false;
  const int ch = f->channels;
  switch (f->tag) {
    case kTagPcm:
      return (f->bits == 8 || f->bits == 16 || f->bits == 24 || f->bits == 32) &&
             f->blockAlign == ch * f->bits / 8;
    case kTagFloat:
      return (f->bits == 32 || f->bits == 64) && f->blockAlign == ch * f->bits / 8;
    case kTagALaw:
    case kTagMuLaw:
      return f->bits == 8 && f->blockAlign == ch;
    case kTagImaAdpcm: {
      // A header of 4 bytes per channel, then groups of 4 bytes (8 samples)
      // per channel in turn.
      const int64_t header = 4 * ch;
      if (f->bits != 4 || f->blockAlign < header || (f->blockAlign - header) % (4 * ch) != 0) return false;
      const int64_t wholeBlock = 1 + (f->blockAlign - header) / (4 * ch) * 8;
      f->samplesPerBlock = wholeBlock;
      if (extraSize >= 2) {
        f->samplesPerBlock = ReadU16(extra);
        if (f->samplesPerBlock < 1 || f->samplesPerBlock > wholeBlock) return false;
      }
      return true;
    }
    case kTagMsAdpcm: {
      // A header of 7 bytes per channel, then one nibble per sample, the
      // channels in turn. The predictor pairs come with the format.
      const int64_t header = 7 * ch;
      if (f->bits != 4 || f->blockAlign < header || extraSize < 4) return false;
      const int64_t wholeBlock = 2 + (f->blockAlign - header) * 2 / ch;
      f->samplesPerBlock = ReadU16(extra);
      const size_t coefCount = ReadU16(extra + 2);
      if (f->samplesPerBlock < 2 || f->samplesPerBlock > wholeBlock) return false;
      if (coefCount < 1 || coefCount > 256 || extraSize < 4 + 4 * coefCount) return false;
      f->coefs.clear();
      for (size_t i = 0; i < coefCount; ++i)
        f->coefs.emplace_back(ReadI16(extra + 4 + 4 * i), ReadI16(extra + 6 + 4 * i));
      return true;
    }
    default:
      return false;
  }
}

// Frames an ADPCM block of `bytes` gives (a whole block, or the short last
// one); 0 when it is too short to hold its header.
int64_t AdpcmBlockFrames(const WavFormat& f, int64_t bytes) {
  const int ch = f.channels;
  if (f.tag == kTagImaAdpcm) {
    if (bytes < 4 * ch) return 0;
    return std::min(f.samplesPerBlock, 1 + (bytes - 4 * ch) / (4 * ch) * 8);
  }
  if (bytes < 7 * ch) return 0;
  return std::min(f.samplesPerBlock, 2 + (bytes - 7 * ch) * 2 / ch);
}

int16_t MuLawToLinear(uint8_t code) {
  const int u = ~code & 0xFF;
  const int exponent = (u >> 4) & 7;
  const int mantissa = u & 15;
  const int magnitude = (((mantissa << 3) + 0x84) << exponent) - 0x84;
  return static_cast<int16_t>((u & 0x80) ? -magnitude : magnitude);
}

int16_t ALawToLinear(uint8_t code) {
  const int a = code ^ 0x55;
  const int exponent = (a >> 4) & 7;
  const int mantissa = a & 15;
  const int magnitude =
      exponent == 0 ? (mantissa << 4) + 8 : ((mantissa << 4) + 0x108) << (exponent - 1);
  return static_cast<int16_t>((a & 0x80) ? magnitude : -magnitude);
}

int16_t FloatToLinear(double v) {
  if (std::isnan(v)) return 0;
  return Saturate(std::llround(std::clamp(v, -2.0, 2.0) * 32768.0));
}

// One IMA ADPCM block of `frames` frames into `out` (interleaved).
bool DecodeImaBlock(const uint8_t* block, int ch, int64_t frames, int16_t* out) {
  int sample[2];
  int index[2];
  for (int c = 0; c < ch; ++c) {
    sample[c] = ReadI16(block + 4 * c);
    index[c] = block[4 * c + 2];
    if (index[c] > kImaLastIndex) return false;
    out[c] = static_cast<int16_t>(sample[c]);
  }
  const uint8_t* codes = block + 4 * ch;
  for (int64_t frame = 1; frame < frames; ++frame) {
    const int64_t group = (frame - 1) / 8;
    const int within = static_cast<int>((frame - 1) % 8);
    for (int c = 0; c < ch; ++c) {
      const uint8_t byte = codes[(group * ch + c) * 4 + within / 2];
      const int code = (within & 1) ? byte >> 4 : byte & 15;
      const int step = kImaSteps[index[c]];
      int diff = step >> 3;
      if (code & 1) diff += step >> 2;
      if (code & 2) diff += step >> 1;
      if (code & 4) diff += step;
      sample[c] = Saturate(sample[c] + ((code & 8) ? -diff : diff));
      index[c] = std::clamp(index[c] + kImaIndexMoves[code], 0, kImaLastIndex);
      out[frame * ch + c] = static_cast<int16_t>(sample[c]);
    }
  }
  return true;
}

// One Microsoft ADPCM block of `frames` frames into `out` (interleaved).
bool DecodeMsAdpcmBlock(const WavFormat& f, const uint8_t* block, int64_t frames, int16_t* out) {
  const int ch = f.channels;
  int64_t coef1[2], coef2[2], delta[2], older[2], newer[2];
  for (int c = 0; c < ch; ++c) {
    const size_t predictor = block[c];
    if (predictor >= f.coefs.size()) return false;
    coef1[c] = f.coefs[predictor].first;
    coef2[c] = f.coefs[predictor].second;
    delta[c] = ReadI16(block + ch + 2 * c);
    newer[c] = ReadI16(block + 3 * ch + 2 * c);
    older[c] = ReadI16(block + 5 * ch + 2 * c);
    // The block begins with its two starting samples, the older first.
    out[c] = static_cast<int16_t>(older[c]);
    if (frames > 1) out[ch + c] = static_cast<int16_t>(newer[c]);
  }
  const uint8_t* codes = block + 7 * ch;
  for (int64_t frame = 2; frame < frames; ++frame) {
    for (int c = 0; c < ch; ++c) {
      const int64_t nibble = (frame - 2) * ch + c;  // high nibble first
      const int code = (nibble & 1) ? codes[nibble / 2] & 15 : codes[nibble / 2] >> 4;
      const int64_t signedCode = code >= 8 ? code - 16 : code;
      const int64_t predicted = (newer[c] * coef1[c] + older[c] * coef2[c]) >> 8;
      const int16_t sample = Saturate(predicted + signedCode * delta[c]);
      older[c] = newer[c];
      newer[c] = sample;
      delta[c] = std::clamp<int64_t>((kMsAdaptation[code] * delta[c]) >> 8, kMsMinDelta, kMsMaxDelta);
      out[frame * ch + c] = sample;
    }
  }
  return true;
}

// The samples of a `data` chunk in the form `f` names.
bool DecodeWavSamples(const WavFormat& f, const uint8_t* data, int64_t bytes, int64_t factFrames,
                      DecodedSound* out) {
  const int ch = f.channels;
  const bool adpcm = f.tag == kTagImaAdpcm || f.tag == kTagMsAdpcm;
  int64_t frames = 0;
  if (adpcm) {
    frames = bytes / f.blockAlign * f.samplesPerBlock + AdpcmBlockFrames(f, bytes % f.blockAlign);
    // The fact chunk tells how many frames of the last block are sound
    // rather than padding.
    if (factFrames >= 0 && factFrames < frames) frames = factFrames;
  } else {
    frames = bytes / f.blockAlign;
  }
  if (frames <= 0 || !WithinSoundLimit(frames, f.rate)) return false;

  std::vector<int16_t> samples(static_cast<size_t>(frames * ch));
  if (adpcm) {
    for (int64_t done = 0, at = 0; done < frames; done += f.samplesPerBlock, at += f.blockAlign) {
      const int64_t n = std::min(frames - done, f.samplesPerBlock);
      int16_t* dst = samples.data() + done * ch;
      const bool ok = f.tag == kTagImaAdpcm ? DecodeImaBlock(data + at, ch, n, dst)
                                            : DecodeMsAdpcmBlock(f, data + at, n, dst);
      if (!ok) return false;
    }
  } else {
    const int width = f.bits / 8;
    for (size_t i = 0; i < samples.size(); ++i) {
      const uint8_t* p = data + i * width;
      int16_t v = 0;
      switch (f.tag) {
        case kTagPcm:
          // Wider samples keep their top 16 bits.
          if (width == 1) v = static_cast<int16_t>((p[0] - 128) * 256);
          else v = static_cast<int16_t>(ReadU16(p + width - 2));
          break;
        case kTagFloat:
          if (width == 4) {
            v = FloatToLinear(std::bit_cast<float>(ReadU32(p)));
          } else {
            const uint64_t bits64 = ReadU32(p) | (uint64_t{ReadU32(p + 4)} << 32);
            v = FloatToLinear(std::bit_cast<double>(bits64));
          }
          break;
        case kTagMuLaw:
          v = MuLawToLinear(p[0]);
          break;
        case kTagALaw:
          v = ALawToLinear(p[0]);
          break;
        default:
          return false;
      }
      samples[i] = v;
    }
  }
  out->channels = ch;
  out->rate = static_cast<int>(f.rate);
  out->samples = std::move(samples);
  return true;
}

// ---- Ogg Vorbis ----------------------------------------------------------------

struct MemoryStream {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

size_t OggRead(void* ptr, size_t size, size_t count, void* source) {
  auto* s = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const size_t left = s->size - s->pos;
  const size_t items = std::min(count, left / size);
  std::memcpy(ptr, s->data + s->pos, items * size);
  s->pos += items * size;
  return items;
}

// A file cut short exactly between two pages would decode without an error,
// so the pages are walked first: each must be whole, following the one
// before it, and the last must close its stream. A music file holds one
// stream: every page carries the first page's serial number, and only the
// first begins a stream.
bool OggPagesWhole(const uint8_t* file, size_t size) {
  constexpr size_t kPageHeader = 27;
  constexpr uint8_t kBeginningOfStream = 0x02;
  constexpr uint8_t kEndOfStream = 0x04;
  size_t pos = 0;
  uint8_t lastFlags = 0;
  uint32_t serial = 0;
  while (pos < size) {
    if (size - pos < kPageHeader || std::memcmp(file + pos, "OggS", 4) != 0) return false;
    const size_t segments = file[pos + 26];
    if (size - pos - kPageHeader < segments) return false;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += file[pos + kPageHeader + i];
    const size_t pageSize = kPageHeader + segments + body;
    if (size - pos < pageSize) return false;
    lastFlags = file[pos + 5];
    const bool first = pos == 0;
    if (first) serial = ReadU32(file + pos + 14);
    if (((lastFlags & kBeginningOfStream) != 0) != first || ReadU32(file + pos + 14) != serial)
      return false;
    pos += pageSize;
  }
  return pos > 0 && (lastFlags & kEndOfStream) != 0;
}

// Surround music folded to stereo. Vorbis orders the channels of each count
// as below; the fronts go to their side whole, the centre to both sides at
// -3 dB, each surround and rear channel to its side at -3 dB, a single rear
// centre to both at -6 dB, and the low-frequency channel is left out. The
// sums saturate. Weights in 1/16384.
constexpr int kFoldShift = 14;
constexpr int kWhole = 1 << kFoldShift;
constexpr int kMinus3dB = 11585;  // 16384 / sqrt(2)
constexpr int kMinus6dB = kWhole / 2;
constexpr int kMaxOggChannels = 8;

struct FoldWeights {
  int left[kMaxOggChannels];
  int right[kMaxOggChannels];
};

// Indexed by channel count - 3.
constexpr FoldWeights kFolds[] = {
    // 3: left, centre, right
    {{kWhole, kMinus3dB, 0}, {0, kMinus3dB, kWhole}},
    // 4: front left, front right, rear left, rear right
    {{kWhole, 0, kMinus3dB, 0}, {0, kWhole, 0, kMinus3dB}},
    // 5: front left, centre, front right, rear left, rear right
    {{kWhole, kMinus3dB, 0, kMinus3dB, 0}, {0, kMinus3dB, kWhole, 0, kMinus3dB}},
    // 6: front left, centre, front right, rear left, rear right, LFE
    {{kWhole, kMinus3dB, 0, kMinus3dB, 0, 0}, {0, kMinus3dB, kWhole, 0, kMinus3dB, 0}},
    // 7: front left, centre, front right, side left, side right, rear centre, LFE
    {{kWhole, kMinus3dB, 0, kMinus3dB, 0, kMinus6dB, 0}, {0, kMinus3dB, kWhole, 0, kMinus3dB, kMinus6dB, 0}},
    // 8: front left, centre, front right, side left, side right, rear left, rear right, LFE
    {{kWhole, kMinus3dB, 0, kMinus3dB, 0, kMinus3dB, 0, 0},
     {0, kMinus3dB, kWhole, 0, kMinus3dB, 0, kMinus3dB, 0}},
};

// Appends `frames` frames of `channels` interleaved samples to `out`, as they
// are for one or two channels, folded to stereo for more.
void AppendFolded(const int16_t* src, size_t frames, int channels, std::vector<int16_t>* out) {
  if (channels <= 2) {
    out->insert(out->end(), src, src + frames * channels);
    return;
  }
  const FoldWeights& fold = kFolds[channels - 3];
  for (size_t i = 0; i < frames; ++i) {
    const int16_t* frame = src + i * channels;
    int64_t left = 0;
    int64_t right = 0;
    for (int c = 0; c < channels; ++c) {
      left += int64_t{frame[c]} * fold.left[c];
      right += int64_t{frame[c]} * fold.right[c];
    }
    constexpr int64_t kHalf = int64_t{1} << (kFoldShift - 1);
    out->push_back(Saturate((left + kHalf) >> kFoldShift));
    out->push_back(Saturate((right + kHalf) >> kFoldShift));
  }
}

}  // namespace

// RIFF WAVE: the `fmt ` and `data` chunks (and `fact` for ADPCM) wherever
// they stand among others. Every chunk must lie inside the file.
bool DecodeWav(const uint8_t* d, size_t n, DecodedSound* out) {
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) return false;
  WavFormat format;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  size_t dataBytes = 0;
  int64_t factFrames = -1;
  size_t pos = 12;
  while (pos + 8 <= n) {
    const uint8_t* id = d + pos;
    const size_t size = ReadU32(d + pos + 4);
    const size_t body = pos + 8;
    if (size > n - body) return false;  // a chunk running past the end: cut short
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (!ReadWavFormat(d + body, size, &format)) return false;
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      data = d + body;
      dataBytes = size;
    } else if (std::memcmp(id, "fact", 4) == 0 && size >= 4) {
      factFrames = ReadU32(d + body);
    }
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat || !data) return false;
  return DecodeWavSamples(format, data, static_cast<int64_t>(dataBytes), factFrames, out);
}

// Ogg Vorbis of one to eight channels, decoded whole. Any decoding error
// fails the load.
//
// The file is opened as a stream that cannot seek: it is decoded from the
// start to the end anyway, and the library's seekable open, which looks for
// further chained streams ahead of time, loses memory on some damaged files.
bool DecodeOgg(const uint8_t* file, size_t size, DecodedSound* out) {
  if (!OggPagesWhole(file, size)) return false;
  MemoryStream stream{file, size, 0};
  const ov_callbacks callbacks{OggRead, nullptr, nullptr, nullptr};
  OggVorbis_File vf;
  if (ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks) != 0) return false;
  const vorbis_info* info = ov_info(&vf, -1);
  const int channels = info ? info->channels : 0;
  const long rate = info ? info->rate : 0;
  bool ok = channels >= 1 && channels <= kMaxOggChannels && rate >= kMinRate && rate <= kMaxRate;
  const int outChannels = std::min(channels, 2);
  std::vector<int16_t> pcm;
  const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
  // Room for a whole number of frames of every channel count up to eight.
  int16_t buffer[840 * 8];
  while (ok) {
    int bitstream = 0;
    const long got = ov_read(&vf, reinterpret_cast<char*>(buffer), sizeof buffer, bigEndian, 2, 1, &bitstream);
    if (got == 0) break;
    // A stray stream inside the data would change the format under us.
    info = ov_info(&vf, -1);
    const long frameBytes = static_cast<long>(sizeof(int16_t)) * channels;
    if (got < 0 || !info || info->channels != channels || info->rate != rate || got % frameBytes != 0) {
      ok = false;
      break;
    }
    const size_t frames = static_cast<size_t>(got / frameBytes);
    if (!WithinSoundLimit(static_cast<int64_t>(pcm.size() / outChannels + frames), rate)) {
      ok = false;
      break;
    }
    AppendFolded(buffer, frames, channels, &pcm);
  }
  ov_clear(&vf);
  if (!ok || pcm.empty()) return false;
  out->channels = outChannels;
  out->rate = static_cast<int>(rate);
  out->samples = std::move(pcm);
  return true;
}

}  // namespace platform::snd
