/*
 * Encrypts a text into Base64 that carries its own initialisation vector, and reverses it. Both
 * directions turn the key into ASCII bytes, let cipherFor choose by key length and hand the work
 * to blockcipher::run. They differ on failure: encryption throws, decryption logs and returns the
 * empty text.
 */
#include "server/services/DES3Util.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/core/Log.h"
#include "server/services/Base64Util.h"
#include "server/services/BlockCipher.h"
#include "server/services/TextEncoding.h"

namespace {

constexpr std::size_t kIvLength = 8;   // the DES block

/// The cipher for a key length: two-key or three-key Triple DES.
const EVP_CIPHER* cipherFor(std::size_t keyLength) {
  if (keyLength == 16) return EVP_des_ede_cbc();
  if (keyLength == 24) return EVP_des_ede3_cbc();
  std::string message = "Triple DES takes a key of 16 or 24 bytes, not ";
  message += std::to_string(keyLength);
  throw std::invalid_argument(message);
}

}  // namespace

std::string DES3Util::DES3Encrypt(const std::string& data, const std::string& key) {
  auto keyBytes = TextEncoding::getBytes(TextEncoding::ASCII, key);
  const EVP_CIPHER* cipher = cipherFor(keyBytes.size());
  std::array<std::uint8_t, kIvLength> iv{};
  if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1)
    throw std::runtime_error("no random initialisation vector could be drawn");
  auto plain = TextEncoding::getBytes(TextEncoding::ASCII, data);
  // Five characters encrypt to 8 bytes, which makes 16 with the vector in front and 24 Base64
  // characters.
  std::vector<std::uint8_t> message(iv.begin(), iv.end());
  auto encrypted = blockcipher::run(cipher, keyBytes, iv, plain, true);
  message.insert(message.end(), encrypted.begin(), encrypted.end());
  return Base64Util::Base64Encrypt(message);
}

std::string DES3Util::DES3Decrypt(const std::string& data, const std::string& key) {
  try {
    auto keyBytes = TextEncoding::getBytes(TextEncoding::ASCII, key);
    const EVP_CIPHER* cipher = cipherFor(keyBytes.size());
    const auto message = Base64Util::Base64DecodeBytes(data);
    // Guards the split below, since first and subspan need at least 8 bytes. Exactly 8 leave no
    // ciphertext, and the run then fails at its final block.
    if (message.size() < kIvLength)
      throw std::invalid_argument("too short to hold an initialisation vector");
    const std::span<const std::uint8_t> all(message);
    auto plain = blockcipher::run(cipher, keyBytes, all.first(kIvLength), all.subspan(kIvLength), false);
    return TextEncoding::getString(TextEncoding::ASCII, plain);
  } catch (const std::exception& e) {
    std::string line = "[DES3Util] DES3Decrypt failed: ";
    line += e.what();
    core::Log::error(line);
    // An encrypted empty text decrypts to the same value, so the result alone does not tell a
    // caller which case it was.
    return "";
  }
}
