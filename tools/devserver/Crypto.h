#pragma once
// Digests, Base64 and random tokens, on OpenSSL.

#include <optional>
#include <string>
#include <string_view>

namespace devserver::crypto {

std::string md5Hex(std::string_view bytes);        // 32 lower-case hex digits
std::string sha256Hex(std::string_view bytes);     // 64 lower-case hex digits
/// Standard Base64 with padding; none for any other text (blanks included).
std::optional<std::string> base64Decode(std::string_view text);
/// `bytes` random bytes from the system's generator, as lower-case hex.
std::string randomHex(std::size_t bytes);
/// Compares two texts in time independent of where they differ.
bool sameSecret(std::string_view a, std::string_view b);

}  // namespace devserver::crypto
