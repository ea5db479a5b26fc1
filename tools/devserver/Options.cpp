/*
 * Turns a settings file and the command line into one Options value. The table in settings() ties
 * flags and JSON keys to a function that checks a text and writes the field, so both sources share
 * nearly all their checks. parseOptions collects the flags, finds the data folder, has
 * loadSettings read its settings.json, and applies the flags last so that they win. A failure
 * returns false with a message, but values applied before it stay in the Options, so use them only
 * after true.
 */
#include "Options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

namespace devserver {
namespace {

namespace fs = std::filesystem;

// Decides which JSON type loadSettings accepts for a key, and whether a flag may stand without a
// value (Switch). Path differs from Text only in the settings file, where a relative path is
// joined to the data folder.
enum class Kind { Text, Path, Number, Switch, Codes };

// One setting: its flag, its key in settings.json and how a value is applied.
struct Setting {
  // An empty flag means the setting exists only in the file, an empty key only on the command
  // line. Both lookups skip empty names, so "" can match neither.
  const char* flag;
  const char* key;
  Kind kind;
  const char* help;
  // Returns false for a value it does not accept. It is null for the Codes entry, which has no
  // flag and which loadSettings handles itself; any other entry needs a function.
  std::function<bool(Options&, const std::string&)> apply;
};

// Takes the whole text or nothing: "80" passes, while "80x", " 80" and "+80" fail. `into` is
// written only on success, and both bounds are included.
bool toInt(const std::string& text, std::int64_t& into, std::int64_t low, std::int64_t high) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  into = value;
  return true;
}

// Accepts "loudness" or "fixed:N". In "fixed:80" the prefix is six characters long, so "80" is
// parsed; "fixed:101" is out of range and leaves the rule unchanged.
bool scoreRule(Options& o, const std::string& text) {
  if (text == "loudness") {
    o.iseRule = ScoreRule::Loudness;
    return true;
  }
  if (text.rfind("fixed:", 0) != 0) return false;
  std::int64_t score = 0;
  if (!toInt(text.substr(6), score, 0, 100)) return false;
  o.iseRule = ScoreRule::Fixed;
  o.iseFixedScore = static_cast<double>(score);
  return true;
}

// The codes read replace the former list instead of adding to it. An unreadable file, or one with
// only blank lines and # lines, is an error and keeps the former list.
bool codesFile(Options& o, const std::string& file) {
  std::ifstream in(file);
  if (!in) return false;
  std::vector<std::string> codes;
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // Only line ends were trimmed, so a # after leading spaces does not start a comment.
    if (!line.empty() && line[0] != '#') codes.push_back(line);
  }
  if (codes.empty()) return false;
  o.smsCodes = std::move(codes);
  return true;
}

template <class Field>
auto text(Field field) {
  return [field](Options& o, const std::string& v) {
    o.*field = v;
    return true;
  };
}

// Accepts exactly "true" and "false", so --save=1 is refused. loadSettings turns JSON booleans
// into these two texts.
auto onOff(bool Options::*field) {
  return [field](Options& o, const std::string& v) {
    if (v != "true" && v != "false") return false;
    o.*field = v == "true";
    return true;
  };
}

auto number(std::int64_t Options::*field, std::int64_t low, std::int64_t high) {
  return [=](Options& o, const std::string& v) { return toInt(v, o.*field, low, high); };
}

// Built once and never changed, which lets parseOptions keep pointers to its entries. The order
// here is the order of the help text.
const std::vector<Setting>& settings() {
  constexpr std::int64_t kYear = 366LL * 24 * 3600;
  static const std::vector<Setting> all = {
      {"--data", "", Kind::Path, "the data folder: settings.json, scripted replies, state.json", text(&Options::dataFolder)},
      {"--store", "store", Kind::Path, "the content store folder (default <data>/store)", text(&Options::storeFolder)},
      {"--gifts", "gifts", Kind::Path, "the gift pictures folder (default <data>/gifts)", text(&Options::giftFolder)},
      {"--address", "address", Kind::Text, "the address to listen on (default 127.0.0.1)", text(&Options::address)},
      {"--port", "port", Kind::Number, "the port (default 8080; 0 picks a free one)",
       [](Options& o, const std::string& v) {
         std::int64_t port = 0;
         if (!toInt(v, port, 0, 65535)) return false;
         o.port = static_cast<int>(port);
         return true;
       }},
      {"--cert", "cert", Kind::Path, "PEM certificate: serve HTTPS (with --key)", text(&Options::certFile)},
      {"--key", "key", Kind::Path, "PEM private key of the certificate", text(&Options::keyFile)},
      {"--save", "save", Kind::Switch, "keep accounts and progress in <data>/state.json", onOff(&Options::saveState)},
      {"--leave-unpaid", "leave_unpaid", Kind::Switch,
       "the payment step leaves the order unpaid until markOrderPaid (in-process tests)", onOff(&Options::leaveUnpaid)},
      {"--token-lifetime", "token_lifetime", Kind::Number, "seconds an access token lives (default 7200)",
       number(&Options::tokenLifetime, 1, kYear)},
      {"--refresh-lifetime", "refresh_lifetime", Kind::Number, "seconds a refresh token lives (default 30 days)",
       number(&Options::refreshLifetime, 1, 10 * kYear)},
      {"--sms-lifetime", "sms_lifetime", Kind::Number, "seconds a sent SMS code can be used (default 300)",
       number(&Options::smsCodeLifetime, 1, kYear)},
      {"--sms-codes-file", "sms_codes_file", Kind::Path, "a file of accepted SMS codes, one a line", codesFile},
      {"", "sms_codes", Kind::Codes, "settings only: the accepted SMS codes, a list of texts", nullptr},
      {"--ise-app-id", "ise_app_id", Kind::Text, "evaluation: the application id", text(&Options::iseAppId)},
      {"--ise-api-key", "ise_api_key", Kind::Text, "evaluation: the API key (secret)", text(&Options::iseApiKey)},
      {"--ise-score", "ise_score", Kind::Text, "evaluation: fixed:N (0..100, default fixed:80) or loudness", scoreRule},
      {"--ise-max-skew", "ise_max_skew", Kind::Number, "evaluation: seconds X-CurTime may be off (default 300)",
       number(&Options::iseMaxClockSkew, 0, kYear)},
      {"--tts-api-key", "tts_api_key", Kind::Text, "speech token: the API key (secret)", text(&Options::ttsApiKey)},
      {"--tts-secret-key", "tts_secret_key", Kind::Text, "speech token: the secret key (secret)", text(&Options::ttsSecretKey)},
      {"--tts-mp3", "tts_mp3", Kind::Path, "synthesis: an MP3 file to answer with (default a tone)", text(&Options::ttsMp3File)},
      {"--asr-text", "asr_text", Kind::Text, "recognition: the text it hears (default 你好)", text(&Options::asrText)},
  };
  return all;
}

// Makes a path from the settings file independent of the working directory: with the data folder
// /d, "gifts" becomes /d/gifts. An empty path stays empty, since that means "not set". Paths given
// as flags do not pass through here.
std::string fromData(const std::string& dataFolder, const std::string& path) {
  if (path.empty() || fs::path(path).is_absolute() || dataFolder.empty()) return path;
  return (fs::path(dataFolder) / path).string();
}

}  // namespace

std::string Options::resolvedStoreFolder() const {
  if (!storeFolder.empty()) return storeFolder;
  return dataFolder.empty() ? "" : (fs::path(dataFolder) / "store").string();
}

std::string Options::resolvedGiftFolder() const {
  if (!giftFolder.empty()) return giftFolder;
  return dataFolder.empty() ? "" : (fs::path(dataFolder) / "gifts").string();
}

bool loadSettings(const std::string& file, Options& options, std::string& error) {
  std::ifstream in(file);
  if (!in) return true;   // a data folder without settings keeps the defaults
  // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
  // fails the next check.
  auto json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object()) {
    error = file + " is not a JSON object";
    return false;
  }
  for (const auto& [key, value] : json.items()) {
    // --data has an empty key, so a settings file cannot move the data folder it was found in.
    auto found = std::find_if(settings().begin(), settings().end(),
                              [&](const Setting& s) { return *s.key && key == s.key; });
    if (found == settings().end()) {
      error = file + ": unknown setting \"" + key + "\"";
      return false;
    }
    // Stays false when the JSON type does not fit the kind, so "port": "8080" is refused: a number
    // has to be written as a number.
    bool ok = false;
    if (found->kind == Kind::Codes) {
      std::vector<std::string> codes;
      if (value.is_array())
        for (const auto& code : value)
          if (code.is_string() && !code.get<std::string>().empty()) codes.push_back(code.get<std::string>());
      // The sizes differ if an entry was skipped above, so one empty or non-text code spoils the
      // whole list.
      ok = !codes.empty() && codes.size() == value.size();
      if (ok) options.smsCodes = std::move(codes);
    } else if (found->kind == Kind::Switch && value.is_boolean()) {
      ok = found->apply(options, value.get<bool>() ? "true" : "false");
    } else if (found->kind == Kind::Number && value.is_number_integer()) {
      ok = found->apply(options, std::to_string(value.get<std::int64_t>()));
    } else if ((found->kind == Kind::Text || found->kind == Kind::Path) && value.is_string()) {
      std::string v = value.get<std::string>();
      ok = found->apply(options, found->kind == Kind::Path ? fromData(options.dataFolder, v) : v);
    }
    // The value is not repeated: it may be a key.
    if (!ok) {
      error = file + ": bad value for \"" + key + "\"";
      return false;
    }
  }
  return true;
}

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
  std::vector<std::pair<const Setting*, std::string>> given;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool hasValue = false;
    // Splits at the first =, so a value may contain more of them. Without the leading -- the
    // argument is kept whole and reported as unknown.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    auto found = std::find_if(settings().begin(), settings().end(),
                              [&](const Setting& s) { return *s.flag && arg == s.flag; });
    if (found == settings().end()) {
      error = "unknown argument " + arg;
      return false;
    }
    // A bare switch means true and does not take the next argument: turning it off needs
    // --save=false.
    if (found->kind == Kind::Switch && !hasValue) {
      value = "true";
    } else if (!hasValue) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      value = argv[++i];
    }
    given.emplace_back(&*found, value);
  }
  // The data folder first: its settings come before every other flag.
  for (const auto& [setting, value] : given)
    if (std::string(setting->flag) == "--data") options.dataFolder = value;
  if (!options.dataFolder.empty()) {
    if (!fs::is_directory(options.dataFolder)) {
      error = "the data folder " + options.dataFolder + " does not exist";
      return false;
    }
    if (!loadSettings((fs::path(options.dataFolder) / "settings.json").string(), options, error)) return false;
  }
  // Runs in the order given, so the last of several equal flags wins. --data is applied again here
  // and ends with the same value as before.
  for (const auto& [setting, value] : given) {
    if (!setting->apply(options, value)) {
      error = std::string("bad value for ") + setting->flag;
      return false;
    }
  }
  // Checked once both sources are merged, so a certificate from the settings file and a key from a
  // flag make a pair.
  if (options.certFile.empty() != options.keyFile.empty()) {
    error = "--cert and --key go together";
    return false;
  }
  return true;
}

std::string usage() {
  std::string text = "usage: devserver [--data DIR] [--port N] [flags]\n";
  for (const Setting& s : settings()) {
    // Shows "--port / port" where both names exist, otherwise just the one there is.
    std::string left = *s.flag ? s.flag : "";
    if (*s.key) left += std::string(left.empty() ? "" : " / ") + s.key;
    text += "  " + left + "\n      " + s.help + "\n";
  }
  return text;
}

}  // namespace devserver
