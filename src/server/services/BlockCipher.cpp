/*
 * Runs a whole message through an OpenSSL cipher in one call: a context is set up, the input goes
 * through update and final, and the output is cut to the bytes written. The cipher must not be
 * null; desCbc can return null, so its result has to be checked before it reaches run.
 */
#include "server/services/BlockCipher.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace blockcipher {

std::vector<std::uint8_t> run(const EVP_CIPHER* cipher, std::span<const std::uint8_t> key,
                              std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input, bool encrypt) {
  // The set-up call takes bare pointers without lengths, so a short key or vector would be read
  // past its end.
  if (static_cast<int>(key.size()) != EVP_CIPHER_get_key_length(cipher)) {
    std::string message = "key of ";
    message += std::to_string(key.size());
    message += " bytes; the cipher takes ";
    message += std::to_string(EVP_CIPHER_get_key_length(cipher));
    throw std::invalid_argument(message);
  }
  if (static_cast<int>(iv.size()) != EVP_CIPHER_get_iv_length(cipher)) {
    std::string message = "initialisation vector of ";
    message += std::to_string(iv.size());
    message += " bytes; the cipher takes ";
    message += std::to_string(EVP_CIPHER_get_iv_length(cipher));
    throw std::invalid_argument(message);
  }
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!context || EVP_CipherInit_ex2(context.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1)
    throw std::runtime_error("cipher set-up failed");
  // The extra block leaves room for padding: with 8-byte blocks, 13 bytes encrypt to 16 and 16
  // bytes to 24.
  std::vector<std::uint8_t> output(input.size() + static_cast<std::size_t>(EVP_CIPHER_get_block_size(cipher)));
  int written = 0;
  // Empty input skips the update, yet encryption still gets one block of padding from the final
  // step.
  if (!input.empty() &&
      EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
    throw std::runtime_error("cipher update failed");
  int last = 0;
  if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1)
    throw std::runtime_error(encrypt ? "cipher final block failed" : "bad padding: wrong key or corrupted data");
  output.resize(static_cast<std::size_t>(written + last));
  return output;
}

// The initialiser runs once even when several threads call at first; a null result is kept too, so
// later calls do not try again.
const EVP_CIPHER* desCbc() {
  // The context and the cipher are kept until the process ends on purpose.
  static const EVP_CIPHER* cipher = []() -> const EVP_CIPHER* {
    OSSL_LIB_CTX* context = OSSL_LIB_CTX_new();
    if (!context) return nullptr;
    // Loading a provider explicitly turns off the implicit default one, so both are loaded.
    if (!OSSL_PROVIDER_load(context, "legacy") || !OSSL_PROVIDER_load(context, "default")) return nullptr;
    return EVP_CIPHER_fetch(context, "DES-CBC", nullptr);
  }();
  return cipher;
}

}  // namespace blockcipher
