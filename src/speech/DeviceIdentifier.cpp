/*
 * Turns the first readable machine id into a fixed-length identifier: SHA-256 over a fixed prefix
 * and the id, cut to its first 16 bytes and written as hex. When neither file leads to a digest,
 * 16 random bytes take its place.
 */
#include "speech/DeviceIdentifier.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <random>

namespace {

std::string hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0x0F]);
  }
  return out;
}

std::string make() {
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(file);
    std::string machine;
    // Extraction stops at white space, so a trailing newline never changes the hash; a missing or
    // empty file moves on to the next.
    if (!(in >> machine) || machine.empty()) continue;
    const std::string input = "cardgame-speech-device:" + machine;
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(input.data(), input.size(), digest.data(), &size, EVP_sha256(), nullptr) == 1 && size >= 16)
      return hex(digest.data(), 16);
  }
  std::random_device random;
  std::array<unsigned char, 16> bytes{};
  for (auto& b : bytes) b = static_cast<unsigned char>(random() & 0xFF);
  return hex(bytes.data(), bytes.size());
}

}  // namespace

std::string DeviceIdentifier::Get() {
  // Made once per process, which also keeps a random id constant.
  static const std::string id = make();
  return id;
}
