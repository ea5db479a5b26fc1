// DES and Triple DES: the published known answers of the ciphers (FIPS 81,
// NIST SP 800-17, SP 800-20, SP 800-67), the text operations over them
// (answers made with the openssl command line), round trips, keys and
// vectors of the wrong length, texts that are not ciphertexts, and the
// plain-record marshalling of ByteUtil.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include "platform/core/Log.h"
#include "server/services/Base64Util.h"
#include "server/services/BlockCipher.h"
#include "server/services/ByteUtil.h"
#include "server/services/DES3Util.h"
#include "server/services/DESUtil.h"

namespace {

/// Skips the calling test when this machine's OpenSSL has no legacy provider.
#define REQUIRE_DES()                                                  \
  do {                                                                 \
    try {                                                              \
      DESUtil::DESEncrypt("", "12345678", "12345678");                 \
    } catch (const DESUnavailable& e) {                                \
      GTEST_SKIP() << e.what();                                        \
    }                                                                  \
  } while (false)

using Bytes = std::vector<std::uint8_t>;

Bytes hex(const std::string& digits) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

Bytes ascii(const std::string& text) { return {text.begin(), text.end()}; }

/// One block through the cipher alone: CBC with a zero vector, first block of the output.
Bytes encryptBlock(const EVP_CIPHER* cipher, const Bytes& key, const Bytes& block) {
  const Bytes zero(8, 0);
  Bytes out = blockcipher::run(cipher, key, zero, block, true);
  out.resize(8);   // the rest is the padding block
  return out;
}

TEST(BlockCipherTest, PublishedDesAnswers) {
  const EVP_CIPHER* des = blockcipher::desCbc();
  if (!des) GTEST_SKIP() << "no legacy provider";

  // FIPS 81, appendix C: CBC over three blocks.
  const Bytes key = hex("0123456789abcdef");
  const Bytes iv = hex("1234567890abcdef");
  const Bytes plain = ascii("Now is the time for all ");
  const Bytes expected = hex("e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
  Bytes encrypted = blockcipher::run(des, key, iv, plain, true);
  ASSERT_EQ(encrypted.size(), 32u) << "a whole number of blocks gains a padding block";
  EXPECT_EQ(Bytes(encrypted.begin(), encrypted.begin() + 24), expected);
  EXPECT_EQ(blockcipher::run(des, key, iv, encrypted, false), plain);

  // SP 800-17, variable plaintext test: the first entries.
  const Bytes weakParity = hex("0101010101010101");
  EXPECT_EQ(encryptBlock(des, weakParity, hex("8000000000000000")), hex("95f8a5e5dd31d900"));
  EXPECT_EQ(encryptBlock(des, weakParity, hex("4000000000000000")), hex("dd7f121ca5015619"));
}

TEST(BlockCipherTest, PublishedTripleDesAnswers) {
  // SP 800-67, the three-key example, block by block.
  const Bytes key = hex("0123456789abcdef23456789abcdef01456789abcdef0123");
  const struct {
    const char* plain;
    const char* cipher;
  } blocks[] = {{"The qufc", "a826fd8ce53b855f"}, {"k brown ", "cce21c8112256fe6"}, {"fox jump", "68d5c05dd9b6b900"}};
  for (const auto& b : blocks) EXPECT_EQ(encryptBlock(EVP_des_ede3_cbc(), key, ascii(b.plain)), hex(b.cipher)) << b.plain;

  // SP 800-20, variable plaintext test (all three keys 0101...): the first
  // entry, in the three-key and the two-key form.
  EXPECT_EQ(encryptBlock(EVP_des_ede3_cbc(), hex("010101010101010101010101010101010101010101010101"),
                         hex("8000000000000000")),
            hex("95f8a5e5dd31d900"));
  EXPECT_EQ(encryptBlock(EVP_des_ede_cbc(), hex("01010101010101010101010101010101"), hex("8000000000000000")),
            hex("95f8a5e5dd31d900"));
}

TEST(BlockCipherTest, KeysAndVectorsMustFitTheCipherAndPaddingIsChecked) {
  const Bytes key(24, 'k');
  const Bytes iv(8, 0);
  EXPECT_THROW(blockcipher::run(EVP_des_ede3_cbc(), Bytes(23, 'k'), iv, ascii("x"), true), std::invalid_argument);
  EXPECT_THROW(blockcipher::run(EVP_des_ede3_cbc(), key, Bytes(7, 0), ascii("x"), true), std::invalid_argument);
  EXPECT_THROW(blockcipher::run(EVP_des_ede3_cbc(), key, iv, Bytes{}, false), std::runtime_error) << "no block at all";
  EXPECT_THROW(blockcipher::run(EVP_des_ede3_cbc(), key, iv, Bytes(12, 0), false), std::runtime_error) << "part of a block";
  EXPECT_EQ(blockcipher::run(EVP_des_ede3_cbc(), key, iv, Bytes{}, true).size(), 8u) << "an empty text is one padding block";
}

TEST(DESUtilTest, KnownAnswersAndRoundTrips) {
  REQUIRE_DES();
  struct Case {
    std::string data, key, iv, base64;
  };
  const Case cases[] = {
      {"hello world", "12345678", "abcdefgh", "ty0NyelDOwNz+5xzc+7k0Q=="},
      {"", "12345678", "abcdefgh", "WCm8Y3ZhCYk="},                   // one block of padding
      {"exactly8", "key12345", "iv345678", "Kg8WRuRFW0Eeylyvy4byOA=="},  // a full block gains a padding block
      {"中文测试", "ABCDEFGH", "87654321", "AOAdsY3aDtjVEAVrTtZAJQ=="},   // the data's UTF-8 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(DESUtil::DESEncrypt(c.data, c.key, c.iv), c.base64);
    EXPECT_EQ(DESUtil::DESDecrypt(c.base64, c.key, c.iv), c.data);
  }
}

TEST(DESUtilTest, KeyAndVectorOfTheWrongLengthThrowOnEncryption) {
  REQUIRE_DES();
  EXPECT_THROW(DESUtil::DESEncrypt("x", "1234567", "abcdefgh"), std::invalid_argument);
  EXPECT_THROW(DESUtil::DESEncrypt("x", "123456789", "abcdefgh"), std::invalid_argument);
  EXPECT_THROW(DESUtil::DESEncrypt("x", "12345678", "abc"), std::invalid_argument);
  // A non-ASCII character is one "?" byte, so 7 ASCII characters and one other make an 8-byte key.
  EXPECT_EQ(DESUtil::DESEncrypt("hello world", "1234567é", "abcdefgh"), DESUtil::DESEncrypt("hello world", "1234567?", "abcdefgh"));
}

TEST(DESUtilTest, DecryptionGivesNothingWhenItFails) {
  REQUIRE_DES();
  const std::string cipher = DESUtil::DESEncrypt("hello world", "12345678", "abcdefgh");
  struct Case {
    const char* what;
    std::string data, key, iv;
  };
  const Case cases[] = {
      {"not Base64", "%%%%", "12345678", "abcdefgh"},
      {"not whole blocks", "AAAA", "12345678", "abcdefgh"},
      {"wrong key", cipher, "87654321", "abcdefgh"},
      {"short key", cipher, "1234", "abcdefgh"},
      {"short vector", cipher, "12345678", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DESUtil::DESDecrypt(c.data, c.key, c.iv), std::nullopt);
  }
}

TEST(DES3UtilTest, DecryptionTakesTheVectorFromTheFrontOfTheMessage) {
  struct Case {
    std::string base64, key, data;
  };
  const Case cases[] = {
      {"AQIDBAUGBwhtZBruGDIOGZG2cRbSWX1R", "0123456789abcdef", "hello world"},           // two-key form
      {"AQIDBAUGBwgNyf4M+BAYB5DZc9ITO4Ks", "0123456789abcdefghijklmn", "hello world"},   // three-key form
      {"8OHSw7Slloffuflv3qEM+A==", "0123456789abcdefghijklmn", ""},                      // only padding
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base64);
    EXPECT_EQ(DES3Util::DES3Decrypt(c.base64, c.key), c.data);
  }
}

TEST(DES3UtilTest, EveryEncryptionSendsAFreshVectorAheadOfTheCiphertext) {
  const std::string key = "0123456789abcdef";
  const std::string first = DES3Util::DES3Encrypt("hello world", key);
  const std::string second = DES3Util::DES3Encrypt("hello world", key);
  EXPECT_NE(first, second) << "equal texts do not encrypt alike";
  for (const std::string& message : {first, second}) {
    EXPECT_EQ(DES3Util::DES3Decrypt(message, key), "hello world");
    // The vector, then the ciphertext of the text under it.
    const Bytes bytes = Base64Util::Base64DecodeBytes(message);
    ASSERT_EQ(bytes.size(), 8u + 16u);
    const std::span<const std::uint8_t> all(bytes);
    EXPECT_EQ(blockcipher::run(EVP_des_ede_cbc(), ascii(key), all.first(8), all.subspan(8), false), ascii("hello world"));
  }
  EXPECT_EQ(DES3Util::DES3Decrypt(DES3Util::DES3Encrypt("", key), key), "");
  const std::string three = "0123456789abcdefghijklmn";
  EXPECT_EQ(DES3Util::DES3Decrypt(DES3Util::DES3Encrypt("eight by", three), three), "eight by");
}

TEST(DES3UtilTest, AsciiOnlyAndFailures) {
  // Characters outside ASCII are "?" on the way in.
  EXPECT_EQ(DES3Util::DES3Decrypt(DES3Util::DES3Encrypt("café", "0123456789abcdef"), "0123456789abcdef"), "caf?");
  EXPECT_THROW(DES3Util::DES3Encrypt("x", "short"), std::invalid_argument);
  EXPECT_THROW(DES3Util::DES3Encrypt("x", "0123456789abcdefg"), std::invalid_argument);

  const char* failing[][2] = {
      {"not base64!", "0123456789abcdef"},
      {"AAAA", "0123456789abcdef"},                                  // shorter than the vector
      {"AQIDBAUGBwg=", "0123456789abcdef"},                          // the vector and nothing after it
      {"AQIDBAUGBwhtZBruGDIOGZG2cRbSWX1R", "fedcba9876543210"},      // wrong key: bad padding
      {"AQIDBAUGBwhtZBruGDIOGZG2cRbSWX1R", "short"},
  };
  for (const auto& f : failing) {
    SCOPED_TRACE(std::string(f[0]) + " / " + f[1]);
    core::LogCapture log;
    EXPECT_EQ(DES3Util::DES3Decrypt(f[0], f[1]), "");
    EXPECT_TRUE(log.containsPart("DES3Decrypt failed")) << "the failure is logged";
  }
}

struct Sample {
  std::int32_t id;
  std::uint8_t flag;   // three padding bytes follow in the declared layout
  std::int64_t stamp;
  double score;
};

TEST(ByteUtilRecordTest, RecordsRoundTripInTheirDeclaredLayout) {
  const Sample a{7, 1, -2, 0.5};
  auto bytes = ByteUtil::StructToBytes(a);
  ASSERT_EQ(bytes.size(), sizeof(Sample));
  EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 5)), (std::vector<std::uint8_t>{7, 0, 0, 0, 1}));
  Sample back = ByteUtil::BytesToStruct<Sample>(bytes);
  EXPECT_EQ(back.id, 7);
  EXPECT_EQ(back.flag, 1);
  EXPECT_EQ(back.stamp, -2);
  EXPECT_EQ(back.score, 0.5);

  const Sample b{9, 0, 1LL << 40, -1.25};
  auto two = ByteUtil::group(bytes, ByteUtil::StructToBytes(b));
  two.push_back(0xEE);   // bytes after the records are not read
  auto list = ByteUtil::bytesToStructArray<Sample>(two, 2);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, 7);
  EXPECT_EQ(list[1].id, 9);
  EXPECT_EQ(list[1].stamp, 1LL << 40);
  EXPECT_EQ(list[1].score, -1.25);
  EXPECT_TRUE(ByteUtil::bytesToStructArray<Sample>(two, 0).empty());
}

TEST(ByteUtilRecordTest, TooFewBytesThrowWithoutReadingPastTheEnd) {
  const std::vector<std::uint8_t> short_(sizeof(Sample) - 1, 0);
  EXPECT_THROW(ByteUtil::BytesToStruct<Sample>(short_), std::out_of_range);
  const std::vector<std::uint8_t> one(sizeof(Sample), 0);
  EXPECT_THROW(ByteUtil::bytesToStructArray<Sample>(one, 2), std::out_of_range);
  EXPECT_THROW(ByteUtil::bytesToStructArray<Sample>(one, -1), std::out_of_range);
}

}  // namespace
