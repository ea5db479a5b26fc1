#pragma once
// DESUtil: DES in CBC mode with PKCS7 padding over texts, Base64 output.
// Single DES lives in OpenSSL 3's legacy provider; it is loaded on first
// use into a library context of its own, so the rest of the game keeps the
// default provider alone. When the legacy provider cannot be loaded both
// operations throw DESUnavailable instead of giving a wrong result.

#include <optional>
#include <stdexcept>
#include <string>

/// Raised when this machine's OpenSSL cannot provide single DES.
class DESUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DESUtil {
 public:
  DESUtil() = default;

  /// Base64 of the DES-CBC/PKCS7 encryption of the UTF-8 bytes of `data`;
  /// `key` and `iv` are 8 ASCII bytes each, else std::invalid_argument.
  static std::string DESEncrypt(const std::string& data, const std::string& key, const std::string& iv);
  /// The text encrypted by DESEncrypt with the same key and iv; nothing
  /// when `data` is not Base64, the key or iv does not fit, or the padding is wrong.
  static std::optional<std::string> DESDecrypt(const std::string& data, const std::string& key, const std::string& iv);
};
