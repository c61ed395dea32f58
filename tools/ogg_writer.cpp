/*
 * Encodes interleaved float samples as an Ogg Vorbis stream held in a string, through libvorbisenc
 * and libogg. The three header packets are flushed onto their own pages first; the samples then go
 * in chunks of up to 1024 frames, each finished block is analysed, passed through bitrate
 * management and paged out, and an empty write ends the stream.
 */
#include "tools/ogg_writer.h"

#include <vorbis/vorbisenc.h>

namespace tools {

namespace {

void AppendPage(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

std::string EncodeOggVorbis(int sampleRate, int channels, const std::vector<float>& samples,
                            float quality, int serialNumber) {
  if (sampleRate < 1 || channels < 1 || channels > 255) return {};
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, sampleRate, quality) != 0) {
    vorbis_info_clear(&vi);
    return {};
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serialNumber);

  std::string out;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &headerComment);
  ogg_stream_packetin(&os, &headerCode);
  ogg_page page;
  // The headers go on pages of their own, so audio starts on a fresh page.
  while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

  // A trailing partial frame is dropped: 7 samples in 2 channels give 3 frames.
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  const size_t chunk = 1024;
  size_t done = 0;
  bool finished = false;
  while (!finished) {
    // For 2500 frames the chunks are 1024, 1024 and 452, then 0, which ends the stream.
    const size_t n = frames - done < chunk ? frames - done : chunk;
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);  // end of stream
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < channels; ++c) {
          buffer[c][i] = samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        }
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          AppendPage(out, page);
          if (ogg_page_eos(&page)) finished = true;
        }
      }
    }
    // The end-of-stream write has been drained in this pass, so the loop stops even when no page
    // came out marked as last; the flush after the loop writes what remains.
    if (n == 0) finished = true;
  }
  while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

  // Cleared in the reverse order of their setup.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace tools
