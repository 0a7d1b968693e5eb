// Replay files: any bytes are read or refused with a reason. The first byte chooses whether the rest is
// a whole file, or a body that gets a sound header and checksum (so the body's reader sees the bytes
// rather than the checksum refusing them), and of which format version. What is read writes back and reads again the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "replay/ReplayCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string bytes = data[0] & 1 ? frameReplayBody(ReplayHeader{}, rest, data[0] & 2 ? kReplayOldestVersion : kReplayFormatVersion) : std::string(rest);
  const ReplayReadResult read = decodeReplay(bytes);
  if (!read.replay) {
    if (read.error.empty()) std::abort();
    return 0;
  }
  const Replay& r = *read.replay;
  const ReplayReadResult again = decodeReplay(encodeReplay(r));
  if (!again.replay || again.replay->frameCount() != r.frameCount() || again.replay->tracks.size() != r.tracks.size() ||
      again.replay->events.size() != r.events.size() || again.replay->world.size() != r.world.size())
    std::abort();
  (void)r.poseAt(0, r.duration() / 2);
  return 0;
}
