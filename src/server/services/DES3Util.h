#pragma once
// DES3Util: Triple DES in CBC mode with PKCS7 padding over ASCII texts,
// Base64 output. A 16-byte key is the two-key form (K1 K2 K1), a 24-byte
// key the three-key form.
//
// The operations take no initialisation vector, yet CBC needs one on both
// sides. Each encryption draws a fresh random vector and sends it ahead of
// the ciphertext: the Base64 text holds the 8 vector bytes, then the
// ciphertext. Decryption takes the vector from there. A fixed vector would
// make equal texts encrypt alike; one not passed on would garble the first
// block of every decryption.

#include <string>

class DES3Util {
 public:
  DES3Util() = default;

  /// Base64 of a random 8-byte vector followed by the Triple DES encryption
  /// of the ASCII bytes of `data` (other characters become "?"); a key that
  /// is not 16 or 24 ASCII bytes throws std::invalid_argument.
  static std::string DES3Encrypt(const std::string& data, const std::string& key);
  /// The reverse, the plaintext read as ASCII; on any failure the error is
  /// logged and the result is the empty text.
  static std::string DES3Decrypt(const std::string& data, const std::string& key);
};
