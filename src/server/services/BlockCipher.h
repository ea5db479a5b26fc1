#pragma once
// The CBC/PKCS7 block cipher run shared by DESUtil and DES3Util, over
// OpenSSL's EVP interface, and the single-DES cipher that only OpenSSL 3's
// legacy provider has.

#include <cstdint>
#include <span>
#include <vector>

#include <openssl/types.h>

namespace blockcipher {

/// Encrypts (or decrypts) `input` with a fetched CBC cipher, PKCS7 padding.
/// Throws std::invalid_argument when the key or iv length does not fit the
/// cipher and std::runtime_error when the cipher fails (a wrong padding).
std::vector<std::uint8_t> run(const EVP_CIPHER* cipher, std::span<const std::uint8_t> key,
                              std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input, bool encrypt);

/// DES-CBC from a library context of its own holding the legacy and default
/// providers, so the rest of the game keeps the default provider alone.
/// Fetched once for the process; null when the legacy provider is missing.
const EVP_CIPHER* desCbc();

}  // namespace blockcipher
