/*
 * Wraps OpenSSL's digests, random generator and constant-time comparison, and decodes Base64 by
 * hand. Digests and random bytes both leave as lower-case hex through one helper. A failure inside
 * OpenSSL throws, while malformed Base64 is an expected input and gives an empty optional.
 */
#include "Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace devserver::crypto {
namespace {

std::string hex(const unsigned char* data, std::size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    // High half first: the byte 0xAF becomes "af".
    out.push_back(kHex[data[i] >> 4]);
    out.push_back(kHex[data[i] & 0x0F]);
  }
  return out;
}

std::string digest(const EVP_MD* md, std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out, &size, md, nullptr) != 1) throw std::runtime_error("digest failed");
  return hex(out, size);
}

int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string md5Hex(std::string_view bytes) { return digest(EVP_md5(), bytes); }

std::string sha256Hex(std::string_view bytes) { return digest(EVP_sha256(), bytes); }

std::optional<std::string> base64Decode(std::string_view text) {
  // Encoded text comes in groups of four characters. Empty text passes and decodes to an empty
  // string, so callers that need data must check for that.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t at = 0; at < text.size(); at += 4) {
    const bool last = at + 4 == text.size();
    int v[4];
    int padding = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text[at + i];
      // "=" counts as padding only in the last two places of the final group; anywhere else it
      // falls through to the alphabet check and is refused.
      if (c == '=' && last && i >= 2) {
        v[i] = 0;
        ++padding;
      } else if (padding > 0 || (v[i] = base64Value(c)) < 0) {
        return std::nullopt;   // a character outside the alphabet, or data after padding
      }
    }
    // Four values of 6 bits make three bytes, and each "=" drops one. "TQ==" has the values 19 and
    // 16, so the top byte is 77, "M", and the other two are not written.
    const unsigned triple = (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) | (unsigned(v[2]) << 6) | unsigned(v[3]);
    out.push_back(static_cast<char>((triple >> 16) & 0xFF));
    if (padding < 2) out.push_back(static_cast<char>((triple >> 8) & 0xFF));
    if (padding < 1) out.push_back(static_cast<char>(triple & 0xFF));
  }
  return out;
}

std::string randomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) throw std::runtime_error("no random bytes");
  return hex(buffer.data(), buffer.size());
}

bool sameSecret(std::string_view a, std::string_view b) {
  // The sizes must be compared first, because CRYPTO_memcmp reads a.size() bytes from both texts.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace devserver::crypto
