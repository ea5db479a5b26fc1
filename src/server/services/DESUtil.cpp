/*
 * Encrypts and decrypts texts with single DES, where the caller supplies the vector as well as the
 * key. The vector is not stored in the output, so both sides must hold the same one. Key and
 * vector lengths are checked inside blockcipher::run.
 */
#include "server/services/DESUtil.h"

#include <openssl/evp.h>

#include <vector>

#include "server/services/Base64Util.h"
#include "server/services/BlockCipher.h"
#include "server/services/TextEncoding.h"

namespace {

const EVP_CIPHER* requireDes() {
  const EVP_CIPHER* cipher = blockcipher::desCbc();
  if (!cipher)
    throw DESUnavailable("DES is not available: OpenSSL's legacy provider could not be loaded (set OPENSSL_MODULES to its folder)");
  return cipher;
}

std::vector<std::uint8_t> asciiBytes(const std::string& text) { return TextEncoding::getBytes(TextEncoding::ASCII, text); }

}  // namespace

std::string DESUtil::DESEncrypt(const std::string& data, const std::string& key, const std::string& iv) {
  const EVP_CIPHER* cipher = requireDes();
  auto plain = std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
  return Base64Util::Base64Encrypt(blockcipher::run(cipher, asciiBytes(key), asciiBytes(iv), plain, true));
}

std::optional<std::string> DESUtil::DESDecrypt(const std::string& data, const std::string& key, const std::string& iv) {
  // Stays outside the try block, so a missing cipher reaches the caller as DESUnavailable and is
  // not mixed up with a text that cannot be decrypted.
  const EVP_CIPHER* cipher = requireDes();
  try {
    auto plain = blockcipher::run(cipher, asciiBytes(key), asciiBytes(iv), Base64Util::Base64DecodeBytes(data), false);
    return TextEncoding::getString(TextEncoding::UTF8, plain);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}
