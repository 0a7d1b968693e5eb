// Ogg Vorbis encoding for the decoder tests.
#include "tests/engine/audio/VorbisTestEncoder.h"

#include <algorithm>

#include <vorbis/vorbisenc.h>

namespace sdtest {

namespace {
// Turns interleaved 16-bit samples into a complete Ogg Vorbis stream in memory. Samples pass from
// the analysis buffer through blocks and the bitrate manager to packets, which the Ogg stream
// gathers into pages for append to copy out. The three header packets must go in before any audio,
// and at the end the states are cleared in the reverse order of their set-up.
void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

std::vector<std::uint8_t> encodeVorbis(const eng::PcmData& pcm) {
  std::vector<std::uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.sampleRate, 0.6f) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing closes a page even when it is not full, so the audio starts on a fresh page, as
  // Vorbis in Ogg requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) append(out, page);

  const std::size_t frames = pcm.frames();
  const std::size_t chunk = 1024;
  // 2500 frames go in as 1024, 1024 and 452; the fourth pass gets n = 0 and ends the stream.
  for (std::size_t at = 0;; at += chunk) {
    // Comparing first keeps the unsigned subtraction from wrapping once at has passed frames.
    const std::size_t n = at < frames ? std::min(chunk, frames - at) : 0;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, int(n));
      for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < pcm.channels; ++c)
          buffer[c][i] = pcm.samples[(at + i) * std::size_t(pcm.channels) + std::size_t(c)] / 32768.0f;
    }
    vorbis_analysis_wrote(&dsp, int(n));  // 0 marks the end of the stream
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) append(out, page);
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&stream, &page)) append(out, page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace sdtest
