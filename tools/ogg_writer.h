// Writes music as Ogg Vorbis files through libvorbisenc.
#pragma once

#include <string>
#include <vector>

namespace tools {

// Encodes interleaved float samples (-1..1, `channels` per frame, 1-255, in
// Vorbis channel order) at the
// given rate with variable bit rate `quality` (-0.1..1). The stream serial
// number is fixed, so the same samples always give the same bytes. Empty
// string on failure.
std::string EncodeOggVorbis(int sampleRate, int channels, const std::vector<float>& samples,
                            float quality = 0.2f, int serialNumber = 0x4B454C56);

}  // namespace tools
