/*
 * Builds a whole 16-bit mono PCM WAV file in memory: the 44-byte header, then each sample written
 * through PutU16.
 */
#include "tools/wav_writer.h"

#include "tools/little_endian.h"

namespace tools {

std::string EncodeWav16Mono(int sampleRate, const std::vector<int16_t>& samples) {
  if (sampleRate < 1) return {};
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out the first 8 bytes: 44 + dataBytes - 8.
  PutU32(out, 36 + dataBytes);
  out += "WAVE";
  out += "fmt ";
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, static_cast<uint32_t>(sampleRate));
  // Byte rate at 2 bytes per frame, so 8000 Hz gives 16000.
  PutU32(out, static_cast<uint32_t>(sampleRate) * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  out += "data";
  PutU32(out, dataBytes);
  for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace tools
