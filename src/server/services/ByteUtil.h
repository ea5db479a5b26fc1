#pragma once
// ByteUtil: binary message frames and conversions between bytes, texts and
// numbers. A frame is the body length (signed 32-bit), the message id
// (signed 32-bit), then the body; every number is little-endian. Offsets
// and lengths outside the bytes throw std::out_of_range: nothing is read
// outside the array.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

class ByteUtil {
 public:
  static constexpr int head = 4;       // bytes of the body length
  static constexpr int msgIdLen = 4;   // bytes of the message id

  ByteUtil() = default;

  /// The frame of the body `_byte` with the message id.
  static std::vector<std::uint8_t> package(std::span<const std::uint8_t> _byte, int msgId);
  /// `_byte1` followed by `_byte2`.
  static std::vector<std::uint8_t> group(std::span<const std::uint8_t> _byte1, std::span<const std::uint8_t> _byte2);
  /// The value with its four bytes in reverse order.
  static std::uint32_t ReverseBytes(std::uint32_t value);
  /// The `_size` bytes of a frame's body (from offset 8).
  static std::vector<std::uint8_t> unpackage(std::span<const std::uint8_t> _byte, int _size);
  /// The body length of a frame: bytes 0 to 3.
  static int getHead(std::span<const std::uint8_t> _byte);
  /// The message id of a frame: bytes 4 to 7.
  static int getMsgId(std::span<const std::uint8_t> _byte);
  /// The bytes from `_start` to the end.
  static std::vector<std::uint8_t> split(std::span<const std::uint8_t> _byte, int _start);
  /// `_length` bytes from `_start`.
  static std::vector<std::uint8_t> split(std::span<const std::uint8_t> _byte, int _start, int _length);
  /// Byte 0 of a body (the protocol type), 0..255.
  static int getProtoclType(std::span<const std::uint8_t> _byte);
  /// Byte 1 of a body (the protocol sub-type), 0..255.
  static int getProtoclSub(std::span<const std::uint8_t> _byte);
  /// The bytes read as UTF-8 text (an invalid sequence becomes U+FFFD).
  static std::string BytesTostring(std::span<const std::uint8_t> _byte);
  /// The bytes read as UTF-16 little-endian text.
  static std::string BytesTounicodeString(std::span<const std::uint8_t> _byte);
  /// The characters as ASCII bytes; a character outside ASCII becomes "?".
  static std::vector<std::uint8_t> CharsToBytes(std::u16string_view _char);
  /// The text's UTF-8 bytes, no byte-order mark.
  static std::vector<std::uint8_t> stringToBytes(const std::string& _value);
  /// The text's UTF-16 code units.
  static std::u16string stringToChars(const std::string& _value);
  /// The text written as UTF-8 and read back, as UTF-16 code units (what is not valid becomes U+FFFD).
  static std::u16string stringToChars1(const std::string& _value);
  /// `_num` signed 64-bit values from consecutive 8-byte slices from offset 0.
  static std::vector<std::int64_t> bytesToInt64Array(std::span<const std::uint8_t> _value, int _num);

  // Plain records: a type whose bytes are its whole value (trivially
  // copyable, standard layout), read and written in its declared layout,
  // padding included, as this little-endian machine holds it.

  /// `_num` records of type T read from consecutive slices of sizeof(T) bytes.
  template <class T>
  static std::vector<T> bytesToStructArray(std::span<const std::uint8_t> _value, int _num);
  /// One record of type T built from the first sizeof(T) bytes.
  template <class T>
  static T BytesToStruct(std::span<const std::uint8_t> bytes);
  /// The record's sizeof(T) bytes.
  template <class T>
  static std::vector<std::uint8_t> StructToBytes(const T& structObj);

 private:
  /// Throws std::out_of_range unless [start, start + length) lies inside `size` bytes.
  static void requireBytes(std::size_t size, long long start, long long length, const char* what);

  template <class T>
  static void requirePlainRecord() {
    static_assert(std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>,
                  "only plain records have a binary layout");
    static_assert(std::endian::native == std::endian::little, "records are little-endian");
  }
};

template <class T>
std::vector<T> ByteUtil::bytesToStructArray(std::span<const std::uint8_t> _value, int _num) {
  requirePlainRecord<T>();
  requireBytes(_value.size(), 0, static_cast<long long>(_num) * static_cast<long long>(sizeof(T)), "bytesToStructArray");
  std::vector<T> out;
  out.reserve(static_cast<std::size_t>(_num));
  for (std::size_t i = 0; i < static_cast<std::size_t>(_num); ++i) out.push_back(BytesToStruct<T>(_value.subspan(i * sizeof(T))));
  return out;
}

template <class T>
T ByteUtil::BytesToStruct(std::span<const std::uint8_t> bytes) {
  requirePlainRecord<T>();
  static_assert(std::is_default_constructible_v<T>, "a record is built over a default one");
  requireBytes(bytes.size(), 0, static_cast<long long>(sizeof(T)), "BytesToStruct");
  T record{};
  std::memcpy(&record, bytes.data(), sizeof(T));
  return record;
}

template <class T>
std::vector<std::uint8_t> ByteUtil::StructToBytes(const T& structObj) {
  requirePlainRecord<T>();
  std::vector<std::uint8_t> out(sizeof(T));
  std::memcpy(out.data(), &structObj, sizeof(T));
  return out;
}
