#pragma once
// Image files to and from textures: PNG and JPEG decoding, PNG encoding.
// PNG goes through libpng and JPEG through libjpeg-turbo, the reference
// codecs that Debian ships, so no other image library is needed. Image
// bytes may come from the network: a damaged or hostile file is a failed
// decode (false, with a reason), never a crash: pictures above kMaxSide
// pixels a side or kMaxPixels in all are refused before their pixels are
// allocated, and a JPEG of more than kMaxScans scans is given up, so a
// small file cannot take gigabytes or minutes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Texture.h"

namespace engine {

class ImageCodec {
 public:
  static constexpr int kMaxSide = 16384;
  static constexpr long long kMaxPixels = 32ll * 1024 * 1024;
  static constexpr int kMaxScans = 100;

  /// Whether the bytes start like a PNG file.
  static bool isPNG(std::span<const std::uint8_t> bytes);
  /// Whether the bytes start like a JPEG file.
  static bool isJPEG(std::span<const std::uint8_t> bytes);
  /// Decodes a PNG (into RGBA32) or a JPEG (into RGB24); on success the texture takes the image's size, format and pixels.
  static bool decode(std::span<const std::uint8_t> bytes, Texture& into, std::string* error = nullptr);
  /// The texture as a PNG file (RGB24 stays RGB, every other format with pixels is written as RGBA); throws std::runtime_error.
  static std::vector<std::uint8_t> encodePNG(const Texture& texture);
};

}  // namespace engine
