/*
 * Exercises the platform's sound layer through its public calls and its internal mixer hooks,
 * under a headless platform whose clock moves only when told to. Each SoundTest case writes
 * synthesised files into a scratch folder, loads them with LoadSound, and pulls stereo frames
 * straight from MixAudio, so levels, the limiter curve, stop ramps, loops and voice stealing are
 * checked sample for sample. Helpers build RIFF/WAVE files of any layout and Ogg Vorbis streams,
 * and patch Ogg pages with recomputed CRCs to make damaged or chained files. Tests that play
 * sounds delete them and mix one stop ramp's worth of frames, so the next case starts from
 * silence.
 */
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/system.h"
#include "scratch_folder.h"
#include "tools/little_endian.h"
#include "tools/ogg_writer.h"

namespace {

// The rate every loaded sound is converted to; the length cases treat it as 44100 Hz, so 4410
// frames at this rate last 100 ms.
constexpr int kMixerRate = platform::internal::kMixRate;

using tools::PutU16;
using tools::PutU32;

// Layout of a synthetic WAVE file; the cases brace-initialise it in member order (channels, bits,
// rate, extensible, formatTag). With extensible set, the outer tag becomes 0xFFFE and formatTag
// moves into the sub-format.
struct WavSpec {
  int channels = 1;
  int bits = 16;
  int rate = kMixerRate;
  bool extensible = false;
  int formatTag = 1;
};

// A RIFF/WAVE file of the given samples (one per channel per frame; 8-bit
// samples are given as their unsigned byte values, 24-bit ones whole, and
// 32-bit float ones in 1/32768).
std::string MakeWav(const WavSpec& spec, const std::vector<int>& samples) {
  std::string fmt;
  PutU16(fmt, spec.extensible ? 0xFFFE : spec.formatTag);
  PutU16(fmt, spec.channels);
  PutU32(fmt, static_cast<uint32_t>(spec.rate));
  // Bytes per frame, e.g. stereo 24-bit gives 2 * 24 / 8 = 6; the byte rate written next is rate
  // times this.
  const int block = spec.channels * spec.bits / 8;
  PutU32(fmt, static_cast<uint32_t>(spec.rate * block));
  PutU16(fmt, block);
  PutU16(fmt, spec.bits);
  // The extensible extension: a size of 22, valid bits equal to the container bits, a channel mask
  // of 3 for two channels and 4 otherwise, then the sub-format.
  if (spec.extensible) {
    PutU16(fmt, 22);
    PutU16(fmt, spec.bits);
    PutU32(fmt, spec.channels == 2 ? 3 : 4);
    PutU16(fmt, spec.formatTag);  // the sub-format GUID begins with the tag
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string data;
  for (int v : samples) {
    // 8-bit samples are written as the unsigned byte given, so 128 + 16 = 144 is expected to load
    // as (144 - 128) * 256 = 4096.
    if (spec.bits == 8) {
      data.push_back(static_cast<char>(v));
    } else if (spec.bits == 24) {
      // 24-bit little-endian: the low byte, then the upper 16 bits. 1000 * 256 + 255 stores 255
      // then 1000, and the cases expect the loader to keep 1000; -5 * 256 + 3 stores the upper
      // word 0xFFFB, read back as -5.
      data.push_back(static_cast<char>(v & 0xFF));
      PutU16(data, (v >> 8) & 0xFFFF);
    } else if (spec.bits == 32 && spec.formatTag == 3) {
      // Float samples are v / 32768, so -32768 becomes -1.0 and 32767 falls just under 1.0.
      PutU32(data, std::bit_cast<uint32_t>(static_cast<float>(v / 32768.0)));
    } else {
      // Every other combination, including the 20-bit and ADPCM-tagged cases, writes plain 16-bit
      // words, so only the header tells those files apart.
      PutU16(data, v & 0xFFFF);
    }
  }
  std::string out = "RIFF";
  PutU32(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size() + (data.size() & 1)));
  out += "WAVE";
  // An unknown chunk first: readers must step over it.
  out += "LIST";
  // A chunk size of 3 followed by a pad byte: a reader that does not round odd sizes up to even
  // misses the fmt chunk at offset 24.
  PutU32(out, 3);
  out += std::string("abc\0", 4);
  out += "fmt ";
  PutU32(out, static_cast<uint32_t>(fmt.size()));
  out += fmt;
  out += "data";
  PutU32(out, static_cast<uint32_t>(data.size()));
  out += data;
  // The data chunk gets the same even-length padding when its size is odd.
  if (data.size() & 1) out.push_back('\0');
  return out;
}

// 16-bit mono samples all equal to `value`.
std::string ConstantWav(int frames, int value) {
  // The default spec is 16-bit mono at the mixer's own rate, so no rate conversion touches these
  // samples.
  return MakeWav(WavSpec{}, std::vector<int>(static_cast<size_t>(frames), value));
}

// Gives each test a freshly started headless platform inside a scratch folder and stops it
// afterwards, so handles, voices and the start log never carry over between tests.
class SoundTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    platform::UseHeadless({});
    ASSERT_TRUE(platform::StartPlatform());
  }
  void TearDown() override {
    platform::StopPlatform();
    ScratchFolderTest::TearDown();
  }

  // Writes the bytes under the given name and loads them; the tests treat a result above zero as a
  // handle and -1 as a refused file.
  int LoadBytes(const std::string& name, const std::string& bytes) {
    WriteFile(name, bytes);
    return platform::LoadSound(name);
  }

  // The mixer's next `frames` stereo frames.
  static std::vector<int16_t> Mix(int frames) {
    // Pre-filled with 12345 so that any frame MixAudio left unwritten would show up instead of
    // passing as silence.
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
    // Each call advances every voice by `frames`, so successive calls continue where the last one
    // stopped.
    platform::internal::MixAudio(out.data(), frames);
    return out;
  }
};

TEST_F(SoundTest, VolumeCurveIsSilentAtZeroUnityAtFullAndRisesEveryStep) {
  // Zero and anything below it give exactly 0; 255 and above are clamped to exactly 1.
  EXPECT_EQ(platform::internal::VolumeGain(0), 0.0);
  EXPECT_EQ(platform::internal::VolumeGain(-5), 0.0);
  EXPECT_DOUBLE_EQ(platform::internal::VolumeGain(255), 1.0);
  EXPECT_DOUBLE_EQ(platform::internal::VolumeGain(300), 1.0);
  EXPECT_GT(platform::internal::VolumeGain(1), 0.0);
  // Logarithmic: equal steps of volume give equal ratios of level.
  EXPECT_NEAR(platform::internal::VolumeGain(153) / platform::internal::VolumeGain(51),
              platform::internal::VolumeGain(255) / platform::internal::VolumeGain(153), 1e-9);
  // Strictly rising at every step, so no two volumes from 0 to 255 share a gain.
  for (int v = 1; v <= 255; ++v) {
    SCOPED_TRACE(v);
    EXPECT_GT(platform::internal::VolumeGain(v), platform::internal::VolumeGain(v - 1));
  }
}

TEST_F(SoundTest, MixedLevelFollowsTheHandleVolumeWhilePlaying) {
  // One second of a constant 10000, long enough to outlast the five blocks of 16 frames mixed
  // below.
  const int handle = LoadBytes("tone.wav", ConstantWav(kMixerRate, 10000));
  ASSERT_GT(handle, 0);
  // A loaded but unstarted sound must still overwrite the 12345 fill with zeros.
  EXPECT_EQ(Mix(4), std::vector<int16_t>(8, 0)) << "nothing plays yet";
  platform::PlaySound(handle, false);
  struct Case {
    int volume;
  };
  for (const Case c : {Case{255}, Case{200}, Case{128}, Case{1}, Case{0}}) {
    SCOPED_TRACE(c.volume);
    // The new volume applies to the voice already playing, from the next mixed frame.
    platform::SetSoundVolume(handle, c.volume);
    // 10000 lies below the limiter's knee, so only the gain shapes the level; the tolerance of 1
    // covers rounding to int16.
    const double want = 10000 * platform::internal::VolumeGain(c.volume);
    for (int16_t s : Mix(16)) EXPECT_NEAR(s, want, 1.0);
  }
  EXPECT_TRUE(platform::IsSoundPlaying(handle)) << "volume 0 silences, it does not stop";
}

TEST_F(SoundTest, SumsWithinTheKneePlayBitExactAndLouderOnesBendBelowFullScale) {
  // Each value is a sound of its own, played at full volume. Louder sums
  // follow the limiter's curve: by full scale half the room above the knee
  // (3 dB under full scale, 23197) is used; the figures were worked by hand.
  struct Case {
    const char* name;
    std::vector<int> sounds;
    int want;
  };
  // Worked case: 16384 + 16383 = 32767 sits 9570 above the knee of 23197; half of that room is
  // 4785, giving 27982. The cancelling case shows the limiter acts on the total of all voices, not
  // on each voice. One over the knee still gives 23197 because the output rises by at most 1 for
  // each step of the sum.
  const Case cases[] = {
      {"one quiet sound", {1234}, 1234},
      {"two sounds meeting exactly at the knee", {20000, 3197}, 23197},
      {"the same below zero", {-20000, -3197}, -23197},
      {"loud sounds that cancel out", {30000, -30000, 1000}, 1000},
      {"one step over the knee", {20000, 3198}, 23197},
      {"a sum at full scale", {16384, 16383}, 27982},
      {"the same below zero", {-16384, -16383}, -27982},
      {"two full-scale sounds", {32767, 32767}, 31002},
      {"three loud sounds below zero", {-30000, -30000, -30000}, -31567},
      {"eight loud sounds", {30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000}, 32362},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> handles;
    for (int value : c.sounds) {
      // Each voice gets its own file name, and 1000 frames outlast the 8 frames mixed.
      handles.push_back(LoadBytes("s" + std::to_string(handles.size()) + ".wav", ConstantWav(1000, value)));
      ASSERT_GT(handles.back(), 0);
      platform::PlaySound(handles.back(), false);
    }
    for (int16_t s : Mix(8)) EXPECT_EQ(s, c.want);
    for (int handle : handles) platform::DeleteSound(handle);
    // Mixing one ramp's length lets the deleted voices fade out fully before the next case adds
    // its own.
    Mix(platform::internal::kStopRampFrames);
  }
}

TEST_F(SoundTest, TheLimiterRisesSmoothlyAndNeverReachesFullScale) {
  using platform::internal::LimitSample;
  // The knee must lie between 6 dB and 2 dB below full scale; 23197 / 32767 is about -3 dB.
  EXPECT_LE(20 * std::log10(platform::internal::kLimiterKnee / 32767.0), -2.0);
  EXPECT_GE(20 * std::log10(platform::internal::kLimiterKnee / 32767.0), -6.0);
  // Every sum a pile of up to 128 full-scale sounds can make.
  int previous = LimitSample(-128 * 32768);
  for (int32_t sum = -128 * 32768 + 1; sum <= 128 * 32768; ++sum) {
    const int out = LimitSample(sum);
    // Each output must not fall, must rise by at most 1 per unit of input, must stay strictly
    // inside ±32767 and must be no larger in size than its sum; the first failure ends the walk so
    // millions of reports do not follow.
    if (out - previous < 0 || out - previous > 1 || out <= -32767 || out >= 32767 ||
        std::abs(out) > std::abs(sum)) {
      ADD_FAILURE() << sum << " gives " << out << " after " << previous;
      break;
    }
    previous = out;
  }
}

TEST_F(SoundTest, StopsFadeOutOverAFewMillisecondsAndStartsAreImmediate) {
  // kFourthStart starts one more voice while three are already playing; kStopAndStart restarts
  // right after a stop.
  enum Action { kStop, kDelete, kDeleteAll, kStopAndStart, kFourthStart };
  struct Case {
    const char* name;
    Action action;
    int voices;     // started before the action, 5000 each
    int wantFirst;  // the first frame after the action
    int wantAfter;  // once the ramp is over
    bool wantPlaying;
  };
  const Case cases[] = {
      {"a stop", kStop, 1, 5000, 0, false},
      {"a stop of three voices", kStop, 3, 15000, 0, false},
      {"a deleted sound", kDelete, 1, 5000, 0, false},
      {"every sound deleted", kDeleteAll, 2, 10000, 0, false},
      // The old voice fades out under the new one, which starts at once.
      {"a stop and a start at once", kStopAndStart, 1, 10000, 5000, true},
      {"a fourth start over the oldest voice", kFourthStart, 3, 20000, 15000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A one-second tone, so no voice ends on its own during the case.
    const int handle = LoadBytes("long.wav", ConstantWav(kMixerRate, 5000));
    ASSERT_GT(handle, 0);
    for (int v = 0; v < c.voices; ++v) platform::PlaySound(handle, false);
    // Mixing 100 frames first puts the voices mid-sound before the action.
    Mix(100);
    switch (c.action) {
      case kStop: platform::StopSound(handle); break;
      case kDelete: platform::DeleteSound(handle); break;
      case kDeleteAll: platform::DeleteAllSounds(); break;
      case kStopAndStart:
        platform::StopSound(handle);
        platform::PlaySound(handle, false);
        break;
      case kFourthStart: platform::PlaySound(handle, false); break;
    }
    // The playing state changes at once, even while the old voices are still fading audibly.
    EXPECT_EQ(platform::IsSoundPlaying(handle), c.wantPlaying);
    // Three ramp lengths of output, so both the ramp and the settled tail after it are seen.
    const std::vector<int16_t> out = Mix(platform::internal::kStopRampFrames * 3);
    // The first frame after the action is still within 1 % of the full sum, which shows the fade
    // has only just begun.
    EXPECT_NEAR(out[0], c.wantFirst, c.wantFirst / 100);
    // The ramp: no step of more than 1 % of full scale, down to where it
    // ends a few milliseconds later, and stays.
    int ends = -1;
    for (size_t f = 0; f < out.size() / 2; ++f) {
      EXPECT_EQ(out[f * 2], out[f * 2 + 1]) << "both channels alike at " << f;
      if (f > 0) {
        // 328 is about 1 % of 32768.
        EXPECT_LE(std::abs(out[f * 2] - out[f * 2 - 2]), 328) << f;
      }
      // `ends` holds the first frame of the final unbroken run at wantAfter; any other value
      // resets it.
      if (out[f * 2] != c.wantAfter) {
        ends = -1;
      } else if (ends < 0) {
        ends = static_cast<int>(f);
      }
    }
    // The ramp must take 2 to 10 ms, which at 44100 Hz is 88 to 441 frames.
    EXPECT_GE(ends, kMixerRate * 2 / 1000);
    EXPECT_LE(ends, kMixerRate * 10 / 1000);
    platform::DeleteAllSounds();
    Mix(platform::internal::kStopRampFrames);
  }
}

TEST_F(SoundTest, LoopsWrapSampleForSampleWithoutAStepLargerThanTheirOwn) {
  // One whole period of a sine is a seamless loop; the mix must play it
  // unchanged across each wrap, however the wrap falls in the mixer's blocks.
  struct Case {
    const char* name;
    int frames;
    int rate;
  };
  const Case cases[] = {
      {"a short loop wrapping several times a block", 100, kMixerRate},
      {"a loop of one block", 512, kMixerRate},
      {"a loop across blocks", 1000, kMixerRate},
      {"a loop at half the mix rate", 300, 22050},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> period;
    for (int i = 0; i < c.frames; ++i)
      period.push_back(static_cast<int>(std::lround(20000 * std::sin(2 * M_PI * i / c.frames))));
    WavSpec spec;
    spec.rate = c.rate;
    const int handle = LoadBytes("loop.wav", MakeWav(spec, period));
    ASSERT_GT(handle, 0);
    // The sound as loaded, at the mix rate, and its own largest step.
    platform::PlaySound(handle, false);
    // The loop's length in mixer frames, e.g. 300 frames at 22050 Hz become 300 * 44100 / 22050 =
    // 600.
    const int length = c.frames * kMixerRate / c.rate;
    // One play without looping is the reference, including any rate conversion the loader applied.
    const std::vector<int16_t> once = Mix(length);
    int ownStep = 0;
    // The largest change between neighbouring frames inside one play; a click at a wrap would
    // exceed it.
    for (int f = 1; f < length; ++f) ownStep = std::max(ownStep, std::abs(once[f * 2] - once[f * 2 - 2]));
    platform::PlaySound(handle, true);
    // Five periods plus 7 frames, so the wraps land at varying offsets within the mixer's blocks.
    const std::vector<int16_t> looped = Mix(length * 5 + 7);
    int largest = 0;
    for (size_t f = 0; f < looped.size() / 2; ++f) {
      // Every looped frame must equal the reference frame at the same offset within the period.
      EXPECT_EQ(looped[f * 2], once[(f % length) * 2]) << f;
      if (f > 0) largest = std::max(largest, std::abs(looped[f * 2] - looped[f * 2 - 2]));
    }
    EXPECT_LE(largest, ownStep);
    EXPECT_TRUE(platform::IsSoundPlaying(handle));
    platform::DeleteSound(handle);
    Mix(platform::internal::kStopRampFrames);
  }
}

TEST_F(SoundTest, IsPlayingLastsExactlyTheSoundsLengthInVirtualTime) {
  struct Case {
    const char* name;
    int frames;
    int rate;
    int wantMs;
  };
  // Lengths round up to whole milliseconds: 4411 / 44100 s is 100.02 ms, giving 101, and a single
  // frame gives 1.
  const Case cases[] = {
      {"100 ms", 4410, kMixerRate, 100},
      {"a frame over 100 ms", 4411, kMixerRate, 101},
      {"one frame", 1, kMixerRate, 1},
      {"100 ms at 22050 Hz", 2205, 22050, 100},
      {"a second at 48000 Hz", 48000, 48000, 1000},
  };
  // Each case starts 1013 ms after the last, so starts never fall on round times.
  int64_t start = 7;  // an odd start time
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavSpec spec;
    spec.rate = c.rate;
    const int handle =
        LoadBytes("s.wav", MakeWav(spec, std::vector<int>(static_cast<size_t>(c.frames), 100)));
    ASSERT_GT(handle, 0);
    EXPECT_EQ(platform::GetSoundLengthMs(handle), c.wantMs);
    platform::WaitUntilMs(start);
    platform::PlaySound(handle, false);
    EXPECT_TRUE(platform::IsSoundPlaying(handle));
    // Still playing in the last millisecond of its length, and stopped exactly when the full
    // length has passed.
    platform::WaitUntilMs(start + c.wantMs - 1);
    EXPECT_TRUE(platform::IsSoundPlaying(handle));
    platform::WaitUntilMs(start + c.wantMs);
    EXPECT_FALSE(platform::IsSoundPlaying(handle));
    start += 1013;
  }
}

TEST_F(SoundTest, LoopingSoundPlaysUntilStopped) {
  const int handle = LoadBytes("loop.wav", ConstantWav(441, 100));  // 10 ms
  ASSERT_GT(handle, 0);
  platform::PlaySound(handle, true);
  // About 3500 waits of 17 ms cover a minute of virtual time; a 10 ms loop must still be playing
  // after all of them.
  for (int t = 17; t <= 60000; t += 17) platform::WaitUntilMs(t);
  EXPECT_TRUE(platform::IsSoundPlaying(handle));
  platform::StopSound(handle);
  // A stop clears the playing state at once.
  EXPECT_FALSE(platform::IsSoundPlaying(handle));
  // Frames flipped without a wait do not move the clock, so nothing ends.
  const int once = LoadBytes("once.wav", ConstantWav(441, 100));
  platform::PlaySound(once, false);
  for (int i = 0; i < 10; ++i) platform::FlipScreen();
  EXPECT_TRUE(platform::IsSoundPlaying(once));
}

TEST_F(SoundTest, ThreeVoicesOverlapAndAFourthStartTakesOverTheOldest) {
  // Sample i of the sound is i, so the mix is the sum of the voices' positions.
  std::vector<int> ramp(1000);
  for (int i = 0; i < 1000; ++i) ramp[static_cast<size_t>(i)] = i;
  const int handle = LoadBytes("ramp.wav", MakeWav(WavSpec{}, ramp));
  ASSERT_GT(handle, 0);
  platform::PlaySound(handle, false);
  Mix(10);
  platform::PlaySound(handle, false);
  Mix(10);
  platform::PlaySound(handle, false);
  // The first frame of this block sums the three voices at positions 20, 10 and 0.
  EXPECT_EQ(Mix(10)[0], 20 + 10 + 0);
  // Positions now 30, 20, 10: the fourth start restarts the voice at 30,
  // whose old play fades out from where it was.
  platform::PlaySound(handle, false);
  EXPECT_EQ(Mix(1)[0], 0 + 20 + 10 + 30);
  Mix(platform::internal::kStopRampFrames);
  // After the ramp the fading copy is gone; with R stop ramp frames, the voices have moved on to 1
  // + R, 21 + R and 11 + R.
  EXPECT_EQ(Mix(1)[0], (1 + platform::internal::kStopRampFrames) + (21 + platform::internal::kStopRampFrames) +
                           (11 + platform::internal::kStopRampFrames));
}

TEST_F(SoundTest, OverlappingVoicesKeepTheSoundPlayingUntilTheLastEnds) {
  const int handle = LoadBytes("s.wav", ConstantWav(4410, 100));  // 100 ms
  ASSERT_GT(handle, 0);
  platform::PlaySound(handle, false);
  // The first play ends at 100 ms; the second, started at 60 ms, ends at 160 ms, so the sound
  // counts as playing until 160.
  platform::WaitUntilMs(60);
  platform::PlaySound(handle, false);
  platform::WaitUntilMs(159);
  EXPECT_TRUE(platform::IsSoundPlaying(handle));
  platform::WaitUntilMs(160);
  EXPECT_FALSE(platform::IsSoundPlaying(handle));
}

TEST_F(SoundTest, EveryStartIsRecordedWithItsTime) {
  const int a = LoadBytes("a.wav", ConstantWav(100, 1));
  const int b = LoadBytes("b.wav", ConstantWav(100, 1));
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_NE(a, b);
  platform::PlaySound(a, false);
  platform::WaitUntilMs(34);
  platform::PlaySound(b, true);
  platform::PlaySound(a, false);
  platform::PlaySound(0, false);  // no sound, no start
  const auto& starts = platform::SoundStarts();
  // Three starts are logged, each with its handle, loop flag and virtual start time; the start
  // with handle 0 is not.
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[0].handle, a);
  EXPECT_FALSE(starts[0].loop);
  EXPECT_EQ(starts[0].timeMs, 0);
  EXPECT_EQ(starts[1].handle, b);
  EXPECT_TRUE(starts[1].loop);
  EXPECT_EQ(starts[1].timeMs, 34);
  EXPECT_EQ(starts[2].handle, a);
  // Clearing empties the log without touching the sounds themselves.
  platform::ClearSoundStarts();
  EXPECT_TRUE(platform::SoundStarts().empty());
}

TEST_F(SoundTest, WavFilesOfEverySampleLayoutLoadAsStereoAt44100) {
  struct Case {
    const char* name;
    WavSpec spec;
    std::vector<int> frame;  // one frame, repeated
    int frames;
    int wantLeft, wantRight, wantMs;
  };
  // Worked numbers: 1103 frames at 11025 Hz last 100.04 ms, so 101; 8-bit 0 and 255 load as -32768
  // and 127 * 256; float 32767 and -32768 load back unchanged.
  const Case cases[] = {
      {"8-bit mono 22050", {1, 8, 22050}, {128 + 16}, 2205, 16 * 256, 16 * 256, 100},
      {"8-bit stereo 11025", {2, 8, 11025}, {0, 255}, 1103, -32768, 127 * 256, 101},
      {"16-bit mono 44100", {1, 16, 44100}, {-1234}, 441, -1234, -1234, 10},
      {"16-bit stereo 48000", {2, 16, 48000}, {1000, -1000}, 4800, 1000, -1000, 100},
      {"16-bit stereo extensible", {2, 16, 44100, true}, {77, -77}, 4410, 77, -77, 100},
      {"24-bit stereo 22050", {2, 24, 22050}, {1000 * 256 + 255, -1000 * 256}, 2205, 1000, -1000, 100},
      {"24-bit mono extensible", {1, 24, 44100, true}, {-5 * 256 + 3}, 441, -5, -5, 10},
      {"32-bit float mono", {1, 32, 44100, false, 3}, {-1234}, 441, -1234, -1234, 10},
      {"32-bit float stereo extensible", {2, 32, 44100, true, 3}, {32767, -32768}, 441, 32767, -32768, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> samples;
    // The single frame is repeated `frames` times, giving a constant signal on each channel.
    for (int i = 0; i < c.frames; ++i) samples.insert(samples.end(), c.frame.begin(), c.frame.end());
    const int handle = LoadBytes("fmt.wav", MakeWav(c.spec, samples));
    ASSERT_GT(handle, 0);
    EXPECT_EQ(platform::GetSoundLengthMs(handle), c.wantMs);
    platform::PlaySound(handle, false);
    // All 64 mixed frames are checked, so every frame after rate conversion must equal the
    // constant.
    const std::vector<int16_t> out = Mix(64);
    // Full-scale samples play through the mixer's limiter.
    for (size_t i = 0; i < out.size(); i += 2) {
      // Expected values pass through LimitSample because full-scale ones such as -32768 and 32767
      // lie above the knee; values below it pass unchanged.
      EXPECT_EQ(out[i], platform::internal::LimitSample(c.wantLeft));
      EXPECT_EQ(out[i + 1], platform::internal::LimitSample(c.wantRight));
    }
    platform::DeleteSound(handle);
    Mix(platform::internal::kStopRampFrames);
  }
}

// A sine of `seconds` at 440 Hz and amplitude 0.25 (or noise, which needs
// many pages), as Ogg Vorbis.
std::string MakeOgg(int rate, int channels, double seconds, bool noise = false) {
  // The frame count is truncated, e.g. 0.5 s at 22050 Hz gives 11025 frames.
  const int frames = static_cast<int>(rate * seconds);
  std::vector<float> samples;
  uint32_t seed = 1;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      // A fixed seed makes the noise identical on every call; `hiss` is uniform in [-0.5, 0.5).
      seed = seed * 214013u + 2531011u;
      const float hiss = static_cast<float>((seed >> 16) & 0x7FFF) / 32768.0f - 0.5f;
      samples.push_back(noise ? hiss
                              : 0.25f * static_cast<float>(std::sin(2 * M_PI * 440.0 * i / rate)));
    }
  }
  return tools::EncodeOggVorbis(rate, channels, samples, 0.4f);
}

TEST_F(SoundTest, OggVorbisDecodesWholeAndPlaysAtItsLevel) {
  struct Case {
    int rate, channels;
  };
  for (const Case c : {Case{44100, 2}, Case{22050, 1}}) {
    SCOPED_TRACE(c.rate);
    const std::string ogg = MakeOgg(c.rate, c.channels, 0.5);
    ASSERT_FALSE(ogg.empty());
    const int handle = LoadBytes("music.ogg", ogg);
    ASSERT_GT(handle, 0);
    // Within 1 ms of 500 at both rates.
    EXPECT_NEAR(platform::GetSoundLengthMs(handle), 500, 1);
    platform::PlaySound(handle, false);
    // A quarter second of mixed output.
    const std::vector<int16_t> out = Mix(kMixerRate / 4);
    double sum = 0;
    for (int16_t s : out) sum += static_cast<double>(s) * s;
    const double rms = std::sqrt(sum / static_cast<double>(out.size()));
    // A sine of amplitude A has an RMS of A / √2, about 5792 here; the allowance of about 819
    // covers lossy coding, and mono counts both channels alike.
    EXPECT_NEAR(rms, 0.25 * 32767 / std::sqrt(2.0), 0.1 * 0.25 * 32767);
    // Both channels carry the tone.
    EXPECT_NEAR(out[1001 * 2], out[1001 * 2 + 1], 1500);
    platform::WaitUntilMs(platform::GetTimeMs() + 499);
    EXPECT_FALSE(platform::IsSoundPlaying(handle)) << "a quarter second was mixed already";
    platform::DeleteSound(handle);
  }
}

// Where the last page of an Ogg file begins.
size_t LastOggPageStart(const std::string& ogg) { return ogg.rfind("OggS"); }

// The CRC of an Ogg page (its CRC field taken as zero).
uint32_t OggPageCrc(const std::string& page) {
  // A most-significant-bit-first CRC with a zero start value and no final inversion; bytes 22 to
  // 25 are read as zero, so the page's stored CRC never affects the result.
  uint32_t crc = 0;
  for (size_t i = 0; i < page.size(); ++i) {
    const uint8_t byte = (i >= 22 && i < 26) ? 0 : static_cast<uint8_t>(page[i]);
    crc ^= static_cast<uint32_t>(byte) << 24;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// An empty first page of another stream, whole and with its right CRC.
std::string StrayBeginningPage() {
  // Exactly 27 bytes long, since it has no segments and so no body.
  std::string page = "OggS";
  page += std::string("\x00\x02", 2);  // version 0, beginning of a stream
  page += std::string(8, '\0');         // granule position
  PutU32(page, 0x12345678);              // another stream's serial number
  PutU32(page, 0);                       // page sequence
  PutU32(page, 0);                       // CRC, set below
  page.push_back('\0');                  // no segments
  const uint32_t crc = OggPageCrc(page);
  // The CRC is stored little-endian in bytes 22 to 25.
  for (int k = 0; k < 4; ++k) page[22 + k] = static_cast<char>((crc >> (8 * k)) & 0xFF);
  return page;
}

// The pages of an Ogg file: where each begins and how long it is.
std::vector<std::pair<size_t, size_t>> OggPages(const std::string& ogg) {
  std::vector<std::pair<size_t, size_t>> pages;
  size_t at = 0;
  // Walks pages while a whole 27-byte header remains; a shorter tail is ignored.
  while (at + 27 <= ogg.size()) {
    // Byte 26 is the segment count; the lacing values after the header add up to the body length.
    const size_t segments = static_cast<uint8_t>(ogg[at + 26]);
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += static_cast<uint8_t>(ogg[at + 27 + i]);
    pages.emplace_back(at, length);
    at += length;
  }
  return pages;
}

// The same stream under another serial number, with the body of its second
// page (the comment and setup headers) overwritten and every CRC made right.
std::string WithBrokenSetup(std::string ogg) {
  const auto pages = OggPages(ogg);
  // The second page's body begins after its header and lacing table; the file needs at least two
  // pages.
  const size_t body = pages[1].first + 27 + static_cast<uint8_t>(ogg[pages[1].first + 26]);
  // Forty bytes, from 10 into the body, are overwritten with 0x55.
  ogg.replace(body + 10, 40, std::string(40, '\x55'));
  for (const auto& [at, length] : pages) {
    // Bytes 14 to 17 get new serial bytes so the pages read as another stream, and the CRC is then
    // recomputed so each page stays whole and only its contents are broken.
    for (int k = 0; k < 4; ++k) ogg[at + 14 + k] = "ZZZZ"[k];
    const uint32_t crc = OggPageCrc(ogg.substr(at, length));
    for (int k = 0; k < 4; ++k) ogg[at + 22 + k] = static_cast<char>((crc >> (8 * k)) & 0xFF);
  }
  return ogg;
}

TEST_F(SoundTest, MusicFileHoldsOneStreamAndChainsOrStrayPagesAreRefused) {
  // 5512 frames at 22050 Hz last 249.98 ms, which the one-stream case expects as 250.
  const std::string first = tools::EncodeOggVorbis(22050, 1, std::vector<float>(5512, 0.25f), 0.4f, 1);
  const std::string same = tools::EncodeOggVorbis(22050, 1, std::vector<float>(5513, -0.25f), 0.4f, 2);
  const std::string otherRate = tools::EncodeOggVorbis(44100, 1, std::vector<float>(11025, 0.25f), 0.4f, 3);
  ASSERT_FALSE(first.empty() || same.empty() || otherRate.empty());
  // At least three pages, so the last page holds sound rather than headers.
  ASSERT_GE(OggPages(first).size(), 3u);
  // A stray page of another stream, whole, inside the body of the last page
  // (whose own CRC then no longer matches).
  std::string stray = first;
  const size_t last = LastOggPageStart(stray);
  const size_t body = last + 27 + static_cast<uint8_t>(stray[last + 26]);
  ASSERT_GT(stray.size(), body + 40);
  // The complete 27-byte stray page replaces bytes starting 8 into the last page's body.
  stray.replace(body + 8, 27, StrayBeginningPage());
  struct Case {
    const char* name;
    std::string bytes;
    int wantMs;  // -1: refused
  };
  // The reader once lost memory on the last two: the library looked for the
  // further streams of a chain ahead of time and leaked when their headers
  // were broken.
  const Case cases[] = {
      {"one stream", first, 250},
      {"two streams of the same rate and channels", first + same, -1},
      {"a second stream at another rate", first + otherRate, -1},
      {"a stray page inside the last page", stray, -1},
      {"a second stream with broken setup headers", first + WithBrokenSetup(same), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int handle = LoadBytes("music.ogg", c.bytes);
    if (c.wantMs < 0) {
      EXPECT_EQ(handle, -1);
    } else {
      ASSERT_GT(handle, 0);
      EXPECT_NEAR(platform::GetSoundLengthMs(handle), c.wantMs, 1);
    }
  }
}

TEST_F(SoundTest, BrokenSoundFilesFailWithoutHarm) {
  const std::string good = ConstantWav(100, 5);
  const std::string ogg = MakeOgg(22050, 1, 1.0, true);
  ASSERT_GT(ogg.size(), 200u);
  // Two pages of headers, then at least two pages of sound.
  int pages = 0;
  // Counts the page markers found in the file.
  for (size_t at = ogg.find("OggS"); at != std::string::npos; at = ogg.find("OggS", at + 1)) ++pages;
  ASSERT_GE(pages, 4);
  auto replaced = [](std::string s, size_t at, const std::string& with) {
    s.replace(at, with.size(), with);
    return s;
  };
  // Offsets in MakeWav's layout: LIST chunk at 12 (12 bytes), fmt at 24, data at 48.
  std::string hugeData = good;
  // The data chunk's size field, now claiming 0x7FFFFFFF bytes while only 200 follow.
  hugeData.replace(52, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  std::string hugeFmt = good;
  // The format chunk's size field, now claiming 0xFFFFFFFF bytes.
  hugeFmt.replace(28, 4, std::string("\xFF\xFF\xFF\xFF", 4));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"RIFF only", "RIFF"},
      {"wrong magic", replaced(good, 0, "RIFX")},
      {"not WAVE", replaced(good, 8, "AVI ")},
      {"header cut", good.substr(0, 20)},
      {"cut inside the format", good.substr(0, 36)},
      {"data cut short", good.substr(0, good.size() - 10)},
      {"data chunk claiming 2 GB", hugeData},
      {"format chunk claiming 4 GB", hugeFmt},
      {"no data chunk", good.substr(0, 48)},
      {"no samples", ConstantWav(0, 0)},
      {"no format chunk", "RIFF" + std::string("\x10\x00\x00\x00", 4) + "WAVEdata" +
                              std::string("\x04\x00\x00\x00\x01\x02\x03\x04", 8)},
      {"20-bit", MakeWav(WavSpec{1, 20}, std::vector<int>(30, 0))},
      {"three channels", MakeWav(WavSpec{3, 16}, std::vector<int>(30, 0))},
      {"ADPCM claiming 16-bit samples", MakeWav(WavSpec{1, 16, kMixerRate, false, 2}, std::vector<int>(30, 0))},
      {"extensible float of 16 bits", MakeWav(WavSpec{1, 16, kMixerRate, true, 3}, std::vector<int>(30, 0))},
      {"zero rate", MakeWav(WavSpec{1, 16, 0}, std::vector<int>(30, 0))},
      {"Ogg magic then garbage", "OggS" + std::string(300, '\x5A')},
      {"Ogg cut in its headers", ogg.substr(0, 100)},
      {"Ogg with a broken page", replaced(ogg, ogg.size() / 2, std::string(64, '\0'))},
      {"text", "hello, this is not a sound\n"},
      {"Ogg cut in half", ogg.substr(0, ogg.size() / 2)},
      {"Ogg cut between two pages", ogg.substr(0, LastOggPageStart(ogg))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name ends in .snd, so the loader must judge each file by its bytes; each one must be
    // refused with -1.
    EXPECT_EQ(LoadBytes("bad.snd", c.bytes), -1);
  }
  EXPECT_EQ(platform::LoadSound("missing.wav"), -1);
  // A name that is a directory, not a file, is refused too.
  EXPECT_EQ(platform::LoadSound("."), -1);
}

TEST_F(SoundTest, SoundFilesAreFoundIgnoringCase) {
  // The file on disk differs in case from the name asked for.
  WriteFile("data/se/Hit.WAV", ConstantWav(10, 1));
  EXPECT_GT(platform::LoadSound("data/se/hit.wav"), 0);
}

TEST_F(SoundTest, DeletedAndUnknownHandlesDoNothing) {
  const int handle = LoadBytes("s.wav", ConstantWav(4410, 1000));
  ASSERT_GT(handle, 0);
  platform::PlaySound(handle, true);
  platform::DeleteSound(handle);
  // A deleted handle reads as not playing and as 0 ms long.
  EXPECT_FALSE(platform::IsSoundPlaying(handle));
  EXPECT_EQ(platform::GetSoundLengthMs(handle), 0);
  // The deleted voice first fades over one ramp, then the mix is silent.
  Mix(platform::internal::kStopRampFrames);
  EXPECT_EQ(Mix(4), std::vector<int16_t>(8, 0)) << "a deleted sound stops sounding";
  // Every call with an invalid handle, including the deleted one, leaves nothing playing and must
  // not fail.
  for (int bad : {0, -1, handle, 12345}) {
    SCOPED_TRACE(bad);
    platform::PlaySound(bad, false);
    platform::StopSound(bad);
    platform::SetSoundVolume(bad, 100);
    platform::DeleteSound(bad);
    EXPECT_FALSE(platform::IsSoundPlaying(bad));
  }
  // A new load never reuses the deleted handle.
  const int next = LoadBytes("t.wav", ConstantWav(10, 1));
  EXPECT_GT(next, 0);
  EXPECT_NE(next, handle);
  platform::PlaySound(next, true);
  platform::DeleteAllSounds();
  EXPECT_FALSE(platform::IsSoundPlaying(next));
  Mix(platform::internal::kStopRampFrames);
  EXPECT_EQ(Mix(4), std::vector<int16_t>(8, 0));
}

TEST_F(SoundTest, HeadlessRestartForgetsSoundsAndStarts) {
  const int handle = LoadBytes("s.wav", ConstantWav(4410, 1000));
  ASSERT_GT(handle, 0);
  platform::PlaySound(handle, true);
  // Switching to a new headless run without stopping drops every sound and the start log.
  platform::UseHeadless({});
  EXPECT_FALSE(platform::IsSoundPlaying(handle));
  EXPECT_EQ(platform::GetSoundLengthMs(handle), 0);
  EXPECT_TRUE(platform::SoundStarts().empty());
}

}  // namespace
