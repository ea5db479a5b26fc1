#pragma once
// MD5Util: MD5 digests written as hex text, two digits a byte (lower-case,
// except MD5Encrypt16). MD5 only checks that content arrived as listed; it
// proves nothing about who made it.

#include <cstdint>
#include <istream>
#include <span>
#include <string>

#include "server/services/TextEncoding.h"

class MD5Util {
 public:
  /// MD5 of the text's UTF-8 bytes, 32 hex digits.
  static std::string MD5Encrypt(const std::string& input);
  /// MD5 of the text's bytes in the encoding, 32 hex digits.
  static std::string MD5Encrypt(const std::string& input, TextEncoding::Kind encode);
  /// MD5 of the rest of the stream, 32 hex digits; throws std::ios_base::failure when reading fails.
  static std::string MD5Encrypt(std::istream& stream);
  /// The bytes themselves as hex (they are a digest already): no hashing.
  static std::string MD5Encrypt(std::span<const std::uint8_t> buffer);
  /// Bytes 4 to 11 of the MD5 of the text's bytes in the encoding, 16 upper-case hex digits.
  static std::string MD5Encrypt16(const std::string& input, TextEncoding::Kind encode);
};
