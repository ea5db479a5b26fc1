#pragma once
// A picture in memory: size, pixel format and pixels. A texture read from
// an image file keeps the file's bytes as its encoded form until something
// decodes it.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat { RGBA32, RGB24, Alpha8, Encoded };

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::RGBA32;
  std::vector<std::uint8_t> pixels;      // rows top first; the encoded file for TextureFormat::Encoded
};

}  // namespace engine
