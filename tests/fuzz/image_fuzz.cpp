// A picture from outside (a package texture, a downloaded avatar) decoded
// the way the texture loader decodes it. A refused picture says why and
// leaves the texture as it was; an accepted one has the pixels its size
// and format promise, within the codec's caps.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzCheck.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  std::span<const std::uint8_t> bytes(data, size);
  engine::Texture texture;
  std::string error;
  const bool ok = engine::ImageCodec::decode(bytes, texture, &error);
  if (!ok) {
    fuzz::require(!error.empty(), "a refused picture gives a reason");
    fuzz::require(texture.width == 0 && texture.height == 0 && texture.pixels.empty(),
                  "a refused picture leaves the texture untouched");
    return 0;
  }
  fuzz::require(error.empty(), "a decoded picture gives no reason");
  fuzz::require(engine::ImageCodec::isPNG(bytes) || engine::ImageCodec::isJPEG(bytes), "only PNG and JPEG decode");
  fuzz::require(texture.width > 0 && texture.height > 0, "a decoded picture has a size");
  fuzz::require(texture.width <= engine::ImageCodec::kMaxSide && texture.height <= engine::ImageCodec::kMaxSide,
                "sides within kMaxSide");
  const long long pixels = static_cast<long long>(texture.width) * texture.height;
  fuzz::require(pixels <= engine::ImageCodec::kMaxPixels, "pixels within kMaxPixels");
  fuzz::require(texture.pixels.size() == static_cast<std::size_t>(pixels) * engine::bytesPerPixel(texture.format),
                "the pixel buffer matches size and format");
  return 0;
}
