/*
 * Builds and reads frames with an 8-byte header and converts byte runs to texts and numbers. The
 * body length for unpackage comes from the caller, and getHead can supply it. Reads at an offset
 * go through requireRange first, and results are copies that do not depend on the input staying
 * alive. Text conversions are left to TextEncoding.
 */
#include "server/services/ByteUtil.h"

#include <limits>
#include <stdexcept>

#include "server/services/TextEncoding.h"

namespace {

/// Throws unless [start, start + length) lies inside `size` bytes.
void requireRange(std::size_t size, long long start, long long length, const char* what) {
  // Both values are known to be non-negative when they are added as unsigned 64-bit numbers, so
  // the sum cannot wrap. For 10 bytes, start 8 with length 2 passes and length 3 throws; start 10
  // with length 0 is allowed.
  if (start < 0 || length < 0 || static_cast<unsigned long long>(start) + static_cast<unsigned long long>(length) > size)
    throw std::out_of_range(std::string("ByteUtil.") + what + ": offset " + std::to_string(start) + " and length " +
                            std::to_string(length) + " are outside " + std::to_string(size) + " bytes");
}

std::vector<std::uint8_t> slice(std::span<const std::uint8_t> bytes, long long start, long long length, const char* what) {
  requireRange(bytes.size(), start, length, what);
  auto part = bytes.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
  return {part.begin(), part.end()};
}

// Does no range check itself: the callers make sure that four bytes exist at the offset. Bytes 01
// 02 00 00 give 1 + 2 * 256 = 513.
std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) | (std::uint32_t(bytes[at + 1]) << 8) | (std::uint32_t(bytes[at + 2]) << 16) |
         (std::uint32_t(bytes[at + 3]) << 24);
}

void putLittleEndian32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> ByteUtil::package(std::span<const std::uint8_t> _byte, int msgId) {
  if (_byte.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error("ByteUtil.package: body too long for a frame");
  // A 3-byte body with id 258 gives 11 bytes: 03 00 00 00, then 02 01 00 00, then the body.
  std::vector<std::uint8_t> out(head + msgIdLen + _byte.size());
  putLittleEndian32(out.data(), static_cast<std::uint32_t>(_byte.size()));
  putLittleEndian32(out.data() + head, static_cast<std::uint32_t>(msgId));
  std::copy(_byte.begin(), _byte.end(), out.begin() + head + msgIdLen);
  return out;
}

std::vector<std::uint8_t> ByteUtil::group(std::span<const std::uint8_t> _byte1, std::span<const std::uint8_t> _byte2) {
  std::vector<std::uint8_t> out(_byte1.begin(), _byte1.end());
  out.insert(out.end(), _byte2.begin(), _byte2.end());
  return out;
}

std::uint32_t ByteUtil::ReverseBytes(std::uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// The size is not compared with the header; a negative one, which getHead returns when the top bit
// of byte 3 is set, throws.
std::vector<std::uint8_t> ByteUtil::unpackage(std::span<const std::uint8_t> _byte, int _size) {
  return slice(_byte, head + msgIdLen, _size, "unpackage");
}

int ByteUtil::getHead(std::span<const std::uint8_t> _byte) {
  requireRange(_byte.size(), 0, head, "getHead");
  return static_cast<std::int32_t>(littleEndian32(_byte, 0));
}

int ByteUtil::getMsgId(std::span<const std::uint8_t> _byte) {
  requireRange(_byte.size(), head, msgIdLen, "getMsgId");
  return static_cast<std::int32_t>(littleEndian32(_byte, head));
}

// A start equal to the size gives an empty result; one beyond it makes the length negative, which
// throws.
std::vector<std::uint8_t> ByteUtil::split(std::span<const std::uint8_t> _byte, int _start) {
  return slice(_byte, _start, static_cast<long long>(_byte.size()) - _start, "split");
}

std::vector<std::uint8_t> ByteUtil::split(std::span<const std::uint8_t> _byte, int _start, int _length) {
  return slice(_byte, _start, _length, "split");
}

int ByteUtil::getProtoclType(std::span<const std::uint8_t> _byte) {
  requireRange(_byte.size(), 0, 1, "getProtoclType");
  return _byte[0];
}

int ByteUtil::getProtoclSub(std::span<const std::uint8_t> _byte) {
  requireRange(_byte.size(), 1, 1, "getProtoclSub");
  return _byte[1];
}

std::string ByteUtil::BytesTostring(std::span<const std::uint8_t> _byte) {
  return TextEncoding::getString(TextEncoding::UTF8, _byte);
}

std::string ByteUtil::BytesTounicodeString(std::span<const std::uint8_t> _byte) {
  return TextEncoding::getString(TextEncoding::Unicode, _byte);
}

std::vector<std::uint8_t> ByteUtil::CharsToBytes(std::u16string_view _char) {
  return TextEncoding::getBytes(TextEncoding::ASCII, TextEncoding::fromUtf16(_char));
}

std::vector<std::uint8_t> ByteUtil::stringToBytes(const std::string& _value) {
  return TextEncoding::getBytes(TextEncoding::UTF8, _value);
}

std::u16string ByteUtil::stringToChars(const std::string& _value) { return TextEncoding::toUtf16(_value); }

std::u16string ByteUtil::stringToChars1(const std::string& _value) {
  return TextEncoding::toUtf16(TextEncoding::getString(TextEncoding::UTF8, stringToBytes(_value)));
}

std::vector<std::int64_t> ByteUtil::bytesToInt64Array(std::span<const std::uint8_t> _value, int _num) {
  // Widening before the multiplication keeps a large count from overflowing int, and a negative
  // count throws here, before it could size the vector.
  requireRange(_value.size(), 0, static_cast<long long>(_num) * 8, "bytesToInt64Array");
  std::vector<std::int64_t> out(static_cast<std::size_t>(_num));
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::uint64_t v = 0;
    // Goes from the highest byte down, so that byte 0 ends up lowest.
    for (int b = 7; b >= 0; --b) v = (v << 8) | _value[i * 8 + static_cast<std::size_t>(b)];
    out[i] = static_cast<std::int64_t>(v);
  }
  return out;
}

// Gives the record templates in the header a way to the range check, which is local to this file.
void ByteUtil::requireBytes(std::size_t size, long long start, long long length, const char* what) {
  requireRange(size, start, length, what);
}
