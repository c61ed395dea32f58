// Written Ogg Vorbis files decode through the platform's music decoder, keep
// their length, and do not change from one encoding to the next.
#include "tools/ogg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sound.h"
#include "tools_fixture.h"

namespace {

class OggWriterTest : public tools_test::HeadlessScratchTest {};

// Builds interleaved samples, one float per channel per frame at index i * channels + c. The frame
// count is rate * seconds truncated, so 22050 Hz for 0.01 s gives 220 frames. Channel c is a sine
// of amplitude 0.3 at 440 + 110c Hz, so stereo puts 440 Hz on the left and 550 Hz on the right.
std::vector<float> Tone(int rate, int channels, double seconds) {
  const int frames = static_cast<int>(rate * seconds);
  std::vector<float> samples(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      samples[static_cast<size_t>(i * channels + c)] =
          static_cast<float>(0.3 * std::sin(2 * 3.14159265 * (440 + 110 * c) * i / rate));
    }
  }
  return samples;
}

TEST_F(OggWriterTest, DecodesWithTheLengthItWasGiven) {
  struct Case {
    int rate, channels;
    double seconds;
  };
  const Case cases[] = {{22050, 1, 1.0}, {44100, 2, 0.5}, {22050, 1, 0.01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
    const std::string ogg = tools::EncodeOggVorbis(c.rate, c.channels, Tone(c.rate, c.channels, c.seconds));
    ASSERT_FALSE(ogg.empty());
    EXPECT_EQ(ogg.substr(0, 4), "OggS");
    WriteFile("m.ogg", ogg);
    const int sound = platform::LoadSound("m.ogg");
    ASSERT_GT(sound, 0);
    // The 2 ms tolerance covers frame counts being truncated: 0.01 s at 22050 Hz becomes 220
    // frames, about 9.98 ms.
    EXPECT_NEAR(platform::GetSoundLengthMs(sound), c.seconds * 1000, 2);
    // Every case writes and loads the same "m.ogg", so each loaded sound is released before the
    // next case replaces the file.
    platform::DeleteSound(sound);
  }
}

TEST_F(OggWriterTest, TheSameSamplesGiveTheSameBytes) {
  const std::vector<float> samples = Tone(22050, 1, 0.5);
  const std::string first = tools::EncodeOggVorbis(22050, 1, samples);
  ASSERT_FALSE(first.empty());
  // The two encodings are compared byte for byte, so any varying field in the output would fail
  // here.
  EXPECT_EQ(first, tools::EncodeOggVorbis(22050, 1, samples));
}

TEST_F(OggWriterTest, RefusesWhatVorbisCannotHold) {
  // An empty string is how refusal shows: a zero rate, zero channels, or 256 channels (one frame
  // of 256 samples) each give no bytes.
  EXPECT_TRUE(tools::EncodeOggVorbis(0, 1, Tone(22050, 1, 0.1)).empty());
  EXPECT_TRUE(tools::EncodeOggVorbis(22050, 0, {}).empty());
  EXPECT_TRUE(tools::EncodeOggVorbis(22050, 256, std::vector<float>(256, 0.0f)).empty());
}

}  // namespace
