/*
 * Turns UTF-8 text into other byte forms and back, with an ICU UnicodeString as the middle step.
 * Encoding decodes the UTF-8 into UTF-16 and writes it out by unit or by code point; decoding
 * gathers units or code points from the bytes and returns them as UTF-8. Two cases bypass ICU:
 * UTF-8 bytes are copied as they stand, and ASCII bytes are checked one by one. Nothing is kept
 * between calls.
 */
#include "server/services/TextEncoding.h"

#include <unicode/unistr.h>
#include <unicode/utf16.h>

namespace {

// ICU puts U+FFFD in place of malformed UTF-8, so callers get a usable string whatever bytes come
// in.
icu::UnicodeString unicodeOf(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string utf8Of(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// Writes two bytes per unit: U+0041 gives 41 00, or 00 41 when big-endian. A character above
// U+FFFF is two units, high surrogate first in either byte order.
void putUnits(const icu::UnicodeString& text, bool bigEndian, std::vector<std::uint8_t>& out) {
  out.reserve(static_cast<std::size_t>(text.length()) * 2);
  for (std::int32_t i = 0; i < text.length(); ++i) {
    auto unit = static_cast<std::uint16_t>(text.charAt(i));
    auto low = static_cast<std::uint8_t>(unit), high = static_cast<std::uint8_t>(unit >> 8);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  }
}

}  // namespace

std::vector<std::uint8_t> TextEncoding::getBytes(Kind encoding, std::string_view text) {
  std::vector<std::uint8_t> out;
  switch (encoding) {
    case UTF8:
      out.assign(text.begin(), text.end());
      break;
    case ASCII: {
      icu::UnicodeString unicode = unicodeOf(text);
      // Steps by code point, not by unit, so an emoji gives one "?" and not two.
      for (std::int32_t i = 0; i < unicode.length(); i = unicode.moveIndex32(i, 1)) {
        UChar32 c = unicode.char32At(i);
        out.push_back(c < 0x80 ? static_cast<std::uint8_t>(c) : static_cast<std::uint8_t>('?'));
      }
      break;
    }
    case Unicode:
    case BigEndianUnicode:
      putUnits(unicodeOf(text), encoding == BigEndianUnicode, out);
      break;
    case UTF32: {
      icu::UnicodeString unicode = unicodeOf(text);
      for (std::int32_t i = 0; i < unicode.length(); i = unicode.moveIndex32(i, 1)) {
        UChar32 c = unicode.char32At(i);
        if (U_IS_SURROGATE(c)) c = 0xFFFD;
        // Lowest byte first: U+1F600 gives 00 F6 01 00.
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(c) >> shift));
      }
      break;
    }
  }
  return out;
}

std::string TextEncoding::getString(Kind encoding, std::span<const std::uint8_t> bytes) {
  switch (encoding) {
    case UTF8:
      return utf8Of(unicodeOf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    case ASCII: {
      std::string out(bytes.begin(), bytes.end());
      // Works by byte, so the two UTF-8 bytes of an accented letter give two "?", where getBytes
      // gives one.
      for (char& c : out)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
      return out;
    }
    case Unicode:
    case BigEndianUnicode: {
      std::u16string units;
      units.reserve(bytes.size() / 2 + 1);
      // Stops before an incomplete pair: five bytes give two units here, and the fifth is handled
      // below.
      for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(encoding == Unicode ? static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8))
                                            : static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]));
      if (bytes.size() % 2) units.push_back(u'\uFFFD');   // a lone last byte
      return fromUtf16(units);
    }
    case UTF32: {
      icu::UnicodeString text;
      for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        // Bytes are widened to unsigned before shifting. A top byte of 0x80 or more makes c
        // negative, which the range test below turns into U+FFFD.
        auto c = static_cast<UChar32>(std::uint32_t(bytes[i]) | (std::uint32_t(bytes[i + 1]) << 8) |
                                      (std::uint32_t(bytes[i + 2]) << 16) | (std::uint32_t(bytes[i + 3]) << 24));
        text.append(c >= 0 && c <= 0x10FFFF && !U_IS_SURROGATE(c) ? c : 0xFFFD);
      }
      if (bytes.size() % 4) text.append(static_cast<UChar32>(0xFFFD));
      return utf8Of(text);
    }
  }
  return {};
}

std::u16string TextEncoding::toUtf16(std::string_view text) {
  icu::UnicodeString unicode = unicodeOf(text);
  return std::u16string(unicode.getBuffer(), static_cast<std::size_t>(unicode.length()));
}

std::string TextEncoding::fromUtf16(std::u16string_view units) {
  // toUTF8String writes an unpaired surrogate as U+FFFD.
  return utf8Of(icu::UnicodeString(units.data(), static_cast<std::int32_t>(units.size())));
}
