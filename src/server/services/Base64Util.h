#pragma once
// Base64Util: standard Base64 (with "=" padding, no line breaks) of texts.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "server/services/TextEncoding.h"

class Base64Util {
 public:
  /// Base64 of the text's UTF-8 bytes.
  static std::string Base64Encrypt(const std::string& input);
  /// Base64 of the text's bytes in the encoding.
  static std::string Base64Encrypt(const std::string& input, TextEncoding::Kind encode);
  /// Base64 of the bytes (a recording, say).
  static std::string Base64Encrypt(std::span<const std::uint8_t> bytes);
  /// The Base64 text decoded and read as UTF-8; throws std::invalid_argument for a text that is not Base64.
  static std::string Base64Decrypt(const std::string& input);
  /// The Base64 text decoded and read in the encoding; throws std::invalid_argument for a text that is not Base64.
  static std::string Base64Decrypt(const std::string& input, TextEncoding::Kind encode);
  /// The bytes of a Base64 text (a ciphertext, say); throws std::invalid_argument for a text that is not Base64.
  static std::vector<std::uint8_t> Base64DecodeBytes(const std::string& input);
};
