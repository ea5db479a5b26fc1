/*
 * Computes MD5 digests of texts and streams and writes them as hexadecimal. Texts go through md5Of
 * and streams straight into a Hasher, which is filled with add and closed with finish; hex then
 * makes the digits. The overload for a byte buffer computes no digest and only formats the bytes
 * it is given.
 */
#include "server/services/MD5Util.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using Digest = std::array<std::uint8_t, 16>;

struct Hasher {
  Hasher() : context(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) throw std::runtime_error("MD5 is not available");
  }
  void add(const void* data, std::size_t size) {
    if (size && EVP_DigestUpdate(context.get(), data, size) != 1) throw std::runtime_error("MD5 update failed");
  }
  // Call it once, after the last add: OpenSSL needs the context set up anew before it takes more
  // data.
  Digest finish() {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != digest.size())
      throw std::runtime_error("MD5 failed");
    return digest;
  }
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context;
};

Digest md5Of(const std::string& input, TextEncoding::Kind encode) {
  Hasher hasher;
  if (encode == TextEncoding::UTF8) {
    hasher.add(input.data(), input.size());   // the text is held as UTF-8: no copy
  } else {
    auto bytes = TextEncoding::getBytes(encode, input);
    hasher.add(bytes.data(), bytes.size());
  }
  return hasher.finish();
}

std::string hex(std::span<const std::uint8_t> bytes, const char* digits) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    // The high half comes first: byte 0xA7 gives "a7" with the lowercase digits.
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

constexpr const char* kLower = "0123456789abcdef";
constexpr const char* kUpper = "0123456789ABCDEF";

}  // namespace

std::string MD5Util::MD5Encrypt(const std::string& input) { return MD5Encrypt(input, TextEncoding::UTF8); }

std::string MD5Util::MD5Encrypt(const std::string& input, TextEncoding::Kind encode) {
  return hex(md5Of(input, encode), kLower);
}

std::string MD5Util::MD5Encrypt(std::istream& stream) {
  Hasher hasher;
  std::vector<char> chunk(1 << 16);
  while (stream) {
    stream.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // The last read can come up short, so gcount gives the size that arrived; add skips a size of
    // 0.
    hasher.add(chunk.data(), static_cast<std::size_t>(stream.gcount()));
  }
  // Reaching the end also stops the loop, so the bad flag is what marks a read error.
  if (stream.bad()) throw std::ios_base::failure("cannot read the stream to hash");
  return hex(hasher.finish(), kLower);
}

std::string MD5Util::MD5Encrypt(std::span<const std::uint8_t> buffer) { return hex(buffer, kLower); }

std::string MD5Util::MD5Encrypt16(const std::string& input, TextEncoding::Kind encode) {
  Digest digest = md5Of(input, encode);
  // Keeps bytes 4 to 11 of the digest, which are digits 8 to 23 of the full 32, so the result has
  // 16 digits.
  return hex(std::span(digest).subspan(4, 8), kUpper);
}
