// Byte, hash and Base64 utilities: MD5 and Base64 known answers in several
// encodings, the hex of a digest that is not hashed again, the 16-digit
// upper-case form, the binary message frame, texts to and from bytes, and
// offsets outside the bytes.

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/services/Base64Util.h"
#include "server/services/ByteUtil.h"
#include "server/services/MD5Util.h"
#include "server/services/TextEncoding.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The digest depends on the encoded bytes, not on the characters: "abc" is hashed as 61 62 63 in
// UTF8 but as 61 00 62 00 63 00 in Unicode, so one text has several right answers.
TEST(MD5UtilTest, KnownAnswers) {
  struct Case {
    std::string input;
    TextEncoding::Kind encoding;
    const char* md5;
  };
  const Case cases[] = {
      {"", TextEncoding::UTF8, "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", TextEncoding::UTF8, "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", TextEncoding::UTF8, "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", TextEncoding::UTF8, "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", TextEncoding::UTF8,
       "57edf4a22be3c955ac49da2e2107b67a"},
      {"中文", TextEncoding::UTF8, "a7bac2239fcdcb3a067903d8077c4a07"},
      {"中文", TextEncoding::Unicode, "73c6c8cd2f94355ef015e5265d5e65b1"},
      {"abc", TextEncoding::Unicode, "ce1473cf80c6b3fda8e3dfc006adc315"},
      {"abc", TextEncoding::BigEndianUnicode, "fc48464a2559ee604be70382c39c6687"},
      {"abc", TextEncoding::UTF32, "7cda010d05f6989c2bf3f27fa71fe33e"},
      {"é", TextEncoding::ASCII, "d1457b72c3fb323a2671125aef3eab5d"},   // MD5 of "?"
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.input + " / " + std::to_string(k.encoding));
    EXPECT_EQ(MD5Util::MD5Encrypt(k.input, k.encoding), k.md5);
    // The stream holds the raw bytes of the input, and the one-argument call names no encoding, so
    // both can match the expected digest only in the UTF8 rows.
    if (k.encoding == TextEncoding::UTF8) {
      EXPECT_EQ(MD5Util::MD5Encrypt(k.input), k.md5);
      std::istringstream stream(k.input);
      EXPECT_EQ(MD5Util::MD5Encrypt(stream), k.md5);
    }
  }
}

TEST(MD5UtilTest, StreamsHashWhatIsLeftAcrossManyReads) {
  // Hashing starts at the stream's current position: ignore(4) passes over "skip", and the
  // expected digest covers the million letters alone.
  std::istringstream stream("skip" + std::string(1000000, 'a'));   // longer than one read
  stream.ignore(4);
  EXPECT_EQ(MD5Util::MD5Encrypt(stream), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(MD5UtilTest, ADigestIsWrittenAsHexWithoutHashingIt) {
  // Each byte becomes two lower-case digits with the leading zero kept, so 0x0A gives "0a" and not
  // "a".
  EXPECT_EQ(MD5Util::MD5Encrypt(Bytes{0x0A, 0xFF}), "0aff");
  // No bytes give no digits; hashing them would give d41d8cd98f00b204e9800998ecf8427e instead.
  EXPECT_EQ(MD5Util::MD5Encrypt(Bytes{}), "");
}

TEST(MD5UtilTest, SixteenDigitsAreTheMiddleEightBytesInUpperCase) {
  // Eight hex digits are dropped at each end, 90015098 in front and 28e17f72 behind, and the
  // sixteen left are put in upper case.
  EXPECT_EQ(MD5Util::MD5Encrypt16("abc", TextEncoding::UTF8), "3CD24FB0D6963F7D");   // of 900150983cd24fb0d6963f7d28e17f72
}

// The rows from "f" to "foobar" pass through each remainder of three bytes: one byte left over
// takes two padding signs, two take one, none takes none.
TEST(Base64UtilTest, KnownAnswersBothWays) {
  struct Case {
    std::string text;
    TextEncoding::Kind encoding;
    const char* base64;
  };
  const Case cases[] = {
      {"", TextEncoding::UTF8, ""},          {"f", TextEncoding::UTF8, "Zg=="},
      {"fo", TextEncoding::UTF8, "Zm8="},    {"foo", TextEncoding::UTF8, "Zm9v"},
      {"foob", TextEncoding::UTF8, "Zm9vYg=="}, {"fooba", TextEncoding::UTF8, "Zm9vYmE="},
      {"foobar", TextEncoding::UTF8, "Zm9vYmFy"}, {"中文", TextEncoding::UTF8, "5Lit5paH"},
      {"ab", TextEncoding::Unicode, "YQBiAA=="},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(Base64Util::Base64Encrypt(k.text, k.encoding), k.base64);
    EXPECT_EQ(Base64Util::Base64Decrypt(k.base64, k.encoding), k.text);
  }
  EXPECT_EQ(Base64Util::Base64Encrypt("foobar"), "Zm9vYmFy");
  // The bits of FB FF split into 62, 63 and 60, which shows that the alphabet uses + and / for its
  // last two values.
  EXPECT_EQ(Base64Util::Base64Encrypt(Bytes{0xFB, 0xFF}), "+/8=");
  EXPECT_EQ(Base64Util::Base64Decrypt("Zm9v\r\nYmFy"), "foobar") << "line breaks are skipped";
}

TEST(Base64UtilTest, TextsThatAreNotBase64Throw) {
  // These cover missing, surplus and misplaced padding, a sign outside the alphabet, data after
  // the padding and bytes above ASCII.
  for (const char* bad : {"Zg=", "Zg", "Z===", "====", "=Zg=", "Zm9v!A==", "Zg==Zg==", "Zm9vY\xC3\xA9=="}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Base64Util::Base64Decrypt(bad), std::invalid_argument);
  }
}

// Both header numbers take four bytes, lowest byte first, and the length counts the body only: 3
// here, although the frame has 11 bytes.
TEST(ByteUtilTest, AFrameIsLengthIdAndBody) {
  Bytes frame = ByteUtil::package(Bytes{0xA1, 0xA2, 0xA3}, 7);
  EXPECT_EQ(frame, (Bytes{3, 0, 0, 0, 7, 0, 0, 0, 0xA1, 0xA2, 0xA3}));
  EXPECT_EQ(ByteUtil::getHead(frame), 3);
  EXPECT_EQ(ByteUtil::getMsgId(frame), 7);
  EXPECT_EQ(ByteUtil::unpackage(frame, 3), (Bytes{0xA1, 0xA2, 0xA3}));
  // The id is signed and an empty body is allowed, so -2 must come back unchanged from a frame
  // that is all header.
  EXPECT_EQ(ByteUtil::getMsgId(ByteUtil::package({}, -2)), -2);

  // Offset 8 is the end of the header; the two protocol bytes are then the first two of the body.
  Bytes body = ByteUtil::split(frame, 8);
  EXPECT_EQ(ByteUtil::getProtoclType(body), 0xA1);
  EXPECT_EQ(ByteUtil::getProtoclSub(body), 0xA2);
  EXPECT_EQ(ByteUtil::split(frame, 9, 2), (Bytes{0xA2, 0xA3}));
  EXPECT_EQ(ByteUtil::group(Bytes{1}, Bytes{2, 3}), (Bytes{1, 2, 3}));
  EXPECT_EQ(ByteUtil::ReverseBytes(0x11223344u), 0x44332211u);
}

TEST(ByteUtilTest, OffsetsAndLengthsOutsideTheBytesThrow) {
  const Bytes frame = ByteUtil::package(Bytes{1, 2}, 1);   // 10 bytes
  EXPECT_THROW(ByteUtil::unpackage(frame, 3), std::out_of_range);
  EXPECT_THROW(ByteUtil::unpackage(frame, -1), std::out_of_range);
  EXPECT_THROW(ByteUtil::split(frame, 11), std::out_of_range);
  EXPECT_THROW(ByteUtil::split(frame, -1), std::out_of_range);
  EXPECT_THROW(ByteUtil::split(frame, 8, 3), std::out_of_range);
  // The sum of these two is 4294967294, which wraps to -2 in 32 bits, so a check on offset plus
  // length must not be done in int.
  EXPECT_THROW(ByteUtil::split(frame, 2147483647, 2147483647), std::out_of_range);
  EXPECT_THROW(ByteUtil::getHead(Bytes{1, 2, 3}), std::out_of_range);
  EXPECT_THROW(ByteUtil::getMsgId(Bytes(7)), std::out_of_range);
  EXPECT_THROW(ByteUtil::getProtoclType(Bytes{}), std::out_of_range);
  EXPECT_THROW(ByteUtil::getProtoclSub(Bytes{1}), std::out_of_range);
  // Two 64-bit numbers need 16 bytes, one more than given.
  EXPECT_THROW(ByteUtil::bytesToInt64Array(Bytes(15), 2), std::out_of_range);
  EXPECT_EQ(ByteUtil::split(frame, 10), Bytes{}) << "the end itself is a valid start";
}

TEST(ByteUtilTest, TextsAndNumbersToAndFromBytes) {
  EXPECT_EQ(ByteUtil::stringToBytes("中a"), (Bytes{0xE4, 0xB8, 0xAD, 'a'}));
  EXPECT_EQ(ByteUtil::BytesTostring(Bytes{0xE4, 0xB8, 0xAD, 'a'}), "中a");
  // 0xFF cannot occur in UTF-8, so it alone is replaced and its neighbours survive.
  EXPECT_EQ(ByteUtil::BytesTostring(Bytes{'a', 0xFF, 'b'}), "a\uFFFDb");
  EXPECT_EQ(ByteUtil::BytesTounicodeString(Bytes{0x2D, 0x4E, 'a', 0}), "中a");
  EXPECT_EQ(ByteUtil::BytesTounicodeString(Bytes{0x3D, 0xD8, 'a', 0}), "\uFFFDa") << "an unpaired surrogate";
  EXPECT_EQ(ByteUtil::CharsToBytes(u"a中b"), (Bytes{'a', '?', 'b'}));
  // U+1F600 lies above 0xFFFF and therefore takes two UTF-16 units, D83D and DE00.
  EXPECT_EQ(ByteUtil::stringToChars("中😀"), (std::u16string{u'\u4E2D', 0xD83D, 0xDE00}));
  EXPECT_EQ(ByteUtil::stringToChars1("a\xED\xA0\x80"), (std::u16string{u'a', 0xFFFD, 0xFFFD, 0xFFFD}))
      << "an encoded surrogate is not UTF-8";
  // The count decides how much is read: two numbers use 16 bytes and the trailing 9 is left alone.
  // FE followed by seven FF is -2 in two's complement.
  EXPECT_EQ(ByteUtil::bytesToInt64Array(Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 9}, 2),
            (std::vector<std::int64_t>{1, -2}));
}

}  // namespace
