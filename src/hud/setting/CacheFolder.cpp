#include "hud/setting/CacheFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>
#include <algorithm>

#include "framework/utils/UtilsFile.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/AppEnvironment.h"

namespace fs = std::filesystem;

namespace {

/// The path made absolute and normal, without a trailing separator; the text as given when that fails.
fs::path normal(const std::string& text) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(text), ec);
  if (ec) return fs::path(text);
  p = p.lexically_normal();
  if (p.has_filename() || p == p.root_path()) return p;
  return p.parent_path();
}

/// Whether `inner` lies inside `outer` (both normal).
bool isInside(const fs::path& inner, const fs::path& outer) {
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end() && i != inner.end();
}

/// The entries inside `folder`, read before any is deleted; a read error is logged.
std::vector<fs::path> entriesOf(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  if (ec) core::Log::error(core::format("[Setting] ClearDisk cannot read {0}: {1}", folder.string(), ec.message()));
  return entries;
}

/// Deletes `entry`, and first what is inside a real folder; links are removed as links.
void removeEntry(const fs::path& entry) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(entry, ec);
  if (!ec && fs::is_directory(status))
    for (const fs::path& inner : entriesOf(entry)) removeEntry(inner);
  ec.clear();
  fs::remove(entry, ec);
  if (ec) core::Log::error(core::format("[Setting] ClearDisk cannot delete {0}: {1}", entry.string(), ec.message()));
}

}  // namespace

std::int64_t CacheFolder::Measure(const std::string& folder) {
  try {
    return Utils::GetDirectorySize(folder);
  } catch (const std::exception& e) {
    core::Log::error(core::format("[Setting] cache size: {0}", e.what()));
    return 0;
  }
}

std::string CacheFolder::Refusal(const std::string& folder) {
  if (folder.empty()) return "the data folder is not set";
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(fs::path(folder), ec))) return "the data folder is a link";
  const fs::path path = normal(folder);
  if (path == path.root_path()) return "the data folder is the root";
  if (const char* home = std::getenv("HOME"); home && *home && normal(home) == path)
    return "the data folder is the home folder";
  const std::string settings = engine::AppEnvironment::settingsFile();
  if (!settings.empty() && isInside(normal(settings), path)) return "the data folder holds the settings store";
  return "";
}

void CacheFolder::Empty(const std::string& folder) {
  for (const fs::path& entry : entriesOf(fs::path(folder))) removeEntry(entry);
}
