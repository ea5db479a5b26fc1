/*
 * Looks each value up in the environment first and only then, under the mutex, in a JSON object
 * that is parsed on first use and cached until a static reset.
 */
#include "platform/core/Config.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Statics.h"

namespace core {
namespace {

std::mutex g_mutex;
std::optional<nlohmann::json> g_file;   // the parsed config file; an empty object when there is none

std::string fromEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

nlohmann::json readFile() {
  std::string file = fromEnv("GAME_CONFIG");
  if (file.empty()) file = Paths::asset("config/game.json");
  std::ifstream in(file);
  if (!in) return nlohmann::json::object();
  // With exceptions turned off, malformed JSON yields a discarded value; that is not an object, so
  // it takes the error path below.
  auto config = nlohmann::json::parse(in, nullptr, false);
  if (config.is_object()) return config;
  Log::error("[Config] " + file + " is not a JSON object");
  return nlohmann::json::object();
}

// Callers hold g_mutex.
const nlohmann::json& file() {
  if (!g_file) {
    g_file = readFile();
    // The hook locks g_mutex itself, so a reset must not be run by a thread that already holds it.
    // The next lookup after a reset reads the file again.
    Statics::onReset([] {
      std::lock_guard inner(g_mutex);
      g_file.reset();
    });
  }
  return *g_file;
}

}  // namespace

std::string Config::text(const char* envName, const char* fileKey, std::string fallback) {
  if (auto value = fromEnv(envName); !value.empty()) return value;
  std::lock_guard lock(g_mutex);
  auto it = file().find(fileKey);
  // A key holding another JSON type counts as missing: a number 5 gives the fallback, not "5".
  return it != file().end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool Config::flag(const char* envName, const char* fileKey, bool fallback) {
  if (auto value = fromEnv(envName); !value.empty()) return !(value == "0" || value == "false" || value == "off");
  std::lock_guard lock(g_mutex);
  auto it = file().find(fileKey);
  return it != file().end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace core
