// A video held in memory (a package's or a downloaded clip) probed the way
// the player checks a file before it plays it: engine::probeVideoMemory,
// which opens it through FFmpeg and decodes its first few pictures and its
// sound.
//
// Promises checked: a refused video gives a reason; an accepted one has a
// picture size, a finite duration and frame rate, and no reason.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "platform/engine/VideoPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const engine::VideoProbeResult probe = engine::probeVideoMemory(data, size);
  if (!probe.ok) {
    fuzz::require(!probe.error.empty(), "a refused video gives a reason");
    return 0;
  }
  fuzz::require(probe.error.empty(), "an accepted video gives no reason");
  fuzz::require(probe.width > 0 && probe.height > 0, "an accepted video has a picture size");
  fuzz::require(std::isfinite(probe.durationMs) && probe.durationMs >= 0, "the duration is a finite length");
  fuzz::require(std::isfinite(probe.frameRate) && probe.frameRate >= 0, "the frame rate is finite");
  fuzz::require(probe.framesDecoded >= 0, "a count of pictures");
  return 0;
}
