/*
 * Picks the assets root from the override, then the environment, then the built-in default, with
 * g_mutex guarding the override.
 */
#include "platform/core/Paths.h"

#include <cstdlib>
#include <mutex>

#ifndef GAME_DEFAULT_ASSETS_DIR
#define GAME_DEFAULT_ASSETS_DIR "assets"
#endif

namespace core {
namespace {

std::mutex g_mutex;
std::string g_override;

// Stops at one character so the root directory survives: "art//" becomes "art", but "/" stays "/".
// Empty text passes through unchanged.
std::string trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string Paths::assetsRoot() {
  {
    std::lock_guard lock(g_mutex);
    if (!g_override.empty()) return g_override;
  }
  if (const char* env = std::getenv("GAME_ASSETS_DIR"); env && *env) return trimmed(env);
  return trimmed(GAME_DEFAULT_ASSETS_DIR);
}

void Paths::setAssetsRoot(std::string root) {
  std::lock_guard lock(g_mutex);
  g_override = trimmed(std::move(root));
}

std::string Paths::asset(const std::string& relative) { return assetsRoot() + "/" + relative; }

}  // namespace core
