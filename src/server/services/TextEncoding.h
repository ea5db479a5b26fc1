#pragma once
// The byte forms of a text. Texts are held as UTF-8 throughout the game;
// these give the bytes of one in another encoding and read bytes back.
// Whatever cannot be represented becomes "?" (ASCII) or U+FFFD (Unicode
// forms), so decoding never fails.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TextEncoding {
 public:
  enum Kind {
    UTF8,
    ASCII,
    Unicode,            // UTF-16, little-endian
    BigEndianUnicode,   // UTF-16, big-endian
    UTF32,              // little-endian
  };

  /// The bytes of the text, without a byte-order mark (UTF-8 bytes are the text's own).
  static std::vector<std::uint8_t> getBytes(Kind encoding, std::string_view text);
  /// The text the bytes stand for.
  static std::string getString(Kind encoding, std::span<const std::uint8_t> bytes);
  /// The text's UTF-16 code units.
  static std::u16string toUtf16(std::string_view text);
  /// UTF-16 code units as text; an unpaired surrogate becomes U+FFFD.
  static std::string fromUtf16(std::u16string_view units);
};
