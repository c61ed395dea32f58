// Written WAV files: the header the platform's decoder reads, and their length.
#include "tools/wav_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sound.h"
#include "tools_fixture.h"

namespace {

// Each test gets a fresh temporary folder and a started headless platform, so a WAV written there
// can be loaded back through platform::LoadSound.
class WavWriterTest : public tools_test::HeadlessScratchTest {};

// Copies four bytes in host byte order, so the header checks below read the file's little-endian
// fields correctly only on a little-endian host.
uint32_t WavU32At(const std::string& s, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

TEST_F(WavWriterTest, HeaderDescribesSixteenBitMonoPcm) {
  const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768};
  const std::string wav = tools::EncodeWav16Mono(11025, samples);
  // 44 header bytes plus 5 samples of 2 bytes each.
  ASSERT_EQ(wav.size(), 44u + 10u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The RIFF size is the file size minus 8: 36 header bytes after it plus the 10 data bytes.
  EXPECT_EQ(WavU32At(wav, 4), 36u + 10u);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(WavU32At(wav, 24), 11025u);        // sample rate
  // 16-bit mono takes 2 bytes per sample.
  EXPECT_EQ(WavU32At(wav, 28), 11025u * 2u);   // bytes per second
  EXPECT_EQ(wav.substr(36, 4), "data");
  // The data chunk's size is only the sample bytes.
  EXPECT_EQ(WavU32At(wav, 40), 10u);
  // Samples little-endian: -32768 is 00 80.
  EXPECT_EQ(static_cast<unsigned char>(wav[52]), 0x00u);
  EXPECT_EQ(static_cast<unsigned char>(wav[53]), 0x80u);
}

TEST_F(WavWriterTest, ASecondOfSamplesPlaysForASecond) {
  // 22050 samples at 22050 Hz last exactly one second, so the decoder must report 1000 ms.
  const std::vector<int16_t> samples(22050, 1200);
  WriteFile("s.wav", tools::EncodeWav16Mono(22050, samples));
  const int sound = platform::LoadSound("s.wav");
  ASSERT_GT(sound, 0);
  EXPECT_EQ(platform::GetSoundLengthMs(sound), 1000);
}

TEST_F(WavWriterTest, NoFileWithoutARate) {
  // A rate of 0 gives an empty string, not a header with a zero rate.
  EXPECT_TRUE(tools::EncodeWav16Mono(0, {1, 2}).empty());
}

}  // namespace
