/*
 * Checks the configured picture root and a picture's file name, then joins them into one address.
 * GiftIconUrl tests the root before the name; the first refusal is logged and gives an empty text.
 * Refusals already logged are remembered until a statics reset.
 */
#include "server/api/GiftIcon.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "server/api/AppConfig.h"

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

/// The host of an absolute address, lower case, without port or brackets ("" when there is none).
std::string hostOf(std::string_view address) {
  const auto scheme = address.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = address.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (rest.find('@') != std::string_view::npos) return {};   // credentials in a picture root: refuse
  // Tested before the port is cut, since an IPv6 address has colons of its own: "[::1]:8080" gives
  // "::1". A missing closing bracket gives no host.
  if (startsWith(rest, "[")) {
    const auto close = rest.find(']');
    return close == std::string_view::npos ? std::string() : lower(rest.substr(1, close - 1));
  }
  return lower(rest.substr(0, rest.find(':')));
}

bool isLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  if (!startsWith(host, "127.")) return false;
  // Only a dotted IPv4 address counts: "127.evil.example" is a name, not loopback.
  return std::all_of(host.begin(), host.end(), [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
}

void logRefusalOnce(const std::string& what) {
  static std::mutex mutex;
  static std::set<std::string> logged;
  static bool registered = false;
  std::lock_guard lock(mutex);
  core::registerResetOnce(registered, [] { logged.clear(); });   // runs on the main thread, unlocked
  // insert reports true only for a text not yet in the set, so a repeated refusal stays quiet.
  if (logged.insert(what).second) core::Log::error("gift picture refused: " + what);
}

}  // namespace

bool IsPlainPictureName(std::string_view name) {
  // Both dot names would pass the character test below, so they are refused by name first.
  if (name.empty() || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '_' || c == '-';
  });
}

bool IsFetchablePictureRoot(std::string_view root) {
  // Without "://" the whole text becomes the scheme, but hostOf then returns an empty host and the
  // root is refused.
  const std::string scheme = lower(root.substr(0, root.find("://")));
  const std::string host = hostOf(root);
  if (host.empty()) return false;
  if (scheme == "https") return true;
  return scheme == "http" && isLoopbackHost(host);
}

std::string GiftIconUrl(std::string_view name) {
  const std::string root = AppConfig::GIFT_ICON_ROOT_PATH();
  if (!IsFetchablePictureRoot(root)) {
    logRefusalOnce("the root " + root + " is neither https nor a loopback address");
    return {};
  }
  if (!IsPlainPictureName(name)) {
    logRefusalOnce("the name \"" + std::string(name) + "\" is not a plain file name");
    return {};
  }
  // No separator is added, as the root getter already ends its text in a slash.
  return root + std::string(name);
}
