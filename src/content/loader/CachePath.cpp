/*
 * Decides whether a relative path may name a file in the cache; the result is the reason for
 * refusal, or empty text when the path is accepted.
 */
#include "content/loader/CachePath.h"

#include <string_view>

#include "framework/utils/PathCheck.h"
#include "platform/engine/AppEnvironment.h"

namespace Vesk::Loader {

std::string CachePath::Root() { return engine::AppEnvironment::persistentDataPath(); }

std::string CachePath::Problem(const std::string& relativePath) { return Problem(relativePath, Root()); }

std::string CachePath::Problem(const std::string& relativePath, const std::string& root) {
  // Tested first, because front() below is undefined on an empty string.
  if (relativePath.empty()) return "an empty path";
  if (relativePath.find('\0') != std::string::npos) return "a path holding NUL";
  if (relativePath.find('\\') != std::string::npos) return "a path holding a backslash";
  if (relativePath.front() == '/') return "an absolute path";
  std::string_view rest(relativePath);
  // Compares whole parts: "a/../b" is refused at its second part, while "a..b" passes. Without a
  // further slash, substr takes all that remains.
  while (!rest.empty()) {
    auto slash = rest.find('/');
    if (rest.substr(0, slash) == "..") return "a path holding \"..\"";
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  if (!PathCheck::isWithin(root, root + "/" + relativePath)) return "a path leading out of the cache";
  return "";
}

}  // namespace Vesk::Loader
