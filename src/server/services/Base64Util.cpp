#include "server/services/Base64Util.h"

#include <openssl/evp.h>

#include <limits>
#include <stdexcept>
#include <vector>

namespace {

bool isBase64Digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/// The bytes of a Base64 text. White space is skipped; the rest must be whole groups of four with at most two
/// "=" at the very end. OpenSSL's block decoder is lenient about padding and stray bytes, so the text is checked first.
std::vector<std::uint8_t> decode(const std::string& input) {
  std::string text;
  text.reserve(input.size());
  for (char c : input)
    if (!isSpace(c)) text.push_back(c);
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  bool valid = text.size() % 4 == 0;
  for (std::size_t i = 0; valid && i < text.size() - padding; ++i) valid = isBase64Digit(text[i]);
  if (!valid) throw std::invalid_argument("not a valid Base64 text");
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw std::length_error("Base64 text too long");
  std::vector<std::uint8_t> out(text.size() / 4 * 3);
  int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (written < 0) throw std::invalid_argument("not a valid Base64 text");
  out.resize(static_cast<std::size_t>(written) - padding);   // the block decoder counts padding as zero bytes
  return out;
}

}  // namespace

std::string Base64Util::Base64Encrypt(const std::string& input) { return Base64Encrypt(input, TextEncoding::UTF8); }

std::string Base64Util::Base64Encrypt(const std::string& input, TextEncoding::Kind encode) {
  if (encode == TextEncoding::UTF8)
    return Base64Encrypt(std::span(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()));
  return Base64Encrypt(TextEncoding::getBytes(encode, input));
}

std::string Base64Util::Base64Encrypt(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) / 4 * 3)
    throw std::length_error("too many bytes for one Base64 text");
  std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');   // the encoder ends with a NUL
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::string Base64Util::Base64Decrypt(const std::string& input) { return Base64Decrypt(input, TextEncoding::UTF8); }

std::string Base64Util::Base64Decrypt(const std::string& input, TextEncoding::Kind encode) {
  return TextEncoding::getString(encode, decode(input));
}

std::vector<std::uint8_t> Base64Util::Base64DecodeBytes(const std::string& input) { return decode(input); }
