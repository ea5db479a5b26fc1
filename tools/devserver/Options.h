#pragma once
// The development backend's settings: where it listens, its folders, the
// token and SMS-code rules, the speech services' keys and the scoring
// rule. They come from <data>/settings.json when a data folder is given,
// then from the command line, which wins (see usage()). Keys and codes
// are secrets: nothing here logs them, and the README recommends the
// settings file (mode 0600) over flags, which other users can read in the
// process list.

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

enum class ScoreRule { Fixed, Loudness };

struct Options {
  std::string address = "127.0.0.1";
  int port = 8080;                                  // 0: the system picks a free one
  std::string dataFolder;                           // "": nothing read from or saved to disk
  std::string storeFolder;                          // the content store; "": <data>/store
  std::string giftFolder;                           // gift pictures; "": <data>/gifts
  std::string certFile;                             // both set: HTTPS; neither: HTTP
  std::string keyFile;
  bool saveState = false;                           // keep the state in <data>/state.json
  /// The payment step answers with the payment record but leaves the order
  /// unpaid, as a real provider does until it confirms: the payment is then
  /// confirmed by DevServer::markOrderPaid. Off: the step pays at once.
  bool leaveUnpaid = false;

  std::int64_t tokenLifetime = 7200;                // seconds an access token is accepted
  std::int64_t refreshLifetime = 30 * 24 * 3600;    // seconds a refresh token is accepted
  std::int64_t smsCodeLifetime = 300;               // seconds a sent code can be used
  std::vector<std::string> smsCodes{"123456"};      // the codes a login accepts (secret)

  std::string iseAppId;                             // evaluation: "" refuses every request
  std::string iseApiKey;                            // secret
  ScoreRule iseRule = ScoreRule::Fixed;
  double iseFixedScore = 80;                        // 0..100, the Fixed rule's score
  std::int64_t iseMaxClockSkew = 300;               // seconds X-CurTime may differ from the server's clock

  std::string ttsApiKey;                            // synthesis, recognition, token: "" refuses every token request
  std::string ttsSecretKey;                         // secret
  std::string ttsMp3File;                           // "": a short tone made at start-up
  std::string asrText = "你好";                      // what the recognition service hears

  std::string resolvedStoreFolder() const;          // storeFolder, else <data>/store, else ""
  std::string resolvedGiftFolder() const;           // giftFolder, else <data>/gifts, else ""
  bool https() const { return !certFile.empty() && !keyFile.empty(); }
};

/// Reads <data>/settings.json (the data folder from --data) and then the flags; false with `error` on a bad one.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);
/// Applies a settings file (relative paths in it are taken from the data folder); false with `error`.
bool loadSettings(const std::string& file, Options& options, std::string& error);
/// The flags and the settings keys, for --help.
std::string usage();

}  // namespace devserver
