/*
 * Finds a resource under the assets folder by trying its extensions in a fixed order and reads the
 * first file that opens whole into memory. Text is returned as it stands, pictures stay encoded
 * with just their size read from the header, and sound goes through AudioDecoder. Nothing is kept
 * between calls, so each load reads the disk again.
 */
#include "platform/engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Paths.h"
#include "platform/engine/AudioDecoder.h"

namespace engine {
namespace {

// Reads four bytes, highest first: 00 00 01 00 gives 256. The caller must have checked that at + 3
// is inside b.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

/// Width and height from a PNG header or a JPEG frame marker.
bool readSize(const std::vector<std::uint8_t>& b, int& w, int& h) {
  static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= 24 && std::equal(png, png + 8, b.begin())) {
    w = static_cast<int>(bigEndian(b, 16));
    h = static_cast<int>(bigEndian(b, 20));
    return w > 0 && h > 0;
  }
  if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
    // i stands on a segment's 0xFF. The length counts its own two bytes but not the marker's: FF
    // E0 00 10 at 2 moves i to 2 + 2 + 16 = 20. The bound keeps b[i + 8] in range.
    for (std::size_t i = 2; i + 9 < b.size();) {
      if (b[i] != 0xFF) return false;
      std::uint8_t marker = b[i + 1];
      std::size_t length = (std::size_t(b[i + 2]) << 8) | b[i + 3];
      if (marker >= 0xC0 && marker <= 0xC3) {
        h = (b[i + 5] << 8) | b[i + 6];
        w = (b[i + 7] << 8) | b[i + 8];
        return w > 0 && h > 0;
      }
      i += 2 + length;
    }
  }
  return false;
}

}  // namespace

bool Resources::exists(const std::string& pathWithExtension) {
  std::error_code ec;
  return std::filesystem::is_regular_file(core::Paths::asset(pathWithExtension), ec);
}

std::optional<std::string> Resources::loadText(const std::string& path) {
  for (const char* extension : {".json", ".txt"}) {
    std::ifstream in(core::Paths::asset(path + extension), std::ios::binary);
    if (in) return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return std::nullopt;
}

std::shared_ptr<Texture> Resources::loadTexture(const std::string& path) {
  for (const char* extension : {".png", ".jpg"}) {
    std::ifstream in(core::Paths::asset(path + extension), std::ios::binary);
    if (!in) continue;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<Texture>();
    // A file that opens but shows no size ends the search, so a bad .png is not replaced by a .jpg
    // of the same name.
    if (!readSize(bytes, texture->width, texture->height)) return nullptr;
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    texture->name = path.substr(path.find_last_of('/') + 1);
    texture->format = TextureFormat::Encoded;
    texture->pixels = std::move(bytes);
    return texture;
  }
  return nullptr;
}

std::shared_ptr<AudioClip> Resources::loadAudio(const std::string& path) {
  for (const char* extension : {".wav", ".mp3", ".ogg"}) {
    std::string file = path + extension;
    std::ifstream in(core::Paths::asset(file), std::ios::binary);
    if (!in) continue;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Every call decodes anew, so no two callers ever share (and change) one clip.
    return AudioDecoder::decode(bytes, AudioDecoder::typeFromAddress(file), path.substr(path.find_last_of('/') + 1)).clip;
  }
  return nullptr;
}

}  // namespace engine
