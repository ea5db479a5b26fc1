#pragma once
// A picture in memory: size, pixel format and pixels. Rows are stored from
// the bottom row up, so index (y * width + x) of a pixel array is column x
// of row y counted from the bottom. A texture read from an image file keeps
// the file's bytes as its encoded form until something decodes it
// (ImageCodec). Block-compressed formats carry no pixels here: they only
// name what a texture would be on a device, and refuse pixel access.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Color32.h"

namespace engine {

enum class TextureFormat {
  RGBA32,
  RGB24,
  Alpha8,
  ARGB32,
  BGRA32,
  RGB565,
  ARGB4444,
  RGBA4444,
  DXT1,
  DXT5,
  PVRTC_RGB2,
  PVRTC_RGBA2,
  PVRTC_RGB4,
  PVRTC_RGBA4,
  ETC_RGB4,
  ETC2_RGB,
  ETC2_RGBA1,
  ETC2_RGBA8,
  Encoded,
};

/// Bytes per pixel of a format whose pixels are held here; 0 for the others.
int bytesPerPixel(TextureFormat format);

/// How coordinates outside the picture are sampled.
enum class TextureWrapMode { Repeat, Clamp };
/// How the picture is smoothed when drawn bigger or smaller (Point: no smoothing).
enum class FilterMode { Point, Bilinear, Trilinear };

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::RGBA32;
  std::vector<std::uint8_t> pixels;      // rows bottom first; the encoded file for TextureFormat::Encoded
  int revision = 0;                      // counts apply(), so a renderer knows when to upload again
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  FilterMode filterMode = FilterMode::Bilinear;

  /// A texture of the given size with every byte zero (transparent black); throws std::invalid_argument for negative sizes.
  static std::shared_ptr<Texture> create(int width, int height, TextureFormat format = TextureFormat::RGBA32);

  /// Every pixel, rows bottom first; throws std::logic_error for a format without pixels here.
  std::vector<Color32> getPixels32() const;
  /// Replaces every pixel (width * height colours, rows bottom first), converted to the format; throws on a wrong count or format.
  void setPixels32(const std::vector<Color32>& colors);
  /// The pixel at column x, row y from the bottom; throws std::out_of_range outside the texture.
  Color32 getPixel(int x, int y) const;
  /// Sets the pixel at column x, row y from the bottom; throws std::out_of_range outside the texture.
  void setPixel(int x, int y, Color32 color);
  /// Marks the pixel changes as finished.
  void apply() { ++revision; }
};

}  // namespace engine
